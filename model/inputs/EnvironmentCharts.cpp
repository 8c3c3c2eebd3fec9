/*
 * Unit ids start at 1 while the definitions' texts start at 0, so the unit text helper reads text
 * 0 for unit 1.
 */
#include "model/inputs/EnvironmentCharts.h"

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"

namespace kv3dom::envcharts {

std::string unitText(int32_t iUnit) {
    const auto& definitions = sharedState().definitions;
    return definitions ? definitions->sUnitText(iUnit - 1) : std::string();
}

void greyGrid(platform::chart::Axis& axis) {
    axis.MajorGrid()->SetColor(static_cast<int32_t>(platform::chart::rgb(190, 190, 190)));
    axis.MajorGrid()->SetIsShowing(true);
}

}  // namespace kv3dom::envcharts
