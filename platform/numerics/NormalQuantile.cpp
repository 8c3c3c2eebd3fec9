/*
 * Rejects an argument outside (0, 1) with a failure status and NaN before the quantile itself is
 * computed.
 */
#include "platform/numerics/NormalQuantile.h"

#include "platform/numerics/Distributions.h"

#include <limits>

namespace platform::numerics {

QuantileResult normalQuantile(double p) {
    // Written as a negated range so NaN, which fails both comparisons, is rejected.
    if (!(p > 0.0 && p < 1.0)) {
        return {Status::failure(Condition::ProbabilityOutOfRange, Severity::Terminal,
                                "the probability must lie strictly between 0 and 1"),
                std::numeric_limits<double>::quiet_NaN()};
    }
    return {Status::success(), standardNormalQuantile(p)};
}

}  // namespace platform::numerics
