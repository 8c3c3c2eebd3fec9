#pragma once
// The state of the engine's main routine: what a run sets up and the drivers read. Held in the
// engine's context; each run sets it up again at its start.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

inline constexpr int32_t kNoUnit = -1;

struct MainRoutineState {
    hourly_weatherdata hourly{};     // the run's copy of the hourly weather
    toplayer_properties toplayer{};  // never filled: dumped as zeros
    bool debug = false;              // debug print option 3
    int32_t host_version = 0;        // the host's Version of the last run (0 taken as 1)
    int32_t debug_unit = kNoUnit;
    int32_t dump_unit = kNoUnit;
};

}  // namespace orfkv3
