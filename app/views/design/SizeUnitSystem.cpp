/*
 * Fills the unit and size combos and moves a property from one unit system to the other. Both
 * combos carry their meaning in the item data, so the switch reads the unit code and the size code
 * from there and not from the shown text.
 */
#include "app/views/design/SizeUnitSystem.h"

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/PropertyTableObject.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {

void FillUnitSystemCombo(platform::forms::ComboBox& combo) {
    combo.clear();
    combo.addItemWithData("Metric", kv3dom::UnitMetric);
    combo.addItemWithData("USCS", kv3dom::UnitUSCS);
}

void FillSizeList(platform::forms::ComboBox& sizes, int32_t unit, int32_t metricList, int32_t usList) {
    const auto definitions = gApplication ? gApplication->clsDefinitions() : nullptr;
    if (!definitions) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    FillComboFromDefinition(definitions->GetDefinition(unit == kv3dom::UnitMetric ? metricList : usList), sizes);
}

void SwitchSizeUnitSystem(kv3dom::PropertyTableObject& object, int32_t id, platform::forms::ComboBox& unitCombo,
                          platform::forms::ComboBox& sizes, int32_t metricList, int32_t usList) {
    if (unitCombo.listIndex() < 0) return;
    const int32_t u = unitCombo.itemDataAt(unitCombo.listIndex());
    const bool sizeSelected = sizes.listIndex() >= 0;
    // Read before the refill, because FillSizeList replaces the items and the old list index would
    // no longer point to the same size.
    const int32_t s = sizeSelected ? sizes.itemDataAt(sizes.listIndex()) : 0;
    if (u == object.GetPropUDT(id).iUnit) return;
    // The unit is set before the list is filled, so the property is already in unit u when its
    // size is selected again.
    object.SetUnit(id, u, false);
    FillSizeList(sizes, u, metricList, usList);
    if (sizeSelected) SelectComboItemData(sizes, s);
}

}  // namespace kestravo3
