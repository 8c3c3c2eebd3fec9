/*
 * Fits a polynomial through the numerical library and evaluates it at the requested points within
 * optional limits. POLYCURVFIT zeroes its results, settles the degree, runs the fit and only then
 * overwrites the zeros, which is why a failure return leaves yout at 0. The test for NaN data
 * comes before the status test, so such data is reported with its own code and not as a library
 * error.
 */
#include "engine/frame/math/PolyCurveFit.h"

#include <algorithm>

#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/PolynomialFit.h"

namespace orfkv3 {

namespace {

constexpr std::string_view kRoutine = "polycurvfit";

// The fitted polynomial at v, accumulated term by term from the constant upwards.
double evaluate_ascending(std::span<const double> b, double v) {
    double value = b[0];
    double power = 1.0;
    for (std::size_t k = 1; k < b.size(); ++k) {
        power *= v;
        value += b[k] * power;
    }
    return value;
}

}  // namespace

// 5 points give degree 3, 2 or 3 points give 1, and 10 points already reach 8, so the cap sets in
// without a jump.
int32_t polycurvfit_default_degree(std::size_t n) {
    if (n > 10) return 8;
    return std::max(static_cast<int32_t>(n) - 2, 1);
}

int32_t POLYCURVFIT(std::span<const double> x, std::span<const double> y, std::span<const double> xout,
                    std::span<double> yout, std::optional<double> ylow, std::optional<double> yhigh,
                    std::optional<int32_t> ndeg) {
    std::fill(yout.begin(), yout.end(), 0.0);
    if (yout.size() < xout.size()) return math_fail_logged("fewer results than evaluation points", kRoutine);

    const std::size_t n = x.size();
    if (!ndeg && n == 1) return math_fail_keeping_trail("cannot do curve with one point", kMathLibraryError, kRoutine);
    // No points without ndeg: the library rejects the empty fit.
    const int32_t degree = ndeg ? *ndeg : polycurvfit_default_degree(n);

    const platform::numerics::PolynomialFit fit = platform::numerics::polynomialFit(x, y, degree);
    if (fit.statistics.asVector()[9] > 0.0)
        return math_fail_keeping_trail("x or y data contains NaN", kMathNaNData, kRoutine);
    if (!fit.status.ok() || fit.coefficients.size() != static_cast<std::size_t>(degree) + 1)
        return math_fail_logged("error calling imsl drcurv", kRoutine);

    for (std::size_t i = 0; i < xout.size(); ++i) {
        double value = evaluate_ascending(fit.coefficients, xout[i]);
        // yhigh is applied last and wins if the limits cross: with ylow 10 and yhigh 5, a value of
        // 3 goes to 10 and then to 5.
        if (ylow && value < *ylow) value = *ylow;
        if (yhigh && value > *yhigh) value = *yhigh;
        yout[i] = value;
    }
    return kMathSuccess;
}

}  // namespace orfkv3
