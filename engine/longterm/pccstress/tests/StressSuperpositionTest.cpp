/*
 * Exercises STRESS_SUPERPOS as a whole and compares it with the superpos pieces: parameters, the
 * two regressions, the range check and the piecewise maps. A call yields one factor per slab
 * direction, taken from one regression for a positive temperature difference and from the other
 * for a zero or negative one. A slab weight parameter d_x(5) outside 1.06 to 9.93 must give zero
 * factors and a recorded error instead. The error state outlives a call, so each rejected case
 * starts with a reset.
 */
#include "engine/longterm/pccstress/StressSuperposition.h"

#include <cmath>
#include <limits>

#include "engine/longterm/pccstress/tests/SlabTestSupport.h"

namespace orfkv3 {
namespace {

using Superposition = testing::SlabTest;

// Radius of relative stiffness of the 10 in slab used below: (4.0e6 x 10^3 / (12 x 0.9775 x
// 200))^(1/4) = 36.135, with 0.9775 = 1 - 0.15^2. It is not recomputed when h changes, so a test
// with another thickness has to choose its own l.
constexpr double kL = 36.13541076616218;
constexpr double kA = 4.886025119029199;  // 9000 lb at 120 psi
constexpr const char* kRangeMessage = "d_x(5) < 1.06d0 .or. d_x(5) > 9.93d0";

// The factors of a 10 in slab (E 4,000,000 psi, k 200 pci, alpha 10) of 180 by 144 in under a
// 9000 lb wheel, for the temperature difference dT.
std::array<double, 2> factors(double dT, double l = kL, double h = 10.0, std::array<double, 2> dims = {180.0, 144.0}) {
    // The start value differs from the 0 expected after a rejection, so a call that never wrote f
    // cannot pass for one that cleared it.
    std::array<double, 2> f = {-1.0, -1.0};
    STRESS_SUPERPOS(dims, h, 0.15, 10.0, dT, 4.0e6, 200.0, 9000.0, kA, l, f);
    return f;
}

TEST_F(Superposition, FactorsOfBothRegressions) {
    struct Case {
        double dT, f1, f2;
    };
    // The rows cover both regressions and the zero difference, which goes with the negative one.
    // The 1e-12 tolerance also catches a coefficient whose precision has changed.
    const Case cases[] = {{10.0, 0.8690822361839231, 0.763395235477924},
                          {-10.0, 0.6566010089014489, 0.5524032690181073},
                          {0.0, 0.8144434603444543, 0.7215407886565814}};
    for (const Case& c : cases) {
        const std::array<double, 2> f = factors(c.dT);
        EXPECT_NEAR(f[0], c.f1, 1e-12) << c.dT;
        EXPECT_NEAR(f[1], c.f2, 1e-12) << c.dT;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Superposition, ParametersOfEachSign) {
    const double dims[2] = {180.0, 144.0};
    // A zero difference takes the regression of the negative ones, without curling strain.
    const std::array<double, 11> zero =
        superpos::parameters(dims, 0, 10.0, 0.15, 10.0, 0.0, 4.0e6, 200.0, 9000.0, kA, kL);
    EXPECT_EQ(zero[2], 0.0);
    EXPECT_EQ(zero[9], 0.0);
    EXPECT_EQ(zero[10], 0.0);
    // Indices here are zero-based, so zero[7] is d_x(8) = d_x(2) x d_x(5). With a positive
    // difference it is d_x(2) x d_x(3) instead, so an array may only go to the regression of its
    // own sign.
    EXPECT_EQ(zero[7], zero[1] * zero[4]);
    EXPECT_EQ(factors(0.0)[0], superpos::factor_negative(zero));
    // A positive difference leaves d_x(11) at 0 and puts the curling strain into d_x(8).
    const std::array<double, 11> warm =
        superpos::parameters(dims, 1, 10.0, 0.15, 10.0, 5.0, 4.0e6, 200.0, 9000.0, kA, kL);
    EXPECT_EQ(warm[0], 180.0 / kL);
    EXPECT_EQ(warm[1], 144.0 / kL);
    // d_x(3) is the curling strain times 1e5: 10e-6 x 5 = 5e-5 gives 5.0.
    EXPECT_NEAR(warm[2], 5.0, 1e-12);
    EXPECT_EQ(warm[7], warm[1] * warm[2]);
    EXPECT_EQ(warm[10], 0.0);
    EXPECT_EQ(factors(5.0)[1], superpos::factor_positive(warm));
}

// Exact equality is intended: a swap must feed the same numbers through the same operations, only
// for the other direction. One difference of each sign takes both regressions through the check.
TEST_F(Superposition, SwappingTheSlabDimensionsSwapsTheFactors) {
    for (double dT : {8.0, -8.0}) {
        const std::array<double, 2> f = factors(dT, kL, 10.0, {180.0, 144.0});
        const std::array<double, 2> g = factors(dT, kL, 10.0, {144.0, 180.0});
        EXPECT_EQ(f[0], g[1]);
        EXPECT_EQ(f[1], g[0]);
    }
}

TEST_F(Superposition, SlabWeightParameterMustLieInTheRange) {
    const double dims[2] = {180.0, 144.0};
    const double h = 12.0;
    // 12 in on 200 pci with l = 40 in: 3.915, inside; with l = 80 in: 0.979, outside.
    EXPECT_NEAR(superpos::parameters(dims, 0, h, 0.15, 10.0, 5.0, 4.0e6, 200.0, 9000.0, kA, 40.0)[4], 3.915, 1e-12);
    EXPECT_NEAR(superpos::parameters(dims, 0, h, 0.15, 10.0, 5.0, 4.0e6, 200.0, 9000.0, kA, 80.0)[4], 0.979, 5e-4);
    std::array<double, 2> f = factors(5.0, 40.0, h);
    EXPECT_FALSE(ORF_ERR());
    // A nonzero factor tells the accepted slab apart from the rejected ones below, whose factors
    // are 0.
    EXPECT_NE(f[0], 0.0);

    // l for a given d_x(5) of this slab: d_x(5) = 6264 / l^2.
    for (double x5 : {0.979, 1.0599, 9.9301}) {
        ERRHNDLR_INI();
        // Solves d_x(5) = 6264 / l^2 for l, so 9.9301 needs l = 25.12 in and 0.979 needs about 80
        // in. The values 1.0599 and 9.9301 lie just outside either limit.
        const double l = std::sqrt(h * h * 0.087 / 200.0 * 1.0e5 / x5);
        f = factors(5.0, l, h);
        EXPECT_EQ(f[0], 0.0) << x5;
        EXPECT_EQ(f[1], 0.0) << x5;
        expect_failure(kRangeMessage, 101, "sppfctr_curjnt/stress_superpos");
    }
    // A slab weight that cannot be formed is out of range too.
    ERRHNDLR_INI();
    f = factors(5.0, kL, 0.0);  // h = 0 on k = 200: 0
    expect_failure(kRangeMessage, 101, "sppfctr_curjnt/stress_superpos");
    ERRHNDLR_INI();
    f = factors(5.0, 0.0);  // l = 0: no parameter at all
    expect_failure(kRangeMessage, 101, "sppfctr_curjnt/stress_superpos");

    // Both limits belong to the range, and the next double beyond each is already outside. NaN
    // must be refused as well, although both comparisons in the text of kRangeMessage are false
    // for it; a check rewritten in that form would accept NaN.
    EXPECT_TRUE(superpos::slab_weight_in_range(1.06));
    EXPECT_TRUE(superpos::slab_weight_in_range(9.93));
    EXPECT_FALSE(superpos::slab_weight_in_range(std::nextafter(1.06, 0.0)));
    EXPECT_FALSE(superpos::slab_weight_in_range(std::nextafter(9.93, 10.0)));
    EXPECT_FALSE(superpos::slab_weight_in_range(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(Superposition, MapsJumpAtTheirBreakpointsWhichBelongBelow) {
    // Each row holds the value at the breakpoint and the one a single double above it. The
    // smallest jump, 0.0116 for positive f1 at 3, is far wider than the 1e-12 tolerance, so a <
    // exchanged for <= in a map shows up.
    const testing::BreakpointCase cases[] = {
        {"positive f1 at 3", superpos::positive_f1, 3.0, -0.1566, -0.1450},
        {"positive f1 at 7", superpos::positive_f1, 7.0, 0.6142, 0.6479},
        {"positive f2 at 3", superpos::positive_f2, 3.0, -0.6467, -0.4569},
        {"positive f2 at 7", superpos::positive_f2, 7.0, 2.2071, 2.0278},
        {"positive f3 at -1", superpos::positive_f3, -1.0, -0.7398, -0.9625},
        {"positive f3 at 0.5", superpos::positive_f3, 0.5, -0.063925, 0.06445},
        {"negative f1 at 6", superpos::negative_f1, 6.0, -0.2105, -0.2364},
        {"negative f1 at 12", superpos::negative_f1, 12.0, 0.777, 0.8401},
        {"negative f2 at -1", superpos::negative_f2, -1.0, -0.3621, -0.389},
        {"negative f2 at 5", superpos::negative_f2, 5.0, -0.5066, -0.5903},
        {"negative f3 at -7", superpos::negative_f3, -7.0, -0.9243, -0.9711},
        {"negative f3 at -1", superpos::negative_f3, -1.0, 0.3009, 0.4027},
    };
    testing::expect_breakpoints_belong_below(cases);
}

}  // namespace
}  // namespace orfkv3
