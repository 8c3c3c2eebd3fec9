#pragma once
// The sample climate of a weather station, computed from its latitude, longitude and elevation
// by simple physical rules (no measured data): solar geometry for the radiation, annual and
// daily temperature cycles, humidity from a seasonal dew point, pressure from the elevation,
// plausible wind and cloud cycles, monthly rainfall by region and the Thornthwaite moisture
// index. Deterministic: the same station gives the same values.
#include <array>
#include <cstdint>
#include <vector>

namespace stations {

// Days and hours of the climate files' 366-day year: 1 January to 31 December with a
// 29 February slot (day 59, hours 1416 to 1439) that repeats 1 March.
inline constexpr int kDays = 366;
inline constexpr int kHours = kDays * 24;  // 8784
inline constexpr int kLeapDaySlot = 59;

struct Site {
    double latitude = 0;   // degrees north
    double longitude = 0;  // degrees east (west negative)
    double elevation = 0;  // metres
    uint64_t seed = 0;     // the station's own variation
};

struct HourlyValues {
    float temperature = 0;      // dry-bulb, degC
    int32_t radiation = 0;      // global horizontal, W/m2
    int32_t humidity = 0;       // relative, percent
    float wind = 0;             // m/s
    int32_t cloud = 0;          // total sky cover, percent
    int32_t pressure = 0;       // station pressure, mbar
    float radiationSpread = 0;  // standard deviation of the radiation, W/m2
};

struct Climate {
    std::array<float, 12> monthlyRain{};     // inches, January first
    std::vector<HourlyValues> hourly;        // kHours rows: row r is the hour ending r + 1
    std::vector<float> dailyLow, dailyHigh;  // kDays rows, degC
    int32_t thornthwaite = 0;                // moisture index, a whole number
};

// The elevation (metres) of the coarse relief rule used for stations without one.
double reliefElevation(double latitude, double longitude);

Climate climateOf(const Site& site);

}  // namespace stations
