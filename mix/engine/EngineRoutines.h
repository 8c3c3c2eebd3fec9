#pragma once
// The engine routines the mix engine's frame calls: the trial-batch design, the response model
// fitting and the virtual-mix rating. Each reports through the error state and returns 1 or 3;
// the frame decides on ORF_ERR. A routine that is not built into this library logs error 101
// and never produces a result.
#include <cstdint>

#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

// Regression statistics of one response model (analysis of variance, sequential sums of
// squares per regressor, statistics per coefficient).
struct t_regstat {
    double x_aov[15];
    double x_seqss[15][4];
    double x_coefstat[16][5];
};

// Coefficients of the three response models, 16 rows (row 1 the intercept) by 3 responses.
using model_coefficients = double[16][kResponses];

struct EngineRoutines {
    int32_t (*trialbatch)(const char* folder, int32_t i_debug, const ConstituentView& constituents,
                          const PropFactorView& factors, int32_t& i_nmixes, const MixView& batches) = nullptr;
    int32_t (*model_fitting)(const char* folder, int32_t i_debug, int32_t i_nbatches, const DesirabilityView& curves,
                             const MixView& batches, model_coefficients& x_modelcoef,
                             t_regstat (&regstat)[kResponses]) = nullptr;
    int32_t (*virtualmix)(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_nlevels,
                          int32_t i_nvtlevels, int32_t i_noptmix, float x_tolerance,
                          const ConstituentView& constituents, const PropFactorView& factors,
                          const model_coefficients& x_modelcoef, const DesirabilityView& curves,
                          int32_t& i_nmixes, const MixView& optmixes) = nullptr;
};

// The routines built into this library.
EngineRoutines built_in_routines();

}  // namespace orf_vanto
