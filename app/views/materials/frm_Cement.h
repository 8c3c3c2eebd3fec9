#pragma once
// The cement page of an early-age strategy: cement type, Blaine fineness and the chemistry of its
// clsCement, as the ASTM type alone, user-defined oxides or user-defined Bogue compounds, shown in
// a grid that ends in a "Total" row of 100 and as the cement object's pie chart.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "app/views/design/SwatchImageList.h"
#include "controls/grid/OVIGrid.h"
#include "model/inputs/clsCement.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class frm_Cement : public ChildForm {
public:
    explicit frm_Cement(QWidget* parent = nullptr);
    ~frm_Cement() override;

    std::string formTypeName() const override { return "frm_Cement"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the cement: the chart first, then the controls, then LoadAllData.
    void setClsCement(std::shared_ptr<kv3dom::clsCement> cement);
    const std::shared_ptr<kv3dom::clsCement>& clsCement() const { return mclsCement.object(); }

    OVIGrid::OVIGrid& grdChemistry() const { return *grid_; }
    platform::chart::ChartWidget* chartChemistry() const;
    const SwatchImageList& imlMaterials() const { return *images_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_FontScaled() override;

private:
    void InitChemistryGrid();
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsCement_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void EnableFineness(bool b);
    void ShowChemistry();
    void FillChemistryGrid();
    void UpdateChemistryChart();
    bool flag(int32_t id) const;
    void optChemistry_Click();
    void optFineness_Click();
    void grdChemistry_Event(platform::automation::DispId id, std::span<platform::automation::Arg> args);

    Bound<kv3dom::clsCement> mclsCement;
    std::shared_ptr<OVIGrid::OVIGrid> grid_;
    std::shared_ptr<SwatchImageList> images_;
};

}  // namespace kestravo3
