#pragma once
// Window handles: the 32-bit number by which the suite names a window (a form's hWnd). A widget
// gets its handle from the process-wide handle table the first time it is asked for one, keeps
// it for its life, and the handle is released when the widget is destroyed; a released or
// unknown number is no window. Window properties (named numbers kept on the window) live in
// the widget's dynamic properties under a prefix of their own.
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::forms {

using HWnd = int32_t;

HWnd windowHandle(QWidget* widget);      // 0 for no widget
QWidget* windowFromHandle(HWnd handle);  // nullptr when the handle names no live window
inline bool isWindow(HWnd handle) { return windowFromHandle(handle) != nullptr; }

// Properties of a window, set, read and removed by name; false or nothing for no window.
bool setWindowProperty(HWnd handle, std::string_view name, intptr_t value);
std::optional<intptr_t> windowProperty(HWnd handle, std::string_view name);
bool removeWindowProperty(HWnd handle, std::string_view name);

}  // namespace platform::forms
