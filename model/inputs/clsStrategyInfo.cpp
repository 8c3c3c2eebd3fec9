/*
 * Has the strategy's load spectra estimated again when the base key, the comparison key or the
 * minimum PSI changes, since the conversion reads all three.
 */
#include "model/inputs/clsStrategyInfo.h"

#include "model/inputs/clsStrategy.h"

namespace kv3dom {

using namespace platform::automation;

clsStrategyInfo::clsStrategyInfo() : InputObject({.unitEvent = InputObjectRules::UnitEvent::EveryCall}) {}

void clsStrategyInfo::afterChange(int32_t id, const Variant&, std::optional<int32_t>) {
    if ((id == sEAStrategyKeyBase || id == sEAStrategyKeyComparison || id == sMinPSI) && isText(id)) {
        const auto traffic = parent().trafficLoading();
        // An empty traffic slot ends the call with error 91 instead of leaving the spectra
        // silently outdated.
        if (!traffic) throw ComError(91, className(), "Object variable or With block variable not set");
        traffic->invoke("EstimateTraffic", CallKind::Method);
    }
}

const MemberTable& clsStrategyInfo::memberTable() const {
    static const MemberTable table = commonInputMembers("clsStrategyInfo");
    return table;
}

}  // namespace kv3dom
