#pragma once
// The cement inputs: type, Blaine fineness (entered or estimated from the type) and the
// chemistry as oxide or Bogue compound percentages, each array completed to 100 by its last
// element, with the chemistry pie chart.
#include <memory>

#include "model/core/clsPlotData.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsCement : int32_t {
    iCementType = 1,
    bEstimateFineness = 2,
    bUserDefinedFineness = 3,
    sFineness = 4,
    bCementType = 5,
    bUserDefinedOxides = 6,
    bUserDefinedCompounds = 7,
    sOxides = 8,
    sCompounds = 9,
};

enum eOVICementTypes : int32_t {
    OVICementTypeI = 1,
    OVICementTypeIP = 2,
    OVICementTypeIS = 3,
    OVICementTypeII = 4,
    OVICementTypeIII = 5,
    OVICementTypeV = 7,
};

// The estimated Blaine fineness of a cement type in m²/kg (0 outside the table).
float EstimatedFineness(int32_t cementType);

class clsCement : public InputObject {
public:
    clsCement();

    // A scalar raises (id, value, nothing) on a change; an element raises (id, value, iIndex)
    // on every call, and a changed chemistry element completes its array to 100 first. SetUnit
    // converts scalars only.

    void InitChart(std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Draws the oxides (8) or the compounds (9); on the hidden chart saved as "chemistry.png".
    bool UpdateChart(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    std::shared_ptr<clsPlotData> clsMixPlotData() const { return plot_; }

    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;
    void afterElementChange(int32_t id, int32_t iIndex) override;

private:
    void CompleteTo100(int32_t id);
    void EstimateFineness();

    std::shared_ptr<clsPlotData> plot_ = std::make_shared<clsPlotData>();
};

}  // namespace kv3dom
