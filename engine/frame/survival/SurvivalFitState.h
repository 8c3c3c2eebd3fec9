#pragma once
// The state of the survival curve fit: the results of the last fit. Held in the engine's context.
#include <cstdint>

namespace orfkv3 {

// What the fit of the last call wrote, kept until the next call overwrites it.
struct curvfit_results {
    int32_t NCOEF = 0;       // 1 for the exponential, 2 for the other models
    float COEF[2 * 4] = {};  // 2 x 4 (leading dimension 2): estimate, standard error, z, p-value
    float LOGLIK = 0.0f;
    float COVAR[2 * 2] = {};
    float MEANS[2] = {};
    float UPDATE[2] = {};
    int32_t NRMISS = 0;
    // Classification and effect arguments of the fit, which the intercept-only model never reads.
    int32_t INDCL[1] = {}, NVEF[1] = {}, INDEF[1] = {}, NCLVAL[1] = {};
    float CLVAL[1] = {};
};

struct SurvivalFitState {
    curvfit_results results;
};

}  // namespace orfkv3
