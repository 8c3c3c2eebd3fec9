/*
 * Runs polynomialFit on small data sets and compares the returned status, fitted degree,
 * coefficients and statistics with values known exactly or worked out in the test. Coefficients
 * come back in ascending powers, and evaluate turns them into ordinates again where the fitted
 * curve itself is checked. Exact polynomials and a closed-form line cover ordinary fits; tables of
 * degenerate, missing and invalid input cover the reported conditions. Tolerances vary with how
 * much round-off each problem allows.
 */
#include "platform/numerics/PolynomialFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform::numerics {
namespace {

// Marks a missing coordinate: the fit is expected to drop and count such a point, unlike infinity,
// which it refuses.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sums c[k] * x^k, lowest power first, carrying the power along instead of calling pow. With c =
// {1, 2} and x = 3 it gives 1 + 2 * 3 = 7; an empty c gives 0.
double evaluate(const std::vector<double>& c, double x) {
    double v = 0.0, power = 1.0;
    for (double ck : c) {
        v += ck * power;
        power *= x;
    }
    return v;
}

// The degrees the curve-fitting routine picks for n points; data on a polynomial of exactly
// that degree are fitted without a condition and reproduced.
TEST(PolynomialFit, ReproducesPolynomialsAtTheDegreesOfTheCurveFitTable) {
    struct Case {
        int n;
        int degree;
    };
    // From three to ten points at least one residual degree of freedom remains: n = 10 with degree
    // 8 has 9 coefficients and 1 left over. Two points leave none, and from n = 10 on the degree
    // stays at 8.
    const Case cases[] = {{2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}, {10, 8}, {12, 8}, {30, 8}};
    for (const auto& c : cases) {
        std::vector<double> truth;
        // Signs alternate and sizes shrink by powers of 3: 1, -0.5, 2/9 and so on. No coefficient
        // is zero, so the true degree equals c.degree and the relative tolerance below never
        // collapses to zero.
        for (int k = 0; k <= c.degree; ++k) truth.push_back((k % 2 ? -1.0 : 1.0) * (1.0 + 0.5 * k) / std::pow(3.0, k));
        std::vector<double> x, y;
        for (int i = 0; i < c.n; ++i) {
            // Starting with 7.0 makes the division floating point; n is at least 2 in the table,
            // so n - 1 is not zero.
            x.push_back(0.5 + 7.0 * i / (c.n - 1));  // abscissae from 0.5 to 7.5
            y.push_back(evaluate(truth, x.back()));
        }
        const PolynomialFit fit = polynomialFit(x, y, c.degree);
        ASSERT_TRUE(fit.status.ok()) << "n=" << c.n << ": " << fit.status.message;
        EXPECT_EQ(fit.fittedDegree, c.degree);
        // Stops the test before the loop below could index past the end of a short vector.
        ASSERT_EQ(fit.coefficients.size(), static_cast<std::size_t>(c.degree + 1));
        for (int k = 0; k <= c.degree; ++k)
            EXPECT_NEAR(fit.coefficients[static_cast<std::size_t>(k)], truth[static_cast<std::size_t>(k)],
                        1e-7 * std::abs(truth[static_cast<std::size_t>(k)]))
                << "n=" << c.n << " k=" << k;
        for (double xi : x) EXPECT_NEAR(evaluate(fit.coefficients, xi), evaluate(truth, xi), 1e-9);
    }
}

// Least squares against the closed form of the straight line and against the statistics'
// own definitions, computed here from the data.
TEST(PolynomialFit, StraightLineMatchesTheClosedFormAndItsStatistics) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6};
    const std::vector<double> y = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The divisor 6 is the number of points, so it must change together with the data.
        mx += x[i] / 6;
        my += y[i] / 6;
    }
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    // Here sxx = 17.5 and sxy = 35.35, so the slope is 2.02 and the intercept 7.05 - 2.02 * 3.5 =
    // -0.02.
    const double slope = sxy / sxx;
    const double intercept = my - slope * mx;
    const PolynomialFit fit = polynomialFit(x, y, 1);
    ASSERT_TRUE(fit.status.ok());
    EXPECT_NEAR(fit.coefficients[0], intercept, 1e-13);
    EXPECT_NEAR(fit.coefficients[1], slope, 1e-13);
    // The positions are part of the contract checked here: means of x and y, their variances with
    // divisor n - 1, percentage of variation explained, regression degrees of freedom and sum of
    // squares, then the same pair for the error, and last the missing count.
    const auto s = fit.statistics.asVector();
    const double ssr = slope * sxy;
    EXPECT_NEAR(s[0], mx, 1e-14);
    EXPECT_NEAR(s[1], my, 1e-14);
    EXPECT_NEAR(s[2], sxx / 5, 1e-13);
    EXPECT_NEAR(s[3], syy / 5, 1e-13);
    EXPECT_NEAR(s[4], 100 * ssr / syy, 1e-11);
    EXPECT_EQ(s[5], 1.0);
    EXPECT_NEAR(s[6], ssr, 1e-12);
    // Error degrees of freedom: 6 points less 2 coefficients.
    EXPECT_EQ(s[7], 4.0);
    EXPECT_NEAR(s[8], syy - ssr, 1e-12);
    EXPECT_EQ(s[9], 0.0);
    // Sequential sums of squares: the mean, then the slope adjusted for the mean.
    EXPECT_NEAR(fit.sequentialSumsOfSquares[0], 6 * my * my, 1e-10);
    EXPECT_NEAR(fit.sequentialSumsOfSquares[1], ssr, 1e-11);
}

// With no residual degrees of freedom the fit must still succeed without a warning. The line is -3
// + 2x.
TEST(PolynomialFit, TwoPointsGiveTheLineThroughThem) {
    const std::vector<double> x = {2, 5};
    const std::vector<double> y = {1, 7};
    const PolynomialFit fit = polynomialFit(x, y, 1);
    ASSERT_TRUE(fit.status.ok());
    EXPECT_NEAR(evaluate(fit.coefficients, 2), 1, 1e-14);
    EXPECT_NEAR(evaluate(fit.coefficients, 5), 7, 1e-14);
}

// The conditions a caller turns into its failure, with the degree actually fitted.
TEST(PolynomialFit, ReportsTheConditionsOfDegenerateData) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
        int degree;
        Condition condition;
        Severity severity;
        // -1 means that no polynomial was fitted, not even a constant.
        int fittedDegree;
        std::vector<double> coefficients;  // expected, when a fit is made
    };
    // The coefficient vector has degree + 1 entries even when less is fitted, with zeros in the
    // unused places. In "two distinct x" the ordinates average 2 at x = 1 and 6 at x = 2, which
    // gives -2 + 4x and a zero quadratic term. An exact fit is a warning only below the requested
    // degree, so three points on a line at degree 1 raise no condition. Equal x values are fatal
    // for degree 1 but fine for degree 0, where the result is the mean.
    const Case cases[] = {
        {"all x equal", {3, 3, 3}, {1, 2, 3}, 1, Condition::AllXEqual, Severity::Fatal, -1, {0, 0}},
        {"one point, degree 1", {3}, {1}, 1, Condition::AllXEqual, Severity::Fatal, -1, {0, 0}},
        {"two distinct x, degree 2",
         {1, 1, 2, 2},
         {1, 3, 5, 7},
         2,
         Condition::TooFewDistinctX,
         Severity::Warning,
         1,
         {-2, 4, 0}},
        {"all y equal", {1, 2, 3, 4}, {5, 5, 5, 5}, 2, Condition::AllYEqual, Severity::Warning, 0, {5, 0, 0}},
        {"four points on a line, degree 2",
         {1, 2, 3, 4},
         {3, 5, 7, 9},
         2,
         Condition::LowerDegreeExactFit,
         Severity::Warning,
         1,
         {1, 2, 0}},
        {"three points on a line, degree 1", {1, 2, 3}, {3, 5, 7}, 1, Condition::None, Severity::None, 1, {1, 2}},
        {"one point, degree 0", {3}, {4}, 0, Condition::None, Severity::None, 0, {4}},
        {"all x equal, degree 0", {3, 3}, {4, 6}, 0, Condition::None, Severity::None, 0, {5}},
    };
    for (const auto& c : cases) {
        const PolynomialFit fit = polynomialFit(c.x, c.y, c.degree);
        EXPECT_EQ(fit.status.condition, c.condition) << c.name << ": " << fit.status.message;
        EXPECT_EQ(fit.status.severity, c.severity) << c.name;
        EXPECT_EQ(fit.fittedDegree, c.fittedDegree) << c.name;
        ASSERT_EQ(fit.coefficients.size(), c.coefficients.size()) << c.name;
        for (std::size_t k = 0; k < c.coefficients.size(); ++k)
            EXPECT_NEAR(fit.coefficients[k], c.coefficients[k], 1e-12) << c.name << " k=" << k;
    }
}

// One NaN in either coordinate removes the whole pair. What remains is (1, 3), (2, 5) and (4, 9),
// all on 1 + 2x.
TEST(PolynomialFit, PointsWithNaNAreLeftOutAndCounted) {
    const std::vector<double> x = {1, 2, kNaN, 3, 4};
    const std::vector<double> y = {3, 5, 1, kNaN, 9};
    const PolynomialFit fit = polynomialFit(x, y, 1);
    ASSERT_TRUE(fit.status.ok());
    EXPECT_EQ(fit.statistics.missingCount, 2);
    EXPECT_EQ(fit.statistics.asVector()[9], 2.0);
    EXPECT_NEAR(fit.coefficients[0], 1, 1e-13);
    EXPECT_NEAR(fit.coefficients[1], 2, 1e-13);

    // Two abscissae are paired with the first two of five ordinates, so the count is 2 although y
    // also holds a NaN further on.
    const std::vector<double> allMissing = {kNaN, kNaN};
    const PolynomialFit none = polynomialFit(allMissing, y, 1);
    EXPECT_EQ(none.status.condition, Condition::NoValidData);
    EXPECT_EQ(none.statistics.missingCount, 2);
}

TEST(PolynomialFit, RejectsInputItCannotFit) {
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {1, 2, 3};
    const std::vector<double> shortY = {1, 2};
    // Infinity is not treated as missing: one infinite abscissa rejects the whole call.
    const std::vector<double> infinite = {1, std::numeric_limits<double>::infinity(), 3};
    const std::vector<double> empty;
    EXPECT_EQ(polynomialFit(empty, empty, 1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(polynomialFit(x, y, -1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(polynomialFit(x, y, kMaxPolynomialDegree + 1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(polynomialFit(x, shortY, 1).status.condition, Condition::InvalidArgument);
    const PolynomialFit inf = polynomialFit(infinite, y, 1);
    EXPECT_EQ(inf.status.condition, Condition::InvalidArgument);
    EXPECT_EQ(inf.status.severity, Severity::Terminal);
}

// A longer y array is allowed: only the first n values are read.
TEST(PolynomialFit, ReadsOnlyAsManyOrdinatesAsAbscissae) {
    const std::vector<double> x = {0, 1, 2};
    // The NaN would raise the missing count and 1e300 would ruin the slope if either were read.
    const std::vector<double> y = {1, 3, 5, kNaN, 1e300};
    const PolynomialFit fit = polynomialFit(x, y, 1);
    ASSERT_TRUE(fit.status.ok());
    EXPECT_EQ(fit.statistics.missingCount, 0);
    EXPECT_NEAR(fit.coefficients[1], 2, 1e-13);
}

// Large abscissae far from zero: the scaled basis keeps a quadratic fit accurate where raw
// normal equations would lose most digits.
TEST(PolynomialFit, StaysAccurateForAbscissaeFarFromZero) {
    std::vector<double> x, y;
    for (int i = 0; i < 9; ++i) {
        const double xi = 1.0e4 + i;
        x.push_back(xi);
        // The offset u runs from 0 to 8 and is exact, so y is generated without the cancellation
        // that powers of 1e4 would bring.
        const double u = xi - 1.0e4;
        // The alternating 1e-3 keeps the points off an exact quadratic, so the residuals are real
        // and the tolerance below has to exceed them.
        y.push_back(2.0 - 0.5 * u + 0.25 * u * u + (i % 2 ? 1e-3 : -1e-3));
    }
    const PolynomialFit fit = polynomialFit(x, y, 2);
    ASSERT_TRUE(fit.status.ok());
    // In raw powers the terms at x = 1e4 are near 2.5e7, -5e7 and 2.5e7 and cancel to about 2. The
    // round-off this leaves is still far below 2e-3.
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(evaluate(fit.coefficients, x[i]), y[i], 2e-3);
    // Shifting the origin changes the lower coefficients but not the leading one, so it can be
    // compared directly with 0.25.
    EXPECT_NEAR(fit.coefficients[2], 0.25, 1e-4);
}

}  // namespace
}  // namespace platform::numerics
