#pragma once

#include "platform/numerics/Status.h"

namespace platform::numerics {

struct QuantileResult {
    Status status;
    double value = 0.0;  // NaN when status is not ok
};

// Inverse of the standard normal distribution function: z with P(Z <= z) = p.
// Stands in for DNORIN (double) and ANORIN (single; callers round the result).
// p must lie strictly between 0 and 1; otherwise (NaN included) the status is
// ProbabilityOutOfRange and the value is NaN.
QuantileResult normalQuantile(double p);

}  // namespace platform::numerics
