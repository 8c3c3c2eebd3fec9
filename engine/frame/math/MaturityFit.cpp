/*
 * Fits a three-parameter strength-age curve by handing residual and Jacobian callbacks to a
 * bounded least-squares solver. MATURFIT checks counts and ages, trims both arrays to the first n
 * points, and wraps CAMFUNC and CAMJACOB in lambdas that hold those points, so the solver passes
 * parameters only. The two functions must describe the same model: a change to the formula in one
 * needs the matching derivative in the other.
 */
#include "engine/frame/math/MaturityFit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/BoundedLeastSquares.h"

namespace orfkv3 {

namespace {

constexpr std::array<double, 3> kStart{1200.0, 20.0, 0.6};
constexpr std::array<double, 3> kLower{50.0, 1.0, 0.01};
constexpr std::array<double, 3> kUpper{5000.0, 500.0, 10.0};

constexpr std::string_view kFailure = "error in fitting maturity data - check and throw out outliers";

}  // namespace

void CAMFUNC(const maturity_points& points, std::span<const double> p, std::span<double> f) {
    for (std::size_t i = 0; i < f.size(); ++i) {
        // At t = tau the power is 1 for any beta, so the model gives Su / e there, about 441 for
        // Su = 1200.
        const double a = std::pow(p[1] / points.t[i], p[2]);
        f[i] = p[0] * std::exp(-a) - points.S[i];
    }
}

void CAMJACOB(const maturity_points& points, int32_t m, std::span<const double> p, std::span<double> J, int32_t ldj) {
    const auto ld = static_cast<std::size_t>(ldj);
    for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
        const double a = std::pow(p[1] / points.t[i], p[2]);
        const double e = std::exp(-a);
        J[i] = e;
        // Chain rule through a = (tau / t)^beta: da/dtau is a * beta / tau and da/dbeta is a *
        // ln(tau / t), each multiplied by -Su * e.
        J[ld + i] = -p[0] * (p[2] / p[1]) * a * e;
        J[2 * ld + i] = -p[0] * std::log(p[1] / points.t[i]) * a * e;
    }
}

int32_t MATURFIT(int32_t n, std::span<const double> t, std::span<const double> S, double& Su, double& tau,
                 double& beta) {
    constexpr std::string_view kRoutine = "maturfit";
    if (n < 3 || t.size() < static_cast<std::size_t>(n) || S.size() < static_cast<std::size_t>(n))
        return math_fail_keeping_trail(kFailure, kMathLibraryError, kRoutine);
    const maturity_points points{t.first(static_cast<std::size_t>(n)), S.first(static_cast<std::size_t>(n))};
    // An age of 0 would divide by zero and a negative one would put a negative base under pow and
    // log; the comparison is false for NaN, so that is refused too.
    if (!std::all_of(points.t.begin(), points.t.end(), [](double age) { return age > 0.0; }))
        return math_fail_keeping_trail(kFailure, kMathLibraryError, kRoutine);

    const auto residuals = [&points](std::span<const double> p, std::span<double> f) { CAMFUNC(points, p, f); };
    const auto jacobian = [&points, n](std::span<const double> p, std::span<double> J) {
        CAMJACOB(points, n, p, J, n);
    };
    const platform::numerics::BoundedLeastSquaresResult result =
        platform::numerics::boundedLeastSquares(residuals, jacobian, n, kStart, kLower, kUpper);
    if (!result.status.ok() || result.solution.size() != 3)
        return math_fail_keeping_trail(kFailure, kMathLibraryError, kRoutine);
    Su = result.solution[0];
    tau = result.solution[1];
    beta = result.solution[2];
    return kMathSuccess;
}

}  // namespace orfkv3
