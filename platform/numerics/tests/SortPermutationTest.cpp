/*
 * Checks the sort on small hand-traced arrays, then on a large single-precision array sorted over
 * itself, and finally on arguments it must refuse. Each successful call moves the permutation
 * array along with the values, so a caller that fills it with 1, 2, 3 and so on can read back
 * one-based source positions. The larger test needs a copy of the input taken before the call,
 * because the sort overwrites it.
 */
#include "platform/numerics/SortPermutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform::numerics {
namespace {

TEST(SortWithPermutation, SortsAndCarriesThePermutation) {
    const std::vector<double> values = {3, 1, 2};
    std::vector<double> sorted(3);
    std::vector<std::int32_t> perm = {1, 2, 3};
    ASSERT_TRUE(sortWithPermutation(values, sorted, perm).ok());
    EXPECT_EQ(sorted, (std::vector<double>{1, 2, 3}));
    // The smallest value, 1, came from position 2, the 2 from position 3 and the 3 from position
    // 1.
    EXPECT_EQ(perm, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(values, (std::vector<double>{3, 1, 2}));

    // Whatever the permutation holds on entry is rearranged like the values.
    std::vector<std::int32_t> labels = {10, 20, 30};
    ASSERT_TRUE(sortWithPermutation(values, sorted, labels).ok());
    EXPECT_EQ(labels, (std::vector<std::int32_t>{20, 30, 10}));
}

TEST(SortWithPermutation, EqualValuesKeepTheirOrderAndNaNGoesLast) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {2, nan, 1, 2, 1, nan, 0};
    std::vector<double> sorted(values.size());
    std::vector<std::int32_t> perm = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(sortWithPermutation(values, sorted, perm).ok());
    // The 0 comes from position 7, the ones from 3 and 5, the twos from 1 and 4, and the NaNs from
    // 2 and 6, so ties and NaNs alike stay in input order.
    EXPECT_EQ(perm, (std::vector<std::int32_t>{7, 3, 5, 1, 4, 2, 6}));
    EXPECT_EQ(sorted[4], 2.0);
    EXPECT_TRUE(std::isnan(sorted[5]) && std::isnan(sorted[6]));
}

// The selection of the best mixes relies on sorted[i] = values[perm[i] - 1] over 4096 singles.
TEST(SortWithPermutation, SinglePrecisionValuesSortInPlace) {
    std::vector<float> values(4096);
    unsigned state = 7;
    for (float& v : values) {
        // Unsigned arithmetic wraps, so the sequence is repeatable. The remainder leaves at most
        // 1000 distinct values for 4096 elements, which guarantees ties.
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state % 1000) / 1000.0f;  // many ties
    }
    const std::vector<float> original = values;
    std::vector<std::int32_t> perm(values.size());
    for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<std::int32_t>(i + 1);
    ASSERT_TRUE(sortWithPermutation(values, values, perm).ok());  // sorted over the values
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], original[static_cast<std::size_t>(perm[i] - 1)]);
        if (i > 0) {
            EXPECT_LE(values[i - 1], values[i]);
            if (values[i - 1] == values[i]) {
                // Labels started in ascending order, so a strict increase within a tie proves that
                // the sort is stable.
                EXPECT_LT(perm[i - 1], perm[i]);
            }
        }
    }
}

TEST(SortWithPermutation, RejectsEmptyOrMismatchedArrays) {
    std::vector<double> none, sorted(2), three = {1, 2, 3};
    std::vector<std::int32_t> perm(3), noPerm;
    EXPECT_EQ(sortWithPermutation(none, sorted, noPerm).condition, Condition::InvalidArgument);
    EXPECT_EQ(sortWithPermutation(three, sorted, perm).condition, Condition::InvalidArgument);
    // The value -1 does not occur in the input, so a partial write would show.
    std::vector<double> sorted3(3, -1);
    std::vector<std::int32_t> perm2 = {5, 6};
    EXPECT_EQ(sortWithPermutation(three, sorted3, perm2).condition, Condition::InvalidArgument);
    EXPECT_EQ(sorted3, (std::vector<double>{-1, -1, -1}));  // untouched on failure
}

}  // namespace
}  // namespace platform::numerics
