#pragma once
// The fill steps of the input stage in the order they run, and the post-processing after an
// engine run. Each step writes its records from the strategy's input objects and traps its own
// failures under its source.
#include <functional>
#include <string_view>
#include <vector>

#include "bridge/marshaller/Export.h"
#include "bridge/marshaller/MarshalContext.h"

namespace KV3WrapperZEHA {

struct FillStep {
    std::string_view source;  // the step's name in its events
    LogWith with;
    void (*run)(MarshalContext&);
};

// The fill steps; each reads the context's strategies and flags and writes its records.
KV3WRAPPERZEHA_API void InputGeneralEA(MarshalContext& context);
KV3WRAPPERZEHA_API void InputGeneralLT(MarshalContext& context);
KV3WRAPPERZEHA_API void InputAnalysisInfoEA(MarshalContext& context);
KV3WRAPPERZEHA_API void InputAnalysisinfoLT(MarshalContext& context);
KV3WRAPPERZEHA_API void InputSlabSupport(MarshalContext& context);
KV3WRAPPERZEHA_API void InputGeometryAndLayers(MarshalContext& context);
KV3WRAPPERZEHA_API void InputMatGeneral(MarshalContext& context);
KV3WRAPPERZEHA_API void InputMatAggregate(MarshalContext& context);
KV3WRAPPERZEHA_API void InputMatCement(MarshalContext& context);
KV3WRAPPERZEHA_API void InputMatPCCEA(MarshalContext& context);
KV3WRAPPERZEHA_API void InputMatSBSG(MarshalContext& context);
KV3WRAPPERZEHA_API void InputLTDistressThresholds(MarshalContext& context);
KV3WRAPPERZEHA_API void InputTraffic(MarshalContext& context);
KV3WRAPPERZEHA_API void InputEnvironment(MarshalContext& context);
KV3WRAPPERZEHA_API void InputConstruction(MarshalContext& context);

// Runs one step inside its trap.
KV3WRAPPERZEHA_API void runFillStep(MarshalContext& context, const FillStep& step);

// The steps of an analysis run (by the context's run flags) and of a modulus prediction.
KV3WRAPPERZEHA_API std::vector<FillStep> analysisFillSteps(const MarshalContext& context);
KV3WRAPPERZEHA_API std::vector<FillStep> modulusFillSteps(const MarshalContext& context);

enum class FillList { Analysis, ModulusPrediction };
using FillStepProvider = std::function<std::vector<FillStep>(const MarshalContext&, FillList)>;
KV3WRAPPERZEHA_API std::vector<FillStep> builtInFillSteps(const MarshalContext& context, FillList list);

// What runs after an engine run.
enum class PostStep { PersistEAJCPResults, CheckThresholdHitsLTJPCP, SetThresholdHitsLTJPCP };
using PostProcessor = std::function<void(MarshalContext&, PostStep)>;
KV3WRAPPERZEHA_API void builtInPostProcessing(MarshalContext& context, PostStep step);

}  // namespace KV3WrapperZEHA
