#pragma once
// Symmetric positive definite systems by LAPACK's Cholesky factorisations (dpbtrf, dpbtrs,
// dtbtrs, dpotrf, dpotrs through LAPACKE) and BLAS (dsyrk through OpenBLAS's CBLAS): band
// systems, the condensation of a band system onto the equations it is coupled to, and small
// dense systems.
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

// The condensation of the symmetric positive definite system [A C; C^T B] onto its last
// equations: A (order x order) is a band matrix stored as for solveBandCholesky, C the coupling
// (order x count, column-major) and B (count x count, column-major, lower half read). On success
// `band` holds the Cholesky factor L of A, `coupling` W = L^-1 C and `schur` (count x count,
// full) S = B - W^T W; the load of the condensed equations is then b_B - C^T A^-1 b_A.
// NotPositiveDefinite when A is not positive definite.
Status condenseBand(std::span<double> band, int order, int subdiagonals, std::span<double> coupling, int count,
                    std::span<double> schur);

// Solves A x = b with the Cholesky factor of a band matrix A (as solveBandCholesky or
// condenseBand leave it): `rhs` (order values) holds the solution; NonFiniteSolution leaves it
// as it was.
Status solveWithBandFactor(std::span<const double> factor, int order, int subdiagonals, std::span<double> rhs);

// Solves A x = b for a dense symmetric positive definite matrix A (order x order, column-major,
// lower half read), as solveBandCholesky does for a band: `matrix` holds the factor afterwards,
// `rhs` the solution; NotPositiveDefinite and NonFiniteSolution leave `rhs` as it was.
Status solveDenseCholesky(std::span<double> matrix, int order, std::span<double> rhs);

}  // namespace platform::numerics
