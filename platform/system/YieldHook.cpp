#include "platform/system/YieldHook.h"

#include <memory>
#include <mutex>

namespace platform::system {
namespace {

std::mutex hookMutex;
std::shared_ptr<const YieldHook> currentHook;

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

}  // namespace platform::system
