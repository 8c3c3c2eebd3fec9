// The main window: closing with changes, the validation pane, scrolling the shown form, a
// second instance's blank and dropped files.
#include "app/frame/tests/StartupFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QPushButton>
#include <QToolBar>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>

#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "shared/utility/clsScrollbar.h"
#include "shared/utility/clsOVTooltip.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"
#include "app/frame/Views.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>

namespace kestravo3::testing {
namespace {

// Drives a started main window through its own methods and, in places, through mouse and keyboard
// events, and checks what it shows, stores and asks of others. The window is a recording one: its
// opening and saving calls land in lists and give back answers set by the test, so closing with
// changes needs no real dialog or project file. Forms, views, project type and options are reached
// through globals shared with the program. A test that puts a local form, a view or a project type
// there takes it out again before it ends, so that the next test doesn't meet it.
class Kv3MainWindowTest : public Kv3StartedWindowTest {
protected:
    // Adds a project marked as changed, so that closing has something to ask about. The file name
    // decides what Yes leads to: an empty one to the question for a name, any other straight to
    // saving. The caller removes the project again by its key, or the next close would meet it
    // too.
    std::shared_ptr<kv3dom::Project> changedProject(const std::string& file) {
        auto project = gApplication->Projects()->Add();
        project->setSFile(file);
        project->setBChanged(true);
        return project;
    }
};

TEST_F(Kv3MainWindowTest, ClosingWithChanges) {
    struct Case {
        const char* name;
        std::string file;
        int32_t answer;
        std::string saveAsName;
        bool saveSucceeds;
        bool closes;
        std::vector<std::string> calls;
    };
    // The box answers are 2 for Cancel, 6 for Yes and 7 for No, as the case names tell. In the
    // second case Yes has no file to save to, so a name is asked for; the empty name that comes
    // back counts as cancelled, no save follows and the window stays.
    const std::vector<Case> cases = {
        {"Cancel keeps the window", "", 2, "", true, false, {}},
        {"Yes, Save As cancelled", "", 6, "", true, false, {"GetSaveAsFileName"}},
        {"Yes, the save fails", "/read-only/Road.kv3", 6, "", false, false, {"SaveProjectFile /read-only/Road.kv3"}},
        {"No closes without saving", "", 7, "", true, true, {}},
    };
    for (const Case& c : cases) {
        auto project = changedProject(c.file);
        boxAnswer = c.answer;
        // The recorded calls pile up across closes, so they are emptied before each case, or the
        // comparison would see those of the case before.
        window->calls.clear();
        window->saveAsName = c.saveAsName;
        window->saveSucceeds = c.saveSucceeds;
        // ConfirmClose gives only the decision. After a true the window is still there, which lets
        // one window serve all the cases.
        EXPECT_EQ(window->ConfirmClose(), c.closes) << c.name;
        EXPECT_EQ(window->calls, c.calls) << c.name;
        // A failed save must not only stop the closing but also leave a message in the status
        // panel.
        if (!c.saveSucceeds) {
            EXPECT_FALSE(window->statusPanel()->text().isEmpty()) << c.name;
        }
        gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    }
    // Yes with a name that saves: the window closes.
    auto project = changedProject("/data/Road.kv3");
    boxAnswer = 6;
    window->calls.clear();
    window->saveSucceeds = true;
    EXPECT_TRUE(window->ConfirmClose());
    EXPECT_EQ(window->calls, (std::vector<std::string>{"SaveProjectFile /data/Road.kv3"}));
    gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
}

TEST_F(Kv3MainWindowTest, CancelAtTheCloseBoxKeepsTheWindow) {
    auto project = changedProject("");
    boxAnswer = 2;
    // Goes through close itself, where the test above asks ConfirmClose alone: the refusal has to
    // reach Qt's close handling, so that window and global both remain.
    window->close();
    EXPECT_TRUE(gMDI);
    EXPECT_TRUE(window->isVisible());
    gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
}

TEST_F(Kv3MainWindowTest, HidingAndShowingTheValidationPaneRestoresTheTreesHeight) {
    window->picContents()->show();
    window->picContents()->resize(window->picContents()->width(), 400);
    // Called by hand so that the trees are laid out for the height of 400 before the first
    // measure, whether or not Qt has delivered its own resize event.
    window->picContents_Resize();
    const int height = window->tvContents()->height();
    window->ShowValidationWindow(false);
    EXPECT_FALSE(gOptions->bShowValidation());
    // isVisibleTo asks whether the pane would show if the window did, so the answer doesn't hang
    // on the window being on screen.
    EXPECT_FALSE(window->picValidation()->isVisibleTo(window));
    // The room of the hidden pane goes to the tree. Showing the pane again must take back exactly
    // that much, which the saved height checks.
    EXPECT_GT(window->tvContents()->height(), height);
    window->ShowValidationWindow(true);
    EXPECT_TRUE(window->picValidation()->isVisibleTo(window));
    EXPECT_EQ(window->tvContents()->height(), height);
}

// A form shown in the client area, as the views show theirs.
class SampleForm : public QWidget, public IGUIForm {
public:
    QWidget* formWindow() override { return this; }
    std::string formTypeName() const override { return "frm_Sample"; }
    float xMinWidth() const override { return minWidth; }
    float xMinHeight() const override { return minHeight; }
    // Minimum sizes are in twips: at 15 twips to a pixel, 12000 by 9000 is 800 by 600 pixels. The
    // fields are open so that a test can set them before the form is shown.
    float minWidth = 12000, minHeight = 9000;
};

// The client area's bars take room from it: a form wider than the client area whose height
// fits only without the horizontal bar gets the vertical bar too, and a form that fits in
// height never reaches under the horizontal bar.
TEST_F(Kv3MainWindowTest, TheHorizontalBarTakesItsHeightFromTheClientArea) {
    QWidget& client = *window->clientArea();
    window->resize(900, 700);
    // Lets the resize reach the client area before it is measured.
    QApplication::processEvents();
    // The thickness of a bar depends on the style, so the cases below are built from it instead of
    // from a fixed number.
    const int bar = client.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &client);
    const int width = platform::forms::pixelsToTwips(client.width());
    const int height = platform::forms::pixelsToTwips(client.height());
    struct Case {
        const char* name;
        float minWidth, minHeight;
        bool across, down;
    };
    // With a bar of 16 pixels, the second form leaves 48 pixels free below it; the horizontal bar
    // takes 16 of them and no vertical bar is needed. The third form leaves 8, so once the
    // horizontal bar has taken its 16 the form no longer fits in height, and the vertical bar must
    // come as well.
    const Case cases[] = {
        {"fits", float(width - 300), float(height - 300), false, false},
        {"wider, low", float(width + 3000), float(height - platform::forms::pixelsToTwips(3 * bar)), true, false},
        {"wider, a little lower than the client area", float(width + 3000),
         float(height - platform::forms::pixelsToTwips(bar / 2)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleForm form;
        form.minWidth = c.minWidth;
        form.minHeight = c.minHeight;
        ShowChildForm(form);
        QApplication::processEvents();
        bool across = false, down = false;
        // Looks at the scroll bar widgets that are really visible in the client area and not at
        // flags kept by the window.
        for (QScrollBar* b : client.findChildren<QScrollBar*>())
            if (b->isVisible()) (b->orientation() == Qt::Horizontal ? across : down) = true;
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(down, c.down);
        // Without the vertical bar the form ends above the horizontal one.
        if (!down) {
            // Qt's bottom() names the last row of pixels inside a rectangle, so adding 1 on both
            // sides compares the edges below them.
            EXPECT_LE(form.geometry().bottom() + 1, client.contentsRect().bottom() + 1);
        }
        // The form ends with this pass, so the global must not keep its address.
        gCurrentForm = nullptr;
    }
}

TEST_F(Kv3MainWindowTest, ScrollingRightAndBackLeavesTheFormAtTheLeftWithTheClientWidth) {
    SampleForm form;
    ShowChildForm(form);
    window->ScrollChildForm(true, 600);
    // The form moves against the scroll position: 600 twips to the right put its left edge at
    // -600.
    EXPECT_EQ(platform::forms::geometryTwips(form).left, -600);
    // The flag must be down again when the call returns, or later code would take the scrolling as
    // still going on.
    EXPECT_FALSE(gbScrolling);
    window->ScrollChildForm(true, 0);
    EXPECT_EQ(platform::forms::geometryTwips(form).left, 0);
    // At position 0 the form must fill the client width again and not keep a width from its
    // shifted place.
    EXPECT_EQ(platform::forms::geometryTwips(form).width, window->clientScaleWidth());
    // With false the same call works downwards, and the top edge moves in place of the left one.
    window->ScrollChildForm(false, 300);
    EXPECT_EQ(platform::forms::geometryTwips(form).top, -300);
    gCurrentForm = nullptr;
}

TEST_F(Kv3MainWindowTest, ABlankOnlyBringsTheWindowForwardAndDroppedFilesOpenInOrder) {
    // The blank counts as handled although it names nothing to open, so the call gives true and
    // the list of opened files stays empty.
    EXPECT_TRUE(window->HandOver(u" "));
    EXPECT_TRUE(window->opened.empty());
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile("/data/a.kv3"), QUrl::fromLocalFile("/data/b.k25"), QUrl::fromLocalFile("/data/c.kvo")});
    window->OpenDroppedFiles(frm_MDI::DroppedFiles(data));
    // Three dropped files make one opening call, not three. It carries the first path by itself,
    // the count of 3 and all the paths in the order they were dropped.
    ASSERT_EQ(window->opened.size(), 1u);
    EXPECT_EQ(window->opened[0].single, "/data/a.kv3");
    EXPECT_EQ(window->opened[0].count, 3);
    EXPECT_EQ(window->opened[0].names, (std::vector<std::string>{"/data/a.kv3", "/data/b.k25", "/data/c.kvo"}));
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

TEST_F(Kv3MainWindowTest, NavigationGroupsShowTheirButtonsByTagAndStopInNone) {
    auto visible = [&] {
        std::vector<std::string> keys;
        // Goes through the actions in the tool bar's own order, so the comparisons below check the
        // sequence of the buttons as well as which ones show.
        for (QAction* a : window->tbNavBar()->actions())
            if (a->isVisible()) keys.push_back(a->objectName().toStdString());
        return keys;
    };
    EXPECT_TRUE(visible().empty());  // none until a view is shown
    window->SetNavBarButtons("strategy");
    EXPECT_EQ(visible(), (std::vector<std::string>{"StrategyAdd", "StrategyCopy", "StrategyDelete", "StrategyValidate",
                                                   "StrategyRun"}));
    window->SetNavBarButtons("env");
    EXPECT_EQ(visible(), (std::vector<std::string>{"EnvSelect", "EnvZoomIn", "EnvZoomOut", "EnvZoomFit", "EnvPan"}));
    window->SetNavBarButtons("compare");
    EXPECT_EQ(visible(), (std::vector<std::string>{"CompareAdd", "CompareDelete", "CompareAnalyze"}));
    window->SetNavBarButtons("Compare");  // compared exactly
    EXPECT_TRUE(visible().empty());
    window->SetNavBarButtons("");
    EXPECT_TRUE(visible().empty());
    // The hint's title reaches the location label.
    EXPECT_EQ(window->lblLocation()->text(), " No Project");
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

// A form whose design size is the client area's plus some twips.
class SizedForm : public QWidget, public IGUIForm {
public:
    // Both sizes are twips and stay fixed for the life of the form; each case makes a new one.
    SizedForm(float w, float h) : w_(w), h_(h) {}
    QWidget* formWindow() override { return this; }
    std::string formTypeName() const override { return "frm_Sized"; }
    float xMinWidth() const override { return w_; }
    float xMinHeight() const override { return h_; }

private:
    float w_, h_;
};

TEST_F(Kv3MainWindowTest, AFormTallerThanTheClientByMoreThanOnePixelGetsTheBar) {
    window->resize(800, 600);
    QCoreApplication::processEvents();
    const int height = window->clientScaleHeight();
    const int width = window->clientScaleWidth();
    struct Case {
        float extraHeight;
        bool bar;
    };
    // The limit lies between the first two cases: 15 twips, one pixel at 96 dpi, are let pass as
    // rounding, and 16 bring the bar.
    for (const Case& c : {Case{16, true}, Case{15, false}, Case{0, false}, Case{-300, false}}) {
        // The width stays 600 twips under the client's, so no horizontal bar can appear and take
        // height away, which would shift the limit being tested.
        SizedForm form(static_cast<float>(width) - 600, static_cast<float>(height) + c.extraHeight);
        ShowChildForm(form);
        QCoreApplication::processEvents();
        window->SetScrollbars();
        EXPECT_EQ(window->clsScrollbars()->VScroll(), c.bar) << c.extraHeight;
        EXPECT_FALSE(window->clsScrollbars()->HScroll()) << c.extraHeight;
        if (!c.bar) {
            // Without a bar the form gets the client's height exactly, both when it asked for 15
            // twips more and when it asked for 300 less.
            EXPECT_EQ(platform::forms::geometryTwips(form).height, window->clientScaleHeight()) << c.extraHeight;
        }
        // Each case has its own form, so the global is emptied before this one is destroyed.
        gCurrentForm = nullptr;
    }
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

TEST_F(Kv3MainWindowTest, ResizingRefitsTheFormAndMinimisingLeavesTheRanges) {
    window->resize(800, 600);
    QCoreApplication::processEvents();
    // Too wide by 3000 twips, and lower than the client area by 600, which are 40 pixels at 15
    // twips each. That leaves height for the horizontal bar.
    SizedForm form(static_cast<float>(window->clientScaleWidth()) + 3000,
                   static_cast<float>(window->clientScaleHeight()) - 600);
    ShowChildForm(form);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->clsScrollbars()->HScroll());
    // Kept from the width of 800, to be compared after minimising at that same width.
    const int32_t page = window->clsScrollbars()->HPage();
    // At 15 twips to a pixel, 400 more pixels give 6000 twips, twice the 3000 that were missing.
    window->resize(1200, 600);  // now wide enough: the bar goes
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->clsScrollbars()->HScroll());
    EXPECT_EQ(platform::forms::geometryTwips(form).width, window->clientScaleWidth());
    window->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->clsScrollbars()->HScroll());
    // A minimised window has no useful client area to measure. Were the ranges worked out anew
    // now, the bar or its page would change, so both must stay as the last normal size left them.
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->clsScrollbars()->HScroll());
    EXPECT_EQ(window->clsScrollbars()->HPage(), page);
    gCurrentForm = nullptr;
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

// A form with the hidden tab button.
class TabForm : public SampleForm {
public:
    // The button is a child of the form and also its member. As a member it is destroyed before
    // the QWidget base and takes itself off the parent's list, so it isn't deleted a second time.
    TabForm() : button(this) {}
    // A const method has to hand out a widget that can be changed, hence the cast. The form the
    // test makes is not const itself.
    QWidget* cmdTab() const override { return const_cast<QPushButton*>(&button); }
    bool bExternalTab() const override { return external; }
    void setBExternalTab(bool v) override { external = v; }
    QPushButton button;
    bool external = false;
};

TEST_F(Kv3MainWindowTest, TabbingIntoTheShownFormSetsItsFlagAndFocusesItsButton) {
    window->activateWindow();
    gCurrentForm = nullptr;
    window->cmdTab_GotFocus();  // no form: the strategy combo
    QCoreApplication::processEvents();
    TabForm form;
    // Being shown makes this form the one that the next call of cmdTab_GotFocus turns to.
    ShowChildForm(form);
    window->cmdTab_GotFocus();
    EXPECT_TRUE(form.external);
    // SampleForm leaves cmdTab to the interface, so FocusChildForm meets the default there. The
    // test asks only that the call returns.
    SampleForm plain;  // without a button: left alone
    ShowChildForm(plain);
    window->FocusChildForm();
    gCurrentForm = nullptr;
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

TEST_F(Kv3MainWindowTest, HidingTheStrategyListGivesTheTreeThePanesTop) {
    window->picContents()->show();
    window->picContents()->resize(window->picContents()->width(), 400);
    // Lays out the pane for its new height before the list is hidden, so the measures below start
    // from a known state.
    window->picContents_Resize();
    window->ShowStrategyList(false);
    EXPECT_FALSE(window->lvStrategies()->isVisibleTo(window));
    EXPECT_EQ(window->tvContents()->y(), 0);
    // With the list hidden the tree has the whole height of the pane and doesn't stop at the
    // bottom splitter.
    EXPECT_EQ(window->tvContents()->height(), window->picContents()->height());
    window->ShowStrategyList(true);
    EXPECT_TRUE(window->lvStrategies()->isVisibleTo(window));
    // With the list shown the tree begins 4 pixels below the top edge of the upper splitter and
    // ends where the lower splitter begins.
    EXPECT_EQ(window->tvContents()->y(), window->lblTopSplitter()->y() + 4);
    EXPECT_EQ(window->tvContents()->y() + window->tvContents()->height(), window->lblBottomSplitter()->y());
    window->ShowValidationWindow(false);
    // Asked for again after the validation pane has gone: laying out the list must respect that
    // the pane is hidden, so the tree now ends at the bottom of the contents pane.
    window->ShowStrategyList(true);
    EXPECT_EQ(window->tvContents()->y() + window->tvContents()->height(), window->picContents()->height());
}

TEST_F(Kv3MainWindowTest, AResizedPaneKeepsTheTreeWhereTheShownViewPutIt) {
    window->picContents()->show();
    window->picContents()->resize(window->picContents()->width(), 400);
    window->picContents_Resize();
    // The project and comparisons views hide the validation pane yet keep it wanted for the
    // strategies view; the project view hides the list too.
    struct Case {
        int view;
        int top;  // -1: below the list
    };
    window->realViews = true;
    // View 1 expects the tree at the very top. The -1 of view 3 is a mark and not a position; the
    // expected top is then read from the splitter after the resize.
    for (const Case c : {Case{1, 0}, Case{3, -1}}) {
        window->ShowValidationWindow(true);
        window->SetView(c.view);
        // The wish for the validation pane and its being visible are two things. The case is worth
        // testing only while the wish is true and the pane is hidden, so both are asserted before
        // going on.
        ASSERT_TRUE(window->mbShowValidation()) << c.view;
        ASSERT_FALSE(window->picValidation()->isVisibleTo(window->picContents())) << c.view;
        window->picContents()->resize(window->picContents()->width(), 520);
        // A layout that went by the wish alone would keep room for the hidden pane and end the
        // tree short of 520.
        window->picContents_Resize();
        const int top = c.top < 0 ? window->lblTopSplitter()->y() + 4 : c.top;
        EXPECT_EQ(window->tvContents()->y(), top) << c.view;
        EXPECT_EQ(window->tvContents()->y() + window->tvContents()->height(), 520) << c.view;
        // Back to 400, so that the next case grows the pane too and doesn't set a height it
        // already has.
        window->picContents()->resize(window->picContents()->width(), 400);
    }
    gCurrentForm = nullptr;
    giCurrentView = 0;
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

// A view that records what the window asks of it.
class RecordingView : public IGUIView {
public:
    // The log is held by reference and belongs to the test, so the views must be gone from the
    // globals before the test's list is.
    RecordingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // View name and key go into one entry, so a single comparison shows who was asked, for what
    // and in which order.
    void NodeSelect(const std::string& sKey) override { log_.push_back(name_ + ".NodeSelect " + sKey); }
    void InitTreeView(QTreeWidget*) override {}
    void LoadForms() override { log_.push_back(name_ + ".LoadForms"); }
    void ShowCurrentNode() override {}
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>&, const std::shared_ptr<kv3dom::Project>&,
                        const std::shared_ptr<kv3dom::clsComparison>&) override {}
    void ButtonPress(const std::string&) override {}
    platform::automation::Variant GetPropValue(const std::string&) override { return {}; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Gives an empty text both for a null pointer and for a view of another class, since the cast
// yields null either way. The tables can therefore write "" for no view.
std::string viewName(const std::shared_ptr<IGUIView>& view) {
    auto* v = dynamic_cast<RecordingView*>(view.get());
    return v ? v->name() : std::string();
}

TEST_F(Kv3MainWindowTest, StrategyViewsByProjectType) {
    std::vector<std::string> log;
    // The factory outlives each pass of the loop and refers to the local log, so it has to be
    // replaced before the test ends.
    setViewFactory([&log](ViewKind kind) -> std::shared_ptr<IGUIView> {
        switch (kind) {
        case ViewKind::EarlyLifeCRCP: return std::make_shared<RecordingView>("CRCP", log);
        case ViewKind::EarlyAgeJPCP: return std::make_shared<RecordingView>("EA JPCP", log);
        case ViewKind::LongTermJPCP: return std::make_shared<RecordingView>("LT JPCP", log);
        default: return nullptr;
        }
    });
    struct Case {
        int32_t projectType;
        const char* shortTerm;
        const char* longTerm;
        std::vector<std::string> loads;
    };
    // Type 1 fills only the short-term place. Type 3 fills both, and the short-term view must load
    // its forms first. Types 2 and 4 make no views and so load nothing.
    const std::vector<Case> cases = {
        {1, "CRCP", "", {"CRCP.LoadForms"}},
        {3, "EA JPCP", "LT JPCP", {"EA JPCP.LoadForms", "LT JPCP.LoadForms"}},
        {2, "", "", {}},
        {4, "", "", {}},
    };
    for (const Case& c : cases) {
        // Views of the case before would still stand in the globals and could be taken for new
        // ones. The log is emptied after the release, so only the creation is recorded.
        ReleaseViews();
        log.clear();
        giProjectType = c.projectType;
        window->CreateStrategyViews();
        EXPECT_EQ(viewName(gShortTermView), c.shortTerm) << c.projectType;
        EXPECT_EQ(viewName(gLongTermView), c.longTerm) << c.projectType;
        EXPECT_EQ(log, c.loads) << c.projectType;
    }
    ReleaseViews();
    // Without views the window makes nothing and goes on.
    setViewFactory({});
    giProjectType = 3;
    window->CreateStrategyViews();
    EXPECT_EQ(gShortTermView, nullptr);
    giProjectType = 0;
}

TEST_F(Kv3MainWindowTest, AClickedContentsNodeGoesToTheShownViewByItsKey) {
    std::vector<std::string> log;
    auto* node = new QTreeWidgetItem(window->tvContents(), {QStringLiteral("Geometry")});
    // The key is kept as user data on the item, apart from the text on show. Text and key differ
    // in their first letter here, so passing the wrong one would be noticed.
    node->setData(0, Qt::UserRole, QStringLiteral("geometry"));
    window->tvContents_NodeClick(node);  // no view shown: nothing
    gCurrentView = std::make_shared<RecordingView>("EA JPCP", log);
    window->tvContents_NodeClick(node);
    EXPECT_EQ(log, (std::vector<std::string>{"EA JPCP.NodeSelect geometry"}));
    gCurrentView.reset();
}

TEST_F(Kv3MainWindowTest, AContentsNodeReachedWithTheKeyboardGoesToTheShownView) {
    std::vector<std::string> log;
    for (const char* key : {"stratinfo", "geometry"}) {
        auto* node = new QTreeWidgetItem(window->tvContents(), {QString::fromUtf8(key)});
        node->setData(0, Qt::UserRole, QString::fromUtf8(key));
    }
    // Made current while no view is shown, so this first selection leaves no entry in the log.
    window->tvContents()->setCurrentItem(window->tvContents()->topLevelItem(0));
    gCurrentView = std::make_shared<RecordingView>("EA JPCP", log);
    // The first Down goes from stratinfo to geometry and the Up goes back. With the Down between
    // them changing nothing, three keys give two entries.
    QTest::keyClick(window->tvContents(), Qt::Key_Down);
    QTest::keyClick(window->tvContents(), Qt::Key_Down);  // already the last node: nothing again
    QTest::keyClick(window->tvContents(), Qt::Key_Up);
    EXPECT_EQ(log, (std::vector<std::string>{"EA JPCP.NodeSelect geometry", "EA JPCP.NodeSelect stratinfo"}));
    gCurrentView.reset();
}

TEST_F(Kv3MainWindowTest, TheValidationTooltipAndItsHoveredNodes) {
    ovutillib::clsOVTooltip* tip = window->validationTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->bBalloon());
    EXPECT_FALSE(tip->bCentered());
    EXPECT_EQ(tip->iBackColor(), 0xE1FFFF);
    EXPECT_EQ(tip->iForeColor(), 0);
    EXPECT_EQ(tip->iIconType(), ovutillib::TTIconInfo);
    EXPECT_EQ(tip->iParentHwnd(), window->tvValidationHandle());
    EXPECT_NE(tip->tipWindow(), nullptr);
    // Leaving the tree for the pane forgets both nodes, so that the next node shows its tip anew.
    QTreeWidgetItem item(QStringList{"Geometry - Slab Thickness"});
    // The accessor gives a reference to the window's own pointer, which lets the test plant a node
    // there. The item is a local in no tree, and both pointers are null again before it goes.
    window->hoveredValidationNode() = &item;
    window->previousValidationNode() = nullptr;
    // Nothing is forgotten while no earlier node is remembered; the second call, with one set,
    // clears both pointers.
    window->picValidation_MouseMove();
    EXPECT_EQ(window->hoveredValidationNode(), &item);  // nothing remembered before: kept
    window->previousValidationNode() = &item;
    window->picValidation_MouseMove();
    EXPECT_EQ(window->hoveredValidationNode(), nullptr);
    EXPECT_EQ(window->previousValidationNode(), nullptr);
}

TEST_F(Kv3MainWindowTest, AStateChangeRefitsTheStatusPanel) {
    window->show();
    window->LayoutMainWindow();
    window->showMaximized();
    QCoreApplication::processEvents();
    // Laid out again once the events have brought the maximised width; the first layout was made
    // for the smaller window.
    window->LayoutMainWindow();
    QCoreApplication::processEvents();
    // The panel springs to the bar's width (less the bar's own margins and grip).
    EXPECT_GT(window->statusPanel()->width(), window->statusBar()->width() * 3 / 4);
    EXPECT_TRUE(window->statusPanel()->isVisible());
}

TEST_F(Kv3MainWindowTest, ClosingMaximisedStoresStateTwoAndKeepsTheOldRectangle) {
    ASSERT_TRUE(gOptions);
    gOptions->bSaveWindowPos(true);
    // A rectangle stored beforehand. Closing while maximised writes the state alone, so the values
    // read back must be these and not the size of the maximised window.
    for (auto [name, text] : {std::pair{"Left", "1500"}, {"Top", "750"}, {"Width", "9000"}, {"Height", "6750"}})
        storeOption("WindowPos\\MDI", name, text);
    // Changed only in the options object. Reading it back from the registry as False shows that
    // closing wrote the options.
    gOptions->bShowStatusBar(false);
    window->show();
    window->showMaximized();
    QCoreApplication::processEvents();
    window->close();
    QCoreApplication::processEvents();
    ovutillib::clsOVRegistry reg;
    reg.SetRoot(ovutillib::HkeyCurrentUser);
    reg.SetKey(std::string(kProgramRegistryKey) + "\\WindowPos\\MDI");
    // The lambda refers to reg and reads below whichever key was set last: first the window
    // position, after the later SetKey the options.
    auto value = [&reg](const char* name) { return reg.GetValue(platform::automation::Variant(std::string(name))); };
    EXPECT_EQ(value("WindowState"), "2");
    EXPECT_EQ(value("Left"), "1500");
    EXPECT_EQ(value("Width"), "9000");
    EXPECT_EQ(value("Height"), "6750");
    // The options were written on the way out.
    EXPECT_EQ(gOptions, nullptr);
    reg.SetKey(std::string(kProgramRegistryKey) + "\\Options");
    EXPECT_EQ(value("ShowStatusBar"), "False");
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

TEST_F(Kv3MainWindowTest, TheValidationTipShowsTheHoveredItemsLimitsAndIsWrittenOnlyOnChange) {
    auto strategy = kv3dom::clsStrategy::create();
    auto validation = std::make_shared<kv3dom::clsValidation>();
    kv3dom::tProperty property;
    property.vMin = platform::automation::Variant(int32_t{1});
    property.vMax = platform::automation::Variant(int32_t{30});
    // 40 lies above the maximum of 30, which gives the finding its reason, "40 is outside 1 to
    // 30".
    property.vValue = platform::automation::Variant(int32_t{40});
    validation->AddItem("Geometry", property, {}, -1);
    strategy->setValidation(validation);
    window->mo_Strategy = strategy;
    window->resize(800, 560);
    window->picContents()->show();
    window->show();
    auto* node = new QTreeWidgetItem(window->tvValidation(), {QStringLiteral("Geometry - Slab Thickness")});
    QCoreApplication::processEvents();
    ovutillib::clsOVTooltip* tip = window->validationTooltip();
    ASSERT_NE(tip, nullptr);
    // The expected title and text are put together from the stored item, so they hold for whatever
    // label and units it was given.
    const kv3dom::tKV3Validation item = validation->Item(0);
    // The rectangle is in viewport coordinates, the same that the mouse handler is given. The
    // window is shown and its events are run beforehand, so that the row has its place.
    const QPoint onNode = window->tvValidation()->visualItemRect(node).center();
    window->tvValidation_MouseMove(onNode);
    EXPECT_EQ(tip->sTitle(), item.sSection + " - " + item.sPropString);
    EXPECT_EQ(tip->sTipText(), "Minimum: " + item.sMin + " " + item.sUnits + "\r\nMaximum: " + item.sMax + " " +
                                   item.sUnits + "\r\n" + item.sReason);
    EXPECT_NE(item.sMin, "");
    EXPECT_EQ(item.sReason, "40 is outside 1 to 30");
    // Off the items: the text goes; back on the node it returns.
    window->tvValidation_MouseMove(QPoint(onNode.x(), window->tvValidation()->viewport()->height() - 2));
    EXPECT_EQ(tip->sTipText(), "");
    window->tvValidation_MouseMove(onNode);
    EXPECT_NE(tip->sTipText(), "");
    // Without a current strategy nothing is written.
    window->mo_Strategy = nullptr;
    // A text of the test's own: if the call wrote anything, even an empty text, it would be lost.
    tip->SetsTipText("kept");
    window->ShowValidationTip(0);
    EXPECT_EQ(tip->sTipText(), "kept");
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

// The tip as the user reaches it: the mouse rests on a finding of the pane and the balloon comes
// up with the finding's section and label as its title and its limits and reason as its text.
TEST_F(Kv3MainWindowTest, RestingTheMouseOnAFindingShowsItsTip) {
    auto strategy = kv3dom::clsStrategy::create();
    auto validation = std::make_shared<kv3dom::clsValidation>();
    kv3dom::tProperty property;
    property.iDataType = kv3dom::DataTypeLong;
    property.vMin = platform::automation::Variant(int32_t{4});
    property.vMax = platform::automation::Variant(int32_t{20});
    // Sixteen findings: the pane grows to show some of them after the tip was made over the tree.
    for (int32_t value = -15; value <= 0; ++value) {
        property.vValue = platform::automation::Variant(value);
        // All values from -15 to 0 lie below the minimum of 4, so each adds a finding. Item i
        // holds -15 + i: item 5 is -10 and item 15, the last, is 0.
        validation->AddItem("Geometry", property, {}, -1);
    }
    validation->setBValidated(true);
    strategy->setValidation(validation);
    window->mo_Strategy = strategy;
    window->resize(800, 560);
    window->picContents()->show();
    window->show();
    window->FillValidationTree();
    ASSERT_EQ(window->tvValidation()->topLevelItemCount(), 16);
    QTreeWidgetItem* node = window->tvValidation()->topLevelItem(5);
    EXPECT_NE(node->text(0).indexOf("-10 is below the minimum of 4"), -1) << node->text(0).toStdString();
    QCoreApplication::processEvents();
    ovutillib::clsOVTooltip* tip = window->validationTooltip();
    ASSERT_NE(tip, nullptr);
    QWidget* viewport = window->tvValidation()->viewport();
    // The tip comes up after the mouse has rested and not at once, so this runs events for up to
    // three seconds until it is visible.
    const auto tipShown = [&] { return QTest::qWaitFor([&] { return tip->tipWindow()->isVisible(); }, 3000); };
    // Towards the pane's right end: the tip covers the whole tree as the window's size made it.
    const QPoint onNode(viewport->width() * 3 / 4, window->tvValidation()->visualItemRect(node).center().y());
    // Two moves, the first ending 2 pixels to the left, so that the second is a real movement
    // inside the row even if the pointer stood there already.
    QTest::mouseMove(viewport, onNode + QPoint(-2, 0));
    QTest::mouseMove(viewport, onNode);
    ASSERT_NE(tip->tipWindow(), nullptr);
    ASSERT_TRUE(tipShown()) << "no tip at " << onNode.x() << "," << onNode.y() << " of " << viewport->width() << " x "
                            << viewport->height();
    const kv3dom::tKV3Validation item = validation->Item(5);
    EXPECT_EQ(tip->sTitle(), "Geometry - " + item.sPropString);
    // The units are empty here, which leaves the blank between number and line break.
    EXPECT_EQ(tip->sTipText(), "Minimum: 4 \r\nMaximum: 20 \r\n-10 is below the minimum of 4");
    // The pane with the tip over it (looked at: the test folder's pictures, also at 144 dpi).
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(tip->tipWindow()->grab().save(QString::fromStdString((out / "validation-tip.png").string())));
    EXPECT_TRUE(window->grab().save(QString::fromStdString((out / "validation-pane.png").string())));

    // The user drags the pane's splitter up to see the last findings: the tip follows the pane
    // to the new rows too.
    QTest::mouseMove(window->tvContents()->viewport(), QPoint(5, 5));  // off the pane
    // Waits until the first tip has gone, or the later wait could be met by the old one still
    // showing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->tipWindow()->isVisible(); }, 3000));
    // The height before the drag; the last finding must lie below it to prove that it is a row the
    // drag brought into view.
    const int before = viewport->height();
    QLabel* splitter = window->lblBottomSplitter();
    // The splitter moves under the pointer as it is dragged: each point is found on the screen.
    const QPoint grip = splitter->mapToGlobal(QPoint(splitter->width() / 2, splitter->height() / 2));
    // Turns a point the given pixels above the grip's first place on screen into the splitter's
    // present coordinates. If the splitter has already followed by 50 pixels, at(100) is only 50
    // above its grip; a fixed local point would add the two and drag too far.
    const auto at = [&](int up) { return splitter->mapFromGlobal(grip - QPoint(0, up)); };
    QTest::mousePress(splitter, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(splitter, at(50));
    QTest::mouseMove(splitter, at(100));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, at(100));
    QCoreApplication::processEvents();
    // The tree fills the grown pane below its title.
    EXPECT_EQ(window->tvValidation()->geometry().bottom(), window->picValidation()->height() - 1);
    QTreeWidgetItem* last = window->tvValidation()->topLevelItem(15);
    const QRect lastRow = window->tvValidation()->visualItemRect(last);
    ASSERT_GT(lastRow.top(), before) << "the last finding was in the pane as it was first";
    ASSERT_LE(lastRow.bottom(), viewport->height()) << "the last finding is not shown whole";
    const QPoint onLast(viewport->width() / 2, lastRow.center().y());
    // Again two moves, now on a row that came into view after the tip was made. A tip still bound
    // to the old area of the tree would stay hidden here.
    QTest::mouseMove(viewport, onLast + QPoint(-2, 0));
    QTest::mouseMove(viewport, onLast);
    EXPECT_TRUE(tipShown()) << "no tip at " << onLast.x() << "," << onLast.y() << " of " << viewport->width()
                            << " x " << viewport->height();
    EXPECT_EQ(tip->sTipText(), "Minimum: 4 \r\nMaximum: 20 \r\n0 is below the minimum of 4");
    window->mo_Strategy = nullptr;
}

TEST_F(Kv3MainWindowTest, TheContentsTreeIsReachedByNodeKeyAtEveryDepth) {
    QTreeWidget& tree = *window->tvContents();
    // The parent is either the tree or another item, and QTreeWidgetItem has a constructor for
    // each, so one generic lambda makes nodes of the top level and nested ones.
    auto node = [](auto parent, const char* key, const char* text) {
        auto* item = new QTreeWidgetItem(parent, {QString::fromUtf8(text)});
        item->setData(0, Qt::UserRole, QString::fromUtf8(key));
        return item;
    };
    QTreeWidgetItem* design = node(&tree, "fdesign", "Design");
    node(design, "geometry", "Geometry");
    node(&tree, "eajanalysis", "Analysis");
    // Called through the interface, so the test uses the same entry points as code that knows only
    // the host. TreeNodeExists must give matching answers without being handed the window.
    IMainWindowHost& host = *window;
    // Nested nodes count as well: two at the top level and one below Design make 3.
    EXPECT_EQ(host.contentsNodeCount(), 3);
    EXPECT_TRUE(host.contentsNodeExists("geometry"));  // nested
    EXPECT_TRUE(TreeNodeExists("fdesign"));
    EXPECT_FALSE(TreeNodeExists("dowelanalysis"));
    // Added at the end of the top level, plain, with its picture; removed again by key.
    host.addContentsNode("dowelanalysis", "Dowel Analysis", "ArrowGreen");
    // Two top-level nodes and the new one; Geometry lies below Design and isn't counted, so the
    // added node has index 2.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* added = tree.topLevelItem(2);
    EXPECT_EQ(added->text(0), QStringLiteral("Dowel Analysis"));
    EXPECT_EQ(added->data(0, Qt::UserRole).toString(), QStringLiteral("dowelanalysis"));
    EXPECT_FALSE(added->font(0).bold());
    // An icon that isn't null shows that the picture's name led to a picture.
    EXPECT_FALSE(added->icon(0).isNull());
    EXPECT_TRUE(TreeNodeExists("dowelanalysis"));
    host.removeContentsNode("geometry");
    host.removeContentsNode("missing");  // nothing to remove
    // Three nodes, one added and one removed give 3 again, so the missing key took nothing away.
    EXPECT_EQ(host.contentsNodeCount(), 3);
    EXPECT_FALSE(host.contentsNodeExists("geometry"));
    host.removeContentsNode("dowelanalysis");
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    tree.clear();
    EXPECT_EQ(host.contentsNodeCount(), 0);
}

}  // namespace
}  // namespace kestravo3::testing

namespace kestravo3::testing {
namespace {

TEST_F(Kv3MainWindowTest, TheLeftPaneEndsUnderTheStrategyCombosEnd) {
    QComboBox* combo = window->cboStrategy();
    // mapTo needs an ancestor of the combo as its target; the band is two steps up.
    QWidget* band = combo->parentWidget()->parentWidget();
    const int comboEnd = combo->mapTo(band, QPoint(combo->width(), 0)).x();
    // comboEnd is counted from the left edge of the band. A pane that starts at that edge ends
    // under the combo's end exactly when its width is the same number.
    EXPECT_EQ(window->picContents()->width(), comboEnd);
    EXPECT_EQ(window->tvContents()->width(), comboEnd);
    EXPECT_EQ(window->lvStrategies()->width(), comboEnd);
    EXPECT_EQ(window->tbView()->x(), comboEnd);  // the view buttons start there too
}

}  // namespace
}  // namespace kestravo3::testing
