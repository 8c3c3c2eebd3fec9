/*
 * Offers a bar kind's sizes in either unit system: the unit code kept as item data in the systems
 * combo picks the definition that fills the size list and, on a switch, becomes the property's
 * unit.
 */
#include "app/views/design/BarSizeSystem.h"

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/PropertyTableObject.h"
#include "model/core/clsDefinitions.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {

using platform::automation::Variant;

void FillBarSizeSystems(platform::forms::ComboBox& systems) {
    systems.clear();
    systems.addItemWithData("Metric", kUnitMetric);
    systems.addItemWithData("USCS", kUnitUSCS);
}

void FillBarSizes(platform::forms::ComboBox& sizes, const BarSizeLists& lists, int32_t system) {
    // A null application and null definitions end alike, in error 91, before the size list is
    // touched.
    const auto definitions = gApplication ? gApplication->clsDefinitions() : nullptr;
    if (!definitions) throw platform::automation::ComError(91, "", "Object variable or With block variable not set");
    FillComboFromDefinition(definitions->GetDefinition(lists.forSystem(system)), sizes);
}

void SwitchBarSizeSystem(kv3dom::PropertyTableObject& object, int32_t id, const platform::forms::ComboBox& systems,
                         platform::forms::ComboBox& sizes, const BarSizeLists& lists) {
    if (systems.listIndex() < 0) return;
    const int32_t system = systems.itemDataAt(systems.listIndex());
    // Read before the refill below, which replaces the items this selection belongs to.
    const int32_t datum =
        sizes.listIndex() >= 0 ? sizes.itemDataAt(sizes.listIndex()) : object.GetPropValue(id).toLong();
    // With the property at 70, choosing 70 again ends here and leaves list and selection alone;
    // choosing 71 goes on.
    if (system == object.GetPropUDT(id).iUnit) return;
    object.SetUnit(id, system, false);
    FillBarSizes(sizes, lists, system);
    SelectComboItemData(sizes, datum);
}

}  // namespace kestravo3
