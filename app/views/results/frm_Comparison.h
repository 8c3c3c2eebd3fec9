#pragma once
// The comparison information page: up to four strategies of the current strategy type checked
// for comparison, the base strategy set by a button and shown bold, and the list of inputs in
// which the compared strategies differ.
#include <memory>

#include "app/views/design/ChildForm.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace platform::forms {
class ListView;
}

namespace kestravo3 {

class frm_Comparison : public ChildForm {
public:
    explicit frm_Comparison(QWidget* parent = nullptr);

    std::string formTypeName() const override { return "frm_Comparison"; }
    void SetLocationTitle() override;
    void LoadAllData() override;

    // Binds the project's strategies and lists those of the current strategy type, unchecked.
    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies);
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies.object(); }
    // Keeps the comparison (it raises no events), then LoadAllData.
    void setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison);
    const std::shared_ptr<kv3dom::clsComparison>& clsComparison() const { return comparison_; }
    // Rebuilds the list of differing inputs from the comparison's rows.
    void FillDifferences();

    platform::forms::ListView& lvStrategies() const { return *lvStrategies_; }
    platform::forms::ListView& lvComparisons() const { return *lvComparisons_; }
    // The "&Set Base Strategy" click.
    void cmdSetBase_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListStrategies();
    void CheckSelectedStrategies();
    void lvStrategies_ItemCheck(int index);
    void mcolStrategies_DataChange(int32_t iPropID, const Variant& vData, const Variant& vIndexes);
    void enableComparisonTools() const;
    int32_t selectedCount() const;
    std::string baseKey() const;

    Bound<kv3dom::colStrategies> mcolStrategies;
    std::shared_ptr<kv3dom::clsComparison> comparison_;
    platform::forms::ListView* lvStrategies_ = nullptr;
    platform::forms::ListView* lvComparisons_ = nullptr;
};

}  // namespace kestravo3
