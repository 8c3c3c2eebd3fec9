#include "model/core/clsValidation.h"

#include <cmath>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

constexpr double kSingleTolerance = 0.00001;

[[noreturn]] void objectNotSet() { throw ComError(91, "", "Object variable or With block variable not set"); }

// The value in the range unit and the check type.
Variant rangeValue(const tProperty& p, int32_t checkType, const Variant& value) {
    return p.bHasUnits ? ConvertValue(checkType, value, p.iUnit, p.iRangeUnit) : ConvertToDataType(checkType, value);
}

bool outOfRange(int32_t checkType, const Variant& value, const tProperty& p) {
    switch (checkType) {
    case DataTypeLong: return compare(value, p.vMin) == Ordering::Less || compare(value, p.vMax) == Ordering::Greater;
    case DataTypeSingle: {
        const double v = value.toSingle();
        return v - p.vMin.toSingle() < -kSingleTolerance || v - p.vMax.toSingle() > kSingleTolerance;
    }
    default: return false;
    }
}

std::string limitText(const tProperty& p, const Variant& limit) {
    if (p.iUnit == p.iRangeUnit) return limit.toString();
    return ConvertValue(DataTypeString, limit, p.iRangeUnit, p.iUnit).toString();
}

std::string caption(int32_t stringId) {
    const auto& language = sharedState().language;
    if (!language) objectNotSet();
    return language->sStringTable(stringId);
}

}  // namespace

tKV3Validation clsValidation::Item(int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= iNumItems())
        throw ComError(errors::SubscriptOutOfRange, "clsValidation", "Subscript out of range");
    return items_[static_cast<std::size_t>(iIndex)];
}

void clsValidation::setINumItems(int32_t n) {
    if (n <= 0) {
        items_.clear();
        return;
    }
    items_.resize(static_cast<std::size_t>(n));
}

bool clsValidation::ValidateClass(const std::string& sSection, const DispatchPtr& object) {
    try {
        if (!object) objectNotSet();
        const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        for (int32_t id = 1; id <= count; ++id) {
            const tProperty p = object->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
            if (!p.bHasRange) continue;
            const int32_t checkType = p.iStoredDataType != 0 ? p.iStoredDataType : p.iDataType;
            if (!p.bIsArray) {
                if (outOfRange(checkType, rangeValue(p, checkType, p.vValue), p)) AddItem(sSection, p, tArray{}, -1);
                continue;
            }
            const tArray a = object->invoke("GetArrayUDT", CallKind::Method, {Arg(id)}).recordAs<tArray>();
            for (int32_t i = a.iLowerBound; i <= a.iUpperBound && i >= 0; ++i) {
                const Variant element = GetArrayElementValue(a, i, p.iDataType);
                if (outOfRange(checkType, rangeValue(p, checkType, element), p)) AddItem(sSection, p, a, i);
            }
        }
        return true;
    } catch (...) {
        logEvent(currentError(), "clsValidation.ValidateClass");
        return false;
    }
}

void clsValidation::AddItem(const std::string& sSection, const tProperty& property, const tArray& values,
                            int32_t iIndex) {
    tKV3Validation item;
    item.sSection = sSection;
    if (property.iUnit > 0) {
        const auto& definitions = sharedState().definitions;
        if (!definitions) objectNotSet();
        item.sUnits = definitions->sUnitText(property.iUnit - 1);
    }
    item.sMin = limitText(property, property.vMin);
    item.sMax = limitText(property, property.vMax);
    if (iIndex < 0) {
        item.sValue = property.vValue.toString();
        item.sPropString = caption(property.iStringID);
    } else {
        item.sValue = GetArrayElementValue(values, iIndex, property.iDataType).toString();
        const int32_t own = static_cast<std::size_t>(iIndex) < values.iStringID.size()
                                ? values.iStringID[static_cast<std::size_t>(iIndex)]
                                : 0;
        item.sPropString = caption(own != 0 ? own : property.iStringID);
    }
    items_.push_back(std::move(item));
}

bool clsValidation::ValidateSections(const std::vector<std::pair<std::string, DispatchPtr>>& sections,
                                     int32_t& iStatus) {
    setINumItems(0);
    bool result = true;
    for (const auto& [section, object] : sections) {
        result = ValidateClass(section, object);
        if (!result) break;
    }
    bValidated_ = true;
    dValidationDate_ = Now();
    iStatus = !result || iNumItems() > 0 ? StatusInvalid : StatusValidated;
    return result;
}

const MemberTable& clsValidation::memberTable() const {
    using C = clsValidation;
    static const MemberTable table("clsValidation", {
                                                        getter<&C::bValidated>("bValidated"),
                                                        getter<&C::dValidationDate>("dValidationDate"),
                                                        getter<&C::iNumItems>("iNumItems"),
                                                        getter<&C::Item>("Item"),
                                                    });
    return table;
}

}  // namespace kv3dom
