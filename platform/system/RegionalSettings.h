#pragma once
// The regional settings of the suite: fixed en-US forms of dates, times and numbers, so that
// what the suite writes and reads never depends on the machine's locale.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

// A calendar date and clock time (proleptic Gregorian calendar). The zero date of the
// automation dates is 30 December 1899.
struct CivilDateTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;

    bool isZeroDate() const { return year == 1899 && month == 12 && day == 30; }
    bool isMidnight() const { return hour == 0 && minute == 0 && second == 0; }
    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// What a date text held: a date, a time of day, or both.
struct ParsedDateTime {
    CivilDateTime value;  // a part that the text did not hold stays at its zero
    bool hasDate = false;
    bool hasTime = false;
};

class RegionalSettings {
public:
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);  // 0 for a month outside 1..12
    static int weekday(const CivilDateTime& dt);  // 1 Sunday .. 7 Saturday

    static char decimalSeparator() { return '.'; }
    static char groupSeparator() { return ','; }
    static int groupSize() { return 3; }
    static std::string_view currencySymbol() { return "$"; }
    static std::string_view amDesignator() { return "AM"; }
    static std::string_view pmDesignator() { return "PM"; }

    static std::string_view monthName(int month);       // "January"
    static std::string_view monthShortName(int month);  // "Jan"
    static std::string_view dayName(int weekday);       // 1 Sunday .. 7 Saturday: "Sunday"
    static std::string_view dayShortName(int weekday);  // "Sun"

    // Short date "12/19/2026" (M/d/yyyy); long date "Saturday, December 19, 2026";
    // long time "4:05:00 PM" (h:mm:ss AM/PM); short time "16:05" (HH:mm).
    static std::string shortDate(const CivilDateTime& dt);
    static std::string longDate(const CivilDateTime& dt);
    static std::string longTime(const CivilDateTime& dt);
    static std::string shortTime(const CivilDateTime& dt);

    // The general date form: short date, a blank and long time ("12/19/2026 4:05:00 PM"); the
    // date alone when the time is 0:00:00; the time alone when the date is the zero date (so
    // the zero date-time itself is "12:00:00 AM").
    static std::string generalDate(const CivilDateTime& dt);

    // Reads a date and/or a time: the general date form and its parts (M/d/yyyy or M/d/yy, one- or
    // two-digit years 00-29 meaning 2000-2029 and 30-99 1930-1999; h:mm or h:mm:ss, with or without
    // AM/PM, or h AM/PM), and ISO 8601 (yyyy-mm-dd, optionally followed by T or a blank and
    // hh:mm[:ss[.fff]] and a Z or an offset, which are ignored; fractions of a second are
    // dropped). Blanks around the text are ignored. Returns nothing for any other text and for an
    // impossible date or time (2/30/2026, 25:00).
    static std::optional<ParsedDateTime> parseDateTime(std::string_view text);

    // Inserts the group separator into the whole part of a number ("2048" gives "2,048",
    // "-1234567.5" gives "-1,234,567.5"). A leading sign and a decimal part are kept as they are.
    static std::string groupDigits(std::string_view number);
};

}  // namespace platform::system
