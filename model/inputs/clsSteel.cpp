/*
 * Derives the percentage of longitudinal steel from the bars and the slab thickness, and keeps the
 * steel grade copied into the CRCP results as a limit. Edits come in through afterChange and unit
 * changes through SetUnit; both lead to CalcPercentSteel or to a new grade limit. The thickness
 * belongs to the parent's geometry, which must exist before a calculation.
 */
#include "model/inputs/clsSteel.h"

#include "model/core/mod_Utility.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Format.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

constexpr int32_t UnitInches = 1;

// The number a value starts with (0 when it starts with none).
float leadingNumber(const Variant& v) {
    if (v.isNumberKind()) return v.toSingle();
    // Text without a leading number gives 0, which PercentSteelText turns into "N/A".
    if (v.isString()) return static_cast<float>(Val(v.text()));
    return 0;
}

float inInches(const Variant& value, int32_t iUnit) {
    return ConvertValue(DataTypeSingle, value, iUnit, UnitInches).toSingle();
}

}  // namespace

std::string PercentSteelText(float thicknessInches, float spacingInches, float mats, float size) {
    // Written as a negated test so that a NaN also ends in "N/A".
    if (!(spacingInches > 0 && thicknessInches > 0 && mats > 0 && size > 0)) return "N/A";
    // Index 1 is a 1/2 in bar; each index adds 1/8 in.
    const float d = static_cast<float>(0.125 * size + 0.375);
    // Bar area (pi * d^2 / 4 per bar) over the slab section that one spacing covers, in percent.
    // Size 3 is d = 0.75; one mat at 6 in spacing in a 10 in slab gives 176.715 / 240 = "0.736".
    const double percent =
        static_cast<double>(d) * d * mats * 3.1416 * 100 / (static_cast<double>(spacingInches) * 4 * thicknessInches);
    return FormatNumber(percent, "0.000");
}

clsSteel::clsSteel() : InputObject({.indexesNothing = true}) {}

void clsSteel::CalcPercentSteel() {
    if (iNumProperties() <= 0) return;
    const auto geometry = parent().geometry();
    if (!geometry) throw ComError(91, className(), "Object variable or With block variable not set");
    // Read afresh on each call, so a new thickness shows only after the next calculation.
    const tProperty thickness = geometry->GetPropUDT(sSlabThicknessNew);
    const tProperty& spacing = propertyAt(sLongBarSpacing);
    const std::string text = PercentSteelText(
        inInches(thickness.vValue, thickness.iUnit), inInches(spacing.vValue, spacing.iUnit),
        leadingNumber(propertyAt(sNumLongBarMats).vValue), leadingNumber(propertyAt(iLongBarSize).vValue));
    // afterChange ignores sPercentSteel, so storing the result does not start another calculation.
    SetPropValue(sPercentSteel, Variant(text));
}

void clsSteel::afterChange(int32_t id, const Variant& value, std::optional<int32_t>) {
    // Spacing and mats count when held as text, the bar size when held as a list index.
    if (((id == sLongBarSpacing || id == sNumLongBarMats) && isText(id)) || (id == iLongBarSize && !isText(id))) {
        CalcPercentSteel();
    } else if (id == sSteelGrade && isText(id)) {
        const DispatchPtr results = CRCPResults(parent());
        const int32_t limitUnit = CRCPLimitUnit(results, crcpLimits::sLimitGrade);
        // The limit has a unit of its own, so the grade is converted before it is stored.
        StoreCRCPLimit(results, crcpLimits::sLimitGrade,
                       ConvertValue(DataTypeString, value, propertyAt(id).iUnit, limitUnit));
    }
}

// Needed after a unit change, which does not pass through the grade branch of afterChange. iUnit
// must be the unit the stored grade is now in.
void clsSteel::mirrorGrade(int32_t iUnit) {
    const DispatchPtr results = CRCPResults(parent());
    const float converted =
        ConvertUnit(iUnit, CRCPLimitUnit(results, crcpLimits::sLimitGrade), propertyAt(sSteelGrade).vValue);
    StoreCRCPLimit(results, crcpLimits::sLimitGrade, Variant(converted));
}

void clsSteel::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    tProperty& p = propertyAt(ai_ID);
    // A bar size names its bar from the list of its unit system, whether the value is converted
    // or kept, so the size and the list always agree.
    const auto switchBarList = [&] {
        if (ai_ID == iLongBarSize || ai_ID == iTransverseBarSize)
            p.iLookupID = iNewUnit == UnitMetric ? sCRCPLongBarSizesMetric : sCRCPLongBarSizesEnglish;
    };
    if (bConvertValue) {
        // A failed conversion leaves the unit, the bar list and the grade limit as they were.
        if (!convertInto(ai_ID, iNewUnit)) return;
        // Listeners are told before iUnit changes, so during this event the property still reports
        // its old unit.
        raiseDataChange(ai_ID, p.vValue, nothing());
        switchBarList();
        p.iUnit = iNewUnit;
    } else {
        switchBarList();
        // Must come before CalcPercentSteel, which reads the spacing together with this unit. A
        // spacing of 6 that turns from inches into millimetres gives 25.4 times the percentage.
        p.iUnit = iNewUnit;
        // The spacing keeps its number, which now means the new unit.
        if (ai_ID == sLongBarSpacing || ai_ID == iLongBarSize || ai_ID == sNumLongBarMats) CalcPercentSteel();
        raiseDataChange(ai_ID, propertyAt(ai_ID).vValue, nothing());
    }
    // Reached by both branches, once the value and its unit agree.
    if (ai_ID == sSteelGrade) mirrorGrade(iNewUnit);
}

const MemberTable& clsSteel::memberTable() const {
    static const MemberTable table = commonInputMembers("clsSteel");
    return table;
}

}  // namespace kv3dom
