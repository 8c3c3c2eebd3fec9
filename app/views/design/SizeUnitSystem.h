#pragma once
// The "Metric"/"USCS" switch of the forms that pick a bar or dowel size from a lookup list of
// either unit system (dowels, CRCP steel, load transfer): the unit combo, the size list of the
// current system, and the switch that keeps the stored size.
#include <cstdint>

namespace platform::forms {
class ComboBox;
}
namespace kv3dom {
class PropertyTableObject;
}

namespace kestravo3 {

// Clears the combo and adds "Metric" (item data UnitMetric, 70) and "USCS" (UnitUSCS, 71).
void FillUnitSystemCombo(platform::forms::ComboBox& combo);
// Fills the size combo from the lookup list of the unit system: metricList for UnitMetric,
// usList for any other unit (the program's definitions).
void FillSizeList(platform::forms::ComboBox& sizes, int32_t unit, int32_t metricList, int32_t usList);
// The unit combo's click: when its selected unit u differs from the property's, SetUnit (id, u,
// False) so the stored size stays and the model switches the property's list; then the size list
// of u, with the size item of the same data selected again. The current unit does nothing.
void SwitchSizeUnitSystem(kv3dom::PropertyTableObject& object, int32_t id, platform::forms::ComboBox& unitCombo,
                          platform::forms::ComboBox& sizes, int32_t metricList, int32_t usList);

}  // namespace kestravo3
