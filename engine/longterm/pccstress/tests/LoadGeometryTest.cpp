/*
 * Checks the geometric side of the wheel load: contact radius, load share per wheel, and the
 * factors that adjust stresses for finite slabs and axle groups. Most values are compared with
 * stored numbers at one common radius of relative stiffness. Undefined axle types and factors
 * without a finite value must return 0 and record an error. The piecewise regressions behind the
 * axle factors are checked at their breakpoints.
 */
#include "engine/longterm/pccstress/LoadGeometry.h"

#include <cmath>
#include <limits>

#include "engine/longterm/pccstress/tests/SlabTestSupport.h"

namespace orfkv3 {
namespace {

using LoadGeometry = testing::SlabTest;

constexpr double kL = 36.13541076616218;  // E 4,000,000 psi, h 10 in, mu 0.15, k 200 pci

TEST_F(LoadGeometry, ContactRadiusAndWheelLoad) {
    // The radius is that of a circle carrying the load at tire pressure: sqrt(9000 / (120 pi)) =
    // 4.886.
    EXPECT_NEAR(GETLOADRADIUS(9000.0, 120.0), 4.886025, 5e-7);
    // The shares are powers of two, so the products are exact and can be compared with EXPECT_EQ;
    // for type 6, 36000 / 16 = 2250.
    const double share[] = {0.5, 0.25, 0.25, 0.125, 0.125, 0.0625};
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(GETWHEELLOAD(type, 36000.0), 36000.0 * share[type - 1]);
    EXPECT_EQ(GETWHEELLOAD(6, 36000.0), 2250.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(LoadGeometry, WheelLoadOfAnUndefinedAxleTypeIsAnError) {
    for (int type : {0, 7}) {
        ERRHNDLR_INI();
        EXPECT_EQ(GETWHEELLOAD(type, 36000.0), 0.0);
        expect_failure("undefined i_axletype", 101, "getwheelload");
    }
}

TEST_F(LoadGeometry, FiniteSlabFactors) {
    EXPECT_NEAR(STRESSADJ_FINITELENGTH(180.0, 6.0, kL), 0.9945309325183991, 1e-14);
    EXPECT_NEAR(STRESSADJ_FINITELENGTH(144.0, 6.0, kL), 0.9747010168421895, 1e-14);
    EXPECT_NEAR(STRESSADJ_FINITEWIDTH(144.0, 6.0, kL), 1.0005027605259122, 1e-14);
    EXPECT_NEAR(STRESSADJ_FINITEWIDTH(180.0, 6.0, kL), 0.9992539176143964, 1e-14);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(LoadGeometry, FiniteSlabFactorsWithoutAFiniteValueAreErrors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool length;
        double dim, a, l;
    };
    // The rows cover negative and zero arguments, a zero radius of relative stiffness and NaN, for
    // both factors. In the last row 0.09856 * dim / l is -1, which puts Y at zero rather than
    // below it.
    const Case cases[] = {
        {true, 10.0, 6.0, kL},                                // X < 0: a slab shorter than its load
        {true, 0.0, 0.0, kL},                                 // X = 0
        {true, 180.0, 6.0, 0.0},                              // l = 0
        {true, nan, 6.0, kL},     {false, 0.0, 100.0, 10.0},  // Y < 0
        {false, 144.0, 6.0, 0.0}, {false, 144.0, nan, kL},   {false, -1.0 / 0.09856 * 10.0, 0.0, 10.0},  // Y = 0
    };
    for (const Case& c : cases) {
        // Without this reset an error from the previous row could satisfy the check.
        ERRHNDLR_INI();
        const double r = c.length ? STRESSADJ_FINITELENGTH(c.dim, c.a, c.l) : STRESSADJ_FINITEWIDTH(c.dim, c.a, c.l);
        EXPECT_EQ(r, 0.0) << c.length << " " << c.dim << " " << c.a << " " << c.l;
        if (c.length)
            expect_failure("finite slab length factor undefined: X <= 0 or l = 0", 101, "stressadj_finitelength");
        else expect_failure("finite slab width factor undefined: Y <= 0 or l = 0", 101, "stressadj_finitewidth");
    }
}

TEST_F(LoadGeometry, AxleGroupFactors) {
    const double dual = axleadj::SNGLAXLE_DUALWHEEL(13.0, 6.0, kL);
    const double tandem = axleadj::TANDEMAXLE_SNGLWHEEL(52.0, 6.0, kL);
    const double tridem = axleadj::TRIDEMAXLE_SNGLWHEEL(52.0, 6.0, kL);
    EXPECT_NEAR(dual, 0.7499101317468, 1e-13);
    EXPECT_NEAR(tandem, 0.4460020565132269, 1e-13);
    EXPECT_NEAR(tridem, 0.28828745956320906, 1e-13);

    // Types 4 and 6 are the tandem and tridem factors times the dual-wheel factor, for example
    // 0.4460 * 0.7499, about 0.334.
    const double expected[] = {1.0, dual, tandem, tandem * dual, tridem, tridem * dual};
    for (int type = 1; type <= 6; ++type) {
        double r = -1.0;
        STRESS_AXLEADJ(type, 13.0, 52.0, 6.0, kL, r);
        EXPECT_EQ(r, expected[type - 1]) << type;
    }
    // A single axle with single wheels is 1 whatever the geometry.
    double r = -1.0;
    // All-zero geometry shows that type 1 does not evaluate the regressions, which would divide by
    // l.
    STRESS_AXLEADJ(1, 0.0, 0.0, 0.0, 0.0, r);
    EXPECT_EQ(r, 1.0);
    EXPECT_FALSE(ORF_ERR());
}

// The output is overwritten with 0, so a caller that ignores the error would lose the stress, not
// keep a stale factor.
TEST_F(LoadGeometry, AxleGroupFactorOfAnUndefinedTypeIsZero) {
    for (int type : {0, 7}) {
        ERRHNDLR_INI();
        double r = -1.0;
        STRESS_AXLEADJ(type, 13.0, 52.0, 6.0, kL, r);
        EXPECT_EQ(r, 0.0);
        expect_failure("undefined i_axletype", 101, "stress_axleadj");
    }
}

// The pieces do not join: f1 at 0 is 1.01832 on one side and 0.1775 on the other. Exchanging < and
// <= in a regression would therefore change results visibly.
TEST_F(LoadGeometry, RegressionBreakpointsBelongToTheLowerPiece) {
    const testing::BreakpointCase cases[] = {
        {"f2 at x2 = -1.5", axleadj::dual_f2, -1.5, -0.4822900000000001, -0.5133437500000007},
        {"f1 at x1 = 0", axleadj::dual_f1, 0.0, 1.01832, 0.1775},
        {"g2 at y2 = -0.3", axleadj::tandem_g2, -0.3, -0.29758, -0.07470900000000014},
        {"h2 at z2 = -0.4", axleadj::tridem_h2, -0.4, -0.38364000000000004, -0.10091199999999989},
        {"h1 at z1 = -0.2", axleadj::tridem_h1, -0.2, 0.34611999999999954, 0.2935279999999998},
    };
    testing::expect_breakpoints_belong_below(cases);
    EXPECT_EQ(axleadj::tandem_g1(0.0), 2.553);
}

}  // namespace
}  // namespace orfkv3
