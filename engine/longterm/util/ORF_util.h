#pragma once
// Module ORF_UTIL: small routines the analyses share: the design reliability factor, the
// freezing index and freeze-thaw cycles of a year of hourly temperatures, the month of a day of
// the year, monthly values summed by season, and (from the calendar) the hour-of-year wrap and
// the days-per-month table. Failures are left in the error state with the routine's name in the
// trail; callers test ORF_ERR() after each call.
#include <cstdint>
#include <span>

#include "engine/calendar/Calendar.h"
#include "engine/frame/math/StridedArray.h"
#include "engine/frame/records/EnvironmentRecords.h"

namespace orfkv3 {

using calendar::CORRECT_HOUROFYEAR;
using calendar::i_lengthmonths;

// Pavement surface types of the reliability factor.
inline constexpr int32_t kSurfaceFlexible = 1;
inline constexpr int32_t kSurfaceRigid = 2;

// Design reliability factor 10^(-z S0) for a reliability level R in percent, z the standard
// normal quantile of 1 - R/100 and S0 the overall standard deviation of the surface type
// (flexible or rigid) with the traffic forecast's variance (flag 1) or without (any other flag).
// The factor is first set to 0; a level outside (0, 100) or NaN, or a surface type other than
// 1 and 2, records error 101 (severity 2) and leaves it 0.
void RELIAB_FACTOR(int32_t i_pvmntsurf, int32_t i_trafficvarflg, double d_reliab, double& d_factor);

// Freezing index of a year of hourly temperatures (element 0 is hour 1 of 1 January): the sum
// over days 1 to 365 of how far the day's minimum, taken over its first 23 hours, lies below 0.
// The 366th day of a leap year is never looked at. A series shorter than 8759 hours records
// error 101 (severity 2) and leaves the index 0.
void FREEZE_INDEX(int32_t i_leapyrflg, strided_array<const double> hourly, double& d_frzidx);

// Freeze-thaw cycles of a year of hourly temperatures: the changes of sign between the daily
// minimum of each day's first 23 hours and the minimum of the 24 hours that start with its last
// hour, over 365 pairs of days in a leap year (flag 1) and 364 otherwise, less one and never
// below 0. A series shorter than the hours read (8783 or 8759) records error 101 (severity 2)
// and leaves the count 0.
void FREEZETHAW_CYCLES(int32_t i_leapyrflg, strided_array<const double> hourly, int32_t& i_cycles);

// Month 1 to 12 of a day counted from 0 on 1 January in a common year; a negative day gives 1.
// A day of 365 or more records "cannot define month for current date" (101, severity 2) and
// gives 0.
int32_t DATE_TO_MONTH(int32_t i_day);

// Sums twelve monthly values over the four seasons of the environment record: a season takes
// the months from that of its begin day up to, not including, that of its end day, over the
// turn of the year where the end month is not after the begin month. The sums are first set to
// 0; when the error code is non-zero after a month look-up the routine stops with the sums of
// the later seasons left 0.
void MONTHLY_TO_SEASONAL(const enviroment_info& t_env, std::span<const double, 12> d_monthly,
                         std::span<double, 4> d_seasonal);

}  // namespace orfkv3
