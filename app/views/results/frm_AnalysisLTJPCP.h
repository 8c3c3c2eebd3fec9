#pragma once
// The long-term JPCP analysis page: for each distress the year its threshold is first reached
// (the lifetime) and the values of the base and the comparison early-age strategy at that year
// with their change, and the analysis object's chart of one distress over the pavement life,
// as values, change or change in per cent. While a long-term analysis runs, the page counts the
// result points and reports the progress to the main window's pop-up.
#include <memory>
#include <optional>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsAnalysisLTJPCP.h"

namespace kestravo3 {

class frm_AnalysisLTJPCP : public EarlyAgeResultForm {
public:
    explicit frm_AnalysisLTJPCP(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_AnalysisLTJPCP"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The project's strategies, where the legend finds the titles of the base and comparison
    // strategies; nothing is refreshed.
    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) { mcolStrategies = std::move(strategies); }
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies; }
    // Keeps the result object as the event source, lays the grid out, then LoadAllData. The view
    // hands the page's chart to the object first.
    void setClsAnalysisLTJPCP(std::shared_ptr<kv3dom::clsAnalysisLTJPCP> analysis);
    const std::shared_ptr<kv3dom::clsAnalysisLTJPCP>& clsAnalysisLTJPCP() const { return mclsAnalysisLTJPCP.object(); }
    // Fills the grid from the results when bShow is True (the view calls it when a run ended).
    void ShowResults(bool bShow);
    // Empties the result cells and writes the legend titles (the results were discarded).
    void ClearResults();
    // The points received in the current run; the view sets 0 when a run is cancelled.
    float xPointProgress() const { return xPointProgress_; }
    void setXPointProgress(float value) { xPointProgress_ = value; }

    OVIGrid::OVIGrid& grdAnalysis() const { return *grid_; }
    void chartAnalysis_MouseMove(int button, int shift, double x, double y) override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override { stretchChart(); }

private:
    void mclsAnalysisLTJPCP_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void RefreshProperty(int32_t iPropID, const Variant& vData);
    void LayoutResultGrid();
    // The change cells of a row from the base and comparison values (none: a value is missing).
    void SetChangeCells(int32_t row, std::optional<float> base, std::optional<float> comparison);
    void writeLegendTitles();
    void showLegend();
    // Counts one result point and reports the fraction done; gives the number a run sends.
    float countPoint();
    void writeChoice(const char* combo, int32_t id);
    void ShowPointTip(int32_t series, int32_t point);

    Bound<kv3dom::clsAnalysisLTJPCP> mclsAnalysisLTJPCP;
    std::shared_ptr<kv3dom::colStrategies> mcolStrategies;
    float xPointProgress_ = 0;
};

}  // namespace kestravo3
