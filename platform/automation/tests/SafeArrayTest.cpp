/*
 * Checks the array type from both sides of its C descriptor: the C++ methods that index, convert,
 * copy and resize, and a C caller that builds and reads the same struct. Subscripts start at each
 * dimension's own lower bound, while data() gives the raw elements from offset zero. Several tests
 * write through one view and read through the other, so they also fix the order of elements in
 * memory.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "TestSupport.h"
#include "platform/automation/Variant.h"

extern "C" {
// These are defined in a C source file and linked by name alone. C linkage carries no parameter
// types, so a changed signature must be changed in both places by hand.
ov_safearray c_caller_make_single_array(void);
double c_caller_sum_doubles(ov_safearray** ref);
float c_caller_single_at(const ov_safearray* sa, int32_t i, int32_t j);
}

namespace {

using namespace platform::automation;

// C and C++ code exchange this struct directly, so a moved field would make one side read the
// wrong bytes. The bounds lie inline at the end, with room for the largest number of dimensions.
TEST(SafeArray, DescriptorLayoutIsFixed) {
    EXPECT_EQ(offsetof(ov_safearray, dims), 0u);
    EXPECT_EQ(offsetof(ov_safearray, varType), 2u);
    EXPECT_EQ(offsetof(ov_safearray, elementSize), 4u);
    EXPECT_EQ(offsetof(ov_safearray, data), 8u);
    EXPECT_EQ(offsetof(ov_safearray, bounds), 16u);
    EXPECT_EQ(sizeof(ov_safearray_bound), 8u);
    EXPECT_EQ(sizeof(ov_safearray), 16u + 8u * OV_SAFEARRAY_MAX_DIMS);
}

TEST(SafeArray, BoundsPerDimensionAndFirstDimensionFastest) {
    SafeArray a(VarType::Double, {{1, 3}, {0, 1}});
    EXPECT_EQ(a.dims(), 2);
    EXPECT_EQ(a.lowerBound(1), 1);
    EXPECT_EQ(a.upperBound(1), 3);
    EXPECT_EQ(a.lowerBound(2), 0);
    EXPECT_EQ(a.upperBound(2), 1);
    EXPECT_EQ(a.count(), 6u);
    EXPECT_EQ(a.elementSize(), sizeof(double));
    a.set({2, 0}, Variant(1.5));
    a.set({3, 1}, Variant(2.5));
    // Offset is (i - 1) + 3 * j here: (2, 0) lands at 1 and (3, 1) at 2 + 3 = 5.
    EXPECT_EQ(a.data<double>()[1], 1.5);
    EXPECT_EQ(a.data<double>()[5], 2.5);
    EXPECT_EQ(a.get({3, 1}).toDouble(), 2.5);
    EXPECT_EQ(a.get({1, 0}).type(), VarType::Double);
    EXPECT_COM_ERROR(a.get({4, 0}), errors::SubscriptOutOfRange);
    EXPECT_COM_ERROR(a.get({0, 0}), errors::SubscriptOutOfRange);
    // One subscript for two dimensions is an error, not an offset into the raw data.
    EXPECT_COM_ERROR(a.get({1}), errors::SubscriptOutOfRange);
    EXPECT_COM_ERROR(a.lowerBound(3), errors::SubscriptOutOfRange);
}

TEST(SafeArray, SetConvertsToTheElementKind) {
    SafeArray longs(VarType::Long, {{0, 2}});
    longs.set({0}, Variant("2.5"));
    longs.set({1}, Variant(3.5));
    longs.set({2}, Variant(true));
    EXPECT_EQ(longs.data<int32_t>()[0], 2);
    EXPECT_EQ(longs.data<int32_t>()[1], 4);
    // True is stored as -1, in a Long array as in the 16-bit elements of a Boolean array below.
    EXPECT_EQ(longs.data<int32_t>()[2], -1);
    SafeArray ints(VarType::Integer, {{0, 0}});
    EXPECT_COM_ERROR(ints.set({0}, Variant(40000)), errors::Overflow);
    EXPECT_COM_ERROR(ints.set({0}, Variant("abc")), errors::TypeMismatch);
    SafeArray bools(VarType::Boolean, {{0, 0}});
    bools.set({0}, Variant("True"));
    EXPECT_EQ(bools.data<int16_t>()[0], -1);
    EXPECT_EQ(bools.get({0}).type(), VarType::Boolean);
    SafeArray texts(VarType::String, {{0, 1}});
    texts.set({0}, Variant(12.5f));
    EXPECT_EQ(texts.data<std::string>()[0], "12.5");
    EXPECT_EQ(texts.get({1}).toString(), "");
}

TEST(SafeArray, CopiesAreDeepForEveryKind) {
    SafeArray texts(VarType::String, {{0, 1}});
    texts.set({0}, Variant("first"));
    SafeArray copy = texts;
    copy.set({0}, Variant("changed"));
    EXPECT_EQ(texts.get({0}).toString(), "first");

    SafeArray variants = SafeArray::ofVariants({Variant(1), Variant("two"), Variant(texts)}, 1);
    EXPECT_EQ(variants.lowerBound(), 1);
    EXPECT_EQ(variants.upperBound(), 3);
    SafeArray copyOfVariants = variants;
    // Raw offset 2 is subscript 3, since this array starts at 1. The write goes into the nested
    // text array of the copy; the original's nested element must stay empty.
    copyOfVariants.data<Variant>()[2].array().set({1}, Variant("inner"));
    EXPECT_EQ(variants.get({3}).array().get({1}).toString(), "");
    EXPECT_EQ(variants.get({2}).toString(), "two");
}

TEST(SafeArray, RedimWithAndWithoutPreserve) {
    SafeArray a(VarType::Single, {{0, 2}, {0, 1}});
    a.set({1, 1}, Variant(5.0f));
    a.set({2, 0}, Variant(6.0f));
    // Preserving goes by subscript, not by memory block: with the first dimension cut from 3 to 2,
    // element (1, 1) moves from offset 4 to offset 3. Element (2, 0) falls outside and is dropped.
    a.redim({{0, 1}, {0, 2}}, true);
    EXPECT_EQ(a.count(), 6u);
    EXPECT_EQ(a.get({1, 1}).toSingle(), 5.0f);  // inside both bounds: kept
    EXPECT_EQ(a.get({1, 2}).toSingle(), 0.0f);
    // Without preserve the number of dimensions may change too, and the elements start again at
    // zero.
    a.redim({{5, 9}});
    EXPECT_EQ(a.dims(), 1);
    EXPECT_EQ(a.count(), 5u);
    EXPECT_EQ(a.get({5}).toSingle(), 0.0f);
    a.redim({{0, -1}});  // an empty dimension
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.upperBound(), -1);
    // An upper bound one below the lower means no elements; anything lower is refused.
    EXPECT_COM_ERROR(a.redim({{0, -2}}), errors::SubscriptOutOfRange);
}

TEST(SafeArray, CCallersBuildAndReadDescriptors) {
    ov_safearray built = c_caller_make_single_array();
    SafeArray copy = SafeArray::copyOf(built);
    EXPECT_EQ(copy.elementType(), VarType::Single);
    EXPECT_EQ(copy.lowerBound(1), 1);
    EXPECT_EQ(copy.upperBound(2), 1);
    EXPECT_EQ(copy.get({1, 0}).toSingle(), 1.0f);
    EXPECT_EQ(copy.get({3, 1}).toSingle(), 6.0f);
    // (2, 1) is offset 1 + 3 = 4 in the values 1 to 6, so 5. Row 4 is out of bounds, for which the
    // C helper returns -1.
    EXPECT_EQ(c_caller_single_at(copy.descriptor(), 2, 1), 5.0f);
    EXPECT_EQ(c_caller_single_at(copy.descriptor(), 4, 1), -1.0f);

    SafeArray doubles(VarType::Double, {{0, 3}});
    for (int i = 0; i < 4; ++i) doubles.set({i}, Variant(i + 0.5));
    ov_safearray* ref = doubles.descriptor();
    EXPECT_EQ(c_caller_sum_doubles(&ref), 8.0);

    // The kind still says Single, whose elements take 4 bytes, so a size of 8 contradicts it and
    // the copy is refused.
    ov_safearray wrongSize = built;
    wrongSize.elementSize = 8;
    EXPECT_COM_ERROR(SafeArray::copyOf(wrongSize), errors::TypeMismatch);
}

}  // namespace
