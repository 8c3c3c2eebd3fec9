/*
 * Draws the input objects' pies on a chart passed in or on the shared hidden chart, whose picture
 * can then be saved to a file. InitPieChart sets the type, series count and colours, and
 * PlotPieSlices then pushes the values through one reused single-point series. The slice belongs
 * to the caller and carries its settings from the first call to the second.
 */
#include "model/inputs/InputCharts.h"

#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::Chart;

Chart& ChartOrHidden(const std::optional<ChartPtr>& passed) {
    // The double dereference is reached only with a chart that is present and not null.
    if (!DrawsOnHiddenChart(passed)) return **passed;
    if (!sharedState().hiddenChart) throw ComError(91, "", "Object variable or With block variable not set");
    return *sharedState().hiddenChart;
}

void SaveReportImage(const std::string& sName, bool bJPEG) {
    SaveChartImage(sharedState().sLocalAppDataPath() + sName, bJPEG);
}

void SetPieColors(Chart& chart, std::span<const platform::chart::OleColor> colors, int32_t nSeries) {
    platform::chart::ChartGroup& group = chart.group(1);
    group.SetChartType(static_cast<int32_t>(platform::chart::ChartType::Pie));
    group.Data()->SetNumSeries(nSeries);
    // The loop follows the colours, not nSeries, and styles count from 1: colour 0 goes to series
    // 1.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto style = group.styles().Item(static_cast<int32_t>(i + 1));
        style->Fill()->SetColor(static_cast<int32_t>(colors[i]));
        style->Line()->SetColor(static_cast<int32_t>(colors[i]));
    }
}

void InitPieChart(Chart& chart, clsPlotData& slice, std::span<const platform::chart::OleColor> colors,
                  int32_t nSeries) {
    ChartBatch batch(chart);
    chart.Interior()->SetBackgroundColor(static_cast<int32_t>(platform::chart::systemColors::ButtonFace));
    slice.setXHoleValue(-9999);
    slice.setINumPoints(1);
    slice.setXXData(0, 1);
    SetPieColors(chart, colors, nSeries);
}

void PlotPieSlices(Chart& chart, clsPlotData& slice, const std::vector<float>& values) {
    ChartBatch batch(chart);
    if (slice.iNumPoints() < 1) slice.setINumPoints(1);
    const auto object = std::static_pointer_cast<Dispatch>(chart.shared_from_this());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The same point is overwritten for each value, so it must be copied before the next one:
        // {20, 80} fills series 1, then series 2.
        slice.setXYData(0, values[i]);
        CopyPlotDataToChart(object, static_cast<int32_t>(i + 1), slice, false, false);
    }
}

float NumericValue(const Variant& value) {
    double number = 0;
    if (value.isNumberKind()) return value.toSingle();
    if (value.isString() && ParseNumericText(value.text(), number)) return static_cast<float>(number);
    return 0;
}

}  // namespace kv3dom

namespace kv3dom {

std::vector<float> NumericElements(const tArray& values) {
    std::vector<float> numbers;
    // The upper bound is inclusive: 2 yields three numbers, and -1 for an empty array yields none.
    for (int32_t i = 0; i <= values.iUpperBound; ++i)
        numbers.push_back(NumericValue(GetArrayElementValue(values, i, DataTypeString)));
    return numbers;
}

}  // namespace kv3dom
