#pragma once

#include "platform/numerics/Status.h"

#include <array>
#include <span>
#include <vector>

namespace platform::numerics {

// Statistics of a polynomial fit, over the points without missing values.
struct PolynomialFitStatistics {
    double meanX = 0.0;
    double meanY = 0.0;
    double varianceX = 0.0;  // sample variance (n - 1 denominator); NaN for one point
    double varianceY = 0.0;
    double rSquaredPercent = 0.0;  // NaN when the ordinates have no spread
    double regressionDegreesOfFreedom = 0.0;
    double regressionSumOfSquares = 0.0;
    double errorDegreesOfFreedom = 0.0;
    double errorSumOfSquares = 0.0;
    int missingCount = 0;  // points whose x or y is NaN (left out of the fit)

    // The ten statistics in the library's order; the tenth is the missing count.
    std::array<double, 10> asVector() const;
};

struct PolynomialFit {
    Status status;
    int fittedDegree = -1;  // the degree actually fitted; below the requested one after a warning
    // Coefficients in ascending powers of the raw x, requested degree + 1 of them; entries above
    // the fitted degree are 0. All 0 when no fit could be made.
    std::vector<double> coefficients;
    // Sequential sums of squares, requested degree + 1 of them: entry 0 is the sum of squares
    // due to the mean, entry k that of x^k adjusted for the lower powers.
    std::vector<double> sequentialSumsOfSquares;
    PolynomialFitStatistics statistics;
};

// Unweighted least-squares polynomial of the given degree through the points (x[i], y[i]),
// i < x.size(); y must hold at least x.size() values. Stands in for DRCURV.
// Points with NaN in x or y are left out and counted. The fit is made on a centred and scaled
// abscissa with a rank test taken column by column in ascending powers, then converted back.
// Conditions: InvalidArgument (no points, y too short, negative or excessive degree, an
// infinite value); NoValidData (every point missing); AllXEqual (degree >= 1, fatal);
// TooFewDistinctX, AllYEqual and LowerDegreeExactFit (warnings: the lower degree is fitted).
// A fit that is exact at the requested degree is no problem.
PolynomialFit polynomialFit(std::span<const double> x, std::span<const double> y, int degree);

// The largest degree polynomialFit accepts.
inline constexpr int kMaxPolynomialDegree = 1024;

}  // namespace platform::numerics
