/*
 * Turns a strict ten-character day text into a date value, and lets such a text in the environment
 * stand in for the system clock.
 */
#include "model/core/ConstructionDay.h"

#include <cstdio>
#include <cstdlib>

#include "platform/automation/OleDate.h"

namespace kv3dom {

std::optional<double> ParseConstructionDay(const std::string& text) {
    int year = 0, month = 0, day = 0, used = 0;
    // The count from %n must reach 10, which refuses "2025-1-9xx": it has ten characters and three
    // numbers, but scanning stops after 8.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 ||
        used != 10)
        return std::nullopt;
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > platform::automation::DaysInMonth(year, month))
        return std::nullopt;
    return platform::automation::DateSerial(year, month, day);
}

double ConstructionClock() {
    if (const char* named = std::getenv(kConstructionDateVariable))
        if (const auto day = ParseConstructionDay(named)) return *day;
    return platform::automation::Now();
}

}  // namespace kv3dom
