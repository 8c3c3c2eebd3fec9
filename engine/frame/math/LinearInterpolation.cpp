/*
 * Looks up each query in a table with ascending x, holding the end values outside it, and returns
 * 1 even for an empty table, whose results are 0.
 */
#include "engine/frame/math/LinearInterpolation.h"

#include <algorithm>
#include <cmath>

namespace orfkv3 {

namespace {

// The value of the table at v; 0 when no interval decides.
double interpolate(std::span<const double> y, std::span<const double> x, double v) {
    const std::size_t n = x.size();
    if (v < x[0]) return y[0];
    if (v > x[n - 1]) return y[n - 1];
    if (n == 1) return y[0];
    for (std::size_t i = 1; i < n; ++i) {
        // Snapping to a table point comes before the division and returns its y unchanged.
        if (std::abs(x[i] - v) < kInterpolationSnap) return y[i];
        if (std::abs(x[i - 1] - v) < kInterpolationSnap) return y[i - 1];
        // Between (0, 20) and (10, 40), v = 4 gives 20 + 4 * 20 / 10 = 28.
        if (x[i] - v > 0.0) return y[i - 1] + (v - x[i - 1]) * (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    }
    // A NaN query ends here, as its comparisons are all false.
    return 0.0;
}

}  // namespace

int32_t LINR_INTPOL(std::span<const double> y, std::span<const double> x, std::span<const double> q,
                    std::span<double> r) {
    std::fill(r.begin(), r.end(), 0.0);
    const std::size_t n = std::min(x.size(), y.size());
    if (n == 0) return 1;
    const std::size_t m = std::min(q.size(), r.size());
    for (std::size_t j = 0; j < m; ++j) r[j] = interpolate(y.first(n), x.first(n), q[j]);
    return 1;
}

}  // namespace orfkv3
