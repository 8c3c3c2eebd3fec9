/*
 * Holds one error state and one event record in file-scope storage and turns an error record into
 * the event record. A failing routine logs its text, code and severity, callers on the way out
 * append their names to the trail, and one of the two set_event_log variants converts the result
 * at the end. Both variants fill the same event record, so a returned reference shows new contents
 * after the next conversion. Nothing here locks the shared storage.
 */
#include "numeric/errhandler/ORF_ERRHNDLER.h"

#include <cstring>
#include <string>

#include "platform/automation/HandleRange.h"

namespace orfkv3 {

namespace {

// Value initialisation zeroes the numbers, but the texts need blanks: trimmed strips blanks and
// not zero bytes, so an unset field would otherwise read as 128 characters.
error_state g_state = [] {
    error_state s{};
    set_fixed(s.message, "");
    set_fixed(s.trail, "");
    return s;
}();

event_log_record g_event = [] {
    event_log_record e{};
    set_fixed(e.message, "");
    set_fixed(e.source, "");
    return e;
}();

void invalid_pointer_event(event_log_record& event) {
    fill_event(event, "possible invalid pointer: ptr_orf_err", "set_event_log", 101, kEventTypeWarning);
}

}  // namespace

void fill_event(event_log_record& event, std::string_view message, std::string_view source, int32_t number,
                int32_t type) {
    set_fixed(event.message, rtrim(message));
    set_fixed(event.source, rtrim(source));
    event.number = number;
    event.type = type;
}

int32_t event_type_of_severity(int32_t severity) {
    switch (severity) {
    case SeverityRecoverable: return kEventTypeInformation;
    case SeveritySomeFailure: return kEventTypeWarning;
    case SeverityFatal: return kEventTypeError;
    case SeverityWarning: return kEventTypeInformation;
    // Severity 0 and values outside 1 to 4 end here, so an unexpected severity gives type 0.
    default: return kEventTypeNone;
    }
}

error_state& orf_err_state() { return g_state; }
event_log_record& orf_event_record() { return g_event; }

void ERRHNDLR_INI() {
    set_fixed(g_state.message, "");
    set_fixed(g_state.trail, "");
    g_state.code = 0;
    g_state.severity = 0;
}

bool ORF_ERR() { return g_state.severity == SeveritySomeFailure || g_state.severity == SeverityFatal; }

void LOG_ORFERR(std::string_view message, std::string_view routine, int32_t code, int32_t severity) {
    set_fixed(g_state.message, rtrim(message));
    set_fixed(g_state.trail, rtrim(routine));
    g_state.code = code;
    g_state.severity = severity;
}

// The result is the reverse of the condition, so a caller can leave its routine on true. A
// condition that holds leaves an error logged earlier in place.
bool BUG_ASSERT(bool condition, std::string_view message, std::string_view routine, int32_t code, int32_t severity) {
    if (condition) return false;
    LOG_ORFERR(message, routine, code, severity);
    return true;
}

void APPEND_TRAIL(std::string_view routine) {
    // The copy is needed because trimmed returns a view into the very field that set_fixed
    // overwrites below. A trail "inner" and routine "driver" give "inner/driver"; an empty trail
    // gives "/driver". When the field is full, the innermost names survive and the newest are
    // lost.
    std::string trail(trimmed(g_state.trail));
    trail += '/';
    trail += rtrim(routine);
    set_fixed(g_state.trail, trail);
}

void PRNT_ERR_MSG(std::FILE* unit) {
    if (unit == nullptr) return;
    // The fields carry no terminating zero, so they are copied into strings before %s prints them.
    const std::string trail(trimmed(g_state.trail));
    const std::string message(trimmed(g_state.message));
    std::fprintf(unit, " ***** Error Message ******\n");
    std::fprintf(unit, " sub/func name : %s\n", trail.c_str());
    std::fprintf(unit, " description   : \n");
    std::fprintf(unit, "   %s\n", message.c_str());
    std::fprintf(unit, " error code   : %d\n", static_cast<int>(g_state.code));
    std::fprintf(unit, " error type: \n");
    switch (g_state.severity) {
    case SeverityRecoverable: std::fprintf(unit, "   recoverable error not causing failure\n"); break;
    case SeveritySomeFailure: std::fprintf(unit, "   recoverable error causing some failure\n"); break;
    case SeverityFatal: std::fprintf(unit, "   fatal error\n"); break;
    default: std::fprintf(unit, "   undefined severity\n"); break;
    }
}

event_log_record& set_event_log(const error_state* record) {
    if (!platform::automation::isValidAddress(record)) {
        invalid_pointer_event(g_event);
        return g_event;
    }
    const std::string_view message = trimmed(record->message);
    const std::string_view trail = trimmed(record->trail);
    // The run status itself becomes the event number, and the record's error code is not used.
    // Status 3 with severity 2 gives number 3 and type 48.
    switch (record->run_status) {
    case RunFinished:
    case RunCancelled: fill_event(g_event, message, trail, record->run_status, kEventTypeNone); break;
    case RunError: fill_event(g_event, message, trail, RunError, event_type_of_severity(record->severity)); break;
    case RunWarning: fill_event(g_event, message, trail, RunWarning, kEventTypeWarning); break;
    default: break;  // undecided: the record keeps its previous content
    }
    return g_event;
}

namespace legacy {

bool ORF_ERR() { return g_state.code != 0 || g_state.severity != 0; }

event_log_record& set_event_log(const error_state* record) {
    if (!platform::automation::isValidAddress(record)) {
        invalid_pointer_event(g_event);
        return g_event;
    }
    const std::string_view message = trimmed(record->message);
    const std::string_view trail = trimmed(record->trail);
    // Code 0 gives number 1 whatever the severity, and the station-picking export takes that
    // number as success.
    if (record->code == 0) {
        fill_event(g_event, message, trail, 1, kEventTypeNone);
    } else if (record->severity >= SeverityRecoverable && record->severity <= SeverityFatal) {
        fill_event(g_event, message, trail, record->code, event_type_of_severity(record->severity));
    } else {
        // Severities outside 1 to 3, including the warning severity 4, arrive here when the code
        // is not 0. The text is stored as it stands; its %i is not formatted.
        fill_event(g_event, "lt_orferr%i_errtype is not valid", "set_event_log", 102, kEventTypeWarning);
    }
    return g_event;
}

}  // namespace legacy

}  // namespace orfkv3
