#pragma once
// The steel design page of an early-age CRCP strategy: the longitudinal reinforcement of its
// clsSteel (bar spacing, size and mats, grade, modulus and thermal expansion) and the
// resulting percentage of steel.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsSteel.h"

namespace kestravo3 {

class frm_Steel : public ChildForm {
public:
    explicit frm_Steel(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_Steel"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, then InitControls and LoadAllData.
    void setClsSteel(std::shared_ptr<kv3dom::clsSteel> steel);
    const std::shared_ptr<kv3dom::clsSteel>& clsSteel() const { return mclsSteel.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData);
    void mclsSteel_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void fillBarSizes(int32_t unit);
    void txtSteel_Change(int index);
    void cboBarSize_Click();
    void cboBarSizeUnit_Click();

    Bound<kv3dom::clsSteel> mclsSteel;
};

}  // namespace kestravo3
