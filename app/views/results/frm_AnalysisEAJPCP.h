#pragma once
// The early-age JPCP analysis page: strength and stresses of the first 72 hours, hour by hour in
// a grid and as the analysis object's curves on the form's chart, the warning and opening lines,
// and, while an analysis runs, the count of result points that drives the pop-up's progress bar.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/results/clsAnalysisEAJPCP.h"

namespace kestravo3 {

class frm_AnalysisEAJPCP : public EarlyAgeResultForm {
public:
    explicit frm_AnalysisEAJPCP(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_AnalysisEAJPCP"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Keeps the construction inputs (no events); shows txtOpening exactly when bDisplayOpening.
    void setClsEAConstruction(std::shared_ptr<kv3dom::clsEAConstruction> construction);
    const std::shared_ptr<kv3dom::clsEAConstruction>& clsEAConstruction() const { return construction_; }
    // Keeps the analysis object as the event source, then LoadAllData, the time column and the
    // result cells.
    void setClsAnalysisEAJPCP(std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysis);
    const std::shared_ptr<kv3dom::clsAnalysisEAJPCP>& clsAnalysisEAJPCP() const { return mclsAnalysisEAJPCP.object(); }

    // The result points received in the current run (0: none is being counted).
    float xPointProgress() const { return xPointProgress_; }
    void setXPointProgress(float value) { xPointProgress_ = value; }
    // The time axis from the option buttons, then the labels.
    void UpdateXAxis();

    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;

private:
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsAnalysisEAJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void InitResultsGrid();
    void FillTimeColumn();
    void FillResultsGrid();
    void ShowLabels();
    void ShowPointTip(int32_t point);
    void optUnitsY_Click();
    void optUnitsX_Click();
    void chkAutoscale_Click();
    void chkFill_Click();
    int32_t constructionTime() const;

    Bound<kv3dom::clsAnalysisEAJPCP> mclsAnalysisEAJPCP;
    std::shared_ptr<kv3dom::clsEAConstruction> construction_;
    float xPointProgress_ = 0;
    float xPointsExpected_ = 0;
};

}  // namespace kestravo3
