#pragma once
// The survival curve fit of the maths module: an intercept-only failure-time model fitted to
// censored observations (IMSL_SVGLM), then its survival and hazard curve evaluated on a grid of
// equally spaced times (IMSL_STBLE). Both return 1, or 3 with the failure in the error state and
// "/" and their name appended to the trail. Not reentrant: the fit results are module storage.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/frame/survival/SurvivalFitState.h"

namespace orfkv3 {

// Columns of the observation matrix DATA (1-based, as the fit reads them).
inline constexpr int32_t kCurvfitLowerColumn = 1;      // exact failure time or lower interval end
inline constexpr int32_t kCurvfitUpperColumn = 2;      // upper interval end
inline constexpr int32_t kCurvfitFrequencyColumn = 3;  // frequency
inline constexpr int32_t kCurvfitCensoringColumn = 4;  // censoring code 0 to 3

// The largest work storage one call may take, in bytes. The survival table grows with the
// square of N (8N^2 + 4N bytes): a larger N, or an N x NCOL matrix beyond this, is refused
// before anything is allocated.
inline constexpr std::size_t kCurvfitMaxWorkBytes = std::size_t{64} << 20;

// What the fit of the last call wrote, kept in the engine's context until the next call.
const curvfit_results& stat_curvfit_results();

// Fits survival model MODEL (0 to 10) to the N x NCOL observation matrix DATA (leading
// dimension N, columns as above, NCOL at least 4, N at least 2) and evaluates the fitted
// survival and hazard at the N times DATA(1,1) + k (DATA(2,1) - DATA(1,1)), k = 0 to N - 1.
int32_t STAT_CURVFIT(int32_t N, int32_t NCOL, int32_t MODEL, std::span<const float> DATA);

// STAT_CURVFIT on a matrix built from four arrays of N reals each, named by handles of the
// process-wide handle table to a std::vector<float>: lower times, upper times, frequencies and
// censoring codes. Columns 5 to NCOL of the matrix are 0. A handle that names no such array,
// or one shorter than N, is a failure ("possible invalid pointer: iptr_tlow" ...).
int32_t STAT_CURVFIT4DLL(int32_t N, int32_t NCOL, int32_t MODEL, int32_t iptr_tlow, int32_t iptr_tupp,
                         int32_t iptr_freq, int32_t iptr_cens);

}  // namespace orfkv3
