#pragma once
// The engine routines the mix engine's frame calls: the trial-batch design, the response model
// fitting and the virtual-mix rating. Each reports through the error state and returns 1 or 3;
// the frame decides on ORF_ERR. A routine that is not built into this library logs error 101
// and never produces a result.
#include <cstdint>

#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

inline constexpr int kRegressors = 15;
inline constexpr int kCoefficients = 16;    // the intercept, then one per regressor
inline constexpr int kVirtualMixes = 4096;  // 8 grid levels of each of the 4 factors

// Regression statistics of one response model, single precision, columns stored one after the
// other: the analysis of variance; per effect 1 to 15 the sequential degrees of freedom, sum of
// squares, F and p-value (x_seqss[k][j] is column k + 1, row j + 1); per coefficient the estimate,
// its standard error, t, p-value and variance inflation factor.
struct t_regstat {
    float x_aov[15];
    float x_seqss[4][kRegressors];
    float x_coefstat[5][kCoefficients];
};

// Coefficients of the three response models, stored column by column: x_modelcoef[r][j] is row
// j + 1 (row 1 the intercept) of response r + 1.
using model_coefficients = float[kResponses][kCoefficients];

struct EngineRoutines {
    int32_t (*trialbatch)(const char* folder, int32_t i_debug, const ConstituentView& constituents,
                          const PropFactorView& factors, int32_t& i_nmixes, const MixView& batches) = nullptr;
    int32_t (*model_fitting)(const char* folder, int32_t i_debug, int32_t i_nbatches, const DesirabilityView& curves,
                             const MixView& batches, model_coefficients& x_modelcoef,
                             t_regstat (&regstat)[kResponses]) = nullptr;
    int32_t (*virtualmix)(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_nlevels,
                          int32_t i_nvtlevels, int32_t i_noptmix, float x_tolerance,
                          const ConstituentView& constituents, const PropFactorView& factors,
                          const model_coefficients& x_modelcoef, const DesirabilityView& curves, int32_t& i_nmixes,
                          const MixView& optmixes) = nullptr;
};

// The routines built into this library.
EngineRoutines built_in_routines();

}  // namespace orf_vanto
