#pragma once
// The dowel analysis page: bearing strength, curl-curl and flat-curl stress of the first 72
// hours of the same early-age analysis object as the JPCP analysis page, in a grid and as curves
// on the form's own chart; it shows the points of a run but does not count them.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/results/clsAnalysisEAJPCP.h"

namespace kestravo3 {

class frm_AnalysisDowel : public EarlyAgeResultForm {
public:
    explicit frm_AnalysisDowel(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_AnalysisDowel"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    void setClsEAConstruction(std::shared_ptr<kv3dom::clsEAConstruction> construction) {
        construction_ = std::move(construction);
    }
    const std::shared_ptr<kv3dom::clsEAConstruction>& clsEAConstruction() const { return construction_; }
    // Keeps the analysis object as the event source, then LoadAllData and the whole grid.
    void setClsAnalysisEAJPCP(std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysis);
    const std::shared_ptr<kv3dom::clsAnalysisEAJPCP>& clsAnalysisEAJPCP() const { return mclsAnalysisEAJPCP.object(); }

    // Lays out and fills the whole grid (also called by the view when it clears the results).
    void FillResultsGrid();
    void UpdateXAxis();
    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override { stretchChart(); }

private:
    void mclsAnalysisEAJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void ShowPointTip(int32_t series, int32_t point);
    void optUnitsY_Click();
    void optUnitsX_Click() { UpdateXAxis(); }

    Bound<kv3dom::clsAnalysisEAJPCP> mclsAnalysisEAJPCP;
    std::shared_ptr<kv3dom::clsEAConstruction> construction_;
};

}  // namespace kestravo3
