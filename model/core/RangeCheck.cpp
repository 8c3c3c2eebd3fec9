/*
 * Decides whether a property value lies within its limits, for typed values and for text read from
 * a file. fileValueFits parses the text, checks it against the limits of its numeric type and then
 * hands it to valueOutOfRange, which rests on rangeSide. rangeSide converts the value first and
 * compares afterwards, so vMin and vMax stay in the range unit. rangeLimitText converts the other
 * way, from range unit to property unit.
 */
#include "model/core/RangeCheck.h"

#include "model/core/mod_Utility.h"
#include "platform/automation/FileNumber.h"
#include "platform/automation/Variant.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kv3dom {

using namespace platform::automation;

namespace {
constexpr double kSingleTolerance = 0.00001;
}  // namespace

int32_t rangeCheckType(const tProperty& property) {
    return property.iStoredDataType != 0 ? property.iStoredDataType : property.iDataType;
}

int rangeSide(const tProperty& p, int32_t checkType, const Variant& value) {
    const Variant v =
        p.bHasUnits ? ConvertValue(checkType, value, p.iUnit, p.iRangeUnit) : ConvertToDataType(checkType, value);
    switch (checkType) {
    case DataTypeLong:
        if (compare(v, p.vMin) == Ordering::Less) return -1;
        return compare(v, p.vMax) == Ordering::Greater ? 1 : 0;
    case DataTypeSingle: {
        const double x = v.toSingle();
        // With vMin 10, a value of 9.999995 differs by about -0.000005 and passes, while 9.9
        // differs by -0.1 and gives -1.
        if (x - p.vMin.toSingle() < -kSingleTolerance) return -1;
        return x - p.vMax.toSingle() > kSingleTolerance ? 1 : 0;
    }
    default: return 0;
    }
}

bool valueOutOfRange(const tProperty& p, int32_t checkType, const Variant& value) {
    return rangeSide(p, checkType, value) != 0;
}

bool fileValueFits(const tProperty& p, const std::string& text) {
    struct TypeLimits {
        int32_t type;
        double lowest, highest;
        bool whole;
    };
    static constexpr TypeLimits kNumericTypes[] = {
        {DataTypeInteger, -32768.0, 32767.0, true},
        {DataTypeLong, -2147483648.0, 2147483647.0, true},
        {DataTypeSingle, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), false},
        {DataTypeDouble, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false},
        {DataTypeByte, 0.0, 255.0, true},
    };
    // A number kept as text (a String property with a numeric stored type) is checked in its
    // stored type, as a typed one is.
    const auto limitsOf = [](int32_t type) -> const TypeLimits* {
        for (const TypeLimits& t : kNumericTypes)
            if (t.type == type) return &t;
        return nullptr;
    };
    const TypeLimits* limits = limitsOf(rangeCheckType(p));
    // A stored type outside the table falls back to the value type; when neither is listed, the
    // text is accepted unparsed.
    if (!limits) limits = limitsOf(p.iDataType);
    if (!limits) return true;
    const std::optional<double> number = fileNumber(text);
    if (!number || *number < limits->lowest || *number > limits->highest) return false;
    // Truncation leaves 12.0 unchanged, so it passes for a whole type, while 12.5 becomes 12 and
    // is refused.
    if (limits->whole && std::trunc(*number) != *number) return false;
    // Both limits must hold a value; if either is empty or Null, the limits of the type alone
    // decide.
    const bool hasLimits = p.bHasRange && !p.vMin.isEmpty() && !p.vMax.isEmpty() && !p.vMin.isNull() &&
                           !p.vMax.isNull();
    if (!hasLimits) return true;
    const int32_t checkType = rangeCheckType(p);
    // Leaving here also keeps a failing conversion of an untested type from reaching the catch
    // below and refusing the text.
    if (checkType != DataTypeLong && checkType != DataTypeSingle) return true;
    try {
        return !valueOutOfRange(p, checkType, Variant(*number));
    } catch (...) {
        return false;  // a value the range's type cannot hold is outside it
    }
}

std::string rangeLimitText(const tProperty& p, const Variant& limit) {
    if (p.iUnit == p.iRangeUnit) return limit.toString();
    return ConvertValue(DataTypeString, limit, p.iRangeUnit, p.iUnit).toString();
}

}  // namespace kv3dom
