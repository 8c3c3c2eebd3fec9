#pragma once
// A log of this process serving an application manager that runs in its own process. The log
// does not cross as an object: the set of the manager's clsEventLog sends the log's events, and
// from then on each event the log's colEvents adds reaches the manager before the add returns.
// The manager's requests back (clear the log file, save the events, add an event, set bClear)
// are served from this program's event loop: watch the proxy's descriptor() and call its
// pump().
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/automation/RemoteObject.h"
#include "shared/eventlog/Export.h"
#include "shared/eventlog/clsEvent.h"

namespace ovevent {

// The topics of the messages between the log and the manager.
namespace logtopics {
inline constexpr const char* Set = "EventLog.Set";                    // client: the log's events
inline constexpr const char* Added = "EventLog.Added";                // client: one new event
inline constexpr const char* ClearLogFile = "EventLog.ClearLogFile";  // server: ClearLogFile("")
inline constexpr const char* SaveEvents = "EventLog.SaveEvents";      // server: SaveEvents(True, "")
inline constexpr const char* AddEvent = "EventLog.AddEvent";          // server: AddEvent(...)
inline constexpr const char* SetBClear = "EventLog.bClear";           // server: the set of bClear
}  // namespace logtopics

// The fields of an event as values, and back (kEventValues values from `at`; nothing when the
// list is too short or a value does not convert).
inline constexpr std::size_t kEventValues = 9;
OVEVENT_API void appendEventValues(const clsEvent& event, std::vector<platform::automation::Variant>& out);
OVEVENT_API std::shared_ptr<clsEvent> eventFromValues(const std::vector<platform::automation::Variant>& values,
                                                      std::size_t at);

// Makes the proxy's set of "clsEventLog" hand a log over this way (any other call with an
// object argument still raises Type mismatch). The link lives as long as the proxy.
OVEVENT_API void linkEventLogs(const std::shared_ptr<platform::automation::RemoteObject>& manager);

}  // namespace ovevent
