/*
 * Checks the joint load transfer model and the driver that applies it to the two joints of a slab.
 * The model turns one joint record into twelve single-precision results: ratios, deflections,
 * stresses and stiffnesses. The driver runs it for interlock alone and, where the load transfer
 * type places dowels, for dowels alone, then merges the two and limits the total stiffness. The
 * driver tests rebuild that merge from direct model runs. They also cover unit conversion and what
 * remains stored after a failure.
 */
#include "engine/longterm/pccstress/LoadTransfer.h"

#include <cmath>

#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

using LoadTransfer = testing::LongTermTest;

// A joint of the fixture's slab under a 4500 lb wheel with 250,000 load applications.
lte_joint joint(int32_t dowels, int32_t interlock, float opening = 0.04f) {
    return lte_joint{dowels, 2,     interlock, 1.25f, 0.3f,    2.9e7f, 12.0f,  1.5e6f, opening,
                     4.0e6f, 0.15f, 10.0f,     2.5f,  4500.0f, 120.0f, 200.0f, 2.5e5f};
}

// The tolerance is relative, a few units of single precision, with a small absolute floor for
// expected zeros such as the dowel stiffness without dowels.
void expect_results(const float (&got)[kLteResults], const double (&want)[kLteResults]) {
    for (int i = 0; i < kLteResults; ++i)
        EXPECT_NEAR(got[i], want[i], std::abs(want[i]) * 2e-6 + 1e-9) << "result " << i + 1;
}

// Reference values from a separate transcription of the model, rounded to single precision
// after every operation.
TEST_F(LoadTransfer, ModelOfADoweledJointAndOfInterlockAlone) {
    // Index i holds result i + 1. The first ratio is x[4] / x[3], 0.003314 / 0.003543 = 0.9355,
    // and the third is twice x[4] over the sum x[5], 0.9667. The interlock stiffness in x[10] is
    // reported even when its flag is off, but the total in x[11] then excludes it.
    float x[kLteResults];
    EXPECT_EQ(JCP_LTE(joint(1, 2), x), 1);
    expect_results(x, {0.935480678, 0.432243598, 0.966664962, 0.00354301091, 0.00331441825, 0.00685742917, 100.62001,
                       43.4923553, 144.112366, 62760.4805, 209645.703, 62760.4805});
    JCP_LTE(joint(2, 1), x);
    expect_results(x, {0.920309128, 0.403215158, 0.958501019, 0.00357100274, 0.00328642642, 0.00685742917, 102.701546,
                       41.41082, 144.112366, 0.0, 209645.703, 209645.703});
    EXPECT_FALSE(ORF_ERR());
}

// Looseness lowers the ratios after the deflections are found: x[0] drops from 0.9355 to 0.4833.
// The third ratio follows from it, 2 * 0.4833 / 1.4833 = 0.6517.
TEST_F(LoadTransfer, LoosenessIsSubtractedOnlyWithBothFlags) {
    lte_joint loose = joint(1, 2);
    loose.i_looseflg = 1;
    float x[kLteResults], tight[kLteResults];
    JCP_LTE(loose, x);
    JCP_LTE(joint(1, 2), tight);
    EXPECT_NEAR(x[0], 0.483342558, 2e-6);
    EXPECT_NEAR(x[2], 0.651693779, 2e-6);
    // The transferred deflection w1 itself stays.
    EXPECT_EQ(x[4], tight[4]);
}

// With no stiffness left nothing crosses the joint, so the loaded side carries the whole
// deflection and stress, equal to the sums.
TEST_F(LoadTransfer, AFullDepthSawCutWithoutDowelsTransfersNothing) {
    lte_joint j = joint(2, 1);
    j.x_sawcut = j.x_thick;
    float x[kLteResults];
    JCP_LTE(j, x);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_EQ(x[4], 0.0f);
    EXPECT_EQ(x[7], 0.0f);
    EXPECT_EQ(x[3], x[5]);
    EXPECT_EQ(x[6], x[8]);
    // w1 = 0: every result is finite, the stress transfer ratio 0.
    for (float v : x) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(x[9], 0.0f);
    EXPECT_EQ(x[10], 0.0f);
}

TEST_F(LoadTransfer, SmallOpeningsSkipTheSecondInterlockTerm) {
    // Below 0.0003 in C = B, so M = B: J = B k l with B = exp(-38 z) A1, even under heavy traffic.
    lte_joint j = joint(2, 1, 0.00029f);
    j.x_traffic = 5.0e7f;
    float x[kLteResults];
    JCP_LTE(j, x);
    // exp(-38 * 0.00029) = 0.98904 and A1 = 153, so B k l = 0.98904 * 153 * 200 * 36.135, about
    // 1,093,625.
    EXPECT_NEAR(x[10], 1093625.12, 1093625.12 * 2e-6);
    EXPECT_NEAR(x[0], 0.980173279, 2e-6);
}

class LoadTransferDriver : public testing::LongTermTest {
protected:
    // Results and units are preset to -1 so that a test can tell which ones the driver wrote
    // before it stopped.
    lte_results run() {
        lte_results results;
        for (auto& column : results.value)
            for (double& v : column) v = -1.0;
        for (int32_t& u : units) u = -1;
        LTE_DRV(1.0, openings, 4500.0, r.groups, r.support, r.traffic, r.cnstr, r.top, r.season, results, units);
        return results;
    }
    // The model run as the joint step fills it: joint j of the fixture, no looseness, the traffic
    // 1e6 ESALs x 0.25.
    static void model(int j, int32_t dowels, int32_t interlock, float (&x)[kLteResults]) {
        lte_joint t = joint(dowels, interlock, j == 1 ? 0.04f : 0.02f);
        JCP_LTE(t, x);
        x[11] = std::fmin(std::fmax(x[11], 300.0f), 100000.0f);
    }

    const double openings[2] = {0.04, 0.02};
    int32_t units[kLteResults];
};

TEST_F(LoadTransferDriver, TheLoadTransferTypePutsDowelsAtTheJoints) {
    for (int32_t type : {1, 2, 3, 4}) {
        r.layer().i_loadtransfer = type;
        const lte_results got = run();
        ASSERT_FALSE(ORF_ERR()) << type;
        for (int j = 1; j <= 2; ++j) {
            // Type 1 has no dowels, type 2 has them at joint 1, type 3 at joint 2 and type 4 at
            // both.
            const bool doweled = j == 1 ? (type == 2 || type == 4) : (type == 3 || type == 4);
            float interlock[kLteResults];
            model(j, 2, 1, interlock);
            if (!doweled) {
                for (int i = 1; i <= kLteResults; ++i) EXPECT_EQ(got(i, j), interlock[i - 1]) << type << j << i;
                EXPECT_EQ(got(10, j), 0.0);
                continue;
            }
            float dowel[kLteResults];
            model(j, 1, 2, dowel);
            for (int i = 1; i <= kLteResults; ++i) {
                // The merge takes the larger ratio and stiffness but the smaller deflection and
                // stress, result by result, so a merged column need not come from a single run.
                const bool larger = i <= 3 || i >= 10;
                const double want =
                    larger ? std::fmax(dowel[i - 1], interlock[i - 1]) : std::fmin(dowel[i - 1], interlock[i - 1]);
                EXPECT_EQ(got(i, j), want) << type << j << i;
                if (i <= 3) {
                    // Adding dowels must not lower a transfer ratio below that of interlock alone.
                    EXPECT_GE(got(i, j), interlock[i - 1]);
                }
            }
        }
    }
    const int32_t expected_units[kLteResults] = {101, 101, 101, 1, 1, 1, 16, 16, 16, 16, 16, 16};
    for (int i = 0; i < kLteResults; ++i) EXPECT_EQ(units[i], expected_units[i]);
}

// Both limits are reached: the interlock total of about 209,646 is cut to 100,000, and a saw cut
// far deeper than the slab without dowels raises a total of 0 to 300.
TEST_F(LoadTransferDriver, TotalStiffnessStaysWithinItsLimitsAfterTheMerge) {
    r.layer().i_loadtransfer = 4;
    lte_results got = run();
    for (int j = 1; j <= 2; ++j) {
        EXPECT_GE(got(12, j), 300.0);
        EXPECT_LE(got(12, j), 100000.0);
    }
    EXPECT_EQ(got(12, 1), 100000.0);  // interlock alone exceeds the limit
    r.cnstr.x_sawdepth[0] = r.cnstr.x_sawdepth[1] = 100.0f;
    r.layer().i_loadtransfer = 1;
    got = run();
    EXPECT_EQ(got(12, 1), 300.0);
    EXPECT_EQ(got(12, 2), 300.0);
}

TEST_F(LoadTransferDriver, ConvertsDowelValuesAndTheSupportToItsUnits) {
    r.layer().i_loadtransfer = 2;
    const lte_results inches = run();
    // A reference, so the edits reach the record itself. The new values restate the old ones:
    // 31.75 mm is 1.25 in, 1 ft is 12 in and 827.37 kPa is 120 psi.
    steelbar& bar = r.layer().t_loadtransfer[0];
    bar.x_bardiameter = 31.75f;  // mm
    bar.i_bardiameterunit = 5;
    bar.x_barspacing = 1.0f;  // ft
    bar.i_barspacingunit = 2;
    r.traffic.x_tirepress = 827.37f;  // kPa
    r.traffic.i_tirepressunit = 19;
    const lte_results metric = run();
    ASSERT_FALSE(ORF_ERR());
    // Joint 1 alone is compared, as its bar is the one converted. The wider tolerance allows for
    // single-precision conversions.
    for (int i = 1; i <= kLteResults; ++i) EXPECT_NEAR(metric(i, 1), inches(i, 1), std::abs(inches(i, 1)) * 1e-4);
}

// The type is checked before anything is stored, so results and units keep their presets.
TEST_F(LoadTransferDriver, AnUndefinedTypeFailsBeforeJointOne) {
    r.layer().i_loadtransfer = 5;
    const lte_results got = run();
    expect_failure("un-defined i_loadtransfer", 101, "lte_drv");
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= kLteResults; ++i) EXPECT_EQ(got(i, j), -1.0);
    EXPECT_EQ(units[0], -1);
}

// Type 3 reads the second bar at joint 2, which makes the failure come late: the results of joint
// 1 stay in place, so callers must test the error before using them.
TEST_F(LoadTransferDriver, AFailedBarConversionNamesTheJointStep) {
    r.layer().i_loadtransfer = 3;
    r.layer().t_loadtransfer[1].i_steelmodulusunit = 1;  // inches are no modulus
    const lte_results got = run();
    EXPECT_TRUE(ORF_ERR());
    EXPECT_TRUE(trail().ends_with("/ltedrv_curjnt/lte_drv")) << trail();
    // Joint 1 (no dowels) was stored before joint 2 failed.
    EXPECT_NE(got(1, 1), -1.0);
}

}  // namespace
}  // namespace orfkv3
