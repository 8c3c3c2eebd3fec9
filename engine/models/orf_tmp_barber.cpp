// Barber's initial temperature profile: the closed-form response of a semi-infinite body to a
// daily sinusoidal air temperature with solar radiation and wind, in US customary units.
#include <algorithm>
#include <cmath>

#include "engine/calendar/Calendar.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_tmp.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

// Builds a 24-hour temperature profile at the node depths from one day of hourly weather.
// BARBERS_DRV checks the node count and the surface node's indices, brings depths, layer
// properties and weather to US units, and reduces the day to a maximum and minimum air temperature
// with mean sun and wind. It then calls BARBERS once per hour, which evaluates the closed form for
// that hour at the given depths. Failures inside BARBERS reach the driver through the shared error
// state.
constexpr const char* kBarbersDrv = "barbers_drv";
constexpr const char* kBarbers = "ini_tmpprofile_cal";
// The hourly angle 2 pi / 24 with pi taken as 22/7.
constexpr double kHourAngle = 0.2619047619047619;
constexpr double kTwoThirds = 0.6666666666666666;

}  // namespace

// For one hour t the result is a mean level Tm plus a sine wave. With depth the wave shrinks by
// exp(-C z) and falls behind by the angle C z. Depths are in feet, temperatures in degF. The
// output is zeroed before the checks, so a rejected input leaves zeros and not the values of an
// earlier hour.
int32_t BARBERS(int32_t n, double t, std::span<const double> z, double rho, double k, double c, double b, double d_tmax,
                double d_tmin, double d_windspd, double d_solarrad, std::span<double> d_temp) {
    using models::fail;
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    std::fill_n(d_temp.begin(), std::min(count, d_temp.size()), 0.0);
    const double h = 1.3 + 0.62 * std::pow(d_windspd, 0.75);  // surface coefficient, Btu/hr/ft2/degF
    // Each divisor is tested just before or after it is formed, so that a zero property ends in a
    // named error and not in infinity or NaN in the profile.
    if (k < kEpsilonDouble) return fail("d_conduct < epsilon(1.d0)", kBarbers);
    const double H = h / k;
    if (h < kEpsilonDouble) return fail("dsurfcoeff < epsilon(1.d0)", kBarbers);
    const double R = kTwoThirds * b * d_solarrad / h;  // solar term
    const double mean = (d_tmax + d_tmin) / 2.0, half = (d_tmax - d_tmin) / 2.0;
    // The sun counts fully up to and including hour 12 and only in part afterwards. With d_tmax
    // 90, d_tmin 70 and R = 10, the mean is 80 and the half range 10: the first half day gets Tm =
    // 90 and Tv = 40, the second Tm = 85 and Tv = 10.
    const double Tm = t <= 12.0 ? mean + R : mean + R / 2.0;
    const double Tv = t <= 12.0 ? half + 3.0 * R : half;
    if (c < kEpsilonDouble) return fail("d_specheat < epsilon(1.d0)", kBarbers);
    if (rho < kEpsilonDouble) return fail("d_density < epsilon(1.d0)", kBarbers);
    const double a = k / (c * rho);
    if (a < kEpsilonDouble) return fail("d_diffusivityus < epsilon(1.d0)", kBarbers);
    // C sets how fast the wave dies out with depth: a smaller diffusivity gives a larger C. With a
    // = 0.131, C is 1 per foot, so 1 ft down exp(-1), about 37 percent, of the surface swing is
    // left.
    const double C = std::sqrt(0.131 / a);
    if (C + H < kEpsilonDouble) return fail("(dc + dh) < epsilon(1.d0)", kBarbers);
    // Amplitude and phase at the surface. With H = C = 1 the factor on Tv is 1 / sqrt(5), about
    // 0.45, and the lag is atan(0.5), about 0.46 rad or 1.8 hours of kHourAngle.
    const double damping = Tv * H / std::sqrt((H + C) * (H + C) + C * C);
    const double lag = std::atan(C / (H + C));
    for (std::size_t i = 0; i < count; ++i)
        d_temp[i] = Tm + damping * std::exp(-C * z[i]) * std::sin(kHourAngle * t - C * z[i] - lag);
    return models::kOk;
}

// Fills d_tempprfile24hr as [node][hour - 1] in degF. With i_tempflg 1 the caller's d_tmax and
// d_tmin are used and must already be in degF; with 2 both are found from the weather and handed
// back.
int32_t BARBERS_DRV(int32_t i_leapyrflg, int32_t n, int32_t i_tempflg, int32_t hour_before, double& d_tmax,
                    double& d_tmin, const hourly_weatherdata& t_hrlyenvdata, std::span<const layer_group, 3> t_lyrgrp,
                    const tmp_layer_info& t_lyrinfo, std::span<const nodal_properties> t_nodes,
                    std::span<std::array<double, 24>> d_tempprfile24hr) {
    using models::kFail;
    auto stopped = [] {
        APPEND_TRAIL(kBarbersDrv);
        return kFail;
    };
    // n < 1 is tested first, so the cast to an unsigned size never sees a negative count.
    if (n < 1 || static_cast<std::size_t>(n) > d_tempprfile24hr.size())
        return models::fail("i_totalnodes > size(d_tempprfile24hr,dim=1)", kBarbersDrv);
    if (static_cast<std::size_t>(n) > t_nodes.size())
        return models::fail("i_totalnodes > size(t_nodlprp)", kBarbersDrv);
    const nodal_properties& top = t_nodes[0];
    // The indices count from 1 and are used less one further down, so a zero here would read
    // before the start of the tables.
    if (top.i_lyrgpidx < 1 || top.i_lyrgpidx > 3 || top.i_lyridx < 1 || top.i_lyridx > 5)
        return models::fail("t_nodlprp(1) layer group or layer index is not within range", kBarbersDrv);

    // Depths in feet.
    std::array<double, kTmpMaxNodes> z{};
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(n), z.size());
    for (std::size_t i = 0; i < count; ++i) z[i] = t_nodes[i].d_coord;
    orf_unitcv::UNCV_ARDRVDP(units::kMetre, units::kFeet, std::span<double>(z.data(), count));
    if (ORF_ERR()) return stopped();

    // Surface layer properties in US units.
    const layer_thermal_info& li = t_lyrinfo[0];
    // The first layer's density, conductivity and heat capacity stand for the whole depth, because
    // the closed form knows a single material.
    double rho = li.d_densityini, k = li.d_thrmcndtini, c = li.d_spcheatini;
    if (!models::convert(li.i_densityiniunit, units::kLbPerFt3, rho, kBarbersDrv)) return kFail;
    if (!models::convert(li.i_thrmcndtiniunit, units::kBtuPerHrFtDegF, k, kBarbersDrv)) return kFail;
    if (!models::convert(li.i_specheatiniunit, units::kBtuPerLbDegF, c, kBarbersDrv)) return kFail;
    const double b =
        t_lyrgrp[static_cast<std::size_t>(top.i_lyrgpidx - 1)].t_geolyr[top.i_lyridx - 1].t_therm.x_absorpcnst;

    // The day's weather.
    std::array<int32_t, 24> hours{};
    // The day is the 24 hours after hour_before: 100 gives hours 101 to 124 before the calendar
    // correction. These hour numbers count from 1, hence the less one in column().
    for (int32_t j = 0; j < 24; ++j) hours[j] = calendar::CORRECT_HOUROFYEAR(i_leapyrflg, hour_before + j + 1);
    auto column = [&](int32_t col) {
        std::array<double, 24> values{};
        for (int32_t j = 0; j < 24; ++j) values[j] = t_hrlyenvdata.x_data[hours[j] - 1][col];
        return values;
    };
    if (i_tempflg == 2) {
        // The conversion works on a local copy, so the weather table keeps its own unit.
        std::array<double, 24> air = column(0);
        if (t_hrlyenvdata.i_unit[0] != units::kDegF) {
            orf_unitcv::UNCV_ARDRVDP(t_hrlyenvdata.i_unit[0], units::kDegF, air);
            if (ORF_ERR()) return stopped();
        }
        d_tmax = *std::max_element(air.begin(), air.end());
        d_tmin = *std::min_element(air.begin(), air.end());
    } else if (i_tempflg != 1) {
        return models::fail("undefined i_tempflg", kBarbersDrv);
    }
    auto mean = [](const std::array<double, 24>& values) {
        double sum = 0.0;
        for (double v : values) sum += v;
        return sum / 24.0;
    };
    // Sun and wind are averaged over all 24 hours, night included, so BARBERS receives a daily
    // mean and not a peak.
    double solar = mean(column(1)), wind = mean(column(3));
    if (!models::convert(t_hrlyenvdata.i_unit[1], units::kBtuPerHrFt2, solar, kBarbersDrv)) return kFail;
    if (!models::convert(t_hrlyenvdata.i_unit[3], units::kMilePerHour, wind, kBarbersDrv)) return kFail;

    std::array<double, kTmpMaxNodes> temps{};
    for (int32_t t = 1; t <= 24; ++t) {
        BARBERS(n, t, std::span<const double>(z.data(), count), rho, k, c, b, d_tmax, d_tmin, wind, solar,
                std::span<double>(temps.data(), count));
        // The return value of BARBERS is not used; the error state is tested before the hour is
        // copied out.
        if (ORF_ERR()) return stopped();
        for (std::size_t i = 0; i < count; ++i) d_tempprfile24hr[i][static_cast<std::size_t>(t - 1)] = temps[i];
    }
    return models::kOk;
}

}  // namespace orfkv3
