/*
 * Fixes the rules of the value type: which kind each constructor gives, how values convert to
 * numbers, texts, dates and truth values, which error a failed conversion raises, and how two
 * values compare. Most tests run a table of values through one conversion or through compare().
 * Expected numbers follow from two conventions: True is -1, and a date is a count of days whose
 * fraction is the time of day.
 */
#include "platform/automation/Variant.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using namespace platform::automation;

TEST(Variant, KindsOfTheConstructors) {
    EXPECT_EQ(Variant().type(), VarType::Empty);
    EXPECT_EQ(Variant::null().type(), VarType::Null);
    EXPECT_EQ(Variant(int16_t{1}).type(), VarType::Integer);
    EXPECT_EQ(Variant(1).type(), VarType::Long);
    EXPECT_EQ(Variant(1.0f).type(), VarType::Single);
    EXPECT_EQ(Variant(1.0).type(), VarType::Double);
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
    EXPECT_EQ(Variant(uint8_t{1}).type(), VarType::Byte);
    // A literal is a pointer, which C++ would rather turn into a bool than into a string class, so
    // this fails if the constructor for C strings is lost.
    EXPECT_EQ(Variant("a").type(), VarType::String);
    EXPECT_EQ(Variant(std::string_view("a")).type(), VarType::String);
    EXPECT_EQ(Variant::fromDate(1).type(), VarType::Date);
    // A null object reference still has the Object kind; it does not become Empty.
    EXPECT_EQ(Variant(std::shared_ptr<Dispatch>()).type(), VarType::Object);
    EXPECT_EQ(Variant(SafeArray(VarType::Long, {{0, 1}})).type(), VarType::Array | VarType::Long);
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_FALSE(Variant::error(5).isMissing());
    // The array kind is a flag combined with the element kind, and the name shows it as
    // parentheses.
    EXPECT_EQ(varTypeName(VarType::Array | VarType::Single), "Single()");
}

TEST(Variant, IntegerConversionsRoundHalvesToEven) {
    // Text and numbers alike: 2.5 gives 2 and 3.5 gives 4.
    const std::pair<Variant, int32_t> cases[] = {
        {Variant("2.5"), 2},        {Variant("3.5"), 4},    {Variant(2.5), 2},
        {Variant(3.5f), 4},         {Variant("-2.5"), -2},  {Variant(" 12 "), 12},
        {Variant(true), -1},        {Variant(false), 0},    {Variant(), 0},
        {Variant("1,000"), 1000},   {Variant("&HFF"), 255}, {Variant(uint8_t{200}), 200},
        {Variant::fromDate(1.5), 2}};
    // Each row goes through both conversions, so an expected value must fit the 16-bit Integer,
    // not just the Long.
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(v.toLong(), expected) << v.toString();
        EXPECT_EQ(v.toInteger(), expected) << v.toString();
    }
    EXPECT_EQ(Variant(2.5).toByte(), 2);
    EXPECT_EQ(Variant(3.5).toByte(), 4);
}

// Text that reads as a number but is too large overflows, while text that is no number is a type
// mismatch: "32768" against "12abc". Null has an error of its own.
TEST(Variant, ConversionErrors) {
    EXPECT_COM_ERROR(Variant(40000).toInteger(), errors::Overflow);
    EXPECT_COM_ERROR(Variant("32768").toInteger(), errors::Overflow);
    EXPECT_COM_ERROR(Variant(3e9).toLong(), errors::Overflow);
    EXPECT_COM_ERROR(Variant(256).toByte(), errors::Overflow);
    EXPECT_COM_ERROR(Variant(-1).toByte(), errors::Overflow);
    // The largest Single is about 3.4e38, so 1e39 must raise an error and not turn into infinity.
    EXPECT_COM_ERROR(Variant(1e39).toSingle(), errors::Overflow);
    EXPECT_COM_ERROR(Variant("1e400").toDouble(), errors::Overflow);
    EXPECT_COM_ERROR(Variant(1e7).toDate(), errors::Overflow);
    EXPECT_COM_ERROR(Variant("12abc").toLong(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant("abc").toDouble(), errors::TypeMismatch);
    // An empty text is no number, unlike an Empty value, which converts to 0.
    EXPECT_COM_ERROR(Variant("").toInteger(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant("yes").toBoolean(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant("abc").toDate(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant(std::shared_ptr<Dispatch>()).toDouble(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant(SafeArray(VarType::Long, {{0, 1}})).toLong(), errors::TypeMismatch);
    // Asking a number for its object and asking it for its array fail with different errors.
    EXPECT_COM_ERROR(Variant(5).toObject(), errors::ObjectRequired);
    EXPECT_COM_ERROR(Variant(5).array(), errors::TypeMismatch);
    EXPECT_COM_ERROR(Variant::null().toLong(), errors::InvalidUseOfNull);
    EXPECT_COM_ERROR(Variant::null().toString(), errors::InvalidUseOfNull);
}

// Text may be a truth word, in any case and with spaces around it, or a number, where anything but
// zero is true. Other words, such as "yes", raise a type mismatch.
TEST(Variant, BooleanConversions) {
    const std::pair<Variant, bool> cases[] = {
        {Variant("True"), true}, {Variant("false"), false}, {Variant(" TRUE "), true},
        {Variant("0"), false},   {Variant("2"), true},      {Variant("-0.5"), true},
        {Variant(0.0), false},   {Variant(), false},        {Variant(int16_t{-1}), true}};
    for (const auto& [v, expected] : cases) EXPECT_EQ(v.toBoolean(), expected) << v.toString();
}

// A Single shows at most 7 significant digits and a Double 15, as the two thirds show. A date
// without a fraction prints no time, and a time on day 0 prints no date.
TEST(Variant, GeneralTextForms) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), ""},
        {Variant(int16_t{-5}), "-5"},
        {Variant(123456), "123456"},
        {Variant(12.5f), "12.5"},
        {Variant(1.0f / 3.0f), "0.3333333"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(uint8_t{255}), "255"},
        {Variant("text"), "text"},
        {Variant::fromDate(46375 + 16.0 / 24 + 5.0 / 1440), "12/19/2026 4:05:00 PM"},
        {Variant::fromDate(46375), "12/19/2026"},
        {Variant::fromDate(0.5), "12:00:00 PM"},
        {Variant::error(5), "Error 5"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(v.toString(), text);
}

TEST(Variant, DatesFromTextAndNumbers) {
    // 4:05 PM is minute 16 * 60 + 5 = 965 of 1440, so the fraction is about 0.67. Such fractions
    // are not exact in binary, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(Variant("12/19/2026 4:05:00 PM").toDate(), 46375 + (16 * 60 + 5) / 1440.0);
    EXPECT_DOUBLE_EQ(Variant("2026-12-19T16:05:00").toDate(), 46375 + (16 * 60 + 5) / 1440.0);
    // Text with only a time falls on day 0, so the result is the bare fraction.
    EXPECT_EQ(Variant("4:05:00 PM").toDate(), TimeSerial(16, 5, 0));
    EXPECT_EQ(Variant(46375).toDate(), 46375);
    EXPECT_EQ(Variant().toDate(), 0);
    // The written form reads back to the same value.
    Variant d = Variant::fromDate(46375.5);
    // Half a day is exact in binary, so the round trip can be compared without tolerance.
    EXPECT_EQ(Variant(d.toString()).toDate(), 46375.5);
}

TEST(Variant, ConvertToKinds) {
    Variant s = Variant("12.5").convertTo(VarType::Single);
    EXPECT_EQ(s.type(), VarType::Single);
    EXPECT_EQ(s.toSingle(), 12.5f);
    EXPECT_EQ(Variant(12.5).convertTo(VarType::String).toString(), "12.5");
    EXPECT_EQ(Variant("2.5").convertTo(VarType::Long).type(), VarType::Long);
    EXPECT_EQ(Variant("2.5").convertTo(VarType::Long).toLong(), 2);
    EXPECT_EQ(Variant("12/19/2026").convertTo(VarType::Date).toDate(), 46375);
    EXPECT_EQ(Variant(1).convertTo(VarType::Boolean).toBoolean(), true);
    // Variant as the target accepts any kind, so the value keeps its own: Long stays Long.
    EXPECT_EQ(Variant(7).convertTo(VarType::Variant).type(), VarType::Long);
    // Null as the target discards the value instead of failing.
    EXPECT_TRUE(Variant(7).convertTo(VarType::Null).isNull());
    EXPECT_COM_ERROR(Variant(300).convertTo(VarType::Byte), errors::Overflow);
    // The error differs from that of toObject(), which reports that an object is required.
    EXPECT_COM_ERROR(Variant(7).convertTo(VarType::Object), errors::TypeMismatch);
}

TEST(Variant, CopyingCopiesArrays) {
    Variant a(SafeArray(VarType::Long, {{0, 2}}));
    Variant b = a;
    // array() gives access to the array held in the variant, so this changes b in place. If copies
    // shared their elements, a would see the 7.
    b.array().set({0}, Variant(7));
    EXPECT_EQ(a.array().get({0}).toLong(), 0);
    EXPECT_EQ(b.array().get({0}).toLong(), 7);
    // Assignment must copy the elements just as construction does: a takes the 7 and then misses
    // the 8 written to b.
    a = b;
    b.array().set({0}, Variant(8));
    EXPECT_EQ(a.array().get({0}).toLong(), 7);
}

// The expected result has a fourth outcome besides less, equal and greater: Null, when either side
// is Null.
struct CompareCase {
    Variant a, b;
    Ordering expected;
};

// Numbers compare by value across kinds, so True equals -1 and a date equals its day count. Empty
// takes the side of its partner, as 0 against a number and as "" against a text. A number is below
// a text even when the text reads as the same number.
TEST(Variant, ComparisonFollowsThePlatformRules) {
    const CompareCase cases[] = {
        {Variant(5), Variant(5.0f), Ordering::Equal},  // Long 5 equals Single 5
        {Variant(int16_t{5}), Variant(5.0), Ordering::Equal},
        {Variant(uint8_t{5}), Variant(4.5), Ordering::Greater},
        {Variant(true), Variant(-1), Ordering::Equal},
        {Variant::fromDate(2), Variant(2), Ordering::Equal},
        {Variant(0.1f), Variant(0.1), Ordering::Greater},  // the Single 0.1 widened is above 0.1
        {Variant(), Variant(0), Ordering::Equal},
        {Variant(), Variant(""), Ordering::Equal},
        {Variant(), Variant(), Ordering::Equal},
        {Variant(), Variant("a"), Ordering::Less},
        {Variant("abc"), Variant("abd"), Ordering::Less},
        {Variant("abc"), Variant("ABC"), Ordering::Greater},  // binary: lower case sorts after
        {Variant("abc"), Variant("abc"), Ordering::Equal},
        {Variant(5), Variant("5"), Ordering::Less},  // a number is less than a text
        {Variant("1"), Variant(5), Ordering::Greater},
        {Variant::null(), Variant(1), Ordering::Null},
        {Variant::null(), Variant::null(), Ordering::Null}};
    for (const auto& c : cases) EXPECT_EQ(compare(c.a, c.b), c.expected) << c.a.toString() << " vs " << c.b.toString();
    // The third argument makes the comparison ignore case; without it, "abc" sorts after "ABC" in
    // the table above.
    EXPECT_EQ(compare(Variant("abc"), Variant("ABC"), true), Ordering::Equal);
    EXPECT_EQ(compare(Variant("abc"), Variant("ABD"), true), Ordering::Less);
    EXPECT_TRUE(Variant(5) == Variant(5.0f));
    // Null is not equal even to itself, because its ordering is Null and not Equal.
    EXPECT_FALSE(Variant::null() == Variant::null());
    // Objects have no order, so comparing one raises an error, even when the reference is null.
    EXPECT_COM_ERROR(compare(Variant(std::shared_ptr<Dispatch>()), Variant(1)), errors::TypeMismatch);
}

}  // namespace
