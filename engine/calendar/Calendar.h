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

}  // namespace orfkv3::calendar
