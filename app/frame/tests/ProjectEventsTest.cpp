// The model's events reaching the main window while a project is open, and the user's side of
// the list and the combo as a user works them: a new project built by the real commands (the
// new-project dialog answered by the test), removals through the model, titles and run states
// reaching the list and the commands, renaming in place, the keys, the combo, and the sinks
// ended when the project closes.
#include "app/frame/tests/ProjectWindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frame/StrategyListRows.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace kestravo3::testing {
namespace {

using platform::automation::Variant;
using Kv3ProjectEventsTest = Kv3ProjectWindowTest;

TEST_F(Kv3ProjectEventsTest, ANewProjectGetsTheStrategiesOfItsChosenType) {
    struct Case {
        int32_t projectType, strategyType;
        std::vector<int32_t> strategies;
        QStringList entries;
    };
    const Case cases[] = {
        {3, 3, {3}, {"EA JPCP", "LT JPCP"}},
        {3, 5, {3, 3, 5}, {"EA JPCP", "LT JPCP"}},  // two early-age ones, then the long-term one
        {1, 1, {1}, {"EL CRCP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.projectType) + "/" + std::to_string(c.strategyType));
        if (window->mo_Project) window->mo_Project->setBChanged(false);  // replaced without a question
        newProject(c.projectType, c.strategyType);
        EXPECT_EQ(gApplication->Projects()->Count(), 1);  // the one before was removed
        EXPECT_EQ(strategyTypes(), c.strategies);
        QStringList entries;
        for (int i = 0; i < window->cboStrategy()->count(); ++i) entries << window->cboStrategy()->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(window->cboStrategy()->currentIndex(), 0);  // back on its first entry
        EXPECT_EQ(giStrategyType, c.projectType == 1 ? 1 : 3);
        EXPECT_EQ(giCurrentView, 1);
        EXPECT_TRUE(window->isEnabled());
    }
    // The long-term strategy builds on the two early-age ones.
    newProject(3, 5);
    auto longTerm = window->mo_Strategies->Item(Variant(3))->strategyInfo();
    EXPECT_EQ(longTerm->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), strategyKey(1));
    EXPECT_EQ(longTerm->GetPropValue(kv3dom::sEAStrategyKeyComparison).toString(), strategyKey(2));
}

TEST_F(Kv3ProjectEventsTest, RemovalsThroughTheModelReachTheList) {
    newProject(3, 5);
    window->SetView(2);
    ASSERT_EQ(list().topLevelItemCount(), 2);
    const std::string first = strategyKey(1), second = strategyKey(2);
    // The first early-age strategy goes: the long-term one keeps only its comparison.
    window->mo_Strategies->Remove(Variant(first));
    ASSERT_EQ(list().topLevelItemCount(), 1);
    auto info = window->mo_Strategies->Item(Variant(2))->strategyInfo();
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), "");
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyComparison).toString(), second);
    // The last listed one goes by the Delete command: "No Strategies", no current strategy.
    selectRow(0);
    window->MenuActionNavBar("StrategyDelete");
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_EQ(gCurrentForm, static_cast<IGUIForm*>(gHelperForm.get()));
    EXPECT_EQ(gHelperForm->iContents(), 1);
    EXPECT_EQ(window->mo_Strategy, nullptr);
    EXPECT_EQ(window->mo_Project->clsProjectInfo()->GetPropValue(kv3dom::sActiveStrategyEA).toString(), "");
    EXPECT_FALSE(enabled("StrategyDelete"));
    EXPECT_FALSE(enabled("StrategyRun"));
    EXPECT_TRUE(enabled("StrategyAdd"));
    // A comparison added and deleted: "No Comparisons", no current comparison.
    window->SetView(3);
    window->MenuActionNavBar("CompareAdd");
    ASSERT_EQ(list().topLevelItemCount(), 1);
    ASSERT_TRUE(window->mo_Comparison);
    selectRow(0);
    window->MenuActionNavBar("CompareDelete");
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_EQ(gHelperForm->iContents(), 2);
    EXPECT_EQ(window->mo_Comparison, nullptr);
}

TEST_F(Kv3ProjectEventsTest, TitlesStatusAndRunsReachTheListAndTheCommands) {
    newProject(3, 3);
    window->MenuActionNavBar("StrategyAdd");
    window->SetView(2);
    ASSERT_EQ(list().topLevelItemCount(), 2);
    auto strategy = window->mo_Strategy;
    ASSERT_TRUE(strategy);
    const int row = list().indexOfTopLevelItem(itemWithKey(list(), strategy->sKey()));
    strategy->SetPropValue(kv3dom::sTitle, Variant(std::string("Main Street")));
    EXPECT_EQ(rowText(row), QStringLiteral("Main Street"));
    strategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
    EXPECT_EQ(rowText(row, 1), QStringLiteral("Analyzed"));
    // "Modified" drops the view's results.
    earlyAgeView->calls.clear();
    strategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{2}));
    EXPECT_EQ(earlyAgeView->count("bHasAnalysis False"), 1);
    // The project's changed mark reaches the caption and Save (the project has a file).
    window->mo_Project->setSFile((dir / "road.kv3").string());
    window->mo_Project->setBChanged(false);  // the strategies' edits changed it
    std::vector<QString> captions;
    for (bool changed : {true, false}) {
        window->mo_Project->setBChanged(changed);
        captions.push_back(window->windowTitle());
        EXPECT_EQ(captions.back().toStdString(), MainCaption(window->mo_Project.get())) << changed;
        EXPECT_EQ(frm_MDI::isCommandEnabled(*window->mainButton("Save")), changed) << changed;
    }
    EXPECT_NE(captions[0], captions[1]);
    // A run's start and end: Stop only while it runs.
    std::vector<bool> stopWhileRunning;
    auto watch = window->mo_Project->DataChange.connect([&](const std::string& name, const Variant&, const Variant&) {
        if (name == "RunAnalysisStart" || name == "RunAnalysisEnd") stopWhileRunning.push_back(enabled("StrategyStop"));
    });
    EXPECT_FALSE(enabled("StrategyStop"));
    window->mo_Project->RunAnalysis(strategy->sKey(), true);
    EXPECT_EQ(stopWhileRunning, (std::vector<bool>{true, false}));
}

TEST_F(Kv3ProjectEventsTest, TheUserRenamesMovesAndChoosesTheType) {
    newProject(3, 5);
    window->SetView(2);
    ASSERT_EQ(list().topLevelItemCount(), 2);
    // F2 edits the selected row's label; the committed text becomes the strategy's title.
    selectRow(0);
    window->SetCurrentStrategy(list().topLevelItem(0));
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F2);
    auto* editor = list().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Ramp"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits after the key
    EXPECT_EQ(window->mo_Strategies->Item(Variant(1))->GetPropValue(kv3dom::sTitle).toString(), "Ramp");
    EXPECT_TRUE(window->bListEditAccepted());
    // Down makes the next row current.
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Down);
    ASSERT_TRUE(window->mo_Strategy);
    EXPECT_EQ(window->mo_Strategy->sKey(), strategyKey(2));
    // Choosing "LT JPCP" lists the long-term strategy in its own view.
    window->cboStrategy()->setCurrentIndex(1);
    emit window->cboStrategy()->activated(1);
    EXPECT_EQ(giStrategyType, 5);
    EXPECT_EQ(gCurrentView, std::static_pointer_cast<IGUIView>(longTermView));
    ASSERT_EQ(list().topLevelItemCount(), 1);
    EXPECT_EQ(listRowKey(*list().topLevelItem(0)).toStdString(), strategyKey(3));
}

TEST_F(Kv3ProjectEventsTest, ClosingTheProjectEndsItsSinks) {
    newProject(3, 3);
    window->SetView(2);
    auto project = window->mo_Project;
    auto strategies = window->mo_Strategies;
    auto comparisons = project->colComparisons();
    auto strategy = window->mo_Strategy;
    ASSERT_TRUE(strategy);
    const std::size_t projectSinks = project->DataChange.sinkCount();
    const std::size_t strategySinks = strategies->DataChange.sinkCount();
    const std::size_t comparisonSinks = comparisons->DataChange.sinkCount();
    const std::size_t currentSinks = strategy->DataChange.sinkCount();
    project->setBChanged(false);
    window->MenuAction("CloseProject");
    EXPECT_EQ(window->mo_Project, nullptr);
    EXPECT_EQ(gApplication->Projects()->Count(), 0);
    EXPECT_EQ(project->DataChange.sinkCount(), projectSinks - 1);
    EXPECT_EQ(strategies->DataChange.sinkCount(), strategySinks - 1);
    EXPECT_EQ(comparisons->DataChange.sinkCount(), comparisonSinks - 1);
    EXPECT_EQ(strategy->DataChange.sinkCount(), currentSinks - 1);
    EXPECT_EQ(gHelperForm->iContents(), 0);  // "No Project"
    // The next project is bound afresh.
    newProject(1, 1);
    window->SetView(2);
    ASSERT_EQ(list().topLevelItemCount(), 1);
    selectRow(0);
    window->MenuActionNavBar("StrategyDelete");
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_EQ(gHelperForm->iContents(), 1);
}

}  // namespace
}  // namespace kestravo3::testing
