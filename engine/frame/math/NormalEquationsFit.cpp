/*
 * Fits a polynomial by solving the normal equations directly. POLYFIT_LSQ checks its arguments,
 * subtracts the means and lets CORSSP build and invert the normal matrix; MXMUL turns the inverse
 * and the right-hand side into coefficients, and FITY evaluates error and grid in centred
 * coordinates. The means are then added back and the polynomial is re-expanded in powers of x.
 * Centring keeps the power sums smaller, which matters because they reach degree 2 * NC - 2. The
 * helpers rely on POLYFIT_LSQ having bounded NC and the array lengths.
 */
#include "engine/frame/math/NormalEquationsFit.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace orfkv3 {

namespace {

using Index = std::size_t;

Index at(Index i, Index j, Index ld) { return j * ld + i; }

// p(u) = sum c[k] u^k by Horner's rule from the highest power down.
double horner(std::span<const double> c, double u) {
    double value = 0.0;
    for (Index k = c.size(); k-- > 0;) value = value * u + c[k];
    return value;
}

}  // namespace

// Each step takes the largest entry outside the used rows and columns, moves it to the diagonal by
// a row swap and clears the rest of its column, building the inverse in the same storage. Example:
// rows (0, 2), (4, 0) pivot on 4 after a swap and then on 2, so DET is -1 * 4 * 2 = -8 and the
// inverse has rows (0, 1/4), (1/2, 0).
void MXINV(int32_t K, std::span<double> A, double& DET) {
    const auto k = static_cast<Index>(K);
    std::vector<bool> used(k, false);
    std::vector<std::pair<Index, Index>> swaps;
    swaps.reserve(k);
    DET = 1.0;
    for (Index step = 0; step < k; ++step) {
        double best = -1.0;
        Index r = 0, c = 0;
        for (Index i = 0; i < k; ++i) {
            if (used[i]) continue;
            for (Index j = 0; j < k; ++j) {
                if (used[j]) continue;
                const double magnitude = std::abs(A[at(i, j, k)]);
                if (magnitude > best) {
                    best = magnitude;
                    r = i;
                    c = j;
                }
            }
        }
        if (!(best > 0.0)) {  // singular (or not a number): no pivot to divide by
            DET = 0.0;
            return;
        }
        used[c] = true;
        if (r != c) {
            DET = -DET;
            for (Index j = 0; j < k; ++j) std::swap(A[at(r, j, k)], A[at(c, j, k)]);
        }
        swaps.emplace_back(r, c);
        const double q = A[at(c, c, k)];
        DET *= q;
        // With q saved, the pivot's place is set to 1 so that scaling the row leaves 1 / q there;
        // likewise the entries zeroed below end as -t / q, so the inverse's column replaces the
        // eliminated one.
        A[at(c, c, k)] = 1.0;
        for (Index j = 0; j < k; ++j) A[at(c, j, k)] *= 1.0 / q;
        for (Index l = 0; l < k; ++l) {
            if (l == c) continue;
            const double t = A[at(l, c, k)];
            A[at(l, c, k)] = 0.0;
            for (Index j = 0; j < k; ++j) A[at(l, j, k)] -= t * A[at(c, j, k)];
        }
    }
    // Row swaps made during elimination become column swaps of the inverse. They are undone last
    // to first, since another order can misplace columns when swaps overlap.
    for (Index s = swaps.size(); s-- > 0;) {
        const auto [r, c] = swaps[s];
        if (r == c) continue;
        for (Index i = 0; i < k; ++i) std::swap(A[at(i, r, k)], A[at(i, c, k)]);
    }
}

void MXMUL(int32_t L, int32_t M, int32_t K, std::span<const double> A, std::span<const double> B, std::span<double> C) {
    const auto l = static_cast<Index>(L), m = static_cast<Index>(M), kk = static_cast<Index>(K);
    for (Index i = 0; i < l; ++i)
        for (Index k = 0; k < kk; ++k) {
            double sum = 0.0;
            for (Index j = 0; j < m; ++j) sum += A[at(i, j, l)] * B[at(j, k, m)];
            C[at(i, k, l)] = sum;
        }
}

void CORSSP(int32_t N, std::span<const double> xc, std::span<const double> yc, int32_t NC, std::span<double> A,
            std::span<double> B, int32_t& IERR) {
    const auto nc = static_cast<Index>(NC);
    std::array<double, 2 * kMaxFitCoefficients - 1> S{};
    std::array<double, 2 * kMaxFitCoefficients - 1> P{};
    for (Index k = 0; k < nc; ++k) B[k] = 0.0;
    for (Index i = 0; i < static_cast<Index>(N); ++i) {
        P[0] = 1.0;
        for (Index k = 1; k < 2 * nc - 1; ++k) P[k] = P[k - 1] * xc[i];
        for (Index k = 0; k < 2 * nc - 1; ++k) S[k] += P[k];
        for (Index k = 0; k < nc; ++k) B[k] += yc[i] * P[k];
    }
    // Entry (j, k) is the sum of xc^(j + k), so 2 * NC - 1 sums fill the whole symmetric matrix: 5
    // sums for the 9 entries of NC = 3.
    for (Index j = 0; j < nc; ++j)
        for (Index k = 0; k < nc; ++k) A[at(j, k, nc)] = S[j + k];
    double det = 0.0;
    MXINV(NC, A, det);
    // The negated test also catches a NaN determinant. IERR is written only on failure, so the
    // caller has to set it to kFitOk beforehand.
    if (!(det > 0.0)) IERR = kFitSingular;
}

void FITY(int32_t N, std::span<const double> xc, std::span<const double> yc, int32_t NC, std::span<const double> c,
          int32_t NPT, double& MSE, std::span<double> XG, std::span<double> YG) {
    const auto n = static_cast<Index>(N);
    const std::span<const double> coefficients = c.first(static_cast<Index>(NC));
    double sum = 0.0;
    double lowest = 1e300, highest = -1e300;
    for (Index i = 0; i < n; ++i) {
        const double residual = yc[i] - horner(coefficients, xc[i]);
        sum += residual * residual;
        if (xc[i] < lowest) lowest = xc[i];
        if (xc[i] > highest) highest = xc[i];
    }
    MSE = sum / static_cast<double>(N);
    // One grid point sits at the first abscissa.
    const double h = NPT > 1 ? (highest - lowest) / static_cast<double>(NPT - 1) : 0.0;
    for (Index g = 0; g < static_cast<Index>(NPT); ++g) {
        XG[g] = xc[0] + static_cast<double>(g) * h;
        YG[g] = horner(coefficients, XG[g]);
    }
}

void POLYFIT_LSQ(int32_t NPT, int32_t NC, int32_t N, std::span<const double> x, std::span<const double> y,
                 std::span<double> COEF, double& MSE, std::span<double> XG, double& XMEAN, std::span<double> YG,
                 double& YMEAN, int32_t& IERR) {
    IERR = kFitOk;
    if (NC < 2 || NC > kMaxFitCoefficients) {
        IERR = kFitBadCoefficientCount;
        return;
    }
    const auto n = static_cast<Index>(N), nc = static_cast<Index>(NC), npt = static_cast<Index>(NPT);
    if (N < 1 || NPT < 0 || x.size() < n || y.size() < n || COEF.size() < nc || XG.size() < npt || YG.size() < npt) {
        IERR = kFitBadArguments;
        return;
    }

    double sx = 0.0, sy = 0.0;
    for (Index i = 0; i < n; ++i) sx += x[i];
    for (Index i = 0; i < n; ++i) sy += y[i];
    const double xmean = sx / static_cast<double>(N);
    const double ymean = sy / static_cast<double>(N);
    XMEAN = xmean;
    YMEAN = ymean;
    std::vector<double> xc(n), yc(n);
    for (Index i = 0; i < n; ++i) {
        xc[i] = x[i] - xmean;
        yc[i] = y[i] - ymean;
    }

    std::array<double, kMaxFitCoefficients * kMaxFitCoefficients> A{};
    std::array<double, kMaxFitCoefficients> B{};
    CORSSP(N, xc, yc, NC, A, B, IERR);
    if (IERR != kFitOk) return;
    std::array<double, kMaxFitCoefficients> c{};
    MXMUL(NC, NC, 1, A, B, c);

    FITY(N, xc, yc, NC, c, NPT, MSE, XG, YG);
    for (Index g = 0; g < npt; ++g) {
        XG[g] += xmean;
        YG[g] += ymean;
    }

    // Back to powers of x: COEF(k) = sum over j >= k of c(j) C(j, k) (-xmean)^(j - k), by Horner's
    // rule in -xmean; the binomial row holds C(i + k, k) after k running-sum updates.
    std::array<double, kMaxFitCoefficients> binomial{};
    binomial.fill(1.0);
    // Points (1, 3), (2, 5), (3, 7) have means 2 and 5 and c = (0, 2): COEF[1] is 2, and COEF[0]
    // is 2 * -2 + 0 = -4, plus ymean 5 gives 1, so y = 1 + 2x.
    for (Index k = 0; k < nc; ++k) {
        double sum = 0.0;
        for (Index j = nc; j-- > k;) sum = sum * -xmean + c[j] * binomial[j - k];
        COEF[k] = sum;
        // Ascending i matters: each entry adds its already updated left neighbour, turning 1, 1, 1
        // into 1, 2, 3 and then 1, 3, 6.
        for (Index i = 1; i < nc; ++i) binomial[i] += binomial[i - 1];
    }
    COEF[0] += ymean;
}

}  // namespace orfkv3
