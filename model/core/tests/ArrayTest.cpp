/*
 * Runs the array routines on Variants that hold safe arrays and checks their results, their return
 * values and the event log. singles() builds input arrays and doubles() builds result arrays,
 * which are dimensioned before the call. Unsuitable input gives a plain False without an event,
 * while a run-time error is logged under the routine's name. Tests that expect an event make the
 * failing call last, so a count of one also shows that the earlier calls logged nothing.
 */
#include <gtest/gtest.h>

#include "model/core/PropertyRecords.h"
#include "model/core/mod_Array.h"
#include "ModelTestSupport.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

// The bounds are 0 to size - 1, so three values give 0 to 2.
Variant singles(std::vector<float> values) {
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    for (std::size_t i = 0; i < values.size(); ++i) a.data<float>()[i] = values[i];
    return Variant(a);
}
Variant doubles(std::size_t n) { return Variant(SafeArray(VarType::Double, {{0, static_cast<int32_t>(n) - 1}})); }

class Arrays : public ModelTest {};

TEST_F(Arrays, LengthOfArraysAndOtherValues) {
    EXPECT_EQ(ArrayLength(singles({1, 2, 3})), 3);
    EXPECT_EQ(ArrayLength(Variant(SafeArray(VarType::Single))), 0);  // not dimensioned
    EXPECT_EQ(ArrayLength(Variant(3)), 0);
    // The length counts from the lower bound: 9 - 5 + 1 = 5.
    EXPECT_EQ(ArrayLength(Variant(SafeArray(VarType::Long, {{5, 9}}))), 5);
}

TEST_F(Arrays, DivisionStopsAtANonZeroOverZero) {
    Variant result = doubles(3);
    // A marker in the last element, so that it shows whether the division went on after the
    // failure.
    result.array().set({2}, Variant(99.0));
    // 1/1 gives 1, 0/0 counts as 0 and 2/0 ends the routine with False, leaving the results so far
    // in place.
    EXPECT_FALSE(ArrayDivide1D(singles({1, 0, 2}), singles({1, 0, 0}), result));
    EXPECT_EQ(result.array().get({0}).toDouble(), 1.0);
    EXPECT_EQ(result.array().get({1}).toDouble(), 0.0);
    EXPECT_EQ(result.array().get({2}).toDouble(), 99.0);  // not written
    EXPECT_TRUE(ArrayDivide1D(singles({3, 0}), singles({2, 0}), result = doubles(2)));
    EXPECT_EQ(result.array().get({0}).toDouble(), 1.5);
    EXPECT_TRUE(events().empty());
}

TEST_F(Arrays, ArithmeticNeedsArraysOfOneLength) {
    Variant result = doubles(3);
    EXPECT_FALSE(ArrayDivide1D(singles({1, 2}), singles({1, 2, 3}), result));
    EXPECT_FALSE(ArrayMultiplyConstant1D(singles({1, 2, 3}), Variant("abc"), result));
    EXPECT_FALSE(ArrayMultiplyConstant1D(Variant(1), Variant(2), result));
    // Text that reads as a number is accepted as the constant: 3 times "2" gives 6.
    EXPECT_TRUE(ArrayMultiplyConstant1D(singles({1, 2, 3}), Variant("2"), result));
    EXPECT_EQ(result.array().get({2}).toDouble(), 6.0);
    EXPECT_TRUE(ArraySubtract1D(singles({5, 5, 5}), singles({1, 2, 3}), result));
    EXPECT_EQ(result.array().get({1}).toDouble(), 3.0);
    // Arrays of one length but other bounds: a run-time error, logged under the routine's name.
    Variant shifted(SafeArray(VarType::Double, {{1, 3}}));
    EXPECT_FALSE(ArraySubtract1D(singles({5, 5, 5}), shifted, result));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "ArraySubtract1D");
}

TEST_F(Arrays, MinimumOfAWindow) {
    struct Case {
        int32_t start;
        int32_t count;
        bool wrap;
        float minimum;
        int32_t index;
    };
    const Variant values = singles({5, 4, 1, 3});
    const Case cases[] = {
        {2, 3, true, 1, 2},     // 1, 3, 5
        {2, 3, false, 1, 2},    // 1, 3
        {3, 3, true, 3, 3},     // 3, 5, 4
        {-1, -1, false, 1, 2},  // the whole array
        {0, 2, false, 4, 1},    // 5, 4
        {1, 0, true, 4, 1},     // a count of 0: the start
        {3, -1, true, 3, 3},    // to the end, never wrapping
    };
    for (const Case& c : cases) {
        // The start is passed by reference and may be rewritten, so each case uses a copy. -99 is
        // not a valid index, so an index left unwritten would show.
        int32_t start = c.start, index = -99;
        EXPECT_EQ(ArrayFindMinSingle(values, start, Variant(c.count), c.wrap, index), c.minimum)
            << c.start << "," << c.count;
        EXPECT_EQ(index, c.index) << c.start << "," << c.count;
    }
    int32_t start = -1, index = 0;
    ArrayFindMinSingle(values, start, Variant(2), false, index);
    EXPECT_EQ(start, 0);  // -1 names the lower bound
    const Variant ties = singles({2, 1, 1});
    start = 0;
    EXPECT_EQ(ArrayFindMinSingle(ties, start, Variant(-1), false, index), 1.0f);
    EXPECT_EQ(index, 1);  // the first on ties
    EXPECT_TRUE(events().empty());
    // 7 lies beyond the upper bound 3, which gives 0 and an event.
    start = 7;
    EXPECT_EQ(ArrayFindMinSingle(values, start, Variant(2), false, index), 0.0f);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "ArrayFindMinSingle");
}

TEST_F(Arrays, AllElementsEqualByType) {
    // Singles match within a tolerance: a difference of 0.0005 passes and 0.0011 does not.
    // Compared as Long, 0.0005 already counts as different.
    EXPECT_TRUE(AllElementsEqual(singles({1.0f, 1.0005f, 0.9996f}), DataTypeSingle));
    EXPECT_FALSE(AllElementsEqual(singles({1.0f, 1.0011f}), DataTypeSingle));
    EXPECT_FALSE(AllElementsEqual(singles({1.0f, 1.0005f}), DataTypeLong));
    const Variant texts(SafeArray::ofVariants({Variant("Abc"), Variant("abc")}));
    EXPECT_FALSE(AllElementsEqual(texts, DataTypeString));
    EXPECT_TRUE(AllElementsEqual(texts, 9));  // other types are always equal
    EXPECT_TRUE(AllElementsEqual(Variant(SafeArray::ofVariants({Variant("x")})), DataTypeString));
}

}  // namespace
}  // namespace kv3dom
