#pragma once
// The share of the year's traffic in one month and the month's days, as the conversions between
// daily and annual traffic use them.
#include <cstdint>

#include "engine/longterm/traffic/axleconv.h"

namespace orfkv3::traffic {

enum class MonthShareResult { Ok, MonthOutOfRange, NoPercentage, NoDays };

struct MonthShare {
    double share;  // the month's percentage / 100
    double days;   // days of the month of a common year
};

// Tests in order: the month lies in 1 to 12 (before anything is read), its percentage and its
// days are not below 1e-8. share and days are written only on success.
MonthShareResult month_share(const esalcv_parameters& parameters, int32_t month, MonthShare& out);

}  // namespace orfkv3::traffic
