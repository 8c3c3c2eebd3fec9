/*
 * Checks that dates, times and digit grouping are written and read in one fixed US English form.
 * Tables of cases feed the formatting functions and parseDateTime, and one test sends written text
 * back through the parser. The date 30 December 1899 stands for "no date" in both directions. The
 * last test changes the global C++ and C locales, which the whole process shares, so it has to
 * reset them before the next test runs.
 */
#include "platform/system/RegionalSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

using platform::system::CivilDateTime;
using platform::system::RegionalSettings;

struct DateTextCase {
    CivilDateTime value;
    const char* text;
};

// Hour 16 is written as 16 - 12 = 4 PM and hour 0 as 12 AM. One second past midnight is enough to
// bring the time back into the text. When both parts are at their zero the time is still written,
// so the result is not empty.
TEST(RegionalSettings, GeneralDateFormShowsOnlyTheSetParts) {
    const DateTextCase cases[] = {
        {{2026, 12, 19, 16, 5, 0}, "12/19/2026 4:05:00 PM"},
        {{2026, 12, 19, 0, 0, 0}, "12/19/2026"},   // time 0:00:00: the date alone
        {{1899, 12, 30, 16, 5, 0}, "4:05:00 PM"},  // the zero date: the time alone
        {{1899, 12, 30, 0, 0, 0}, "12:00:00 AM"},
        {{2026, 1, 2, 0, 0, 1}, "1/2/2026 12:00:01 AM"},
        {{2026, 1, 2, 12, 30, 59}, "1/2/2026 12:30:59 PM"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegionalSettings::generalDate(c.value), c.text);
}

TEST(RegionalSettings, NamedDateAndTimeForms) {
    CivilDateTime dt{2026, 12, 19, 16, 5, 0};
    EXPECT_EQ(RegionalSettings::shortDate(dt), "12/19/2026");
    EXPECT_EQ(RegionalSettings::longDate(dt), "Saturday, December 19, 2026");
    EXPECT_EQ(RegionalSettings::longTime(dt), "4:05:00 PM");
    // The short time uses the 24-hour clock and drops the seconds, unlike the long time.
    EXPECT_EQ(RegionalSettings::shortTime(dt), "16:05");
}

// The two flags tell a part that was absent from one that was written with its zero value: "12 AM"
// yields hour 0 with hasTime true, while "12/19/26" also yields hour 0 but with hasTime false.
struct ParseCase {
    const char* text;
    CivilDateTime value;
    bool hasDate, hasTime;
};

// An absent date is filled with 1899-12-30 and an absent time with 0:00:00. Two-digit years go to
// different centuries: 26 becomes 2026 and 99 becomes 1999. In the ISO form a fraction of a second
// is dropped (07.250 gives 7) and the zone is accepted but not applied, so 16:05:07+01:00 stays
// 16:05:07.
TEST(RegionalSettings, ReadsTheGeneralFormAndIso8601) {
    const ParseCase cases[] = {
        {"12/19/2026 4:05:00 PM", {2026, 12, 19, 16, 5, 0}, true, true},
        {"  12/19/2026  ", {2026, 12, 19, 0, 0, 0}, true, false},
        {"4:05:00 PM", {1899, 12, 30, 16, 5, 0}, false, true},
        {"4:05 pm", {1899, 12, 30, 16, 5, 0}, false, true},
        {"12 AM", {1899, 12, 30, 0, 0, 0}, false, true},
        {"12:30 PM", {1899, 12, 30, 12, 30, 0}, false, true},
        {"16:05", {1899, 12, 30, 16, 5, 0}, false, true},
        {"12/19/26", {2026, 12, 19, 0, 0, 0}, true, false},
        {"1/1/99", {1999, 1, 1, 0, 0, 0}, true, false},
        {"2/29/2024", {2024, 2, 29, 0, 0, 0}, true, false},
        {"2026-12-19", {2026, 12, 19, 0, 0, 0}, true, false},
        {"2026-12-19T16:05:00", {2026, 12, 19, 16, 5, 0}, true, true},
        {"2026-12-19T16:05", {2026, 12, 19, 16, 5, 0}, true, true},
        {"2026-12-19T16:05:07.250Z", {2026, 12, 19, 16, 5, 7}, true, true},
        {"2026-12-19 16:05:07+01:00", {2026, 12, 19, 16, 5, 7}, true, true},
    };
    for (const auto& c : cases) {
        auto parsed = RegionalSettings::parseDateTime(c.text);
        // This has to stop the test, because the lines below dereference the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->value, c.value) << c.text;
        EXPECT_EQ(parsed->hasDate, c.hasDate) << c.text;
        EXPECT_EQ(parsed->hasTime, c.hasTime) << c.text;
    }
}

// A bare number is refused although "12 AM" is a time. The month comes first and is not swapped
// with the day, so 13/1/2026 fails. Days are checked against the month and year (2/29/2023), hour
// 13 does not go with PM, and text left over after a full date, or a "T" with no time behind it,
// refuses the whole string.
TEST(RegionalSettings, RefusesTextThatIsNoDate) {
    const char* cases[] = {"",
                           "abc",
                           "12",
                           "2.5",
                           "2/30/2026",
                           "13/1/2026",
                           "2/29/2023",
                           "25:00",
                           "12:60",
                           "13 PM",
                           "12/19/2026 4:05:00 XM",
                           "12/19/2026x",
                           "2026-13-01",
                           "2026-12-19T",
                           "19.12.2026"};
    for (const char* text : cases) EXPECT_FALSE(RegionalSettings::parseDateTime(text).has_value()) << text;
}

// The values are those whose written form leaves something out: a date at midnight has no time in
// its text, and a time on 1899-12-30 has no date, so the parser must fill in the same defaults.
// Year 100 must not come back as a two-digit year moved to another century.
TEST(RegionalSettings, WrittenFormReadsBack) {
    for (CivilDateTime dt : {CivilDateTime{2026, 12, 19, 16, 5, 0}, CivilDateTime{2024, 2, 29, 0, 0, 0},
                             CivilDateTime{1899, 12, 30, 23, 59, 59}, CivilDateTime{100, 1, 1, 0, 0, 0}}) {
        auto parsed = RegionalSettings::parseDateTime(RegionalSettings::generalDate(dt));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->value, dt);
    }
}

// 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 is. Month 13 has 0
// days. Weekdays count from Sunday as 1, which makes Monday 2 and Saturday 7.
TEST(RegionalSettings, Calendar) {
    EXPECT_TRUE(RegionalSettings::isLeapYear(2000));
    EXPECT_TRUE(RegionalSettings::isLeapYear(2024));
    EXPECT_FALSE(RegionalSettings::isLeapYear(1900));
    EXPECT_FALSE(RegionalSettings::isLeapYear(2023));
    EXPECT_EQ(RegionalSettings::daysInMonth(2024, 2), 29);
    EXPECT_EQ(RegionalSettings::daysInMonth(2023, 2), 28);
    EXPECT_EQ(RegionalSettings::daysInMonth(2023, 13), 0);
    EXPECT_EQ(RegionalSettings::weekday({2026, 12, 19}), 7);  // Saturday
    EXPECT_EQ(RegionalSettings::weekday({1899, 12, 30}), 7);
    EXPECT_EQ(RegionalSettings::weekday({2001, 1, 1}), 2);  // Monday
}

TEST(RegionalSettings, DigitGrouping) {
    EXPECT_EQ(RegionalSettings::groupDigits("2048"), "2,048");
    EXPECT_EQ(RegionalSettings::groupDigits("999"), "999");
    // Groups of three are counted leftwards from the decimal point, giving 1, 234 and 567. The
    // sign and the digits after the point stay as they are.
    EXPECT_EQ(RegionalSettings::groupDigits("-1234567.891"), "-1,234,567.891");
    EXPECT_EQ(RegionalSettings::groupDigits("0"), "0");
    EXPECT_EQ(RegionalSettings::decimalSeparator(), '.');
}

// A C++ locale whose numbers use "," for decimals and "." for grouping, as many users have.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one char of value 3, not the digit "3": numpunct reads each char as a group
    // size, and the last one repeats.
    std::string do_grouping() const override { return "\3"; }
};

TEST(RegionalSettings, IgnoresTheProcessLocale) {
    // The new locale owns the facet and deletes it, so the bare new needs no matching delete.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // setlocale returns null and changes nothing when a locale is not installed. If neither name
    // exists, the C++ locale set above still puts the code to the test.
    if (cLocale == nullptr) std::setlocale(LC_ALL, "de_DE");
    EXPECT_EQ(RegionalSettings::generalDate({2026, 12, 19, 16, 5, 0}), "12/19/2026 4:05:00 PM");
    EXPECT_TRUE(RegionalSettings::parseDateTime("12/19/2026").has_value());
    EXPECT_EQ(RegionalSettings::groupDigits("2048"), "2,048");
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches these two resets.
    std::setlocale(LC_ALL, "C");
    std::locale::global(saved);
}

}  // namespace
