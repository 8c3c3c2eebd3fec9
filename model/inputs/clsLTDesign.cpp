/*
 * Holds the load-transfer inputs of a strategy and leaves storing and raising to the base class.
 * Its own part is the choice of size list: after a unit change, the dowel and tie bar properties
 * point at the metric or the English list.
 */
#include "model/inputs/clsLTDesign.h"

#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;

clsLTDesign::clsLTDesign() : InputObject({.raiseOnEveryCall = true}) {}

void clsLTDesign::afterUnit(int32_t id, int32_t iNewUnit, bool) {
    const bool metric = iNewUnit == UnitMetric;
    // Only UnitMetric selects the metric list; another unit falls back to the English one. The
    // lookup id alone changes here, while the selected size stays as it is.
    if (id == iDowelSize) propertyAt(id).iLookupID = metric ? sDowelSizesMetric : sDowelSizesEnglish;
    if (id == iTieBarSize) propertyAt(id).iLookupID = metric ? sTieBarSizesMetric : sTieBarSizesEnglish;
}

const MemberTable& clsLTDesign::memberTable() const {
    static const MemberTable table("clsLTDesign", {
                                                      propertyMembers::iNumProperties,
                                                      propertyMembers::GetPropValue,
                                                      propertyMembers::SetPropValue,
                                                      propertyMembers::GetPropUDT,
                                                      propertyMembers::bAllowEventsGet,
                                                      propertyMembers::bAllowEventsLet,
                                                      propertyMembers::SetUnit,
                                                  });
    return table;
}

}  // namespace kv3dom
