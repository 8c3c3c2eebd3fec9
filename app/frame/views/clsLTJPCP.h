#pragma once
// The view of a JPCP project's long-term strategies: its contents tree, its eight child forms,
// the binding of a strategy's objects (and the project's strategies) to them, the results
// flag and the analysis run's commands.
#include "app/frame/views/StrategyViewBase.h"

namespace kestravo3 {

class frm_DevInputs;
class frm_LTStrategyInfo;
class frm_LTDistress;
class frm_LTLoadTransferDesign;
class frm_TLGeneral;
class frm_TLGrowth;
class frm_TLSpectra;
class frm_AnalysisLTJPCP;

class clsLTJPCP : public StrategyViewBase {
public:
    clsLTJPCP();
    ~clsLTJPCP() override;

    void LoadForms() override;
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                        const std::shared_ptr<kv3dom::Project>& project,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override;
    // "AnalysisDone": the results into the analysis page; "Cancel": its point count restarts.
    void ButtonPress(const std::string& sKey) override;

    frm_AnalysisLTJPCP& analysisForm() const { return *frmAnalysisLTJPCP; }
    frm_TLSpectra& spectraForm() const { return *frmTLSpectra; }

protected:
    void clearResults() override;
    void prepareNode(const ContentsNode& node) override;

private:
    frm_DevInputs* frmDevInputs;
    frm_LTStrategyInfo* frmLTStrategyInfo;
    frm_LTDistress* frmLTDistress;
    frm_LTLoadTransferDesign* frmLTLoadTransferDesign;
    frm_TLGeneral* frmTLGeneral;
    frm_TLGrowth* frmTLGrowth;
    frm_TLSpectra* frmTLSpectra;
    frm_AnalysisLTJPCP* frmAnalysisLTJPCP;
};

}  // namespace kestravo3
