#pragma once
// The process-wide handle table. Every 32-bit field or argument that the system fills with an
// address (a record's host object or plot array, an event record's address) holds a handle from
// this table instead: numbered from 1000, so that "below 1000 is invalid" still holds, and
// resolved back to the typed object. The table keeps its object alive until the handle is
// released; a released handle resolves to nothing and is not given out again (until the
// 32-bit range wraps around).
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <typeindex>
#include <unordered_map>

#include "platform/automation/Dispatch.h"
#include "platform/automation/HandleRange.h"

namespace platform::automation {

class HandleTable {
public:
    static HandleTable& instance();

    // A new handle for the object (a null object gets 0, the invalid handle). Memory inside an
    // object is given a handle through an aliasing pointer:
    //   add(std::shared_ptr<tPlotPoint>(wrapper, wrapper->plotArray.data()))
    template <class T>
    Handle add(std::shared_ptr<T> object) {
        if (!object) return 0;
        std::shared_ptr<Dispatch> dispatch;
        if constexpr (std::is_base_of_v<Dispatch, T>) dispatch = object;
        return addEntry(std::shared_ptr<void>(object, const_cast<std::remove_cv_t<T>*>(object.get())),
                        std::type_index(typeid(T)), std::move(dispatch));
    }

    // The object of a handle when it was added as a T (or, for objects, as a class that derives
    // from T); nullptr for a released or unknown handle, one below 1000, or another type.
    template <class T>
    std::shared_ptr<T> resolve(Handle handle) const {
        Entry e;
        if (!lookup(handle, e)) return nullptr;
        if (e.type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(e.object);
        if constexpr (std::is_base_of_v<Dispatch, T>) return std::dynamic_pointer_cast<T>(e.dispatch);
        return nullptr;
    }

    bool release(Handle handle);  // false when the handle was not live
    std::size_t size() const;

private:
    struct Entry {
        std::shared_ptr<void> object;
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<Dispatch> dispatch;
    };
    Handle addEntry(std::shared_ptr<void> object, std::type_index type, std::shared_ptr<Dispatch> dispatch);
    bool lookup(Handle handle, Entry& out) const;

    mutable std::mutex mutex_;
    std::unordered_map<Handle, Entry> entries_;
    Handle next_ = firstHandle;
};

template <class T>
Handle addHandle(std::shared_ptr<T> object) {
    return HandleTable::instance().add(std::move(object));
}
template <class T>
std::shared_ptr<T> resolveHandle(Handle handle) {
    return HandleTable::instance().resolve<T>(handle);
}
inline bool releaseHandle(Handle handle) { return HandleTable::instance().release(handle); }

// A handle released when this goes out of scope (the lifetime of one engine call, say).
class ScopedHandle {
public:
    ScopedHandle() = default;
    template <class T>
    explicit ScopedHandle(std::shared_ptr<T> object) : handle_(addHandle(std::move(object))) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, 0);
        }
        return *this;
    }
    ~ScopedHandle() { reset(); }
    Handle get() const noexcept { return handle_; }
    void reset() {
        if (handle_) releaseHandle(handle_);
        handle_ = 0;
    }

private:
    Handle handle_ = 0;
};

// A call by dispatch id on the object behind a handle, for callers that hold only the handle
// (the engine): dispatchResults::InvalidObject for a handle that resolves to no object,
// otherwise as Dispatch::tryInvoke.
int32_t invokeByHandle(Handle handle, DispId id, CallKind kind, std::span<Arg> args, Variant* result,
                       std::optional<ComError>* error = nullptr) noexcept;

}  // namespace platform::automation
