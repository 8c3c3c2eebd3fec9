#pragma once
// The main window's menu bar as one table: item name, parent menu, caption, shortcut, and what
// the item runs (a MenuAction key, a MenuActionNavBar key, or a command of its own).
#include <span>
#include <string_view>

namespace kestravo3 {

enum class MenuRun {
    None,        // a menu title, a separator or an item without a command
    Action,      // MenuAction with the key
    NavBar,      // MenuActionNavBar with the key
    View,        // SetView with the number in the key ("1" to "3")
    StatusBar,   // the status-bar toggle
    Validation,  // the validation-window toggle
    Exit,        // unload the main window
    Help,        // the help at the context in the key
    Open,        // ShellOpen of the key below the program folder
    Own,         // a command of its own, by item name (rename, defaults, batch mode, web pages)
};

struct MenuItemRow {
    const char* name;
    const char* parent;   // "" for a title of the menu bar
    const char* caption;  // "-" for a separator
    const char* shortcut;
    MenuRun run;
    const char* key;
    bool hidden;
    bool checked;
};

// The rows in menu order; the recent-file array `mnuFileMRU` (its element 0 a hidden
// separator) stands where its row is.
std::span<const MenuItemRow> MainMenuRows();

}  // namespace kestravo3
