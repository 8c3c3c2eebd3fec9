// The navigation bar's dispatcher (MenuActionNavBar): the strategy and comparison commands and
// the analysis run, single or over the ticked strategies of the list.
#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include <stdexcept>
#include <utility>

#include "app/frame/StrategyListRows.h"
#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/services/PopUpWindow.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Project.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"
#include "platform/forms/RefreshThrottle.h"
#include "platform/system/YieldHook.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "shared/utility/MessageBoxHook.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::system::yieldEvents;

// Turns a navigation bar key into a command, and drives an analysis from the save offer to the
// final status text. MenuActionNavBar looks the key up in a table of functions; "StrategyRun"
// builds a RunRoad, which validates, shows the progress page and calls back into
// frm_MDI::RunStrategyAnalysis for each run. The result code travels back the same way: 1
// complete, 2 stopped, 3 failed, 5 finished beyond the convergence limits. Exceptions pass through
// RunRoad, which tidies up the page, and end in MenuActionNavBar, which logs them. A run works on
// the window's current strategy, so a batch must make its item current first.
constexpr int32_t kExclamation = 48;
constexpr int32_t kYesNo = 4;
// The answers compared with the results of both showMessageBox and PromptSaveChanges.
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;
constexpr int32_t kCancel = 2;

constexpr const char* kConvergenceText =
    "Analysis completed, but solution exceeded convergence limits - treat results with caution.";

// What a run of each strategy type uses.
struct RunKind {
    // The key runKindOf searches by; it is matched against giStrategyType.
    int32_t strategyType;
    const char* firstStatus;
    int32_t progressPage;
    // Picks the view that view() returns, and with it the one that is cleared, marked and shown by
    // prepare.
    bool longTermView;
    const char* resultNode;
};
constexpr RunKind kRunKinds[] = {
    {1, "Running Analysis...", 106, false, "eacanalysis"},
    {3, "Preparing Analysis...", 107, false, "eajanalysis"},
    {5, "Preparing Analysis...", 107, true, "ltjanalysis"},
};

const RunKind* runKindOf(int32_t strategyType) {
    // A type without a row in the table gives nullptr, on which RunRoad::road leaves before the
    // page is shown.
    for (const RunKind& kind : kRunKinds)
        if (kind.strategyType == strategyType) return &kind;
    return nullptr;
}

void showBox(const std::string& prompt, const std::string& title = gsTitle) {
    ovutillib::showMessageBox(prompt, kExclamation, title);
}

// A failed run: the view's progress reset, the box, then the status text.
void tellFailedRun() {
    // Reached in two ways: from RunStrategyAnalysis for a result code it does not know as finished
    // or stopped, and from RunRoad::run when the run threw. The first returns 3 without throwing,
    // so a failure is told once.
    if (gCurrentView) gCurrentView->ButtonPress("Cancel");
    showBox("Analysis Failed. Please view the Event Log for more information.", gsTitle + " - Analysis");
    SetStatusText("Analysis Failed", true);
}

int32_t loggedEventCount() { return gEventLog && gEventLog->colEvents() ? gEventLog->colEvents()->Count() : 0; }

// A finished run's status text with the last warning or error logged since `before` events,
// so that a run that ended with a warning says what it was.
std::string withRunWarning(const std::string& text, int32_t before) {
    // Events count from 1 and are read from the newest back. With before = 4 and count = 7, events
    // 7, 6 and 5 are looked at; if 7 is information and 6 a warning with a description, the text
    // of 6 is appended. No new events, or a log that has become shorter, leave the text as it was.
    const int32_t count = loggedEventCount();
    for (int32_t i = count; i > before && i >= 1; --i) {
        const auto event = gEventLog->colEvents()->Item(i);
        if (!event || event->iType() == ovevent::EventInformation || event->sDescription().empty()) continue;
        return text + " - Warning: " + event->sDescription();
    }
    return text;
}

std::string itemKey(const QTreeWidgetItem& item) { return listRowKey(item).toStdString(); }

// The list's selected item; nullptr for none.
QTreeWidgetItem* selectedRow(const QTreeWidget& list) {
    // The tree can keep a current item that is not selected; commands such as delete and copy must
    // not act on that one.
    QTreeWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// The run road of one "StrategyRun": the save offer, validation, the out-of-range question,
// the progress page, the runs, the page hidden again.
class RunRoad {
public:
    explicit RunRoad(frm_MDI& window) : w_(window) {}

    void run() {
        try {
            road();
        } catch (...) {
            // The page never stays shown and busy after a failure, and a run that broke off
            // is told as a failed one.
            if (inRun_) tellFailedRun();
            // pageShown_ tells whether the page was reached, so a failure during validation does
            // not hide a page that was not opened. The failure is told first, while the page is
            // still up.
            if (pageShown_) endPage();
            // Passed on so that MenuActionNavBar can write the event log entry.
            throw;
        }
    }

private:
    // The questions that can call the run off come first, while nothing needs undoing. From
    // showPage on, the page is taken down either by the endPage at the bottom or by the handler in
    // run.
    void road() {
        if (!offerSave()) return;
        auto strategy = w_.mo_Strategy;
        if (!strategy) throw std::runtime_error("No strategy is current.");
        SetStatusText("Validating Strategy...", false);
        strategy->Validate();
        SetStatusText("Validation Complete...", false);
        w_.FillValidationTree();
        const bool batch = w_.menuItem("mnuStrategyBatch") && w_.menuItem("mnuStrategyBatch")->isChecked();
        // A single long-term run that would be refused says so before anything else shows; in a
        // batch each item is told when its turn comes. The refusal is no input out of range.
        const std::string refusal = strategy->LongTermRefusal();
        if (!batch && !refusal.empty()) {
            showBox(refusal);
            SetStatusText("", false);
            return;
        }
        const auto validation = strategy->validation();
        // The refusal is counted among the validation items, so it is taken off again. In a batch
        // with 3 items and a refusal, n is 2 and the question speaks of 2 inputs; a refusal alone
        // gives 0 and no question. Without a validation result n is 0 or -1, and the run goes on
        // unasked.
        const int32_t n = (validation ? validation->iNumItems() : 0) - (refusal.empty() ? 0 : 1);
        if (n > 0) {
            if (!gOptions || !gOptions->bShowValidation()) w_.ShowValidationWindow(true);
            const int32_t answer = ovutillib::showMessageBox(
                "Strategy Validation found " + std::to_string(n) + " inputs out of range.\r\nDo you wish to continue?",
                kYesNo + kExclamation, "Strategy not Validated");
            if (answer != kYes) return;
        }
        // Must be set before showPage, view and prepare, which use kind_ without testing it.
        kind_ = runKindOf(giStrategyType);
        if (!kind_) return;
        showPage();
        switch (kind_->strategyType) {
        case 1: batch ? batchEarlyAge(true) : singleCRCP(); break;
        case 3: batch ? batchEarlyAge(false) : singleJPCP(); break;
        default: batch ? batchLongTerm() : singleLongTerm(); break;
        }
        endPage();
    }

    bool offerSave() {
        if (!gOptions || !gOptions->bPromptAnalysisSave()) return true;
        switch (PromptSaveChanges()) {
        // After the save the project is asked whether it is still changed: a save that did not go
        // through calls off the run. With "no" the run goes ahead on the unsaved project.
        case kYes: w_.MenuAction("Save"); return !(w_.mo_Project && w_.mo_Project->bChanged());
        case kNo: return true;
        case kCancel:
        default: return false;
        }
    }

    void showPage() {
        if (gPopUp) {
            gPopUp->SetPopUpStatus(kind_->firstStatus);
            gPopUp->ShowResourcePage(kind_->progressPage);
            gPopUp->EnablePrintButtons(false);
            gPopUp->setBBusy(true);
        }
        // Set before events are handled and the pop-up is opened, so a failure in either still
        // gets the page closed and the busy mark removed.
        pageShown_ = true;
        yieldEvents();
        ShowPopUp("Analysis Status", false, 300, 200);
    }

    void endPage() {
        // Cleared first, so that a failure in the lines below does not make run's handler call
        // this a second time.
        pageShown_ = false;
        if (gPopUp) gPopUp->setBBusy(false);
        HidePopUp();
    }

    // May be empty; prepare then does nothing and the run still takes place.
    IGUIView* view() const { return (kind_->longTermView ? gLongTermView : gShortTermView).get(); }

    // The view's results cleared and its analysis nodes marked, the result node shown.
    void prepare() {
        IGUIView* v = view();
        if (!v) return;
        // The two calls belong together: false drops the state of the earlier analysis before true
        // marks the view for the one about to start.
        w_.SetViewHasAnalysis(*v, false);
        w_.SetViewHasAnalysis(*v, true);
        if (!keepsEarlyAgeNode()) v->NodeSelect(kind_->resultNode);
        // Called whether or not a node was selected above, so a view that stays on its remembered
        // node is shown again too.
        v->ShowCurrentNode();
    }

    // An early-age JPCP view that remembers one of its result nodes, shown in a form, stays there.
    bool keepsEarlyAgeNode() const {
        if (kind_->strategyType != 3) return false;
        // With no form shown, or with the helper form in its place, there is no result on show to
        // stay with, and the standard result node is chosen.
        if (!gCurrentForm || dynamic_cast<frm_Helper*>(gCurrentForm)) return false;
        const auto* strategyView = dynamic_cast<const IStrategyView*>(view());
        const std::string key = strategyView ? strategyView->sCurrentNode() : std::string();
        return key == "eajanalysis" || key == "dowelanalysis" || key == "analysisevap";
    }

    int32_t runCurrent() {
        // Deliberately left true when the call throws: run reads it to tell a broken-off run from
        // a failure before or after one.
        inRun_ = true;
        const int32_t result = w_.RunStrategyAnalysis();
        inRun_ = false;
        return result;
    }

    void saveWhenFiled() {
        if (w_.mo_Project && !w_.mo_Project->sFile().empty()) w_.MenuAction("Save");
    }

    void makeCurrent(QTreeWidgetItem* item) {
        // Moves the highlight in the list; the strategy itself becomes current through
        // SetCurrentStrategy, which the batches call separately.
        w_.lvStrategies()->setCurrentItem(item);
        item->setSelected(true);
    }

    void singleCRCP() {
        prepare();
        const int32_t result = runCurrent();
        // Read before the save, which writes a status text of its own. The panel's text can carry
        // the warning added by withRunWarning, which the plain constant lacks; the constant serves
        // when there is no status panel.
        const std::string told = w_.statusPanel() ? w_.statusPanel()->text().toStdString() : kConvergenceText;
        saveWhenFiled();
        if (result == 5) {
            yieldEvents();
            SetStatusText(told, true);  // after the save's own status text
        }
    }

    void singleJPCP() {
        prepare();
        runCurrent();
    }

    void singleLongTerm() {
        prepare();
        const int32_t result = runCurrent();
        // Both finished codes count, 1 as well as 5; a stopped or failed run does not report to
        // the view.
        if ((result == 1 || result == 5) && gLongTermView) gLongTermView->ButtonPress("AnalysisDone");
    }

    // The ticked items in list order, the count read once; a stop ends the batch.
    void batchEarlyAge(bool saveEach) {
        QTreeWidget* list = w_.lvStrategies();
        // Handling events during a run can change the list. A position past the end then gives
        // nullptr and is skipped below.
        const int count = list->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // Rows carry ticks when the list was filled in batch mode; a row without a tick is
            // passed over.
            if (!item || item->checkState(0) != Qt::Checked) continue;
            makeCurrent(item);
            if (gPopUp) gPopUp->SetPopUpProgress(0);
            yieldEvents();
            w_.SetCurrentStrategy(item);
            prepare();
            // Only a stop leaves the loop: after a failed run (3) the next ticked strategy still
            // gets its turn.
            if (runCurrent() == 2) break;
            if (saveEach) saveWhenFiled();
        }
        // Type 3 saves once, after the loop and so also after a stop. Type 1 saves after each run
        // and leaves the loop before saving a stopped one.
        if (!saveEach) saveWhenFiled();
    }

    void batchLongTerm() {
        QTreeWidget* list = w_.lvStrategies();
        const int count = list->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (!item || item->checkState(0) != Qt::Checked) continue;
            // Looked up by the row's key, so that a refusal can be told without making the
            // strategy current.
            const auto strategy = w_.mo_Strategies ? w_.mo_Strategies->Item(Variant(itemKey(*item))) : nullptr;
            if (!strategy) continue;
            const std::string refusal = strategy->LongTermRefusal();
            if (!refusal.empty()) {
                showBox(refusal);
                SetStatusText("", false);
                continue;
            }
            if (gPopUp) gPopUp->SetPopUpProgress(0);
            yieldEvents();
            makeCurrent(item);
            // Must come before prepare and the run: RunStrategyAnalysis takes the strategy from
            // mo_Strategy, not from the list's selection.
            w_.SetCurrentStrategy(item);
            prepare();
            const int32_t result = runCurrent();
            if ((result == 1 || result == 5) && gLongTermView) gLongTermView->ButtonPress("AnalysisDone");
            // The stop is tested before the save, so the project is not saved for the strategy
            // that was stopped.
            if (result == 2) break;
            saveWhenFiled();
        }
    }

    frm_MDI& w_;
    const RunKind* kind_ = nullptr;
    bool pageShown_ = false;
    bool inRun_ = false;
};

}  // namespace

void frm_MDI::MenuActionNavBar(const std::string& sKey) {
    // The commands in the order their keys are compared (exactly).
    static const std::pair<const char*, void (*)(frm_MDI&)> kCommands[] = {
        {"CompareAnalyze",
         [](frm_MDI& w) {
             SetMousePointer(11, &w);
             const auto comparison = w.mo_Comparison;
             // The analyses are compared only if comparing the strategies succeeded; no current
             // comparison counts as a failure as well.
             const bool compared = comparison && comparison->CompareStrategies(w.mo_Strategies) &&
                                   comparison->CompareAnalyses(w.mo_Strategies);
             // Done for both outcomes, so the row shows the comparison's status after a failure
             // too.
             w.UpdateComparisonListStatus();
             if (compared) {
                 if (gComparisonsView) gComparisonsView->ButtonPress("CompareAnalyze");
             } else {
                 showBox("Comparison failed. Please view the Event Log.");
             }
             SetMousePointer(0, &w);
         }},
        {"CompareAdd",
         [](frm_MDI& w) {
             SetMousePointer(11, &w);
             // An empty key means that nothing was created; the list is then left alone and just
             // the controls are brought up to date.
             const std::string key = w.mo_Project ? w.mo_Project->CreateNewComparison(giStrategyType) : std::string();
             if (!key.empty() && w.mo_Comparisons) w.CreateComparison(w.mo_Comparisons->Item(Variant(key)));
             w.EnableControls();
             SetMousePointer(0, &w);
         }},
        {"CompareDelete",
         [](frm_MDI& w) {
             QTreeWidgetItem* item = selectedRow(*w.lvStrategies());
             if (item && w.mo_Comparisons) w.mo_Comparisons->Remove(Variant(itemKey(*item)));
         }},
        {"StrategyAdd",
         [](frm_MDI& w) {
             SetMousePointer(11, &w);
             // Without a project one is made first. mo_Project is read again afterwards, since the
             // command may leave the window without one.
             if (!w.mo_Project) w.MenuAction("NewProject");
             const std::string key =
                 w.mo_Project ? w.mo_Project->CreateNewStrategy(true, giStrategyType) : std::string();
             const auto strategy = !key.empty() && w.mo_Strategies ? w.mo_Strategies->Item(Variant(key)) : nullptr;
             // Set before the strategy reaches the list and the forms, so they receive it with its
             // units already chosen.
             if (strategy && gOptions && gOptions->bMetric()) strategy->SetUnitSystem(true);
             if (strategy) {
                 QAction* button = w.navButton("StrategyAdd");
                 // Disabled while the row is added, so that the same command cannot be started
                 // again from the bar in the middle of it.
                 if (button) frm_MDI::setCommandEnabled(*button, false);
                 w.AddStrategyToList(strategy, true);
                 if (button) frm_MDI::setCommandEnabled(*button, true);
             }
             w.EnableControls();
             SetMousePointer(0, &w);
         }},
        {"StrategyCopy",
         [](frm_MDI& w) {
             QTreeWidgetItem* item = selectedRow(*w.lvStrategies());
             if (!item || !w.mo_Project) return;
             SetMousePointer(11, &w);
             const std::string key = w.mo_Project->DuplicateStrategy(itemKey(*item));
             // false marks a copy: AddStrategyToList then leaves the early-age links and the
             // engineer's name as they came from the source.
             if (!key.empty() && w.mo_Strategies) w.AddStrategyToList(w.mo_Strategies->Item(Variant(key)), false);
             w.EnableControls();
             SetMousePointer(0, &w);
         }},
        {"StrategyDelete",
         [](frm_MDI& w) {
             QTreeWidgetItem* item = selectedRow(*w.lvStrategies());
             if (!item || !w.mo_Strategies) return;
             // Copied out before the removal, because mo_Strategies_DataChange deletes the row
             // while handling it.
             const std::string key = itemKey(*item);
             // The window takes no input while the collection, the list and the current strategy
             // are changing. If Remove throws, the last line of MenuActionNavBar enables it again.
             w.setEnabled(false);
             w.mo_Strategies->Remove(Variant(key));
             w.setEnabled(true);
         }},
        {"StrategyValidate",
         [](frm_MDI& w) {
             const auto strategy = w.mo_Strategy;
             if (!strategy) return;
             // Validating keeps an analysed strategy analysed: its results stay bound.
             const bool analysed = strategy->GetPropValue(kv3dom::iStatus).toLong() == kv3dom::StatusAnalyzed;
             const bool ok = strategy->Validate();
             if (analysed) strategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
             // A validation that was carried out and found items still counts as ok; the box is
             // for one that could not be completed.
             if (ok) {
                 w.FillValidationTree();
                 const auto validation = strategy->validation();
                 if (validation && validation->iNumItems() > 0) w.ShowValidationWindow(true);
             } else {
                 showBox("Validation could not be completed. Please view the Event Log.", "KV3 - Validation");
             }
         }},
        {"StrategyRun", [](frm_MDI& w) { RunRoad(w).run(); }},
        {"StrategyStop",
         [](frm_MDI& w) {
             // Just raises the project's flag. The status text and the view's reset follow in
             // RunStrategyAnalysis when the run returns with code 2.
             if (w.mo_Project) w.mo_Project->setBCanceled(true);
         }},
        {"StrategyDevInputs", [](frm_MDI&) {}},
    };
    try {
        for (const auto& [key, command] : kCommands) {
            // Compares the text, as sKey is a std::string; an unknown key runs through the table
            // and does nothing.
            if (sKey != key) continue;
            command(*this);
            break;
        }
    } catch (...) {
        // Exceptions from the commands end here, so the caller sees a normal return and the log
        // holds the key of the command that failed.
        if (gEventLog) gEventLog->AddEvent(ovevent::currentErrObject(), "MenuActionNavBar - " + sKey, "", -1);
    }
    if (!isEnabled()) setEnabled(true);
}

int32_t frm_MDI::RunStrategyAnalysis() {
    SetStatusText("Running Analysis...", false);
    yieldEvents();
    // Thrown, not returned as a code: runCurrent has set inRun_ by now, so RunRoad still tells the
    // user of a failed run.
    if (!mo_Project || !mo_Strategy) throw std::runtime_error("No strategy is current.");
    // Taken before the run, so that older warnings in the log are not attributed to this one.
    const int32_t logged = loggedEventCount();
    int32_t code = 0;
    {
        // The result forms take the run's points with their refits and redraws spaced out; what
        // is still pending is done when the run ends.
        platform::forms::RefreshThrottle::RunScope during;
        code = mo_Project->RunAnalysis(mo_Strategy->sKey(), false);
    }
    // The text is written after the block above has closed, when the held-back redraws are done.
    // The view is reset on a stop and on a failure, but not after codes 1 and 5.
    switch (code) {
    case 1: SetStatusText(withRunWarning("Analysis Complete", logged), true); return 1;
    case 2:
        SetStatusText("Analysis stopped by user.", true);
        if (gCurrentView) gCurrentView->ButtonPress("Cancel");
        return 2;
    case 5:
        // A finished run whatever the strategy type: the status bar never keeps the run's text.
        SetStatusText(withRunWarning(kConvergenceText, logged), true);
        return 5;
    default: tellFailedRun(); return 3;
    }
}

}  // namespace kestravo3
