#pragma once
// The trial batches of a mix study: a fixed 29-run central composite design over the four
// proportioning factors (axial runs on the faces of the factor box), each run proportioned
// and given a-priori estimates of its cost, early-age and 28-day strength.
#include <cstdint>
#include <span>

#include "mix/engine/VantoRecords.h"

namespace orf_vanto {

inline constexpr int32_t kTrialBatches = 29;

// Level codes (1 low limit, 2 midpoint, 3 high limit) of factors 1 to 4 for each run.
extern const int32_t kTrialDesign[kTrialBatches][kPropFactors];

// Clears every batch, sets the count to 29 and fills batches 1 to 29 with the design's factor
// levels, their proportions and a-priori responses; writes 0trialbatch.txt at i_debug 1.
// More than 4 factors or room for fewer than 100 batches fail with error 101. Returns 1 or 3;
// a failure leaves "/trialbatch" on the trail.
int32_t trialbatch(const char* folder, int32_t i_debug, const ConstituentView& constituents,
                   std::span<const t_propfactor> factors, int32_t& i_nmixes, std::span<t_mix> batches);

// Cost (dollars per cubic yard) and the a-priori strengths (psi) of batches 1 to n from their
// weights; responses that are not finite fail with error 101, nothing stored. Returns 1 or 3.
int32_t predict_apriori_responses(int32_t n, const ConstituentView& constituents, t_mix* batches);

}  // namespace orf_vanto
