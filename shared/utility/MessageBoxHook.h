#pragma once
// The message boxes this library shows (a failed registry read, a failed long-name expansion) go
// through one hook, so that programs without a window and tests can run them. The forms layer
// sets the hook to the real box; until then a box shows nothing and answers OK.
#include <cstdint>
#include <functional>
#include <string>

#include "shared/utility/Export.h"

namespace ovutillib {

// The message-box flags and answers this library uses, numbered as the platform numbers them.
namespace msgbox {
inline constexpr int32_t OkOnly = 0;
inline constexpr int32_t Exclamation = 48;  // the warning icon
inline constexpr int32_t AnswerOk = 1;
}  // namespace msgbox

// Shows prompt with the given flags and title; returns the answer.
using MessageBoxHook = std::function<int32_t(const std::string& prompt, int32_t flags, const std::string& title)>;

// Sets the hook (an empty one restores the default) and returns the one it replaces.
OVUTIL_API MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// Shows a box through the hook.
OVUTIL_API int32_t showMessageBox(const std::string& prompt, int32_t flags, const std::string& title);

}  // namespace ovutillib
