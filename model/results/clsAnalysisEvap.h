#pragma once
// Evaporation results of an early-age analysis: the times, the wind speeds, the actual rate and
// one rate series per wind speed (properties 5 and up, sized at run time), and their chart.
#include <memory>
#include <optional>

#include "model/results/QuietPropertyTable.h"
#include "model/results/ResultSupport.h"

namespace kv3dom {

enum eKV3PropAnalysisEvap : int32_t {
    evapXData = 1,
    evapWindSpeeds = 2,
    evapYDataMain = 3,
    evapYDataIDs = 4,
};

class clsAnalysisEvap : public QuietPropertyTable {
public:
    // DataChange (iPropID, vData): raised by SetPropArray whatever bAllowEvents says. It stands
    // in for the three-argument event of the base, which this class never raises.
    platform::automation::Event<int32_t, const Variant&> DataChange;

    bool InitializeProperties(int32_t ai_NumWinds, int32_t ai_NumPoints);
    void SetPropArray(int32_t ai_PropID, Variant& av_Array);
    void UpdateXAxis(std::optional<Variant> ab_ElapsedTime, std::optional<int32_t> iConstructionTime);
    void PlotAll();
    void SetYUnit(int32_t ai_NewUnit);
    void InitChart();
    void Chart(const DispatchPtr& chart) { chart_ = results::chartOf(chart); }
    DispatchPtr Parent() const { return parent_.lock(); }

    // For the document model.
    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    bool SaveProperties(const platform::xml::Node& node);
    results::ChartPtr GetChart() const { return chart_; }
    void SetParent(const DispatchPtr& owner) { parent_ = owner; }
    bool bElapsedTime() const noexcept { return bElapsedTime_; }
    int32_t iConstructionTime() const noexcept { return iConstructionTime_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    int32_t numWinds() const { return arrayAt(evapYDataIDs).iNumElements; }
    class PropertyIndex;
    void writeProperty(platform::xml::Node& classNode, PropertyIndex& index, int32_t id);

    results::ChartPtr chart_;
    std::weak_ptr<platform::automation::Dispatch> parent_;
    bool bElapsedTime_ = true;
    int32_t iConstructionTime_ = 0;
};

}  // namespace kv3dom
