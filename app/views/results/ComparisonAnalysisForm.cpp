/*
 * Binds a comparison to its analysis page and keeps the page's chart and grids fitted to the form.
 * Binding hands over the chart, fills the type list, then loads data and results; unloading lets
 * go of the comparison and the strategies. The compared count and titles are read straight from
 * the bound comparison, so they may be asked for only while one is set.
 */
#include "app/views/results/ComparisonAnalysisForm.h"

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/ComError.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"

namespace kestravo3 {

using platform::forms::ComboBox;

void ComparisonAnalysisForm::SetLocationTitle() { SetLocationLabel("Strategy Comparison - Comparison Analysis"); }

std::shared_ptr<kv3dom::clsDefinitions> ComparisonAnalysisForm::definitions() { return TheDefinitions(); }

// With a null comparison the chart, the list and the results are skipped, but the data load and
// the fitting still run.
void ComparisonAnalysisForm::setClsComparison(std::shared_ptr<kv3dom::clsComparison> comparison) {
    comparison_ = std::move(comparison);
    if (comparison_) {
        comparisonObject()->Chart(std::static_pointer_cast<platform::automation::Dispatch>(chartAnalysis()->chart()));
        Refresh scope(*this);  // filling the list selects nothing and writes nothing
        FillComboFromDefinition(definitions()->GetDefinition(comparisonTypesDefinition()),
                                *control<ComboBox>("cboComparisonType"));
    }
    LoadAllData();
    if (comparison_) FillResults();
    fitToTexts();  // the headings are the compared strategies' titles
}

void ComparisonAnalysisForm::Form_Unload() {
    releaseTip();
    comparison_.reset();
    mcolStrategies.reset();
}

// The chart takes all the room to the right and below its corner. Grids are widened the same way
// but keep their height: one starting at 1000 twips in a form of 9000 becomes 8000 wide.
void ComparisonAnalysisForm::stretchToForm(std::initializer_list<QWidget*> grids) {
    using platform::forms::pixelsToTwips;
    const auto formWidth = static_cast<float>(pixelsToTwips(width()));
    const auto formHeight = static_cast<float>(pixelsToTwips(height()));
    auto* chart = chartAnalysis();
    SetControlSize(*chart, formWidth - static_cast<float>(pixelsToTwips(chart->x())),
                   formHeight - static_cast<float>(pixelsToTwips(chart->y())));
    for (QWidget* grid : grids)
        SetControlSize(*grid, formWidth - static_cast<float>(pixelsToTwips(grid->x())),
                       static_cast<float>(pixelsToTwips(grid->height())));
    if (tip_) tip_->ResetParentArea();
}

// Both events lead to one handler under one name, so a click and a changed text are treated alike.
void ComparisonAnalysisForm::connectComparisonType(const std::function<void()>& handler) {
    auto* combo = control<ComboBox>("cboComparisonType");
    on(combo, &ComboBox::clickEvent, "cboComparisonType_Click", handler);
    on(combo, &ComboBox::change, "cboComparisonType_Click", handler);
}

int32_t ComparisonAnalysisForm::comparedCount() const {
    return comparison_->GetArrayUDT(kv3dom::compSelectedStrategies).iNumElements;
}

// The comparison holds keys, so the title is looked up in mcolStrategies, which must be filled by
// then.
std::string ComparisonAnalysisForm::comparedTitle(int32_t j) const {
    const std::string key = comparison_->GetPropValue(kv3dom::compSelectedStrategies, j).toString();
    return mcolStrategies->Item(Variant(key))->GetPropValue(kv3dom::sTitle).toString();
}

}  // namespace kestravo3
