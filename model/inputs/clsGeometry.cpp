/*
 * Keeps what depends on a strategy's geometry in step with it. After a value or unit change, the
 * base class's hooks afterChange and afterUnit recompute the steel percentage for the new slab
 * thickness, or copy a crack limit into the early-life CRCP results. The copy goes one way, from
 * geometry to results, by late-bound calls on the results object, and the number is brought into
 * the unit that the limit itself holds.
 */
#include "model/inputs/clsGeometry.h"

#include "model/core/mod_Utility.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategy.h"

namespace kv3dom {

using namespace platform::automation;

DispatchPtr CRCPResults(clsStrategy& strategy) {
    DispatchPtr results = strategy.analysisEACRCP();
    if (!results) throw ComError(91, "clsStrategy", "Object variable or With block variable not set");
    return results;
}

int32_t CRCPLimitUnit(const DispatchPtr& results, int32_t limitId) {
    return results->invoke("GetPropUDT", CallKind::Method, {Arg(limitId)}).recordAs<tProperty>().iUnit;
}

void StoreCRCPLimit(const DispatchPtr& results, int32_t limitId, const Variant& value) {
    results->invoke("SetPropValue", CallKind::Method, {Arg(limitId), Arg(value)});
}

clsGeometry::clsGeometry() : InputObject({}) {}

int32_t mirroredCrackLimit(int32_t geometryId) {
    switch (geometryId) {
    case sCrackSpacingMin: return crcpLimits::sLimitCrackSpacingMin;
    case sCrackSpacingMax: return crcpLimits::sLimitCrackSpacingMax;
    case sCrackWidthMax: return crcpLimits::sLimitCrackWidth;
    default: return 0;
    }
}

void WriteCRCPLimit(clsStrategy& strategy, int32_t limitId, const Variant& value, int32_t fromUnit) {
    const DispatchPtr results = CRCPResults(strategy);
    // The limit's unit is read from the results at each write, so a unit changed there in the
    // meantime is respected. A unit of 0 on either side means nothing to convert, and the value
    // goes over as given.
    const int32_t limitUnit = CRCPLimitUnit(results, limitId);
    // A limit held in another unit gets the number in its own unit, never the source's number.
    if (fromUnit != 0 && limitUnit != 0 && fromUnit != limitUnit)
        StoreCRCPLimit(results, limitId, Variant(ConvertUnit(fromUnit, limitUnit, value)));
    else StoreCRCPLimit(results, limitId, value);
}

void clsGeometry::afterChange(int32_t id, const Variant& value, std::optional<int32_t>) {
    if (!isText(id)) return;
    if (id == sSlabThicknessNew) {
        if (auto steel = parent().steel()) steel->CalcPercentSteel();
    } else if (const int32_t limit = mirroredCrackLimit(id)) {
        WriteCRCPLimit(parent(), limit, value, propertyAt(id).iUnit);
    }
}

void clsGeometry::afterUnit(int32_t id, int32_t iNewUnit, bool) {
    if (id == sSlabThicknessNew) {
        if (auto steel = parent().steel()) steel->CalcPercentSteel();
    } else if (const int32_t limit = mirroredCrackLimit(id)) {
        const DispatchPtr results = CRCPResults(parent());
        // The stored value is read as being in the new unit, whether it was converted or only
        // relabelled, so a mere relabelling also changes the number held by the limit.
        const float converted = ConvertUnit(iNewUnit, CRCPLimitUnit(results, limit), propertyAt(id).vValue);
        StoreCRCPLimit(results, limit, Variant(converted));
    } else if (id == iEADowelSize) {
        propertyAt(id).iLookupID = iNewUnit == UnitUSCS ? sDowelSizesEnglish : sDowelSizesMetric;
    }
}

const MemberTable& clsGeometry::memberTable() const {
    static const MemberTable table = commonInputMembers("clsGeometry");
    return table;
}

}  // namespace kv3dom
