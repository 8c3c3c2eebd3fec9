#pragma once
// Long-term JPCP results: six distress series over the analysis period in quarter-year steps,
// for the base case (ids 2 to 7) and the comparison run (16 to 21), the years at which each
// distress reaches its limit, and their chart.
#include <memory>
#include <optional>

#include "model/core/PropertyTableObject.h"
#include "model/results/ResultSupport.h"

namespace kv3dom {

enum eKV3AnalysisLTJPCP : int32_t {
    ltXData = 1,
    ltYDataFaulting1 = 2,
    ltYDataCornerCracking1 = 3,
    ltYDataTransverseCracking1 = 4,
    ltYDataLongCracking1 = 5,
    ltYDataRideIndex1 = 6,
    ltYDataServiceability1 = 7,
    ltLTPlotType = 8,
    ltLTPlotType2 = 9,
    ltFaultingYear = 10,
    ltCornerCrackingYear = 11,
    ltTransverseCrackingYear = 12,
    ltLongCrackingYear = 13,
    ltRideIndexYear = 14,
    ltServiceabilityYear = 15,
    ltYDataFaulting2 = 16,
    ltYDataCornerCracking2 = 17,
    ltYDataTransverseCracking2 = 18,
    ltYDataLongCracking2 = 19,
    ltYDataRideIndex2 = 20,
    ltYDataServiceability2 = 21,
};

// The id of a comparison-run series is its base-case id plus this.
inline constexpr int32_t kComparisonOffset = 14;

// What the chart shows of the distress (iLTPlotType2).
enum eLTPlotMode : int32_t { ltValues = 1, ltChange = 2, ltChangePercent = 3 };

// Change (comparison minus base) and change in percent of the base, point by point. A point
// where either value is a hole is a hole; in percent, a zero base gives 0 with no change and a
// hole with one.
std::vector<float> LongTermChange(const std::vector<float>& base, const std::vector<float>& comparison);
std::vector<float> LongTermChangePercent(const std::vector<float>& base, const std::vector<float>& comparison);

class clsAnalysisLTJPCP : public PropertyTableObject {
public:
    void AddPoint(int32_t ai_PropID, int32_t ai_Index, float xYData);
    // A changed scalar is stored and announced; the index is not used.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    void InitData();
    void PlotAll();
    void InitAnalysisChart();
    void Chart(const DispatchPtr& chart) { chart_ = results::chartOf(chart); }
    DispatchPtr Parent() const { return parent_.lock(); }

    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    void SetParent(const DispatchPtr& strategy) { parent_ = strategy; }
    results::ChartPtr GetChart() const { return chart_; }
    void RaiseDataChange(int32_t id, const Variant& value, const Variant& index) { raiseDataChange(id, value, index); }
    void InitSeries(int32_t id, int32_t n);
    void SetYAxisTitle();
    void SetThresholdLine(bool bShow, int32_t iPlotType);

    const platform::automation::MemberTable& memberTable() const override;

private:
    int32_t scalarLong(int32_t id) const { return Variant(propertyAt(id).vValue).toLong(); }

    results::ChartPtr chart_;
    std::weak_ptr<platform::automation::Dispatch> parent_;
};

}  // namespace kv3dom
