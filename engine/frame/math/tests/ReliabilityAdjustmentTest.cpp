/*
 * Checks RELIA_ADJ, which moves a load effect Sa and a resistance Sb by a common weight times
 * their deviations, for a reliability R in per cent. Above 50 the load effect rises and the
 * resistance falls, below 50 the reverse, and negative results are clamped at 0. A call either
 * returns 1 with both outputs written, or returns 3 with an error recorded and both outputs
 * untouched.
 */
#include "engine/frame/math/ReliabilityAdjustment.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/frame/math/tests/MathTestSupport.h"
#include "platform/numerics/NormalQuantile.h"

namespace orfkv3::testing {
namespace {

class ReliabilityAdjustmentTest : public MathTest {};

TEST_F(ReliabilityAdjustmentTest, WorkedExample) {
    EXPECT_NEAR(platform::numerics::normalQuantile(0.9).value, 1.2815516, 5e-8);
    // 30 and 75 are the deviations of the call below: 300 * 0.1 and 500 * 0.15.
    EXPECT_NEAR(relia_adj_weight(1.2815515655446004, 30.0, 75.0), 0.9857660, 5e-8);
    double a = 0.0, b = 0.0;
    ASSERT_EQ(RELIA_ADJ(90.0, 300.0, 500.0, 0.1, 0.15, a, b), 1);
    // 300 + 0.985766 * 30 = 329.57298, and 500 - 0.985766 * 75 = 426.06755.
    EXPECT_NEAR(a, 329.57298, 5e-6);
    EXPECT_NEAR(b, 426.06755, 5e-6);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(ReliabilityAdjustmentTest, AdjustmentCases) {
    const struct {
        const char* name;
        double R, Sa, Sb, Va, Vb;
        std::optional<double> a;  // not checked when absent
        double b;
    } table[] = {
        {"R = 50 leaves both", 50.0, 300.0, 500.0, 0.1, 0.15, 300.0, 500.0},
        {"no variation leaves both", 99.0, 300.0, 500.0, 0.0, 0.0, 300.0, 500.0},
        {"a weak resistance is clamped at 0", 99.9, 300.0, 10.0, 0.1, 5.0, std::nullopt, 0.0},
        {"a negative load effect is clamped at 0", 50.0, -20.0, 500.0, 0.1, 0.1, 0.0, 500.0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The start value differs from each expected result, so a 0 from the clamp must really
        // have been written.
        double a = -7.0, b = -7.0;
        ASSERT_EQ(RELIA_ADJ(row.R, row.Sa, row.Sb, row.Va, row.Vb, a, b), 1);
        if (row.a) {
            EXPECT_NEAR(a, *row.a, 1e-9);
        }
        EXPECT_NEAR(b, row.b, 1e-9);
    }
}

TEST_F(ReliabilityAdjustmentTest, NegativeVariationUsesTheDeviationsMagnitude) {
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0, a3 = 0, b3 = 0;
    ASSERT_EQ(RELIA_ADJ(90.0, 300.0, 500.0, 0.1, 0.15, a1, b1), 1);
    ASSERT_EQ(RELIA_ADJ(90.0, 300.0, 500.0, -0.1, -0.15, a2, b2), 1);
    EXPECT_DOUBLE_EQ(a1, a2);
    EXPECT_DOUBLE_EQ(b1, b2);
    // Below 50 % the adjustment runs the other way.
    ASSERT_EQ(RELIA_ADJ(10.0, 300.0, 500.0, 0.1, 0.15, a3, b3), 1);
    // Mirrored about the inputs: 300 - 29.57298 = 270.42702 here and 500 + 73.93245 = 573.93245
    // for b3.
    EXPECT_NEAR(a3, 300.0 - (a1 - 300.0), 1e-9);
    EXPECT_NEAR(b3, 500.0 + (500.0 - b1), 1e-9);
}

TEST_F(ReliabilityAdjustmentTest, AnUndefinedQuantileFailsAndLeavesTheOutputs) {
    for (double R : {0.0, 100.0, -5.0, 150.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(R);
        // Reset per pass, so the failure check cannot be met by the error of the previous R.
        ERRHNDLR_INI();
        leave_trail("reliability");
        double a = 11.0, b = 22.0;
        EXPECT_EQ(RELIA_ADJ(R, 300.0, 500.0, 0.1, 0.15, a, b), 3);
        expect_failure("error calling imsl ANORIN - check in file 0relia_adj.txt", 101, "reliability/relia_adj");
        EXPECT_EQ(a, 11.0);
        EXPECT_EQ(b, 22.0);
    }
}

TEST_F(ReliabilityAdjustmentTest, NaNInputsPassThrough) {
    double a = 0.0, b = 0.0;
    ASSERT_EQ(RELIA_ADJ(90.0, std::numeric_limits<double>::quiet_NaN(), 500.0, 0.1, 0.15, a, b), 1);
    // The clamp at 0 must let a NaN through instead of turning it into 0.
    EXPECT_TRUE(std::isnan(a));
    EXPECT_TRUE(std::isnan(b));  // the weight depends on both deviations
}

}  // namespace
}  // namespace orfkv3::testing
