/*
 * Checks the in-place QuickSort on string vectors and on automation arrays. Small tables fix the
 * order, and larger generated arrays are compared with std::sort. The last test covers an array
 * whose first index is 1 and the errors for a bad range or element type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "shared/utility/mod_QuickSort.h"

namespace ovutillib {
namespace {

using Strings = std::vector<std::string>;
using mod_QuickSort::QuickSort;

TEST(QuickSortTest, SortsByCharacterCodes) {
    struct Case {
        Strings input;
        bool descending;
        Strings expected;
    };
    // The File names come out in number order because their digits are padded: by character codes
    // "File2" would follow "File10".
    const Case cases[] = {
        {{}, false, {}},
        {{"only"}, false, {"only"}},
        {{"b", "a"}, false, {"a", "b"}},
        {{"a", "b"}, true, {"b", "a"}},
        {{"File10", "File02", "File01"}, false, {"File01", "File02", "File10"}},
        {{"a", "B"}, false, {"B", "a"}},  // upper case before lower case
        {{"x", "", "x", "A", "", "b"}, false, {"", "", "A", "b", "x", "x"}},
        {{"File01", "File03", "File02", "File04"}, true, {"File04", "File03", "File02", "File01"}},
    };
    for (const auto& c : cases) {
        Strings s = c.input;
        QuickSort(s, c.descending);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(QuickSortTest, SortsOnlyTheGivenRange) {
    Strings s{"z", "d", "c", "b", "a"};
    // Both bounds are inclusive and count from 0: 1 to 3 sorts d, c and b, and leaves z and a in
    // place.
    QuickSort(s, false, 1, 3);
    EXPECT_EQ(s, (Strings{"z", "b", "c", "d", "a"}));
    // An empty or one-element range changes nothing.
    QuickSort(s, false, 3, 3);
    QuickSort(s, false, 4, 2);
    EXPECT_EQ(s, (Strings{"z", "b", "c", "d", "a"}));
}

TEST(QuickSortTest, MatchesTheStandardSortOnLargeArraysWithRepeats) {
    // The fixed seed gives the same data on each run, so a failure can be repeated.
    std::mt19937 g(7);
    for (int round = 0; round < 20; ++round) {
        Strings s(200 + round);
        // At least 200 elements share 40 possible texts, so repeats are certain in each round.
        for (auto& e : s) e = "k" + std::to_string(g() % 40);
        Strings expected = s;
        std::sort(expected.begin(), expected.end());
        QuickSort(s, false);
        EXPECT_EQ(s, expected);
        // This pass starts from the ascending result, so it also covers input that is already in
        // order.
        QuickSort(s, true);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(s, expected);
    }
}

TEST(QuickSortTest, SortsAStringArrayWithItsOwnBounds) {
    using platform::automation::SafeArray;
    using platform::automation::VarType;
    SafeArray a(VarType::String, {{1, 3}});
    a.set({1}, "c");
    a.set({2}, "a");
    a.set({3}, "b");
    QuickSort(a);
    EXPECT_EQ(a.get({1}).toString(), "a");
    EXPECT_EQ(a.get({3}).toString(), "c");
    // Index 0 lies below the array's lower bound of 1, so the range is refused.
    EXPECT_THROW(QuickSort(a, false, 0, 3), platform::automation::ComError);
    SafeArray numbers(VarType::Long, {{0, 1}});
    EXPECT_THROW(QuickSort(numbers), platform::automation::ComError);
}

}  // namespace
}  // namespace ovutillib
