/*
 * Checks the inputs of a strategy and collects one finding for each value that is unusable, out of
 * range or out of order with its partner. ValidateSections drives a run: it clears the list, sends
 * each section's object through ValidateClass and then its matching orders through ValidateOrder,
 * and derives the status from the outcome and the list. The objects are read by member name
 * through invoke, so no concrete class is needed here. Run-time errors inside the two checks are
 * logged and become a false result, while findings already in items_ stay.
 */
#include "model/core/clsValidation.h"

#include <cmath>

#include "model/core/ModelEvents.h"
#include "model/core/RangeCheck.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/OleDate.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

// Two ordered values closer than this (in the first's unit) are taken as equal.
constexpr double kOrderTolerance = 0.00001;

[[noreturn]] void objectNotSet() { throw ComError(91, "", "Object variable or With block variable not set"); }

// Labels need the shared language object; without it error 91 is thrown, which ends the running
// check with false.
std::string caption(int32_t stringId) {
    const auto& language = sharedState().language;
    if (!language) objectNotSet();
    return language->sStringTable(stringId);
}

// Properties of other range types are skipped whole, so even unusable text in them gives no
// finding.
bool testedType(int32_t checkType) { return checkType == DataTypeLong || checkType == DataTypeSingle; }

// Why a text value cannot be used at all: it is no number (an empty scalar neither); "" when it
// is one. Other values (numbers, an empty array element) go to the range test.
std::string unusableText(const Variant& value, bool scalar) {
    if (!value.isString()) return {};
    const std::string text = value.toString();
    if (text.find_first_not_of(" \t") == std::string::npos) return scalar ? "no value is given" : "";
    if (IsNumeric(value)) return {};
    return "\"" + text + "\" is not a number";
}

std::string withUnit(const std::string& value, const std::string& unit) {
    return unit.empty() ? value : value + " " + unit;
}

}  // namespace

tKV3Validation clsValidation::Item(int32_t iIndex) const {
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    if (iIndex < 0 || iIndex >= iNumItems())
        throw ComError(errors::SubscriptOutOfRange, "clsValidation", "Subscript out of range");
    return items_[static_cast<std::size_t>(iIndex)];
}

void clsValidation::setINumItems(int32_t n) {
    if (n <= 0) {
        items_.clear();
        return;
    }
    // Growing adds findings with empty texts, and these count in iNumItems; shrinking drops
    // findings from the end.
    items_.resize(static_cast<std::size_t>(n));
}

bool clsValidation::ValidateClass(const std::string& sSection, const DispatchPtr& object) {
    try {
        if (!object) objectNotSet();
        const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        for (int32_t id = 1; id <= count; ++id) {
            const tProperty p = object->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
            if (!p.bHasRange) continue;
            const int32_t checkType = rangeCheckType(p);
            if (!testedType(checkType)) continue;
            const auto check = [&](const tArray& a, int32_t index, const Variant& value) {
                // Index -1 marks a scalar. Unusable text gets its reason here and bypasses
                // AddItem, which builds its reason from a comparison with the limits.
                if (const std::string why = unusableText(value, index < 0); !why.empty()) {
                    tKV3Validation item = finding(sSection, p, a, index);
                    item.sReason = why;
                    items_.push_back(std::move(item));
                } else if (valueOutOfRange(p, checkType, value)) {
                    AddItem(sSection, p, a, index);
                }
            };
            if (!p.bIsArray) {
                check(tArray{}, -1, p.vValue);
                continue;
            }
            const tArray a = object->invoke("GetArrayUDT", CallKind::Method, {Arg(id)}).recordAs<tArray>();
            // A negative index would be taken for a scalar by check and finding, so a negative
            // lower bound ends the loop at once. Bounds 0 to 3 test four elements; an upper bound
            // below the lower one tests none.
            for (int32_t i = a.iLowerBound; i <= a.iUpperBound && i >= 0; ++i)
                check(a, i, GetArrayElementValue(a, i, p.iDataType));
        }
        // True means that the check ran to its end, not that the values passed; the findings tell
        // that.
        return true;
    } catch (...) {
        logEvent(currentError(), "clsValidation.ValidateClass");
        return false;
    }
}

void clsValidation::AddItem(const std::string& sSection, const tProperty& property, const tArray& values,
                            int32_t iIndex) {
    tKV3Validation item = finding(sSection, property, values, iIndex);
    const Variant value = iIndex < 0 ? property.vValue : GetArrayElementValue(values, iIndex, property.iDataType);
    // Side 0 remains when the conversion throws or rangeSide names no side. The reason then gives
    // the whole range, as in "9 ft is outside 1 to 6 ft", or stays empty when the value or a limit
    // has no text.
    int side = 0;
    try {
        side = rangeSide(property, rangeCheckType(property), value);
    } catch (...) {
        // A value that cannot be converted is reported without a side.
    }
    const std::string shown = withUnit(item.sValue, item.sUnits);
    if (side < 0) item.sReason = shown + " is below the minimum of " + withUnit(item.sMin, item.sUnits);
    else if (side > 0) item.sReason = shown + " is above the maximum of " + withUnit(item.sMax, item.sUnits);
    else if (!item.sValue.empty() && !item.sMin.empty() && !item.sMax.empty())
        item.sReason = shown + " is outside " + item.sMin + " to " + withUnit(item.sMax, item.sUnits);
    items_.push_back(std::move(item));
}

tKV3Validation clsValidation::finding(const std::string& sSection, const tProperty& property, const tArray& values,
                                      int32_t iIndex) const {
    tKV3Validation item;
    item.sSection = sSection;
    // iUnit counts from 1 and sUnitText from 0, so unit 27 is looked up as 26; an iUnit of 0
    // leaves the unit text empty.
    if (property.iUnit > 0) {
        const auto& definitions = sharedState().definitions;
        if (!definitions) objectNotSet();
        item.sUnits = definitions->sUnitText(property.iUnit - 1);
    }
    item.sMin = rangeLimitText(property, property.vMin);
    item.sMax = rangeLimitText(property, property.vMax);
    if (iIndex < 0) {
        item.sValue = property.vValue.toString();
        item.sPropString = caption(property.iStringID);
    } else {
        item.sValue = GetArrayElementValue(values, iIndex, property.iDataType).toString();
        // An element may carry its own label. The id list may be shorter than the array, so an
        // element beyond its end, like one with id 0, takes the property's label.
        const int32_t own = static_cast<std::size_t>(iIndex) < values.iStringID.size()
                                ? values.iStringID[static_cast<std::size_t>(iIndex)]
                                : 0;
        item.sPropString = caption(own != 0 ? own : property.iStringID);
    }
    return item;
}

bool clsValidation::ValidateOrder(const tOrderedInputs& order, const DispatchPtr& object) {
    try {
        if (!object) objectNotSet();
        // An object without both properties (a strategy type that has no such inputs) has no order.
        const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        if (order.iFirst < 1 || order.iSecond < 1 || order.iFirst > count || order.iSecond > count) return true;
        const auto record = [&](int32_t id) {
            return object->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
        };
        const tProperty first = record(order.iFirst);
        const tProperty second = record(order.iSecond);
        if (first.iDataType == 0 || second.iDataType == 0 || first.bIsArray || second.bIsArray) return true;
        // Unusable text gives no order finding; ValidateClass reports it where the property has a
        // tested range.
        if (!unusableText(first.vValue, true).empty() || !unusableText(second.vValue, true).empty()) return true;
        // unusableText lets everything through that is not a string, so such values still need
        // this test before the conversions.
        if (!IsNumeric(first.vValue) || !IsNumeric(second.vValue)) return true;
        // Both in the first's unit.
        const bool units = first.bHasUnits && second.bHasUnits;
        // The first value is compared as Double, the second as Single. The text "0.7" on both
        // sides gives 0.7 and about 0.699999988, a difference the tolerance absorbs; without it,
        // equal inputs would count as out of order.
        const double a = ConvertToDataType(DataTypeDouble, first.vValue).toDouble();
        const double b = (units ? ConvertValue(DataTypeSingle, second.vValue, second.iUnit, first.iUnit)
                                : ConvertToDataType(DataTypeSingle, second.vValue))
                             .toDouble();
        if (a - b <= kOrderTolerance) return true;
        // The finding describes the first input, but its maximum becomes the second's value in the
        // first's unit. With 10 in against 6 in the reason reads "10 in is above", the second's
        // label, "(6 in)".
        tKV3Validation item = finding(order.sSection, first, tArray{}, -1);
        item.sMin = first.bHasRange ? rangeLimitText(first, first.vMin) : std::string();
        item.sMax = Variant(static_cast<float>(b)).toString();
        item.sReason = withUnit(item.sValue, item.sUnits) + " " + order.sRelation + " " +
                       caption(second.iStringID) + " (" + withUnit(item.sMax, item.sUnits) + ")";
        items_.push_back(std::move(item));
        return true;
    } catch (...) {
        logEvent(currentError(), "clsValidation.ValidateOrder");
        return false;
    }
}

bool clsValidation::ValidateSections(const std::vector<std::pair<std::string, DispatchPtr>>& sections,
                                     int32_t& iStatus, const std::vector<tOrderedInputs>& orders) {
    // Clearing first makes the status below depend on this run alone; findings added earlier
    // through AddFinding go too.
    setINumItems(0);
    bool result = true;
    for (const auto& [section, object] : sections) {
        result = ValidateClass(section, object);
        // Once a check has failed, the remaining orders are passed over and the loop over the
        // sections ends.
        for (const tOrderedInputs& order : orders)
            if (result && order.sSection == section) result = ValidateOrder(order, object);
        if (!result) break;
    }
    // The stamp is set after a failed run as well: bValidated says that a validation took place,
    // and iStatus carries its outcome.
    bValidated_ = true;
    dValidationDate_ = Now();
    iStatus = !result || iNumItems() > 0 ? StatusInvalid : StatusValidated;
    return result;
}

const MemberTable& clsValidation::memberTable() const {
    using C = clsValidation;
    // The table lists getters alone; the methods that validate or change the findings are for C++
    // callers.
    static const MemberTable table("clsValidation", {
                                                        getter<&C::bValidated>("bValidated"),
                                                        getter<&C::dValidationDate>("dValidationDate"),
                                                        getter<&C::iNumItems>("iNumItems"),
                                                        getter<&C::Item>("Item"),
                                                    });
    return table;
}

}  // namespace kv3dom
