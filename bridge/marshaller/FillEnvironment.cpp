// The climate of a run: the construction year and its calendar, the seasons of the long-term
// analysis, the early-life CRCP temperature limits, the monthly rainfall, the hourly weather
// year blended from the project's selected stations with the strategy's own early-age hours
// laid over it, and the construction date and hour.
#include <cmath>
#include <string>
#include <vector>

#include "bridge/common/LateBound.h"
#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/PostProcessing.h"
#include "bridge/marshaller/StrategyInputs.h"
#include "engine/calendar/Calendar.h"
#include "model/inputs/clsWSData.h"
#include "platform/automation/ComError.h"
#include "platform/automation/OleDate.h"

namespace KV3WrapperZEHA {

using namespace units;
using platform::automation::Arg;

namespace {

// clsEAEnvironment
constexpr int32_t kHourlyAvgTemp = 1;
constexpr int32_t kHourlyAvgWindSpeed = 2;
constexpr int32_t kHourlyAvgHumidity = 3;
constexpr int32_t kHourlyOvercast = 4;
constexpr int32_t kDaysBeforeFullStrength = 6;
constexpr int32_t kCriticalMinTemp = 7;
constexpr int32_t kCriticalMaxTemp = 8;
constexpr int32_t kMinTempDate = 9;
constexpr int32_t kNonCriticalMinTemp = 10;
constexpr int32_t kNonCriticalMaxTemp = 11;
constexpr int32_t kEstimateDate = 12;
constexpr int32_t kMinTempDateEstimated = 14;
constexpr int32_t kConstructionDate = 15;
constexpr int32_t kConstructionTime = 16;
// clsProjectEnv
constexpr int32_t kThornwaite = 1;
constexpr int32_t kMonthlyAvgRainfall = 6;

constexpr int32_t kLeapFlag = 1;
constexpr int32_t kCommonFlag = 2;
constexpr int32_t kRainColumn = 6;  // column 7
constexpr int32_t kStationIndexes = 7;
constexpr std::size_t kRadiationColumn = 1;
constexpr std::size_t kRadiationSDColumn = 7;
constexpr int32_t kLongestMinTempDays = 365;

// The unit ids of the hourly columns.
constexpr int32_t kHourlyUnits[8] = {UnitDegreesC,  UnitWattPerSqM, 0, UnitMeterPerSecond, 0, UnitMillibar, 0,
                                     UnitWattPerSqM};
// The hourly column a station index (eEnvIndexes) adds to: 0-5 the same, the radiation's
// standard deviation into the last.
constexpr std::size_t kColumnOfIndex[kStationIndexes] = {0, 1, 2, 3, 4, 5, 7};

// The long-term seasons: begin days, end days and lengths.
constexpr int32_t kSeasonBegin[4] = {351, 61, 151, 261};
constexpr int32_t kSeasonEnd[4] = {60, 150, 260, 350};
constexpr int32_t kSeasonLength[4] = {74, 91, 110, 90};

struct Station {
    std::string key;
    float weight;
    DispatchPtr data;
};

// The project's selected stations with their cached data. A selected station missing from the
// cache, or no selected station at all, would run the analysis on part or none of its weather:
// both fail the step.
std::vector<Station> selectedStations(const DispatchPtr& projectEnv, const Variant& weatherCache) {
    const DispatchPtr stations = bridge::getObject(projectEnv, "colWeatherStations");
    const DispatchPtr cache = weatherCache.isObject() ? weatherCache.toObject() : nullptr;
    std::vector<Station> out;
    const int32_t count = bridge::getProperty(stations, "Count").toLong();
    for (int32_t n = 1; n <= count; ++n) {
        const DispatchPtr station = bridge::getObject(stations, "Item", {Arg(n)});
        if (!bridge::getProperty(station, "bSelected").toBoolean()) continue;
        const std::string key = bridge::getProperty(station, "sWSDataKey").toString();
        if (!cache || !bridge::callMethod(cache, "Exists", {Arg(key)}).toBoolean())
            badInput("The weather station \"" + key +
                     "\" selected for the project has no weather data loaded: the analysis would run without it");
        out.push_back(
            {key, bridge::getProperty(station, "xWeight").toSingle(), bridge::getObject(cache, "Item", {Arg(key)})});
    }
    if (out.empty()) badInput("No weather station is selected for the project: the analysis has no hourly weather");
    return out;
}

// A station's hourly rows: the model's cache entry hands its table over whole; any other
// entry is read value by value by member name.
std::vector<kv3dom::HourlyRow> stationRows(const DispatchPtr& data) {
    if (const auto* table = dynamic_cast<const kv3dom::HourlyTableSource*>(data.get())) return table->HourlyRows();
    std::vector<kv3dom::HourlyRow> rows(kHourlyRows);
    for (int32_t r = 0; r < static_cast<int32_t>(kHourlyRows); ++r)
        for (int32_t k = 0; k < kStationIndexes; ++k)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] =
                bridge::callMethod(data, "vHourlyData", {Arg(k), Arg(r)}).toSingle();
    return rows;
}

// Every hourly row from the stations by weight; a common year reads 1 March past the 29
// February slot of the station tables.
void blendHourlyWeather(EngineInputs& in, const std::vector<Station>& stations, bool leap) {
    for (auto& row : in.hourly_weatherdata)
        for (float& v : row) v = 0.0f;
    for (const Station& station : stations) {
        const std::vector<kv3dom::HourlyRow> rows = stationRows(station.data);
        // A short table fails the step, as reading past its end by member name does.
        checkIndex(static_cast<int64_t>(kHourlyRows) - 1, 0, static_cast<int64_t>(rows.size()) - 1,
                   "hourly weather row of " + station.key);
        for (int32_t r = 0; r < static_cast<int32_t>(kHourlyRows); ++r) {
            const int32_t source = orfkv3::calendar::SkipLeapDaySlot(r, leap);
            const kv3dom::HourlyRow& values = rows[static_cast<std::size_t>(source)];
            float* row = in.hourly_weatherdata[r];
            for (int32_t k = 0; k < kStationIndexes; ++k)
                row[kColumnOfIndex[k]] += values[static_cast<std::size_t>(k)] * station.weight;
        }
    }
    for (auto& row : in.hourly_weatherdata) row[kRadiationColumn] += 2.0f * row[kRadiationSDColumn];
}

// The strategy's early-age hours over the blended year, at the rows the engine reads them from
// (its own wrap of the hour of year, by the leap flag of the run).
void overlayEarlyAgeHours(MarshalContext& c, const DispatchPtr& env, int32_t h0, int32_t leapFlag) {
    EngineInputs& in = c.inputs();
    const tArray temps = propArray(env, kHourlyAvgTemp);
    const tArray winds = propArray(env, kHourlyAvgWindSpeed);
    SafeArray t, w;
    c.ConvertArray2(temps, t, propRecord(env, kHourlyAvgTemp), UnitDegreesC);
    c.ConvertArray2(winds, w, propRecord(env, kHourlyAvgWindSpeed), UnitMeterPerSecond);
    if (temps.iNumElements <= 0) return;
    const int32_t first = temps.iLowerBound;
    for (int32_t i = first; i <= temps.iUpperBound; ++i) {
        const int32_t hour = h0 + i - first;
        const int32_t f = orfkv3::calendar::CORRECT_HOUROFYEAR(leapFlag, hour);
        float* row = in.hourly_weatherdata[f - 1];
        const auto k = static_cast<std::size_t>(i - first);
        checkIndex(i, t.lowerBound(), t.upperBound(), "hourly temperature");
        checkIndex(i, w.lowerBound(), w.upperBound(), "hourly wind speed");
        row[0] = t.data<float>()[k];
        row[3] = w.data<float>()[k];
        row[2] = singleValue(env, kHourlyAvgHumidity, i);
        row[4] = singleValue(env, kHourlyOvercast, i);
    }
}

// Whole days from one date to another (midnights passed).
float wholeDays(double from, double to) { return static_cast<float>(std::floor(to) - std::floor(from)); }

}  // namespace

void InputEnvironment(MarshalContext& c) {
    EngineInputs& in = c.inputs();
    const DispatchPtr env = inputObject(c.strategy, "clsEAEnvironment");
    const DispatchPtr projectEnv = inputObject(c.project, "clsProjectEnv");
    namespace pa = platform::automation;

    const double date = propValue(env, kConstructionDate).toDate();
    const int32_t year = pa::Year(date);
    const bool leap = IsLeapYear(static_cast<int16_t>(year));
    const int32_t leapFlag = leap ? kLeapFlag : kCommonFlag;
    in.enviroment_info.i_leapyrflg = leapFlag;

    const int32_t hourOfDay = longValue(env, kConstructionTime);
    const int32_t h0 = orfkv3::calendar::EarlyAgeStartRow(pa::DayOfYear(date), hourOfDay, leap);
    in.construction.i_cnstrhour = hourOfDay;
    in.construction.i_cnstrhouryr = h0;

    in.monthly_weatherdata.i_unit[kRainColumn] = UnitInches;
    for (int32_t m = 0; m < 12; ++m)
        in.monthly_weatherdata.x_data[m][kRainColumn] = singleValue(projectEnv, kMonthlyAvgRainfall, m);

    for (std::size_t k = 0; k < 8; ++k) in.hourly_units[k] = kHourlyUnits[k];
    blendHourlyWeather(in, selectedStations(projectEnv, c.weatherCache), leap);
    overlayEarlyAgeHours(c, env, h0, leapFlag);

    const int32_t ymd[3] = {year, pa::Month(date), pa::Day(date)};
    in.general.set(&orfkv3::general::i_constrdate, ymd);

    orfkv3::enviroment_info& e = in.enviroment_info;
    if (c.longTerm) {
        e.i_thornthwaite = longValue(projectEnv, kThornwaite);
        for (std::size_t s = 0; s < 4; ++s) {
            e.i_seasonbgn[s] = kSeasonBegin[s];
            e.i_seasonend[s] = kSeasonEnd[s];
            e.i_seasonlen[s] = kSeasonLength[s];
        }
    }

    if (c.crcp) {
        e.x_daysfullstrng = singleValue(env, kDaysBeforeFullStrength);
        const double minDate =
            propValue(env, boolValue(env, kEstimateDate) ? kMinTempDateEstimated : kMinTempDate).toDate();
        const float days = wholeDays(date, minDate);
        e.x_daytempmin = days;
        if (days > static_cast<float>(kLongestMinTempDays)) badInput("mt_env.x_daytempmin > 365#");
        e.x_airtmpmin_4to28 = valueIn(c, env, kCriticalMinTemp, UnitDegreesF);
        e.x_airtmpmax_4to28 = valueIn(c, env, kCriticalMaxTemp, UnitDegreesF);
        e.x_airtmpmin_28to365 = valueIn(c, env, kNonCriticalMinTemp, UnitDegreesF);
        e.x_airtmpmax_28to365 = valueIn(c, env, kNonCriticalMaxTemp, UnitDegreesF);
    } else {
        e.x_daysfullstrng = 0.0f;
        e.x_daytempmin = 0.0f;
        e.x_airtmpmin_4to28 = e.x_airtmpmax_4to28 = e.x_airtmpmin_28to365 = e.x_airtmpmax_28to365 = 0.0f;
    }
    e.i_crcptempunit = UnitDegreesF;
}

}  // namespace KV3WrapperZEHA
