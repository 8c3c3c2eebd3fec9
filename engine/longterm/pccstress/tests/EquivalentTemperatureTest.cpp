/*
 * Checks how a temperature profile through the slab is reduced to the linear top-to-bottom
 * difference equivalent to it. Two methods are exercised, a curve fit and a moment equilibrium,
 * the latter also through its own routine. Linear profiles must give the same answer by both,
 * while curved ones pin down what is particular to each method. The remaining tests fix which
 * output a mode writes, what survives a failure, and how an error travels outward through the
 * trail.
 */
#include "engine/longterm/pccstress/EquivalentTemperature.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/longterm/pccstress/tests/SlabTestSupport.h"

namespace orfkv3 {
namespace {

using EquivalentTemperature = testing::SlabTest;

// n nodes falling linearly from top to bottom.
std::vector<double> linear(std::size_t n, double top, double bottom) {
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = top + (bottom - top) * static_cast<double>(i) / static_cast<double>(n - 1);
    return t;
}

// The one-profile difference of T1 against T0 by a method (T2 is T0).
double one_profile(int32_t method, double h, const std::vector<double>& t0, const std::vector<double>& t1) {
    double one = -99.0, two = -99.0;
    EXPECT_EQ(TEMPGRAD(method, 0, h, t0, t1, t0, one, two), 1);
    EXPECT_EQ(two, -99.0);
    return one;
}

// The result must depend on neither node count nor thickness. The pairs range from 3 nodes in half
// an inch to 101 nodes in 14 in, with node counts kept odd because the equilibrium method demands
// it.
TEST_F(EquivalentTemperature, ALinearProfileGivesItsOwnDifferenceWhateverTheNodesAndThickness) {
    struct Case {
        std::size_t nodes;
        double h;
    };
    const Case cases[] = {{11, 10.0}, {11, 5.0}, {9, 10.0}, {21, 10.0}, {21, 5.0}, {3, 0.5}, {101, 14.0}};
    for (const Case& c : cases) {
        const std::vector<double> t = linear(c.nodes, 10.0, 0.0);
        const std::vector<double> zero(c.nodes, 0.0);
        double dT = 0.0;
        EQLINEARTMPDIFF(t, zero, c.h, dT);
        EXPECT_NEAR(dT, 10.0, 1e-12) << c.nodes << " nodes, h " << c.h;
        for (int32_t method : {kTempGradCurveFit, kTempGradEquilibrium})
            EXPECT_NEAR(one_profile(method, c.h, zero, t), 10.0, 1e-12) << method << ": " << c.nodes << ", " << c.h;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(EquivalentTemperature, DifferencesAreTakenAgainstTheReference) {
    const std::vector<double> t = linear(11, 30.0, 20.0);
    // A linear reference: (30 - 2) - (20 - 6) = 14; a uniform one: 10, also by the curve fit.
    for (int32_t method : {kTempGradCurveFit, kTempGradEquilibrium}) {
        EXPECT_NEAR(one_profile(method, 10.0, linear(11, 2.0, 6.0), t), 14.0, 1e-12) << method;
        EXPECT_NEAR(one_profile(method, 10.0, std::vector<double>(11, 20.0), t), 10.0, 1e-12) << method;
        // A profile measured against itself must give exactly 0, without rounding residue.
        EXPECT_EQ(one_profile(method, 10.0, t, t), 0.0) << method;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(EquivalentTemperature, EquilibriumOfACurvedProfileIsItsMoment) {
    // 4 -> 0 over the top node interval of a 4 in slab, nodes 1 in apart: M = -10/3.
    const std::vector<double> t = {4.0, 0.0, 0.0, 0.0, 0.0};
    double dT = 0.0;
    EQLINEARTMPDIFF(t, std::vector<double>(5, 0.0), 4.0, dT);
    // The top triangle has area 2 and its centroid 1/3 in down, 5/3 in above mid-depth, so the
    // moment is 10/3. A linear profile of difference D has the moment D h^2 / 12, hence D = 12 *
    // (10/3) / 16 = 2.5.
    EXPECT_NEAR(dT, 2.5, 1e-14);
}

TEST_F(EquivalentTemperature, CurveFitLimitsTheFittedEndsToTheData) {
    // The fitted line runs from 4 at the top to 12 at the bottom; 12 is limited to 10.
    const std::vector<double> t = {0.0, 10.0, 10.0, 10.0, 10.0};
    // The mean is 8 and the least-squares slope 2 per node, so the line runs from 8 - 4 to 8 + 4.
    // Limiting 12 to the data maximum gives 4 - 10 = -6; without the limit it would be -8.
    EXPECT_NEAR(one_profile(kTempGradCurveFit, 4.0, std::vector<double>(5, 0.0), t), -6.0, 1e-12);
}

// A single node has no gradient and yields 0 without an error. Other even counts and an empty
// profile fail and leave the output as it was.
TEST_F(EquivalentTemperature, NodeCountRules) {
    double dT = -5.0;
    EQLINEARTMPDIFF(std::vector<double>{7.0}, std::vector<double>{2.0}, 10.0, dT);
    EXPECT_EQ(dT, 0.0);
    EXPECT_FALSE(ORF_ERR());

    for (std::size_t n : {2u, 0u, 10u}) {
        ERRHNDLR_INI();
        dT = -5.0;
        EQLINEARTMPDIFF(linear(n, 10, 0), std::vector<double>(n, 0.0), 10.0, dT);
        EXPECT_EQ(dT, -5.0);
        expect_failure("i_totalnods must be odd numbers for this routine", 101, "eqlineartmpdiff");
    }

    ERRHNDLR_INI();
    // Both counts are odd, so the parity rule passes and the length comparison is what fails.
    EQLINEARTMPDIFF(linear(11, 10, 0), std::vector<double>(9, 0.0), 10.0, dT);
    EXPECT_EQ(dT, -5.0);
    expect_failure("a temperature profile has fewer nodes than the slab profile", 101, "eqlineartmpdiff");
}

TEST_F(EquivalentTemperature, ThicknessBelowEpsilonIsAnErrorWithAFiniteValue) {
    double dT = -5.0;
    EQLINEARTMPDIFF(linear(11, 10, 0), std::vector<double>(11, 0.0), 0.0, dT);
    // Here the output is set to 0, in contrast to the node count errors, which keep the old value.
    EXPECT_EQ(dT, 0.0);
    expect_failure("d_thick < epsilon(1.d0)", 101, "eqlineartmpdiff");
}

// The two-profile mode returns the difference of the two equivalents, 10 - 4 = 6, in the second
// output. Mode 2 acts like mode 0 and fills the first.
TEST_F(EquivalentTemperature, EachModeWritesOnlyItsOwnResult) {
    const std::vector<double> t0(11, 0.0);
    const std::vector<double> t1 = linear(11, 10.0, 0.0);
    const std::vector<double> t2 = linear(11, 4.0, 0.0);
    for (int32_t method : {kTempGradCurveFit, kTempGradEquilibrium}) {
        double one = -99.0, two = -99.0;
        EXPECT_EQ(TEMPGRAD(method, kTempGradTwoProfiles, 10.0, t0, t1, t2, one, two), 1);
        EXPECT_EQ(one, -99.0) << method;
        EXPECT_NEAR(two, 6.0, 1e-12) << method;
        two = -99.0;
        EXPECT_EQ(TEMPGRAD(method, 2, 10.0, t0, t1, t2, one, two), 1);
        EXPECT_NEAR(one, 10.0, 1e-12) << method;
        EXPECT_EQ(two, -99.0) << method;
    }
}

TEST_F(EquivalentTemperature, MethodFlagOutOfRange) {
    const std::vector<double> t(11, 1.0);
    double one = -99.0, two = -99.0;
    for (int32_t flag : {0, 3}) {
        ERRHNDLR_INI();
        // The routine returns 3 on failure and 1 on success; the outputs keep their markers
        // through both failures.
        EXPECT_EQ(TEMPGRAD(flag, 0, 10.0, t, t, t, one, two), 3);
        expect_failure("i_curltmpgrdflg is not within range", 101, "tempgrad");
    }
    EXPECT_EQ(one, -99.0);
    EXPECT_EQ(two, -99.0);
}

// An error below must come back as status 3 with each routine on the way added to the trail, and
// neither output may be written.
TEST_F(EquivalentTemperature, MethodErrorsReachTheCaller) {
    const std::vector<double> t0(11, 0.0);
    std::vector<double> t1 = linear(11, 10.0, 0.0);
    double one = -99.0, two = -99.0;

    // Equilibrium: two nodes.
    const std::vector<double> pair = {1.0, 0.0};
    EXPECT_EQ(TEMPGRAD(kTempGradEquilibrium, 0, 10.0, pair, pair, pair, one, two), 3);
    expect_failure("i_totalnods must be odd numbers for this routine", 101,
                   "eqlineartmpdiff/tempgrad_equilib/tempgrad");

    // Curve fit: a profile holding NaN, also when it is only profile 2 of a one-profile call.
    ERRHNDLR_INI();
    std::vector<double> t2 = t0;
    t2[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TEMPGRAD(kTempGradCurveFit, 0, 10.0, t0, t1, t2, one, two), 3);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(message(), "x or y data contains NaN");
    // This trail begins with a slash, unlike the others here, so it is compared literally.
    EXPECT_EQ(trail(), "/polycurvfit/tempgrad_curvefit/tempgrad");

    // Curve fit: profile 2 shorter than the reference.
    ERRHNDLR_INI();
    // The length check covers the second profile too, although a one-profile call has no result
    // for it.
    EXPECT_EQ(TEMPGRAD(kTempGradCurveFit, 0, 10.0, t0, t1, std::vector<double>(5, 0.0), one, two), 3);
    expect_failure("a temperature profile has fewer nodes than the slab profile", 101, "tempgrad_curvefit/tempgrad");
    EXPECT_EQ(one, -99.0);
    EXPECT_EQ(two, -99.0);
}

}  // namespace
}  // namespace orfkv3
