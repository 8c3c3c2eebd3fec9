#pragma once
// The range test of one property value, shared by the strategy's validation and the input
// forms' check of what is typed: the value is brought into the range unit and the check type,
// then Long is tested strictly and Single with a tolerance; limits are shown in the property's
// own unit.
#include <cstdint>
#include <string>

#include "model/core/PropertyRecords.h"

namespace kv3dom {

// The type a property's range is tested in: iStoredDataType, or iDataType when that is 0.
int32_t rangeCheckType(const tProperty& property);

// Whether a value (in the property's unit) lies outside the property's range, tested in
// checkType: Long (3) strictly, Single (4) more than 0.00001 beyond a limit; other types are
// never out of range. Raises what the unit and type conversions raise.
bool valueOutOfRange(const tProperty& property, int32_t checkType, const platform::automation::Variant& value);
// The same test telling the side: -1 below vMin, 1 above vMax, 0 inside (or not tested).
int rangeSide(const tProperty& property, int32_t checkType, const platform::automation::Variant& value);

// Whether a text read from a file is a value the property may hold, by the same rules as a
// typed value: for a property of a numeric type (stored type, else value type), a plain finite decimal number (the file
// reader's rule), whole for the whole-number types, within what its type holds and within its
// range. Texts of other types always fit.
bool fileValueFits(const tProperty& property, const std::string& text);

// A range limit (vMin or vMax, in iRangeUnit) as text in the property's own unit.
std::string rangeLimitText(const tProperty& property, const platform::automation::Variant& limit);

}  // namespace kv3dom
