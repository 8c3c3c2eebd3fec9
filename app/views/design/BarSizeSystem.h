#pragma once
// The unit-system switch of a bar-size list (dowels, tie bars, steel bars): a small combo with
// "Metric" (70) and "USCS" (71) beside the size list, the list filled from the definition of the
// chosen system, and the switch that changes the size property's system without touching the
// stored size.
#include <cstdint>

namespace kv3dom {
class PropertyTableObject;
}
namespace platform::forms {
class ComboBox;
}

namespace kestravo3 {

inline constexpr int32_t kUnitMetric = 70;
inline constexpr int32_t kUnitUSCS = 71;

// The size lists of one bar kind: the definition ids of its metric and US customary sizes.
struct BarSizeLists {
    int32_t metric;
    int32_t usCustomary;
    // The list of a system: the metric one for 70, the US customary one for any other unit.
    int32_t forSystem(int32_t system) const { return system == kUnitMetric ? metric : usCustomary; }
};

// Clears the combo and adds "Metric" (70) and "USCS" (71).
void FillBarSizeSystems(platform::forms::ComboBox& systems);
// Refills the size list from the definition of the system's list (the program's definitions).
void FillBarSizes(platform::forms::ComboBox& sizes, const BarSizeLists& lists, int32_t system);
// The switch, for the system now chosen in `systems`: nothing when it is the property's unit;
// else SetUnit (id, system, no conversion), the size list refilled from the system's list and
// the same size datum selected again (none when the list lacks it). The datum is the selected
// size's ItemData, or the stored size when no size is selected. No size is written.
void SwitchBarSizeSystem(kv3dom::PropertyTableObject& object, int32_t id, const platform::forms::ComboBox& systems,
                         platform::forms::ComboBox& sizes, const BarSizeLists& lists);

}  // namespace kestravo3
