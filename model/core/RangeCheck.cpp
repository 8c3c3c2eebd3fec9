#include "model/core/RangeCheck.h"

#include "model/core/mod_Utility.h"
#include "platform/automation/Variant.h"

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
        if (x - p.vMin.toSingle() < -kSingleTolerance) return -1;
        return x - p.vMax.toSingle() > kSingleTolerance ? 1 : 0;
    }
    default: return 0;
    }
}

bool valueOutOfRange(const tProperty& p, int32_t checkType, const Variant& value) {
    return rangeSide(p, checkType, value) != 0;
}

std::string rangeLimitText(const tProperty& p, const Variant& limit) {
    if (p.iUnit == p.iRangeUnit) return limit.toString();
    return ConvertValue(DataTypeString, limit, p.iRangeUnit, p.iUnit).toString();
}

}  // namespace kv3dom
