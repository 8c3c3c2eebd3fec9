/*
 * Checks a tally of values into the classes cut by rising boundaries, where n boundaries make n +
 * 1 classes and the two outer ones are open. Hand-counted cases fix which side a boundary value
 * falls on, and unusable input must be refused through the status.
 */
#include "platform/numerics/FrequencyTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::numerics {
namespace {

TEST(FrequencyTable, TalliesIntoClassesClosedAbove) {
    struct Case {
        std::vector<double> x, boundaries, counts;
    };
    // In the first case 1 lies below 1.5, 2 and 3 fall into the class that ends at 3, and 4 goes
    // above it.
    const Case cases[] = {
        {{1, 2, 3, 4}, {1.5, 3}, {1, 2, 1}},  // shares 25, 50, 25 %
        {{2, 2.5, 1}, {2}, {2, 1}},           // a value on a boundary falls into the lower class
        {{-10, 0, 10, 20, 30}, {0, 10, 20}, {2, 1, 1, 1}},
        {{5, 5, 5}, {1, 2}, {0, 0, 3}},
    };
    for (const auto& c : cases) {
        const FrequencyTable t = frequencyTable(c.x, c.boundaries);
        ASSERT_TRUE(t.status.ok());
        EXPECT_EQ(t.counts, c.counts);
        double total = 0;
        for (double v : t.counts) total += v;
        // No value may be dropped, even when it lies beyond the outer boundaries.
        EXPECT_EQ(total, static_cast<double>(c.x.size()));
    }
}

TEST(FrequencyTable, RejectsInputOutsideItsLimits) {
    const std::vector<double> x = {1, 2}, none, div = {1}, falling = {2, 1}, equal = {1, 1};
    const std::vector<double> missing = {1, std::nan("")}, infinite = {1, INFINITY};
    EXPECT_EQ(frequencyTable(none, div).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(frequencyTable(x, none).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(frequencyTable(x, falling).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(frequencyTable(x, equal).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(frequencyTable(x, infinite).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(frequencyTable(missing, div).status.condition, Condition::InvalidArgument);
}

}  // namespace
}  // namespace platform::numerics
