/*
 * Passes failures to the shared event log and reads them back by position, treating a missing log
 * as an empty one.
 */
#include "model/core/ModelEvents.h"

#include <algorithm>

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

std::vector<std::string> loggedDescriptionsSince(int32_t count) {
    std::vector<std::string> out;
    const auto& log = sharedState().eventLog;
    const auto events = log ? log->colEvents() : nullptr;
    if (!events) return out;
    // Items count from 1, so after a noted count of 3 reading starts at event 4; a negative count
    // starts at the first.
    for (int32_t i = std::max(count, 0) + 1; i <= events->Count(); ++i)
        if (const auto e = events->Item(i)) out.push_back(e->sDescription());
    return out;
}

}  // namespace kv3dom
