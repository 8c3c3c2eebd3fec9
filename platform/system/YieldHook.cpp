/*
 * Keeps the process-wide event hooks behind one mutex and runs them outside it. Each hook sits in
 * a shared pointer: setters swap in a new one, and callers copy the pointer under the lock before
 * calling. A hook replaced during its own run therefore stays alive until that run returns.
 */
#include "platform/system/YieldHook.h"

#include <memory>
#include <mutex>

namespace platform::system {
namespace {

std::mutex hookMutex;
std::shared_ptr<const YieldHook> currentHook;
std::shared_ptr<const WaitHook> currentWait;
std::shared_ptr<const WaitHook> currentWake;

// An empty function becomes a null pointer, which runHook reports as false.
std::shared_ptr<const WaitHook> held(WaitHook hook) {
    return hook ? std::make_shared<const WaitHook>(std::move(hook)) : nullptr;
}

// Runs a hook taken under the lock, outside it.
bool runHook(const std::shared_ptr<const WaitHook>& which) {
    std::shared_ptr<const WaitHook> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = which;
    }
    if (hook) (*hook)();
    return hook != nullptr;
}

}  // namespace

YieldHook setYieldHook(YieldHook hook) {
    auto next = hook ? std::make_shared<const YieldHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(hookMutex);
    std::swap(currentHook, next);
    return next ? *next : YieldHook();
}

std::int32_t yieldEvents() {
    std::shared_ptr<const YieldHook> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = currentHook;
    }
    // Called outside the lock: the hook may run handlers that yield again or replace the hook.
    return hook ? (*hook)() : 0;
}

void setEventWaitHooks(WaitHook wait, WaitHook wake) {
    auto nextWait = held(std::move(wait));
    auto nextWake = held(std::move(wake));
    // Taken after nextWait and nextWake are declared, so the replaced hooks they hold after the
    // swap are released once the mutex is free again.
    std::lock_guard lock(hookMutex);
    std::swap(currentWait, nextWait);
    std::swap(currentWake, nextWake);
}

bool waitEvents() { return runHook(currentWait); }

void wakeEvents() { runHook(currentWake); }

}  // namespace platform::system
