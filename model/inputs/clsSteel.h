#pragma once
// The reinforcement of a continuously reinforced slab and its percentage of longitudinal steel.
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum eKV3PropsSteel : int32_t {
    sLongBarSpacing = 1,
    iLongBarSize = 2,
    sNumLongBarMats = 3,
    sTransverseBarSpacing = 4,
    iTransverseBarSize = 5,
    sSteelGrade = 6,
    sSteelModulus = 7,
    sSteelCTE = 8,
    sPercentSteel = 9,
};

class clsSteel : public InputObject {
public:
    clsSteel();
    void SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) override;
    // The percentage of longitudinal steel from the slab thickness, bar spacing, mats and bar
    // size, as "0.000" text or "N/A", set through SetPropValue; nothing for an empty table.
    void CalcPercentSteel();
    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;

private:
    void mirrorGrade(int32_t iUnit);
};

// The steel percentage text of the inputs in inches: "0.000", or "N/A" unless all are above 0.
std::string PercentSteelText(float thicknessInches, float spacingInches, float mats, float size);

}  // namespace kv3dom
