#pragma once
// Piecewise-linear reading of a table at query abscissae.
#include <cstdint>
#include <span>

namespace orfkv3 {

// Snap tolerance of LINR_INTPOL: a query this close to a table abscissa takes its ordinate.
inline constexpr double kInterpolationSnap = 2.220446049250313e-14;

// Reads the table (x ascending, ordinates y) at every q[j] into r[j]: the end values outside
// the table, a table ordinate within the snap tolerance of its abscissa, linear in between;
// a query no interval decides (NaN) gives 0. The table is the points that have both
// coordinates; queries without a result slot are not read. Always returns 1 and leaves the
// error state alone.
int32_t LINR_INTPOL(std::span<const double> y, std::span<const double> x, std::span<const double> q,
                    std::span<double> r);

}  // namespace orfkv3
