#pragma once
// The evaporation-rate table of the fresh concrete surface from placement until the surface
// sets, sent row by row to the host; the last computing step of both early analyses.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

// The table of the temperature history (debug file "eaevapor" for debug index 2 and 3) and one
// AddPointsEAEvapor per row. Failures go to the error state with "evaporation_rate" in the trail.
void EVAPORATION_RATE(int32_t i_leapflag, const general& t_gen, const hourly_weatherdata& t_hrlyenvdata,
                      const construction& t_cnstr, const tmp_history& history);

}  // namespace orfkv3
