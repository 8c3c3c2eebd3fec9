#pragma once
// Window procedures: each window handles numbered messages through a procedure that can be
// replaced, as the platform's windows do. A window's own procedure (defaultWindowProc) is its
// Qt handling. While a window's procedure is replaced, the Qt events that have a message number
// reach the procedure as that message:
//
//   WM_SIZE (5)      a resize; wParam 0 restored, 1 minimised, 2 maximised; lParam the new inner
//                    width in the low 16 bits and height in the high 16 bits, in pixels
//   WM_ACTIVATE (6)  activation; wParam 1 activated, 0 deactivated, plus 65536 when minimised;
//                    lParam 0
//
// and the Qt handling of the event runs only when the window's own procedure is called for it
// (at most once). Messages without an event (WM_COPYDATA 74, WM_SETREDRAW 11) are sent with
// sendMessage. Windows are used from the GUI thread only.
#include <cstdint>
#include <functional>

#include "platform/forms/WindowHandles.h"

class QWidget;

namespace platform::forms {

namespace wm {
inline constexpr int32_t WM_SIZE = 5;
inline constexpr int32_t WM_ACTIVATE = 6;
inline constexpr int32_t WM_SETREDRAW = 11;
inline constexpr int32_t WM_COPYDATA = 74;

inline constexpr int32_t SIZE_RESTORED = 0;
inline constexpr int32_t SIZE_MINIMIZED = 1;
inline constexpr int32_t SIZE_MAXIMIZED = 2;
inline constexpr int32_t WA_INACTIVE = 0;
inline constexpr int32_t WA_ACTIVE = 1;
}  // namespace wm

using WindowProc = std::function<int32_t(HWnd hWnd, int32_t msg, int32_t wParam, int32_t lParam)>;

// The window's own handling: the Qt event being delivered as this message, once; WM_SETREDRAW
// switches painting off (wParam 0) and on. Returns 0.
int32_t defaultWindowProc(HWnd hWnd, int32_t msg, int32_t wParam, int32_t lParam);

// The window's current procedure; empty for no window.
WindowProc windowProc(HWnd hWnd);
// Replaces the window's procedure and returns the one it replaces; empty, with nothing changed,
// for no window or an empty procedure.
WindowProc setWindowProc(HWnd hWnd, WindowProc proc);
// Calls the window's current procedure with the message and returns its result; 0 for no window.
int32_t sendMessage(HWnd hWnd, int32_t msg, int32_t wParam, int32_t lParam);

// Draws a widget again with all its children (a list's or a tree's rows live in its viewport,
// which the widget's own update leaves as it was), after its drawing was switched back on.
void redrawWithChildren(QWidget& widget);

}  // namespace platform::forms
