#pragma once
// The strategy information page of both early-age strategy views: user name, reliability
// level (a text box and an up-down with its stepping rule), date of the last analysis (shown
// only) and comments of the strategy's clsStrategyInfo.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsStrategyInfo.h"

namespace kestravo3 {

class frm_StrategyInfo : public ChildForm {
public:
    explicit frm_StrategyInfo(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_StrategyInfo"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // The binder: stores the object, sets the up-down's range from the reliability's range
    // record (InitControls), then LoadAllData.
    void setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info);
    const std::shared_ptr<kv3dom::clsStrategyInfo>& clsStrategyInfo() const { return mclsStrategyInfo.object(); }

    // 1 hides the reliability row, 3 shows it; other values change nothing on the screen.
    int32_t iStrategyType() const { return iStrategyType_; }
    void setIStrategyType(int32_t type);

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void txtEngineerName_Change();
    void txtComments_Change();
    void txtReliability_Change();
    void udReliability_Change();

    Bound<kv3dom::clsStrategyInfo> mclsStrategyInfo;
    int32_t iStrategyType_ = 0;
};

}  // namespace kestravo3
