/*
 * Writes and reads dates, times and grouped numbers in fixed English forms. parseDateTime trims
 * the text, tries the ISO form and then the US form; both parsers move a Reader along the text and
 * succeed only when it is used up. The formatters build on each other: generalDate chooses between
 * shortDate and longTime, and longDate gets its day name through weekday.
 */
#include "platform/system/RegionalSettings.h"

#include "platform/system/AsciiText.h"

#include <cctype>
#include <cstdio>

namespace platform::system {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// A small cursor over the text being parsed.
struct Reader {
    std::string_view s;
    size_t pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    // Gives NUL at the end of the text, so accept and number need no end test of their own.
    char peek() const { return atEnd() ? '\0' : s[pos]; }
    void skipBlanks() {
        while (!atEnd() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    }
    bool accept(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    // Reads 1..maxDigits decimal digits; returns their count (0 when none).
    int number(int& value, int maxDigits) {
        int count = 0;
        value = 0;
        // Stops at maxDigits even when more digits follow; the next accept then fails. With two
        // digits allowed, "123/" reads 12 and finds 3 instead of the slash.
        while (count < maxDigits && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (s[pos] - '0');
            ++pos;
            ++count;
        }
        return count;
    }
    bool acceptWordIgnoringCase(std::string_view word) {
        if (s.size() - pos < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            // Only the text is raised to upper case, so word must already be in capitals. The
            // cursor moves only after a full match, which lets the caller try another word at the
            // same place.
            if (std::toupper(static_cast<unsigned char>(s[pos + i])) != word[i]) return false;
        }
        pos += word.size();
        return true;
    }
};

bool validDate(int y, int m, int d) {
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= RegionalSettings::daysInMonth(y, m);
}

bool validTime(int h, int n, int s) { return h >= 0 && h <= 23 && n >= 0 && n <= 59 && s >= 0 && s <= 59; }

// ISO 8601: yyyy-mm-dd[(T| )hh:mm[:ss[.fff]]][Z|(+|-)hh[:]mm]
std::optional<ParsedDateTime> parseIso(std::string_view text) {
    Reader r{text};
    // Starts as the zero date at midnight, so a text without a time leaves the clock at 0:00:00.
    ParsedDateTime out;
    CivilDateTime& v = out.value;
    if (r.number(v.year, 4) != 4 || !r.accept('-') || r.number(v.month, 2) != 2 || !r.accept('-') ||
        r.number(v.day, 2) != 2)
        return std::nullopt;
    if (!validDate(v.year, v.month, v.day)) return std::nullopt;
    out.hasDate = true;
    if (r.atEnd()) return out;
    if (!r.accept('T') && !r.accept(' ')) return std::nullopt;
    if (r.number(v.hour, 2) != 2 || !r.accept(':') || r.number(v.minute, 2) != 2) return std::nullopt;
    if (r.accept(':')) {
        if (r.number(v.second, 2) != 2) return std::nullopt;
        if (r.accept('.')) {
            int fraction = 0;
            // The digits are read only to step over them; a point with no digit after it is
            // refused.
            if (r.number(fraction, 9) == 0) return std::nullopt;
        }
    }
    if (!validTime(v.hour, v.minute, v.second)) return std::nullopt;
    out.hasTime = true;
    // The zone is checked for form but does not shift the time: 10:00+02:00 stays 10:00.
    if (r.accept('Z')) {
    } else if (r.peek() == '+' || r.peek() == '-') {
        ++r.pos;
        int oh = 0, om = 0;
        if (r.number(oh, 2) != 2) return std::nullopt;
        r.accept(':');
        if (r.number(om, 2) != 2 || oh > 23 || om > 59) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return out;
}

// M/d/yyyy or M/d/yy; false when the text at the cursor is no date.
bool parseUsDate(Reader& r, CivilDateTime& v) {
    size_t start = r.pos;
    int month = 0, day = 0, year = 0, yearDigits = 0;
    if (r.number(month, 2) == 0 || !r.accept('/') || r.number(day, 2) == 0 || !r.accept('/') ||
        (yearDigits = r.number(year, 4)) == 0) {
        // Puts the cursor back so that parseUs can read the same text as a time. v is still
        // untouched here.
        r.pos = start;
        return false;
    }
    // 26 becomes 2026 and 75 becomes 1975; a year of three or four digits is taken as written.
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    v.year = year;
    v.month = month;
    v.day = day;
    // An impossible date returns false with the cursor past it, which is how parseUs tells it from
    // text that is no date.
    return validDate(v.year, v.month, v.day);
}

// h:mm[:ss] [AM|PM] or h AM|PM; false when the text at the cursor is no time.
bool parseUsTime(Reader& r, CivilDateTime& v) {
    if (r.number(v.hour, 2) == 0) return false;
    bool hasMinutes = false;
    if (r.accept(':')) {
        if (r.number(v.minute, 2) != 2) return false;
        hasMinutes = true;
        if (r.accept(':') && r.number(v.second, 2) != 2) return false;
    }
    r.skipBlanks();
    bool am = r.acceptWordIgnoringCase(RegionalSettings::amDesignator());
    bool pm = !am && r.acceptWordIgnoringCase(RegionalSettings::pmDesignator());
    if (am || pm) {
        // With a designator the hour is on the 12-hour clock: 12 AM becomes 0, 12 PM stays 12, 4
        // PM becomes 16, and 13 PM is refused.
        if (v.hour > 12) return false;
        if (am && v.hour == 12) v.hour = 0;
        if (pm && v.hour < 12) v.hour += 12;
    } else if (!hasMinutes) {
        return false;  // a bare number is no time
    }
    return validTime(v.hour, v.minute, v.second);
}

std::optional<ParsedDateTime> parseUs(std::string_view text) {
    Reader r{text};
    ParsedDateTime out;
    if (parseUsDate(r, out.value)) {
        out.hasDate = true;
        r.skipBlanks();
        // A date may stand alone; anything left after the blanks must be a time.
        if (r.atEnd()) return out;
    } else if (r.pos != 0) {
        // The text had the form of a date but named an impossible one, such as 2/30/2026, so it is
        // not tried as a time.
        return std::nullopt;
    }
    if (!parseUsTime(r, out.value)) return std::nullopt;
    out.hasTime = true;
    r.skipBlanks();
    if (!r.atEnd()) return std::nullopt;
    return out;
}

}  // namespace

bool RegionalSettings::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int RegionalSettings::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index below, and the 0 makes validDate refuse every day of such a month.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int RegionalSettings::weekday(const CivilDateTime& dt) {
    // Sakamoto's method: 0 is Sunday.
    static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    int y = dt.month < 3 ? dt.year - 1 : dt.year;
    // For 12/19/2026: 2026 + 506 - 20 + 5 + 4 + 19 = 2540, which leaves 6 when divided by 7, so
    // the result is 7, Saturday.
    int w = (y + y / 4 - y / 100 + y / 400 + kOffsets[(dt.month - 1) % 12] + dt.day) % 7;
    return w + 1;
}

std::string_view RegionalSettings::monthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view{};
}

// An unknown month gives an empty name, and taking the first three characters of that is still
// valid and empty.
std::string_view RegionalSettings::monthShortName(int month) { return monthName(month).substr(0, 3); }

std::string_view RegionalSettings::dayName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? kDayNames[weekday - 1] : std::string_view{};
}

std::string_view RegionalSettings::dayShortName(int weekday) { return dayName(weekday).substr(0, 3); }

std::string RegionalSettings::shortDate(const CivilDateTime& dt) {
    return std::to_string(dt.month) + "/" + std::to_string(dt.day) + "/" + std::to_string(dt.year);
}

std::string RegionalSettings::longDate(const CivilDateTime& dt) {
    return std::string(dayName(weekday(dt))) + ", " + std::string(monthName(dt.month)) + " " + std::to_string(dt.day) +
           ", " + std::to_string(dt.year);
}

std::string RegionalSettings::longTime(const CivilDateTime& dt) {
    // Hours 0 and 12 both show as 12, and 16 shows as 4; the designator is chosen from the
    // original hour.
    int h12 = dt.hour % 12 == 0 ? 12 : dt.hour % 12;
    return std::to_string(h12) + ":" + twoDigits(dt.minute) + ":" + twoDigits(dt.second) + " " +
           std::string(dt.hour < 12 ? amDesignator() : pmDesignator());
}

std::string RegionalSettings::shortTime(const CivilDateTime& dt) {
    return twoDigits(dt.hour) + ":" + twoDigits(dt.minute);
}

std::string RegionalSettings::generalDate(const CivilDateTime& dt) {
    // Tested before midnight, because otherwise the zero date-time would come out as 12/30/1899.
    if (dt.isZeroDate()) return longTime(dt);  // the zero date itself reads "12:00:00 AM"
    if (dt.isMidnight()) return shortDate(dt);
    return shortDate(dt) + " " + longTime(dt);
}

std::optional<ParsedDateTime> RegionalSettings::parseDateTime(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    // The order is free of conflict: an ISO date has no slash after its first digits, and parseUs
    // refuses it when parseIso has.
    if (auto iso = parseIso(text)) return iso;
    return parseUs(text);
}

std::string RegionalSettings::groupDigits(std::string_view number) {
    // Skips a sign or other leading text; with no digit at all, the input comes back unchanged.
    size_t start = 0;
    while (start < number.size() && !std::isdigit(static_cast<unsigned char>(number[start]))) ++start;
    size_t end = start;
    while (end < number.size() && std::isdigit(static_cast<unsigned char>(number[end]))) ++end;
    std::string out(number.substr(0, start));
    size_t digits = end - start;
    for (size_t i = 0; i < digits; ++i) {
        // Counts the digits still to be written, so groups line up from the right: in "1234567"
        // separators go in before the 2 and the 5, where 6 and 3 digits remain.
        if (i > 0 && (digits - i) % static_cast<size_t>(groupSize()) == 0) out += groupSeparator();
        out += number[start + i];
    }
    // The rest is copied as it stands, so decimals are not grouped: "1234.5678" gives
    // "1,234.5678".
    out += number.substr(end);
    return out;
}

}  // namespace platform::system
