#pragma once
// The pictures of the project report, all drawn on the hidden report chart, resized for each
// kind, and saved into the local data folder: the monthly rainfall, the input charts of a
// strategy and the charts of its analysis. The input and result objects are called by member
// name (a missing member raises to the report); a result object's own chart is lent to the
// report and given back. Each picture yields to the user interface.
#include <memory>

#include "platform/automation/Dispatch.h"

namespace kv3dom {
class clsStrategy;
}

namespace kv3dom::report {

using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

// The hidden chart's size in inches.
void SizeHiddenChart(double width, double height);

// "monthlyrain.png" of the project environment (its monthly rainfall, property 6).
void DrawMonthlyRainfall(const DispatchPtr& projectEnv);

// The input charts: slab support, strength gain and the four hourly charts of an early-age
// strategy; the traffic growth and the three load spectra totals of a long-term strategy.
void DrawInputPictures(const clsStrategy& strategy);

// The analysis charts of the strategy's type: the ten CRCP pictures and the evaporation (type
// 1), the early-age JPCP, dowel and evaporation pictures (type 3, filled with ab_Fill), the 18
// long-term pictures (type 5). The CRCP time period and plot type and the long-term plot types
// are put back afterwards.
void DrawAnalysisPictures(const clsStrategy& strategy, bool ab_Fill);

}  // namespace kv3dom::report
