#pragma once
// The mix engine's reading of its error state: an error is any recorded code or severity, and
// the event record carries the error code as its number (1 when nothing is recorded).
#include <cstdint>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_vanto {

using orfkv3::error_state;
using orfkv3::event_log_record;

// True whenever any error of any severity is recorded.
bool ORF_ERR();

// Builds the library's event record from an error record, checks in order: an address below
// 1000 ("possible invalid pointer: ptr_orf_err", 101, 48); nothing recorded (code and severity
// 0: number 1, type 0); a severity outside 1 to 3 ("lt_orferr%i_errtype is not valid", 102,
// 48); otherwise the record's message, trail, code and the type of its severity.
event_log_record& set_event_log(const error_state* record);

// True when the event record says that nothing was recorded (number 1, type 0).
bool event_is_success(const event_log_record& event);

}  // namespace orf_vanto
