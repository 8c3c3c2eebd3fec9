// The main window's command dispatcher: keys compared exactly, saving, a new project over a
// changed one, pasting, the options' unit change, and a failing command's event.
#include "app/frame/tests/StartupFixture.h"
#include "app/frame/tests/RecordingViews.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "app/frame/frm_PopUp.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"

namespace kestravo3::testing {
namespace {

// A form whose window holds one text box.
class TextForm : public IGUIForm {
public:
    // The box becomes a child of the window, so window_ is declared first: it exists before the
    // box is built, and the box, destroyed first, detaches itself before the window deletes its
    // remaining children.
    TextForm() : box(&window_) {}
    QWidget* formWindow() override { return &window_; }
    std::string formTypeName() const override { return "frm_Text"; }
    QWidget window_;
    QLineEdit box;
};

// A form whose window holds one grid control, counting the grid's Updated events.
class GridForm : public IGUIForm {
public:
    // The grid gets five rows and three columns, enough for a paste at rows 2 and 3 to leave row 4
    // below it for a check. The constructor body runs after updates has been set to 0, so the
    // handler starts from a clean count.
    GridForm() {
        grid->widget()->setParent(&window_);
        grid->widget()->setGeometry(0, 0, 300, 200);
        grid->SetRows(5);
        grid->SetCols(3);
        // The handler captures this, so a GridForm has to stay at its address while its grid can
        // still raise events.
        grid->events().advise([this](platform::automation::DispId id, std::span<platform::automation::Arg>) {
            if (id == OVIGrid::gridEvents::Updated) ++updates;
        });
    }
    QWidget* formWindow() override { return &window_; }
    std::string formTypeName() const override { return "frm_Grid"; }
    QWidget window_;
    std::shared_ptr<OVIGrid::OVIGrid> grid = std::make_shared<OVIGrid::OVIGrid>();
    int updates = 0;
};

// An object without members: every call fails.
class MemberlessObject : public platform::automation::Dispatch {
public:
    // The table is a function-local static because the method returns a reference that must stay
    // valid after the call.
    const platform::automation::MemberTable& memberTable() const override {
        static const platform::automation::MemberTable table("Memberless", {});
        return table;
    }
};

// Runs the window's commands for real while a recorder takes the place of the global pop-up. Tests
// read window->calls and popUp.calls afterwards, so they clear these lists before the command they
// check.
class Kv3MenuActionTest : public Kv3StartedWindowTest {
protected:
    // The base SetUp comes first because the lines after it use the window. The old gPopUp is kept
    // so that TearDown can put it back.
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        window->runActions = true;
        savedPopUp = gPopUp;
        gPopUp = &popUp;
    }
    // Undoes the globals before the base class tears down. gPopUp must stop pointing at popUp,
    // which dies with the fixture, and gCurrentForm may still point at a form that was local to
    // the finished test body.
    void TearDown() override {
        gPopUp = savedPopUp;
        gCurrentForm = nullptr;
        window->mo_Project = nullptr;
        Kv3StartedWindowTest::TearDown();
    }
    // Adds a project to the application's collection and makes it the window's current one. The
    // collection keeps it after the test drops its pointer, so callers remove it by sKey() before
    // opening the next.
    std::shared_ptr<kv3dom::Project> openProject(const std::string& file, bool changed) {
        auto project = gApplication->Projects()->Add();
        project->setSFile(file);
        project->setBChanged(changed);
        window->mo_Project = project;
        return project;
    }
    RecordingPopUp popUp;
    IPopUpWindow* savedPopUp = nullptr;
};

TEST_F(Kv3MenuActionTest, KeysCompareExactlyAndSaveUnderTheFileOrAChosenName) {
    struct Case {
        const char* key;
        std::string file;
        std::string saveAsName;
        std::vector<std::string> calls;
    };
    // The first three keys must do nothing, which shows that case matters. An empty file makes
    // Save ask for a name as SaveAs does, and an empty answer means the user cancelled, so no
    // SaveProjectFile call follows.
    const std::vector<Case> cases = {
        {"save", "/data/Road.kv3", "", {}},
        {"SAVE", "/data/Road.kv3", "", {}},
        {"Unknown", "/data/Road.kv3", "", {}},
        {"Save", "/data/Road.kv3", "", {"SaveProjectFile /data/Road.kv3"}},
        {"Save", "", "/data/New.kv3", {"GetSaveAsFileName", "SaveProjectFile /data/New.kv3"}},
        {"Save", "", "", {"GetSaveAsFileName"}},
        {"SaveAs", "/data/Road.kv3", "/data/Other.kv3", {"GetSaveAsFileName", "SaveProjectFile /data/Other.kv3"}},
        {"SaveAs", "", "", {"GetSaveAsFileName"}},
    };
    for (const Case& c : cases) {
        auto project = openProject(c.file, true);
        // Cleared after the project is opened, so the comparison sees just the calls made by this
        // MenuAction. With no file and the chosen name /data/New.kv3, for instance, Save gives
        // GetSaveAsFileName and then SaveProjectFile /data/New.kv3.
        window->calls.clear();
        window->saveAsName = c.saveAsName;
        window->MenuAction(c.key);
        EXPECT_EQ(window->calls, c.calls) << c.key << " [" << c.file << "]";
        gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    }
}

TEST_F(Kv3MenuActionTest, ANewProjectOverAChangedOne) {
    struct Case {
        const char* name;
        int32_t answer;
        std::string saveAsName;
        bool saveSucceeds;
        bool projectKept;
        std::vector<std::string> calls;
    };
    // The answers are the message box results: 2 is Cancel, 6 is Yes and 7 is No. The second case
    // has saveSucceeds true, yet the project stays, because the cancelled file name ends the
    // command before a save is tried.
    const std::vector<Case> cases = {
        {"Cancel keeps it", 2, "", true, true, {}},
        {"Yes with a cancelled save keeps it and starts nothing", 6, "", true, true, {"GetSaveAsFileName"}},
        {"Yes with a failing save keeps it",
         6,
         "/read-only/Road.kv3",
         false,
         true,
         {"GetSaveAsFileName", "SaveProjectFile /read-only/Road.kv3"}},
        {"No removes it and asks for the new one", 7, "", true, false, {"StartNewProject 11"}},
    };
    for (const Case& c : cases) {
        // The project is changed, so the question comes up, and it has no file, so answering Yes
        // has to go through the file name dialog.
        auto project = openProject("", true);
        boxAnswer = c.answer;
        window->calls.clear();
        window->saveAsName = c.saveAsName;
        window->saveSucceeds = c.saveSucceeds;
        popUp.calls.clear();
        window->MenuAction("NewProject");
        EXPECT_EQ(window->calls, c.calls) << c.name;
        // Compared by identity: a kept project must be the very same object, not a new one in its
        // place.
        EXPECT_EQ(window->mo_Project == project, c.projectKept) << c.name;
        EXPECT_EQ(gApplication->Projects()->Count(), c.projectKept ? 1 : 0) << c.name;
        if (!c.projectKept) {
            // The dialog was cancelled: the pop-up is hidden all the same.
            EXPECT_EQ(popUp.calls, (std::vector<std::string>{"hide"})) << c.name;
        }
        // After the No case the command itself has emptied the collection, so there is nothing
        // left to remove. The other cases leave their project in it, which would spoil the next
        // case's Count().
        if (gApplication->Projects()->Count())
            gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    }
}

TEST_F(Kv3MenuActionTest, PasteNeedsAShownFormAndPastesIntoItsTextBox) {
    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    TextForm form;
    form.window_.show();
    form.box.setFocus();
    QApplication::setActiveWindow(&form.window_);
    // Focus and activation changes are delivered through events, so they are processed before the
    // command looks for the focused box.
    QCoreApplication::processEvents();
    gCurrentForm = nullptr;
    // The box already has the focus here, so the empty text afterwards shows that the missing
    // current form alone stops the paste.
    window->MenuAction("Paste");
    EXPECT_EQ(form.box.text(), QString());
    gCurrentForm = &form;
    window->MenuAction("Paste");
    EXPECT_EQ(form.box.text(), QStringLiteral("12.5"));
}

// Edit > Paste with the focus in a grid fills the grid's current column from its current row,
// one line a row, and the grid tells its form, which stores the values.
TEST_F(Kv3MenuActionTest, PasteReachesTheFocusedGrid) {
    // Two lines, each with its line end. Starting at row 2 of column 1, 21.5 goes to row 2 and
    // 22.5 to row 3; the final line end must not count as a third value.
    QApplication::clipboard()->setText(QStringLiteral("21.5\r\n22.5\r\n"));
    GridForm form;
    form.window_.show();
    QApplication::setActiveWindow(&form.window_);
    OVIGrid::FlexGrid& flex = form.grid->flex();
    flex.SetRow(2);
    flex.SetCol(1);
    flex.widget()->setFocus();
    QCoreApplication::processEvents();
    gCurrentForm = &form;
    window->MenuAction("Paste");
    EXPECT_EQ(flex.TextMatrix(2, 1), "21.5");
    EXPECT_EQ(flex.TextMatrix(3, 1), "22.5");
    EXPECT_EQ(flex.TextMatrix(4, 1), "");
    // One Updated event covers the whole paste, not one for each pasted line.
    EXPECT_EQ(form.updates, 1);
}

TEST_F(Kv3MenuActionTest, OptionsConvertOnlyAnOpenProject) {
    for (bool withProject : {false, true}) {
        std::shared_ptr<kv3dom::Project> project;
        if (withProject) project = openProject("/data/Road.kv3", false);
        // Stands in for the user's change in the dialog. Flipping the value makes a change
        // whatever the unit was before, so the second pass needs no reset.
        onOptions = [] { gOptions->bMetric(!gOptions->bMetric()); };
        popUp.calls.clear();
        window->MenuAction("Options");
        // The pop-up's "page 104" entry is the sign that a conversion ran; it must appear in the
        // pass with a project and be missing in the other.
        const bool converted = std::find(popUp.calls.begin(), popUp.calls.end(), "page 104") != popUp.calls.end();
        EXPECT_EQ(converted, withProject);
        EXPECT_EQ(optionPages.back(), "general");
        if (project) gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
        window->mo_Project = nullptr;
    }
}

// A form that counts its refreshes; a failing one throws from it.
class CountingForm : public IGUIForm {
public:
    explicit CountingForm(bool fails = false) : fails_(fails) {}
    QWidget* formWindow() override { return &window_; }
    std::string formTypeName() const override { return "frm_Counting"; }
    void LoadAllData() override {
        ++loads;
        // Thrown after the count goes up, so a failing form still shows that its refresh was
        // tried.
        if (fails_) throw std::runtime_error("form failed");
    }
    int loads = 0;

private:
    QWidget window_;
    bool fails_;
};

TEST_F(Kv3MenuActionTest, OptionsRemakeTheMapAndRefreshEveryLoadedFormOnce) {
    auto projectView = std::make_shared<RecordingProjectView>();
    auto earlyAge = std::make_shared<RecordingStrategyView>();
    auto longTerm = std::make_shared<RecordingStrategyView>();
    // The failing form sits between shared and after in one view, so the count of after shows
    // whether the refresh goes on past an exception.
    CountingForm info, shared, failing(true), after, shown;
    projectView->forms = {&info};
    earlyAge->forms = {&shared, &failing, &after};
    longTerm->forms = {&shared};  // a form two views hold
    gProjectView = projectView;
    gShortTermView = earlyAge;
    gLongTermView = longTerm;
    gCurrentForm = &shown;  // shown, though no view names it
    auto project = openProject("/data/Road.kv3", false);
    // The map is made anew only when the dialog asked for it, and the flag is cleared.
    onOptions = [] { gOptions->bInitMap(true); };
    window->MenuAction("Options");
    EXPECT_EQ(projectView->count("InitMap"), 1);
    EXPECT_FALSE(gOptions->bInitMap());
    EXPECT_EQ(info.loads + shown.loads, 0);  // no unit change: no refresh
    // Replaces the first callback, so this run changes the unit and does not ask for the map.
    // InitMap stays at 1 because the flag was cleared by the run before.
    onOptions = [] { gOptions->bMetric(!gOptions->bMetric()); };
    window->MenuAction("Options");
    EXPECT_EQ(projectView->count("InitMap"), 1);
    // The shared form is held by two views and still counts 1, the failing one counts 1 despite
    // its exception, and shown is reached through gCurrentForm alone.
    for (const CountingForm* form : {&info, &shared, &failing, &after, &shown}) EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(popUp.calls.back(), "hide");
    gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    // Called while the forms still exist, since the views hold plain pointers to these locals.
    ReleaseViews();
}

TEST_F(Kv3MenuActionTest, AFailingCommandIsLoggedUnderItsKeyAndHidesThePopUp) {
    ASSERT_TRUE(gEventLog);
    // The command has to call a member of this object, and with an empty member table that call
    // fails.
    gAppManager = std::make_shared<MemberlessObject>();
    const int32_t before = gEventLog->colEvents()->Count();
    for (bool shown : {false, true}) {
        // Visibility is set on gPopUpForm, while the resulting hide call is recorded by popUp
        // through gPopUp.
        gPopUpForm->setVisible(shown);
        popUp.calls.clear();
        window->MenuAction("FileChecker");
        // Each pass adds exactly one event: with n events before, the first pass ends at n + 1 and
        // the second at n + 2. It is an ASSERT because the next line reads the newest event, at
        // index Count().
        ASSERT_EQ(gEventLog->colEvents()->Count(), before + (shown ? 2 : 1));
        EXPECT_EQ(gEventLog->colEvents()->Item(gEventLog->colEvents()->Count())->sSource(),
                  "frm_MDI.MenuAction - FileChecker");
        // Hidden only when it shows.
        EXPECT_EQ(popUp.calls, shown ? std::vector<std::string>{"hide"} : std::vector<std::string>{}) << shown;
    }
    gPopUpForm->hide();
    gAppManager.reset();
}

}  // namespace
}  // namespace kestravo3::testing
