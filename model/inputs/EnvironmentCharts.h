#pragma once
// What the environment objects' charts add to the input objects' chart helpers: the light grey
// grid and the unit text of a property.
#include <cstdint>
#include <string>

#include "platform/chart/Axis.h"

namespace kv3dom::envcharts {

// The display text of a unit id (the definitions' text at iUnit - 1), "" without definitions.
std::string unitText(int32_t iUnit);
// The grid of an axis in light grey (190, 190, 190), shown.
void greyGrid(platform::chart::Axis& axis);

}  // namespace kv3dom::envcharts
