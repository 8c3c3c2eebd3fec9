#pragma once
// The engine's hand-over of a run's event to the host: checks the general record and its host
// handle, marks an error's source with the library, and hands errors and warnings to the host.
#include <cstdint>
#include <functional>

#include "engine/frame/records/ControlRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

// The host's AddEventTech: receives the host handle and the event record's address.
using AddEventTechFn = std::function<void(int32_t host, event_log_record* record)>;

// Returns the run status of the event; hands the event to the host for status 3 and 5. A
// general record below address 1000 (102) or a host handle below 1000 (103) gives status 3
// with a warning event of its own, and nothing goes to the host.
int32_t set_kv3_event_log(event_log_record& event, const general* t_gen, const AddEventTechFn& addEventTech);

}  // namespace orfkv3
