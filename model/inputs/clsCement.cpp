/*
 * Reacts to changes of the cement inputs. A new cement type or estimate switch recomputes the
 * fineness, and a changed oxide or compound element makes the last element of its array take up
 * the rest to 100. The two after-change hooks start this work, and the results go back through
 * SetPropValue instead of straight into the stored values. InitChart and UpdateChart draw the
 * chemistry as a pie and share plot_.
 */
#include "model/inputs/clsCement.h"

#include <array>

#include "model/core/mod_Utility.h"
#include "platform/automation/Format.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::OleColor;
using platform::chart::rgb;

namespace {

constexpr int32_t UnitSQMetersPerKg = 92;

// Slice colours: six shared, then the oxides' seventh or the compounds' seventh and eighth.
constexpr std::array<OleColor, 7> kOxideColors = {rgb(219, 219, 219), rgb(210, 180, 140), rgb(0, 0, 255),
                                                  rgb(255, 255, 0),   rgb(64, 224, 208),  rgb(255, 0, 255),
                                                  rgb(173, 255, 47)};
constexpr std::array<OleColor, 8> kCompoundColors = {rgb(219, 219, 219), rgb(210, 180, 140), rgb(0, 0, 255),
                                                     rgb(255, 255, 0),   rgb(64, 224, 208),  rgb(255, 0, 255),
                                                     rgb(255, 128, 0),   rgb(173, 255, 47)};

}  // namespace

float EstimatedFineness(int32_t cementType) {
    switch (cementType) {
    case OVICementTypeI:
    case OVICementTypeIP:
    case OVICementTypeIS: return 381;
    case OVICementTypeII: return 378;
    case OVICementTypeIII: return 547;
    case OVICementTypeV: return 385;
    default: return 0;
    }
}

clsCement::clsCement()
    : InputObject(
          {.indexesNothing = true, .hasArrays = true, .elementRaisesEveryCall = true, .convertsArrays = false}) {}

void clsCement::afterChange(int32_t id, const Variant&, std::optional<int32_t>) {
    // Either the type or the switch can start an estimate, but the switch must be on. The write to
    // sFineness comes back under an id that is not tested here, so it starts no second estimate.
    if ((id == iCementType || id == bEstimateFineness) && !isText(id) &&
        propertyAt(bEstimateFineness).vValue.toBoolean())
        EstimateFineness();
}

void clsCement::afterElementChange(int32_t id, int32_t) {
    if ((id == sOxides || id == sCompounds) && isText(id)) CompleteTo100(id);
}

void clsCement::CompleteTo100(int32_t id) {
    const std::vector<float> values = NumericElements(arrayAt(id));
    const int32_t last = arrayAt(id).iUpperBound;
    float sum = 0;
    // The last element stays out of the sum, so whatever it held is replaced. With 60, 25 and 12.5
    // before it the sum is 97.5 and the last element becomes "2.5".
    for (int32_t i = 0; i < last; ++i) sum += values[static_cast<std::size_t>(i)];
    // Comes back here once more with the unchanged value, which ends it.
    SetPropValue(id, Variant(FormatNumber(100.0f - sum, "0.0", 7)), last);
}

void clsCement::EstimateFineness() {
    const float fineness = EstimatedFineness(ConvertToDataType(DataTypeLong, propertyAt(iCementType).vValue).toLong());
    // The table is in m²/kg, so the estimate is converted to the unit the property has now before
    // it is stored.
    SetPropValue(sFineness, Variant(ConvertUnit(UnitSQMetersPerKg, propertyAt(sFineness).iUnit, Variant(fineness))));
}

void clsCement::InitChart(std::optional<ChartPtr> ao_Chart) {
    // Only the six shared colours are passed; the colours that differ between oxides and compounds
    // come with UpdateChart.
    InitPieChart(ChartOrHidden(ao_Chart), *plot_, std::span<const OleColor>(kOxideColors.data(), 6), 7);
}

bool clsCement::UpdateChart(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    platform::chart::Chart& chart = ChartOrHidden(ao_Chart);
    // Compounds are tested first and win when both switches are on; with neither on, the colours
    // stay as they were. The switches choose the colours, while iData chooses the values.
    if (propertyAt(bUserDefinedCompounds).vValue.toBoolean()) SetPieColors(chart, kCompoundColors, 8);
    else if (propertyAt(bUserDefinedOxides).vValue.toBoolean()) SetPieColors(chart, kOxideColors, 7);
    if (iData == sOxides || iData == sCompounds) PlotPieSlices(chart, *plot_, NumericElements(arrayAt(iData)));
    if (DrawsOnHiddenChart(ao_Chart)) SaveReportImage("chemistry.png", false);
    return true;
}

const MemberTable& clsCement::memberTable() const {
    using C = clsCement;
    static const MemberTable table = arrayInputMembers("clsCement", {
                                                                        method<&C::InitChart>("InitChart"),
                                                                        method<&C::UpdateChart>("UpdateChart"),
                                                                        getter<&C::clsMixPlotData>("clsMixPlotData"),
                                                                        propertyMembers::SetUnit,
                                                                    });
    return table;
}

}  // namespace kv3dom
