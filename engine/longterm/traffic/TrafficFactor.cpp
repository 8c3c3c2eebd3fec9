#include "engine/longterm/traffic/TrafficFactor.h"

#include <cmath>

#include "engine/calendar/Calendar.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "traffic_factor";

// The distributions of traffic over the day, the year and its seasons, in percent: uniform,
// set anew at every call.
struct traffic_distributions {
    double d_trfpcnthrly[24];
    double d_trfpcntmnthly[12];
    double d_trfpcntseason[4];

    traffic_distributions() {
        for (double& h : d_trfpcnthrly) h = 100.0 / 24.0;
        for (double& m : d_trfpcntmnthly) m = 100.0 / 12.0;
        for (double& s : d_trfpcntseason) s = 25.0;
    }
    // Hour h of the day, 1 to 24; hour 0 is hour 24.
    double hour(int h) const { return d_trfpcnthrly[(h == 0 ? 24 : h) - 1]; }
};

// Share of a six-hour block of the day by the trapezoidal rule over its hours.
double time_block_share(const traffic_distributions& t, int32_t timeidx) {
    const int first = 6 * (timeidx - 1);
    double share = 0.5 * t.hour(first);
    for (int h = first + 1; h < first + 6; ++h) share += t.hour(h);
    return share + 0.5 * t.hour(first + 6);
}

void fail(const char* message) { LOG_ORFERR(message, kRoutine, kRoutineError, SeveritySomeFailure); }

}  // namespace

namespace traffic {

double growth_multiplier(const traffic_growth& t_trf, int32_t year) {
    const double r = static_cast<double>(t_trf.x_growthrate) * 0.01;
    const double y = year;
    switch (t_trf.i_growthfunction) {
    case 1: return 1.0 + (y - 1.0) * r;
    case 2: return std::pow(1.0 + r, y - 1.0);
    case 3: {
        const double period = t_trf.x_growthperiod;
        const double g_final = static_cast<double>(t_trf.x_growthfinal) * 0.01;
        const double n = std::round(period);  // halves away from zero
        if (y > n) return g_final;
        const double k = g_final - 1.0;
        const double x0 = t_trf.x_crossoveryr;
        const auto c = [&](double x) { return 1.0 + k / (1.0 + std::exp(-r * (x - x0))); };
        const double span = c(period) - c(1.0);
        // A curve without a span (final value 100 %, a period of one year, no rate) stays at 1.
        if (span == 0.0 || !std::isfinite(span)) return 1.0;
        return 1.0 + (c(y) - c(1.0)) * k / span;
    }
    default: return 0.0;
    }
}

}  // namespace traffic

void TRAFFIC_FACTOR(const lt_analysis_info& t_ltinfo, const traffic_loading& dt_trfld, const enviroment_info&,
                    double& d_trffactor) {
    d_trffactor = 0.0;
    const traffic_distributions t;

    double f = 0.0;
    if (dt_trfld.i_trfldspflg == 1) {
        const int32_t m = dt_trfld.i_spectramonth;
        if (m < 1 || m > 12) return fail("i_spectramonth < 1 .or. i_spectramonth > 12");
        f = calendar::i_lengthmonths[m - 1] / (t.d_trfpcntmnthly[m - 1] * 0.01);
    } else if (dt_trfld.i_trfldspflg == 2) {
        f = 1.0;
    } else {
        return fail("dt_trfld%i_trfldspflg is not within range");
    }
    const int32_t timeidx = t_ltinfo.i_curtimeidx;
    if (timeidx < 1 || timeidx > 4) return fail("i_timeidx is not within range");
    const int32_t growth = dt_trfld.t_growth.i_growthfunction;
    if (growth < 1 || growth > 3) return fail("t_trf%i_growthfunction is not within range");
    const int32_t season = t_ltinfo.i_curseason;
    if (season < 1 || season > 4) return fail("i_curseason is not within range");

    const double a = f * t.d_trfpcntseason[season - 1] * 0.01;
    const double factor = a * time_block_share(t, timeidx) * 0.01;
    d_trffactor = factor * traffic::growth_multiplier(dt_trfld.t_growth, t_ltinfo.i_curyear);
}

}  // namespace orfkv3
