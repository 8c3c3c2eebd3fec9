#pragma once
// What the environment objects' charts share: the chart passed or the hidden report chart, a
// batched update, the light grey grid and the unit text of a property.
#include <memory>
#include <optional>
#include <string>

#include "platform/chart/Chart.h"

namespace kv3dom::envcharts {

using ChartPtr = std::shared_ptr<platform::chart::Chart>;

// The chart passed, or the hidden chart when none was passed; without a hidden chart Object
// variable not set (91).
ChartPtr chartOrHidden(const std::optional<ChartPtr>& passed);
inline bool drawsOnHiddenChart(const std::optional<ChartPtr>& passed) { return !passed || !*passed; }
// The display text of a unit id (the definitions' text at iUnit - 1), "" without definitions.
std::string unitText(int32_t iUnit);
// The grid of an axis in light grey (190, 190, 190), shown.
void greyGrid(platform::chart::Axis& axis);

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

}  // namespace kv3dom::envcharts
