#pragma once
// A strategy's general information: engineer, dates, reliability, the long-term base and
// comparison strategies and the distress thresholds.
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsStrategyInfo : int32_t {
    sEngineerName = 1,
    dAnalysisDate = 2,
    sReliability = 3,
    sStrategyComments = 4,  // sComments
    sAnalysisPeriod = 6,
    sEAStrategyKeyBase = 9,
    sEAStrategyKeyComparison = 10,
    sMaxJointFaulting = 11,
    sMaxJointSpalling = 12,
    sMaxCornerCracking = 13,
    sMaxTransverseCracking = 14,
    sMaxLongCracking = 15,
    sMaxIRI = 16,
    sMinPSI = 17,
    sInitialIRI = 18,
    bBuiltInCurlingSwitch = 19,
};

class clsStrategyInfo : public InputObject {
public:
    clsStrategyInfo();
    const platform::automation::MemberTable& memberTable() const override;

protected:
    // A changed text-typed key (9, 10) or minimum PSI (17) estimates the traffic again.
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;
};

}  // namespace kv3dom
