#pragma once
// Early-age JPCP results: hourly series over the first 72 hours (73 points) of strength,
// critical stresses and dowel bearing stress and strength, the set temperatures and times, the
// strength loss factor and the warning and opening texts; and their two charts.
#include <memory>
#include <optional>

#include "model/results/QuietPropertyTable.h"
#include "model/results/ResultSupport.h"
#include "model/results/clsAnalysisEvap.h"

namespace kv3dom {

enum ePropsAnalysisEAJPCP : int32_t {
    eajpcpXData = 1,
    eajpcpYDataPCCStrength = 2,
    eajpcpYDataCriticalStress = 3,
    eajpcpYDataStressTop = 4,
    eajpcpYDataStressBottom = 5,
    eajpcpSetTemperatures = 6,
    eajpcpSetTime = 7,
    eajpcpYDataBearingStress = 8,
    eajpcpYDataCompStrength = 9,  // retired: never stored
    eajpcpStrngLossFct = 10,
    eajpcpWarnings = 11,
    eajpcpYDataBearingStrength = 12,
    eajpcpOpening = 13,
    eajpcpYDataFlatCurlStress = 14,
};

// Hours 0 to 72.
inline constexpr int32_t kEarlyAgePoints = 73;

// Opening strength as a tensile strength: c x v^b by strength type (others unchanged).
float ConvertOpeningStrength(float v, int32_t iStrengthType);

class clsAnalysisEAJPCP : public QuietPropertyTable {
public:
    clsAnalysisEAJPCP();
    static std::shared_ptr<clsAnalysisEAJPCP> create();

    void AddPoint(int32_t ai_PropID, int32_t ai_Index, float xYData);
    void InitData();
    void ShowWarnings();
    void SetLabels();
    std::shared_ptr<clsAnalysisEvap> clsAnalysisEvapObject() const { return evap_; }
    DispatchPtr Parent() const { return parent_.lock(); }

    // The two charts.
    void Chart(const DispatchPtr& chart) { chart_ = results::chartOf(chart); }
    void ChartDowel(const DispatchPtr& chart) { chartDowel_ = results::chartOf(chart); }
    results::ChartPtr GetChart() const { return chart_; }
    results::ChartPtr GetChartDowel() const { return chartDowel_; }
    void InitAnalysisChart(bool ab_Fill);
    void UpdateXAxis(std::optional<Variant> ab_ElapsedTime, std::optional<int32_t> iConstructionTime);
    void PlotAll(bool ab_Fill, std::optional<Variant> ab_Autoscale);
    void SetYUnit(int32_t ai_NewUnit);
    void InitAnalysisChartDowel();
    void UpdateXAxisDowel(std::optional<Variant> ab_ElapsedTime, std::optional<int32_t> iConstructionTime);
    void PlotAllDowel();
    void SetYUnitDowel(int32_t ai_NewUnit);
    void PlotPoint(int32_t a);
    void PlotPointDowel(int32_t a);
    void ScaleStressAxes();
    void SmoothChartAnalysis(int32_t a);

    // For the document model.
    void LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
        LoadProperties(nodes, bLoadValues);
    }
    void SetParent(const DispatchPtr& strategy) { parent_ = strategy; }
    bool bElapsedTime() const noexcept { return bElapsedTime_; }
    int32_t iConstructionTime() const noexcept { return iConstructionTime_; }
    bool bFill() const noexcept { return bFill_; }
    bool bAutoscale() const noexcept { return bAutoscale_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    float valueAt(int32_t id, int32_t hour) const;
    void copyXVector(platform::chart::ChartGroup& group) const;
    void applyXAxis(platform::chart::Chart& chart, bool dowel);
    int32_t environmentConstructionTime() const;

    std::shared_ptr<clsAnalysisEvap> evap_;
    results::ChartPtr chart_;
    results::ChartPtr chartDowel_;
    std::weak_ptr<platform::automation::Dispatch> parent_;
    bool bElapsedTime_ = true;
    int32_t iConstructionTime_ = 0;
    bool bFill_ = false;
    bool bAutoscale_ = false;
};

}  // namespace kv3dom
