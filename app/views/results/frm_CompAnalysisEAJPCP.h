#pragma once
// The early-age JPCP comparison analysis page: one early-age result (strength, critical stress,
// their difference or their ratio) of up to four compared strategies, hour by hour in a grid
// and as the comparison object's curves on the form's chart, with the y unit and x axis options
// and the curve tip.
#include <memory>

#include "app/views/results/ComparisonAnalysisForm.h"

namespace kestravo3 {

class frm_CompAnalysisEAJPCP : public ComparisonAnalysisForm {
public:
    explicit frm_CompAnalysisEAJPCP(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_CompAnalysisEAJPCP"; }
    void LoadAllData() override;

    // The result grid: hours, times of day and one column per compared strategy.
    void FillResults() override;
    // The construction hour the compared strategies share (0: none).
    int32_t commonConstructionHour() const { return commonHour_; }

    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    std::shared_ptr<kv3dom::clsComparisonEAJPCP> object() const;
    std::shared_ptr<kv3dom::ComparisonObject> comparisonObject() const override { return object(); }
    int32_t comparisonTypesDefinition() const override;
    void selectYUnitOfSeries();
    void cboComparisonType_Click();
    void optUnitsY_Click();
    void optUnitsX_Click();
    void ShowPointTip(int32_t series, int32_t point);

    int32_t commonHour_ = 0;
};

}  // namespace kestravo3
