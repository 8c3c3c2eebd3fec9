#pragma once
// Failures of the document model go to the shared event log of the shared state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/eventlog/ErrObject.h"

namespace kv3dom {

using ErrInfo = std::optional<ovevent::ErrObject>;

// Inside a catch block: the error being handled, as the log takes it.
inline ErrInfo currentError() { return ovevent::currentErrObject(); }

// Adds one event (type -1 is logged as 48). Without a log nothing happens; nothing is raised.
void logEvent(const ErrInfo& err, const std::string& source, const std::string& description = {},
              int32_t type = -1) noexcept;

// The number of events the shared log holds (0 without one): noted before a sequence of calls,
// an unchanged count afterwards means that none of them logged a failure.
int32_t loggedEventCount() noexcept;

// The descriptions of the events logged after the first `count`, oldest first: what a caller
// that noted the count tells its user about a failure.
std::vector<std::string> loggedDescriptionsSince(int32_t count);

}  // namespace kv3dom
