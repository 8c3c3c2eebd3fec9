#pragma once
// The PCC mix page of an early-age strategy: aggregate, admixture and fly ash choices and the
// batch proportions of its clsPCC (seven constituents, their total, the water to cement and water
// to cementitious ratios), with the object's pie of the proportions. The cement row is named
// after the cement type of the strategy's clsCement, which the form follows but never edits.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "app/views/design/SwatchImageList.h"
#include "model/inputs/clsCement.h"
#include "model/inputs/clsPCC.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class frm_PCCMix : public ChildForm {
public:
    explicit frm_PCCMix(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_PCCMix"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Only kept (its cement type names grid row 4); bind it before the concrete.
    void setClsCement(std::shared_ptr<kv3dom::clsCement> cement);
    const std::shared_ptr<kv3dom::clsCement>& clsCement() const { return mclsCement.object(); }
    // Binds the concrete: its chart first, then the controls, then LoadAllData.
    void setClsPCC(std::shared_ptr<kv3dom::clsPCC> pcc);
    const std::shared_ptr<kv3dom::clsPCC>& clsPCC() const { return mclsPCC.object(); }

    OVIGrid::OVIGrid& grdContent() const;
    platform::chart::ChartWidget* chartMix() const;
    const SwatchImageList& imlMaterials() const { return *images_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_FontScaled() override;

private:
    void InitContentGrid();
    void SetColumnWidths();
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsPCC_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void FillContentGrid();
    void UpdateCementRowName();
    void PlotMix();
    void grdContent_Event(platform::automation::DispId id, std::span<platform::automation::Arg> args);

    Bound<kv3dom::clsCement> mclsCement;
    Bound<kv3dom::clsPCC> mclsPCC;
    std::shared_ptr<SwatchImageList> images_;
};

}  // namespace kestravo3
