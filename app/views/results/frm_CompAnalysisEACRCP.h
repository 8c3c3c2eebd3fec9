#pragma once
// The early-life CRCP comparison analysis page: the five summary results of up to four compared
// strategies side by side, their crack-spacing distributions in a second grid, the comparison
// object's chart, the comparison type and the display units.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace kestravo3 {

class frm_CompAnalysisEACRCP : public EarlyAgeResultForm {
public:
    explicit frm_CompAnalysisEACRCP(QWidget* parent = nullptr);
    ~frm_CompAnalysisEACRCP() override;

    std::string formTypeName() const override { return "frm_CompAnalysisEACRCP"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) { mcolStrategies = std::move(strategies); }
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies; }
    // Keeps the comparison; a bound one gets the chart and the comparison types, then
    // LoadAllData and FillResults. The values are those of the comparison's current type
    // object (its early-life CRCP object).
    void setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison);
    const std::shared_ptr<kv3dom::clsComparison>& clsComparison() const { return comparison_; }
    // Both grids: the summary and the distribution.
    void FillResults();

    // grdAnalysis(0) is the summary, grdAnalysis(1) the distribution.
    OVIGrid::OVIGrid& grdAnalysis(int index) const { return index == 0 ? *grid_ : *distribution_; }

    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    const char* chartName() const override { return "chartComparison"; }

private:
    std::shared_ptr<kv3dom::clsComparisonEACRCP> object() const;
    std::string titleOf(int32_t j) const;
    void cboComparisonType_Click();
    void optUnits_Click();

    std::shared_ptr<kv3dom::colStrategies> mcolStrategies;
    std::shared_ptr<kv3dom::clsComparison> comparison_;
    std::shared_ptr<OVIGrid::OVIGrid> distribution_;
};

}  // namespace kestravo3
