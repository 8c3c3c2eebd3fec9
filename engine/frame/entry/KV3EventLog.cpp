/*
 * Maps an event's number to a run status and passes errors and warnings on to the host. The
 * general record is checked before its host handle is read, and the handle before it is used; a
 * failed check replaces the caller's event.
 */
#include "engine/frame/entry/KV3EventLog.h"

#include <string>
#include <string_view>

#include "numeric/errhandler/FixedText.h"
#include "platform/automation/HandleRange.h"

namespace orfkv3 {

int32_t set_kv3_event_log(event_log_record& event, const general* t_gen, const AddEventTechFn& addEventTech) {
    constexpr std::string_view kRoutine = "set_kv3_event_log";
    if (!platform::automation::isValidAddress(t_gen)) {
        fill_event(event, "possible invalid pointer: ptr_gen", kRoutine, 102, kEventTypeWarning);
        return RunError;
    }
    const int32_t host = t_gen->iptr_hostwrapper;
    if (!platform::automation::isValidHandle(host)) {
        fill_event(event, "possible invalid pointer: t_gen.iptr_hostwrapper", kRoutine, 103, kEventTypeWarning);
        return RunError;
    }
    switch (event.number) {
    case RunFinished: return RunFinished;
    case RunCancelled: return RunCancelled;
    case RunError: {
        // Trailing padding is dropped first, since text added after it could fall outside the
        // fixed-width field. The source is changed in place, so handing over the same error again
        // would add the suffix again.
        std::string source(trimmed(event.source));
        source += "in orfkv3.dll";
        set_fixed(event.source, source);
        if (addEventTech) addEventTech(host, &event);
        return RunError;
    }
    case RunWarning:
        if (addEventTech) addEventTech(host, &event);
        return RunWarning;
    default: return RunUndecided;
    }
}

}  // namespace orfkv3
