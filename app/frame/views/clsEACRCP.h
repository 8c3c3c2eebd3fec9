#pragma once
// The view of an early-life CRCP project's strategies: its contents tree, its fourteen child
// forms, the binding of a strategy's objects to them, and the results flag.
#include "app/frame/views/StrategyViewBase.h"

namespace kestravo3 {

class frm_StrategyInfo;
class frm_DevInputs;
class frm_SlabSupport;
class frm_Geometry;
class frm_Steel;
class frm_EAConstruction;
class frm_Cement;
class frm_PCCProperties;
class frm_Maturity;
class frm_PCCMix;
class frm_EAEnvironment;
class frm_CRCPEnv;
class frm_AnalysisEACRCP;
class frm_AnalysisEvap;

class clsEACRCP : public StrategyViewBase {
public:
    clsEACRCP();
    ~clsEACRCP() override;

    void LoadForms() override;
    void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                        const std::shared_ptr<kv3dom::Project>& project,
                        const std::shared_ptr<kv3dom::clsComparison>& comparison) override;

    frm_AnalysisEACRCP& analysisForm() const { return *frmAnalysisEACRCP; }
    frm_AnalysisEvap& evapForm() const { return *frmAnalysisEvap; }

protected:
    void clearResults() override;

private:
    frm_AnalysisEvap* frmAnalysisEvap;
    frm_DevInputs* frmDevInputs;
    frm_StrategyInfo* frmStrategyInfo;
    frm_SlabSupport* frmSlabSupport;
    frm_Geometry* frmGeometry;
    frm_EAConstruction* frmEAConstruction;
    frm_Cement* frmCement;
    frm_PCCProperties* frmPCCProperties;
    frm_Maturity* frmMaturity;
    frm_EAEnvironment* frmEAEnvironment;
    frm_CRCPEnv* frmCRCPEnv;
    frm_PCCMix* frmPCCMix;
    frm_AnalysisEACRCP* frmAnalysisEACRCP;
    frm_Steel* frmSteel;
};

}  // namespace kestravo3
