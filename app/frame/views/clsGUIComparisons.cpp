/*
 * Shows the pages of a strategy comparison and refreshes them after an analysis. SetFormClasses
 * binds the data and picks one of two analysis forms by strategy type, keeping the choice in
 * currentAnalysis_. NodeSelect and ButtonPress then act on that pointer, so what they do for the
 * analysis page depends on the last binding. The last selected key stays in sCurrentNode_, from
 * which ShowCurrentNode restores both the page and the tree selection.
 */
#include "app/frame/views/clsGUIComparisons.h"

#include <QTreeWidget>

#include "app/frame/frm_Helper.h"
#include "app/frame/mod_Main.h"
#include "app/frame/ContentsTreeNodes.h"
#include "model/core/Project.h"

namespace kestravo3 {

namespace {

constexpr int32_t kStrategyTypeEarlyLifeCRCP = 1;
constexpr int32_t kStrategyTypeEarlyAgeJPCP = 3;
constexpr int32_t kHintNoAnalysis = 6;

struct ComparisonNode {
    const char* key;
    const char* caption;
};
constexpr ComparisonNode kComparisonNodes[] = {{"info", "Information"}, {"analysis", "Analysis"}};
constexpr const char* kFirstNode = "info";

}  // namespace

clsGUIComparisons::clsGUIComparisons()
    : clsGUIComparisons(Forms{std::make_unique<frm_Comparison>(), std::make_unique<frm_CompAnalysisEAJPCP>(),
                              std::make_unique<frm_CompAnalysisEACRCP>()}) {}

clsGUIComparisons::clsGUIComparisons(Forms forms)
    : comparison_(std::move(forms.comparison)),
      analysisEAJPCP_(std::move(forms.analysisEAJPCP)),
      analysisEACRCP_(std::move(forms.analysisEACRCP)) {}

clsGUIComparisons::~clsGUIComparisons() {
    // The pointer refers to one of the two analysis forms released below, so it is dropped before
    // they go.
    currentAnalysis_ = nullptr;
    comparison_.release();
    analysisEAJPCP_.release();
    analysisEACRCP_.release();
}

void clsGUIComparisons::NodeSelect(const std::string& sKey) {
    sCurrentNode_ = sKey;
    if (sKey == "info") {
        ShowChildForm(comparison_.loaded());
    } else if (sKey == "analysis") {
        if (currentAnalysis_) {
            ShowChildForm(*currentAnalysis_);  // loaded when it became current
        } else if (gHelperForm) {
            // A comparison of a type without an analysis page (or none bound yet).
            gHelperForm->SetContents(kHintNoAnalysis);
            ShowChildForm(*gHelperForm);
        }
    }
}

void clsGUIComparisons::InitTreeView(QTreeWidget* tree) {
    tree_ = tree;
    if (!tree) return;
    tree->clear();
    for (const ComparisonNode& node : kComparisonNodes)
        AddContentsNode(*tree, nullptr, node.key, node.caption, "arrow");
}

void clsGUIComparisons::ShowCurrentNode() {
    NodeSelect(sCurrentNode_.empty() ? std::string(kFirstNode) : sCurrentNode_);
    // NodeSelect has just stored the key it was given, so sCurrentNode_ is "info" here even if it
    // was empty on entry.
    if (QTreeWidget* tree = ContentsTreeOf(tree_)) SelectContentsNode(*tree, sCurrentNode_);
}

void clsGUIComparisons::SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>&,
                                       const std::shared_ptr<kv3dom::Project>& project,
                                       const std::shared_ptr<kv3dom::clsComparison>& comparison) {
    const auto strategies = project ? project->colStrategies() : nullptr;
    frm_Comparison& information = comparison_.loaded();
    information.setColStrategies(strategies);
    information.setClsComparison(comparison);
    // No comparison gives 0, which matches neither type constant, so the current page becomes
    // null. A type of 2 ends the same way, and selecting "analysis" then shows the hint.
    const int32_t type = comparison ? comparison->GetPropValue(kv3dom::compStrategyType).toLong() : 0;
    // Only the branch that matches calls loaded(), so binding a type 1 comparison does not ask for
    // the JPCP form.
    if (type == kStrategyTypeEarlyLifeCRCP) currentAnalysis_ = &analysisEACRCP_.loaded();
    else if (type == kStrategyTypeEarlyAgeJPCP) currentAnalysis_ = &analysisEAJPCP_.loaded();
    else currentAnalysis_ = nullptr;  // decided: no analysis page of its own, none borrowed
    if (!currentAnalysis_) return;
    currentAnalysis_->setColStrategies(strategies);
    currentAnalysis_->setClsComparison(comparison);
}

void clsGUIComparisons::ButtonPress(const std::string& sKey) {
    if (sKey != "CompareAnalyze") return;
    // The differences are refilled whatever the strategy type; the results below need a current
    // analysis page.
    comparison_.loaded().FillDifferences();
    if (!currentAnalysis_) return;
    currentAnalysis_->FillResults();
    currentAnalysis_->LoadAllData();
}

platform::automation::Variant clsGUIComparisons::GetPropValue(const std::string&) { return {}; }

std::vector<IGUIForm*> clsGUIComparisons::loadedForms() const {
    std::vector<IGUIForm*> forms;
    // The form is asked without going through loaded(), so listing the loaded forms is not itself
    // a reason to load one.
    if (comparison_->isLoaded()) forms.push_back(comparison_.get());
    if (analysisEAJPCP_->isLoaded()) forms.push_back(analysisEAJPCP_.get());
    if (analysisEACRCP_->isLoaded()) forms.push_back(analysisEACRCP_.get());
    return forms;
}

}  // namespace kestravo3
