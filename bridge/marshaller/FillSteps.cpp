#include "bridge/marshaller/FillSteps.h"

namespace KV3WrapperZEHA {

void runFillStep(MarshalContext& context, const FillStep& step) {
    context.trap(step.source, kEventTypeDefault, step.with, [&] { step.run(context); });
}

std::vector<FillStep> analysisFillSteps(const MarshalContext&) { return {}; }

std::vector<FillStep> modulusFillSteps(const MarshalContext&) { return {}; }

std::vector<FillStep> builtInFillSteps(const MarshalContext& context, FillList list) {
    return list == FillList::Analysis ? analysisFillSteps(context) : modulusFillSteps(context);
}

void builtInPostProcessing(MarshalContext&, PostStep) {}

}  // namespace KV3WrapperZEHA
