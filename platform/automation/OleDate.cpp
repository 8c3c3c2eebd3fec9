/*
 * Converts between date values and calendar parts by integer day arithmetic. DateSerial and
 * ToCivil are the two ends: one turns year, month and day into a day number through daysFromCivil,
 * the other splits a value through civilFromDays. The functions that read or cut out a part go
 * through ToCivil, so they share its rounding and its range check. Hours are added on a straight
 * time line, because the stored form runs its fraction forward even on negative days.
 */
#include "platform/automation/OleDate.h"

#include <cmath>
#include <ctime>

#include "platform/automation/ComError.h"

namespace platform::automation {

using platform::system::RegionalSettings;

namespace {

constexpr int kSecondsPerDay = 86400;
// Days from 1 January 1970 back to the zero date, 30 December 1899.
constexpr long long kZeroDateOffset = 25569;

// Days from 1 January 1970 of a proleptic Gregorian date (the days-from-civil algorithm).
long long daysFromCivil(long long y, int m, int d) {
    // The year is counted from March, so a leap day falls at its end and the month lengths before
    // it follow one formula.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    // Division truncates towards zero, so negative days are shifted first to land in the era
    // below.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// A date on a straight time line (whole days plus the fraction, negative days included), and back.
double toLinear(double date) {
    // -1.25 becomes -1 + 0.25 = -0.75, so adding time moves forward on either side of day 0.
    double whole = std::trunc(date);
    return whole + std::fabs(date - whole);
}

double fromLinear(double linear) {
    // Floor, not truncation: -0.75 gives day -1 and fraction 0.25, which is stored as -1.25.
    double day = std::floor(linear);
    double fraction = linear - day;
    return day >= 0 ? day + fraction : day - fraction;
}

// The first day after the platform's range (1 January 10000).
constexpr double kEndOfRange = 2958466.0;

void checkRange(double date) {
    if (!IsInDateRange(date)) throw ComError(errors::Overflow, "", "Overflow");
}

}  // namespace

bool IsInDateRange(double date) { return date >= MinDate && date < kEndOfRange; }

bool IsLeapYear(int year) { return RegionalSettings::isLeapYear(year); }

int DaysInMonth(int year, int month) { return RegionalSettings::daysInMonth(year, month); }

double DateSerial(int year, int month, int day) {
    long long m0 = static_cast<long long>(month) - 1;
    // Floored division carries months both ways: month 13 gives the next year, month 0 gives m0 =
    // -1, the year before and m = 12.
    long long y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    // The day is added to the first of the month as a plain offset, so it may be zero, negative or
    // past the month's end. 1 January 1900 gives -25567 + 25569 = 2.
    double serial = static_cast<double>(daysFromCivil(y, m, 1) + kZeroDateOffset + static_cast<long long>(day) - 1);
    checkRange(serial);
    return serial;
}

double TimeSerial(int hour, int minute, int second) {
    long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    return static_cast<double>(total) / kSecondsPerDay;
}

CivilDateTime ToCivil(double date) {
    // A day count outside the range (NaN and infinities included) has no calendar date.
    checkRange(date);
    double whole = std::trunc(date);
    long long days = static_cast<long long>(whole);
    // The fraction's size counts forward from midnight on negative days too. Rounding can reach
    // 86400, as 0.999999 does, and then the next day begins at 0:00:00.
    long long seconds = std::llround(std::fabs(date - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        days += 1;
    }
    CivilDateTime c;
    civilFromDays(days - kZeroDateOffset, c.year, c.month, c.day);
    c.hour = static_cast<int>(seconds / 3600);
    c.minute = static_cast<int>(seconds / 60 % 60);
    c.second = static_cast<int>(seconds % 60);
    return c;
}

double FromCivil(const CivilDateTime& c) {
    double day = DateSerial(c.year, c.month, c.day);
    double time = TimeSerial(c.hour, c.minute, c.second);
    // Before day 0 the time is subtracted: 29 December 1899, 6:00 is -1 - 0.25 = -1.25.
    return day >= 0 ? day + time : day - time;
}

int Year(double date) { return ToCivil(date).year; }
int Month(double date) { return ToCivil(date).month; }
int Day(double date) { return ToCivil(date).day; }
int Hour(double date) { return ToCivil(date).hour; }
int Minute(double date) { return ToCivil(date).minute; }
int Second(double date) { return ToCivil(date).second; }
int Weekday(double date) { return RegionalSettings::weekday(ToCivil(date)); }

int DayOfYear(double date) {
    CivilDateTime c = ToCivil(date);
    return static_cast<int>(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) + 1;
}

double DatePart(double date) {
    // A time that rounds up to midnight yields the following day, in step with TimePart, which
    // then yields 0.
    CivilDateTime c = ToCivil(date);
    return DateSerial(c.year, c.month, c.day);
}

double TimePart(double date) {
    CivilDateTime c = ToCivil(date);
    return TimeSerial(c.hour, c.minute, c.second);
}

double AddHours(double date, double hours) {
    double result = fromLinear(toLinear(date) + hours / 24.0);
    checkRange(result);
    return result;
}

double Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil(CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   local.tm_sec});
}

}  // namespace platform::automation
