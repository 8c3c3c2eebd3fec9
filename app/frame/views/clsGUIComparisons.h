#pragma once
// The comparisons area's view: the information page of the current comparison (the compared
// strategies and their differing inputs) and the analysis page of its strategy type (early-age
// JPCP or early-life CRCP). It fills the contents tree with their two nodes, binds the project's
// strategies and the comparison to the pages, shows the page of a selected node and refreshes
// them after a comparison was analysed. Its forms load on first use.
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "app/frame/IGUIView.h"
#include "app/frame/views/OwnedForm.h"
#include "app/views/results/frm_CompAnalysisEACRCP.h"
#include "app/views/results/frm_CompAnalysisEAJPCP.h"
#include "app/views/results/frm_Comparison.h"

namespace kestravo3 {

class clsGUIComparisons : public IGUIView, public IViewForms {
public:
    struct Forms {
        std::unique_ptr<frm_Comparison> comparison;
        std::unique_ptr<frm_CompAnalysisEAJPCP> analysisEAJPCP;
        std::unique_ptr<frm_CompAnalysisEACRCP> analysisEACRCP;
    };
    clsGUIComparisons();
    explicit clsGUIComparisons(Forms forms);
    // Lets go of the current analysis page, then releases the information page and the two
    // analysis pages in this order, without unloading them.
    ~clsGUIComparisons() override;
    clsGUIComparisons(const clsGUIComparisons&) = delete;
    clsGUIComparisons& operator=(const clsGUIComparisons&) = delete;

    // --- the view protocol
    // "info" shows the information page; "analysis" the current analysis page, or the "no
    // analysis" hint when the comparison has none. Another key shows nothing; the key is
    // remembered in every case.
    void NodeSelect(const std::string& sKey) override;
    // "Information" and "Analysis".
    void InitTreeView(QTreeWidget* tree) override;
    // The main window lets the forms load on first use: nothing here.
    void LoadForms() override {}
    // The remembered node ("info" when none), then that node selected in the tree.
    void ShowCurrentNode() override;
    // The project's strategies and the comparison to the information page; the analysis page
    // of the comparison's strategy type (1 early-life CRCP, 3 early-age JPCP) becomes current
    // and is bound; a comparison of another type has none.
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                        const std::shared_ptr<kv3dom::Project>& project,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override;
    // "CompareAnalyze": the differences, then the current analysis page's results, refreshed.
    void ButtonPress(const std::string& sKey) override;
    platform::automation::Variant GetPropValue(const std::string& sName) override;

    std::vector<IGUIForm*> loadedForms() const override;

    const std::string& sCurrentNode() const { return sCurrentNode_; }
    // The analysis page of the bound comparison; nullptr while there is none.
    ComparisonAnalysisForm* currentAnalysisForm() const { return currentAnalysis_; }
    frm_Comparison& comparisonForm() const { return *comparison_; }
    frm_CompAnalysisEAJPCP& analysisEAJPCPForm() const { return *analysisEAJPCP_; }
    frm_CompAnalysisEACRCP& analysisEACRCPForm() const { return *analysisEACRCP_; }

private:
    std::string sCurrentNode_;
    OwnedForm<frm_Comparison> comparison_;
    OwnedForm<frm_CompAnalysisEAJPCP> analysisEAJPCP_;
    OwnedForm<frm_CompAnalysisEACRCP> analysisEACRCP_;
    QPointer<ComparisonAnalysisForm> currentAnalysis_;
    QPointer<QTreeWidget> tree_;
};

}  // namespace kestravo3
