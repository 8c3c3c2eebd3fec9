#include "mix/engine/VantoEvents.h"

#include "numeric/errhandler/FixedText.h"
#include "platform/automation/HandleRange.h"

namespace orf_vanto {

namespace {

// The event number of a recorded error whose severity is not 1 to 3.
constexpr int32_t kInvalidSeverity = 102;

void fill(event_log_record& event, std::string_view message, std::string_view source, int32_t number, int32_t type) {
    orfkv3::set_fixed(event.message, orfkv3::rtrim(message));
    orfkv3::set_fixed(event.source, orfkv3::rtrim(source));
    event.number = number;
    event.type = type;
}

}  // namespace

bool ORF_ERR() { return orfkv3::legacy::ORF_ERR(); }

event_log_record& set_event_log(const error_state* record) {
    event_log_record& event = orfkv3::orf_event_record();
    if (!platform::automation::isValidAddress(record)) {
        fill(event, "possible invalid pointer: ptr_orf_err", "set_event_log", orfkv3::kRoutineError,
             orfkv3::kEventTypeWarning);
        return event;
    }
    const std::string_view message = orfkv3::trimmed(record->message);
    const std::string_view trail = orfkv3::trimmed(record->trail);
    // Only a state with nothing recorded is a success: a severity recorded with code 0 is an
    // error all the same, and is reported as one.
    if (record->code == 0 && record->severity == orfkv3::SeverityNone) {
        fill(event, message, trail, 1, orfkv3::kEventTypeNone);
    } else if (record->severity < orfkv3::SeverityRecoverable || record->severity > orfkv3::SeverityFatal) {
        fill(event, "lt_orferr%i_errtype is not valid", "set_event_log", kInvalidSeverity, orfkv3::kEventTypeWarning);
    } else {
        fill(event, message, trail, record->code, orfkv3::event_type_of_severity(record->severity));
    }
    return event;
}

bool event_is_success(const event_log_record& event) {
    return event.number == 1 && event.type == orfkv3::kEventTypeNone;
}

}  // namespace orf_vanto
