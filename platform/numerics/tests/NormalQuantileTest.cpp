#include "platform/numerics/NormalQuantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform::numerics {
namespace {

struct QuantileCase {
    double p;
    double z;
};

// Reference quantiles of the standard normal distribution (tabulated to 16 digits).
TEST(NormalQuantile, MatchesReferenceValuesAndInvertsTheDistributionFunction) {
    const QuantileCase cases[] = {
        {0.75, 0.6744897501960817}, {0.5, 0.0},
        {0.9, 1.2815515655446004},  {0.95, 1.6448536269514722},
        {0.99, 2.3263478740408408}, {0.025, -1.959963984540054},
        {0.1, -1.2815515655446004}, {1e-10, -6.361340902404056},
    };
    for (const auto& c : cases) {
        const QuantileResult r = normalQuantile(c.p);
        ASSERT_TRUE(r.status.ok()) << c.p;
        EXPECT_NEAR(r.value, c.z, 1e-15 * std::max(1.0, std::abs(c.z))) << c.p;
        // Phi(z) computed another way: through the complementary error function.
        EXPECT_NEAR(0.5 * std::erfc(-r.value / std::sqrt(2.0)), c.p, 1e-15 * std::max(c.p, 1e-300) + 1e-17) << c.p;
    }
}

TEST(NormalQuantile, ProbabilityOutsideTheOpenUnitIntervalIsAFailureWithNaN) {
    const double bad[] = {0.0,
                          1.0,
                          -0.1,
                          1.5,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double p : bad) {
        const QuantileResult r = normalQuantile(p);
        EXPECT_EQ(r.status.condition, Condition::ProbabilityOutOfRange) << p;
        EXPECT_NE(r.status.code(), 0);
        EXPECT_TRUE(std::isnan(r.value)) << p;
    }
}

// The reliability factors of the long-term design follow 10^(-z S0) with z the quantile of
// 1 - R/100; the expected factors are those stated for the design routine.
TEST(NormalQuantile, GivesTheReliabilityFactorsOfTheDesignGuide) {
    struct Case {
        double reliabilityPercent;
        double s0;
        double factor;
    };
    const Case cases[] = {
        {50, 0.39, 1.0}, {90, 0.39, 3.1609}, {95, 0.39, 4.3802}, {99, 0.39, 8.0775}, {99, 0.34, 6.1796}};
    for (const auto& c : cases) {
        const QuantileResult r = normalQuantile(1.0 - c.reliabilityPercent * 0.01);
        ASSERT_TRUE(r.status.ok());
        EXPECT_NEAR(std::pow(10.0, -r.value * c.s0), c.factor, 5e-5) << c.reliabilityPercent;
    }
    // The adjustment of stresses and strengths at 90 % reliability quotes z = 1.2815516.
    EXPECT_NEAR(normalQuantile(0.9).value, 1.2815516, 5e-8);
}

}  // namespace
}  // namespace platform::numerics
