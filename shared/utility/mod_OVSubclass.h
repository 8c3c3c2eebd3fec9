#pragma once
// The bookkeeping and the shared window procedure behind clsOVSubclass. The bookkeeping lives
// in properties of the subclassed window itself, named by decimal numbers (window handle h and
// message m as signed 32-bit integers) and the characters "C" and "#":
//
//   h              the window's previous procedure
//   "C" h          subscriptions on the window, all messages together
//   h "#" m "C"    clients of message m
//   h "#" m "#" i  the i-th client of message m (from 1), held without a reference
//
// A window carries the shared procedure exactly while its subscription count is at least 1.
#include <cstdint>
#include <functional>
#include <string>

#include <sys/types.h>

#include "platform/forms/WindowProcedure.h"
#include "shared/utility/Export.h"

namespace ovutillib {

class IOVSubclass;

namespace mod_OVSubclass {

inline constexpr int32_t errorBase = static_cast<int32_t>(0x80040000u);
inline constexpr int32_t errCantSubclass = 13081;
inline constexpr int32_t errAlreadyHandled = 13082;
inline constexpr int32_t errInvalidWindow = 13083;
inline constexpr int32_t errExternalWindow = 13084;
inline constexpr const char* errorSource = "ovutillib.WindowProc";

// Property names of the bookkeeping.
OVUTIL_API std::string procName(int32_t hWnd);
OVUTIL_API std::string windowCountName(int32_t hWnd);
OVUTIL_API std::string messageCountName(int32_t hWnd, int32_t iMsg);
OVUTIL_API std::string clientName(int32_t hWnd, int32_t iMsg, int32_t i);

void attach(IOVSubclass* client, int32_t hWnd, int32_t iMsg);
void detach(IOVSubclass* client, int32_t hWnd, int32_t iMsg);
int32_t currentMessage();
int32_t callOldWindowProc(int32_t hWnd, int32_t iMsg, int32_t wParam, int32_t lParam);

// What the window system tells and does for attaching: which process owns a window and
// replacing its procedure (empty result: failed). Tests put stand-ins in place; empty members
// restore the real ones.
struct WindowSystem {
    std::function<pid_t(int32_t hWnd)> ownerProcess;
    std::function<platform::forms::WindowProc(int32_t hWnd, platform::forms::WindowProc proc)> replaceProc;
};
OVUTIL_API void setWindowSystem(WindowSystem system);

}  // namespace mod_OVSubclass
}  // namespace ovutillib
