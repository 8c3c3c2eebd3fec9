#pragma once

#include "platform/numerics/Status.h"

#include <span>
#include <vector>

namespace platform::numerics {

struct FrequencyTable {
    Status status;
    // Count per class, boundaries.size() + 1 classes: class 0 holds the observations at or below
    // boundaries[0], class j those above boundaries[j - 1] and at or below boundaries[j], the last
    // those above the last boundary.
    std::vector<double> counts;
};

// One-way frequency tally of observations into classes with the given boundaries. Stands in
// for OWFRQ with class boundaries given. InvalidArgument: no observations, no boundary,
// boundaries not strictly increasing or not finite, an observation that is NaN.
FrequencyTable frequencyTable(std::span<const double> observations, std::span<const double> boundaries);

}  // namespace platform::numerics
