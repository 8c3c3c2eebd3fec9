/*
 * Keeps shared objects in one process-wide map under numeric handles, so that a caller holding
 * only a number can reach them. Adding, lookup, release and counting each take the table's mutex.
 * Calls on an object run after the mutex is freed, so an invoked member may itself add or release
 * handles.
 */
#include "platform/automation/Handles.h"

#include <limits>

namespace platform::automation {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

Handle HandleTable::addEntry(std::shared_ptr<void> object, std::type_index type, std::shared_ptr<Dispatch> dispatch) {
    std::lock_guard lock(mutex_);
    // At least one number in the range is still free below this limit, so the search for an unused
    // one ends.
    if (entries_.size() >= static_cast<std::size_t>(std::numeric_limits<Handle>::max() - firstHandle))
        throw ComError(errors::Overflow, "HandleTable", "Out of handles");
    while (entries_.count(next_)) next_ = next_ == std::numeric_limits<Handle>::max() ? firstHandle : next_ + 1;
    Handle h = next_;
    next_ = next_ == std::numeric_limits<Handle>::max() ? firstHandle : next_ + 1;
    entries_.emplace(h, Entry{std::move(object), type, std::move(dispatch)});
    return h;
}

bool HandleTable::lookup(Handle handle, Entry& out) const {
    if (!isValidHandle(handle)) return false;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle);
    if (it == entries_.end()) return false;
    // The copy shares ownership and is made under the lock, so the object outlives a release on
    // another thread.
    out = it->second;
    return true;
}

bool HandleTable::release(Handle handle) {
    Entry dropped;  // the object may end here, outside the lock
    std::lock_guard lock(mutex_);
    auto it = entries_.find(handle);
    if (it == entries_.end()) return false;
    dropped = std::move(it->second);
    entries_.erase(it);
    return true;
}

std::size_t HandleTable::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

int32_t invokeByHandle(Handle handle, DispId id, CallKind kind, std::span<Arg> args, Variant* result,
                       std::optional<ComError>* error) noexcept {
    std::shared_ptr<Dispatch> object;
    try {
        // Locking may throw and this function is noexcept, so a failure here leaves the pointer
        // null and ends as InvalidObject.
        object = resolveHandle<Dispatch>(handle);
    } catch (...) {
    }
    if (!object) return dispatchResults::InvalidObject;
    return object->tryInvoke(id, kind, args, result, error);
}

}  // namespace platform::automation
