#pragma once
// The dowels page of an early-age JPCP strategy: the dowel inputs of its clsGeometry (whether
// dowels are analysed, size, Poisson's ratio, modulus and support modulus). Switching dowels on
// or off also adds or removes the "Dowel Analysis" node of the main window's contents tree.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsGeometry.h"

namespace kestravo3 {

class frm_Dowels : public ChildForm {
public:
    explicit frm_Dowels(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_Dowels"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, then InitControls and LoadAllData.
    void setClsGeometry(std::shared_ptr<kv3dom::clsGeometry> geometry);
    const std::shared_ptr<kv3dom::clsGeometry>& clsGeometry() const { return mclsGeometry.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData);
    void mclsGeometry_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void fillSizes(int32_t unit);
    void chkDowels_Click();
    void cboSize_Click();
    void cboSizeUnit_Click();
    void txtDowels_Change(int index);

    Bound<kv3dom::clsGeometry> mclsGeometry;
};

}  // namespace kestravo3
