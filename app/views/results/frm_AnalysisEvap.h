#pragma once
// The evaporation rate page of both early-age views: the predicted free evaporation rate point
// by point in a grid, one curve per wind speed and one for the predicted rate on the chart the
// evaporation object draws, and a legend grid that names each curve's wind speed.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/results/clsAnalysisEvap.h"

namespace kestravo3 {

class frm_AnalysisEvap : public EarlyAgeResultForm {
public:
    explicit frm_AnalysisEvap(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_AnalysisEvap"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Keeps the object as the event source, then LoadAllData and both grids.
    void setClsAnalysisEvap(std::shared_ptr<kv3dom::clsAnalysisEvap> evap);
    const std::shared_ptr<kv3dom::clsAnalysisEvap>& clsAnalysisEvap() const { return mclsAnalysisEvap; }
    // Both grids emptied, headings included (the views call it when they clear the results).
    void ClearGrids();
    OVIGrid::OVIGrid& grdWind() const { return *wind_; }
    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override { stretchChart(); }
    void Form_FontScaled() override;

private:
    // The note below the units is as wide as its text (a font wider than the design's cuts it).
    void fitNote();
    void mclsAnalysisEvap_DataChange(int32_t iPropID);
    void FillResultsGrid();
    void FillWindGrid();
    void UpdateXAxis();
    void ShowPointTip(int32_t series, int32_t point);
    void optUnitsY_Click();
    // iConstructionTime of the strategy that owns the evaporation object's analysis object.
    int32_t constructionTime() const;

    std::shared_ptr<kv3dom::clsAnalysisEvap> mclsAnalysisEvap;
    platform::automation::Event<int32_t, const Variant&>::Connection connection_;
    std::shared_ptr<OVIGrid::OVIGrid> wind_;
};

}  // namespace kestravo3
