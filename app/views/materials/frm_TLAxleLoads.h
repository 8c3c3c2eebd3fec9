#pragma once
// The axle load spectra page of a long-term JPCP strategy: for one axle type (single, tandem or
// tridem) the axle loads per year in each 2,000 lb load group of its clsTrafficLoading, with
// single and dual tires and their total, in a grid that is editable only for user-defined
// spectra, and the spectrum of the grid's current column on a chart under it.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "app/views/design/SwatchImageList.h"
#include "controls/grid/OVIGrid.h"
#include "model/inputs/clsTrafficLoading.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class frm_TLSpectra : public ChildForm {
public:
    explicit frm_TLSpectra(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_TLSpectra"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // 1 single, 2 tandem, 3 tridem: the grid laid out anew and, when bound, the chart drawn.
    void SetAxleType(int32_t iType);
    int32_t iAxleType() const { return miAxleType; }

    // Binds the traffic object and loads it.
    void setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic);
    const std::shared_ptr<kv3dom::clsTrafficLoading>& clsTrafficLoading() const { return mclsTrafficLoading.object(); }

    // The spectrum id of the axle type and the grid's current column; 0 for any other.
    int32_t GetSpectrumPropID() const;

    OVIGrid::OVIGrid& grdLoadSpectra() const;
    platform::chart::ChartWidget* chartLoadSpectra() const;
    const SwatchImageList& imlSpectra() const { return *images_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void Form_FontScaled() override;

private:
    void LayoutSpectraGrid();
    void SetSpectraEditable(bool bEditable);
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void PlaceGridAndChart();
    void ShowTotal(int32_t row);
    void grdLoadSpectra_AfterEdit(int32_t row, const std::string& newValue);
    void grdLoadSpectra_RowColChange();

    Bound<kv3dom::clsTrafficLoading> mclsTrafficLoading;
    int32_t miAxleType = 0;
    std::shared_ptr<SwatchImageList> images_;
};

}  // namespace kestravo3
