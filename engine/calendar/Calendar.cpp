#include "engine/calendar/Calendar.h"

namespace orfkv3::calendar {
namespace {

// ((hour - 1) mod n) + 1 with a modulo that is never negative, in 64 bits so that no hour
// near the ends of the 32-bit range overflows.
std::int32_t wrapInto(std::int32_t hour, std::int32_t n) {
    std::int64_t r = (static_cast<std::int64_t>(hour) - 1) % n;
    if (r < 0) r += n;
    return static_cast<std::int32_t>(r + 1);
}

}  // namespace

std::int32_t CORRECT_HOUROFYEAR(const std::int32_t& leapFlag, const std::int32_t& hour) {
    const std::int32_t n = (leapFlag == 1 && hour > 0) ? kHoursLeapYear : kHoursCommonYear;
    return wrapInto(hour, n);
}

std::int32_t CorrectHourOfYear(const std::int32_t& hour) { return wrapInto(hour, kHoursLeapYear); }

namespace {
constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int32_t kFirstOfMarch = 60;  // day of a common year
constexpr std::int32_t kFirstOfMarchRow = (kFirstOfMarch - 1) * kHoursPerDay;
}  // namespace

std::int32_t EarlyAgeStartRow(std::int32_t dayOfYear, std::int32_t hour, bool leapYear) {
    const std::int32_t h = hour == kHoursPerDay ? 0 : hour;
    std::int32_t row = (dayOfYear - 1) * kHoursPerDay + h - 1;
    if (!leapYear && dayOfYear >= kFirstOfMarch) row += kHoursPerDay;
    return row;
}

std::int32_t SkipLeapDaySlot(std::int32_t row, bool leapYear) {
    if (!leapYear && row >= kFirstOfMarchRow && row < kFirstOfMarchRow + kHoursPerDay) return row + kHoursPerDay;
    return row;
}

}  // namespace orfkv3::calendar
