/*
 * Covers the conversions between numbers and text: Val and IsNumeric read text, IsDate tells dates
 * apart, and SingleText and DoubleText write numbers. The writer is checked against fixed texts
 * and then against a plain second layout built in this test from the same rounded digits. Those
 * digits are in turn compared with what snprintf gives, so an error in either step can be located.
 * The last test repeats some conversions under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>

#include "TestSupport.h"
#include "platform/automation/NumberText.h"
#include "platform/automation/Variant.h"

namespace {

using namespace platform::automation;

TEST(Val, ReadsTheLeadingNumber) {
    // Val reads as far as the text makes sense and ignores the rest. Blanks, tabs and line breaks
    // are skipped even between digits, so "1 2 3" is 123, but a comma ends the number, so "1,000"
    // is 1. An exponent without digits is dropped: "1e+" is 1. Hexadecimal text is signed by its
    // size: &HFFFF fits 16 bits and is -1, &H10000 needs more and is 65536, and &HFFFFFFFF is -1
    // as a 32-bit value.
    const std::pair<const char*, double> cases[] = {
        {"12abc", 12},      {"abc", 0},         {"", 0},       {"12.5kg", 12.5}, {"  -1.5e2x", -150}, {"1 2 3", 123},
        {" \t4\n2", 42},    {".5", 0.5},        {"-.5", -0.5}, {"+7", 7},        {"1e", 1},           {"1e+", 1},
        {"2.5.3", 2.5},     {"1,000", 1},       {"3D2", 300},  {"2.5", 2.5},     {"&H10", 16},        {"&HFFFF", -1},
        {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15},  {"&h1fz", 31},    {"1e-400", 0},       {"-", 0}};
    for (auto [text, value] : cases) EXPECT_EQ(Val(text), value) << text;
}

// Too large is an error, although too small quietly becomes 0, as "1e-400" does above. &H100000000
// needs 33 bits, one more than the widest hexadecimal value accepted.
TEST(Val, NumbersBeyondDoubleOverflow) {
    EXPECT_COM_ERROR(Val("1e400"), errors::Overflow);
    EXPECT_COM_ERROR(Val("&H100000000"), errors::Overflow);
}

TEST(IsNumeric, FollowsThePlatformsNumericTextRule) {
    // The whole text must be a number here, unlike with Val: "12abc" is refused though Val reads
    // 12 from it. The reverse happens too: "1,000.5" is accepted, while Val would stop at the
    // comma. Blanks are allowed at the ends but not between digits.
    const std::pair<const char*, bool> texts[] = {
        {"12", true},     {" 12 ", true}, {"-3.5e2", true}, {"+4", true},          {"1,000.5", true}, {"5.", true},
        {".5", true},     {"&H1F", true}, {"&O17", true},   {"1D3", true},         {"12abc", false},  {"abc", false},
        {"", false},      {" ", false},   {".", false},     {"1e", false},         {"1 2", false},    {",5", false},
        {"1.5.2", false}, {"&H", false},  {"True", false},  {"12/19/2026", false}, {"--1", false},    {"1.5,2", false}};
    for (auto [text, numeric] : texts) EXPECT_EQ(IsNumeric(Variant(text)), numeric) << text;

    // For values that are not text the type decides: Empty and Boolean count as numeric, Null and
    // dates do not, even though a date holds a number.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_TRUE(IsNumeric(Variant(2.5f)));
    EXPECT_FALSE(IsNumeric(Variant::null()));
    EXPECT_FALSE(IsNumeric(Variant::fromDate(46375)));
}

TEST(IsDate, DatesAndDateTexts) {
    EXPECT_TRUE(IsDate(Variant::fromDate(0)));
    EXPECT_TRUE(IsDate(Variant("12/19/2026 4:05:00 PM")));
    EXPECT_TRUE(IsDate(Variant("2026-12-19")));
    EXPECT_FALSE(IsDate(Variant("abc")));
    // A bare number is no date, although Format accepts one for a date pattern.
    EXPECT_FALSE(IsDate(Variant(46375.0)));
    EXPECT_FALSE(IsDate(Variant()));
}

TEST(GeneralNumberText, SingleKeepsSevenSignificantDigits) {
    // Seven digits also set the switch to an exponent: 1234567 still fits, while 12345678 has
    // eight digits before the point and becomes 1.234568E+07. On the small side 0.0001 is the last
    // power of ten written plainly. Negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {{1234567.0f, "1234567"},
                                                   {12345678.0f, "1.234568E+07"},
                                                   {0.1f, "0.1"},
                                                   {1.0f / 3.0f, "0.3333333"},
                                                   {2.0f / 3.0f, "0.6666667"},
                                                   {0.0001f, "0.0001"},
                                                   {0.00001f, "1E-05"},
                                                   {-2.5f, "-2.5"},
                                                   {0.0f, "0"},
                                                   {-0.0f, "0"},
                                                   {3.14159274f, "3.141593"},
                                                   {12.5f, "12.5"},
                                                   {1e20f, "1E+20"},
                                                   {1.5e-10f, "1.5E-10"},
                                                   {100.0f, "100"}};
    for (auto [value, text] : cases) EXPECT_EQ(SingleText(value), text) << value;
}

TEST(GeneralNumberText, DoubleKeepsFifteenSignificantDigits) {
    // 1e15 needs sixteen digits before the point and so takes an exponent, while 123456789012345
    // just fits. Cutting to fifteen digits also hides binary noise: 0.1 + 0.2 is written as 0.3.
    const std::pair<double, const char*> cases[] = {{1.0 / 3.0, "0.333333333333333"},
                                                    {1e15, "1E+15"},
                                                    {123456789012345.0, "123456789012345"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {-1234.5, "-1234.5"},
                                                    {2.0, "2"},
                                                    {1e-5, "1E-05"},
                                                    {0.00012, "0.00012"},
                                                    {1.7976931348623157e308, "1.79769313486232E+308"}};
    for (auto [value, text] : cases) EXPECT_EQ(DoubleText(value), text) << value;
}

// The general text laid out plainly from the rounded decimal digits: the form the fast writer
// must give, character for character.
std::string generalTextFromDigits(double value, int significant) {
    if (std::isnan(value)) return "1.#QNAN";
    if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
    detail::DigitBuffer buffer;
    // The buffer holds digits without trailing zeros, and an exponent that places the point in
    // front of them: 12.5 is the digits 125 with exponent 2, meaning 0.125 times 10 to the power
    // 2.
    detail::roundedDigits(value, significant, buffer);
    struct {
        std::string digits;
        int exponent;
    } d{std::string(buffer.digits, static_cast<size_t>(buffer.count)), buffer.exponent};
    // Zero has no digits. Returning before the sign is looked at makes -0.0 come out as "0".
    if (d.digits.empty()) return "0";
    std::string out = std::signbit(value) ? "-" : "";
    // Moves the point behind the first digit, as the exponent form needs. The test below uses it
    // after rounding: 999999999999999.9 at fifteen digits has become 1 with exponent 16, so e is
    // 15 and the text is 1E+15.
    const int e = d.exponent - 1;
    if (e >= significant || e < -4) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        std::string ex = std::to_string(std::abs(e));
        // Exponents have at least two digits, and longer ones stay as they are: 1E-05 but 1E+100.
        if (ex.size() < 2) ex.insert(0, "0");
        out += std::string("E") + (e < 0 ? "-" : "+") + ex;
    } else if (d.exponent <= 0) {
        // For 0.0001 the digit is 1 and the exponent -3, so three zeros go between the point and
        // the digit.
        out += "0." + std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
    } else if (d.digits.size() <= static_cast<size_t>(d.exponent)) {
        // All digits lie before the point, so the dropped zeros are put back: 1000000 is the digit
        // 1 with exponent 7 and gets six zeros.
        out += d.digits + std::string(static_cast<size_t>(d.exponent) - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(d.exponent)) + "." +
               d.digits.substr(static_cast<size_t>(d.exponent));
    }
    return out;
}

TEST(GeneralNumberText, AwkwardValuesMatchTheDigitLayout) {
    // Includes values just below a power of ten, where rounding adds a digit and may change the
    // form, as well as the limits of double and floats widened to double.
    const double values[] = {0.0,
                             -0.0,
                             1e-7,
                             -1e-7,
                             1e21,
                             0.1,
                             1.0 / 3.0,
                             -2.0 / 3.0,
                             9007199254740993.0,
                             123456789012345678.0,
                             999999999999999.9,
                             99999.99999999999,
                             9.99999999999999e-5,
                             0.000099999999999999995,
                             0.0001,
                             1e14,
                             1e15,
                             1e100,
                             -1e-100,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             static_cast<double>(3.14159274f),
                             static_cast<double>(0.1f),
                             static_cast<double>(16777217.0f),
                             25.4,
                             -273.15,
                             1000000.0,
                             1234567.5,
                             0.5};
    for (double value : values) {
        for (int significant : {7, 15}) {
            EXPECT_EQ(detail::generalNumberText(value, significant), generalTextFromDigits(value, significant))
                << value << " with " << significant << " digits";
        }
        // The digits themselves against C's own conversion of the same precision.
        if (!std::isfinite(value) || value == 0) continue;
        // Seventeen digits are enough to tell any two doubles apart, so this goes beyond the
        // precisions used for writing.
        for (int significant : {1, 7, 15, 17}) {
            char text[64];
            // The e form puts one digit before the point, hence one place fewer than the
            // significant digits. The sign is taken off because the buffer holds none.
            std::snprintf(text, sizeof text, "%.*e", significant - 1, std::fabs(value));
            std::string digits;
            // The loop leaves c on the 'e', where the exponent is read from below. Zero was
            // skipped earlier, so a digit other than 0 is there to stop the removal of trailing
            // zeros.
            const char* c = text;
            for (; *c != 'e'; ++c)
                if (*c >= '0' && *c <= '9') digits += *c;
            while (digits.back() == '0') digits.pop_back();
            detail::DigitBuffer d;
            detail::roundedDigits(value, significant, d);
            EXPECT_EQ(std::string(d.digits, static_cast<size_t>(d.count)), digits) << value << " " << significant;
            // C counts the exponent from behind the first digit, the buffer from in front of it,
            // hence the 1: 25.4 prints as 2.54e+01 and is stored as 254 with exponent 2.
            EXPECT_EQ(d.exponent, std::atoi(c + 1) + 1) << value << " " << significant;
        }
    }
}

TEST(GeneralNumberText, IgnoresTheProcessLocale) {
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet and deletes it. The global locale belongs to the
    // whole process, so the old one is kept to be put back at the end.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // The C library has its own locale, and its German name varies between systems. If neither
    // name is installed, the call changes nothing and the C++ locale above still supplies the
    // comma.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "de_DE");
    EXPECT_EQ(DoubleText(1234.5), "1234.5");
    EXPECT_EQ(SingleText(0.25f), "0.25");
    EXPECT_EQ(Val("1.5"), 1.5);
    EXPECT_EQ(Variant("2.5").toDouble(), 2.5);
    EXPECT_EQ(Format(Variant(1234.5), "#,##0.00"), "1,234.50");
    // Reached even when a check above fails, since EXPECT does not leave the test. Otherwise later
    // tests would run with the comma locale.
    std::setlocale(LC_ALL, "C");
    std::locale::global(saved);
}

}  // namespace
