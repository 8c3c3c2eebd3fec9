#pragma once
// The maturity data page of an early-age strategy: the default strength gain or up to 20 measured
// points of maturity (temperature-time factor with its datum temperature, or equivalent age with
// its activation energy) against strength, held by the strategy's clsPCC; a grid of the points
// and the object's strength-gain curve.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsPCC.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class frm_Maturity : public ChildForm {
public:
    explicit frm_Maturity(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_Maturity"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the concrete: the controls, then LoadAllData (each drawing call passes the chart).
    void setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc);
    const std::shared_ptr<kv3dom::clsPCC>& clsPCC() const { return mclsPCC.object(); }

    OVIGrid::OVIGrid& grdMaturity() const;
    platform::chart::ChartWidget* chartMaturity() const;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void Form_FontScaled() override;

private:
    void InitControls();
    void LayOutGrid();
    void SetColumnWidths();
    void FillGrid();
    void ShowPointRows();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void EnableData(bool flag);
    void EnableMethod();
    void EnableDatumRow(bool enabled);
    void EnableActivationRow(bool enabled);
    void Replot();
    void DrawAgainst(int32_t iData);
    bool stored(int32_t id) const;
    void txtNumMaturityPoints_Change();
    void grdMaturity_AfterEdit(int32_t row, int32_t col, const std::string& value);

    Bound<kv3dom::clsPCC> mclsPCC;
    int32_t standardRowHeight_ = -1;  // twips; -1 until the grid was laid out
};

}  // namespace kestravo3
