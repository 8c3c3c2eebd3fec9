#pragma once
// The clock a new strategy's construction date is read from. Users get the current local date
// and time. OV_CONSTRUCTION_DATE ("2025-12-09") names a day in its place, taken at midnight:
// tests set it so that results which follow the day's weather do not follow the day they run.
#include <optional>
#include <string>

namespace kv3dom {

inline constexpr const char* kConstructionDateVariable = "OV_CONSTRUCTION_DATE";

// The day a text "YYYY-MM-DD" names, as a date value; none for any other text or a day that
// does not exist (30 February).
std::optional<double> ParseConstructionDay(const std::string& text);

// The named day at midnight when OV_CONSTRUCTION_DATE names one, else the current date and time.
double ConstructionClock();

}  // namespace kv3dom
