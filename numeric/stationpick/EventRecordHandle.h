#pragma once
// The 32-bit reference to the library's event record that a failed pick hands its caller: a
// handle of the process-wide handle table, resolvable as an orfkv3::event_log_record.
#include <cstdint>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_wsp {

// The record's handle, taken once and kept while the library is loaded.
int32_t event_record_handle(orfkv3::event_log_record* record);

}  // namespace orf_wsp
