#pragma once
// The performance parameters page of a long-term JPCP strategy: analysis period, reliability,
// initial ride, the built-in curling switch and the distress thresholds of its clsStrategyInfo.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsStrategyInfo.h"

namespace kestravo3 {

class frm_LTDistress : public ChildForm {
public:
    explicit frm_LTDistress(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_LTDistress"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the strategy information: the up-down ranges and unit selectors, then LoadAllData.
    void setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info);
    const std::shared_ptr<kv3dom::clsStrategyInfo>& clsStrategyInfo() const { return mclsStrategyInfo.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void writeBox(int32_t id, const QString& text);
    void chkCurling_Click();
    void unitControls_Change(int index, int32_t iNewUnit);

    Bound<kv3dom::clsStrategyInfo> mclsStrategyInfo;
};

}  // namespace kestravo3
