/*
 * Tallies observations into classes closed on the right. The checks run first, so counts stays
 * empty whenever the status is an error.
 */
#include "platform/numerics/FrequencyTable.h"

#include <algorithm>
#include <cmath>

namespace platform::numerics {

FrequencyTable frequencyTable(std::span<const double> observations, std::span<const double> boundaries) {
    FrequencyTable table;
    if (observations.empty()) {
        table.status = Status::invalidArgument("there are no observations");
        return table;
    }
    if (boundaries.empty()) {
        table.status = Status::invalidArgument("at least two classes are needed");
        return table;
    }
    for (std::size_t j = 0; j < boundaries.size(); ++j) {
        if (!std::isfinite(boundaries[j]) || (j > 0 && !(boundaries[j] > boundaries[j - 1]))) {
            table.status = Status::invalidArgument("the class boundaries must be finite and strictly increasing");
            return table;
        }
    }
    // NaN would pass lower_bound unnoticed and land in class 0, since no boundary compares below
    // it. Infinities are accepted and fall into the first or last class.
    if (std::any_of(observations.begin(), observations.end(), [](double v) { return std::isnan(v); })) {
        table.status = Status::invalidArgument("an observation is missing (NaN)");
        return table;
    }
    table.counts.assign(boundaries.size() + 1, 0.0);
    for (double v : observations) {
        // The first boundary at or above v closes v's class.
        const auto cls = std::lower_bound(boundaries.begin(), boundaries.end(), v) - boundaries.begin();
        // With boundaries {1, 2}, v = 1 gives index 0, v = 1.5 gives 1, and v = 3 gives 2, the
        // extra last class.
        table.counts[static_cast<std::size_t>(cls)] += 1.0;
    }
    return table;
}

}  // namespace platform::numerics
