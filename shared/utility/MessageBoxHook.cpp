/*
 * Keeps one process-wide hook behind a mutex and answers OK when none is set.
 */
#include "shared/utility/MessageBoxHook.h"

#include <mutex>
#include <utility>

namespace ovutillib {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
MessageBoxHook& currentHook() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard lock(hookMutex());
    return std::exchange(currentHook(), std::move(hook));
}

int32_t showMessageBox(const std::string& prompt, int32_t flags, const std::string& title) {
    MessageBoxHook hook;
    {
        // The hook is copied and called after unlocking, since a box can stay open long and a hook
        // may itself set another.
        std::lock_guard lock(hookMutex());
        hook = currentHook();
    }
    return hook ? hook(prompt, flags, title) : msgbox::AnswerOk;
}

}  // namespace ovutillib
