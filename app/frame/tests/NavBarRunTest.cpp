// The navigation bar's dispatcher on the real document model and the real pop-up, with a
// scripted engine bridge: the run road single and batch by strategy type and result, the save
// offer, the long-term checks, failures inside the road, validation, the list commands.
#include "app/frame/tests/StartupFixture.h"
#include "app/frame/tests/RecordingViews.h"
#include "app/frame/tests/ScriptedBridge.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>

#include <deque>
#include <functional>

#include "app/frame/Views.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/PropertyRecords.h"
#include "model/core/SharedState.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/MessageBox.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"

namespace kestravo3::testing {
namespace {

using namespace platform::automation;

// The dispatcher's status text for result code 5. The run table compares it whole for strategy
// types 1, 3 and 5, so a change of wording in the dispatcher has to be made here too.
constexpr const char* kConvergence =
    "Analysis completed, but solution exceeded convergence limits - treat results with caution.";

// Each test starts with a window on a fresh project, adds strategies, fills script with the codes
// the engine is to return, and sends a command through MenuActionNavBar. The outcome is then read
// from several records: script.runKeys for what reached the engine, window->actions for saves,
// boxes for questions, the recording views for their calls, and the status panel.
class Kv3NavBarRunTest : public Kv3StartedWindowTest {
protected:
    // The base set-up goes first, because window and gApplication are used right after it. The
    // project is loaded from the built default.xml, so strategies made from it start with its
    // inputs.
    void SetUp() override {
        Kv3StartedWindowTest::SetUp();
        // bridge keeps the address of the member, not a copy. A test may therefore write script =
        // {} at any time: the contents change, the address stays valid.
        bridge = &script;
        // The factory hands out a new ScriptedBridge for each creation, so nothing may be kept in
        // the bridge object itself between runs. What lasts is in script.
        registerClass(kBridgeProgId, [] { return std::make_shared<ScriptedBridge>(); });
        kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
        project = gApplication->Projects()->Add();
        ASSERT_TRUE(project->OpenFile(std::string(OV_BUILD_DIR_PATH) + "/bin/default.xml"));
        window->mo_Project = project;
        window->mo_Strategies = project->colStrategies();
        gShortTermView = shortTerm;
        gLongTermView = longTerm;
        // The save offer is off by default here, so that a run does not stop at a question the
        // test did not ask for. The save offer test turns it on again.
        gOptions->bPromptAnalysisSave(false);
        window->followCurrent = true;
        boxAnswer = 6;  // Yes to the out-of-range question
    }
    // The window and the globals let go of the project, the strategies, the views and the form
    // before the project is released and before the base fixture takes the window down.
    void TearDown() override {
        unregisterClass(kBridgeProgId);
        bridge = nullptr;
        window->mo_Project = nullptr;
        window->mo_Strategies = nullptr;
        window->mo_Strategy = nullptr;
        gCurrentView = nullptr;
        gCurrentForm = nullptr;
        ReleaseViews();
        giStrategyType = 0;
        project.reset();
        Kv3StartedWindowTest::TearDown();
    }
    // A new strategy of the type, listed (ticked when asked) and, for the first, made current.
    std::shared_ptr<kv3dom::clsStrategy> addStrategy(int32_t type, bool ticked = false) {
        // The model returns the new strategy's key, and the object is then looked up by it. The
        // same key goes into the row's UserRole data, which ties a list row to its strategy.
        const std::string key = project->CreateNewStrategy(true, type);
        auto strategy = project->colStrategies()->Item(Variant(key));
        // Constructed with the tree as parent, the item is appended to it and owned by it.
        // Clearing the list deletes it.
        auto* item = new QTreeWidgetItem(window->lvStrategies(), {QString::fromStdString(key)});
        item->setData(0, Qt::UserRole, QString::fromStdString(key));
        // A row gets a check state only in batch mode, so setBatch(true) has to come before the
        // strategies are added. In single mode the ticked argument has no effect.
        if (batch()) item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        // Only the first strategy added becomes current. Tests that start a new round set
        // mo_Strategy to null first, otherwise the strategy of the round before would stay
        // current.
        if (!window->mo_Strategy) window->mo_Strategy = strategy;
        return strategy;
    }
    // A long-term strategy comparing two analysed early-age ones (or with the keys given).
    std::shared_ptr<kv3dom::clsStrategy> addLongTerm(bool ticked, const std::string& base, const std::string& other) {
        // The strategy is created first and its two keys are set afterwards through its
        // strategyInfo. The keys are not checked here, so a test can pass a pair the run has to
        // refuse.
        auto strategy = addStrategy(5, ticked);
        strategy->strategyInfo()->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant(base));
        strategy->strategyInfo()->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant(other));
        return strategy;
    }
    // Makes a type 3 strategy and sets its status to 4, the analysed state, without any run. It is
    // not put in the list and not made current, so it serves only as something to compare.
    std::string analysedEarlyAge() {
        const std::string key = project->CreateNewStrategy(true, 3);
        project->colStrategies()->Item(Variant(key))->SetPropValue(kv3dom::iStatus, Variant(int32_t{4}));
        return key;
    }
    void setBatch(bool on) { window->menuItem("mnuStrategyBatch")->setChecked(on); }
    bool batch() const { return window->menuItem("mnuStrategyBatch")->isChecked(); }
    // The type and the view that belongs to it are set together before the command is sent: type 5
    // takes the long-term view, types 1 and 3 the short-term one.
    void run(int32_t type) {
        giStrategyType = type;
        gCurrentView = type == 5 ? gLongTermView : gShortTermView;
        window->MenuActionNavBar("StrategyRun");
    }
    // Counts the exact entry "Save" among the recorded actions. Tests clear actions before a run,
    // so the number belongs to that run alone.
    int saves() const { return static_cast<int>(std::count(window->actions.begin(), window->actions.end(), "Save")); }
    std::string status() const { return window->statusPanel()->text().toStdString(); }
    frm_PopUp& popUp() const { return *dynamic_cast<frm_PopUp*>(gPopUp); }
    // The titles without the out-of-range question. Whether that question comes depends on the
    // inputs of the new strategy, while the run table is about the boxes that tell an outcome.
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> titles;
        for (const Box& b : boxes)
            if (b.title != "Strategy not Validated") titles.push_back(b.title);
        return titles;
    }
    // The event collection counts from 1, so the loop runs from 1 up to and including Count. The
    // last element is the newest entry.
    std::vector<std::string> loggedSources() const {
        std::vector<std::string> sources;
        for (int32_t i = 1; i <= gEventLog->colEvents()->Count(); ++i)
            sources.push_back(gEventLog->colEvents()->Item(i)->sSource());
        return sources;
    }

    // The engine's script and its record in one: codes go in, runKeys and the states seen during
    // the run come out. It has to live as long as bridge points to it.
    BridgeScript script;
    std::shared_ptr<RecordingStrategyView> shortTerm = std::make_shared<RecordingStrategyView>();
    std::shared_ptr<RecordingStrategyView> longTerm = std::make_shared<RecordingStrategyView>();
    std::shared_ptr<kv3dom::Project> project;
};

// Codes 1 and 5 count as finished, 2 as stopped, 0 and 3 as failed. Only type 1 saves after a
// single run, and it does so whatever the code. A stop or a failure sends "Cancel" to the view,
// and only a failure adds a box. "AnalysisDone" goes to the long-term view for the two finished
// codes.
TEST_F(Kv3NavBarRunTest, ASingleRunTellsItsOutcomeByTypeAndCode) {
    const std::string failedTitle = gsTitle + " - Analysis";
    struct Case {
        int32_t type, code;
        const char* status;
        int saves;  // the project has a file
        bool failedBox;
        int cancels, done;  // the view's "Cancel" and the long-term view's "AnalysisDone"
    };
    const Case cases[] = {
        {1, 1, "Analysis Complete", 1, false, 0, 0},
        {1, 2, "Analysis stopped by user.", 1, false, 1, 0},
        {1, 3, "Analysis Failed", 1, true, 1, 0},
        {1, 5, kConvergence, 1, false, 0, 0},
        {3, 1, "Analysis Complete", 0, false, 0, 0},
        {3, 2, "Analysis stopped by user.", 0, false, 1, 0},
        {3, 0, "Analysis Failed", 0, true, 1, 0},
        {3, 5, kConvergence, 0, false, 0, 0},  // a finished run: never left at "Running Analysis..."
        {5, 1, "Analysis Complete", 0, false, 0, 1},
        {5, 2, "Analysis stopped by user.", 0, false, 1, 0},
        {5, 3, "Analysis Failed", 0, true, 1, 0},
        {5, 5, kConvergence, 0, false, 0, 1},  // its results are shown too
    };
    // Made once and shared by the type 5 rows. Both are analysed and they are two different
    // strategies, so the long-term checks let the run through.
    const std::string base = analysedEarlyAge(), other = analysedEarlyAge();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        // List and current strategy are emptied so that this row's strategy becomes the current
        // one. Without it the run would go to the strategy of the row before, and the runKeys
        // check would fail.
        window->lvStrategies()->clear();
        window->mo_Strategy = nullptr;
        auto strategy = c.type == 5 ? addLongTerm(false, base, other) : addStrategy(c.type);
        project->setSFile((dir / "road.kv3").string());
        window->actions.clear();
        boxes.clear();
        shortTerm->calls.clear();
        longTerm->calls.clear();
        script = {};
        script.codes = {c.code};
        run(c.type);
        ASSERT_EQ(script.runKeys, std::vector<std::string>{strategy->sKey()});
        // Noted by the bridge while the analysis runs: one entry, with the pop-up busy and shown
        // and the window disabled. The end of the loop body checks that all three are turned back.
        EXPECT_EQ(script.popUpBusyAndShown, std::vector<bool>{true});
        EXPECT_EQ(script.windowEnabled, std::vector<bool>{false});
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(saves(), c.saves);
        EXPECT_EQ(boxTitles(), c.failedBox ? std::vector<std::string>{failedTitle} : std::vector<std::string>{});
        RecordingStrategyView& view = c.type == 5 ? *longTerm : *shortTerm;
        EXPECT_EQ(view.count("ButtonPress Cancel"), c.cancels);
        EXPECT_EQ(longTerm->count("ButtonPress AnalysisDone"), c.done);
        // The result node depends on the type: 1 gives "eacanalysis", 3 gives "eajanalysis" and 5
        // gives "ltjanalysis".
        const char* node = c.type == 1 ? "eacanalysis" : c.type == 3 ? "eajanalysis" : "ltjanalysis";
        EXPECT_EQ(view.count(std::string("NodeSelect ") + node), 1);
        // Its results emptied, then its analysis nodes marked, before the result node is chosen.
        const auto reset = std::find(view.calls.begin(), view.calls.end(), "bHasAnalysis False");
        ASSERT_NE(reset, view.calls.end());
        // Two more calls must follow the reset, because the next two lines read them. With the
        // reset at index 4 the record needs at least seven entries.
        ASSERT_LT(reset + 2, view.calls.end());
        EXPECT_EQ(*(reset + 1), "bHasAnalysis True");
        EXPECT_EQ(*(reset + 2), std::string("NodeSelect ") + node);
        EXPECT_TRUE(view.bHasAnalysis());
        EXPECT_FALSE(popUp().bBusy());
        EXPECT_FALSE(popUp().isVisible());
        EXPECT_TRUE(window->isEnabled());
    }
}

// Code 2 ends the batch: with codes 1, 2, 1 the third strategy is never run, so there are two
// runs. Type 3 saves once per batch, even with nothing ticked. Type 1 saves after each run that
// was not stopped: codes 1, 5, 2 give three runs and two saves.
TEST_F(Kv3NavBarRunTest, ABatchRunsTheTickedItemsInOrderAndStopsAtAStop) {
    struct Case {
        const char* name;
        int32_t type;
        std::vector<bool> ticked;
        std::deque<int32_t> codes;
        size_t runs;
        int saves;
    };
    const std::vector<Case> cases = {
        {"EA JPCP, stop at the second of three", 3, {true, true, true}, {1, 2, 1}, 2, 1},
        {"EA JPCP, nothing ticked", 3, {false, false}, {}, 0, 1},
        {"EA JPCP, unticked passed over", 3, {false, true, false, true}, {1, 1}, 2, 1},
        {"CRCP, saved after each run but a stopped one", 1, {true, true, true}, {1, 5, 2}, 3, 2},
        {"CRCP, nothing ticked", 1, {false}, {}, 0, 0},
    };
    // Batch mode comes before any strategy is added, since addStrategy asks for it when it decides
    // on the check box.
    setBatch(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->lvStrategies()->clear();
        window->mo_Strategy = nullptr;
        window->madeCurrent.clear();
        std::vector<std::string> keys;
        for (bool t : c.ticked) keys.push_back(addStrategy(c.type, t)->sKey());
        project->setSFile((dir / "batch.kv3").string());
        window->actions.clear();
        script = {};
        script.codes = c.codes;
        run(c.type);
        EXPECT_EQ(script.runKeys.size(), c.runs);
        EXPECT_EQ(saves(), c.saves);
        // Each strategy that runs is made current once, the stopped one included. Unticked rows
        // are passed over without becoming current.
        EXPECT_EQ(window->madeCurrent.size(), c.runs);
        // The list follows the runs: the last run strategy stays selected.
        if (c.runs) {
            // Asked only when something ran, because runKeys.back() needs at least one entry.
            ASSERT_NE(window->lvStrategies()->currentItem(), nullptr);
            EXPECT_EQ(window->lvStrategies()->currentItem()->data(0, Qt::UserRole).toString().toStdString(),
                      script.runKeys.back());
        }
        EXPECT_FALSE(popUp().bBusy());
        EXPECT_FALSE(popUp().isVisible());
    }
}

TEST_F(Kv3NavBarRunTest, TheLongTermChecksRefuseAStrategyWithItsBoxAndTheBatchGoesOn) {
    const std::string base = analysedEarlyAge(), other = analysedEarlyAge();
    // Of type 3 like the other two, but its status was never set to 4. That alone makes the last
    // row fail the check for analysed strategies.
    const std::string unanalysed = project->CreateNewStrategy(true, 3);
    struct Case {
        std::string base, other;
        const char* box;
    };
    const Case refusals[] = {
        {"", other, "does not have the Base and/or Comparison Strategies selected."},
        {base, "", "does not have the Base and/or Comparison Strategies selected."},
        {base, base, "The same Early-Age JPCP Strategy has been selected for both"},
        {base, unanalysed, "Please Analyze the selected Base and Comparison"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.box);
        window->lvStrategies()->clear();
        window->mo_Strategy = nullptr;
        addLongTerm(false, c.base, c.other);
        boxes.clear();
        script = {};
        run(5);
        EXPECT_TRUE(script.runKeys.empty());
        // All boxes are counted here, not just those boxTitles lets through, so a refused strategy
        // does not get the out-of-range question as well.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].prompt.find(c.box), std::string::npos) << boxes[0].prompt;
        EXPECT_EQ(boxes[0].title, gsTitle);
        // The refusal comes before the run is announced: the status panel is still blank and the
        // pop-up was not left open.
        EXPECT_EQ(status(), "");
        EXPECT_FALSE(popUp().isVisible());
    }
    // In a batch the refused item gets its box and the next ticked one runs.
    setBatch(true);
    window->lvStrategies()->clear();
    window->mo_Strategy = nullptr;
    // The refused strategy is listed first, so the second can run only if the batch goes on after
    // the box.
    addLongTerm(true, "", other);
    const std::string runnable = addLongTerm(true, base, other)->sKey();
    boxes.clear();
    script = {};
    longTerm->calls.clear();
    run(5);
    EXPECT_EQ(script.runKeys, std::vector<std::string>{runnable});
    // The one box belongs to the refused item. The one "AnalysisDone" belongs to the item that
    // ran.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(longTerm->count("ButtonPress AnalysisDone"), 1);
}

// The offer depends on two things, the option and the project's changed flag. With the option on
// and the flag off the run starts at once. With both on, the answer decides.
TEST_F(Kv3NavBarRunTest, TheSaveOfferDecidesWhetherAnythingRuns) {
    gOptions->bPromptAnalysisSave(true);
    addStrategy(3);
    // Unchanged: no question, the run starts.
    project->setBChanged(false);
    boxes.clear();
    run(3);
    EXPECT_EQ(script.runKeys.size(), 1u);
    // Only the save question is ruled out here. Other boxes, such as the out-of-range question,
    // may come.
    for (const Box& b : boxes) EXPECT_EQ(b.title.find("Save Changes?"), std::string::npos);
    struct Case {
        // The usual message box answers: 6 is Yes, 7 is No, 2 is Cancel. Yes asks for one save,
        // and the run goes on only if the project is unchanged afterwards. No runs without saving,
        // and Cancel does neither.
        int32_t answer;
        size_t runs;
        int saves;
    };
    // Yes with a save that leaves the project changed (cancelled), No, Cancel.
    for (const Case& c : {Case{6, 0, 1}, Case{7, 1, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.answer);
        // Set again for each answer, because the question is asked only for a changed project.
        project->setBChanged(true);
        script = {};
        window->actions.clear();
        boxAnswer = c.answer;
        run(3);
        EXPECT_EQ(script.runKeys.size(), c.runs);
        EXPECT_EQ(saves(), c.saves);
        EXPECT_FALSE(popUp().isVisible());
    }
}

// After a run the view moves to "eajanalysis" unless it already stands on a result node and a form
// other than the hint is shown. Both conditions are needed, and the table breaks them one at a
// time.
TEST_F(Kv3NavBarRunTest, AnEarlyAgeViewOnAResultNodeKeepsIt) {
    // A child form shown in the client area (anything but the hint form).
    class ShownForm : public IGUIForm {
    public:
        QWidget* formWindow() override { return &window; }
        std::string formTypeName() const override { return "frm_AnalysisEAJPCP"; }
        QWidget window;
    } form;
    struct Case {
        const char* remembered;
        IGUIForm* shown;
        bool moved;  // to "eajanalysis"
    };
    const Case cases[] = {
        {"eajanalysis", &form, false},
        {"dowelanalysis", &form, false},
        {"analysisevap", &form, false},
        {"stratinfo", &form, true},
        {"dowelanalysis", gHelperForm.get(), true},  // the hint shows: moved all the same
        {"dowelanalysis", nullptr, true},
        {"", &form, true},
    };
    // One strategy serves all rows. What changes from row to row is the remembered node and the
    // form shown.
    addStrategy(3);
    for (const Case& c : cases) {
        // The label tells only the child form from the rest: the row without a form reads " hint"
        // too.
        SCOPED_TRACE(std::string(c.remembered) + (c.shown == &form ? " form" : " hint"));
        shortTerm->currentNode = c.remembered;
        shortTerm->calls.clear();
        gCurrentForm = c.shown;
        run(3);
        EXPECT_EQ(shortTerm->count("NodeSelect eajanalysis"), c.moved ? 1 : 0);
        // The current node is shown once in either case. For a kept node this is what brings the
        // new results up.
        EXPECT_EQ(shortTerm->count("ShowCurrentNode"), 1);
    }
    // The form is a local object and gone when the test body ends, before TearDown runs. The
    // global must not point to it any longer.
    gCurrentForm = nullptr;
}

// Two failures at different points of the same road. Before the engine is called, nothing runs and
// the error is logged. During the run it is logged and also reported as a failed analysis. In both
// cases the pop-up is closed and the window enabled again.
TEST_F(Kv3NavBarRunTest, AFailureInsideTheRoadLeavesNoBusyPopUp) {
    addStrategy(3);
    // Before the run: the view fails while the strategy is prepared.
    shortTerm->failShowing = true;
    run(3);
    shortTerm->failShowing = false;
    EXPECT_TRUE(script.runKeys.empty());
    EXPECT_EQ(loggedSources().back(), "MenuActionNavBar - StrategyRun");
    EXPECT_FALSE(popUp().bBusy());
    EXPECT_FALSE(popUp().isVisible());
    EXPECT_TRUE(window->isEnabled());
    // Inside the run: it is told as a failed run.
    platform::system::YieldHook events = platform::system::setYieldHook([this] {
        // The hook may be called at earlier points too. The status text picks the moment: it
        // throws only once the run is announced, so the failure falls inside the run.
        if (status() == "Running Analysis...") throw std::runtime_error("broken off");
        return 0;
    });
    boxes.clear();
    run(3);
    // The former hook goes back before the checks, since the one set here holds this and would go
    // on throwing.
    platform::system::setYieldHook(events);
    EXPECT_EQ(loggedSources().back(), "MenuActionNavBar - StrategyRun");
    EXPECT_EQ(status(), "Analysis Failed");
    ASSERT_FALSE(boxes.empty());
    // The last box is looked at, because the out-of-range question may have come before it.
    EXPECT_EQ(boxes.back().title, gsTitle + " - Analysis");
    EXPECT_FALSE(popUp().bBusy());
    EXPECT_FALSE(popUp().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// Status 4 means analysed, and validation must not take it away, or results would be lost to a
// mere check of the inputs. The validation itself is still carried out and stored.
TEST_F(Kv3NavBarRunTest, ValidatingKeepsAnAnalysedStrategyAnalysed) {
    auto strategy = addStrategy(3);
    strategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{4}));
    window->MenuActionNavBar("StrategyValidate");
    EXPECT_EQ(strategy->GetPropValue(kv3dom::iStatus).toLong(), 4);
    ASSERT_TRUE(strategy->validation());
    // A strategy not analysed takes the validation's verdict.
    strategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{1}));
    window->MenuActionNavBar("StrategyValidate");
    const int32_t status = strategy->GetPropValue(kv3dom::iStatus).toLong();
    // Both verdicts are accepted, since which one comes depends on whether the default inputs lie
    // within their ranges.
    EXPECT_TRUE(status == 3 || status == 5) << status;
}

TEST_F(Kv3NavBarRunTest, TheListCommandsActOnTheSelectedItemOnly) {
    giStrategyType = 3;
    // Counts are compared with this one, because the project file may bring strategies of its own.
    // The test goes to +1 with Add, +2 with addStrategy, +3 with Copy and back to +2 with Delete.
    const int32_t before = project->colStrategies()->Count();
    window->MenuActionNavBar("strategyadd");  // keys compare exactly
    EXPECT_EQ(project->colStrategies()->Count(), before);
    window->MenuActionNavBar("StrategyAdd");
    ASSERT_EQ(project->colStrategies()->Count(), before + 1);
    auto strategy = addStrategy(3);
    // clearSelection leaves the tree's current item alone. Delete and Copy therefore have to go by
    // the selection, and with none they change nothing.
    window->lvStrategies()->clearSelection();
    window->MenuActionNavBar("StrategyDelete");
    window->MenuActionNavBar("StrategyCopy");
    EXPECT_EQ(project->colStrategies()->Count(), before + 2);
    // New rows are appended, so the last one is the row addStrategy has just made.
    QTreeWidgetItem* row = window->lvStrategies()->topLevelItem(window->lvStrategies()->topLevelItemCount() - 1);
    window->lvStrategies()->setCurrentItem(row);
    // Whether setCurrentItem also selects depends on the tree's selection mode, so the selection
    // is set explicitly.
    row->setSelected(true);
    window->MenuActionNavBar("StrategyCopy");
    EXPECT_EQ(project->colStrategies()->Count(), before + 3);
    // The copy is listed and selected; Delete removes it, not the strategy it was copied from.
    QTreeWidgetItem* copied = window->lvStrategies()->currentItem();
    ASSERT_NE(copied, nullptr);
    const std::string copyKey = copied->data(0, Qt::UserRole).toString().toStdString();
    EXPECT_NE(copyKey, strategy->sKey());
    window->MenuActionNavBar("StrategyDelete");
    EXPECT_EQ(project->colStrategies()->Count(), before + 2);
    EXPECT_FALSE(project->colStrategies()->Exists(Variant(copyKey)));
    EXPECT_TRUE(project->colStrategies()->Exists(Variant(strategy->sKey())));
    EXPECT_TRUE(window->isEnabled());
    window->MenuActionNavBar("StrategyStop");
    // With nothing running, the stop command still leaves its mark on the project.
    EXPECT_TRUE(project->bCanceled());
}

// A strategy with one input set far above its range (the first ranged number of its geometry).
void putOutOfRange(kv3dom::clsStrategy& strategy) {
    const auto geometry = strategy.child(kv3dom::StrategyChild::Geometry);
    const int32_t count = geometry->invoke("iNumProperties", CallKind::PropertyGet).toLong();
    // Property ids count from 1, up to and including iNumProperties.
    for (int32_t id = 1; id <= count; ++id) {
        const auto p = geometry->invoke("GetPropUDT", CallKind::Method, {platform::automation::Arg(Variant(id))})
                           .recordAs<kv3dom::tProperty>();
        // Passed over are properties without a range, arrays, and ranges without an upper limit,
        // as there is nothing to exceed.
        if (!p.bHasRange || p.bIsArray || p.vMax.isEmpty()) continue;
        // Ten times the limit plus 1000: a limit of 12 gives 1120. The added 1000 keeps the value
        // above a limit of 0, where the factor alone would not.
        geometry->invoke("SetPropValue", CallKind::Method,
                         {platform::automation::Arg(Variant(id)),
                          platform::automation::Arg(Variant(p.vMax.toDouble() * 10 + 1000))});
        return;
    }
}

// The question comes after validation and before the run. No ends the road with nothing run, Yes
// carries on to the engine with the same inputs.
TEST_F(Kv3NavBarRunTest, InputsOutOfRangeAskFirstAndNoEndsTheRoad) {
    auto strategy = addStrategy(3);
    putOutOfRange(*strategy);
    // The pane is switched off first, so that finding it on later shows that the road opened it.
    // It stays on after the first answer, so the first row is the real proof.
    window->ShowValidationWindow(false);
    ASSERT_FALSE(gOptions->bShowValidation());
    struct Case {
        int32_t answer;
        size_t runs;
    };
    for (const Case& c : {Case{7, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.answer);
        boxes.clear();
        script = {};
        popUpBrowser->addresses.clear();
        boxAnswer = c.answer;
        run(3);
        ASSERT_GT(strategy->validation()->iNumItems(), 0);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].title, "Strategy not Validated");
        // The number in the text is the strategy's own count of validation items, so the prompt is
        // built from it and not written out.
        EXPECT_EQ(boxes[0].prompt, "Strategy Validation found " + std::to_string(strategy->validation()->iNumItems()) +
                                       " inputs out of range.\r\nDo you wish to continue?");
        // 4 asks for Yes and No buttons, 48 for the warning icon, together 52.
        EXPECT_EQ(boxes[0].flags, 4 + 48);
        EXPECT_TRUE(gOptions->bShowValidation());  // the pane was shown before the question
        EXPECT_EQ(script.runKeys.size(), c.runs);
        EXPECT_EQ(popUpBrowser->addresses.empty(), c.answer == 7);  // No shows no progress page
    }
}

// The boxes the road asked, as the user sees them (build/testtmp/.../pictures), at the default font
// and at 14 pt: the out-of-range question and a long-term check's box.
TEST_F(Kv3NavBarRunTest, PicturesOfTheRunsQuestions) {
    auto strategy = addStrategy(3);
    putOutOfRange(*strategy);
    // No ends the road right after the question, so the first run leaves one box and never reaches
    // the engine.
    boxAnswer = 7;
    run(3);
    window->lvStrategies()->clear();
    window->mo_Strategy = nullptr;
    addLongTerm(false, "", "");
    run(5);
    // The file names below go by position: the out-of-range question first, the long-term check
    // second. The count has to be right before they are paired.
    ASSERT_EQ(boxes.size(), 2u);
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    const QFont defaultFont = QApplication::font();
    // 0 stands for the font as it is, 14 for 14 points.
    for (int pt : {0, 14}) {
        if (pt) {
            QFont f = defaultFont;
            f.setPointSize(pt);
            QApplication::setFont(f);
        }
        const char* names[] = {"navbar-out-of-range", "navbar-long-term-check"};
        for (size_t i = 0; i < boxes.size(); ++i) {
            // The boxes were only recorded during the runs, so each is built anew from its
            // recorded prompt, flags and title. It is shown and the events are processed before
            // the picture is taken, so that it is laid out and painted.
            auto box = platform::forms::createMessageBox({boxes[i].prompt, boxes[i].flags, boxes[i].title, "", 0});
            box->show();
            QCoreApplication::processEvents();
            const std::string file = std::string(names[i]) + (pt ? "-14pt" : "") + ".png";
            EXPECT_TRUE(box->grab().save(QString::fromStdString((out / file).string())));
        }
    }
    // The application font is shared by the whole process, so later tests would otherwise run at
    // 14 points.
    QApplication::setFont(defaultFont);
}

}  // namespace
}  // namespace kestravo3::testing
