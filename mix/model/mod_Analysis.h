#pragma once
// The mix engine's two exports, bound by name from the engine library of the program folder at
// their first call. A library or export that cannot be had is logged and gives status 0.
#include <cstdint>

#include "mix/engine/VantoRecords.h"

namespace ovvantodom {

class Application;

int32_t CreateTrialBatches(const Application& app, int32_t ptr_proj, orf_vanto::t_constituent* constituents,
                           orf_vanto::t_propfactor* factors, orf_vanto::t_mix* batches, int32_t& n);

int32_t CreateOptimizedMixes(const Application& app, int32_t ptr_proj, int32_t selectionMode, int32_t numberOfMixes,
                             float tolerance, int32_t numberOfBatches, orf_vanto::t_constituent* constituents,
                             orf_vanto::t_propfactor* factors, orf_vanto::t_desirability* curves,
                             orf_vanto::t_mix* batches, orf_vanto::t_mix* optimisedMixes, int32_t& n);

}  // namespace ovvantodom
