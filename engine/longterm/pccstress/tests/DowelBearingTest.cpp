/*
 * Checks the dowel bearing stresses and the joint stiffnesses beneath them against fixed numbers
 * and limiting cases. One sample joint supplies the inputs: it either runs the whole bearing
 * calculation or builds the record from which the joint properties are computed, and tests change
 * single fields of it. Outputs start at -1 so that an untouched result can be told from a computed
 * one. Error cases also check the message and the call trail, innermost routine first.
 */
#include "engine/longterm/pccstress/DowelBearing.h"

#include <cmath>

#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/longterm/pccstress/tests/SlabTestSupport.h"

namespace orfkv3 {
namespace {

// A 10 in slab 15 ft long on 200 pci, sawn 2.5 in deep, with 1.25 in steel dowels 12 in apart
// in concrete of support modulus 1,500,000 pci, a joint opening of 0.1 in and a gradient of
// 1 degree per inch (CTE 5.5e-6 per degree).
struct Joint {
    // The CTE is the full value per degree here, not a multiple of 1e-6, and the length is in feet
    // while the other lengths are in inches.
    double e = 4.0e6, mu = 0.15, h = 10.0, hs = 2.5, lengthFt = 15.0, cte = 5.5e-6, k = 200.0;
    double d = 1.25, es = 29.0e6, nus = 0.3, s = 12.0, support = 1.5e6, z = 0.1, g = 1.0;

    std::array<double, 2> bearing() const {
        std::array<double, 2> sigma = {-1.0, -1.0};
        DOWELBEAR_DRV(e, mu, h, hs, lengthFt, cte, k, d, es, nus, s, support, z, g, sigma);
        return sigma;
    }
    double radius() const {
        double l = 0.0;
        JCP_RELTSTIFF(e, h, mu, k, l);
        return l;
    }
    // doweled_joint takes the support modulus before the spacing, DOWELBEAR_DRV the spacing before
    // the modulus. All are doubles, so a swap would compile silently.
    joint_record record() const { return doweled_joint(h, hs, k, d, es, nus, support, s, z, radius()); }
};

using DowelBearing = testing::SlabTest;

TEST_F(DowelBearing, BearingStressesOfADoweledJoint) {
    const std::array<double, 2> sigma = Joint{}.bearing();
    EXPECT_FALSE(ORF_ERR());
    EXPECT_NEAR(sigma[0], 477.28919756154914, 1e-9);
    EXPECT_NEAR(sigma[1], 401.42910403962964, 1e-9);

    // A negative gradient of equal size bears alike.
    Joint cooling;
    cooling.g = -1.0;
    // Exact equality is intended: the sign of the gradient must not change even the last bit.
    EXPECT_EQ(cooling.bearing(), sigma);
}

// An opening of exactly 0 must give finite stresses that agree with those at 1e-9 in to one part
// in a million, so there is no jump at closure.
TEST_F(DowelBearing, AClosedJointBearsAsTheLimitOfASmallOpening) {
    Joint closed;
    closed.z = 0.0;
    Joint nearly;
    nearly.z = 1e-9;
    const std::array<double, 2> sigma = closed.bearing();
    EXPECT_FALSE(ORF_ERR());
    EXPECT_TRUE(std::isfinite(sigma[0]));
    EXPECT_TRUE(std::isfinite(sigma[1]));
    EXPECT_NEAR(sigma[0], nearly.bearing()[0], 1e-6 * std::abs(sigma[0]));
    EXPECT_NEAR(sigma[1], nearly.bearing()[1], 1e-6 * std::abs(sigma[1]));
}

// The inertia is that of a round bar, pi d^4 / 64 = 0.11984 for d = 1.25. Beta is the fourth root
// of K d / (4 E I) = 0.13488, which is 0.6060. The interlock uses the 7.5 in left below the saw
// cut: A1 = 61.6 * 7.5 - 309 = 153.
TEST_F(DowelBearing, JointProperties) {
    joint_properties p;
    EXPECT_EQ(JOINT_PARAM(Joint{}.record(), p), 1);
    EXPECT_NEAR(p.d_inertia, 0.11984224905356572, 1e-15);
    EXPECT_NEAR(p.d_beta, 0.6060149429656725, 1e-14);
    EXPECT_NEAR(p.d_c1, 6.660028250885939e-07, 1e-20);
    EXPECT_NEAR(p.d_dowstiff, 723748.7808224325, 1e-6);
    EXPECT_NEAR(p.d_interlock, 24736.337123466506, 1e-8);
    EXPECT_DOUBLE_EQ(p.d_dowstiffpl, p.d_dowstiff / 12.0);
    EXPECT_DOUBLE_EQ(p.d_totalstiff, p.d_dowstiffpl + p.d_interlock);
    // Without traffic the interlock is exp(-38 z) A1 k l.
    EXPECT_DOUBLE_EQ(p.d_interlock, std::exp(-3.8) * (61.6 * 7.5 - 309.0) * 200.0 * Joint{}.radius());
}

// A flag of 1 adds its part to the total; the pair 2, 2 gives the same zero as 0, 0. The sums are
// compared exactly.
TEST_F(DowelBearing, TotalStiffnessByTheJointFlags) {
    joint_record r = Joint{}.record();
    joint_properties both;
    JOINT_PARAM(r, both);
    struct Case {
        int32_t dowel, interlock;
        double total;
    };
    const Case cases[] = {{1, 1, both.d_dowstiffpl + both.d_interlock},
                          {1, 0, both.d_dowstiffpl},
                          {0, 1, both.d_interlock},
                          {0, 0, 0.0},
                          {2, 2, 0.0}};
    for (const Case& c : cases) {
        r.i_dowelflg = c.dowel;
        r.i_interlockflg = c.interlock;
        joint_properties p;
        JOINT_PARAM(r, p);
        EXPECT_EQ(p.d_totalstiff, c.total) << c.dowel << c.interlock;
    }
}

// Remaining depths of 0 and -1 in must both yield exactly zero interlock, leaving the dowels as
// the whole stiffness.
TEST_F(DowelBearing, SawCutThroughTheSlabLeavesNoInterlock) {
    for (double hs : {10.0, 11.0}) {
        Joint j;
        j.hs = hs;
        joint_properties p;
        JOINT_PARAM(j.record(), p);
        EXPECT_EQ(p.d_interlock, 0.0);
        EXPECT_EQ(p.d_totalstiff, p.d_dowstiffpl);
    }
}

// 12.1 has no exact float, so the rounding shows in the quotient; the default spacing of 12 is
// exact in both precisions and could not reveal it.
TEST_F(DowelBearing, DowelSpacingIsHeldInSinglePrecision) {
    Joint j;
    j.s = 12.1;
    joint_properties p;
    JOINT_PARAM(j.record(), p);
    EXPECT_EQ(p.d_dowstiffpl, p.d_dowstiff / static_cast<double>(12.1f));
    EXPECT_NE(p.d_dowstiffpl, p.d_dowstiff / 12.1);
}

// A depth of exactly 7 takes the lower piece. Just above it A1 is 61.6 * 7 - 309 = 122.2 against
// 122.105, a small step that must not be smoothed away.
TEST_F(DowelBearing, InterlockCoefficientsMeetOnlyApproximatelyAt7) {
    const dowel::interlock_coefficients at7 = dowel::interlock_coefficients_of(7.0);
    EXPECT_NEAR(at7.a1, 122.105, 5e-4);
    EXPECT_NEAR(at7.a2, 0.015369, 5e-7);
    const dowel::interlock_coefficients above = dowel::interlock_coefficients_of(std::nextafter(7.0, 8.0));
    EXPECT_NEAR(above.a1, 122.2, 1e-9);
    EXPECT_NEAR(above.a2, 0.01531, 1e-12);
}

TEST_F(DowelBearing, RotationBearingAloneEqualsTheSecondStress) {
    for (double g : {1.0, -0.6}) {
        Joint j;
        j.g = g;
        const std::array<double, 2> sigma = j.bearing();
        double alone = -1.0;
        // This routine wants the slab length in inches, hence 15 * 12 = 180, whereas the full
        // calculation takes feet.
        DOWEL_BRSTRS(j.lengthFt * 12.0, j.h, j.e, j.mu, j.k, j.z, j.cte, j.g, j.d, j.es, j.support, alone);
        EXPECT_NEAR(alone, sigma[1], 1e-12 * sigma[1]) << g;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(DowelBearing, RelativeStiffnessErrorLeavesTheStressesAlone) {
    Joint j;
    j.k = 0.0;
    const std::array<double, 2> sigma = j.bearing();
    EXPECT_EQ(sigma[0], -1.0);
    EXPECT_EQ(sigma[1], -1.0);
    expect_fatal("d_kvalue < epsilon(1.d0)", "jcp_reltstiff/dowelbear_drv");

    // The error state outlives a call, so it is reset before the second failure is provoked.
    ERRHNDLR_INI();
    double alone = -1.0;
    DOWEL_BRSTRS(180.0, 0.0, j.e, j.mu, 200.0, j.z, j.cte, j.g, j.d, j.es, j.support, alone);
    // Unlike the full calculation, which left its -1 values alone, the single routine sets its
    // result to 0 when the stiffness fails.
    EXPECT_EQ(alone, 0.0);
    expect_fatal("d_pccthick < epsilon(1.d0)", "jcp_reltstiff/dowel_brstrs");
}

}  // namespace
}  // namespace orfkv3
