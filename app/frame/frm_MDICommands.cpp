// The main window's command enabling and its toolbars' clicks.
#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frame/frm_MDI.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/Views.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Project.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsComparison.h"

namespace kestravo3 {
namespace {

// Compares object names exactly and returns the first match. A name the bar does not hold gives
// null, which enable() and release() both accept, so callers pass the result on without testing
// it.
QAction* actionNamed(const QToolBar& bar, const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (QAction* a : bar.actions())
        if (a->objectName() == wanted) return a;
    return nullptr;
}

void enable(QAction* action, bool on) {
    if (action) frm_MDI::setCommandEnabled(*action, on);
}

// A map tool's button, released.
void release(QAction* action) {
    if (action) action->setChecked(false);
}

// EnableEnvToolbar and ClearEnvToolbar both walk this list, so a map button added here is enabled
// and released with the others.
constexpr const char* kEnvButtons[] = {"EnvSelect", "EnvZoomIn", "EnvZoomOut", "EnvZoomFit", "EnvPan"};
constexpr int kJpcpProject = 3;

}  // namespace

// A hidden action reads as disabled; a command keeps its own Enabled while hidden.
void frm_MDI::setCommandEnabled(QAction& action, bool on) {
    // The property keeps the value asked for, because isEnabled() answers false for a hidden
    // action whatever was set. isCommandEnabled reads the property back, so both lines have to
    // stay together.
    action.setProperty("ovEnabled", on);
    action.setEnabled(on);
}

bool frm_MDI::isCommandEnabled(const QAction& action) {
    // An action that never went through setCommandEnabled has no such property; the invalid
    // QVariant then sends the question to the action's own state.
    const QVariant own = action.property("ovEnabled");
    return own.isValid() ? own.toBool() : action.isEnabled();
}

QAction* frm_MDI::mainButton(const std::string& key) const { return actionNamed(*tbMain_, key); }
QAction* frm_MDI::navButton(const std::string& key) const { return actionNamed(*tbNavBar_, key); }
// The index counts from 1, as in SetView: 1 gives buttons[0], while 0 or a number past the last
// button gives null.
QAction* frm_MDI::viewButton(int index) const {
    const QList<QAction*> buttons = tbView_->actions();
    return index >= 1 && index <= buttons.size() ? buttons[index - 1] : nullptr;
}

QAction* frm_MDI::commandAction(CommandKind kind, const std::string& name) const {
    switch (kind) {
    case CommandKind::Menu: return menuItem(name);
    case CommandKind::MainButton: return mainButton(name);
    case CommandKind::NavButton: return navButton(name);
    // The combo box is not an action. applyRules sets it directly and does not come here for it.
    case CommandKind::Combo: return nullptr;
    }
    return nullptr;
}

// Asks for the command's own state, so the answer stays right after EnableControls has hidden the
// navigation buttons.
bool frm_MDI::strategyStopEnabled() const {
    const QAction* stop = navButton("StrategyStop");
    return stop && isCommandEnabled(*stop);
}

// Sets the state of the commands anew from the open project, strategy, comparison and current
// form. One of three cases picks a table row, whose entries ArgValue turns into the arguments of
// the Enable... calls. Call it after a change to any of these, as saving, opening and closing a
// project do.
void frm_MDI::EnableControls() {
    const bool project = mo_Project != nullptr;
    const EnablingCase which = !project      ? EnablingCase::NoProject
                               : mo_Strategy ? EnablingCase::WithStrategy
                                             : EnablingCase::NoStrategy;
    const EnableControlsRow& row = EnableControlsCalls(which);
    ArgState state;
    if (project) {
        state.changed = mo_Project->bChanged();
        state.running = mo_Project->bRunning();
    }
    state.geographyShown = gCurrentForm && gCurrentForm->formTypeName() == "frm_Geography";
    state.hasComparison = mo_Comparison != nullptr;
    auto arg = [&state](Arg a) { return ArgValue(a, state); };
    // This call has to come first. When it disables the views it sets giCurrentView to 0, and
    // applyRules and the two menu tests at the end read that value.
    EnableViewTools(arg(row.viewTools));
    EnableEditTools(arg(row.editTools));
    EnableFileTools(arg(row.fileTools[0]), arg(row.fileTools[1]), arg(row.fileTools[2]), arg(row.fileTools[3]));
    EnableStrategyTools(arg(row.strategyTools[0]), arg(row.strategyTools[1]), arg(row.strategyTools[2]));
    // A row marked envOnlyWithForm leaves the map buttons as they are while there is no current
    // form.
    if (!row.envOnlyWithForm || gCurrentForm) EnableEnvToolbar(arg(row.envToolbar));
    EnableComparisonTools(arg(row.comparisonTools[0]), arg(row.comparisonTools[1]), arg(row.comparisonTools[2]));
    if (row.hideNavButtons)
        for (QAction* a : tbNavBar_->actions()) a->setVisible(false);
    // The stop button is enabled exactly while an analysis runs.
    enable(navButton("StrategyStop"), state.running);
    enable(menuItem("mnuStrategy"), giCurrentView == 2);
    enable(menuItem("mnuCompare"), giCurrentView == 3);
}

void frm_MDI::EnableViewTools(bool bEnabled) {
    for (int i = 1; i <= 3; ++i) enable(viewButton(i), bEnabled);
    // Without view tools there is no current view either, so the number goes back to 0 and the
    // three buttons come up.
    if (!bEnabled) {
        giCurrentView = 0;
        for (int i = 1; i <= 3; ++i) release(viewButton(i));
    }
    for (const char* item : {"mnuViewStrategies", "mnuViewComparisons", "mnuViewProjectInfo"})
        enable(menuItem(item), bEnabled);
    enable(menuItem("mnuViewValidationWindow"), bEnabled && giCurrentView == 2);
}

void frm_MDI::EnableEditTools(bool bEnabled) {
    for (const char* key : {"Cut", "Copy", "Paste"}) enable(mainButton(key), bEnabled);
    for (const char* item : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste"}) enable(menuItem(item), bEnabled);
}

void frm_MDI::EnableFileTools(bool bHasDoc, bool bHasStrategy, bool bRunning, bool bChanged) {
    FileState state{bHasDoc, bHasStrategy, bRunning, bChanged, mo_Project != nullptr, false};
    // A document without a path has not been saved yet. The test needs both the flag and the
    // project, since the flag alone does not prove that mo_Project is set.
    if (bHasDoc && mo_Project) state.noFileYet = mo_Project->sFile().empty();
    for (const FileCommandRule& rule : FileToolRules()) {
        QAction* item = menuItem(rule.menu);
        const bool on = FileRuleResult(rule.rule, state);
        enable(item, on);
        // An empty button name means the command has no toolbar button. Otherwise the button
        // follows its menu item's own state, which holds even while the item is hidden; without an
        // item it takes the rule's result.
        if (*rule.button) enable(mainButton(rule.button), item ? isCommandEnabled(*item) : on);
    }
}

// Runs a rule table in order against one snapshot of the window's state, so a later rule for the
// same command overrides an earlier one. The number in which is 0 without a document, 1 with a
// document alone and 2 when the strategy or comparison is there too.
void frm_MDI::applyRules(std::span<const CommandRule> rules, int which, bool running) {
    RuleState state;
    state.running = running;
    state.listItemSelected = !lvStrategies_->selectedItems().isEmpty();
    state.view = giCurrentView;
    state.strategyType = giStrategyType;
    state.baseStrategySet =
        mo_Comparison && !mo_Comparison->GetPropValue(kv3dom::compBaseStrategyKey).toString().empty();
    for (const CommandRule& rule : rules) {
        // A skipped rule changes nothing: for other project types the command keeps the state it
        // had.
        if (rule.jpcpOnly && giProjectType != kJpcpProject) continue;
        const std::optional<bool> on = RuleResult(rule, which, state);
        // An empty result also means "leave as it is", which is different from false.
        if (!on) continue;
        if (rule.kind == CommandKind::Combo) cboStrategy_->setEnabled(*on);
        else enable(commandAction(rule.kind, rule.name), *on);
    }
}

void frm_MDI::EnableStrategyTools(bool bHasDoc, bool bHasStrategy, bool bRunning) {
    // Set before the rules run, so that a rule of kind Combo can still override it.
    cboStrategy_->setEnabled(giProjectType == kJpcpProject);
    applyRules(StrategyToolRules(), !bHasDoc ? 0 : bHasStrategy ? 2 : 1, bRunning);
}

void frm_MDI::EnableComparisonTools(bool bHasDoc, bool bHasComparison, bool bRunning) {
    cboStrategy_->setEnabled(false);
    applyRules(ComparisonToolRules(), !bHasDoc ? 0 : bHasComparison ? 2 : 1, bRunning);
}

void frm_MDI::EnableEnvToolbar(bool bEnable) {
    for (const char* key : kEnvButtons) enable(navButton(key), bEnable);
}

void frm_MDI::ClearEnvToolbar() {
    for (const char* key : kEnvButtons) release(navButton(key));
}

void frm_MDI::tbMain_ButtonClick(const std::string& key) { MenuAction(key); }

void frm_MDI::tbView_ButtonClick(int index) { SetView(index); }

}  // namespace kestravo3
