#pragma once
// Time labels: a time base (a date value: days from 30 December 1899) plus an amount of a time
// unit, written in a strftime-like format. Codes: %a %A (weekday), %b %B (month name), %d (day),
// %H (hour 0-23), %I (hour 1-12), %j (day of year), %m (month), %M (minute), %p (AM or PM),
// %S (second), %y %Y (year), %% (a percent sign). A "#" after the "%" drops leading zeros:
// "%#I %p" writes 7 in the morning as "7 AM". An unknown code is written as it stands.
// A format without any "%" is a date pattern of the automation values instead ("h AM/PM").
#include <string>
#include <string_view>

#include "platform/chart/ChartTypes.h"

namespace platform::chart {

double addTime(double date, double amount, TimeUnit unit);
std::string formatTime(double date, std::string_view format);

}  // namespace platform::chart
