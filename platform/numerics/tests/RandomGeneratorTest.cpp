/*
 * Checks the seeded uniform stream, its transformation to normal deviates and the logarithm
 * written for it. The generator's seed is its whole visible state: uniform advances it by one step
 * and normals by one step per element filled. The tests follow that state with an independent
 * recursion, compare deviates with Boost, and require repeated or split runs to agree bit for bit.
 * The last test checks the moments of a large sample.
 */
#include "platform/numerics/RandomGenerator.h"

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::numerics {
namespace {

// Held in 64 bits so that the product of two residues, below 2^62, cannot overflow before the
// remainder is taken.
constexpr std::int64_t kM = 2147483647;

// seed * 16807^k mod (2^31 - 1), by square-and-multiply.
std::int64_t advance(std::int64_t seed, std::int64_t k) {
    // Through the loop, result * base^k stays the same modulo kM, so result holds the answer once
    // k reaches 0. For k = 3 the two set bits multiply in 16807 and then 16807^2.
    std::int64_t result = seed % kM, base = 16807;
    while (k > 0) {
        if (k & 1) result = result * base % kM;
        base = base * base % kM;
        k >>= 1;
    }
    return result;
}

// The published check of the minimal standard generator: from seed 1, the 10000th value is
// 1043618065.
TEST(RandomGenerator, IsTheMinimalStandardGenerator) {
    RandomGenerator g;
    ASSERT_TRUE(g.setSeed(1).ok());
    double last = 0;
    for (int i = 0; i < 10000; ++i) last = g.uniform();
    EXPECT_EQ(g.seed(), 1043618065);
    // Exact equality holds because a uniform is the new state divided by the modulus in one double
    // division.
    EXPECT_EQ(last, 1043618065.0 / 2147483647.0);
    // Ties the helper to the same published value, since later tests rely on it for the expected
    // state.
    EXPECT_EQ(advance(1, 10000), 1043618065);
}

// Each normal deviate is the inverse normal of one uniform: compared with Boost's quantile of
// the uniforms computed here from the recursion.
TEST(RandomGenerator, NormalDeviatesAreTheInverseNormalOfSuccessiveUniforms) {
    RandomGenerator g;
    ASSERT_TRUE(g.setSeed(123457).ok());
    std::vector<double> z(3001);
    g.normals(z);
    const boost::math::normal_distribution<double> standard;
    std::int64_t x = 123457;
    for (std::size_t i = 0; i < z.size(); ++i) {
        x = x * 16807 % kM;
        const double expected = boost::math::quantile(standard, static_cast<double>(x) / static_cast<double>(kM));
        // The bound is relative for deviates beyond 1 in size and absolute nearer zero, where a
        // relative one would become too strict.
        EXPECT_NEAR(z[i], expected, 2e-15 * std::max(1.0, std::abs(expected))) << i;
    }
    // The state has moved exactly 3001 steps: one uniform per deviate, none skipped or held back.
    EXPECT_EQ(g.seed(), advance(123457, 3001));
}

TEST(RandomGenerator, TheTransformIsAccurateDeepInTheTails) {
    const boost::math::normal_distribution<double> standard;
    // The values go beyond what the generator can produce: its smallest uniform is 1/kM, about
    // 4.66e-10, while 1e-300 tests the transform alone.
    for (double u :
         {1e-300, 1e-20, 4.656612875245797e-10, 1e-5, 0.02425, 0.075, 0.0751, 0.3, 0.5, 0.9, 0.975, 1 - 1e-12}) {
        const double expected = boost::math::quantile(standard, u);
        EXPECT_NEAR(normalDeviateFromUniform(u), expected, 4e-15 * std::max(1.0, std::abs(expected))) << u;
    }
}

TEST(RandomGenerator, TheOwnLogarithmAgreesWithTheLibrary) {
    for (double x :
         {1e-300, 4.656612875245797e-10, 0.001, 0.07, 0.5, 0.70710678, 0.7071068, 0.999999, 1.0, 2.0, 1e10}) {
        EXPECT_NEAR(portableLog(x), std::log(x), 4e-16 * std::max(1.0, std::abs(std::log(x)))) << x;
    }
    // The tolerance above would accept a tiny nonzero result at 1; this demands exactly zero.
    EXPECT_EQ(portableLog(1.0), 0.0);
}

TEST(RandomGenerator, AFixedSeedGivesTheSameDeviatesAndTheStateCarriesOn) {
    RandomGenerator a, b;
    ASSERT_TRUE(a.setSeed(987654321).ok());
    ASSERT_TRUE(b.setSeed(987654321).ok());
    // Two calls of 3001 must equal one call of 6002, so how a stream is divided among calls may
    // not affect its values.
    std::vector<double> first(3001), second(3001), together(6002);
    a.normals(first);
    a.normals(second);
    b.normals(together);
    EXPECT_EQ(std::vector<double>(together.begin(), together.begin() + 3001), first);
    EXPECT_EQ(std::vector<double>(together.begin() + 3001, together.end()), second);
    EXPECT_NE(first, second);

    // The crack model's step: read the seed, set it to the same value, draw: nothing changes.
    RandomGenerator c;
    ASSERT_TRUE(c.setSeed(987654321).ok());
    std::vector<double> run(3001);
    c.normals(run);
    // Writing the current state back must not restart or advance the stream, so the next draw has
    // to match second rather than first.
    ASSERT_TRUE(c.setSeed(c.seed()).ok());
    c.normals(run);
    EXPECT_EQ(run, second);

    // And seeding again repeats the stream exactly.
    ASSERT_TRUE(a.setSeed(987654321).ok());
    std::vector<double> again(3001);
    a.normals(again);
    EXPECT_EQ(again, first);
}

// Pinned values, the same on every machine: the first deviates from seed 1.
TEST(RandomGenerator, DeviatesFromSeedOneArePinned) {
    RandomGenerator g;
    ASSERT_TRUE(g.setSeed(1).ok());
    std::vector<double> z(3);
    g.normals(z);
    // Hexadecimal literals state every bit, so a change in the last digit fails. The first uniform
    // is 16807/2147483647, about 7.8e-6, hence a deviate far out in the lower tail.
    EXPECT_EQ(z[0], -0x1.146f5a7cf9d1bp+2);  // -4.319296476408705
    EXPECT_EQ(z[1], -0x1.1e80b3eeeee02p+0);  // -1.119151349862364
    EXPECT_EQ(z[2], 0x1.626cb5f6c6608p-1);   // 0.69223564755810774
    EXPECT_EQ(g.seed(), advance(1, 3));
}

TEST(RandomGenerator, AnUnseededGeneratorTakesItsSeedFromTheClock) {
    RandomGenerator g;
    EXPECT_EQ(g.seed(), 0);
    // Zero is accepted and means "not seeded". The seed is chosen at the first draw, not here, so
    // it still reads 0 on the next line.
    ASSERT_TRUE(g.setSeed(0).ok());
    EXPECT_EQ(g.seed(), 0);
    const double u = g.uniform();
    EXPECT_GT(u, 0.0);
    EXPECT_LT(u, 1.0);
    // The state must leave 0, because a multiplicative recursion started there would stay at 0.
    EXPECT_GT(g.seed(), 0);
    EXPECT_LT(g.seed(), RandomGenerator::kModulus);
    g.reset();
    EXPECT_EQ(g.seed(), 0);
}

TEST(RandomGenerator, RejectsSeedsOutsideItsRange) {
    RandomGenerator g;
    ASSERT_TRUE(g.setSeed(42).ok());
    for (std::int32_t bad : {-1, RandomGenerator::kModulus, -2147483647}) {
        EXPECT_EQ(g.setSeed(bad).condition, Condition::InvalidArgument) << bad;
        // A rejected seed leaves the earlier state untouched.
        EXPECT_EQ(g.seed(), 42);
    }
    // The largest seed accepted; the modulus itself is already refused above.
    EXPECT_TRUE(g.setSeed(RandomGenerator::kModulus - 1).ok());
}

// A million deviates: mean, variance and the two-sided 5 % tail within five standard errors.
TEST(RandomGenerator, AMillionDeviatesHaveTheMomentsOfTheStandardNormal) {
    RandomGenerator g;
    // A fixed seed makes the sample the same on each run, so the statistical limits below cannot
    // fail by chance from one run to the next.
    ASSERT_TRUE(g.setSeed(20240601).ok());
    const int n = 1000000;
    std::vector<double> z(n);
    g.normals(z);
    double sum = 0, sumSq = 0, tail = 0;
    for (double v : z) {
        sum += v;
        sumSq += v * v;
        if (std::abs(v) > 1.959963984540054) tail += 1;
    }
    const double mean = sum / n;
    // The shortcut formula loses little here because the mean is close to zero.
    const double variance = (sumSq - n * mean * mean) / (n - 1);
    EXPECT_LT(std::abs(mean), 5.0 / std::sqrt(n));
    EXPECT_LT(std::abs(variance - 1.0), 5.0 * std::sqrt(2.0 / n));
    // The limits for n = 1000000 are 0.005 for the mean, about 0.0071 for the variance and about
    // 0.0011 for the tail share.
    EXPECT_LT(std::abs(tail / n - 0.05), 5.0 * std::sqrt(0.05 * 0.95 / n));
}

}  // namespace
}  // namespace platform::numerics
