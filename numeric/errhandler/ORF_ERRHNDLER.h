#pragma once
// The error module of the engine and the numeric libraries: one error state per library that
// links it, the routine-trail convention, the 264-byte event record and the routines that build it.
//
// This is a static library: the engine and each numeric library link their own copy, so each
// has its own state. The state is process-wide within that library; calls are not re-entrant.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "numeric/errhandler/FixedText.h"

namespace orfkv3 {

inline constexpr std::size_t kErrTextLength = 128;

// Severities of the error state.
enum eSeverity : int32_t {
    SeverityNone = 0,
    SeverityRecoverable = 1,  // recoverable error not causing failure
    SeveritySomeFailure = 2,  // recoverable error causing some failure
    SeverityFatal = 3,        // fatal error
    SeverityWarning = 4,      // harmless warning
};

// Run statuses.
enum eRunStatus : int32_t {
    RunUndecided = 0,
    RunFinished = 1,
    RunCancelled = 2,
    RunError = 3,
    RunWarning = 5,
};

#pragma pack(push, 1)
struct error_state {
    char message[kErrTextLength];  // blank-padded
    char trail[kErrTextLength];    // routine trail, blank-padded
    int32_t code;
    int32_t severity;
    int32_t run_status;
};

struct event_log_record {
    char message[kErrTextLength];  // +0 the event's description
    char source[kErrTextLength];   // +128 the routine trail
    int32_t number;                // +256
    int32_t type;                  // +260
};
#pragma pack(pop)
static_assert(sizeof(error_state) == 268);
static_assert(sizeof(event_log_record) == 264);
static_assert(offsetof(event_log_record, source) == 128);
static_assert(offsetof(event_log_record, number) == 256);
static_assert(offsetof(event_log_record, type) == 260);

// The error code of a failure a routine finds itself (a refused argument, a failed call);
// modules give their own codes for particular failures.
inline constexpr int32_t kRoutineError = 101;

// Event types the host's event log reads (16 error, 48 warning).
inline constexpr int32_t kEventTypeNone = 0;
inline constexpr int32_t kEventTypeError = 16;
inline constexpr int32_t kEventTypeWarning = 48;
inline constexpr int32_t kEventTypeInformation = 44;

// Event type of a failed run by severity: 0 -> 0, 1 -> 44, 2 -> 48, 3 -> 16, 4 -> 44.
int32_t event_type_of_severity(int32_t severity);

// The module's error state and event record of this library.
error_state& orf_err_state();
event_log_record& orf_event_record();

// Blanks message and trail, sets code and severity to 0; the run status stays.
void ERRHNDLR_INI();
// True exactly when the severity is 2 or 3.
bool ORF_ERR();
// Replaces message, trail (with the routine text), code and severity; texts cut at 128.
void LOG_ORFERR(std::string_view message, std::string_view routine, int32_t code, int32_t severity);
// A false condition logs as LOG_ORFERR and returns true; a true one returns false.
bool BUG_ASSERT(bool condition, std::string_view message, std::string_view routine, int32_t code, int32_t severity);
// The trail convention on the way out of a failing call: trail + "/" + routine, cut at 128.
void APPEND_TRAIL(std::string_view routine);
// Writes the error block to an open debug file; nothing for a null file.
void PRNT_ERR_MSG(std::FILE* unit);

// Fills an event record: message and source without trailing blanks, number and type.
void fill_event(event_log_record& event, std::string_view message, std::string_view source, int32_t number,
                int32_t type);

// Builds the event record from an error record (the engine's rule, by run status).
// A record address below 1000 gives the "possible invalid pointer: ptr_orf_err" event.
event_log_record& set_event_log(const error_state* record);

// The older variant carried by the station-picking library: an error is any non-zero code or
// severity, and the event record is built from the error code rather than the run status.
namespace legacy {
bool ORF_ERR();
event_log_record& set_event_log(const error_state* record);
}  // namespace legacy

}  // namespace orfkv3
