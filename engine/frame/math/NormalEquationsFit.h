#pragma once
// Least-squares polynomial fit by the normal equations of the centred data, without the
// numerical library. Matrices are column-major; element (i, j) of a matrix with leading
// dimension ld is at [j * ld + i] (0-based).
#include <cstdint>
#include <span>

namespace orfkv3 {

// Error flags of POLYFIT_LSQ.
inline constexpr int32_t kFitOk = 0;
inline constexpr int32_t kFitBadCoefficientCount = 1;  // NC outside 2..10
inline constexpr int32_t kFitSingular = 2;             // determinant of the normal matrix not above 0
inline constexpr int32_t kFitBadArguments = 3;         // N < 1, NPT < 0, or an array shorter than its count

inline constexpr int32_t kMaxFitCoefficients = 10;

// Fits NC coefficients to the first N points and evaluates the fit at NPT evenly spaced grid
// points from the first abscissa over the range of the data. COEF: ascending powers of x; MSE:
// mean squared residual. IERR 1 or 3 writes nothing else; IERR 2 writes only XMEAN and YMEAN.
void POLYFIT_LSQ(int32_t NPT, int32_t NC, int32_t N, std::span<const double> x, std::span<const double> y,
                 std::span<double> COEF, double& MSE, std::span<double> XG, double& XMEAN, std::span<double> YG,
                 double& YMEAN, int32_t& IERR);

// Power sums of the centred data into the NC x NC normal matrix A and the right-hand side B,
// then A inverted in place; IERR = 2 when the determinant is not above 0 (otherwise untouched).
void CORSSP(int32_t N, std::span<const double> xc, std::span<const double> yc, int32_t NC, std::span<double> A,
            std::span<double> B, int32_t& IERR);

// Inverts the K x K matrix A (leading dimension K) in place by Gauss-Jordan elimination with
// full pivoting and returns its determinant in DET. A singular matrix (no non-zero pivot left)
// stops the elimination with DET = 0 and A partly reduced.
void MXINV(int32_t K, std::span<double> A, double& DET);

// C (L x K) = A (L x M) * B (M x K); leading dimensions L for A and C, M for B.
void MXMUL(int32_t L, int32_t M, int32_t K, std::span<const double> A, std::span<const double> B, std::span<double> C);

// The evaluation step on the centred data xc, yc and centred coefficients c: MSE, and the
// grid XG from xc[0] with the fitted YG (both still centred).
void FITY(int32_t N, std::span<const double> xc, std::span<const double> yc, int32_t NC, std::span<const double> c,
          int32_t NPT, double& MSE, std::span<double> XG, std::span<double> YG);

}  // namespace orfkv3
