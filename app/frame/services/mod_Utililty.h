#pragma once
// The small user-interface routines of the pavement program (the frame's utility module):
// control sizes, combos filled from definitions, frames enabled as a whole, unit lists of the
// unit selector, line-break repair, window display, the keyboard focus, help, and two document
// chores. None keeps state; sizes are twips.
#include <cstdint>
#include <string>

#include <QWidget>

namespace kv3dom {
struct tDefinition;
struct tProperty;
class clsTrafficLoading;
}  // namespace kv3dom
namespace OVUnitControl {
class ovUnitControl;
}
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
// With bEstimateSpectra set, EstimateTraffic; when that fails, the warning box.
void EstimateTrafficWithWarning(kv3dom::clsTrafficLoading& traffic);

// Adds the error being handled (inside a catch block) to the program's event log with the
// source text, an empty description and the default type.
void LogCurrentError(const std::string& source) noexcept;

}  // namespace kestravo3
