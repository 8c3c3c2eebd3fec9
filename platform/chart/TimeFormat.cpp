/*
 * Moves a date value by an amount of a time unit and writes it as a label. Units of fixed length
 * are plain fractions or multiples of a day; months and years go through the calendar. The
 * formatter hands a pattern without a percent sign to the automation layer and otherwise walks the
 * format once, replacing each known code.
 */
#include "platform/chart/TimeFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/automation/Format.h"
#include "platform/automation/OleDate.h"

namespace platform::chart {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Moves whole months on the calendar and adds the remaining fraction as days of an average month.
// 31 January 2000 plus 1 gives month count 24001, so February 2000, where the day is cut to 29.
// Because of the floor, -0.5 goes back one month and then forward about 15.2 days.
double addMonths(double date, double months) {
    const double whole = std::floor(months);
    auto c = automation::ToCivil(date);
    const double timeOfDay = date - std::floor(date);
    const int total = c.year * 12 + (c.month - 1) + static_cast<int>(whole);
    int year = total / 12;
    int month = total % 12 + 1;
    int day = c.day;
    // The last day of a shorter month stands in for a day it does not have.
    const double firstOfNext = automation::DateSerial(year, month + 1, 1);
    const double firstOfThis = automation::DateSerial(year, month, 1);
    day = std::min(day, static_cast<int>(firstOfNext - firstOfThis));
    return automation::DateSerial(year, month, day) + timeOfDay + (months - whole) * 30.436875;
}

// The width counts digits when padding: 7 gives "07", or "7" without padding.
std::string number(int value, bool pad, int width = 2) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, pad ? "%0*d" : "%*d", pad ? width : 0, value);
    return buffer;
}

}  // namespace

double addTime(double date, double amount, TimeUnit unit) {
    switch (unit) {
    case TimeUnit::Seconds: return date + amount / 86400.0;
    case TimeUnit::Minutes: return date + amount / 1440.0;
    case TimeUnit::Hours: return date + amount / 24.0;
    case TimeUnit::Days: return date + amount;
    case TimeUnit::Weeks: return date + amount * 7;
    case TimeUnit::Months: return addMonths(date, amount);
    case TimeUnit::Years: return addMonths(date, amount * 12);
    }
    return date;
}

std::string formatTime(double date, std::string_view format) {
    if (!automation::IsInDateRange(date)) return {};
    if (format.find('%') == std::string_view::npos) return automation::FormatDate(date, format);
    const auto c = automation::ToCivil(date);
    // Weekday counts from 1 for Sunday; the name table starts at 0.
    const int weekday = automation::Weekday(date) - 1;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A lone percent sign at the end is copied as text.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        const bool pad = format[j] != '#';
        if (!pad) {
            if (++j >= format.size()) {
                out += format.substr(i);
                break;
            }
        }
        // Hours 0 and 12 both read 12; 13 reads 1.
        const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        switch (format[j]) {
        case 'a': out += std::string(kDays[weekday]).substr(0, 3); break;
        case 'A': out += kDays[weekday]; break;
        case 'b': out += std::string(kMonths[c.month - 1]).substr(0, 3); break;
        case 'B': out += kMonths[c.month - 1]; break;
        case 'd': out += number(c.day, pad); break;
        case 'H': out += number(c.hour, pad); break;
        case 'I': out += number(hour12, pad); break;
        case 'j': out += number(automation::DayOfYear(date), pad, 3); break;
        case 'm': out += number(c.month, pad); break;
        case 'M': out += number(c.minute, pad); break;
        case 'p': out += c.hour < 12 ? "AM" : "PM"; break;
        case 'S': out += number(c.second, pad); break;
        case 'y': out += number(c.year % 100, pad); break;
        // The year is written without padding, with or without "#".
        case 'Y': out += number(c.year, false); break;
        case '%': out += '%'; break;
        // Copies from the percent sign on, so a "#" before an unknown code is kept too.
        default: out += format.substr(i, j - i + 1); break;
        }
        // The loop's own increment then steps past the code letter.
        i = j;
    }
    return out;
}

}  // namespace platform::chart
