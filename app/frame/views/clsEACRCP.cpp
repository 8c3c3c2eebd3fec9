/*
 * Supplies the early-life CRCP view with its contents table, its forms and the binding of a
 * strategy's inputs and results to them. The constructor makes the forms, LoadForms loads them,
 * and SetFormClasses then hands one strategy's objects to them step by step. The base handles node
 * selection from the table and calls back into clearResults when the results flag is set False.
 * Several forms share one cement, PCC or environment object, so they work on the same data.
 */
#include "app/frame/views/clsEACRCP.h"

#include "app/views/design/frm_CRCPEnv.h"
#include "app/views/design/frm_DevInputs.h"
#include "app/views/design/frm_EAEnvironment.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/frm_SlabSupport.h"
#include "app/views/design/frm_Steel.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/materials/frm_Cement.h"
#include "app/views/materials/frm_EAConstruction.h"
#include "app/views/materials/frm_Maturity.h"
#include "app/views/materials/frm_PCCMix.h"
#include "app/views/materials/frm_PCCProperties.h"
#include "app/views/results/frm_AnalysisEACRCP.h"
#include "app/views/results/frm_AnalysisEvap.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategy.h"

namespace kestravo3 {
namespace {

using NE = NodeExpansion;

// Row order is the order of the tree. Each form name must equal the formTypeName() of a form made
// by the constructor, because the base finds forms by that text; a name without a match shows
// nothing. The key "stratinfo" has to stay, as the base selects it when no node is remembered.
// Fields not named in a row keep their defaults: no hint page, no analysis, no expansion and no
// dowel condition.
constexpr ContentsNode kTree[] = {
    {.key = "stratinfo",
     .caption = "Strategy Information",
     .image = "information",
     .parent = nullptr,
     .form = "frm_StrategyInfo"},
    {.key = "fdesign",
     .caption = "Design",
     .image = "geometry",
     .parent = nullptr,
     .form = nullptr,
     .hintPage = 3,
     .expansion = NE::AfterChildren},
    {.key = "geometry", .caption = "Geometry", .image = "ArrowBlue", .parent = "fdesign", .form = "frm_Geometry"},
    {.key = "steel", .caption = "Steel Design", .image = "ArrowBlue", .parent = "fdesign", .form = "frm_Steel"},
    {.key = "support", .caption = "Slab Support", .image = "ArrowBlue", .parent = "fdesign", .form = "frm_SlabSupport"},
    {.key = "fmat",
     .caption = "Materials and Mix Design",
     .image = "materials",
     .parent = nullptr,
     .form = nullptr,
     .hintPage = 4,
     .expansion = NE::WhenAdded},
    {.key = "cement", .caption = "Cement", .image = "ArrowBlue", .parent = "fmat", .form = "frm_Cement"},
    {.key = "pccmix", .caption = "PCC Mix", .image = "ArrowBlue", .parent = "fmat", .form = "frm_PCCMix"},
    {.key = "pccprop",
     .caption = "PCC Properties",
     .image = "ArrowBlue",
     .parent = "fmat",
     .form = "frm_PCCProperties"},
    {.key = "maturity", .caption = "Maturity Data", .image = "ArrowBlue", .parent = "fmat", .form = "frm_Maturity"},
    {.key = "construction",
     .caption = "Construction",
     .image = "construction",
     .parent = nullptr,
     .form = "frm_EAConstruction"},
    {.key = "env", .caption = "Environment", .image = "environment", .parent = nullptr, .form = "frm_EAEnvironment"},
    {.key = "envcrcp",
     .caption = "Post 72-hour Temperatures",
     .image = "environment",
     .parent = nullptr,
     .form = "frm_CRCPEnv"},
    {.key = "eacanalysis",
     .caption = "Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisEACRCP",
     .analysis = true},
    {.key = "analysisevap",
     .caption = "Evaporation Rate Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisEvap",
     .analysis = true},
};

// The strategy type every form of this view is told, whatever the strategy's own.
constexpr int32_t kCRCP = 1;

}  // namespace

// The base is constructed before the members, so makeForm can already add to its list of forms.
// Members are initialized in the order the header declares them, whatever the order here, so
// moving a field there changes the creation order and that of loadedForms. The end order names all
// fourteen forms: the evaporation and developer input forms first, then the other twelve in
// reverse order of creation. A new form needs a name in it too.
clsEACRCP::clsEACRCP()
    : StrategyViewBase(kTree,
                       {"frm_AnalysisEvap", "frm_DevInputs", "frm_Steel", "frm_AnalysisEACRCP", "frm_PCCMix",
                        "frm_CRCPEnv", "frm_EAEnvironment", "frm_Maturity", "frm_PCCProperties", "frm_Cement",
                        "frm_EAConstruction", "frm_Geometry", "frm_SlabSupport", "frm_StrategyInfo"},
                       true),
      frmAnalysisEvap(makeForm<frm_AnalysisEvap>()),
      frmDevInputs(makeForm<frm_DevInputs>()),
      frmStrategyInfo(makeForm<frm_StrategyInfo>()),
      frmSlabSupport(makeForm<frm_SlabSupport>()),
      frmGeometry(makeForm<frm_Geometry>()),
      frmEAConstruction(makeForm<frm_EAConstruction>()),
      frmCement(makeForm<frm_Cement>()),
      frmPCCProperties(makeForm<frm_PCCProperties>()),
      frmMaturity(makeForm<frm_Maturity>()),
      frmEAEnvironment(makeForm<frm_EAEnvironment>()),
      frmCRCPEnv(makeForm<frm_CRCPEnv>()),
      frmPCCMix(makeForm<frm_PCCMix>()),
      frmAnalysisEACRCP(makeForm<frm_AnalysisEACRCP>()),
      frmSteel(makeForm<frm_Steel>()) {}

clsEACRCP::~clsEACRCP() = default;

void clsEACRCP::LoadForms() {
    loadDesignForms(*frmSlabSupport, *frmStrategyInfo, *frmGeometry, kCRCP);
    loadForm(*frmEAConstruction);
    // Told after loading, as with the three design forms, and with this view's constant, not a
    // value read from a strategy.
    frmEAConstruction->SetStrategyType(kCRCP);
    loadForm(*frmCement);
    loadForm(*frmPCCProperties);
    frmPCCProperties->SetStrategyType(kCRCP);
    loadForm(*frmMaturity);
    loadForm(*frmEAEnvironment);
    loadForm(*frmCRCPEnv);
    loadForm(*frmPCCMix);
    loadForm(*frmAnalysisEACRCP);
    loadForm(*frmSteel);
    loadForm(*frmDevInputs);
    loadForm(*frmAnalysisEvap);
}

void clsEACRCP::SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                               const std::shared_ptr<kv3dom::Project>&, const std::shared_ptr<kv3dom::clsComparison>&) {
    // Without a strategy nothing is bound, and the forms, key and results flag stay as they were.
    if (!strategy) return;
    const kv3dom::clsStrategy& s = *strategy;
    const auto cement = objectAs<kv3dom::clsCement>(s.cement());
    // One PCC object goes to the properties, maturity and mix forms. An object of an unexpected
    // class becomes null here, and the steps below pass that null on.
    const auto pcc = objectAs<kv3dom::clsPCC>(s.pcc());
    const auto environment = objectAs<kv3dom::clsEAEnvironment>(s.eaEnvironment());
    const auto analysis = objectAs<kv3dom::clsAnalysisEACRCP>(s.analysisEACRCP());
    // The evaporation results belong to the analysis object, so a strategy without an analysis has
    // none to bind.
    const auto evap = analysis ? analysis->clsAnalysisEvapObject() : nullptr;
    bindDesignForms(s, *frmStrategyInfo, *frmDevInputs, *frmSlabSupport, *frmGeometry);
    bindStep("frm_EAConstruction.clsEAConstruction",
             [&] { frmEAConstruction->setClsEAConstruction(objectAs<kv3dom::clsEAConstruction>(s.eaConstruction())); });
    bindStep("frm_Cement.clsCement", [&] { frmCement->setClsCement(cement); });
    bindStep("frm_PCCProperties.clsPCC", [&] { frmPCCProperties->setClsPCC(pcc); });
    bindStep("frm_Maturity.clsPCC", [&] { frmMaturity->setClsPCC(pcc); });
    bindStep("frm_EAEnvironment.clsEAEnvironment", [&] { frmEAEnvironment->setClsEAEnvironment(environment); });
    bindStep("frm_CRCPEnv.clsEAEnvironment", [&] { frmCRCPEnv->setClsEAEnvironment(environment); });
    bindStep("frm_PCCMix.clsCement", [&] { frmPCCMix->setClsCement(cement); });
    bindStep("frm_PCCMix.clsPCC", [&] { frmPCCMix->setClsPCC(pcc); });
    bindStep("frm_Steel.clsSteel", [&] { frmSteel->setClsSteel(s.steel()); });
    // The analysis gets its chart before the form gets the analysis, and before finishBinding,
    // which may call clearResults and plot again. The step is recorded even when there is no
    // analysis.
    bindStep("clsAnalysisEACRCP.Chart", [&] {
        if (analysis) analysis->Chart(chartOf(*frmAnalysisEACRCP));
    });
    bindStep("frm_AnalysisEACRCP.SetAnalysis", [&] { frmAnalysisEACRCP->SetAnalysis(analysis); });
    bindEvaporation(evap, *frmAnalysisEvap);
    finishBinding(s);
}

// Reached from setBHasAnalysis(false), also while a strategy without results is being bound.
// Before the first binding the key is empty, so no strategy is found and nothing happens.
void clsEACRCP::clearResults() {
    const auto strategy = boundStrategy();
    if (!strategy) return;
    const auto analysis = objectAs<kv3dom::clsAnalysisEACRCP>(strategy->analysisEACRCP());
    if (!analysis) return;
    // Data first, then plot and summary, so that both are refreshed after the reset.
    analysis->InitData();
    analysis->Plot();
    frmAnalysisEACRCP->FillSummary();
    clearEvaporation(analysis->clsAnalysisEvapObject(), *frmAnalysisEvap);
}

}  // namespace kestravo3
