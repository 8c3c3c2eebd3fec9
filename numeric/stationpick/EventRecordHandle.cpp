#include "numeric/stationpick/EventRecordHandle.h"

#include <memory>

#include "platform/automation/Handles.h"

namespace orf_wsp {

namespace {

// The record is the library's own storage: the handle does not own it, and is released when
// the library is unloaded.
struct RecordHandle {
    platform::automation::Handle handle = 0;
    orfkv3::event_log_record* record = nullptr;
    ~RecordHandle() {
        if (handle != 0) platform::automation::releaseHandle(handle);
    }
};

RecordHandle g_handle;

}  // namespace

int32_t event_record_handle(orfkv3::event_log_record* record) {
    if (g_handle.handle == 0 || g_handle.record != record ||
        !platform::automation::resolveHandle<orfkv3::event_log_record>(g_handle.handle)) {
        g_handle.handle = platform::automation::addHandle(
            std::shared_ptr<orfkv3::event_log_record>(record, [](orfkv3::event_log_record*) {}));
        g_handle.record = record;
    }
    return g_handle.handle;
}

}  // namespace orf_wsp
