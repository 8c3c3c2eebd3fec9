/*
 * Computes a reliability factor, two frost measures of an hourly temperature series, the month of
 * a day and monthly values summed by season. The frost routines first have holds_hours confirm
 * that the last hour they will read exists, since minimum_of_hours does no bounds check of its
 * own. MONTHLY_TO_SEASONAL relies on DATE_TO_MONTH and reads the shared error state after each
 * look-up. Output arguments are set to 0 before the checks, so an early return leaves no old value
 * behind.
 */
#include "engine/longterm/util/ORF_util.h"

#include <algorithm>
#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/numerics/NormalQuantile.h"

namespace orfkv3 {

namespace {

constexpr int32_t kDaysCommonYear = 365;
constexpr int32_t kDaysLeapYear = 366;
// Hours a daily minimum is taken over: the first 23 hours of a day.
constexpr int32_t kHoursOfDailyMinimum = 23;

// Overall standard deviation by surface type (flexible, rigid) and traffic-variance flag.
struct SurfaceDeviation {
    double withTrafficVariance;
    double withoutTrafficVariance;
};
constexpr SurfaceDeviation kOverallDeviation[2] = {{0.49, 0.44}, {0.39, 0.34}};

// The smallest of count hourly values starting at hour first (1-based).
double minimum_of_hours(const strided_array<const double>& hourly, int32_t first, int32_t count) {
    double m = hourly[static_cast<std::size_t>(first - 1)];
    for (int32_t h = first + 1; h < first + count; ++h) m = std::min(m, hourly[static_cast<std::size_t>(h - 1)]);
    return m;
}

// The minimum of day d's first 23 hours.
double daily_minimum(const strided_array<const double>& hourly, int32_t day) {
    return minimum_of_hours(hourly, 24 * (day - 1) + 1, kHoursOfDailyMinimum);
}

// True when the series holds the hours read; records the error otherwise.
bool holds_hours(const strided_array<const double>& hourly, int32_t hours, const char* routine) {
    if (hourly.size() >= static_cast<std::size_t>(hours)) return true;
    LOG_ORFERR("hourly temperature series is shorter than the hours of the year", routine, kRoutineError,
               SeveritySomeFailure);
    return false;
}

}  // namespace

void RELIAB_FACTOR(int32_t i_pvmntsurf, int32_t i_trafficvarflg, double d_reliab, double& d_factor) {
    constexpr const char* kRoutine = "reliab_factor";
    d_factor = 0.0;
    // For a level of 99 this is 0.01, whose quantile is about -2.326; with a deviation of 0.39 the
    // factor becomes 10^0.907, about 8.08. Levels of 0 and 100 give 1 and 0, where the quantile is
    // not finite, and are refused below.
    const double p = 1.0 - d_reliab * 0.01;
    const platform::numerics::QuantileResult z = platform::numerics::normalQuantile(p);
    if (!z.status.ok()) {
        LOG_ORFERR("reliability level must lie strictly between 0 and 100 percent", kRoutine, kRoutineError,
                   SeveritySomeFailure);
        return;
    }
    // This test must come before the table look-up, which uses the surface type less 1 as its
    // index.
    if (i_pvmntsurf != kSurfaceFlexible && i_pvmntsurf != kSurfaceRigid) {
        LOG_ORFERR("incorrect i_pvmntsurf", kRoutine, kRoutineError, SeveritySomeFailure);
        return;
    }
    const SurfaceDeviation& row = kOverallDeviation[i_pvmntsurf - 1];
    const double s0 = i_trafficvarflg == 1 ? row.withTrafficVariance : row.withoutTrafficVariance;
    d_factor = std::pow(10.0, -z.value * s0);
}

void FREEZE_INDEX(int32_t /*i_leapyrflg*/, strided_array<const double> hourly, double& d_frzidx) {
    d_frzidx = 0.0;
    // Day 365 starts after 8736 hours and its minimum takes 23 more, hence 8759.
    if (!holds_hours(hourly, 24 * (kDaysCommonYear - 1) + kHoursOfDailyMinimum, "freeze_index")) return;
    double index = 0.0;
    for (int32_t day = 1; day <= kDaysCommonYear; ++day) {
        const double m = daily_minimum(hourly, day);
        if (m < 0.0) index -= m;
    }
    d_frzidx = index;
}

void FREEZETHAW_CYCLES(int32_t i_leapyrflg, strided_array<const double> hourly, int32_t& i_cycles) {
    i_cycles = 0;
    const int32_t days = i_leapyrflg == 1 ? kDaysLeapYear : kDaysCommonYear;
    if (!holds_hours(hourly, 24 * days - 1, "freezethaw_cycles")) return;
    // Starting at -1 takes one crossing off the count: two crossings give 1, while none gives -1,
    // which is raised to 0 at the end.
    int32_t count = -1;
    for (int32_t day = 1; day < days; ++day) {
        const double a = daily_minimum(hourly, day);
        // These 24 hours run from the last hour of this day through hour 23 of the next, so for
        // the final pair they end at hour 24 x days - 1, the length checked above.
        const double b = minimum_of_hours(hourly, 24 * day, 24);
        // The product is negative only for strictly opposite signs, so a minimum of exactly 0 on
        // either side counts as no crossing.
        if (a * b < 0.0) ++count;
    }
    i_cycles = std::max(count, 0);
}

int32_t DATE_TO_MONTH(int32_t i_day) {
    int32_t monthEnd = 0;
    for (int32_t month = 1; month <= 12; ++month) {
        monthEnd += i_lengthmonths[month - 1];
        // monthEnd is the first day after the month, counted from 0: day 58 is below 31 + 28 = 59
        // and gives 2, day 59 gives 3.
        if (monthEnd > i_day) return month;
    }
    LOG_ORFERR("cannot define month for current date", "date_to_month", kRoutineError, SeveritySomeFailure);
    return 0;
}

void MONTHLY_TO_SEASONAL(const enviroment_info& t_env, std::span<const double, 12> d_monthly,
                         std::span<double, 4> d_seasonal) {
    constexpr const char* kRoutine = "monthly_to_seasonal";
    std::fill(d_seasonal.begin(), d_seasonal.end(), 0.0);
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t first = DATE_TO_MONTH(t_env.i_seasonbgn[s]);
        if (orf_err_state().code != 0) {
            APPEND_TRAIL(kRoutine);
            return;
        }
        const int32_t end = DATE_TO_MONTH(t_env.i_seasonend[s]);
        // A failed look-up returns 0, which the month loop below would never reach as its end.
        if (orf_err_state().code != 0) {
            APPEND_TRAIL(kRoutine);
            return;
        }
        // The months from first up to end, not including end, wrapping after December.
        double sum = 0.0;
        int32_t month = first;
        // The month is added before the end is tested, so equal begin and end months take in all
        // twelve, and a season from month 12 to month 2 sums months 12 and 1.
        do {
            sum += d_monthly[static_cast<std::size_t>(month - 1)];
            month = month == 12 ? 1 : month + 1;
        } while (month != end);
        d_seasonal[static_cast<std::size_t>(s)] = sum;
    }
}

}  // namespace orfkv3
