// The evaporation half of module ORF_MOIST: the rate of water evaporation from the surface of
// fresh concrete and the evaporation table of an early analysis.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/calendar/Calendar.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_tmp_types.h"
#include "engine/models/ov_moist.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

using namespace models;

// Wind speeds of the evaporation table, mph.
constexpr double kTableWindSpeeds[kEvaporWindSpeeds] = {0.0, 5.0, 10.0, 15.0, 20.0, 25.0, 30.0};

// Columns of the hourly weather record that the table reads.
constexpr int kColumnAirTemp = 0;
constexpr int kColumnRelHum = 2;
constexpr int kColumnWindSpeed = 3;

// Saturation vapour pressure (kPa) at temperature t (degC); false with the error state set when
// the formula's denominator is not positive.
bool saturation_pressure(double t, double& pressure) {
    if (t + 237.3 <= kEpsilonDouble) {
        fail("(d_temp + 237.3d0) <= epsilon(1.d0)", "evapor_param");
        return false;
    }
    pressure = 0.61078 * std::exp(17.269 * t / (t + 237.3));
    return true;
}

// One column of the hourly weather year, converted to unit `to` when its unit differs.
bool weather_column(const hourly_weatherdata& weather, int column, int32_t to, std::vector<double>& values,
                    const char* routine) {
    values.resize(hourly_weather_rows);
    for (int row = 0; row < hourly_weather_rows; ++row) values[row] = weather.x_data[row][column];
    const int32_t from = weather.i_unit[column];
    if (to == units::kNone || from == to) return true;
    orf_unitcv::UNCV_ARDRVDP(from, to, values);
    return !failed_in(routine);
}

}  // namespace

void EVAPOR_RATE(double d_airtemp, double d_pcctemp, double d_relhum, double d_windspd, double& rate) {
    constexpr const char* kRoutine = "evapor_rate";
    rate = 0.0;
    double ea = 0.0;
    double ec = 0.0;
    if (!saturation_pressure(d_airtemp, ea) || !saturation_pressure(d_pcctemp, ec)) {
        APPEND_TRAIL(kRoutine);
        return;
    }
    const double value = (ec - ea * d_relhum * 0.01) * 0.0638 * (d_windspd * 0.11055 / 1.1516 + 0.253);
    rate = std::max(value, 0.0);
}

void EVAPOR_RATE_DRV(int32_t i_leapyrflg, const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
                     const tmp_history& history, int32_t& n, std::span<double, kEvaporWindSpeeds> windspeeds,
                     std::span<double, kEvaporRecords> hours, std::span<double, kEvaporRecords> actual,
                     std::span<double, kEvaporRecords * kEvaporWindSpeeds> rates) {
    constexpr const char* kRoutine = "evapor_rate_drv";
    std::fill(actual.begin(), actual.end(), 0.0);
    std::vector<double> airTemp, relHum, windSpeed;
    if (!weather_column(t_hrlyenvdata, kColumnAirTemp, units::kDegC, airTemp, kRoutine) ||
        !weather_column(t_hrlyenvdata, kColumnRelHum, units::kNone, relHum, kRoutine) ||
        !weather_column(t_hrlyenvdata, kColumnWindSpeed, units::kMilePerHour, windSpeed, kRoutine))
        return;

    // The set time of the top node, hours after placement.
    const double setTime = history.t_recnode[kTmpRecords - 1][0].d_settime;
    // Row of the weather year (0-based) of a record.
    auto weatherRow = [&](int record) {
        const int32_t hour = static_cast<int32_t>(std::lround(history.d_rechour[record])) + t_cnstr.i_cnstrhouryr;
        return static_cast<std::size_t>(calendar::CORRECT_HOUROFYEAR(i_leapyrflg, hour) - 1);
    };

    int32_t rows = 0;
    for (int r = 0; r < kEvaporRecords && history.d_rechour[r] <= setTime; ++r) {
        const std::size_t h = weatherRow(r);
        EVAPOR_RATE(airTemp[h], history.t_recnode[r][0].d_temptr, relHum[h], windSpeed[h], actual[r]);
        if (failed_in(kRoutine)) {
            n = rows;
            return;
        }
        hours[r] = history.d_rechour[r];
        ++rows;
    }
    n = rows;

    std::copy(std::begin(kTableWindSpeeds), std::end(kTableWindSpeeds), windspeeds.begin());
    for (int w = 0; w < kEvaporWindSpeeds; ++w) {
        for (int r = 0; r < rows; ++r) {
            const std::size_t h = weatherRow(r);
            EVAPOR_RATE(airTemp[h], history.t_recnode[r][0].d_temptr, relHum[h], kTableWindSpeeds[w],
                        rates[static_cast<std::size_t>(w) * kEvaporRecords + static_cast<std::size_t>(r)]);
            if (failed_in(kRoutine)) return;
        }
    }
}

}  // namespace orfkv3
