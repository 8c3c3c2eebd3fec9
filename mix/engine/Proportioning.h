#pragma once
// Absolute-volume proportioning of mixes and the prediction of their responses by the fitted
// linear models. Both work on records 1 to n of a mix array, in place.
#include <cstdint>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

// Weights (lb/yd3) and absolute volumes (yd3/yd3) of cement, pozzolan, water, coarse and fine
// aggregate of one mix from its coarse aggregate factor f, cementitious content CM, pozzolan
// share p, water-cementitious ratio wcm and the specific gravities. No air: the volumes fill
// the cubic yard, and the fine aggregate weighs (1 - f) times the coarse aggregate.
void absvol_proportion(float f, float CM, float p, float wcm, float SGc, float SGp, float SGca, float SGfa, float& Wc,
                       float& Wp, float& Ww, float& Wca, float& Wfa, float& Vc, float& Vp, float& Vw, float& Vca,
                       float& Vfa);

// Volumes and weights of mixes 1 to n from their four factors (n < 0 counts as 0). Proportions
// that are not finite (a specific gravity of 0, a cementitious content of 0 ...) fail with
// error 101 and leave every mix as it was; returns 1 or 3.
int32_t proportion_mixes(int32_t n, const ConstituentView& constituents, t_mix* mixes);

// Cost, early-age and 28-day strength of mixes 1 to n from their regressors and the models'
// coefficients, unclipped. A prediction that is not finite fails with error 101 and leaves
// every mix as it was; returns 1 or 3.
int32_t predict_mix_responses(int32_t n, const model_coefficients& coefficients, t_mix* mixes);

}  // namespace orf_vanto
