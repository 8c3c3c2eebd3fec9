#pragma once
// The early-life CRCP analysis page: for one result period at a time, a summary of five result
// values with their limits and units, the crack-spacing distribution as a table and as the
// analysis object's chart; the period, an incremental or cumulative distribution and the unit
// system are chosen on the page, and a button opens the hint on crack width prediction.
#include <memory>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/results/clsAnalysisEACRCP.h"

namespace kestravo3 {

class frm_AnalysisEACRCP : public EarlyAgeResultForm {
public:
    explicit frm_AnalysisEACRCP(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_AnalysisEACRCP"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Keeps the analysis object as the event source, lays out both grids, then LoadAllData.
    void SetAnalysis(std::shared_ptr<kv3dom::clsAnalysisEACRCP> analysis);
    const std::shared_ptr<kv3dom::clsAnalysisEACRCP>& analysis() const { return mclsAnalysisEACRCP.object(); }
    // The view's reset when the strategy has no results: values emptied, limits written again,
    // the distribution cut to its heading.
    void FillSummary();
    OVIGrid::OVIGrid& grdSummary() const { return *grid_; }
    OVIGrid::OVIGrid& grdDistribution() const { return *distribution_; }
    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override { stretchChart(); }

private:
    void mclsAnalysisEACRCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void InitGrids();
    void ShowResults();
    void writeLimits();
    void takePeriod(int32_t period);
    void cboPlotType_Click();
    void optPlotType_Click();
    void optUnits_Click();
    void cmdWarnCrackWidth_Click();
    void ShowPointTip(int32_t series, int32_t point);

    Bound<kv3dom::clsAnalysisEACRCP> mclsAnalysisEACRCP;
    std::shared_ptr<kv3dom::clsAnalysisEACRCPData> data_;
    std::shared_ptr<OVIGrid::OVIGrid> distribution_;
};

}  // namespace kestravo3
