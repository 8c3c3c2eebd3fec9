/*
 * Checks POLYCURVFIT, which fits a polynomial to points, evaluates it at other abscissae and
 * optionally clamps the results between two bounds. The degree is either passed in or taken from
 * polycurvfit_default_degree(). Data come from abscissae() and ordinates(), which build points of
 * a known polynomial to compare with. On failure the routine returns 3, sets the result slots to 0
 * and leaves a message, code and trail whose form depends on where the problem was found.
 */
#include "engine/frame/math/PolyCurveFit.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class PolyCurveFitTest : public MathTest {};

// Points of the polynomial with ascending coefficients c at x = 1, 2, ..., n.
std::vector<double> abscissae(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i + 1);
    return x;
}
// Sums the terms with a running power p instead of calling pow: for c = {1, 0, 2} and v = 3 the
// partial sums are 1, 1 and 1 + 2 * 9 = 19.
std::vector<double> ordinates(const std::vector<double>& x, const std::vector<double>& c) {
    std::vector<double> y;
    for (double v : x) {
        double s = 0.0, p = 1.0;
        for (double ck : c) {
            s += ck * p;
            p *= v;
        }
        y.push_back(s);
    }
    return y;
}

// In this table the degree is n - 2, but at least 1 and at most 8. Two points thus get 1 and not
// 0, and from 10 points on the degree stays at 8.
TEST_F(PolyCurveFitTest, DefaultDegreeFollowsThePointCount) {
    const struct {
        std::size_t n;
        int32_t degree;
    } table[] = {{2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}, {10, 8}, {11, 8}, {12, 8}, {40, 8}};
    for (const auto& row : table) EXPECT_EQ(polycurvfit_default_degree(row.n), row.degree) << "n = " << row.n;
}

// Without ndeg, n points of a polynomial of the default degree are fitted exactly, which only
// the default degree (or a higher one) can do.
TEST_F(PolyCurveFitTest, FitsThePolynomialOfTheDefaultDegree) {
    const struct {
        std::size_t n;
        std::vector<double> c;
    } table[] = {
        {2, {1.0, 2.0}},                                                // a line through both points
        {4, {5.0, -1.0, 0.5}},                                          // a quadratic
        {12, {1.0, 0.5, -0.25, 0.1, 0.02, -0.01, 0.001, 2e-4, -1e-5}},  // degree 8
    };
    for (const auto& row : table) {
        ERRHNDLR_INI();
        const std::vector<double> x = abscissae(row.n);
        const std::vector<double> y = ordinates(x, row.c);
        std::vector<double> yout(x.size(), -1.0);
        ASSERT_EQ(POLYCURVFIT(x, y, x, yout), 1) << "n = " << row.n << ": " << message();
        EXPECT_FALSE(ORF_ERR());
        // The tolerance grows with y, as the degree 8 row spans values of very different size.
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(yout[i], y[i], 1e-7 * (1.0 + std::abs(y[i]))) << "n = " << row.n << ", i = " << i;
    }
}

// Four points give degree 2, which matches the data. The query at 4 lies outside them and is
// extrapolated, 1 + 2 * 16 = 33, not held at the end value.
TEST_F(PolyCurveFitTest, EvaluatesBetweenAndBeyondThePoints) {
    const std::vector<double> x{0.0, 1.0, 2.0, 3.0};
    const std::vector<double> y = ordinates(x, {1.0, 0.0, 2.0});  // 1 + 2x^2, d = 2
    const std::vector<double> xout{0.5, 4.0};
    std::vector<double> yout(2);
    ASSERT_EQ(POLYCURVFIT(x, y, xout, yout), 1);
    EXPECT_NEAR(yout[0], 1.5, 1e-10);
    EXPECT_NEAR(yout[1], 33.0, 1e-9);
}

// The order matters when the bounds cross: with low 5 and high 1, -3 is raised to 5 and then cut
// to 1, and 12000 is cut to 1 as well. An absent bound leaves its side open.
TEST_F(PolyCurveFitTest, ClampsLowerBoundFirstThenUpperBound) {
    // A line through (0, -3) and (1, 12000): fitted values -3 and 12000 at the data.
    const std::vector<double> x{0.0, 1.0};
    const std::vector<double> y{-3.0, 12000.0};
    const struct {
        std::optional<double> low, high;
        double at0, at1;
    } table[] = {
        {0.0, 10000.0, 0.0, 10000.0},
        {std::nullopt, std::nullopt, -3.0, 12000.0},  // no bounds: negative values stay
        {5.0, 1.0, 1.0, 1.0},                         // low above high: the upper clamp wins
        {0.0, std::nullopt, 0.0, 12000.0},
    };
    for (const auto& row : table) {
        std::vector<double> yout(2);
        ASSERT_EQ(POLYCURVFIT(x, y, x, yout, row.low, row.high), 1);
        EXPECT_NEAR(yout[0], row.at0, 1e-9);
        EXPECT_NEAR(yout[1], row.at1, 1e-8);
    }
}

// An empty request is a success, in contrast to an empty set of data points, which fails.
TEST_F(PolyCurveFitTest, NoEvaluationPointsSucceeds) {
    const std::vector<double> x{0.0, 1.0}, y{1.0, 2.0};
    EXPECT_EQ(POLYCURVFIT(x, y, {}, {}), 1);
    EXPECT_FALSE(ORF_ERR());
}

// Two kinds of failure differ in their trail. The routine's own checks (one point without ndeg,
// NaN in the data) append its name once to the caller's trail, while a failure reported as drcurv
// replaces that trail by the name twice. Passing ndeg skips the one-point check but not the NaN
// check.
TEST_F(PolyCurveFitTest, FailuresLeaveZerosAndTheirMessage) {
    const std::string earlier = "tempgrad_curvefit";
    const std::string drcurv = "polycurvfit/polycurvfit";
    // The caller's trail survives here, as "tempgrad_curvefit/polycurvfit".
    const std::string kept = earlier + "/polycurvfit";
    const struct {
        const char* name;
        std::vector<double> x, y;
        std::optional<int32_t> ndeg;
        const char* message;
        int32_t code;
        std::string trail;
    } table[] = {
        {"one point", {2.0}, {5.0}, std::nullopt, "cannot do curve with one point", 101, kept},
        {"one point with ndeg 1", {2.0}, {5.0}, 1, "error calling imsl drcurv", 101, drcurv},
        {"one NaN",
         {1.0, 2.0, 3.0, kNaN, 5.0},
         {1.0, 4.0, 9.0, 16.0, 25.0},
         std::nullopt,
         "x or y data contains NaN",
         102,
         kept},
        {"NaN ordinate", {1.0, 2.0, 3.0}, {1.0, kNaN, 9.0}, 1, "x or y data contains NaN", 102, kept},
        {"all y equal",
         {1.0, 2.0, 3.0, 4.0},
         {7.0, 7.0, 7.0, 7.0},
         std::nullopt,
         "error calling imsl drcurv",
         101,
         drcurv},
        {"four points on a line",
         {1.0, 2.0, 3.0, 4.0},
         {3.0, 5.0, 7.0, 9.0},
         std::nullopt,
         "error calling imsl drcurv",
         101,
         drcurv},
        {"all x equal", {2.0, 2.0, 2.0}, {1.0, 2.0, 3.0}, std::nullopt, "error calling imsl drcurv", 101, drcurv},
        {"fewer distinct x than d + 1",
         {1.0, 1.0, 2.0, 2.0},
         {1.0, 2.0, 3.0, 4.0},
         std::nullopt,
         "error calling imsl drcurv",
         101,
         drcurv},
        {"no points", {}, {}, std::nullopt, "error calling imsl drcurv", 101, drcurv},
        {"negative degree", {1.0, 2.0, 3.0}, {1.0, 2.0, 4.0}, -1, "error calling imsl drcurv", 101, drcurv},
        {"y shorter than x", {1.0, 2.0, 3.0}, {1.0, 2.0}, 1, "error calling imsl drcurv", 101, drcurv},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ERRHNDLR_INI();
        leave_trail(earlier);
        const std::vector<double> xout{1.0, 2.0, 3.0};
        // Preset to 99 so that the zeros checked below must have been written by the failing call.
        std::vector<double> yout(3, 99.0);
        EXPECT_EQ(POLYCURVFIT(row.x, row.y, xout, yout, 0.0, 10000.0, row.ndeg), 3);
        expect_failure(row.message, row.code, row.trail);
        EXPECT_EQ(yout, std::vector<double>(3, 0.0));
    }
}

// Three points get degree 1, so collinear data succeed here although four such points fail with
// degree 2. The line is 1 + 2x, which gives 21 at x = 10.
TEST_F(PolyCurveFitTest, ThreeCollinearPointsFitTheirLine) {
    const std::vector<double> x{1.0, 2.0, 3.0}, y{3.0, 5.0, 7.0};
    std::vector<double> yout(1);
    ASSERT_EQ(POLYCURVFIT(x, y, std::vector<double>{10.0}, yout), 1);
    EXPECT_NEAR(yout[0], 21.0, 1e-10);
}

// Two evaluation points but one slot: the call fails with code 101, and the slot that does exist
// is still zeroed.
TEST_F(PolyCurveFitTest, TooFewResultSlotsFailWithoutWritingPastThem) {
    const std::vector<double> x{1.0, 2.0}, y{1.0, 2.0};
    std::vector<double> yout(1, 5.0);
    EXPECT_EQ(POLYCURVFIT(x, y, x, yout), 3);
    EXPECT_EQ(code(), 101);
    EXPECT_EQ(trail(), "polycurvfit/polycurvfit");
    EXPECT_EQ(yout[0], 0.0);
}

}  // namespace
}  // namespace orfkv3::testing
