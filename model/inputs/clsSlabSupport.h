#pragma once
// How a strategy's slab is supported: base type, stiffness, subbase and the restraint between
// slab and base, with the defaults of each base type and the restraint curve chart.
#include <memory>

#include "model/core/clsPlotData.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/InputObject.h"
#include "platform/chart/Chart.h"

namespace kv3dom {

enum ePropsSlabSupport : int32_t {
    iBaseType = 1,
    bUseKValue = 2,
    bUseSubgradeModulus = 3,
    sKValue = 4,
    sSubgradeModulus = 5,
    bDefaultRestraint = 6,
    bLinearRestraint = 7,
    bNonLinearRestraint = 8,
    iTexture = 9,
    sForce = 10,
    sMovement = 11,
    sSlope = 12,
    sSubbaseThickness = 13,
    sSubbaseModulus = 14,
};

enum eOVIBaseTypes : int32_t {
    OVIBaseAsphaltConcreteRough = 1,
    OVIBaseAsphaltConcreteSmooth = 2,
    OVIBaseAsphaltStabilizedRough = 3,
    OVIBaseAsphaltStabilizedSmooth = 4,
    OVIBaseCementStabilized = 5,
    OVIBaseLimeTreatedClay = 6,
    OVIBaseUntreatedClaySubgrade = 7,
    OVIBaseUnboundAggregate = 8,
};

// The default restraint of a base type: stress in psi, movement in inches (0, 0 outside 1-8).
struct DefaultRestraint {
    float forcePsi;
    float movementInches;
};
DefaultRestraint defaultRestraintOf(int32_t baseType);

class clsSlabSupport : public InputObject {
public:
    clsSlabSupport();

    void UpdatePlotUnits(const ChartPtr& ao_Chart);
    void InitPlot(std::optional<ChartPtr> ao_Chart = std::nullopt);
    // Draws the curve of restraint model iData (6, 7 or 8) on the chart, or on the hidden chart
    // saved as "slabsupport.png" in the local data folder; True.
    bool PlotMovement(int32_t iData, std::optional<ChartPtr> ao_Chart = std::nullopt);
    std::shared_ptr<clsPlotData> clsSlabSupportPlot() const { return plot_; }

    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;

private:
    void SetDefaultRestraint();
    void PlotRestraint(int32_t iData, platform::chart::Chart& chart);
    std::string unitTextOf(int32_t id) const;

    std::shared_ptr<clsPlotData> plot_ = std::make_shared<clsPlotData>();
};

// The points of the restraint curve (x, y) of a model (6, 7 linear; 8 non-linear with slope s):
// empty when the curve is hidden.
std::vector<std::pair<float, float>> RestraintCurve(int32_t iData, float m, float f, float s);

}  // namespace kv3dom
