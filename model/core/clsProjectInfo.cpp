/*
 * Reads and writes the project's descriptive data by property id: a read returns the value held in
 * the property table, and a write goes through the base class's storeValue.
 */
#include "model/core/clsProjectInfo.h"

namespace kv3dom {

using namespace platform::automation;

Variant clsProjectInfo::GetPropValue(int32_t ai_ID, std::optional<int32_t>) const { return propertyAt(ai_ID).vValue; }

void clsProjectInfo::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    // storeValue's result gates the event, so a write for which it returns false stays silent; the
    // store comes first, so a listener that reads the property back finds its outcome.
    if (storeValue(ai_ID, Value)) raiseDataChange(ai_ID, Value, Variant());
}

const MemberTable& clsProjectInfo::memberTable() const {
    static const MemberTable table("clsProjectInfo", {
                                                         propertyMembers::iNumProperties,
                                                         propertyMembers::GetPropValue,
                                                         propertyMembers::SetPropValue,
                                                         propertyMembers::GetPropUDT,
                                                         propertyMembers::bAllowEventsGet,
                                                         propertyMembers::bAllowEventsLet,
                                                     });
    return table;
}

}  // namespace kv3dom
