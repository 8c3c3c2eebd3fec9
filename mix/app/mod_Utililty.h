#pragma once
// The mix program's small routines: opening a file or address with its program, sizing a
// control, the status text, counting an array, the mouse pointer, a window's class cursor, and
// showing and hiding the busy pop-up.
#include <cstdint>
#include <string>

#include "platform/automation/Variant.h"

class QWidget;

namespace ovvanto1 {

// Opens the file or address with the program the desktop associates with it; 42 when the
// desktop accepted it, 2 (file not found) otherwise, as the shell's execute call counts.
int32_t ShellOpen(const std::string& sFile);
// Sizes a control in twips: both sizes at once when both change, else the one that changes.
void SetControlSize(QWidget& oControl, float xWidth, float xHeight);
// Panel 1 of the main window's status bar; bArmTimer starts the clear timer, else it stops.
void SetStatusText(const std::string& sText, bool bArmTimer);
int32_t ArrayCount(const platform::automation::Variant& vArray);
// 11 hourglass, 0 default; on the form, or on the whole screen when oForm is nothing.
void SetMousePointer(int16_t iPointer, QWidget* oForm);
// The class cursor of a window: 32514 wait, 32512 arrow.
void SetClassCursor(int32_t hWnd, int32_t iCursor);
// The busy pop-up, xWidth x 12 by xHeight x 12 twips, captioned, shown modeless over the main
// window, which is disabled; HidePopUp enables the main window and hides the pop-up.
void ShowPopUp(const std::string& sCaption, float xWidth, float xHeight);
void HidePopUp();

inline constexpr int32_t IDC_ARROW = 32512;
inline constexpr int32_t IDC_WAIT = 32514;

}  // namespace ovvanto1
