#pragma once
// The load-transfer (joint) design page of a long-term JPCP strategy: the device, the dowel and
// tie-bar sizes (each in its unit system), spacings and modulus, and the saw-cut depth of its
// clsLTDesign; the device decides which of the two frames can be edited.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsLTDesign.h"

namespace kestravo3 {

class frm_LTLoadTransferDesign : public ChildForm {
public:
    explicit frm_LTLoadTransferDesign(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_LTLoadTransferDesign"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the design: lists, unit selectors and the saw-cut range, then LoadAllData.
    void setClsLTDesign(std::shared_ptr<kv3dom::clsLTDesign> design);
    const std::shared_ptr<kv3dom::clsLTDesign>& clsLTDesign() const { return mclsLTDesign.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsLTDesign_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void EnableDeviceFrames(int32_t device);
    void WriteComboItemData(int32_t id, const char* combo, int index);
    void txtLTLoadTransferDesign_Change(int index);
    void unitLTLoadTransfer_Change(int index, int32_t iNewUnit);
    void cboBarSizeUnit_Click(int index);

    Bound<kv3dom::clsLTDesign> mclsLTDesign;
};

}  // namespace kestravo3
