#pragma once
// The response models of an optimisation run: the 15 regressor terms of each mix (the five
// volume fractions and their pairwise products), the least-squares fit of cost, early-age and
// 28-day strength on them with their statistics, and the fitted values of the trial batches.
#include <cstdint>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

// Regressor words of mixes 1 to n (n < 0 counts as 0); count gets the number of terms, which
// must come to 15 (else error 101 "total regressor number check fails"). Returns 1 or 3.
int32_t gen_regressors(int32_t n, int32_t& count, t_mix* mixes);

// Fits the three models to the n trial batches (their measured responses), keeps the
// coefficients and statistics, then replaces the batches' responses by the fitted values and
// rates them against the curves. Writes 0model_fitting.txt at i_debug 1. Returns 1 or 3.
int32_t model_fitting(const char* folder, int32_t i_debug, int32_t n, const DesirabilityView& curves,
                      const MixView& batches, model_coefficients& x_modelcoef, t_regstat (&regstat)[kResponses]);

// The least-squares fit of the responses of mixes 1 to n on i_nregressor regressors, and the
// statistics of each response; "/regression" goes onto the trail on failure. Returns 1 or 3.
int32_t regression(int32_t n, int32_t i_nregressor, const t_mix* batches, model_coefficients& x_modelcoef,
                   t_regstat (&regstat)[kResponses]);

}  // namespace orf_vanto
