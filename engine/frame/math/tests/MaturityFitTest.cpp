/*
 * Checks the fit of strength against age with the curve Su * exp(-(tau / t)^beta). CAMFUNC
 * supplies the residuals and CAMJACOB their derivatives, and both are tested directly before
 * MATURFIT, which returns the three parameters. Exact data made with strength() must give its
 * parameters back, and input that cannot be fitted must leave the caller's values as they were.
 */
#include "engine/frame/math/MaturityFit.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

class MaturityFitTest : public MathTest {};

constexpr const char* kFailure = "error in fitting maturity data - check and throw out outliers";

// The model written out independently of the code under test. At t = tau the strength is Su / e
// whatever beta is.
double strength(double Su, double tau, double beta, double t) { return Su * std::exp(-std::pow(tau / t, beta)); }

// Residuals are model minus data: at t = tau = 10 that is 1000 / e - 300 = 67.879. The Jacobian is
// column-major in the order Su, tau, beta, so with leading dimension 4 the columns start at J[0],
// J[4] and J[8]. At t = tau the beta derivative vanishes because it carries the factor ln(tau / t)
// = 0; the second point, J[9], has a nonzero one.
TEST_F(MaturityFitTest, ResidualAndJacobianAtThePoint) {
    const std::vector<double> t{10.0, 20.0}, S{300.0, 300.0};
    const maturity_points points{t, S};
    const std::vector<double> p{1000.0, 10.0, 1.0};
    std::vector<double> f(2);
    CAMFUNC(points, p, f);
    EXPECT_NEAR(f[0], 67.879441, 5e-7);
    EXPECT_NEAR(f[1], 1000.0 * std::exp(-0.5) - 300.0, 1e-9);

    std::vector<double> J(3 * 4, -1.0);  // leading dimension 4, two rows used
    CAMJACOB(points, 2, p, J, 4);
    EXPECT_NEAR(J[0], 0.36787944, 5e-9);
    EXPECT_NEAR(J[4], -36.787944, 5e-7);
    EXPECT_NEAR(J[8], 0.0, 1e-12);
    EXPECT_NEAR(J[9], 210.20751, 5e-6);
    EXPECT_EQ(J[2], -1.0);  // rows past m are not written
}

TEST_F(MaturityFitTest, JacobianMatchesDifferencesOfTheResiduals) {
    const std::vector<double> t{5.0, 30.0, 300.0}, S{100.0, 900.0, 2500.0};
    const maturity_points points{t, S};
    const std::vector<double> p{3000.0, 40.0, 0.7};
    std::vector<double> J(9);
    CAMJACOB(points, 3, p, J, 3);
    for (std::size_t j = 0; j < 3; ++j) {
        std::vector<double> up = p, down = p, fu(3), fd(3);
        // A step relative to the parameter suits values as different as 3000 and 0.7. Central
        // differences keep the error of second order in h, well inside the tolerance below.
        const double h = 1e-6 * p[j];
        up[j] += h;
        down[j] -= h;
        CAMFUNC(points, up, fu);
        CAMFUNC(points, down, fd);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(J[j * 3 + i], (fu[i] - fd[i]) / (2 * h), 1e-5 * (1.0 + std::abs(J[j * 3 + i])));
    }
}

TEST_F(MaturityFitTest, RecoversTheParametersOfExactData) {
    // The ages run from below tau to far above it, so the strengths go from about 524 at 12 to
    // about 4057 at 2000. That spread pins down all three parameters.
    const std::vector<double> t{12.0, 24.0, 72.0, 168.0, 336.0, 672.0, 2000.0};
    std::vector<double> S;
    for (double age : t) S.push_back(strength(4200.0, 30.0, 0.8, age));
    double Su = 0.0, tau = 0.0, beta = 0.0;
    ASSERT_EQ(MATURFIT(static_cast<int32_t>(t.size()), t, S, Su, tau, beta), 1) << message();
    EXPECT_FALSE(ORF_ERR());
    EXPECT_NEAR(Su, 4200.0, 1e-3);
    EXPECT_NEAR(tau, 30.0, 1e-5);
    EXPECT_NEAR(beta, 0.8, 1e-7);
}

TEST_F(MaturityFitTest, UsesOnlyTheFirstNPoints) {
    const std::vector<double> t{12.0, 24.0, 72.0, 168.0, 336.0, 5.0};
    std::vector<double> S;
    for (double age : t) S.push_back(strength(3000.0, 20.0, 1.2, age));
    // The sixth strength is wildly off the curve, so reading it would pull Su away from 3000.
    S.back() = -1e6;  // beyond n: never read
    double Su = 0.0, tau = 0.0, beta = 0.0;
    ASSERT_EQ(MATURFIT(5, t, S, Su, tau, beta), 1) << message();
    EXPECT_NEAR(Su, 3000.0, 1e-3);
}

// The failures share one message and code, whether the input is refused or the solver reports the
// problem. Two points cannot fix three parameters, and an age of zero or below makes tau / t
// infinite or negative, for which the power is of no use.
TEST_F(MaturityFitTest, FailuresKeepThePreviousParameters) {
    const std::vector<double> good_t{12.0, 24.0, 72.0, 168.0};
    const std::vector<double> good_S{1500.0, 2200.0, 3100.0, 3600.0};
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int32_t n;
        std::vector<double> t, S;
    } table[] = {
        {"two points", 2, {12.0, 24.0}, {1500.0, 2200.0}},
        {"no points", 0, {}, {}},
        {"arrays shorter than n", 5, good_t, good_S},
        {"an age of zero", 4, {0.0, 24.0, 72.0, 168.0}, good_S},
        {"a negative age", 4, {12.0, -24.0, 72.0, 168.0}, good_S},
        {"a NaN strength (reported by the solver)", 4, good_t, {1500.0, kNaN, 3100.0, 3600.0}},
        // The solver reports residuals it cannot work with.
        {"an infinite strength", 4, good_t, {1500.0, 2200.0, std::numeric_limits<double>::infinity(), 3600.0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ERRHNDLR_INI();
        leave_trail("resp_preprocess");
        // Distinct nonzero presets, so that a parameter overwritten or swapped on failure would
        // show.
        double Su = 1.0, tau = 2.0, beta = 3.0;
        EXPECT_EQ(MATURFIT(row.n, row.t, row.S, Su, tau, beta), 3);
        // The routine's name is appended once to the caller's trail, which is kept.
        expect_failure(kFailure, 101, "resp_preprocess/maturfit");
        EXPECT_EQ(Su, 1.0);
        EXPECT_EQ(tau, 2.0);
        EXPECT_EQ(beta, 3.0);
    }
}

}  // namespace
}  // namespace orfkv3::testing
