/*
 * Checks a bounded least-squares solver, which gets its residuals and Jacobian through callbacks,
 * against problems whose answers are known in advance. Most tests go through one helper model that
 * fixes the start and the bounds, so a test there only chooses its data and, at times, the
 * options. The model's own derivatives are checked first, because the later fits depend on them.
 * The rest covers bounds that hold the solution, evaluation limits, a false Jacobian and refused
 * input, where the status must name the problem.
 */
#include "platform/numerics/BoundedLeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform::numerics {
namespace {

// The strength-maturity model S(t) = p1 exp(-(p2 / t)^p3), the maturity fit's test problem.
struct MaturityModel {
    // Times and measured values, index by index. Both must have the same length, since the loops
    // run over t and read s at the same index.
    std::vector<double> t, s;

    // Writes model minus measurement. The sign matters to the Jacobian below, which is the
    // derivative of the model itself.
    void residuals(std::span<const double> p, std::span<double> f) const {
        for (std::size_t i = 0; i < t.size(); ++i) f[i] = p[0] * std::exp(-std::pow(p[1] / t[i], p[2])) - s[i];
    }
    // Fills j by columns: the derivative of residual i by parameter k stands at j[k * m + i]. With
    // a = (p2 / t)^p3 the model is p1 e^-a, so each derivative after the first is -p1 e^-a times
    // the derivative of a, which is a p3 / p2 for p2 and a ln(p2 / t) for p3.
    void jacobian(std::span<const double> p, std::span<double> j) const {
        const std::size_t m = t.size();
        for (std::size_t i = 0; i < m; ++i) {
            const double a = std::pow(p[1] / t[i], p[2]);
            const double e = std::exp(-a);
            j[i] = e;
            j[m + i] = -p[0] * (p[2] / p[1]) * a * e;
            j[2 * m + i] = -p[0] * std::log(p[1] / t[i]) * a * e;
        }
    }
    // Runs the solver from one fixed start inside one fixed box. The lower bounds are positive,
    // which keeps p2 / t above zero so that the power and the logarithm stay defined as long as t
    // is positive.
    BoundedLeastSquaresResult fit(const BoundedLeastSquaresOptions& options = {}) const {
        const std::vector<double> start = {1200, 20, 0.6}, lower = {50, 1, 0.01}, upper = {5000, 500, 10};
        // The number of residuals passed here is the number of times, so f has t.size() values and
        // the Jacobian three times as many.
        return boundedLeastSquares([this](auto p, auto f) { residuals(p, f); },
                                   [this](auto p, auto j) { jacobian(p, j); }, static_cast<int>(t.size()), start, lower,
                                   upper, options);
    }
};

// Makes data that the model meets exactly, so the sum of squares at (p1, p2, p3) is zero and a fit
// can be compared with the parameters themselves.
MaturityModel exactData(double p1, double p2, double p3) {
    MaturityModel m;
    m.t = {6, 12, 24, 48, 72, 168, 336, 672};  // hours
    for (double ti : m.t) m.s.push_back(p1 * std::exp(-std::pow(p2 / ti, p3)));
    return m;
}

// The residual and Jacobian values stated for the maturity fit's callbacks, which pin the test
// problem, and a finite-difference check of its Jacobian.
TEST(BoundedLeastSquares, MaturityTestProblemHasTheStatedResidualsAndJacobian) {
    MaturityModel m;
    m.t = {10, 20};
    m.s = {300, 0};
    const std::vector<double> p = {1000, 10, 1};
    std::vector<double> f(2), j(6);
    m.residuals(p, f);
    m.jacobian(p, j);
    // At t = 10 the ratio p2 / t is 1, so the model gives 1000 / e = 367.879 and the residual
    // against 300 is 67.879. The logarithm of 1 makes j[4] zero. At t = 20, a is 0.5 and e^-a is
    // 0.60653, so j[5] = 1000 * 0.693147 * 0.5 * 0.60653 = 210.2075.
    EXPECT_NEAR(f[0], 67.879441, 1e-6);
    EXPECT_NEAR(j[0], 0.36787944, 1e-8);
    EXPECT_NEAR(j[2], -36.787944, 1e-6);
    EXPECT_NEAR(j[4], 0.0, 1e-12);
    EXPECT_NEAR(j[5], 210.20751, 1e-5);
    for (int k = 0; k < 3; ++k) {
        std::vector<double> hi = p, lo = p, fh(2), fl(2);
        // The step is relative because the parameters differ in size: 1e-3 for 1000, 1e-5 for 10
        // and 1e-6 for 1. A fixed step would be too coarse for one or lost in rounding for
        // another.
        const double h = 1e-6 * std::abs(p[static_cast<std::size_t>(k)]);
        hi[static_cast<std::size_t>(k)] += h;
        lo[static_cast<std::size_t>(k)] -= h;
        m.residuals(hi, fh);
        m.residuals(lo, fl);
        // The allowance is 1e-5 of the entry plus 1e-5 absolute; the absolute part is needed for
        // the entry that is zero.
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR((fh[static_cast<std::size_t>(i)] - fl[static_cast<std::size_t>(i)]) / (2 * h),
                        j[static_cast<std::size_t>(2 * k + i)],
                        1e-5 * (1 + std::abs(j[static_cast<std::size_t>(2 * k + i)])));
    }
}

TEST(BoundedLeastSquares, RecoversKnownMaturityParametersFromExactData) {
    struct Case {
        double p1, p2, p3;
    };
    // All four parameter sets lie inside the box of fit(), so no bound keeps the solver from the
    // exact answer.
    const Case cases[] = {{4000, 10, 0.8}, {3000, 30, 1.2}, {4500, 60, 0.5}, {800, 5, 2.0}};
    for (const auto& c : cases) {
        const BoundedLeastSquaresResult r = exactData(c.p1, c.p2, c.p3).fit();
        ASSERT_TRUE(r.status.ok()) << c.p1 << " " << c.p2 << " " << c.p3 << ": " << r.status.message;
        EXPECT_NEAR(r.solution[0], c.p1, 1e-6 * c.p1);
        EXPECT_NEAR(r.solution[1], c.p2, 1e-6 * c.p2);
        EXPECT_NEAR(r.solution[2], c.p3, 1e-6 * c.p3);
        // Bounds the effort as well as the accuracy, so a change that still converges but takes
        // far more steps is noticed.
        EXPECT_LE(r.iterations, 100);
        EXPECT_LE(r.residualEvaluations, 400);
        EXPECT_LE(r.jacobianEvaluations, 100);
    }
}

// With scatter the solution is where the gradient J^T f vanishes, computed here from the
// returned residuals and Jacobian.
TEST(BoundedLeastSquares, NoisyMaturityDataEndAtAStationaryPoint) {
    MaturityModel m = exactData(4000, 10, 0.8);
    // One value for each of the eight times in exactData; a time added there needs a value added
    // here.
    const double noise[] = {35, -20, 15, -40, 25, -10, 30, -25};
    for (std::size_t i = 0; i < m.s.size(); ++i) m.s[i] += noise[i];
    const BoundedLeastSquaresResult r = m.fit();
    ASSERT_TRUE(r.status.ok()) << r.status.message;
    const std::size_t n = m.t.size();
    std::vector<double> f(n), j(3 * n);
    m.residuals(r.solution, f);
    m.jacobian(r.solution, j);
    double fnorm = 0;
    for (double v : f) fnorm += v * v;
    for (int k = 0; k < 3; ++k) {
        double g = 0, jnorm = 0;
        for (std::size_t i = 0; i < n; ++i) {
            g += j[static_cast<std::size_t>(k) * n + i] * f[i];
            jnorm += j[static_cast<std::size_t>(k) * n + i] * j[static_cast<std::size_t>(k) * n + i];
        }
        // Dividing by both norms gives the cosine of the angle between Jacobian column k and the
        // residuals, which does not depend on the units of the parameter. The gradient need only
        // vanish because the solution lies off the bounds; on a bound it may stay non-zero.
        EXPECT_LT(std::abs(g), 1e-5 * std::sqrt(jnorm * fnorm)) << k;
        EXPECT_NEAR(r.residuals[0], f[0], 1e-9);
    }
    EXPECT_NEAR(r.solution[0], 4000, 100);
}

// Scattered data of many kinds must converge cleanly: a false report of non-convergence would
// fail the caller's analysis.
TEST(BoundedLeastSquares, ScatteredMaturityDataConvergeCleanly) {
    // A fixed seed, so each run fits the same data and a failure can be repeated.
    unsigned state = 99;
    auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        // The shift leaves the upper 24 bits of a 32-bit state, and dividing by 2^24 gives a value
        // from -0.5 up to but not including 0.5.
        return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    };
    int fits = 0;
    for (double scatter : {0.001, 0.01, 1.0, 10.0, 50.0, 200.0}) {
        for (int k = 0; k < 25; ++k) {
            // Draws p1 from 2000 to 4500, p2 from 5 to 85 and p3 from 0.4 to 1.6, all within the
            // bounds of fit(). The order of the draws is part of the test data: changing it
            // changes every later case.
            const double p1 = 2000 + 2500 * (uniform() + 0.5), p2 = 5 + 80 * (uniform() + 0.5),
                         p3 = 0.4 + 1.2 * (uniform() + 0.5);
            MaturityModel m = exactData(p1, p2, p3);
            // The scatter is the full width of the band, so 200 moves a value by at most 100
            // either way.
            for (double& s : m.s) s += scatter * uniform();
            const BoundedLeastSquaresResult r = m.fit();
            EXPECT_TRUE(r.status.ok()) << scatter << " " << p1 << " " << p2 << " " << p3 << ": "
                                       << conditionName(r.status.condition) << " after " << r.iterations;
            ++fits;
        }
    }
    // Six scatter widths of 25 fits each.
    EXPECT_EQ(fits, 150);
}

TEST(BoundedLeastSquares, AParameterWhoseOptimumLiesBeyondItsBoundEndsOnTheBound) {
    // The data ask for p1 = 8000, but the box ends at 5000. The comparison below is exact, since
    // the result has to be the bound itself and not a value close to it.
    const BoundedLeastSquaresResult r = exactData(8000, 10, 0.8).fit();
    ASSERT_TRUE(r.status.ok()) << r.status.message;
    EXPECT_EQ(r.solution[0], 5000.0);
    EXPECT_GE(r.solution[1], 1.0);
    EXPECT_LE(r.solution[2], 10.0);
}

// Closed forms: the Rosenbrock function as residuals has its minimum at (1, 1); a bound that
// cuts it off moves the minimum onto the bound, where it can be computed by hand.
TEST(BoundedLeastSquares, SolvesClosedFormProblemsWithAndWithoutActiveBounds) {
    auto residuals = [](std::span<const double> p, std::span<double> f) {
        f[0] = 10 * (p[1] - p[0] * p[0]);
        f[1] = 1 - p[0];
    };
    // Two residuals and two parameters by columns: j[0] and j[1] are the derivatives by p0, j[2]
    // and j[3] those by p1.
    auto jacobian = [](std::span<const double> p, std::span<double> j) {
        j[0] = -20 * p[0];
        j[1] = -1;
        j[2] = 10;
        j[3] = 0;
    };
    const std::vector<double> start = {-1.2, 1.0};
    const std::vector<double> lower = {-5, -5}, upper = {5, 5};
    const BoundedLeastSquaresResult free = boundedLeastSquares(residuals, jacobian, 2, start, lower, upper);
    ASSERT_TRUE(free.status.ok()) << free.status.message;
    EXPECT_NEAR(free.solution[0], 1, 1e-6);
    EXPECT_NEAR(free.solution[1], 1, 2e-6);

    // With p0 <= 0.5 the minimum is p0 = 0.5, p1 = 0.25.
    const std::vector<double> upperCut = {0.5, 5};
    const BoundedLeastSquaresResult bounded = boundedLeastSquares(residuals, jacobian, 2, start, lower, upperCut);
    ASSERT_TRUE(bounded.status.ok()) << bounded.status.message;
    // At p0 = 0.5 the first residual vanishes for p1 = 0.25 and the second stays at 0.5, so the
    // fit ends with a residual that is not zero.
    EXPECT_EQ(bounded.solution[0], 0.5);
    EXPECT_NEAR(bounded.solution[1], 0.25, 1e-6);

    // A start outside the bounds is moved onto them.
    const std::vector<double> outside = {9, -9};
    const BoundedLeastSquaresResult moved = boundedLeastSquares(residuals, jacobian, 2, outside, lower, upperCut);
    ASSERT_TRUE(moved.status.ok()) << moved.status.message;
    EXPECT_EQ(moved.solution[0], 0.5);
}

TEST(BoundedLeastSquares, ReachingALimitIsAProblem) {
    const MaturityModel m = exactData(4000, 10, 0.8);
    struct Case {
        BoundedLeastSquaresOptions options;
        Condition condition;
    };
    // Each of the three option sets lowers one limit and leaves the others at their defaults, so
    // the reported condition shows which limit stopped the fit.
    BoundedLeastSquaresOptions iterations, residuals, jacobians;
    iterations.maxIterations = 2;
    residuals.maxResidualEvaluations = 2;
    jacobians.maxJacobianEvaluations = 2;
    const Case cases[] = {{iterations, Condition::IterationLimit},
                          {residuals, Condition::ResidualEvaluationLimit},
                          {jacobians, Condition::JacobianEvaluationLimit}};
    for (const auto& c : cases) {
        const BoundedLeastSquaresResult r = m.fit(c.options);
        EXPECT_EQ(r.status.condition, c.condition) << conditionName(r.status.condition);
        EXPECT_LE(r.iterations, c.options.maxIterations);
        EXPECT_LE(r.residualEvaluations, c.options.maxResidualEvaluations);
        EXPECT_LE(r.jacobianEvaluations, c.options.maxJacobianEvaluations);
        // A fit stopped by a limit still returns a full set of parameters.
        ASSERT_EQ(r.solution.size(), 3u);
    }
}

// A Jacobian that does not belong to the residuals leads nowhere: the solver must say so
// rather than report a solution.
TEST(BoundedLeastSquares, AWrongJacobianEndsInAReportedProblem) {
    auto residuals = [](std::span<const double> p, std::span<double> f) {
        f[0] = p[0] - 3;
        f[1] = p[0] - 1;
    };
    // The true derivatives are +1. At the start p0 = 0 the residuals are -3 and -1, so this
    // Jacobian gives a gradient of 4 instead of -4 and points away from the minimum at 2: going to
    // -1 raises the sum of squares from 10 to 20.
    auto wrong = [](std::span<const double>, std::span<double> j) {
        j[0] = -1;
        j[1] = -1;
    };
    const std::vector<double> start = {0}, lower = {-10}, upper = {10};
    const BoundedLeastSquaresResult r = boundedLeastSquares(residuals, wrong, 2, start, lower, upper);
    EXPECT_FALSE(r.status.ok());
    EXPECT_NE(r.status.code(), 0);
}

TEST(BoundedLeastSquares, RejectsProblemsItCannotSolve) {
    auto residuals = [](std::span<const double> p, std::span<double> f) {
        for (std::size_t i = 0; i < f.size(); ++i) f[i] = p[0] - static_cast<double>(i);
    };
    auto jacobian = [](std::span<const double>, std::span<double> j) {
        for (double& v : j) v = 1;
    };
    const std::vector<double> one = {0}, lo = {-1}, hi = {1}, two = {0, 0}, lo2 = {-1, -1}, hi2 = {1, 1};
    EXPECT_EQ(boundedLeastSquares(residuals, jacobian, 0, one, lo, hi).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(boundedLeastSquares(residuals, jacobian, 1, two, lo2, hi2).status.condition,
              Condition::InvalidArgument);  // fewer residuals than parameters
    // Lower and upper bounds are exchanged here, and in the next call the lower bounds have two
    // values for one parameter.
    EXPECT_EQ(boundedLeastSquares(residuals, jacobian, 2, one, hi, lo).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(boundedLeastSquares(residuals, jacobian, 2, one, two, hi).status.condition, Condition::InvalidArgument);
    // An empty callback has to be refused through the status, before anything calls it.
    EXPECT_EQ(boundedLeastSquares(nullptr, jacobian, 2, one, lo, hi).status.condition, Condition::InvalidArgument);
    BoundedLeastSquaresOptions zero;
    zero.maxIterations = 0;
    EXPECT_EQ(boundedLeastSquares(residuals, jacobian, 2, one, lo, hi, zero).status.condition,
              Condition::InvalidArgument);

    // The arguments are valid here, so the problem shows only once the residuals are evaluated,
    // and it has a condition of its own.
    auto nan = [](std::span<const double>, std::span<double> f) {
        for (double& v : f) v = std::numeric_limits<double>::quiet_NaN();
    };
    EXPECT_EQ(boundedLeastSquares(nan, jacobian, 2, one, lo, hi).status.condition, Condition::NonFiniteResiduals);
}

}  // namespace
}  // namespace platform::numerics
