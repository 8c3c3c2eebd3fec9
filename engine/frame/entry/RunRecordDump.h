#pragma once
// The record dump of a run: every input record, as the main routine holds them, to one open
// unit (its own top-layer record and hourly copy stand where the dump expects them).
#include <cstdint>

#include "engine/frame/entry/orf_kv3.h"

namespace orfkv3 {

void dump_run_records(int32_t unit, const run_arguments& args, const toplayer_properties& t_toplyrprop,
                      const hourly_weatherdata& t_hrlyenvdata);

}  // namespace orfkv3
