#pragma once
// Symmetric positive definite band systems, solved by LAPACK's band Cholesky factorisation
// (dpbtrf, dpbtrs through LAPACKE).
#include <span>

#include "platform/numerics/Status.h"

namespace platform::numerics {

// Solves A x = b for a symmetric positive definite band matrix A of the given order with
// `subdiagonals` diagonals on each side of the main one. `band` holds the lower half column by
// column, subdiagonals + 1 values a column: band[j (subdiagonals + 1) + (i - j)] = A(i, j) for
// j <= i <= j + subdiagonals (the same array read row by row is the upper half, diagonal first).
// On success `band` holds the Cholesky factor and `rhs` (order values) the solution. A matrix
// that is not positive definite gives NotPositiveDefinite, a solution that is not finite (a NaN
// or infinity in the system) NonFiniteSolution; both leave `rhs` as it was.
Status solveBandCholesky(std::span<double> band, int order, int subdiagonals, std::span<double> rhs);

}  // namespace platform::numerics
