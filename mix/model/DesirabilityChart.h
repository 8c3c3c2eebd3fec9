#pragma once
// The desirability charts of the mix pages, drawn on the application's hidden chart and saved
// as PNG images for the pages to show.
#include <string>
#include <vector>

#include "platform/chart/Chart.h"

namespace ovvantodom {

// One blue line series with markers on white, grey grid lines, the X-axis title given and the
// Y-axis title "Desirability".
void DrawDesirabilityChart(platform::chart::Chart& chart, const std::string& xTitle);
// The curve's points (desirabilities in percent, as stored); y holds at least as many as x.
void SetChartData(platform::chart::Chart& chart, const std::vector<double>& x, const std::vector<double>& y);
// The chart as a PNG file at its own size, replacing any file of that name (read-only too).
// False for an empty name; else the chart's own result.
bool SaveChartImage(platform::chart::Chart& chart, const std::string& file);

}  // namespace ovvantodom
