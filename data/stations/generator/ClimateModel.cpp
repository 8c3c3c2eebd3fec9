/*
 * Makes up a plausible year of weather for a station from its position, height and seed. climateOf
 * sorts the site into a region and walks the slots of the leap-year layout: each slot first gets
 * its day-level values, then 24 hours that swing around them. The monthly mean temperatures
 * gathered on the way and the monthly rain feed the moisture index at the end. Variation comes
 * from a pure function of the seed and the day, hour or month, so the same site gives the same
 * result each time. reliefElevation stands apart and estimates a height from coordinates alone.
 */
#include "data/stations/generator/ClimateModel.h"

#include <algorithm>
#include <cmath>

namespace stations {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSolarConstant = 1367.0;  // W/m2
constexpr double kLapseRate = 6.5;         // degC per km
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double radians(double degrees) { return degrees * kPi / 180.0; }

// A number from 0 to 1 for (seed, a, b): splitmix64.
double noise(uint64_t seed, uint64_t a, uint64_t b = 0) {
    // Unsigned arithmetic wraps, so large seeds are fine. The added 1 keeps an all-zero input from
    // giving z = 0, which the shifts and multiplications below would leave at 0.
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + a * 0xBF58476D1CE4E5B9ull + b * 0x94D049BB133111EBull + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are divided by 2 to the 53rd, which a double holds exactly, so the result
    // can be 0 but stays below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

// The day of a common year (0 = 1 January) that a slot of the 366-day layout shows.
int dayOfSlot(int slot) { return slot <= kLeapDaySlot ? slot : slot - 1; }

// Days count from 0, hence the + 1. Day 80 (22 March) gives sin of a full turn and so 0; day 171
// (21 June) gives nearly the full 23.45 degrees.
double declination(int day) { return radians(23.45) * std::sin(2 * kPi * (284 + day + 1) / 365.0); }

// Hours from sunrise to sunset.
double dayLength(double latitude, int day) {
    // Near the poles x leaves the range of acos. Clamping turns that into 0 hours (x = 1) or 24
    // hours (x = -1) instead of NaN; at the equator x is 0 and the day lasts 12 hours.
    const double x = -std::tan(radians(latitude)) * std::tan(declination(day));
    return 2.0 * std::acos(std::clamp(x, -1.0, 1.0)) * 12.0 / kPi;
}

// At most one flag is set. None set means the mainland from longitude -95 eastwards.
struct Region {
    bool pacificNorthwest, california, dryWest, plains, alaska, hawaii;
};

// The areas are plain boxes and not state borders: latitude 36, longitude -115 counts as
// california, and latitude 45, longitude -118 as dryWest.
Region regionOf(const Site& s) {
    Region r{};
    r.alaska = s.latitude > 51;
    r.hawaii = s.latitude < 23 && s.longitude < -150;
    const bool mainland = !r.alaska && !r.hawaii;
    r.pacificNorthwest = mainland && s.longitude < -120 && s.latitude > 42;
    r.california = mainland && s.longitude < -114 && s.latitude <= 42;
    r.dryWest = mainland && !r.pacificNorthwest && !r.california && s.longitude < -103;
    r.plains = mainland && s.longitude >= -103 && s.longitude < -95;
    return r;
}

// Daily mean temperature: an annual cycle lagging the solstices by about a month, cooler with
// latitude and height, with a smaller swing near the Pacific and in the tropics.
double dailyMean(const Site& s, const Region& r, int day) {
    const double lat = std::fabs(s.latitude);
    // At latitude 45 and 1000 m this gives 26.5 - 12.4 - 6.5 = 7.6 degrees.
    const double mean = 26.5 - 0.62 * (lat - 25.0) - kLapseRate * s.elevation / 1000.0;
    // The floor of 2 degrees applies below a latitude of about 19.4. The cycle is coldest on day
    // 20, 21 January.
    double swing = std::max(2.0, 0.45 * (lat - 15.0));
    if (r.pacificNorthwest || r.california) swing *= 0.5;
    return mean - swing * std::cos(2 * kPi * (day - 20) / 365.0);
}

int32_t dailyCloud(const Site& s, const Region& r, int day) {
    // Noise moves the cover by up to 20 either way. Its third argument stays 0 here, while the
    // hourly cloud uses h + 1, so no hour repeats the day's own draw.
    double c =
        45 + 12 * std::cos(2 * kPi * (day - 15) / 365.0) + 40 * (noise(s.seed, static_cast<uint64_t>(day)) - 0.5);
    if (r.dryWest || r.california) c -= 20;
    if (r.pacificNorthwest) c += 15;
    return static_cast<int32_t>(std::lround(std::clamp(c, 0.0, 100.0)));
}

// Vapour pressure over water (hPa) at a temperature (degC).
double saturation(double t) { return 6.112 * std::exp(17.62 * t / (243.12 + t)); }

float monthlyRain(const Site& s, const Region& r, int month) {
    // Months count from 0, so the offset in each cosine is the wettest month: 7 is August, and 5.5
    // lies between June and July. Amounts are in inches, as thornthwaiteIndex multiplies them by
    // 25.4 to get millimetres.
    const double m = month;
    double rain;
    if (r.alaska) rain = 1.5 + 1.0 * std::cos(2 * kPi * (m - 8) / 12.0);
    else if (r.hawaii) rain = 3.0 + 2.0 * std::cos(2 * kPi * m / 12.0);
    else if (r.pacificNorthwest) rain = 3.4 + 2.8 * std::cos(2 * kPi * (m + 0.5) / 12.0);
    else if (r.california) rain = 1.5 + 1.6 * std::cos(2 * kPi * (m + 0.5) / 12.0);
    else if (r.dryWest) rain = 0.9 + 0.5 * std::cos(2 * kPi * (m - 7) / 12.0);
    else if (r.plains) rain = 2.2 + 1.5 * std::cos(2 * kPi * (m - 5.5) / 12.0);
    else rain = 3.6 + 0.6 * std::cos(2 * kPi * (m - 6) / 12.0) + (s.latitude < 33 ? 1.0 : 0.0);
    // Scales by 0.9 to 1.1. Adding 1000 keeps these draws apart from the daily ones, whose keys
    // end at 364.
    rain *= 0.9 + 0.2 * noise(s.seed, 1000 + static_cast<uint64_t>(month));
    // The california curve dips below zero in June and July, to about -0.05, so the floor is
    // needed there.
    return static_cast<float>(std::max(0.05, rain));
}

// Thornthwaite's moisture index from the monthly mean temperatures and rainfall:
// 100 (P - PE) / PE with PE his potential evapotranspiration.
int32_t thornthwaiteIndex(const Site& s, const std::array<double, 12>& temperature, const std::array<float, 12>& rain) {
    // Months at or below freezing add nothing; a fractional power of a negative number would be
    // NaN.
    double heat = 0;
    for (double t : temperature)
        if (t > 0) heat += std::pow(t / 5.0, 1.514);
    const double a = 6.75e-7 * heat * heat * heat - 7.71e-5 * heat * heat + 1.792e-2 * heat + 0.49239;
    double pe = 0, precipitation = 0;
    int firstDay = 0;
    for (int m = 0; m < 12; ++m) {
        // The middle of the month stands for all of it: 31 / 2 = 15 gives 16 January.
        const double hours = dayLength(s.latitude, firstDay + kMonthDays[m] / 2);
        if (temperature[static_cast<std::size_t>(m)] > 0 && heat > 0)
            pe += 16.0 * (hours / 12.0) * (kMonthDays[m] / 30.0) *
                  std::pow(10.0 * temperature[static_cast<std::size_t>(m)] / heat, a);
        precipitation += rain[static_cast<std::size_t>(m)] * 25.4;
        firstDay += kMonthDays[m];
    }
    // With no month above freezing there is no evapotranspiration, and the division below would be
    // by zero.
    if (pe <= 0) return 100;
    // With 900 mm of rain against 600 mm of evapotranspiration the index is 50; with 300 mm it is
    // -50.
    return static_cast<int32_t>(std::lround(100.0 * (precipitation - pe) / pe));
}

}  // namespace

// The first match wins, and after the two northern and southern cases the checks run from west to
// east, so each needs only its eastern limit. Their order must be kept.
double reliefElevation(double latitude, double longitude) {
    if (latitude > 51) return 100;                                 // Alaska: coastal and interior lowlands
    if (latitude < 23 && longitude < -150) return 50;              // Hawaii: coastal
    if (longitude < -120) return 60;                               // the Pacific coast
    if (longitude < -115) return 1300;                             // the Great Basin
    if (longitude < -104) return 1600;                             // the Rocky Mountains and their plateaus
    // Reaches 1600 at longitude -104, where it meets the plateau value; longitude -102 gives 1300.
    if (longitude < -100) return 1000 + (-100 - longitude) * 150;  // the High Plains rising west
    double e = 100 + 20 * std::max(0.0, -80 - longitude);          // the interior lowlands
    if (longitude >= -84 && longitude <= -78 && latitude >= 34 && latitude <= 42) e += 300;  // the Appalachians
    return e;
}

Climate climateOf(const Site& s) {
    const Region r = regionOf(s);
    Climate c;
    c.hourly.resize(kHours);
    c.dailyLow.resize(kDays);
    c.dailyHigh.resize(kDays);
    // Local solar time of the hour's middle: standard time shifted by the station's distance
    // from its time zone's meridian.
    const double meridianShift = (s.longitude - 15.0 * std::round(s.longitude / 15.0)) / 15.0;
    const double lat = radians(s.latitude);
    // The standard barometric formula in hPa: 1013.25 at sea level and about 835 at 1600 m.
    const double pressure = 1013.25 * std::pow(1.0 - 2.25577e-5 * s.elevation, 5.25588);
    double windBase = r.plains ? 5.5 : (r.pacificNorthwest || r.california) ? 3.0 : 4.0;
    std::array<double, 12> monthMean{};
    for (int slot = 0; slot < kDays; ++slot) {
        // The leap slot and the slot after it map to the same day and so carry identical weather.
        const int day = dayOfSlot(slot);
        const double mean = dailyMean(s, r, day);
        const int32_t cloud = dailyCloud(s, r, day);
        const double clear = 1.0 - cloud / 100.0;
        // A clear sky widens the daily swing: at sea level 7 degrees either side of the mean,
        // against 4 when overcast.
        const double halfRange = 4.0 + 3.0 * clear + s.elevation / 1000.0;
        const double dewPoint = mean - (3.0 + 8.0 * clear) - (r.dryWest ? 6.0 : 0.0);
        const double delta = declination(day);
        const double sunrise = 12.0 - dayLength(s.latitude, day) / 2.0;
        const double warmest = 15.0;
        const double extraterrestrial = kSolarConstant * (1 + 0.033 * std::cos(2 * kPi * (day + 1) / 365.0));
        float low = 1e9f, high = -1e9f;
        for (int h = 0; h < 24; ++h) {
            HourlyValues& v = c.hourly[static_cast<std::size_t>(slot * 24 + h)];
            // The shift is at most half an hour either way, so the sum lies between 0 and 24 and
            // the wrap folds 24 back to 0. At longitude -97 the meridian is -90 and the shift
            // about -0.47, so hour 12 has solar time 12.03.
            const double solar = std::fmod(h + 0.5 + meridianShift + 24.0, 24.0);
            // Temperature: the minimum near sunrise, the maximum in mid-afternoon.
            double t;
            // Half a cosine rises from mean - halfRange at sunrise to mean + halfRange at 15.
            // Sunrise is never after 12, so the divisor is at least 3.
            if (solar >= sunrise && solar < warmest) {
                t = mean - halfRange * std::cos(kPi * (solar - sunrise) / (warmest - sunrise));
            } else {
                // The other half falls over the rest of the day, 15 hours for a sunrise at 6, and
                // joins the rising branch without a jump.
                const double since = std::fmod(solar - warmest + 24.0, 24.0);
                t = mean + halfRange * std::cos(kPi * since / (24.0 - (warmest - sunrise)));
            }
            v.temperature = static_cast<float>(t);
            low = std::min(low, v.temperature);
            high = std::max(high, v.temperature);
            // Cloud: the day's cover with a small hourly variation.
            v.cloud = static_cast<int32_t>(std::clamp<long>(
                std::lround(cloud +
                            10 * (noise(s.seed, static_cast<uint64_t>(day), static_cast<uint64_t>(h + 1)) - 0.5)),
                0, 100));
            // Radiation: the sun's height, clear-sky transmission, lowered by cloud; zero at night.
            const double hourAngle = radians(15.0 * (solar - 12.0));
            const double cosZenith =
                std::sin(lat) * std::sin(delta) + std::cos(lat) * std::cos(delta) * std::cos(hourAngle);
            double radiation = 0;
            // Skips night and the lowest sun, where 1 / cosZenith would be negative or huge.
            if (cosZenith > 0.01) {
                const double transmission = std::pow(0.7 + 2e-5 * s.elevation, std::pow(1.0 / cosZenith, 0.678));
                radiation = extraterrestrial * cosZenith * transmission * (1.0 - 0.75 * std::pow(v.cloud / 100.0, 3.4));
            }
            v.radiation = static_cast<int32_t>(std::lround(radiation));
            v.radiationSpread = static_cast<float>(radiation * (0.05 + 0.25 * v.cloud / 100.0));
            // The dew point is fixed for the day, so humidity falls as the air warms. On an
            // overcast night at sea level the air can reach mean - 4, below the dew point of mean
            // - 3, which is why the cap at 100 is needed.
            v.humidity = static_cast<int32_t>(
                std::clamp<long>(std::lround(100.0 * saturation(dewPoint) / saturation(t)), 5, 100));
            // The sine is 0 at 9 and at 21 and peaks at 15, so the afternoon wind starts and ends
            // without a step.
            const double gust = solar >= 9 && solar <= 21 ? 1.2 * std::sin(kPi * (solar - 9) / 12.0) : 0.0;
            v.wind = static_cast<float>(std::max(
                0.2, windBase + std::cos(2 * kPi * (day - 80) / 365.0) + gust +
                         0.8 * (noise(s.seed, 5000 + static_cast<uint64_t>(day), static_cast<uint64_t>(h)) - 0.5)));
            v.pressure = static_cast<int32_t>(std::lround(pressure + 3.0 * std::cos(2 * kPi * day / 365.0)));
        }
        c.dailyLow[static_cast<std::size_t>(slot)] = low;
        c.dailyHigh[static_cast<std::size_t>(slot)] = high;
        // The leap slot repeats a day, which would otherwise count twice in its month's mean.
        if (slot != kLeapDaySlot) {
            int month = 0, first = 0;
            while (day >= first + kMonthDays[month]) first += kMonthDays[month++];
            // Each day adds its share, its midpoint divided by the month's length, so the sum is
            // already the mean. Day 59 passes January (31) and February (59) and lands in month 2,
            // March.
            monthMean[static_cast<std::size_t>(month)] += (low + high) / 2.0 / kMonthDays[month];
        }
    }
    for (int m = 0; m < 12; ++m) c.monthlyRain[static_cast<std::size_t>(m)] = monthlyRain(s, r, m);
    // Must come last, since it needs all twelve means and the rain filled in just above.
    c.thornthwaite = thornthwaiteIndex(s, monthMean, c.monthlyRain);
    return c;
}

}  // namespace stations
