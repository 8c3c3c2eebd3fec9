/*
 * Describes the long-term JPCP strategy pages as a table of tree nodes and connects eight forms to
 * the objects of a strategy. The constructor passes the table and the form names to
 * StrategyViewBase and makes the forms; LoadForms loads them, and SetFormClasses binds them in
 * named steps that end with finishBinding. The remaining methods act on forms made here:
 * prepareNode sets the axle type for a node, ButtonPress handles the commands of a run, and
 * clearResults resets the analysis object and its page.
 */
#include "app/frame/views/clsLTJPCP.h"

#include "app/views/design/frm_DevInputs.h"
#include "app/views/materials/frm_LTDistress.h"
#include "app/views/materials/frm_LTLoadTransferDesign.h"
#include "app/views/materials/frm_LTStrategyInfo.h"
#include "app/views/materials/frm_TLAxleLoads.h"
#include "app/views/materials/frm_TLGeneral.h"
#include "app/views/materials/frm_TLGrowth.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "model/core/Project.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsLTDesign.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {
namespace {

// Children name their parent by key, and "ftraffic" stands before the rows that refer to it. That
// row has no form of its own but a hint page number. The three axle rows share frm_TLSpectra and
// differ in axleType, 1 to 3. The form strings must agree with the names given to the base
// constructor. frm_DevInputs has no row here, although it is made, loaded and bound like the
// others.
constexpr ContentsNode kTree[] = {
    {.key = "stratinfo",
     .caption = "Strategy Information",
     .image = "information",
     .parent = nullptr,
     .form = "frm_LTStrategyInfo"},
    {.key = "distress",
     .caption = "Performance Parameters",
     .image = "general",
     .parent = nullptr,
     .form = "frm_LTDistress"},
    {.key = "ltdesign",
     .caption = "Joint Design",
     .image = "geometry",
     .parent = nullptr,
     .form = "frm_LTLoadTransferDesign"},
    {.key = "ftraffic",
     .caption = "Traffic Loading",
     .image = "traffic",
     .parent = nullptr,
     .form = nullptr,
     .hintPage = 5,
     .expansion = NodeExpansion::AfterChildren},
    {.key = "trafficgeneral",
     .caption = "General",
     .image = "ArrowBlue",
     .parent = "ftraffic",
     .form = "frm_TLGeneral"},
    {.key = "singleaxle",
     .caption = "Single Axle Load",
     .image = "ArrowBlue",
     .parent = "ftraffic",
     .form = "frm_TLSpectra",
     .axleType = 1},
    {.key = "tandemaxle",
     .caption = "Tandem Axle Load",
     .image = "ArrowBlue",
     .parent = "ftraffic",
     .form = "frm_TLSpectra",
     .axleType = 2},
    {.key = "tridemaxle",
     .caption = "Tridem Axle Load",
     .image = "ArrowBlue",
     .parent = "ftraffic",
     .form = "frm_TLSpectra",
     .axleType = 3},
    {.key = "trafficgrowth",
     .caption = "Growth Rate",
     .image = "ArrowBlue",
     .parent = "ftraffic",
     .form = "frm_TLGrowth"},
    {.key = "ltjanalysis",
     .caption = "Analysis",
     .image = "ArrowGreen",
     .parent = nullptr,
     .form = "frm_AnalysisLTJPCP",
     .analysis = true},
};

}  // namespace

// The eight names listed for the base are those of the eight forms made below, so a new form needs
// an entry in both places, and also in LoadForms and SetFormClasses if it is to be loaded and
// bound with the rest. The members are plain pointers, which this class does not delete.
clsLTJPCP::clsLTJPCP()
    : StrategyViewBase(kTree,
                       {"frm_AnalysisLTJPCP", "frm_DevInputs", "frm_TLSpectra", "frm_TLGrowth", "frm_TLGeneral",
                        "frm_LTLoadTransferDesign", "frm_LTDistress", "frm_LTStrategyInfo"},
                       false),
      frmDevInputs(makeForm<frm_DevInputs>()),
      frmLTStrategyInfo(makeForm<frm_LTStrategyInfo>()),
      frmLTDistress(makeForm<frm_LTDistress>()),
      frmLTLoadTransferDesign(makeForm<frm_LTLoadTransferDesign>()),
      frmTLGeneral(makeForm<frm_TLGeneral>()),
      frmTLGrowth(makeForm<frm_TLGrowth>()),
      frmTLSpectra(makeForm<frm_TLSpectra>()),
      frmAnalysisLTJPCP(makeForm<frm_AnalysisLTJPCP>()) {}

clsLTJPCP::~clsLTJPCP() = default;

void clsLTJPCP::LoadForms() {
    for (ChildForm* form :
         std::initializer_list<ChildForm*>{frmLTStrategyInfo, frmLTDistress, frmLTLoadTransferDesign, frmTLGeneral,
                                           frmTLGrowth, frmTLSpectra, frmDevInputs, frmAnalysisLTJPCP}) {
        loadForm(*form);
        // Lets pending events run after each form, before the next one is loaded.
        platform::system::yieldEvents();
    }
}

void clsLTJPCP::SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                               const std::shared_ptr<kv3dom::Project>& project,
                               const std::shared_ptr<kv3dom::clsComparison>&) {
    // Without a strategy no step runs, so the forms keep their earlier binding. A missing project
    // is different: the strategy is still bound, with a null strategies collection.
    if (!strategy) return;
    const kv3dom::clsStrategy& s = *strategy;
    const auto strategies = project ? project->colStrategies() : nullptr;
    const auto info = s.strategyInfo();
    const auto traffic = objectAs<kv3dom::clsTrafficLoading>(s.trafficLoading());
    const auto analysis = objectAs<kv3dom::clsAnalysisLTJPCP>(s.analysisLTJPCP());
    // The lambdas capture the locals by reference, so a step has to run before this method
    // returns; keeping one for later would leave dangling references.
    bindStep("frm_LTStrategyInfo.colStrategies", [&] { frmLTStrategyInfo->setColStrategies(strategies); });
    bindStep("frm_LTStrategyInfo.clsStrategyInfo", [&] { frmLTStrategyInfo->setClsStrategyInfo(info); });
    bindStep("frm_DevInputs.clsDevInputs",
             [&] { frmDevInputs->setClsDevInputs(objectAs<kv3dom::clsDevInputs>(s.devInputs())); });
    bindStep("frm_LTDistress.clsStrategyInfo", [&] { frmLTDistress->setClsStrategyInfo(info); });
    bindStep("frm_LTLoadTransferDesign.clsLTDesign",
             [&] { frmLTLoadTransferDesign->setClsLTDesign(objectAs<kv3dom::clsLTDesign>(s.ltDesign())); });
    bindStep("frm_TLGeneral.clsTrafficLoading", [&] { frmTLGeneral->setClsTrafficLoading(traffic); });
    bindStep("frm_TLGrowth.clsTrafficLoading", [&] { frmTLGrowth->setClsTrafficLoading(traffic); });
    bindStep("frm_TLGrowth.clsStrategyInfo", [&] { frmTLGrowth->setClsStrategyInfo(info); });
    bindStep("frm_TLSpectra.clsTrafficLoading", [&] { frmTLSpectra->setClsTrafficLoading(traffic); });
    // The analysis object receives the page's chart before the page receives the analysis object
    // two steps below. With no analysis object this step does nothing, while the page is still
    // given the null pointer.
    bindStep("clsAnalysisLTJPCP.Chart", [&] {
        if (analysis) analysis->Chart(chartOf(*frmAnalysisLTJPCP));
    });
    bindStep("frm_AnalysisLTJPCP.colStrategies", [&] { frmAnalysisLTJPCP->setColStrategies(strategies); });
    bindStep("frm_AnalysisLTJPCP.clsAnalysisLTJPCP", [&] { frmAnalysisLTJPCP->setClsAnalysisLTJPCP(analysis); });
    // Comes after the last step, when the forms have been handed this strategy's objects.
    finishBinding(s);
}

void clsLTJPCP::ButtonPress(const std::string& sKey) {
    if (sKey == "AnalysisDone") frmAnalysisLTJPCP->ShowResults(true);
    else if (sKey == "Cancel") frmAnalysisLTJPCP->setXPointProgress(0);
}

void clsLTJPCP::prepareNode(const ContentsNode& node) {
    // One form serves three nodes, so its axle type has to be set for the node being prepared:
    // "tandemaxle" sets 2. Nodes with a zero axleType leave the form alone.
    if (node.axleType) frmTLSpectra->SetAxleType(node.axleType);
}

void clsLTJPCP::clearResults() {
    const auto strategy = boundStrategy();
    // With no bound strategy the page is left as it is, too.
    if (!strategy) return;
    if (const auto analysis = objectAs<kv3dom::clsAnalysisLTJPCP>(strategy->analysisLTJPCP())) {
        // InitData comes before PlotAll, so that the plots are redrawn after the data has been
        // reset and not from the old results.
        analysis->InitData();
        analysis->PlotAll();
    }
    // Runs even if the strategy has no analysis object, so the page does not depend on one to be
    // cleared.
    frmAnalysisLTJPCP->ClearResults();
}

}  // namespace kestravo3
