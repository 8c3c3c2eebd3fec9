#pragma once
// The general traffic page of a long-term JPCP strategy: spectra entered or estimated from the
// annual ESALs, the ESALs of the design lane and the mean truck tire pressure of its
// clsTrafficLoading. In estimate mode a new ESAL value or mode converts the ESALs at once.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsTrafficLoading.h"

namespace kestravo3 {

class frm_TLGeneral : public ChildForm {
public:
    explicit frm_TLGeneral(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_TLGeneral"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the traffic object: the unit selector, then LoadAllData.
    void setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic);
    const std::shared_ptr<kv3dom::clsTrafficLoading>& clsTrafficLoading() const { return mclsTrafficLoading.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void ConvertESALs();
    void EnableESALEntry(bool enabled);
    void optTLS_Click();
    void txtESALs_Change(int index);
    void unitControls_Change(int32_t iNewUnit);

    Bound<kv3dom::clsTrafficLoading> mclsTrafficLoading;
    bool mbLoadingData = false;
    // A failed conversion was warned about; cleared by a success, a mode change or a binding,
    // so a run of failures (one per keystroke) shows one box.
    bool mbFailureWarned = false;
};

}  // namespace kestravo3
