/*
 * Styles a chart, fills its one series and writes it out as an image. The steps share no state but
 * the chart passed in: styling gives group 1 a single series, the data step then addresses that as
 * series 1, and saving takes the chart as it stands.
 */
#include "mix/model/DesirabilityChart.h"

#include "platform/automation/OleColor.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovvantodom {

using platform::automation::rgb;
using platform::chart::AxisId;

namespace {

constexpr int32_t kLineWidth = 2;
constexpr int32_t kMarkerSize = 8;
constexpr double kYTitleFontSize = 10;

}  // namespace

void DrawDesirabilityChart(platform::chart::Chart& chart, const std::string& xTitle) {
    chart.SetIsBatched(true);
    auto& group = chart.group(1);
    group.Data()->SetNumSeries(1);
    const auto style = group.styles().Item(1);
    style->Line()->SetColor(rgb(0, 0, 255));
    style->Line()->SetWidth(kLineWidth);
    style->Symbol()->SetColor(rgb(0, 0, 255));
    style->Symbol()->SetSize(kMarkerSize);
    chart.Interior()->SetBackgroundColor(rgb(255, 255, 255));
    for (const AxisId id : {AxisId::X, AxisId::Y}) {
        const auto grid = chart.axis(id).MajorGrid();
        grid->SetColor(rgb(190, 190, 190));
        grid->SetIsShowing(true);
        grid->Spacing()->SetIsDefault(true);
    }
    chart.axis(AxisId::X).Title()->SetText(xTitle);
    chart.axis(AxisId::Y).Title()->SetText("Desirability");
    chart.axis(AxisId::Y).SetFontSize(kYTitleFontSize);
    chart.SetIsBatched(false);
}

void SetChartData(platform::chart::Chart& chart, const std::vector<double>& x, const std::vector<double>& y) {
    const auto data = chart.group(1).Data();
    data->SetIsBatched(true);
    // x alone sets the length, so y must not be shorter. Points count from 1 and the vectors from
    // 0: with three values, k runs from 1 to 3 and reads positions 0 to 2.
    const auto points = static_cast<int32_t>(x.size());
    data->SetNumPoints(1, points);
    for (int32_t k = 1; k <= points; ++k) {
        data->SetX(1, k, x[static_cast<std::size_t>(k - 1)]);
        data->SetY(1, k, y[static_cast<std::size_t>(k - 1)]);
    }
    data->SetIsBatched(false);
}

bool SaveChartImage(platform::chart::Chart& chart, const std::string& file) {
    if (file.empty()) return false;
    // The name is tested first, so an empty one deletes nothing; the deletion's result is not
    // used.
    ovutillib::clsOVFileLibrary().OVDeleteFile(file, true);
    return chart.SaveImageAsPng(file, false);
}

}  // namespace ovvantodom
