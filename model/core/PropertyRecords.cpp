/*
 * Compares property records field by field, sending the Variant fields through sameVariant, which
 * demands equal types before it looks at values.
 */
#include "model/core/PropertyRecords.h"

namespace kv3dom {

using platform::automation::Variant;

bool sameVariant(const Variant& a, const Variant& b) {
    // No conversion takes place: an Integer 5 and a Long 5 differ here.
    if (a.type() != b.type()) return false;
    if (a.isEmpty() || a.isNull()) return true;
    if (a.isString()) return a.text() == b.text();
    if (a.isObject()) return a.toObject() == b.toObject();
    // As a result, a tProperty whose vValue holds an array is unequal even to its own copy.
    if (a.isArray() || a.isRecord()) return false;  // not compared here
    return a == b;
}

bool operator==(const tProperty& a, const tProperty& b) {
    return a.bHasRange == b.bHasRange && a.bHasUnits == b.bHasUnits && a.bIsArray == b.bIsArray &&
           a.iDataType == b.iDataType && a.iStoredDataType == b.iStoredDataType && a.iLookupID == b.iLookupID &&
           a.iUnitList == b.iUnitList && a.iUnit == b.iUnit && a.iDefaultUnitMetric == b.iDefaultUnitMetric &&
           a.iDefaultUnitUSCS == b.iDefaultUnitUSCS && a.iStringID == b.iStringID && a.iRangeUnit == b.iRangeUnit &&
           sameVariant(a.vMin, b.vMin) && sameVariant(a.vMax, b.vMax) && sameVariant(a.vValue, b.vValue);
}

// Every typed array counts, including those the property's data type does not use, and vectors
// match only with equal length and elements in the same order.
bool operator==(const tArray& a, const tArray& b) {
    return a.iNumElements == b.iNumElements && a.iLowerBound == b.iLowerBound && a.iUpperBound == b.iUpperBound &&
           a.iByte == b.iByte && a.iInteger == b.iInteger && a.iLong == b.iLong && a.xSingle == b.xSingle &&
           a.xDouble == b.xDouble && a.dDate == b.dDate && a.sString == b.sString && a.iStringID == b.iStringID;
}

}  // namespace kv3dom
