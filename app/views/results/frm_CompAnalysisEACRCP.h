#pragma once
// The early-life CRCP comparison analysis page: the five summary results of up to four compared
// strategies side by side, their crack-spacing distributions in a second grid, the comparison
// object's chart, the comparison type and the display units.
#include <memory>

#include "app/views/results/ComparisonAnalysisForm.h"

namespace kestravo3 {

class frm_CompAnalysisEACRCP : public ComparisonAnalysisForm {
public:
    explicit frm_CompAnalysisEACRCP(QWidget* parent = nullptr);
    ~frm_CompAnalysisEACRCP() override;

    std::string formTypeName() const override { return "frm_CompAnalysisEACRCP"; }
    void LoadAllData() override;

    // Both grids (the values are those of the comparison's current type object, its early-life
    // CRCP object): the summary and the distribution.
    void FillResults() override;

    // grdAnalysis(0) is the summary, grdAnalysis(1) the distribution.
    OVIGrid::OVIGrid& grdAnalysis(int index) const { return index == 0 ? *grid_ : *distribution_; }

    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    std::shared_ptr<kv3dom::clsComparisonEACRCP> object() const;
    std::shared_ptr<kv3dom::ComparisonObject> comparisonObject() const override { return object(); }
    int32_t comparisonTypesDefinition() const override;
    void cboComparisonType_Click();
    void optUnits_Click();
    // The chart's axis titles with the units of the values shown.
    void nameChartAxes(const kv3dom::clsComparisonEACRCP& o);

    std::shared_ptr<OVIGrid::OVIGrid> distribution_;
};

}  // namespace kestravo3
