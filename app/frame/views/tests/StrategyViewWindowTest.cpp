// The strategy views in the program's main window, on the installed template project: each
// view's tree with a selected node and its form, at the default font and at 14 points, saved
// as pictures (testtmp/.../pictures/strategyview-*.png) to be looked at; and an analysed
// strategy validated, left and selected again, with its results kept.
#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

#include "app/frame/tests/StartupFixture.h"
#include "app/frame/views/StrategyViewBase.h"
#include "app/frame/views/ViewFactory.h"
#include "app/views/design/frm_DevInputs.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsGeometry.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

// Runs the strategy views inside the started main window, with the template project opened from
// the build's default.xml. A test calls showStrategies, which creates the views for a project
// type, puts them into the frame's globals, switches the window to its strategies area and selects
// one node. The checks then read the window's tree, the strategy list and gCurrentForm, the form
// now on screen. Views, current form and current strategy are global or window state, so the tests
// that loop over cases call closeStrategies before the next showStrategies.
class StrategyViewWindowTest : public Kv3StartedWindowTest {
protected:
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        window->realViews = true;
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        project = gApplication->Projects()->Add();
        // A fatal failure here ends SetUp early, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(project->OpenFile(std::string(OV_BUILD_DIR_PATH) + "/bin/default.xml"));
        // The window gets the project and both of its collections by hand, so all three must come
        // from the same project.
        window->mo_Project = project;
        window->mo_Strategies = project->colStrategies();
        window->mo_Comparisons = project->colComparisons();
        window->picContents()->show();
        RegisterViews();
    }
    // The window lets go of the model before this fixture drops its project, and the base class,
    // which was set up first, is torn down last.
    void TearDown() override {
        releaseWindowModel();
        setViewFactory({});
        project.reset();
        Kv3StartedWindowTest::TearDown();
    }
    // The strategies area of a project of the type, the strategy type's list, one node selected.
    void showStrategies(int32_t projectType, int32_t strategyType, const std::string& node) {
        // Project type 1 gets the CRCP short-term view and any other type the early-age JPCP one;
        // only type 3 also gets a long-term view. So strategy type 5 needs project type 3: (3, 5,
        // "tandemaxle") creates both views and ends on the long-term one's form. The globals must
        // be filled before SetView(2), since the current view is expected right after it.
        giProjectType = projectType;
        gShortTermView = createView(projectType == 1 ? ViewKind::EarlyLifeCRCP : ViewKind::EarlyAgeJPCP);
        gShortTermView->LoadForms();
        if (projectType == 3) {
            gLongTermView = createView(ViewKind::LongTermJPCP);
            gLongTermView->LoadForms();
        }
        giStrategyType = strategyType;
        window->resize(1000, 720);
        window->show();
        window->SetView(2);
        // This returns from the helper only; the calling test goes on, so callers check the
        // current form or strategy themselves.
        ASSERT_TRUE(gCurrentView);
        gCurrentView->NodeSelect(node);
        // NodeSelect remembers the key and shows its form; ShowCurrentNode then selects the
        // remembered node in the tree, which is where selectedKey() looks.
        gCurrentView->ShowCurrentNode();
        // Pending show, layout and paint events are handled here, before a test takes a picture or
        // measures widgets.
        QCoreApplication::processEvents();
    }
    void closeStrategies() {
        window->hide();
        window->tvContents()->clear();
        // Cleared before the views go, so that shown() cannot compare or read a form that was
        // destroyed with its view.
        gCurrentForm = nullptr;
        window->mo_Strategy = nullptr;
        gCurrentView.reset();
        gShortTermView.reset();
        gLongTermView.reset();
    }
    void save(const std::string& name) {
        const std::filesystem::path out = ovtest::tempRoot() / "pictures";
        // Saving a pixmap does not create directories, and this call is no error when the
        // directory exists. A second picture of the same name replaces the first.
        std::filesystem::create_directories(out);
        EXPECT_TRUE(window->grab().save(QString::fromStdString((out / (name + ".png")).string())));
    }
    static std::string shown() {
        if (!gCurrentForm) return {};
        // The hint form is told apart by identity, not by type name, and its page number is added:
        // page 6 gives "frm_Helper 6".
        if (gCurrentForm == gHelperForm.get()) return "frm_Helper " + std::to_string(gHelperForm->iContents());
        return gCurrentForm->formTypeName();
    }
    std::string selectedKey() const {
        QTreeWidgetItem* item = window->tvContents()->currentItem();
        // An empty string means that no node is current.
        return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
    }

    // Finds a strategy's row by the key kept in the first column's user data. Only top-level rows
    // are searched, and an unknown key gives null.
    QTreeWidgetItem* listRow(const std::string& key) const {
        QTreeWidget* list = window->lvStrategies();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString() == key)
                return list->topLevelItem(i);
        return nullptr;
    }

    std::shared_ptr<kv3dom::Project> project;
};

struct PictureCase {
    const char* name;
    int32_t projectType, strategyType;
    const char* node;
    const char* form;
    int nodes;
};

TEST_F(StrategyViewWindowTest, EachViewInTheMainWindowAtTwoFontSizes) {
    // The node counts include the folders. 14 is the early-age JPCP tree without dowels; a dowel
    // analysis node would make it 15.
    const PictureCase cases[] = {
        {"eajpcp", 3, 3, "geometry", "frm_Geometry", 14},
        {"eacrcp", 1, 1, "envcrcp", "frm_CRCPEnv", 15},
        {"ltjpcp", 3, 5, "tandemaxle", "frm_TLSpectra", 10},
    };
    for (int points : {0, 14}) {
        for (const PictureCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(points));
            // Set before the views are created, so their forms are built with this font, and kept
            // until after closeStrategies at the end of the pass.
            platform::forms::testing::ApplicationFontPoints font(points);
            showStrategies(c.projectType, c.strategyType, c.node);
            EXPECT_EQ(selectedKey(), c.node);
            ASSERT_TRUE(gCurrentForm);
            EXPECT_EQ(gCurrentForm->formTypeName(), c.form);
            EXPECT_TRUE(gCurrentForm->formWindow()->isVisible());
            int count = 0;
            // The iterator visits nodes at every depth, also those under collapsed folders.
            for (QTreeWidgetItemIterator it(window->tvContents()); *it; ++it) ++count;
            EXPECT_EQ(count, c.nodes);
            save(std::string("strategyview-") + c.name + (points ? "-14pt" : ""));
            closeStrategies();
        }
    }
}

// The developer inputs page: its grid lists far more rows than it shows, so its vertical scroll
// bar is drawn inside the part of the page the window shows, at the design font and at 14 pt,
// and a click on the bar's lower end scrolls the rows.
TEST_F(StrategyViewWindowTest, TheDeveloperInputsGridShowsItsScrollBar) {
    for (int points : {0, 14}) {
        SCOPED_TRACE(points);
        platform::forms::testing::ApplicationFontPoints font(points);
        showStrategies(3, 3, "devinputs");
        ASSERT_EQ(shown(), "frm_DevInputs");
        OVIGrid::FlexGrid& grid = dynamic_cast<frm_DevInputs&>(*gCurrentForm).grdInputs().flex();
        QScrollBar* bar = nullptr;
        // The search is recursive and can also find a horizontal bar, so the orientation decides.
        for (QScrollBar* b : grid.widget()->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical) bar = b;
        ASSERT_NE(bar, nullptr);
        // Saved ahead of the checks below, so the picture is there to look at when one of them
        // fails.
        save(std::string("strategyview-devinputs") + (points ? "-14pt" : ""));
        ASSERT_TRUE(bar->isVisible());
        const QRect shownArea = window->clientArea()->rect();
        // A widget can count as visible while its parent clips it, so the bar's rectangle is moved
        // into the client area's coordinates and must lie wholly inside.
        const QRect barArea(bar->mapTo(window->clientArea(), QPoint(0, 0)), bar->size());
        EXPECT_TRUE(shownArea.contains(barArea)) << barArea.x() << "," << barArea.y() << " " << barArea.width() << "x"
                                                 << barArea.height() << " in " << shownArea.width() << "x"
                                                 << shownArea.height();
        const int top = grid.TopRow();
        // Three pixels above the bottom edge, in the middle of the width: a bar 16 by 300 is
        // clicked at (8, 297). How far this scrolls is left open, so only a larger top row is
        // expected.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
        EXPECT_GT(grid.TopRow(), top);
        closeStrategies();
    }
}

// Validating an analysed strategy keeps it analysed: left for another strategy and selected
// again, its analysis nodes are bold and its results still drawn.
TEST_F(StrategyViewWindowTest, AValidatedAnalysedStrategyKeepsItsResults) {
    const auto road = project->colStrategies()->Item(Variant(std::string("KV3ST2")));
    // CreateNewStrategy returns the key under which the new strategy is looked up. It has the same
    // type as the first, so both are shown by the same kind of view.
    const auto other = project->colStrategies()->Item(Variant(project->CreateNewStrategy(true, kv3dom::EA_JPCP)));
    ASSERT_TRUE(road && other);
    // Set before the view is bound, because binding takes the results flag from the status.
    road->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
    showStrategies(3, 3, "eajanalysis");
    ASSERT_EQ(window->mo_Strategy, road);
    const auto analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(road->analysisEAJPCP());
    // Adds 12 values, 200 to 211, for each of four ids, so that there are results that could be
    // lost.
    for (int hour = 0; hour < 12; ++hour)
        for (int32_t id : {2, 3, 4, 5}) analysis->AddPoint(id, hour, 200.0f + static_cast<float>(hour));
    auto drawn = [&] {
        int n = 0;
        const auto& data = analysis->GetChart()->group(1).data();
        for (int s = 1; s <= data.NumSeries(); ++s)
            for (int p = 1; p <= data.pointCount(s); ++p)
                if (!std::isnan(data.y(s, p))) ++n;
        return n;
    };
    const int before = drawn();
    ASSERT_GT(before, 0);

    window->MenuActionNavBar("StrategyValidate");
    EXPECT_EQ(road->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
    window->SetCurrentStrategy(listRow(other->sKey()));
    ASSERT_EQ(window->mo_Strategy, other);
    // The analysis node stays remembered across the switch, and the other strategy has no results,
    // so the hint page takes the form's place.
    EXPECT_EQ(shown(), "frm_Helper 6");
    window->SetCurrentStrategy(listRow("KV3ST2"));
    ASSERT_EQ(window->mo_Strategy, road);
    auto& view = dynamic_cast<IStrategyView&>(*gCurrentView);
    EXPECT_TRUE(view.bHasAnalysis());
    EXPECT_EQ(shown(), "frm_AnalysisEAJPCP");
    // An equal count shows that points were neither dropped nor added again by validating and
    // rebinding.
    EXPECT_EQ(drawn(), before);
    QTreeWidgetItem* node = dynamic_cast<StrategyViewBase&>(*gCurrentView).contentsNode("eajanalysis");
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->font(0).bold());
}

// A copy of an analysed strategy starts New: its results page gives way to the hint that there
// is no analysis, and its analysis node is not bold.
TEST_F(StrategyViewWindowTest, ACopyOfAnAnalysedStrategyShowsItsOwnPages) {
    const auto road = project->colStrategies()->Item(Variant(std::string("KV3ST2")));
    ASSERT_TRUE(road);
    road->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
    showStrategies(3, 3, "eajanalysis");
    ASSERT_EQ(window->mo_Strategy, road);
    EXPECT_EQ(shown(), "frm_AnalysisEAJPCP");

    QAction* copy = window->navButton("StrategyCopy");
    ASSERT_NE(copy, nullptr);
    QToolButton* button = nullptr;
    // An action has no area to click, so the tool button that displays it is looked up among its
    // associated objects.
    for (QObject* o : copy->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o)) button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Copying makes the copy the current strategy, so the checks below read the copy through the
    // window.
    ASSERT_NE(window->mo_Strategy, road);
    EXPECT_EQ(window->mo_Strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusNew);
    EXPECT_EQ(listRow(window->mo_Strategy->sKey())->text(1).toStdString(), "New");
    EXPECT_EQ(shown(), "frm_Helper 6");
    auto& view = dynamic_cast<IStrategyView&>(*gCurrentView);
    EXPECT_FALSE(view.bHasAnalysis());
    QTreeWidgetItem* node = dynamic_cast<StrategyViewBase&>(*gCurrentView).contentsNode("eajanalysis");
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->font(0).bold());
    // The source keeps its results.
    window->SetCurrentStrategy(listRow("KV3ST2"));
    EXPECT_EQ(shown(), "frm_AnalysisEAJPCP");
}

// Dowels switched on while the strategies area shows add the dowel analysis node at the end of
// the window's tree; off, it goes; the view's results flag then finds the node there.
TEST_F(StrategyViewWindowTest, TheDowelSwitchAddsAndRemovesTheDowelAnalysisNode) {
    const auto road = project->colStrategies()->Item(Variant(std::string("KV3ST2")));
    // Switched off before the view is bound, so the tree starts with 14 nodes whatever the project
    // file holds.
    road->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(false));
    showStrategies(3, 3, "dowels");
    auto keys = [&] {
        std::vector<std::string> k;
        for (QTreeWidgetItemIterator it(window->tvContents()); *it; ++it)
            k.push_back((*it)->data(0, Qt::UserRole).toString().toStdString());
        return k;
    };
    ASSERT_EQ(keys().size(), 14u);
    // Nothing is bound again and no events are processed in between: the property change itself
    // must update the tree.
    road->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(true));
    ASSERT_EQ(keys().size(), 15u);
    EXPECT_EQ(keys().back(), "dowelanalysis");
    auto& view = dynamic_cast<StrategyViewBase&>(*gCurrentView);
    QTreeWidgetItem* node = view.contentsNode("dowelanalysis");
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->font(0).bold());
    view.setBHasAnalysis(true);
    EXPECT_TRUE(node->font(0).bold());
    // This removes the node, so the pointer fetched above must not be used from here on.
    road->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(false));
    EXPECT_EQ(keys().size(), 14u);
    EXPECT_EQ(view.contentsNode("dowelanalysis"), nullptr);
    // The dowels page was selected at the start and stays on screen while the tree changes.
    EXPECT_EQ(shown(), "frm_Dowels");
}

}  // namespace
}  // namespace kestravo3::testing
