/*
 * Checks table interpolation by LINR_INTPOL, which takes the ordinates before the abscissae, then
 * the queries and the result array. The cases cover queries inside, on and outside the table,
 * steps, NaN and empty input. In all of them the routine returns 1, and it leaves the shared error
 * state alone.
 */
#include "engine/frame/math/LinearInterpolation.h"

#include <limits>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

class LinearInterpolationTest : public MathTest {};

TEST_F(LinearInterpolationTest, QueriesAgainstTables) {
    // Queries outside the table take the nearest end value; nothing is extrapolated. The tolerance
    // of 1e-15 makes the snap visible: plain interpolation at 5 - 1e-14 would give about 7 -
    // 1.4e-14 and fail, so the routine must return the point's own ordinate there, but not at 5 -
    // 1e-13. At a repeated abscissa the first ordinate holds, and beyond it the second one starts
    // the segment: 7.5 lies halfway between (5, 2) and (10, 3).
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> x, y;
        double query, expected;
    } table[] = {
        {"inside", {0.0, 10.0}, {10.0, 30.0}, 5.0, 20.0},
        {"below the table", {0.0, 10.0}, {10.0, 30.0}, -1.0, 10.0},
        {"above the table", {0.0, 10.0}, {10.0, 30.0}, 11.0, 30.0},
        {"at the last abscissa", {0.0, 10.0}, {10.0, 30.0}, 10.0, 30.0},
        {"at the first abscissa", {0.0, 10.0}, {10.0, 30.0}, 0.0, 10.0},
        {"within the snap of a point", {0.0, 5.0, 10.0}, {0.0, 7.0, 8.0}, 5.0 - 1e-14, 7.0},
        {"beyond the snap of a point", {0.0, 5.0, 10.0}, {0.0, 7.0, 8.0}, 5.0 - 1e-13, 7.0 - 7.0 * 1e-13 / 5.0},
        {"one point below", {7.0}, {3.0}, 1.0, 3.0},
        {"one point on it", {7.0}, {3.0}, 7.0, 3.0},
        {"one point above", {7.0}, {3.0}, 9.0, 3.0},
        {"a step takes its first point", {0.0, 5.0, 5.0, 10.0}, {0.0, 1.0, 2.0, 3.0}, 5.0, 1.0},
        {"past a step", {0.0, 5.0, 5.0, 10.0}, {0.0, 1.0, 2.0, 3.0}, 7.5, 2.5},
        {"NaN query", {0.0, 10.0}, {10.0, 30.0}, kNaN, 0.0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The preset shows that a NaN query is answered with a written 0, not skipped.
        std::vector<double> r(1, -99.0);
        EXPECT_EQ(LINR_INTPOL(row.y, row.x, std::vector<double>{row.query}, r), 1);
        EXPECT_NEAR(r[0], row.expected, 1e-15);
    }
}

TEST_F(LinearInterpolationTest, LeavesTheErrorStateAlone) {
    leave_trail("eatmp_postproc");
    // Even a fatal severity from an earlier routine must not stop the interpolation or be reset by
    // it.
    orf_err_state().severity = SeverityFatal;
    std::vector<double> r(2);
    EXPECT_EQ(
        LINR_INTPOL(std::vector<double>{1.0, 2.0}, std::vector<double>{0.0, 1.0}, std::vector<double>{0.5, 2.0}, r), 1);
    EXPECT_EQ(r, (std::vector<double>{1.5, 2.0}));
    EXPECT_EQ(trail(), "eatmp_postproc");
    EXPECT_EQ(severity(), SeverityFatal);
}

TEST_F(LinearInterpolationTest, EmptyQueriesAndTables) {
    EXPECT_EQ(LINR_INTPOL(std::vector<double>{1.0}, std::vector<double>{0.0}, {}, {}), 1);
    std::vector<double> r(2, 5.0);
    // With no table points the results are set to 0, not left at their old 5.0.
    EXPECT_EQ(LINR_INTPOL({}, {}, std::vector<double>{1.0, 2.0}, r), 1);
    EXPECT_EQ(r, (std::vector<double>{0.0, 0.0}));
    // A y array shorter than x: the table ends with the last complete point.
    std::vector<double> s(1);
    // Two ordinates for three abscissae leave the points (0, 1) and (1, 2), so a query at 5 takes
    // the end value 2.
    EXPECT_EQ(
        LINR_INTPOL(std::vector<double>{1.0, 2.0}, std::vector<double>{0.0, 1.0, 2.0}, std::vector<double>{5.0}, s), 1);
    EXPECT_EQ(s[0], 2.0);
}

}  // namespace
}  // namespace orfkv3::testing
