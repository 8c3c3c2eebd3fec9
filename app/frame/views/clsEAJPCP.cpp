/*
 * Supplies the early-age JPCP view with its contents table, its forms and the binding of a
 * strategy's inputs and results to them. One analysis object feeds three result pages: the main
 * analysis, the dowel analysis and, through the evaporation object it holds, the evaporation rate.
 * Whether the dowel analysis has a node depends on the geometry bound to the dowels form, so that
 * form must be bound before the tree is built or the binding is finished. As forms are bound,
 * events run between the steps.
 */
#include "app/frame/views/clsEAJPCP.h"

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/views/design/frm_DevInputs.h"
#include "app/views/design/frm_Dowels.h"
#include "app/views/design/frm_EAEnvironment.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/frm_SlabSupport.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/materials/frm_Cement.h"
#include "app/views/materials/frm_EAConstruction.h"
#include "app/views/materials/frm_Maturity.h"
#include "app/views/materials/frm_PCCMix.h"
#include "app/views/materials/frm_PCCProperties.h"
#include "app/views/results/frm_AnalysisDowel.h"
#include "app/views/results/frm_AnalysisEAJPCP.h"
#include "app/views/results/frm_AnalysisEvap.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsStrategy.h"

namespace kestravo3 {
namespace {

using NE = NodeExpansion;

// The "dowelanalysis" row is the one that depends on the geometry; InitTreeView leaves it out when
// dowels are not included. It has no parent, so leaving it out does not affect the expansion of a
// folder. The "dowels" input row is always present, which keeps the dowel form reachable when
// dowels are off.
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
    {.key = "dowels", .caption = "Dowels", .image = "ArrowBlue", .parent = "fdesign", .form = "frm_Dowels"},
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
    {.key = "eajanalysis",
     .caption = "Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisEAJPCP",
     .analysis = true},
    {.key = "analysisevap",
     .caption = "Evaporation Rate Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisEvap",
     .analysis = true},
    {.key = "dowelanalysis",
     .caption = "Dowel Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisDowel",
     .analysis = true,
     .dowelsOnly = true},
};

// The strategy type every form of this view is told, whatever the strategy's own.
constexpr int32_t kJPCP = 3;

}  // namespace

// Creation follows the order of the fields in the header, and each makeForm call adds to the
// base's list. The end order names the same fourteen forms: evaporation, dowel analysis, dowels
// and developer inputs first, then the other ten in reverse order of creation. Keep both in step
// when a form is added, since the destructor's passes go by the names.
clsEAJPCP::clsEAJPCP()
    : StrategyViewBase(kTree,
                       {"frm_AnalysisEvap", "frm_AnalysisDowel", "frm_Dowels", "frm_DevInputs", "frm_AnalysisEAJPCP",
                        "frm_PCCMix", "frm_EAEnvironment", "frm_Maturity", "frm_PCCProperties", "frm_Cement",
                        "frm_EAConstruction", "frm_Geometry", "frm_SlabSupport", "frm_StrategyInfo"},
                       true),
      frmAnalysisEvap(makeForm<frm_AnalysisEvap>()),
      frmDowels(makeForm<frm_Dowels>()),
      frmDevInputs(makeForm<frm_DevInputs>()),
      frmStrategyInfo(makeForm<frm_StrategyInfo>()),
      frmSlabSupport(makeForm<frm_SlabSupport>()),
      frmGeometry(makeForm<frm_Geometry>()),
      frmEAConstruction(makeForm<frm_EAConstruction>()),
      frmCement(makeForm<frm_Cement>()),
      frmPCCProperties(makeForm<frm_PCCProperties>()),
      frmMaturity(makeForm<frm_Maturity>()),
      frmEAEnvironment(makeForm<frm_EAEnvironment>()),
      frmPCCMix(makeForm<frm_PCCMix>()),
      frmAnalysisEAJPCP(makeForm<frm_AnalysisEAJPCP>()),
      frmAnalysisDowel(makeForm<frm_AnalysisDowel>()) {}

clsEAJPCP::~clsEAJPCP() = default;

void clsEAJPCP::LoadForms() {
    loadDesignForms(*frmSlabSupport, *frmStrategyInfo, *frmGeometry, kJPCP);
    loadForm(*frmDowels);
    loadForm(*frmEAConstruction);
    // Like the PCC properties form below, this form has its own setter for the type, called once
    // it is loaded.
    frmEAConstruction->SetStrategyType(kJPCP);
    loadForm(*frmCement);
    loadForm(*frmPCCProperties);
    frmPCCProperties->SetStrategyType(kJPCP);
    loadForm(*frmMaturity);
    loadForm(*frmEAEnvironment);
    loadForm(*frmPCCMix);
    loadForm(*frmAnalysisEAJPCP);
    loadForm(*frmDevInputs);
    loadForm(*frmAnalysisDowel);
    loadForm(*frmAnalysisEvap);
}

void clsEAJPCP::SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                               const std::shared_ptr<kv3dom::Project>&, const std::shared_ptr<kv3dom::clsComparison>&) {
    // A null strategy leaves the previous binding in place, including its key and results flag.
    if (!strategy) return;
    const kv3dom::clsStrategy& s = *strategy;
    const auto construction = objectAs<kv3dom::clsEAConstruction>(s.eaConstruction());
    const auto cement = objectAs<kv3dom::clsCement>(s.cement());
    const auto pcc = objectAs<kv3dom::clsPCC>(s.pcc());
    const auto analysis = objectAs<kv3dom::clsAnalysisEAJPCP>(s.analysisEAJPCP());
    const auto evap = analysis ? analysis->clsAnalysisEvapObject() : nullptr;
    // A full binding records 24 steps: four here, sixteen in this method, two for the evaporation
    // and two in finishBinding.
    bindDesignForms(s, *frmStrategyInfo, *frmDevInputs, *frmSlabSupport, *frmGeometry);
    // The dowels form gets the same geometry object as the geometry form. From this step on,
    // includesDowels answers for the new strategy, which finishBinding relies on.
    bindStep("frm_Dowels.clsGeometry", [&] { frmDowels->setClsGeometry(s.geometry()); });
    bindStep("frm_EAConstruction.clsEAConstruction", [&] { frmEAConstruction->setClsEAConstruction(construction); });
    bindStep("frm_Cement.clsCement", [&] { frmCement->setClsCement(cement); });
    bindStep("frm_PCCProperties.SetGeometry", [&] { frmPCCProperties->SetGeometry(s.geometry()); });
    bindStep("frm_PCCProperties.clsPCC", [&] { frmPCCProperties->setClsPCC(pcc); });
    bindStep("frm_Maturity.clsPCC", [&] { frmMaturity->setClsPCC(pcc); });
    bindStep("frm_EAEnvironment.clsEAConstruction",
             [&] { frmEAEnvironment->setClsEAConstruction(s.eaConstruction()); });
    bindStep("frm_EAEnvironment.clsEAEnvironment",
             [&] { frmEAEnvironment->setClsEAEnvironment(objectAs<kv3dom::clsEAEnvironment>(s.eaEnvironment())); });
    bindStep("frm_PCCMix.clsCement", [&] { frmPCCMix->setClsCement(cement); });
    bindStep("frm_PCCMix.clsPCC", [&] { frmPCCMix->setClsPCC(pcc); });
    bindStep("frm_AnalysisEAJPCP.clsEAConstruction", [&] { frmAnalysisEAJPCP->setClsEAConstruction(construction); });
    // The main chart and the dowel chart are attached to the same analysis object by separate
    // calls, each before the page that shows it is given the analysis. Both must be attached
    // before finishBinding, because clearResults plots to them.
    bindStep("clsAnalysisEAJPCP.Chart", [&] {
        if (analysis) analysis->Chart(chartOf(*frmAnalysisEAJPCP));
    });
    bindStep("frm_AnalysisEAJPCP.clsAnalysisEAJPCP", [&] { frmAnalysisEAJPCP->setClsAnalysisEAJPCP(analysis); });
    bindStep("frm_AnalysisDowel.clsEAConstruction", [&] { frmAnalysisDowel->setClsEAConstruction(construction); });
    bindStep("clsAnalysisEAJPCP.ChartDowel", [&] {
        if (analysis) analysis->ChartDowel(chartOf(*frmAnalysisDowel));
    });
    bindStep("frm_AnalysisDowel.clsAnalysisEAJPCP", [&] { frmAnalysisDowel->setClsAnalysisEAJPCP(analysis); });
    bindEvaporation(evap, *frmAnalysisEvap);
    finishBinding(s);
}

// Read from the form's bound geometry at each call, so a changed setting counts at the next query.
// An existing tree is not changed by this; its dowel node appears or goes when InitTreeView runs
// again. Before the first binding there is no geometry and the answer is false.
bool clsEAJPCP::includesDowels() const {
    const auto& geometry = frmDowels->clsGeometry();
    return geometry && geometry->GetPropValue(kv3dom::bIncludeDowels).toBoolean();
}

// Runs when the results flag is set False, and does nothing without a bound strategy or an
// analysis of the expected class.
void clsEAJPCP::clearResults() {
    const auto strategy = boundStrategy();
    if (!strategy) return;
    const auto analysis = objectAs<kv3dom::clsAnalysisEAJPCP>(strategy->analysisEAJPCP());
    if (!analysis) return;
    // Without program options the charts are drawn filled. The same value goes to the chart's
    // setup and to the plotting, so the two agree.
    const bool fill = gOptions ? gOptions->bEAJPCPFill() : true;
    analysis->InitAnalysisChart(fill);
    // The data is reset before either plot is drawn, as PlotAll and PlotAllDowel work on the same
    // analysis object.
    analysis->InitData();
    analysis->PlotAll(fill, std::nullopt);
    frmAnalysisEAJPCP->grdAnalysis().ClearText(1, 2);
    frmAnalysisEAJPCP->UpdateXAxis();
    frmAnalysisEAJPCP->setXPointProgress(0);
    // The dowel page is refreshed even when the geometry has no dowels, so it does not keep an
    // earlier strategy's results.
    analysis->PlotAllDowel();
    frmAnalysisDowel->FillResultsGrid();
    frmAnalysisDowel->UpdateXAxis();
    clearEvaporation(analysis->clsAnalysisEvapObject(), *frmAnalysisEvap);
}

}  // namespace kestravo3
