#pragma once
// What the input objects' chart members share: the chart passed or the hidden report chart, a
// batched update, and the pie charts of the cement chemistry and the concrete mix.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/core/clsPlotData.h"
#include "platform/chart/Chart.h"

namespace kv3dom {

using ChartPtr = std::shared_ptr<platform::chart::Chart>;

// The chart passed, or the hidden chart when none (or nothing) was passed; without a hidden
// chart Object variable not set (91).
platform::chart::Chart& ChartOrHidden(const std::optional<ChartPtr>& passed);
// True when no chart (or nothing) was passed: the picture goes to a file.
inline bool DrawsOnHiddenChart(const std::optional<ChartPtr>& passed) { return !passed || !*passed; }
// Saves the hidden chart as sName in the local data folder (PNG, or JPEG at quality 100).
void SaveReportImage(const std::string& sName, bool bJPEG);

// Holds the chart batched for the scope.
class ChartBatch {
public:
    explicit ChartBatch(platform::chart::Chart& chart) : chart_(chart) { chart_.SetIsBatched(true); }
    ~ChartBatch() { chart_.SetIsBatched(false); }
    ChartBatch(const ChartBatch&) = delete;
    ChartBatch& operator=(const ChartBatch&) = delete;

private:
    platform::chart::Chart& chart_;
};

// A pie of nSeries series in chart group 1: button-face background; the one-point series gets
// the hole value -9999 and x = 1; series 1 to colors.size() get the colours.
void InitPieChart(platform::chart::Chart& chart, clsPlotData& slice, std::span<const platform::chart::OleColor> colors,
                  int32_t nSeries);
// Series count of the pie and the colours of its series 1 to colors.size().
void SetPieColors(platform::chart::Chart& chart, std::span<const platform::chart::OleColor> colors, int32_t nSeries);
// Each value becomes the single y value of the slice series, copied into series i + 1.
void PlotPieSlices(platform::chart::Chart& chart, clsPlotData& slice, const std::vector<float>& values);

// The number a text element holds, 0 when it is not numeric.
float NumericValue(const platform::automation::Variant& value);
// The numbers of every element of a text array, in order (0 for text that is not numeric).
std::vector<float> NumericElements(const tArray& values);

}  // namespace kv3dom
