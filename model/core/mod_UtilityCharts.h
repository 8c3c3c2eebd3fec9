#pragma once
// The chart services of the model's value module: a series copied into a chart control, the
// hidden report chart and its pictures.
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/clsPlotData.h"
#include "platform/automation/Dispatch.h"
#include "platform/chart/Chart.h"

namespace kv3dom {

// The chart of the hidden chart form: 7152 x 3552 twips, sized in inches like its form.
std::shared_ptr<platform::chart::Chart> CreateHiddenChart();

// Copies the series into series iSeries of chart group 1 (x values always to series 1) and
// fixes the axes to the series' limits (bScaleX, bScaleY) or leaves them automatic, inside one
// batched update; the chart is called by member name, and a step whose call fails is skipped.
void CopyPlotDataToChart(const std::shared_ptr<platform::automation::Dispatch>& chart, int32_t iSeries,
                         const clsPlotData& series, bool bScaleY, bool bScaleX);

// Writes the hidden chart's picture to sFile (JPEG at quality 100 with bJPEG, else PNG) after
// deleting any file of that name, read-only or not. False for an empty name; otherwise the
// export's result. Without a hidden chart, Object variable not set (91) reaches the caller.
// A picture that is not written is named in the event log and noted in unwrittenPictures.
bool SaveChartImage(const std::string& sFile, bool bJPEG);

}  // namespace kv3dom
