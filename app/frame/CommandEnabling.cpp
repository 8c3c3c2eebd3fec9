/*
 * Keeps the enabling decisions in constant tables and turns a table entry plus a snapshot of state
 * into a bool. EnableControlsCalls picks the row of symbolic arguments for one of three project
 * states, and ArgValue resolves each argument. RuleResult and FileRuleResult then decide one
 * command at a time from the rules in the group tables. Nothing here touches a widget or remembers
 * a call, so a result depends only on the arguments and the tables.
 */
#include "app/frame/CommandEnabling.h"

namespace kestravo3 {
namespace {

using K = CommandKind;
using R = Rule;

// The three rule columns are the cases no document, document only and document with item. A button
// and the menu item of the same command are separate rows, so a change to one does not reach the
// other.
constexpr CommandRule kStrategyRules[] = {
    {K::NavButton, "StrategyAdd", R::Off, R::On, R::NotRunning, false},
    {K::NavButton, "StrategyCopy", R::Off, R::Off, R::NotRunning, false},
    {K::NavButton, "StrategyDelete", R::Off, R::Off, R::NotRunning, false},
    {K::NavButton, "StrategyValidate", R::Off, R::Off, R::NotRunning, false},
    {K::NavButton, "StrategyRun", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuStrategyNew", R::Off, R::On, R::NotRunning, false},
    {K::Menu, "mnuStrategyCopy", R::Off, R::On, R::NotRunning, false},
    {K::Menu, "mnuStrategyDelete", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuStrategyValidate", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuStrategyRun", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuStrategyBatch", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuStrategyRename", R::Off, R::Off, R::IfSelected, false},
    {K::Menu, "mnuStrategyUseAsDefault", R::Off, R::Off, R::On, false},
    {K::Menu, "mnuStrategyUseOriginalDefaults", R::Off, R::On, R::On, false},
    {K::Combo, "cboStrategy", R::Off, R::InStrategyViews, R::NotRunning, true},
};

// cboStrategy also has a row in the strategy table, so when both groups are applied the later
// result counts. Keep in the first column leaves the combo as it was.
constexpr CommandRule kComparisonRules[] = {
    {K::NavButton, "CompareAdd", R::Off, R::AddableNotRunning, R::AddableNotRunning, false},
    {K::Menu, "mnuCompareAdd", R::Off, R::AddableNotRunning, R::AddableNotRunning, false},
    {K::NavButton, "CompareDelete", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuCompareDelete", R::Off, R::Off, R::NotRunning, false},
    {K::NavButton, "CompareAnalyze", R::Off, R::Off, R::WithBaseNotRunning, false},
    {K::Menu, "mnuCompareAnalyze", R::Off, R::Off, R::NotRunning, false},
    {K::Menu, "mnuCompareRename", R::Off, R::Off, R::IfSelected, false},
    {K::Combo, "cboStrategy", R::Keep, R::InStrategiesView, R::NotRunning, true},
};

constexpr FileCommandRule kFileRules[] = {
    {"mnuFileSave", "Save", FileRule::Save},          {"mnuFileSaveAs", "", FileRule::HasDocument},
    {"mnuFilePrint", "Print", FileRule::HasDocument}, {"mnuFileNew", "NewProject", FileRule::NotRunning},
    {"mnuFileOpen", "Open", FileRule::NotRunning},    {"mnuFileClose", "CloseProject", FileRule::ProjectOpen},
};

using A = Arg;
// The row order must match the values of EnablingCase, because EnableControlsCalls uses them as
// the index.
constexpr EnableControlsRow kEnableControls[] = {
    // No project open.
    {A::False,
     A::False,
     {A::False, A::False, A::False, A::False},
     {A::False, A::False, A::False},
     A::False,
     false,
     {A::False, A::False, A::False},
     true},
    // A project, no current strategy.
    {A::True,
     A::False,
     {A::True, A::False, A::False, A::Changed},
     {A::True, A::False, A::False},
     A::GeographyShown,
     true,
     {A::True, A::HasComparison, A::Running},
     false},
    // A project and a current strategy.
    {A::True,
     A::True,
     {A::True, A::True, A::Running, A::Changed},
     {A::True, A::True, A::Running},
     A::GeographyShown,
     false,
     {A::True, A::HasComparison, A::Running},
     false},
};

}  // namespace

std::span<const CommandRule> StrategyToolRules() { return kStrategyRules; }
std::span<const CommandRule> ComparisonToolRules() { return kComparisonRules; }
std::span<const FileCommandRule> FileToolRules() { return kFileRules; }

// Any case number other than 0 and 1 is read as "with item". StrategyRun in case 2 has NotRunning,
// so it gives false during a run and true otherwise. The flag jpcpOnly is not looked at here; the
// caller has to check it before applying a result.
std::optional<bool> RuleResult(const CommandRule& rule, int which, const RuleState& s) {
    const Rule r = which == 0 ? rule.noDocument : which == 1 ? rule.documentOnly : rule.withItem;
    switch (r) {
    case Rule::Off: return false;
    case Rule::On: return true;
    case Rule::NotRunning: return !s.running;
    // Without a selection the answer is empty, not false: the command keeps its state instead of
    // being switched off.
    case Rule::IfSelected: return s.listItemSelected ? std::optional<bool>(true) : std::nullopt;
    case Rule::InStrategyViews: return s.view == 2 || s.view == 3;
    case Rule::InStrategiesView: return s.view == 2;
    case Rule::AddableNotRunning: return s.strategyType != 5 && !s.running;
    case Rule::WithBaseNotRunning: return s.baseStrategySet && !s.running;
    case Rule::Keep: return std::nullopt;
    }
    return std::nullopt;
}

// Unlike RuleResult this gives a definite on or off in each case, so there is no "leave as it is"
// for file commands.
bool FileRuleResult(FileRule rule, const FileState& s) {
    switch (rule) {
    // With a document, nothing running and no file yet, Save is on even if nothing changed; once
    // there is a file, it is on only while changed is set.
    case FileRule::Save:
        // Off during a run, also for a project that has no file yet.
        return s.hasDocument && (!s.hasStrategy || !s.running) && (s.noFileYet || s.changed);
    case FileRule::HasDocument: return s.hasDocument;
    case FileRule::NotRunning: return !s.running;
    case FileRule::ProjectOpen: return s.projectOpen;
    }
    return false;
}

// The index is not checked, so the argument must be one of the three named cases.
const EnableControlsRow& EnableControlsCalls(EnablingCase which) { return kEnableControls[static_cast<int>(which)]; }

// In the NoStrategy row the file arguments are True, False, False, Changed: with changed set they
// become true, false, false, true, and s.running has no influence there.
bool ArgValue(Arg arg, const ArgState& s) {
    switch (arg) {
    case Arg::False: return false;
    case Arg::True: return true;
    case Arg::Changed: return s.changed;
    case Arg::Running: return s.running;
    case Arg::GeographyShown: return s.geographyShown;
    case Arg::HasComparison: return s.hasComparison;
    }
    return false;
}

}  // namespace kestravo3
