/*
 * Pins down the text that Format and its relatives FormatNumber and FormatDate give for number,
 * date and named patterns. Most cases are rows of value, pattern and expected text that go through
 * one helper, so a new case is usually one more row. The fixed-point patterns are also run through
 * two implementations, whose results must be identical. Errors for numbers that cannot be dates
 * are checked apart from the rows, since they give no text.
 */
#include "platform/automation/Format.h"

#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "platform/automation/FixedPointFormat.h"
#include "platform/automation/Variant.h"

namespace {

using namespace platform::automation;

// One row of a table. The type held by the Variant matters as much as its value: a float is
// formatted from seven significant digits and a double from fifteen, and a date value changes what
// an empty pattern gives.
struct FormatCase {
    Variant value;
    const char* pattern;
    const char* text;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide those after it. The message tests
// for Null first and names it itself, without asking a Null for its text.
void expectFormats(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.value, c.pattern), c.text)
            << "value " << (c.value.isNull() ? "Null" : c.value.toString()) << " pattern \"" << c.pattern << "\"";
    }
}

TEST(Format, DigitPatternsRoundHalvesAwayFromZero) {
    expectFormats({
        {Variant(2.5), "0", "3"},
        {Variant(3.5), "0", "4"},
        {Variant(-2.5), "0", "-3"},
        {Variant(1.25), "0.0", "1.3"},
        {Variant(1.005), "0.00", "1.01"},
        {Variant(2.675), "0.00", "2.68"},
        {Variant(2.675f), "0.00", "2.68"},  // a Single rounds on its own seven digits
        {Variant(0.5), "0.000", "0.500"},
        {Variant(-0.001), "0.00", "0.00"},  // rounds to zero: no sign
        {Variant(0.0), "0.0", "0.0"},
        {Variant(999.96), "0.0", "1000.0"},
        {Variant(std::numeric_limits<double>::infinity()), "0.00", "1.#INF"},
    });
}

// A 0 after the point always shows its digit, and a # shows one only if something other than
// trailing zeros is left. So "0.0#" gives 2.0 for 2 but 2.35 for 2.345. The point itself is not
// optional, which explains "2.", and zero under a lone # leaves no text at all.
TEST(Format, OptionalDigits) {
    expectFormats({
        {Variant(2.0), "0.###########", "2."},  // a whole number keeps its point
        {Variant(2.5), "0.###########", "2.5"},
        {Variant(1.0 / 3.0), "0.###########", "0.33333333333"},
        {Variant(0.1f), "0.###########", "0.1"},
        {Variant(2.0f), "0.###########", "2."},  // a Single array of two and one eighth
        {Variant(0.125f), "0.###########", "0.125"},
        {Variant(2.0), "0.0#", "2.0"},
        {Variant(2.3), "0.0#", "2.3"},
        {Variant(2.345), "0.0#", "2.35"},
        {Variant(0.5), "#.##", ".5"},
        {Variant(0.0), "#", ""},
        {Variant(2048.0 / 1024.0), "0.0#", "2.0"},
        {Variant(1500.0 / 1024.0), "0.0#", "1.46"},
    });
}

// A pattern without a placeholder before its point still shows the whole part, right before
// the point; only a zero whole part is left out.
TEST(Format, PatternsWithALeadingPointKeepTheWholePart) {
    // The whole part must survive even though the pattern has no place for it: 12.5 with ".0" is
    // 12.5, not .5. Literal text in front, as in "$.00", stays ahead of those digits, and with a
    // percent sign the whole part is taken after multiplying by 100, so 250 gives 25000.0%.
    expectFormats({
        {Variant(12.5), ".0", "12.5"},
        {Variant(123.456), ".00", "123.46"},
        {Variant(-123.456), ".00", "-123.46"},
        {Variant(0.5), ".0", ".5"},
        {Variant(0.456), ".00", ".46"},
        {Variant(0.996), ".00", "1.00"},  // rounding carries into the whole part
        {Variant(1234567.0), ".#", "1234567."},
        {Variant(12.5f), ".00", "12.50"},
        {Variant(12.5), "$.00", "$12.50"},
        {Variant(0.0), ".00", ".00"},
        {Variant(-0.001), ".00", ".00"},
        {Variant(250.0), ".0%", "25000.0%"},
    });
    EXPECT_EQ(FormatNumber(12.5, ".0"), "12.5");
    EXPECT_EQ(FormatNumber(123.456, ".00"), "123.46");
}

// The plain fixed-point patterns take a shorter way than the general layout: the same text for
// every value, awkward ones included, at a Single's and a Double's digits.
TEST(Format, FixedPointPatternsMatchTheGeneralLayout) {
    // Patterns the short way must accept: digit placeholders with at most one point, and at least
    // one placeholder before it. Required and optional places may be mixed, as in "#0.0#0#".
    const char* fixed[] = {"0",      "0.0",     "0.00",   "0.000",         "0.00000",
                           "###0.0", "00000",   "0.0#",   "#.##",          "#",
                           "0.",     "#0.0#0#", "000.##", "0.###########", "0.####################################"};
    // Patterns the short way must turn down, since they need more than plain digits: no
    // placeholder before the point, a second point, grouping, percent, exponents, sections,
    // literal text or a named form.
    const char* general[] = {"", ".00", "0.0.0", "#,##0", "0%", "0.00E+00", "0;(0)", "0 m", "00-00", "Fixed"};
    // Chosen to sit where two ways of rounding could part: signed zeros, exact halves, runs of
    // nines that carry into a new digit, values with more than fifteen digits, floats widened to
    // double, the extremes of the range, and the values that are not finite.
    const double values[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             1e-7,
                             -1e-7,
                             0.0049999999,
                             0.005,
                             -0.005,
                             0.125,
                             0.5,
                             -0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.95,
                             9.95,
                             99.95,
                             999.9995,
                             0.99999999999,
                             0.999999999995,
                             -0.999999999995,
                             0.9999999999949,
                             1.0 / 3.0,
                             -2.0 / 3.0,
                             1e15,
                             1e21,
                             -1e300,
                             std::numeric_limits<double>::max(),
                             9007199254740992.0,
                             9007199254740994.0,
                             123456789012345678.0,
                             1234567.5,
                             25.4,
                             -273.15,
                             static_cast<double>(0.1f),
                             static_cast<double>(3.14159274f),
                             static_cast<double>(16777217.0f),
                             static_cast<double>(-1.5e-10f),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    detail::FixedPointPattern read;
    for (const char* pattern : general) EXPECT_FALSE(detail::readFixedPointPattern(pattern, read)) << pattern;
    for (const char* pattern : fixed) {
        // ASSERT ends the test here, because comparing the two texts says nothing about the short
        // way if it did not accept the pattern.
        ASSERT_TRUE(detail::readFixedPointPattern(pattern, read)) << pattern;
        // Each value is formatted at 7 and at 15 significant digits, the precisions of a Single
        // and a Double, because the cut to significant digits comes into play before the places of
        // the pattern do.
        for (const double value : values)
            for (const int significant : {7, 15})
                EXPECT_EQ(FormatNumber(value, pattern, significant),
                          detail::formatDigitPattern(value, pattern, significant))
                    << value << " with \"" << pattern << "\" at " << significant << " digits";
    }
    // The comparison above would not notice both ways being wrong alike, so some results are fixed
    // as literal text. For 9007199254740994 the fifteen digits kept are 900719925474099, and the
    // last place is filled with 0. The sign depends on the rounded result: -0.005 gives -0.01, but
    // -0.0049 gives 0.00 without a minus.
    expectFormats({
        {Variant(0.125), "0.00", "0.13"},
        {Variant(-0.005), "0.00", "-0.01"},
        {Variant(-0.0049), "0.00", "0.00"},
        {Variant(0.999999999995), "0.###########", "1."},
        {Variant(9007199254740994.0), "0.###########", "9007199254740990."},
        {Variant(1e21), "0", "1000000000000000000000"},
        {Variant(-0.0), "0.0", "0.0"},
        {Variant(1.0 / 3.0), "#0.0#0#", "0.3333"},
        {Variant(0.5), "000.##", "000.5"},
    });
}

// A comma at the end of the digits divides by a thousand: 1234567 becomes 1234.567 and shows as
// 1,235. Digits fill placeholders from the right, so "000-0000" puts 4567 after the dash and 123
// before it. A section for negative numbers replaces the minus sign, so -5 under "0;(0)" is (5).
// When a mantissa rounds up to ten, the exponent moves with it: 9.999 becomes 1.00E+01.
TEST(Format, LeadingZerosGroupingAndPercent) {
    expectFormats({
        {Variant(123), "00000", "00123"},
        {Variant("123"), "00000", "00123"},  // numeric text is formatted as its number
        {Variant("A12"), "00000", "A12"},    // other text stays as it is
        {Variant(1234567), "00000", "1234567"},
        {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
        {Variant(999), "#,##0", "999"},
        {Variant(-1234), "#,##0", "-1,234"},
        {Variant(2048), "#,##0", "2,048"},
        {Variant(1234567), "#,##0,", "1,235"},
        {Variant(0.256), "0.0%", "25.6%"},
        {Variant(12345), "0.00E+00", "1.23E+04"},
        {Variant(0.00012345), "0.00E+00", "1.23E-04"},
        {Variant(9.999), "0.00E+00", "1.00E+01"},
        {Variant(5), "\"Value: \"0", "Value: 5"},
        {Variant(-5), "0;(0)", "(5)"},
        {Variant(0), "0;(0);\"zero\"", "zero"},
        {Variant(1234567), "000-0000", "123-4567"},
        {Variant(0.5f), "0 %", "50 %"},  // a progress fraction as a whole percentage
        {Variant(50), "0px", "50px"},
        {Variant(45.25), "###0.0", "45.3"},
        {Variant(-93.46), "###0.0", "-93.5"},
    });
}

// Null and Empty differ: Null gives no text even with "0.00", while Empty counts as zero there and
// gives no text only when the pattern is empty too. An empty pattern on a number gives its general
// text, so the Single 1234567.8 is cut to seven digits, 1234568.
TEST(Format, NamedAndGeneralForms) {
    expectFormats({
        {Variant(1234567.8f), "", "1234568"},
        {Variant(0.1f), "", "0.1"},
        {Variant(1.0 / 3.0), "General Number", "0.333333333333333"},
        {Variant(1234.567), "Fixed", "1234.57"},
        {Variant(1234.567), "Standard", "1,234.57"},
        {Variant(0.5), "Percent", "50.00%"},
        {Variant(-1234.5), "Currency", "($1,234.50)"},
        {Variant(2048), "Currency", "$2,048.00"},
        {Variant(0), "Yes/No", "No"},
        {Variant(true), "True/False", "True"},
        {Variant::null(), "0.00", ""},
        {Variant(), "", ""},
        {Variant(), "0.00", "0.00"},
    });
}

TEST(Format, ClockTimes) {
    // A date is a count of days with the time as its fraction, which is why the plain number 0.75
    // reads as 6 PM below. An AM/PM marker switches the hour to the twelve-hour clock, and its
    // spelling in the pattern sets the spelling in the text: "am/pm" gives pm and "a/p" gives p.
    double d = DateSerial(2026, 12, 19) + TimeSerial(16, 5, 0);
    expectFormats({
        {Variant::fromDate(d), "h AM/PM", "4 PM"},
        {Variant::fromDate(d), "h:nn AM/PM", "4:05 PM"},
        {Variant::fromDate(d), "hh:nn:ss", "16:05:00"},
        {Variant::fromDate(d), "h:mm", "16:05"},  // m after an hour is minutes
        {Variant::fromDate(d), "hh:nn am/pm", "04:05 pm"},
        {Variant::fromDate(d), "h:nn a/p", "4:05 p"},
        {Variant::fromDate(TimeSerial(0, 30, 0)), "h:nn AM/PM", "12:30 AM"},
        {Variant::fromDate(TimeSerial(12, 0, 0)), "h AM/PM", "12 PM"},
        {Variant(0.75), "h AM/PM", "6 PM"},  // numbers are read as dates
        {Variant("4:05 PM"), "h:nn", "16:05"},
        {Variant::fromDate(TimeSerial(27, 0, 0)), "h AM/PM", "3 AM"},  // hours past midnight carry over
        {Variant::fromDate(d), "h:mm:ss AM/PM", "4:05:00 PM"},
    });
    // An hourly column from a construction hour of 7: rows 1, 6 and 18 read 7 AM, 12 PM, 12 AM.
    double t0 = TimeSerial(7, 0, 0);
    // Row n lies n - 1 hours after the start: row 6 is 7 + 5 = 12, noon, and row 18 is 7 + 17 =
    // 24, which wraps to midnight and reads 12 AM rather than 0 or 24.
    EXPECT_EQ(FormatDate(AddHours(t0, 0), "h AM/PM"), "7 AM");
    EXPECT_EQ(FormatDate(AddHours(t0, 5), "h AM/PM"), "12 PM");
    EXPECT_EQ(FormatDate(AddHours(t0, 17), "h AM/PM"), "12 AM");
    // Minutes rounded from fractional hours.
    EXPECT_EQ(FormatDate(AddHours(t0, 1.5), "h:nn AM/PM"), "8:30 AM");
}

TEST(Format, DateForms) {
    // The moment has a time part so that "General Date" and the empty pattern must show both
    // halves, while "Short Date" must drop the time. The 19th of December is day 353 of a year of
    // 365 days, the result expected for "y".
    double d = DateSerial(2026, 12, 19) + TimeSerial(16, 5, 0);
    expectFormats({
        {Variant::fromDate(d), "mm/dd/yyyy", "12/19/2026"},
        {Variant::fromDate(d), "m/d/yy", "12/19/26"},
        {Variant::fromDate(DateSerial(2026, 3, 4)), "dd-mmm-yyyy", "04-Mar-2026"},
        {Variant::fromDate(d), "dddd, mmmm d, yyyy", "Saturday, December 19, 2026"},
        {Variant::fromDate(d), "ddd", "Sat"},
        {Variant::fromDate(d), "y", "353"},
        {Variant::fromDate(d), "q", "4"},
        {Variant::fromDate(d), "General Date", "12/19/2026 4:05:00 PM"},
        {Variant::fromDate(d), "Short Date", "12/19/2026"},
        {Variant::fromDate(d), "Long Date", "Saturday, December 19, 2026"},
        {Variant::fromDate(d), "Long Time", "4:05:00 PM"},
        {Variant::fromDate(d), "Short Time", "16:05"},
        {Variant::fromDate(d), "", "12/19/2026 4:05:00 PM"},
        {Variant::fromDate(d), "yyyy\"-\"mm", "2026-12"},
        {Variant::fromDate(46375), "0.00", "46375.00"},  // a number pattern shows the day count
    });
    // A number outside the range of dates has no date form.
    EXPECT_COM_ERROR(Format(Variant(1e300), "h AM/PM"), errors::Overflow);
    // FormatNumber reaches date forms through a named pattern too, so the same range check has to
    // hold on this route.
    EXPECT_COM_ERROR(FormatNumber(1e7, "Short Date"), errors::Overflow);
}

}  // namespace
