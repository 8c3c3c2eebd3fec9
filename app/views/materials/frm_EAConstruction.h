#pragma once
// The construction page of both early-age strategy views: initial temperatures, curing, the
// sawcutting choices (early-age JPCP) or the construction traffic (early-life CRCP), and the
// strength for opening to traffic, of the strategy's clsEAConstruction.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsEAConstruction.h"

namespace kestravo3 {

class frm_EAConstruction : public ChildForm {
public:
    explicit frm_EAConstruction(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_EAConstruction"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: keeps the object, InitControls, LoadAllData.
    void setClsEAConstruction(std::shared_ptr<kv3dom::clsEAConstruction> construction);
    const std::shared_ptr<kv3dom::clsEAConstruction>& clsEAConstruction() const { return mclsEAConstruction.object(); }

    // 1 early-life CRCP (construction traffic shown), else sawcutting shown; 0 until set.
    void SetStrategyType(int32_t type);
    int32_t GetStrategyType() const { return iStrategyType_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsEAConstruction_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void refreshUserDefinedSawing(const Variant& vData);
    void enableGroup(int group, bool enabled);
    void enableSkipping(bool enabled);
    void writeText(int32_t id, const char* box, int index = -1);
    void writeComboItemData(int32_t id, const char* combo);
    void writeCheck(int32_t id, const char* box);
    void optSawcutting_Click();
    void txtDaysBeforeWheelLoad_Change();
    void cmdStrength_Click();

    Bound<kv3dom::clsEAConstruction> mclsEAConstruction;
    int32_t iStrategyType_ = 0;
};

}  // namespace kestravo3
