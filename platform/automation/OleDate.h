#pragma once
// Date values: a Double counting days from 30 December 1899 (day 0), the fraction being the time
// of day. Before day 0 the whole part counts days back and the fraction still runs forward from
// midnight: -1.25 is 29 December 1899, 6:00.
#include <cstdint>

#include "platform/system/RegionalSettings.h"

namespace platform::automation {

using platform::system::CivilDateTime;

// The platform's range of dates: 1 January 100 to 31 December 9999, 23:59:59.
inline constexpr double MinDate = -657434.0;
inline constexpr double MaxDate = 2958465.99998843;
// True for a day count inside that range (up to the end of 31 December 9999).
bool IsInDateRange(double date);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The date of year, month and day. Months and days outside their ranges carry over the way the
// platform does (month 13 is January of the next year, day 0 the last day of the month before);
// the year is taken as it stands (99 is the year 99, outside the range).
// A result outside MinDate..MaxDate raises ComError Overflow (6).
double DateSerial(int year, int month, int day);
// The time of day as a fraction of a day; hours, minutes and seconds carry over (25 hours is
// 1 day 1 hour).
double TimeSerial(int hour, int minute, int second);

// The parts of a date, the time rounded to the nearest second. A date outside MinDate..MaxDate
// raises ComError Overflow (6); so do the functions below that read the parts of a date.
CivilDateTime ToCivil(double date);
double FromCivil(const CivilDateTime& civil);

int Year(double date);
int Month(double date);
int Day(double date);
int Hour(double date);
int Minute(double date);
int Second(double date);
int Weekday(double date);    // 1 Sunday .. 7 Saturday
int DayOfYear(double date);  // 1 for 1 January

double DatePart(double date);  // the date alone (time 0:00:00)
double TimePart(double date);  // the time alone (on the zero date)

// The date moved by a number of hours (fractions allowed), across midnight and days as needed.
double AddHours(double date, double hours);

// The current local date and time.
double Now();

}  // namespace platform::automation
