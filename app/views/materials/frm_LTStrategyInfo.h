#pragma once
// The strategy information page of a long-term JPCP strategy: user name, comments and the date
// of the last analysis of its clsStrategyInfo, the base and comparison early-age JPCP strategies
// chosen from the project's strategies, and the disclaimer of the long-term module.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"

namespace kestravo3 {

// The disclaimer of the long-term module, as the page shows it.
extern const char* const kLongTermDisclaimer;

// A strategy key's number: the leading number from its sixth character on, rounded to a Long
// ("KV3ST12" 12; an empty key 0).
int32_t StrategyKeyNumber(const std::string& key);

class frm_LTStrategyInfo : public ChildForm {
public:
    explicit frm_LTStrategyInfo(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_LTStrategyInfo"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the project's strategies and fills both lists with its early-age JPCP strategies.
    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies);
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies.object(); }
    // Binds the long-term strategy's information, then LoadAllData.
    void setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info);
    const std::shared_ptr<kv3dom::clsStrategyInfo>& clsStrategyInfo() const { return mclsStrategyInfo.object(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void FillStrategyLists();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsStrategyInfo_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mcolStrategies_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void WriteStrategyKey(int index);
    void writeText(int32_t id, const QString& text);

    Bound<kv3dom::clsStrategyInfo> mclsStrategyInfo;
    Bound<kv3dom::colStrategies> mcolStrategies;
};

}  // namespace kestravo3
