#pragma once
// The calendar shared by the engine, its traffic library and the input marshaller: the
// days-per-month table and the two hour-of-year wraps. The engine wraps at 8760 hours in a
// common year and 8784 in a leap year; the marshaller always wraps at 8784. Each rule keeps
// its own name and is used where its caller's rule says.
#include <cstdint>

namespace orfkv3::calendar {

// Days of each month of a common year; February always has 28 days here.
inline constexpr std::int32_t i_lengthmonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

inline constexpr std::int32_t kHoursCommonYear = 8760;
inline constexpr std::int32_t kHoursLeapYear = 8784;

// The engine's wrap: an hour brought into 1..N, N = 8784 when the leap flag is 1 and the hour is
// above zero, else 8760 (so a zero or negative hour wraps with 8760 also in a leap year).
std::int32_t CORRECT_HOUROFYEAR(const std::int32_t& leapFlag, const std::int32_t& hour);

// The marshaller's wrap: an hour brought into 1..8784, whatever the year.
std::int32_t CorrectHourOfYear(const std::int32_t& hour);

// The rows of a station's year table (366-day layout: 29 February at day index 59) that hold
// the hours of an early-age window. The early-age environment and the marshaller both place
// their rows by these two rules, so both agree row for row. The leap flag is the caller's
// (the automation layer's leap test of the construction year).
//
// The row of the construction hour: the hours from 1 January to the construction date
// (dayOfYear from 1), plus the hour (24 taken as 0), minus 1; in a common year a date on or
// after 1 March moves on by the 24 rows of the 29 February slot. Hour 1 on 1 January is row 0;
// hour 24 on 1 January is row -1, which wraps to the table's last row.
std::int32_t EarlyAgeStartRow(std::int32_t dayOfYear, std::int32_t hour, bool leapYear);
// A row of the window counted from 1 January of a common year, moved past the 29 February slot
// when the hour falls on 1 March (rows 1416 to 1439 read 1440 to 1463); other rows, and every
// row of a leap year, stay. So a common-year window through 29 February shows 1 March twice.
std::int32_t SkipLeapDaySlot(std::int32_t row, bool leapYear);

}  // namespace orfkv3::calendar
