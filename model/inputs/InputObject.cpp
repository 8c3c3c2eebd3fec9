/*
 * Carries out the property writes and unit changes of the input objects, with the order of steps
 * chosen by rules_. A write goes through a store step, and whether it counts as a change decides
 * on the event and on the hook that a derived class overrides. A unit change converts first, so a
 * failed conversion leaves before the unit is recorded, the event raised or afterUnit run.
 */
#include "model/inputs/InputObject.h"

#include <algorithm>

#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;

Variant InputObject::GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex) const {
    if (!rules_.hasArrays) return propertyAt(ai_ID).vValue;
    return PropertyTableObject::GetPropValue(ai_ID, iIndex);
}

void InputObject::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex) {
    // A missing index becomes -1, which takes the scalar path and is also what the scalar event
    // carries unless indexesNothing is set.
    const int32_t index = iIndex.value_or(-1);
    if (rules_.hasArrays && index >= 0) {
        checkElement(ai_ID, index);
        // Stays true for elementAlwaysRaises, which compares nothing, so that path runs the
        // follow-up and raises even when the same value is written again.
        bool changed = true;
        if (rules_.elementAlwaysRaises) SetArrayElementValue(arrayAt(ai_ID), index, propertyAt(ai_ID).iDataType, Value);
        else changed = storeElement(ai_ID, index, Value);
        if (changed) afterElementChange(ai_ID, index);
        if (changed || rules_.elementRaisesEveryCall) raiseDataChange(ai_ID, Value, Variant(index));
        return;
    }
    const bool changed = storeValue(ai_ID, Value);
    if (changed || rules_.raiseOnEveryCall)
        raiseDataChange(ai_ID, Value, rules_.indexesNothing ? nothing() : Variant(index));
    if (changed) afterChange(ai_ID, Value, iIndex);
}

bool InputObject::convertInto(int32_t id, int32_t iNewUnit) {
    tProperty& p = propertyAt(id);
    if (p.bIsArray) {
        // The array routine records the unit itself; it is put back for the caller to record.
        const int32_t old = p.iUnit;
        if (!ConvertPropValueArray(p, arrayAt(id), iNewUnit)) return false;
        // With WhenConverting the event comes before the unit is recorded, so its listeners must
        // still find the old unit here.
        p.iUnit = old;
        return true;
    }
    return ConvertPropValue(p, iNewUnit);
}

void InputObject::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    propertyAt(ai_ID);  // an id outside the table raises before anything changes
    // Read at the moment of raising, so a scalar's event carries the converted value; an array's
    // event carries a default Variant.
    auto eventValue = [&] { return propertyAt(ai_ID).bIsArray ? Variant() : propertyAt(ai_ID).vValue; };
    if (rules_.unitEvent == InputObjectRules::UnitEvent::EveryCall) {
        if (bConvertValue && (!propertyAt(ai_ID).bIsArray || rules_.convertsArrays) && !convertInto(ai_ID, iNewUnit))
            return;
        propertyAt(ai_ID).iUnit = iNewUnit;
        raiseDataChange(ai_ID, eventValue(), nothing());
    } else {
        if (bConvertValue && (!propertyAt(ai_ID).bIsArray || rules_.convertsArrays)) {
            if (!convertInto(ai_ID, iNewUnit)) return;
            raiseDataChange(ai_ID, eventValue(), nothing());
        }
        propertyAt(ai_ID).iUnit = iNewUnit;
    }
    afterUnit(ai_ID, iNewUnit, bConvertValue);
}

void InputObject::checkElement(int32_t id, int32_t iIndex) const {
    // With three elements 0 to 2 pass and 3 raises; an empty array raises for every index.
    if (iIndex < 0 || iIndex >= arrayAt(id).iNumElements)
        throw ComError(errors::SubscriptOutOfRange, className(), "Subscript out of range");
}

void ResizeKeepingValues(tArray& values, int32_t iDataType, int32_t n) {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    switch (iDataType) {
    case DataTypeInteger: values.iInteger.resize(size); break;
    case DataTypeLong: values.iLong.resize(size); break;
    case DataTypeSingle: values.xSingle.resize(size); break;
    case DataTypeDouble: values.xDouble.resize(size); break;
    case DataTypeDate: values.dDate.resize(size); break;
    case DataTypeString: values.sString.resize(size); break;
    case DataTypeByte: values.iByte.resize(size); break;
    default: break;
    }
    values.iStringID.resize(size);
    values.iNumElements = static_cast<int32_t>(size);
    // An empty array has -1 for both bounds, so a loop from 0 to iUpperBound does not run; n = 3
    // gives 0 and 2, and a negative n counts as 0.
    values.iLowerBound = size ? 0 : -1;
    values.iUpperBound = static_cast<int32_t>(size) - 1;
}

MemberTable arrayInputMembers(std::string className, std::initializer_list<Member> own) {
    std::vector<Member> members = {
        propertyMembers::iNumProperties,  propertyMembers::GetPropValue, propertyMembers::SetPropValue,
        propertyMembers::GetPropUDT,      propertyMembers::GetArrayUDT,  propertyMembers::bAllowEventsGet,
        propertyMembers::bAllowEventsLet,
    };
    members.insert(members.end(), own.begin(), own.end());
    return MemberTable(std::move(className), std::move(members));
}

clsStrategy& InputObject::parent() const {
    auto p = parent_.lock();
    if (!p) throw ComError(91, className(), "Object variable or With block variable not set");
    // The local pointer is released on return, so the reference is good only while another owner
    // keeps the strategy alive.
    return *p;
}

int32_t InputObject::dataTypeOf(int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= properties_.size()) return 0;
    return properties_[static_cast<std::size_t>(id)].iDataType;
}

}  // namespace kv3dom
