/*
 * Tests unit conversion of single values and arrays through UnitConversion, including what happens
 * to the output when a conversion fails or the library can't be loaded. Success is the returned
 * bool; results come back through reference arguments, which the tests preset to recognisable
 * values to show whether they were written.
 */
#include <gtest/gtest.h>

#include "shared/utility/UnitConversion.h"

namespace ovutillib {
namespace {

using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;

// Unit ids of the unit table: 1 inch, 5 mm (both lengths).
constexpr int32_t inches = 1;
constexpr int32_t millimetres = 5;

// Builds a zero-based array whose upper bound is one less than the count: {1, 2} gives bounds 0 to
// 1.
SafeArray singles(std::initializer_list<float> values) {
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    int32_t i = 0;
    for (float v : values) a.set({i++}, Variant(v));
    return a;
}

TEST(UnitConversionObjectTest, LoadsTheLibraryBesideTheUtilityLibrary) {
    EXPECT_EQ(UnitConversion::defaultLibraryPath(), std::string(ORF_UNITCV_PATH));
}

TEST(UnitConversionObjectTest, ConvertsTheNumberAtTheStartOfTheText) {
    UnitConversion uc;
    float result = -1;
    ASSERT_TRUE(uc.ConvertUnit(inches, millimetres, Variant("12.5 in"), result));
    // 12.5 * 25.4 = 317.5; the letters after the number don't make the conversion fail.
    EXPECT_NEAR(result, 317.5f, 1e-3);
    ASSERT_TRUE(uc.ConvertUnit(inches, millimetres, Variant(2.0), result));
    EXPECT_NEAR(result, 50.8f, 1e-4);
    // A failed conversion (id 70 names a unit system) leaves the result alone.
    result = 7;
    EXPECT_FALSE(uc.ConvertUnit(70, 71, Variant(1.0), result));
    EXPECT_EQ(result, 7);
}

TEST(UnitConversionObjectTest, ConvertsArraysIntoTheNewArrayOrInPlace) {
    UnitConversion uc;
    SafeArray from = singles({1, 2});
    SafeArray to = singles({0, 0});
    // With true the results go to the second array and the source keeps its 2.0; with false,
    // below, the source itself is overwritten, so its 1 becomes 25.4.
    ASSERT_TRUE(uc.ConvertUnitArray(true, inches, millimetres, from, to));
    EXPECT_NEAR(to.get({1}).toSingle(), 50.8f, 1e-4);
    EXPECT_EQ(from.get({1}).toSingle(), 2.0f);
    ASSERT_TRUE(uc.ConvertUnitArray(false, inches, millimetres, from, to));
    EXPECT_NEAR(from.get({0}).toSingle(), 25.4f, 1e-4);

    // Equal units: a copy, or nothing at all.
    SafeArray same = singles({3});
    SafeArray untouched = singles({9, 9});
    ASSERT_TRUE(uc.ConvertUnitArray(false, 5, 5, same, untouched));
    EXPECT_EQ(untouched.count(), 2u);
    ASSERT_TRUE(uc.ConvertUnitArray(true, 5, 5, same, untouched));
    // The copy replaces the destination array as a whole, so its size falls from 2 to the source's
    // 1.
    EXPECT_EQ(untouched.count(), 1u);
    EXPECT_EQ(untouched.get({0}).toSingle(), 3.0f);
}

TEST(UnitConversionObjectTest, AMissingLibraryGivesFalseAndRaisesNothing) {
    UnitConversion uc("/nonexistent/liborf_unitcv.so");
    float result = 1;
    EXPECT_FALSE(uc.ConvertUnit(inches, millimetres, Variant(1.0), result));
    // The preset 1 survives, as in any failed conversion here.
    EXPECT_EQ(result, 1);
    SafeArray a = singles({1}), b = singles({1});
    EXPECT_FALSE(uc.ConvertUnitArray(true, inches, millimetres, a, b));
    UnitConversion relative("liborf_unitcv.so");  // never through the search path
    EXPECT_FALSE(relative.ConvertUnit(inches, millimetres, Variant(1.0), result));
}

}  // namespace
}  // namespace ovutillib
