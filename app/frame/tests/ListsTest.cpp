// The main window's areas and its left list: the strategies view with and without strategies
// of the chosen type, the validation pane kept through the other views, the remembered
// current strategy, listing added and copied strategies (the long-term links), comparisons,
// and the validation result.
#include "app/frame/tests/StartupFixture.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include <filesystem>

#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/core/clsProjectInfo.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;

// A view that records what the window asks of it.
class RecordingView : public IGUIView {
public:
    void NodeSelect(const std::string&) override {}
    // The three recorded methods share one list, so a test can compare their order as well as
    // their number. The methods with empty bodies leave no trace.
    void InitTreeView(QTreeWidget*) override { calls.push_back("InitTreeView"); }
    void LoadForms() override {}
    void ShowCurrentNode() override { calls.push_back("ShowCurrentNode"); }
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy, const std::shared_ptr<kv3dom::Project>&,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override {
        // A null strategy or comparison is written as "-". A strategy with key K and no comparison
        // gives "SetFormClasses K -", a comparison alone gives "SetFormClasses - K".
        calls.push_back("SetFormClasses " + (strategy ? strategy->sKey() : std::string("-")) + " " +
                        (comparison ? comparison->sKey() : std::string("-")));
    }
    void ButtonPress(const std::string&) override {}
    Variant GetPropValue(const std::string&) override { return {}; }
    // Nothing here empties the list; a test that looks at one later step clears it first.
    std::vector<std::string> calls;
};

// The tests share a window bound to a real project whose lists start empty, with recording views
// in place of the program's own. giStrategyType is not set here: each test sets it before it fills
// the list, as it decides which strategies are listed and which view serves them.
class Kv3ListsTest : public Kv3StartedWindowTest {
protected:
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        window->realViews = true;
        // New strategies convert their template's units through the build's conversion library.
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        project = gApplication->Projects()->Add();
        // A failure here ends SetUp, and the test body is then skipped, so no test runs on a
        // half-loaded project.
        ASSERT_TRUE(project->OpenFile(std::string(OV_BUILD_DIR_PATH) + "/bin/default.xml"));
        removeStrategies();
        // The window gets the project's own collections, so a strategy added through the project
        // later is found by the next SetView.
        window->mo_Project = project;
        window->mo_Strategies = project->colStrategies();
        window->mo_Comparisons = project->colComparisons();
        window->picContents()->show();
        giProjectType = 3;
        // The globals and the fixture hold the same objects, so a test can read the calls of a
        // view that the window reached through the global.
        gProjectView = projectView;
        gShortTermView = earlyAgeView;
        gLongTermView = longTermView;
        gComparisonsView = comparisonsView;
    }
    void TearDown() override {
        releaseWindowModel();
        // The fixture gives up its own reference to the project before the base class takes down
        // what SetUp built on.
        project.reset();
        Kv3StartedWindowTest::TearDown();
    }
    // The template's strategies and comparisons out, so that each test lists only its own.
    void removeStrategies() {
        auto strategies = project->colStrategies();
        // The keys are collected before anything is removed, because removing shifts the
        // positions, which start at 1. With A and B, taking out item 1 makes B item 1, and the
        // next step, 2, would be past the end.
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= strategies->Count(); ++i) keys.push_back(strategies->Item(Variant(i))->sKey());
        for (const std::string& key : keys) strategies->Remove(Variant(key));
        auto comparisons = project->colComparisons();
        // The vector is used again; without this the strategies' keys would be removed from the
        // comparisons.
        keys.clear();
        for (int32_t i = 1; i <= comparisons->Count(); ++i) keys.push_back(comparisons->Item(Variant(i))->sKey());
        for (const std::string& key : keys) comparisons->Remove(Variant(key));
    }
    // Adds to the project only. The row appears when SetView fills the list or AddStrategyToList
    // is called. In the list, status 1 reads "New", 2 "Modified" and 4 "Analyzed".
    std::shared_ptr<kv3dom::clsStrategy> addStrategy(int32_t type, const std::string& title, int32_t status = 1) {
        auto strategy = project->colStrategies()->Item(Variant(project->CreateNewStrategy(true, type)));
        strategy->SetPropValue(kv3dom::sTitle, Variant(title));
        strategy->SetPropValue(kv3dom::iStatus, Variant(status));
        return strategy;
    }
    // One string per row in list order, title and status joined by a bar, such as "Road|Analyzed".
    std::vector<std::string> listed() const {
        std::vector<std::string> rows;
        QTreeWidget* list = window->lvStrategies();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
    // The id picks which remembered key is read: early-age and long-term strategies each have
    // their own.
    std::string activeKey(int32_t id) const { return project->clsProjectInfo()->GetPropValue(id).toString(); }
    bool navEnabled(const char* key) const { return frm_MDI::isCommandEnabled(*window->navButton(key)); }

    // GoogleTest makes a new fixture object for each test, so the views start without recorded
    // calls.
    std::shared_ptr<RecordingView> projectView = std::make_shared<RecordingView>();
    std::shared_ptr<RecordingView> earlyAgeView = std::make_shared<RecordingView>();
    std::shared_ptr<RecordingView> longTermView = std::make_shared<RecordingView>();
    std::shared_ptr<RecordingView> comparisonsView = std::make_shared<RecordingView>();
    std::shared_ptr<kv3dom::Project> project;
};

TEST_F(Kv3ListsTest, TheStrategiesViewListsTheChosenTypeAndMakesOneCurrent) {
    auto first = addStrategy(3, "Road", 4);
    auto second = addStrategy(3, "Street", 2);
    addStrategy(5, "Long Term");
    giStrategyType = 3;
    window->SetView(2);
    EXPECT_EQ(giCurrentView, 2);
    EXPECT_EQ(gCurrentView, earlyAgeView);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Road|Analyzed", "Street|Modified"}));
    EXPECT_EQ(window->lvStrategies()->headerItem()->text(0), QStringLiteral("Strategy"));
    EXPECT_EQ(window->mo_Strategy, first);  // no remembered key: the first row
    // The fallback to the first row is also written back to the project as the remembered key.
    EXPECT_EQ(activeKey(kv3dom::sActiveStrategyEA), first->sKey());
    // The order matters: the strategy is bound first, then the tree is built, then its node is
    // shown.
    EXPECT_EQ(earlyAgeView->calls,
              (std::vector<std::string>{"SetFormClasses " + first->sKey() + " -", "InitTreeView", "ShowCurrentNode"}));
    EXPECT_TRUE(window->viewButton(2)->isChecked());
    EXPECT_FALSE(window->viewButton(1)->isChecked());
    EXPECT_TRUE(window->menuItem("mnuViewStrategies")->isChecked());
    EXPECT_EQ(project->clsProjectInfo()->GetPropValue(kv3dom::iView).toLong(), 2);  // reopens here
    EXPECT_TRUE(navEnabled("StrategyCopy"));
    // The same row again changes nothing; another row binds its strategy.
    earlyAgeView->calls.clear();
    window->SetCurrentStrategy(window->lvStrategies()->topLevelItem(0));
    EXPECT_TRUE(earlyAgeView->calls.empty());
    // Moving to another row rebinds the forms but does not build the tree again, so one call is
    // recorded instead of three.
    window->SetCurrentStrategy(window->lvStrategies()->topLevelItem(1));
    EXPECT_EQ(window->mo_Strategy, second);
    EXPECT_EQ(activeKey(kv3dom::sActiveStrategyEA), second->sKey());
    EXPECT_EQ(earlyAgeView->calls, (std::vector<std::string>{"SetFormClasses " + second->sKey() + " -"}));
}

TEST_F(Kv3ListsTest, AnEmptyTypeShowsNoStrategiesYetEnablesAddingByAllStrategies) {
    addStrategy(3, "Road");
    giStrategyType = 5;
    // Road is the project's only strategy and of another type. Being left as current, it shows
    // that SetView clears a strategy that the new list does not hold.
    window->mo_Strategy = project->colStrategies()->Item(Variant(int32_t{1}));
    // A leftover finding that has to go as well. The tree given as parent owns the item.
    new QTreeWidgetItem(window->tvValidation(), {QStringLiteral("Old finding")});
    window->SetView(2);
    EXPECT_EQ(gCurrentView, longTermView);
    EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 0);
    // With no row to show, the helper form takes the place of the view's forms, and the view
    // itself is not called at all.
    EXPECT_EQ(gCurrentForm, static_cast<IGUIForm*>(gHelperForm.get()));
    EXPECT_EQ(window->mo_Strategy, nullptr);
    EXPECT_EQ(window->tvContents()->topLevelItemCount(), 0);
    EXPECT_EQ(window->tvValidation()->topLevelItemCount(), 0);
    EXPECT_TRUE(longTermView->calls.empty());
    // Adding is enabled by the project's strategies; without a current one the rest is off.
    EXPECT_TRUE(navEnabled("StrategyAdd"));
    for (const char* key : {"StrategyCopy", "StrategyDelete", "StrategyValidate", "StrategyRun"})
        EXPECT_FALSE(navEnabled(key)) << key;
}

TEST_F(Kv3ListsTest, TheValidationPaneComesBackAsItWasAfterTheOtherViews) {
    addStrategy(3, "Road");
    giStrategyType = 3;
    // Four rounds: each of the two other views with the pane switched on and switched off.
    for (int other : {1, 3}) {
        for (bool shown : {true, false}) {
            window->ShowValidationWindow(shown);
            window->SetView(2);
            window->SetView(other);
            // The pane is hidden in the other views whatever the user chose, while
            // mbShowValidation keeps that choice. The way back to view 2 depends on the two being
            // kept apart.
            EXPECT_TRUE(window->picValidation()->isHidden()) << other;
            EXPECT_EQ(window->mbShowValidation(), shown) << other;
            EXPECT_FALSE(frm_MDI::isCommandEnabled(*window->menuItem("mnuViewValidationWindow"))) << other;
            window->SetView(2);
            EXPECT_EQ(window->picValidation()->isHidden(), !shown) << other << shown;
            EXPECT_EQ(window->menuItem("mnuViewValidationWindow")->isChecked(), shown) << other << shown;
            EXPECT_TRUE(frm_MDI::isCommandEnabled(*window->menuItem("mnuViewValidationWindow"))) << other;
        }
    }
    window->SetView(1);
    EXPECT_EQ(gCurrentView, projectView);
    EXPECT_TRUE(window->lvStrategies()->isHidden());
    EXPECT_TRUE(window->menuItem("mnuViewProjectInfo")->isChecked());
    EXPECT_FALSE(window->menuItem("mnuViewStrategies")->isChecked());
    EXPECT_EQ(project->clsProjectInfo()->GetPropValue(kv3dom::iView).toLong(), 1);
}

TEST_F(Kv3ListsTest, TheRememberedKeyChoosesTheCurrentStrategy) {
    auto first = addStrategy(3, "Road");
    auto second = addStrategy(3, "Street");
    auto longTerm = addStrategy(5, "Long Term");
    struct Case {
        int32_t type;
        std::string stored;
        std::shared_ptr<kv3dom::clsStrategy> current;
    };
    const std::vector<Case> cases = {
        {3, "", first},
        {3, second->sKey(), second},
        {3, "KV3ST99", first},  // a key no row holds: as an empty one
        {5, longTerm->sKey(), longTerm},
    };
    for (const Case& c : cases) {
        // The long-term case stores and reads its key under its own id, so it does not disturb the
        // early-age key.
        const int32_t id = c.type == 5 ? kv3dom::sActiveStrategyLT : kv3dom::sActiveStrategyEA;
        project->clsProjectInfo()->SetPropValue(id, Variant(c.stored));
        // Cleared so that the strategy of the previous round cannot pass for this round's result.
        window->mo_Strategy = nullptr;
        giStrategyType = c.type;
        window->SetView(2);
        EXPECT_EQ(window->mo_Strategy, c.current) << c.stored;
        // The key in use is stored again: after the cases with "" and "KV3ST99" the project
        // remembers the first strategy's key.
        EXPECT_EQ(activeKey(id), c.current->sKey()) << c.stored;
        QTreeWidgetItem* row = window->lvStrategies()->currentItem();
        ASSERT_NE(row, nullptr) << c.stored;
        // Current and selected are separate states in a QTreeWidget, so both are checked.
        EXPECT_TRUE(row->isSelected()) << c.stored;
        EXPECT_EQ(row->text(0).toStdString(), c.current->GetPropValue(kv3dom::sTitle).toString()) << c.stored;
    }
}

TEST_F(Kv3ListsTest, ANewLongTermStrategyLinksTheFirstTwoEarlyAgeJPCPStrategies) {
    struct Case {
        int earlyAge;
        bool withCRCP;  // another early-age type first: never linked
        int base;       // index of the early-age strategy expected, -1 none
        int comparison;
    };
    // With three early-age strategies, EA 0 becomes the base, EA 1 the comparison, and EA 2 is not
    // linked. With one, only the base is set. With none but the CRCP strategy, both keys stay
    // empty.
    for (const Case& c : {Case{3, true, 0, 1}, Case{1, false, 0, -1}, Case{0, true, -1, -1}}) {
        removeStrategies();
        window->lvStrategies()->clear();
        window->mo_Strategy = nullptr;
        // Added first so that it stands ahead of the others; linking by position alone would pick
        // it as the base.
        if (c.withCRCP) addStrategy(1, "CRCP");
        std::vector<std::string> keys;
        for (int i = 0; i < c.earlyAge; ++i) keys.push_back(addStrategy(3, "EA " + std::to_string(i))->sKey());
        gOptions->sEngineerName("R. Engineer");
        giStrategyType = 5;
        // The view is set through the globals instead of SetView, so the list is still empty and
        // the added strategy becomes its first row.
        giCurrentView = 2;
        gCurrentView = longTermView;
        longTermView->calls.clear();
        // Starts with status 2, so the 1 expected below shows that listing the strategy resets it.
        auto added = addStrategy(5, "Long Term", 2);
        int events = 0;
        auto sink = added->DataChange.connect([&](int32_t id, const Variant&, const Variant&) {
            // Only the two link keys are counted; other properties may still raise the event while
            // the strategy is listed.
            if (id == kv3dom::sEAStrategyKeyBase || id == kv3dom::sEAStrategyKeyComparison) ++events;
        });
        // True marks a new strategy, which receives the links and the engineer's name from the
        // options. The test of the copy passes false, and there the name is kept.
        window->AddStrategyToList(added, true);
        auto info = added->strategyInfo();
        auto expected = [&](int index) { return index < 0 ? std::string() : keys[static_cast<std::size_t>(index)]; };
        EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), expected(c.base)) << c.earlyAge;
        EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyComparison).toString(), expected(c.comparison))
            << c.earlyAge;
        EXPECT_EQ(events, 0) << c.earlyAge;  // written with the strategy's events off
        // Events have to be on again after the links are written, or later changes to this
        // strategy would go unnoticed.
        EXPECT_TRUE(added->bAllowEvents());
        EXPECT_EQ(info->GetPropValue(kv3dom::sEngineerName).toString(), "R. Engineer");
        EXPECT_EQ(added->GetPropValue(kv3dom::iStatus).toLong(), 1);
        EXPECT_EQ(listed(), (std::vector<std::string>{"Long Term|New"})) << c.earlyAge;
        EXPECT_EQ(window->mo_Strategy, added);
        // The first row of the list also fills the tree.
        EXPECT_EQ(longTermView->calls, (std::vector<std::string>{"SetFormClasses " + added->sKey() + " -",
                                                                 "InitTreeView", "ShowCurrentNode"}));
    }
}

TEST_F(Kv3ListsTest, ACopyOfAnAnalysedStrategyIsListedAsNew) {
    auto road = addStrategy(3, "Road", 4);
    giStrategyType = 3;
    window->SetView(2);
    auto copy = project->colStrategies()->Item(Variant(project->DuplicateStrategy(road->sKey())));
    ASSERT_NE(copy, nullptr);
    // Makes sure the duplicate really carries the original's status 4; otherwise the "New"
    // expected below would prove nothing.
    ASSERT_EQ(copy->GetPropValue(kv3dom::iStatus).toLong(), 4);
    // The copy's name and the one in the options differ on purpose, so the check below can tell
    // which of them was used.
    copy->strategyInfo()->SetPropValue(kv3dom::sEngineerName, Variant(std::string("First Author")));
    gOptions->sEngineerName("Someone Else");
    // Drops the calls SetView made for Road, so that only those for the copy are compared.
    earlyAgeView->calls.clear();
    window->AddStrategyToList(copy, false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Road|Analyzed", "Copy of Road|New"}));
    EXPECT_EQ(copy->GetPropValue(kv3dom::iStatus).toLong(), 1);
    EXPECT_EQ(copy->strategyInfo()->GetPropValue(kv3dom::sEngineerName).toString(), "First Author");
    EXPECT_EQ(window->mo_Strategy, copy);
    EXPECT_TRUE(window->lvStrategies()->topLevelItem(1)->isSelected());
    // A second row only shows its node; listing it again adds no row.
    EXPECT_EQ(earlyAgeView->calls,
              (std::vector<std::string>{"SetFormClasses " + copy->sKey() + " -", "ShowCurrentNode"}));
    window->AddStrategyToList(copy, false);
    EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 2);
}

TEST_F(Kv3ListsTest, BatchModeGivesTheStrategiesCheckBoxesNeverTheComparisons) {
    addStrategy(3, "Road");
    giStrategyType = 3;
    window->mnuStrategyBatch_Click();
    ASSERT_TRUE(window->menuItem("mnuStrategyBatch")->isChecked());
    window->SetView(2);
    QTreeWidgetItem* row = window->lvStrategies()->topLevelItem(0);
    // A tree item shows a check box only when it has data for this role. isValid therefore asks
    // whether there is a box, not whether it is ticked.
    EXPECT_TRUE(row->data(0, Qt::CheckStateRole).isValid());
    auto added = addStrategy(3, "Street");
    window->AddStrategyToList(added, true);
    EXPECT_TRUE(window->lvStrategies()->topLevelItem(1)->data(0, Qt::CheckStateRole).isValid());

    auto comparison = project->colComparisons()->Item(Variant(project->CreateNewComparison(3)));
    ASSERT_NE(comparison, nullptr);
    // The comparisons are listed by type as well, so the chosen type is taken from the comparison
    // itself.
    giStrategyType = static_cast<int32_t>(comparison->GetPropValue(kv3dom::compStrategyType).toLong());
    window->SetView(3);
    EXPECT_EQ(giCurrentView, 3);
    EXPECT_EQ(gCurrentView, comparisonsView);
    EXPECT_EQ(window->lvStrategies()->headerItem()->text(0), QStringLiteral("Comparison"));
    ASSERT_EQ(window->lvStrategies()->topLevelItemCount(), 1);
    row = window->lvStrategies()->topLevelItem(0);
    // Batch mode is still on here, so it is the kind of row that decides about the box.
    EXPECT_FALSE(row->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(row->text(1), QStringLiteral("New"));  // filled by switching views: the status too
    EXPECT_EQ(window->mo_Comparison, comparison);
    // The strategy is given as "-" although one was current in the strategies view before.
    EXPECT_EQ(comparisonsView->calls,
              (std::vector<std::string>{"SetFormClasses - " + comparison->sKey(), "InitTreeView", "ShowCurrentNode"}));
    EXPECT_TRUE(window->picValidation()->isHidden());
    // The menu item toggles, so this second click turns batch mode off again.
    window->mnuStrategyBatch_Click();
}

TEST_F(Kv3ListsTest, AComparisonJustAddedShowsItsStatusAndNoneShowsTheHint) {
    giStrategyType = 3;
    window->SetView(3);
    EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 0);
    EXPECT_EQ(gCurrentForm, static_cast<IGUIForm*>(gHelperForm.get()));  // "No Comparisons"
    EXPECT_TRUE(comparisonsView->calls.empty());
    auto comparison = project->colComparisons()->Item(Variant(project->CreateNewComparison(3)));
    ASSERT_NE(comparison, nullptr);
    // The comparison is already in the project, but the list was filled before it existed; this
    // call adds the row and makes it current.
    window->CreateComparison(comparison);
    ASSERT_EQ(window->lvStrategies()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->lvStrategies()->topLevelItem(0);
    EXPECT_EQ(row->text(1).toStdString(),
              kv3dom::ConvertStatusText(comparison->GetPropValue(kv3dom::compStatus).toLong()));
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(window->mo_Comparison, comparison);
    EXPECT_EQ(comparisonsView->calls,
              (std::vector<std::string>{"SetFormClasses - " + comparison->sKey(), "InitTreeView", "ShowCurrentNode"}));
    // Without a view the list and the current comparison still follow.
    window->lvStrategies()->clear();
    window->mo_Comparison = nullptr;
    // CreateComparison has to cope with a null view. The list and mo_Comparison were emptied
    // above, so both must be set anew by this call.
    gCurrentView = nullptr;
    window->CreateComparison(comparison);
    EXPECT_EQ(window->lvStrategies()->topLevelItemCount(), 1);
    EXPECT_EQ(window->mo_Comparison, comparison);
}

TEST_F(Kv3ListsTest, TheValidationTreeHasOneNodePerFinding) {
    auto strategy = addStrategy(3, "Road");
    giStrategyType = 3;
    window->SetView(2);
    ASSERT_EQ(window->mo_Strategy, strategy);
    auto validation = strategy->validation();
    ASSERT_NE(validation, nullptr);
    EXPECT_EQ(window->lblValidation()->text(), QStringLiteral(" Validation"));  // not validated
    for (int i = 0; i < 10; ++i) validation->AddItem("Section " + std::to_string(i), kv3dom::tProperty{}, {}, -1);
    // The findings alone are not enough: the tree and the caption follow this flag.
    validation->setBValidated(true);
    struct Case {
        double date;
        const char* caption;
    };
    // The date counts days, and its fraction is the time: 0.75 of 24 hours is 18:00, 0.3125 is 7.5
    // hours or 7:30. The last case is 13 seconds after midnight, where the hour must read 12, and
    // a fraction that is not exact in a double must not lose a second.
    for (const Case& c : {Case{0.75, " Validated - 6:00:00 PM"}, Case{45000.3125, " Validated - 7:30:00 AM"},
                          Case{46000.0 + 13.0 / 86400.0, " Validated - 12:00:13 AM"}}) {
        validation->setDValidationDate(c.date);
        window->FillValidationTree();
        EXPECT_EQ(window->lblValidation()->text().toStdString(), c.caption);
    }
    QTreeWidget* tree = window->tvValidation();
    // The tree has been filled three times by now, so 10 nodes instead of 30 also show that each
    // fill starts from an empty tree.
    ASSERT_EQ(tree->topLevelItemCount(), 10);
    for (int i = 0; i < 10; ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        // Each node carries its finding's position, counted from 0, as a key: "V0" to "V9".
        EXPECT_EQ(node->data(0, Qt::UserRole).toString(), QStringLiteral("V%1").arg(i));
        EXPECT_EQ(node->text(0).toStdString(),
                  "Section " + std::to_string(i) + " - " + validation->Item(i).sPropString);
        EXPECT_EQ(node->childCount(), 0);
        EXPECT_TRUE(node->icon(0).isNull());
    }
    // Filled again, not added to; without validation the caption only.
    window->FillValidationTree();
    EXPECT_EQ(tree->topLevelItemCount(), 10);
    // The ten findings are still stored; clearing the flag is enough to empty the tree.
    validation->setBValidated(false);
    window->FillValidationTree();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(window->lblValidation()->text(), QStringLiteral(" Validation"));
}

// The pane as the user sees it: two strategies with their status, the current one validated
// with three findings (looked at: build/testtmp/kestravo3_frame_tests/pictures).
TEST_F(Kv3ListsTest, PictureOfTheStrategiesPane) {
    auto road = addStrategy(3, "Road", 4);
    addStrategy(3, "Street", 2);
    giStrategyType = 3;
    window->resize(800, 560);
    window->show();
    window->SetView(2);
    // Road is the first row and no key was remembered, so SetView made it the current strategy,
    // whose findings the pane shows.
    auto validation = road->validation();
    for (int i = 0; i < 3; ++i) validation->AddItem("Geometry " + std::to_string(i), kv3dom::tProperty{}, {}, -1);
    validation->setBValidated(true);
    // 0.6 of a day is 14.4 hours, so the caption reads 2:24:00 PM.
    validation->setDValidationDate(46000.0 + 0.6);
    // The findings were added after SetView had filled the pane, so it has to be filled again.
    window->FillValidationTree();
    QCoreApplication::processEvents();
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    // Checks only that the picture could be written; its content is not compared with anything.
    EXPECT_TRUE(window->grab().save(QString::fromStdString((out / "lists-strategies.png").string())));
}

}  // namespace
}  // namespace kestravo3::testing
