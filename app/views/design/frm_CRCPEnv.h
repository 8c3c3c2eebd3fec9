#pragma once
// The post-72-hour air temperatures page of an early-age CRCP strategy: the minimum and maximum
// air temperature of the critical analysis period and of the coldest day after it, with that
// day's date estimated or given, from the strategy's clsEAEnvironment.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsEAEnvironment.h"

namespace kestravo3 {

class frm_CRCPEnv : public ChildForm {
public:
    explicit frm_CRCPEnv(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_CRCPEnv"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, then InitControls and LoadAllData.
    void setClsEAEnvironment(std::shared_ptr<kv3dom::clsEAEnvironment> environment);
    const std::shared_ptr<kv3dom::clsEAEnvironment>& clsEAEnvironment() const { return mclsEAEnvironment.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData);
    void ShowUnitTexts();
    void mclsEAEnvironment_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void txtCRCPEnv_Change(int index);
    void optDate_Click();
    void dtpMinTempDate_Change();
    void unitControl_Change(int32_t iNewUnit);
    void cmdDatabase_Click();

    Bound<kv3dom::clsEAEnvironment> mclsEAEnvironment;
};

}  // namespace kestravo3
