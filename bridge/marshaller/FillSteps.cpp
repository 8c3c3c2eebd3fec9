/*
 * Chooses which fill steps a run needs, puts them in order and runs each one inside the context's
 * trap. The steps are constants that pair a function with its event source and logging method, and
 * the list builders copy them into a vector according to the long-term flag. The steps share no
 * data directly: they communicate through the records in the context, which is why a later step
 * can depend on an earlier one. Post-processing is dispatched here too, by a step value.
 */
#include "bridge/marshaller/FillSteps.h"

#include "bridge/marshaller/PostProcessing.h"

namespace KV3WrapperZEHA {

// The lambda holds references to the context and the step, so the trap has to call it before
// returning; the order of the steps relies on that too.
void runFillStep(MarshalContext& context, const FillStep& step) {
    context.trap(step.source, kEventTypeDefault, step.with, [&] { step.run(context); });
}

namespace {

// The two general steps log through AddEvent2, the others through AddEvent.
constexpr FillStep kGeneralEA{"InputGeneralEA", LogWith::AddEvent2, &InputGeneralEA};
constexpr FillStep kGeneralLT{"InputGeneralLT", LogWith::AddEvent2, &InputGeneralLT};
constexpr FillStep kAnalysisInfoLT{"InputAnalysisinfoLT", LogWith::AddEvent, &InputAnalysisinfoLT};
constexpr FillStep kAnalysisInfoEA{"WrapperInputs.InputAnalysisInfoEA", LogWith::AddEvent, &InputAnalysisInfoEA};
constexpr FillStep kSlabSupport{"InputSlabSupport", LogWith::AddEvent, &InputSlabSupport};
constexpr FillStep kGeometryAndLayers{"InputGeometryAndLayers", LogWith::AddEvent, &InputGeometryAndLayers};
constexpr FillStep kMatGeneral{"InputMatGeneral", LogWith::AddEvent, &InputMatGeneral};
constexpr FillStep kMatAggregate{"InputMatAggregate", LogWith::AddEvent, &InputMatAggregate};
constexpr FillStep kMatCement{"InputMatCement", LogWith::AddEvent, &InputMatCement};
constexpr FillStep kMatPCCEA{"InputMatPCCEA", LogWith::AddEvent, &InputMatPCCEA};
constexpr FillStep kMatSBSG{"InputMatSBSG", LogWith::AddEvent, &InputMatSBSG};
constexpr FillStep kLTDistressThresholds{"InputLTDistressThresholds", LogWith::AddEvent, &InputLTDistressThresholds};
constexpr FillStep kTraffic{"InputTraffic", LogWith::AddEvent, &InputTraffic};
constexpr FillStep kEnvironment{"InputEnvironment", LogWith::AddEvent, &InputEnvironment};
constexpr FillStep kConstruction{"InputConstruction", LogWith::AddEvent, &InputConstruction};

}  // namespace

// The order matters: the long-term general step overrides what the early-age one wrote, the
// analysis information reads the analysis type, the support writes the subgrade modulus that
// the subgrade material keeps, the environment writes the construction hours before the rest
// of the construction record, and the traffic reads the slab thickness.
std::vector<FillStep> analysisFillSteps(const MarshalContext& context) {
    std::vector<FillStep> steps;
    // A long-term run still includes both early-age steps, with its own two placed between them.
    if (context.longTerm) steps = {kGeneralEA, kGeneralLT, kAnalysisInfoLT, kAnalysisInfoEA};
    else steps = {kGeneralEA, kAnalysisInfoEA};
    // Common to both kinds of run. The cement precedes the concrete because the concrete's mix
    // reads the cement type.
    steps.insert(steps.end(), {kSlabSupport, kGeometryAndLayers, kMatGeneral, kMatAggregate, kMatCement, kMatPCCEA,
                               kMatSBSG, kEnvironment, kConstruction});
    if (context.longTerm) steps.insert(steps.end(), {kLTDistressThresholds, kTraffic});
    return steps;
}

// A modulus prediction has no cement step, so InputMatPCCEA works with the cement type the records
// already hold.
std::vector<FillStep> modulusFillSteps(const MarshalContext&) { return {kMatAggregate, kMatPCCEA}; }

std::vector<FillStep> builtInFillSteps(const MarshalContext& context, FillList list) {
    // Every value other than Analysis gets the modulus list, so a new FillList value needs its own
    // branch.
    return list == FillList::Analysis ? analysisFillSteps(context) : modulusFillSteps(context);
}

void builtInPostProcessing(MarshalContext& context, PostStep step) {
    switch (step) {
    case PostStep::PersistEAJCPResults: PersistEAJCPResults(context); break;
    case PostStep::CheckThresholdHitsLTJPCP: CheckThresholdHitsLTJPCP(context); break;
    case PostStep::SetThresholdHitsLTJPCP: SetThresholdHitsLTJPCP(context); break;
    }
}

}  // namespace KV3WrapperZEHA
