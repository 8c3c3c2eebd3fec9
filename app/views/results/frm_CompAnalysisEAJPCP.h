#pragma once
// The early-age JPCP comparison analysis page: one early-age result (strength, critical stress,
// their difference or their ratio) of up to four compared strategies, hour by hour in a grid
// and as the comparison object's curves on the form's chart, with the y unit and x axis options
// and the curve tip.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace kestravo3 {

class frm_CompAnalysisEAJPCP : public EarlyAgeResultForm {
public:
    explicit frm_CompAnalysisEAJPCP(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_CompAnalysisEAJPCP"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Keeps the project's strategies (their events are ignored); nothing is refreshed.
    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) { mcolStrategies = std::move(strategies); }
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies; }
    // Keeps the comparison; a bound one gets the chart and the comparison types, then
    // LoadAllData and FillResults.
    void setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison);
    const std::shared_ptr<kv3dom::clsComparison>& clsComparison() const { return comparison_; }
    // The result grid: hours, times of day and one column per compared strategy.
    void FillResults();
    // The construction hour the compared strategies share (0: none).
    int32_t commonConstructionHour() const { return commonHour_; }

    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    const char* chartName() const override { return "chartComparison"; }

private:
    std::shared_ptr<kv3dom::clsComparisonEAJPCP> object() const;
    int32_t comparedCount() const;
    void selectYUnitOfSeries();
    void cboComparisonType_Click();
    void optUnitsY_Click();
    void optUnitsX_Click();
    void ShowPointTip(int32_t series, int32_t point);

    std::shared_ptr<kv3dom::colStrategies> mcolStrategies;
    std::shared_ptr<kv3dom::clsComparison> comparison_;
    int32_t commonHour_ = 0;
};

}  // namespace kestravo3
