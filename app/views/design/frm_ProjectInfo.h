#pragma once
// The project information page: name, id, section, begin and end station and comments of the
// open project, bound to its clsProjectInfo. The smallest form of the kit, and its example.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/core/clsProjectInfo.h"

namespace kestravo3 {

class frm_ProjectInfo : public ChildForm {
public:
    explicit frm_ProjectInfo(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_ProjectInfo"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, then LoadAllData (there is no InitControls step).
    void setClsProjectInfo(std::shared_ptr<kv3dom::clsProjectInfo> info);
    const std::shared_ptr<kv3dom::clsProjectInfo>& clsProjectInfo() const { return mclsProjectInfo.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsProjectInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void txtGeneral_Change(int index);
    QString boxText(int index) const;

    Bound<kv3dom::clsProjectInfo> mclsProjectInfo;
};

}  // namespace kestravo3
