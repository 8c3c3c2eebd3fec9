#pragma once
// The load-transfer design of a long-term strategy: device, tie bars, dowels and saw-cut depth.
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsLTDesign : int32_t {
    iLTDevice = 5,
    iTieBarSize = 6,
    sTieBarSpacing = 7,
    iDowelSize = 9,
    sDowelSpacing = 10,
    sTieBarModulus = 13,
    sTransverseSawcutDepth = 14,
};

class clsLTDesign : public InputObject {
public:
    // Raises on every SetPropValue; stores only a change.
    clsLTDesign();
    const platform::automation::MemberTable& memberTable() const override;

protected:
    // The tie bar and dowel size lists follow the unit system.
    void afterUnit(int32_t id, int32_t iNewUnit, bool bConvertValue) override;
};

}  // namespace kv3dom
