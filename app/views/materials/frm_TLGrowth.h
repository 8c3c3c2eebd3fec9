#pragma once
// The traffic growth page of a long-term JPCP strategy: the growth function of its
// clsTrafficLoading (linear, exponential or logistic) with its formula, the annual growth rate,
// the final ADT and cross-over year of the logistic function, and the growth curve, annual or
// cumulative, that the traffic object draws on the page's chart.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"

namespace platform::chart {
class ChartWidget;
}

namespace kestravo3 {

class frm_TLGrowth : public ChildForm {
public:
    explicit frm_TLGrowth(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_TLGrowth"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the traffic object: the two lists and the up-down's range, then LoadAllData.
    void setClsTrafficLoading(std::shared_ptr<kv3dom::clsTrafficLoading> traffic);
    const std::shared_ptr<kv3dom::clsTrafficLoading>& clsTrafficLoading() const { return mclsTrafficLoading.object(); }
    // The strategy's information, only kept (bound by the view after the traffic object).
    void setClsStrategyInfo(std::shared_ptr<kv3dom::clsStrategyInfo> info) { mclsStrategyInfo = std::move(info); }
    const std::shared_ptr<kv3dom::clsStrategyInfo>& clsStrategyInfo() const { return mclsStrategyInfo; }

    platform::chart::ChartWidget* chartGrowth() const;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void Form_FontScaled() override;

private:
    void InitControls();
    void RefreshProperty(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void mclsTrafficLoading_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void ShowLogisticInputs(bool bShow);
    void PlaceSubscript();
    void Replot();
    void WriteComboItemData(const char* combo, int32_t id);

    Bound<kv3dom::clsTrafficLoading> mclsTrafficLoading;
    std::shared_ptr<kv3dom::clsStrategyInfo> mclsStrategyInfo;
};

}  // namespace kestravo3
