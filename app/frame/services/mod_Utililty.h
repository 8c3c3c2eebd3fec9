#pragma once
// The small user-interface routines of the pavement program (the frame's utility module):
// control sizes, combos filled from definitions, frames enabled as a whole, unit lists of the
// unit selector, line-break repair, window display, the keyboard focus, help, and two document
// chores. None keeps state; sizes are twips.
#include <cstdint>
#include <string>

#include <QWidget>

#include "platform/automation/Variant.h"

namespace kv3dom {
struct tDefinition;
struct tProperty;
class clsTrafficLoading;
}  // namespace kv3dom
namespace OVUnitControl {
class ovUnitControl;
}
namespace OVIGrid {
class OVIGrid;
}
class QAbstractItemModel;
namespace platform::forms {
class ComboBox;
class FormControls;
}  // namespace platform::forms

namespace kestravo3 {

// --- sizes (mod_UtililtySizes.cpp)
// Sets the width and/or height that are above 0 and differ from the control's (both at once
// keeping Left and Top); 0 or less leaves that side.
void SetControlSize(QWidget& control, float width, float height);
// The same on a form, any difference counting.
void SetFormSize(QWidget& form, float width, float height);
// Raises the size to the minimums (-1 or less: none), then resizes a side that is above 0 only
// when it differs from the control's by more than 20 twips, keeping Left and Top.
void ResizeControl(QWidget& control, float width, float height, float minWidth, float minHeight);

// --- combos, frames, units (mod_UtililtyControls.cpp)
// Clears the combo and adds the definition's names in order, each with its data as ItemData.
void FillComboFromDefinition(const kv3dom::tDefinition& definition, platform::forms::ComboBox& combo);
// Selects the first item whose ItemData equals the value (which raises the combo's click);
// ListIndex -1 when none does.
void SelectComboItemData(platform::forms::ComboBox& combo, int32_t value);
// Removes the first item whose ItemData equals the value; nothing when none does.
void RemoveComboItemData(platform::forms::ComboBox& combo, int32_t value);
// Enabled of every control whose Container is the frame (image lists and menus skipped), then
// of the frame; controls of a frame inside the frame keep their state.
void EnableFrame(QWidget& frame, const platform::forms::FormControls& controls, bool enabled);
// Fills the unit selector from the property's unit list with the unit texts of the program's
// definitions. An error is logged with the source "LoadUnits" and ends the routine.
void LoadUnits(OVUnitControl::ovUnitControl& selector, const kv3dom::tProperty& property);

// --- text (mod_UtililtyText.cpp)
// Every line feed without a carriage return before it becomes CR LF; an empty text as it came.
std::string FixLineBreaks(const std::string& text);

// --- windows and focus (mod_UtililtyWindows.cpp)
void ShowWindowNoFocus(QWidget& window);
void HideWindow(QWidget& window);
// Drawing of a window off or on (through the window library; locking its updates with bLock).
void SetRedraw(int32_t hWnd, bool bRedraw, bool bLock = false);
// One Tab key press to the focused control: the focus moves on as a typed Tab moves it.
void SendTabKey();
// How the focus came, from Qt's focus reason: 1 Tab, 2 Shift+Tab, 3 a mouse button, 4 Alt (a
// shortcut), 0 anything else.
inline constexpr int16_t FocusKeyNone = 0;
inline constexpr int16_t FocusKeyTab = 1;
inline constexpr int16_t FocusKeyShiftTab = 2;
inline constexpr int16_t FocusKeyMouse = 3;
inline constexpr int16_t FocusKeyAlt = 4;
int16_t GetFocusKey(Qt::FocusReason reason);
// Whether the main window's contents tree has a node with the key.
bool TreeNodeExists(const std::string& key);

// --- help and document chores (mod_UtililtyModel.cpp)
// Opens the program's help ("Kestravo II.chm" in the program folder) at the context id; an
// error is logged with the source "ShowHelp".
void ShowHelp(int32_t contextId);
// LoadHourlyData 1 to 4 of every early-age JPCP strategy of the first project, yielding after each.
void LoadHourlyDataAllStrategies();
// With bEstimateSpectra set, EstimateTraffic; when that fails and bWarn is set, the warning box.
// False only when a conversion ran and failed (a form warns once per run of failures).
bool EstimateTrafficWithWarning(kv3dom::clsTrafficLoading& traffic, bool bWarn = true);

// --- the frame's chores (mod_UtililtyFrame.cpp)
// Sets (or, when it is set, clears) a style bit of a window (handle above 0); the bits are kept
// with the window, and the tree views' TVS_NOTOOLTIPS (0x80) switches their item tooltips off.
// Errors are logged with the source "ModifyWindowStyle".
void ModifyWindowStyle(int32_t hWnd, int32_t style, bool bSet);
// The style bits of a window as ModifyWindowStyle left them (0 for none).
int32_t WindowStyle(int32_t hWnd);
// Opens a document with the program registered for it, or starts a program file directly (no
// shell), with the program folder as working folder; a relative name is taken in the program
// folder. The shell's result: above 32 on success, 2 for a file that does not exist, 31 when
// nothing opens it.
int32_t ShellOpen(const std::string& file);
// ShellOpen of a file or program; one that is missing or that nothing opens is named to the
// user in a message box. True when it opened.
bool OpenOrSay(const std::string& path);
// Panel 1 of the main window's status bar; with bStartTimer the text is cleared after 5000 ms,
// without it a running clear timer is stopped.
void SetStatusText(const std::string& text, bool bStartTimer);
// 11 hourglass, 0 default: on the form, or on the whole screen without one.
void SetMousePointer(int32_t pointer, QWidget* form);
// The role under which the program's list and tree items keep their keys.
inline constexpr int kItemKeyRole = Qt::UserRole + 1;
// Whether a list (its top-level items) has an item with the key; a failed lookup gives False.
bool ListItemExists(const QAbstractItemModel* list, const std::string& key);
// The element count of an array value (|upper - lower| + 1); 0 for no array or an empty one.
int32_t ArrayCount(const platform::automation::Variant& value);
// Writes the clipboard's text into the grid, one line a row from the current cell down in the
// current column; the clipboard's lines end with LF here and are made CR LF first.
void PasteIntoGrid(OVIGrid::OVIGrid& grid);
// The same with a given text (lines separated by CR LF; a last CR LF dropped): the rows past
// the grid's last row are dropped; Redraw off and on, then the grid's Updated event.
void PasteTextIntoGrid(OVIGrid::OVIGrid& grid, const std::string& text);
// The recent-file list from the registry into the File menu, as the options say.
void LoadMRU();
// The page that stands for a help file's context: "help/<file name without extension>/" and
// the context id with ".html", in the help file's folder.
std::string HelpPagePath(const std::string& helpFile, int32_t context);

// --- values (mod_UtililtyValues.cpp)
// A stored text as the variant type of the code: 2, 3, 4, 5 and 17 the number kinds (a text
// that is not numeric gives the 16-bit integer 0), 8 the value's plain text form, 11 a Boolean
// (the text "True" or "False" without regard to case, or a number, 0 being False; any other
// text is returned unconverted); any other code returns the value unconverted.
platform::automation::Variant CoerceVariant(const platform::automation::Variant& value, int32_t iType);

// Adds the error being handled (inside a catch block) to the program's event log with the
// source text, an empty description and the default type.
void LogCurrentError(const std::string& source) noexcept;

}  // namespace kestravo3
