#pragma once
// The two logs the library reports to: the shared event log, called directly, and the
// application manager's log, called by member name (EventLogAdd) so that the mix side's log
// object serves without this library linking it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/ErrObject.h"
#include "shared/eventlog/clsEventLog.h"

namespace ovdatlib {

using EventLogPtr = std::shared_ptr<ovevent::clsEventLog>;

namespace loglink {

// EventLogAdd(error object, source, description, type, number); raises what the log raises,
// and Object variable not set (91) without a log.
void eventLogAdd(const std::shared_ptr<platform::automation::Dispatch>& appManager, const ErrInfo& err,
                 const std::string& source, const std::string& description, int32_t type, int32_t number);

}  // namespace loglink
}  // namespace ovdatlib
