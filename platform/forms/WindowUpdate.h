#pragma once
// Locking a window's updates: while a window is locked it paints nothing; one window at a time
// can be locked, so locking another first unlocks the one before, and locking the null handle
// unlocks. Returns false for a handle that names no window (nothing changes).
#include "platform/forms/WindowHandles.h"

namespace platform::forms {

bool lockWindowUpdate(HWnd handle);
HWnd lockedWindow();

}  // namespace platform::forms
