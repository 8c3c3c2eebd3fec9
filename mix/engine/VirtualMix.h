#pragma once
// The optimising half of a run: a grid of 8 levels over each factor (4096 virtual mixes),
// proportioned, predicted by the fitted models and rated against the desirability curves; the
// best are handed back, best first.
#include <cstdint>
#include <span>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

// Selection modes: all mixes within the tolerance of the best rating, or the i_noptmix best.
inline constexpr int32_t kSelectByTolerance = 1;
inline constexpr int32_t kSelectBest = 2;

// Builds, rates and selects the virtual mixes into optmixes (cleared first) and i_nmixes;
// writes 0virtualmix.txt at i_debug 1. Returns 1 or 3; a failure leaves "/virtualmix" on the
// trail and, before the selection copied anything, optmixes all zero and i_nmixes 0.
int32_t virtualmix(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_nfactlevels, int32_t i_nvtlevels,
                   int32_t i_noptmix, float x_tolerance, const ConstituentView& constituents,
                   std::span<const t_propfactor> factors, const model_coefficients& x_modelcoef,
                   const DesirabilityView& curves, int32_t& i_nmixes, std::span<t_mix> optmixes);

// The level table, index table and virtual mixes of the context from the factors' low limits
// (level 1) and high limits (level i_nfactlevels), i_nvtlevels levels each. Returns 1 or 3.
int32_t generate_vtcases(std::span<const t_propfactor> factors, int32_t i_nfactlevels, int32_t i_nvtlevels);

// The desirability of each response of mixes 1 to n (n < 0 counts as 0) on its curve, and
// their mean as the overall rating. A curve with i_npoints outside 1 to 10 fails with error
// 101 before any mix is rated. Returns 1 or 3.
int32_t responses_desirability(int32_t n, const DesirabilityView& curves, t_mix* mixes);

}  // namespace orf_vanto
