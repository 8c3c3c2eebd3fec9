#include "model/core/ModelEvents.h"

#include "model/core/SharedState.h"

namespace kv3dom {

void logEvent(const ErrInfo& err, const std::string& source, const std::string& description, int32_t type) noexcept {
    try {
        if (const auto& log = sharedState().eventLog) log->AddEvent(err, source, description, type);
    } catch (...) {
        // A log that cannot take the event has nowhere to report it either.
    }
}

int32_t loggedEventCount() noexcept {
    const auto& log = sharedState().eventLog;
    return log && log->colEvents() ? log->colEvents()->Count() : 0;
}

}  // namespace kv3dom
