#pragma once
// The range of handles: the handle table numbers from 1000, so that the rule "below 1000 is
// not valid" holds for every 32-bit field that once held an address, and for the addresses of
// the records an export receives.
#include <cstdint>

namespace platform::automation {

using Handle = int32_t;
inline constexpr Handle firstHandle = 1000;

// False for a handle below firstHandle, which the table never gives out.
constexpr bool isValidHandle(Handle handle) { return handle >= firstHandle; }
// False for an address below firstHandle (a null pointer or a small number passed for one).
inline bool isValidAddress(const void* address) { return reinterpret_cast<std::uintptr_t>(address) >= firstHandle; }

}  // namespace platform::automation
