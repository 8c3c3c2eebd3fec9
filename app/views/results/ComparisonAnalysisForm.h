#pragma once
// The base of the two comparison analysis pages: the project's strategies and the comparison
// they show, the binder's steps (chart to the comparison object, the comparison types, then
// LoadAllData and FillResults), the stretching of chart and grids, and the release order.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/views/results/EarlyAgeResultForm.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"

namespace kestravo3 {

class ComparisonAnalysisForm : public EarlyAgeResultForm {
public:
    using EarlyAgeResultForm::EarlyAgeResultForm;

    void SetLocationTitle() override;

    // Keeps the project's strategies (their events are ignored); nothing is refreshed.
    void setColStrategies(std::shared_ptr<kv3dom::colStrategies> strategies) { mcolStrategies = std::move(strategies); }
    const std::shared_ptr<kv3dom::colStrategies>& colStrategies() const { return mcolStrategies; }
    // Keeps the comparison; a bound one gets the chart and the comparison types, then
    // LoadAllData and FillResults.
    void setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison);
    const std::shared_ptr<kv3dom::clsComparison>& clsComparison() const { return comparison_; }
    virtual void FillResults() = 0;

protected:
    const char* chartName() const override { return "chartComparison"; }
    void Form_Unload() override;
    // The chart to the form's right and bottom, each grid to the form's right, then the tip's area.
    void stretchToForm(std::initializer_list<QWidget*> grids);
    // The comparison type combo's Click and Change, both to one handler.
    void connectComparisonType(const std::function<void()>& handler);

    // The comparison object of the page's type, and the definition of its comparison types.
    virtual std::shared_ptr<kv3dom::ComparisonObject> comparisonObject() const = 0;
    virtual int32_t comparisonTypesDefinition() const = 0;

    int32_t comparedCount() const;
    // The title of compared strategy j.
    std::string comparedTitle(int32_t j) const;
    // The program's definitions (error 91 before they exist).
    static std::shared_ptr<kv3dom::clsDefinitions> definitions();

    std::shared_ptr<kv3dom::colStrategies> mcolStrategies;
    std::shared_ptr<kv3dom::clsComparison> comparison_;
};

inline constexpr int32_t kStatusAnalyzed = 4;
// The swatches of the strategy columns, by the strategy's place in the comparison.
inline constexpr const char* kComparisonSwatches[] = {"blue", "red", "yellow", "aqua"};

}  // namespace kestravo3
