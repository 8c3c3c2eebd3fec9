#pragma once
// What the result and comparison classes share: the chart binding, batched updating, the x axis
// of the hourly charts, series that keep their holes through a unit change, clock texts, and
// reading the owning strategy's inputs by member name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/chart/Chart.h"

namespace kv3dom::results {

using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
using ChartPtr = std::shared_ptr<platform::chart::Chart>;

// The value of an hour or point that has none.
inline constexpr float kHole = -9999.0f;

// Unit ids the result classes name.
inline constexpr int32_t UnitInches = 1;
inline constexpr int32_t UnitPSI = 16;
inline constexpr int32_t UnitKPa = 19;
inline constexpr int32_t UnitKmPerHour = 26;
inline constexpr int32_t UnitMilesPerHour = 28;
inline constexpr int32_t UnitInchesPerMile = 56;
inline constexpr int32_t UnitLbPerFt2Hour = 159;
inline constexpr int32_t UnitKgPerM2Hour = 160;

// Colours of the result charts.
inline constexpr int32_t kBlue = platform::chart::rgb(0, 0, 255);
inline constexpr int32_t kRed = platform::chart::rgb(255, 0, 0);
inline constexpr int32_t kGreen = platform::chart::rgb(0, 255, 0);
inline constexpr int32_t kYellow = platform::chart::rgb(255, 255, 0);
inline constexpr int32_t kCyan = platform::chart::rgb(0, 255, 255);
inline constexpr int32_t kBlack = platform::chart::rgb(0, 0, 0);
inline constexpr int32_t kWhite = platform::chart::rgb(255, 255, 255);
inline constexpr int32_t kLightGrey = platform::chart::rgb(209, 209, 209);
inline constexpr int32_t kGridGrey = platform::chart::rgb(127, 127, 127);

inline constexpr const char* kElapsedTitle = "Elapsed Time Since Construction Began (hours)";

// The chart control of a Chart set; anything that is not one is a Type mismatch (13).
ChartPtr chartOf(const DispatchPtr& object);
// The bound chart, or Object variable not set (91).
platform::chart::Chart& boundChart(const ChartPtr& chart);

// Switches batched updating on and restores the state it found when it ends (also on an error).
class BatchedState {
public:
    explicit BatchedState(platform::chart::Chart& chart) : chart_(chart), saved_(chart.IsBatched()) {
        chart_.SetIsBatched(true);
    }
    ~BatchedState() { chart_.SetIsBatched(saved_); }
    BatchedState(const BatchedState&) = delete;
    BatchedState& operator=(const BatchedState&) = delete;

private:
    platform::chart::Chart& chart_;
    bool saved_;
};

// A Single array as the Variant the chart's vector copies take.
Variant singleVector(const std::vector<float>& values);
// The elements of any one-dimensional array as Singles (an empty list for a non-array).
std::vector<float> singlesOf(const Variant& values);

// A series of n holes: count n, bounds 0 and n - 1.
void fillHoles(tArray& series, int32_t n);

// Converts a Single array property into iNewUnit (which it records), leaving holes at -9999.
// False when the library failed: values and unit stay.
bool ConvertSeriesKeepingHoles(tProperty& property, tArray& series, int32_t iNewUnit);

// The optional arguments of the hourly x-axis members: -2 (or left out) for the Boolean and -1
// for the hour mean "not given".
bool givenBoolean(const std::optional<Variant>& value, bool& result);
bool givenHour(std::optional<int32_t> value, int32_t& result);

// The x axis of an hourly chart in elapsed hours (number annotation and its title) or as time of
// day from 1 January 2000 plus the construction hour, labelled "%#I %p".
void applyHourAxisMode(platform::chart::Axis& axis, bool bElapsedTime, int32_t iConstructionTime);

// The clock time h hours after midnight, "h AM/PM" (hour without a leading zero).
std::string clockText(int32_t hoursAfterMidnight);

// A chart group set up: chart type, data layout, the hole value and the number of series.
void setUpGroup(platform::chart::ChartGroup& group, platform::chart::ChartType type, platform::chart::DataLayout layout,
                int32_t series);
// The Y2 axis showing the Y axis's current range.
void matchY2ToY(platform::chart::Chart& chart);

// An axis numbered with values, its value labels removed, numbering, tick and grid spacing and
// decimals automatic.
void automaticNumberAxis(platform::chart::Axis& axis);
// The axis's major grid lines in a colour and line pattern.
void gridLines(platform::chart::Axis& axis, int32_t color, platform::chart::LinePattern pattern);

// Style of one line series: colour, width, pattern, no symbols.
void styleLine(platform::chart::ChartGroup& group, int32_t series, int32_t color, int32_t width, int32_t pattern = 1);

// The strategy's input object of a class (a property get by name), and its values and records.
DispatchPtr inputObject(const DispatchPtr& strategy, const std::string& className);
Variant inputValue(const DispatchPtr& strategy, const std::string& className, int32_t id);
tProperty inputRecord(const DispatchPtr& strategy, const std::string& className, int32_t id);

// The unit's display text (the definitions' unit table; "" without definitions).
std::string unitText(int32_t unit);

}  // namespace kv3dom::results

namespace kv3dom::results {

// The unit change of the result classes, without an event: with bConvertValue a numeric text
// scalar is converted (and, when arrays is set, a Single array, its holes kept); the unit is
// recorded in every case.
void SetUnitWithoutEvent(tProperty& property, tArray& values, int32_t iNewUnit, bool bConvertValue, bool arrays);

}  // namespace kv3dom::results

namespace kv3dom {
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
}  // namespace kv3dom
