#pragma once
// The main window's command enabling as tables: which group routine EnableControls calls with
// which arguments in each of its three states, and, per group, which command is on or off in
// which case. The main window applies the results to its menu items, buttons and combo.
#include <optional>
#include <span>

namespace kestravo3 {

// Where a command lives in the main window.
enum class CommandKind {
    Menu,        // a menu item, by its name ("mnuFileSave")
    MainButton,  // a button of tbMain, by its key ("Save")
    NavButton,   // a button of tbNavBar, by its key ("StrategyRun")
    Combo,       // cboStrategy
};

// When a command of the strategy or comparison group is on.
enum class Rule {
    Off,
    On,
    NotRunning,
    IfSelected,          // on when the list has a selected item; otherwise left as it is
    InStrategyViews,     // on in views 2 and 3
    InStrategiesView,    // on in view 2
    AddableNotRunning,   // not the long-term type (5) and not running
    WithBaseNotRunning,  // the current comparison has a base strategy and nothing runs
    Keep,                // left as it is
};

struct CommandRule {
    CommandKind kind;
    const char* name;
    // No document; a document without the group's item; a document and its item.
    Rule noDocument, documentOnly, withItem;
    bool jpcpOnly;  // applied only in a JPCP project (the strategy-type combo)
};

// The strategy group (EnableStrategyTools) and the comparison group (EnableComparisonTools).
std::span<const CommandRule> StrategyToolRules();
std::span<const CommandRule> ComparisonToolRules();

// What the rules read besides the three cases.
struct RuleState {
    bool running = false;
    bool listItemSelected = false;
    int view = 0;
    int strategyType = 0;
    bool baseStrategySet = false;
};

// The command's new Enabled for the case (0 no document, 1 document only, 2 with item);
// nothing when it keeps its state.
std::optional<bool> RuleResult(const CommandRule& rule, int which, const RuleState& state);

// The file group (EnableFileTools): menu items by rule, then the buttons copy their items.
enum class FileRule { Save, HasDocument, NotRunning, ProjectOpen };
struct FileCommandRule {
    const char* menu;
    const char* button;  // the tbMain button that follows the item; "" for none
    FileRule rule;
};
std::span<const FileCommandRule> FileToolRules();
struct FileState {
    bool hasDocument = false, hasStrategy = false, running = false, changed = false;
    bool projectOpen = false;
    bool noFileYet = false;  // read only with a document
};
bool FileRuleResult(FileRule rule, const FileState& state);

// The arguments of EnableControls' calls in each of its three states.
enum class Arg { False, True, Changed, Running, GeographyShown, HasComparison };
struct EnableControlsRow {
    Arg viewTools;
    Arg editTools;
    Arg fileTools[4];      // bHasDoc, bHasStrategy, bRunning, bChanged
    Arg strategyTools[3];  // bHasDoc, bHasStrategy, bRunning
    Arg envToolbar;
    bool envOnlyWithForm;    // EnableEnvToolbar only while a child form is shown
    Arg comparisonTools[3];  // bHasDoc, bHasComparison, bRunning
    bool hideNavButtons;
};
enum class EnablingCase { NoProject = 0, NoStrategy = 1, WithStrategy = 2 };
const EnableControlsRow& EnableControlsCalls(EnablingCase which);

struct ArgState {
    bool changed = false, running = false, geographyShown = false, hasComparison = false;
};
bool ArgValue(Arg arg, const ArgState& state);

}  // namespace kestravo3
