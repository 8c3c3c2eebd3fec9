#pragma once
// Letting pending events run: one process-wide hook. A program sets it to its event
// processing (Qt's); until then, and in programs without an event loop, yielding does nothing.
#include <cstdint>
#include <functional>

namespace platform::system {

// The hook returns non-zero only when it stopped at a request to quit.
using YieldHook = std::function<std::int32_t()>;

// Sets the hook (an empty one restores the no-op) and returns the one it replaces.
YieldHook setYieldHook(YieldHook hook);

// Runs the hook once and returns its result; 0 when no hook is set.
std::int32_t yieldEvents();

// Waiting for events: the wait hook blocks until events came and ran, or until the wake hook is
// called (from any thread; a wake before the wait ends it at once). A program with an event loop
// sets both; waitEvents is false, having waited for nothing, where none are set.
using WaitHook = std::function<void()>;
void setEventWaitHooks(WaitHook wait, WaitHook wake);
bool waitEvents();
void wakeEvents();

}  // namespace platform::system
