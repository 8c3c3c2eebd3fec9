// Units and data types of the document model's values.
#include <cmath>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "numeric/unitconv/orf_unitcv.h"
#include "platform/automation/Format.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

using OneValueExport = int32_t (*)(tUnitConversion*);
using ArrayExport = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, ov_safearray**, ov_safearray**);

template <class Fn>
Fn bindUnitExport(const char* name) {
    // The cast checks nothing: Fn has to match the real signature of the export called name.
    return reinterpret_cast<Fn>(bindExport(sharedState().unitLibrary, name));
}

std::string conversionText(int32_t from, int32_t to) {
    return "Attempt to convert from " + std::to_string(from) + " to " + std::to_string(to);
}

// The value as the Single the library takes: a number as it is, a text by its leading number.
float singleOf(const Variant& v) {
    // Val reads "12.5 in" as 12.5 and a text without a leading number as 0, so such a text counts
    // as zero instead of failing.
    if (v.isString()) return static_cast<float>(Val(v.text()));
    return v.toSingle();
}

// A one-dimensional, 0-based descriptor over floats the caller owns.
ov_safearray singleDescriptor(std::vector<float>& values) {
    // The descriptor borrows the vector's buffer, so values must outlive it and must not be
    // resized while it is in use. What the library writes through it lands directly in the vector.
    ov_safearray d{};
    d.dims = 1;
    d.varType = static_cast<uint16_t>(VarType::Single);
    d.elementSize = sizeof(float);
    d.data = values.empty() ? nullptr : values.data();
    d.bounds[0] = {0, static_cast<uint32_t>(values.size())};
    return d;
}

// Bounds are inclusive: 0 to 9 is 10 elements. An upper bound below the lower one, such as 0 to
// -1, or a negative lower bound counts as empty.
std::size_t elementCount(const tArray& a) {
    return a.iLowerBound < 0 || a.iUpperBound < a.iLowerBound
               ? 0
               : static_cast<std::size_t>(a.iUpperBound - a.iLowerBound + 1);
}

template <class T>
const T& elementOf(const std::vector<T>& v, int32_t i) {
    // Element access throws on a bad index; the get and set functions below catch that and turn it
    // into a log entry.
    if (i < 0 || static_cast<std::size_t>(i) >= v.size())
        throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range");
    return v[static_cast<std::size_t>(i)];
}
template <class T>
T& elementOf(std::vector<T>& v, int32_t i) {
    // Reuses the checked const version; dropping const is allowed because v itself is not const.
    return const_cast<T&>(elementOf(static_cast<const std::vector<T>&>(v), i));
}

}  // namespace

// result is written only on success, so the caller's value survives a failure. A refused
// conversion and an exception are both logged and reported as false.
bool TryConvertUnit(int32_t iFromUnit, int32_t iToUnit, const Variant& vValue, float& result) {
    try {
        // With either of these source units the value passes through as a Single without a library
        // call, whatever the target unit is.
        if (iFromUnit == UnitMetric || iFromUnit == UnitUSCS) {
            result = singleOf(vValue);
            return true;
        }
        tUnitConversion record{};
        record.iOldUnit = iFromUnit;
        record.iNewUnit = iToUnit;
        record.iReserved = 0;
        record.xOldValue = singleOf(vValue);
        const auto convert = bindUnitExport<OneValueExport>("unit_conv_wrapper");
        // The export answers 1 for success; on any other answer xNewValue is not used.
        if (convert(&record) != 1) {
            logEvent(std::nullopt, "mod_Utility.ConvertUnit", conversionText(iFromUnit, iToUnit), 48);
            return false;
        }
        result = record.xNewValue;
        return true;
    } catch (...) {
        logEvent(currentError(), "ConvertUnit", {}, 48);
        return false;
    }
}

// A failed conversion gives 0, the same as a converted zero; a caller that must tell them apart
// uses TryConvertUnit.
float ConvertUnit(int32_t iFromUnit, int32_t iToUnit, const Variant& vValue) {
    float result = 0;
    return TryConvertUnit(iFromUnit, iToUnit, vValue, result) ? result : 0.0f;
}

Variant ConvertValue(int32_t iDataType, const Variant& vValue, int32_t iFromUnit, int32_t iToUnit) {
    // Unit 0 on either side means no unit. With units 0 and 5, or 5 and 5, the value skips the
    // conversion and only changes type. A real conversion passes through Single, so even a Double
    // result carries no more than Single precision.
    if (iToUnit != 0 && iFromUnit != 0 && iFromUnit != iToUnit)
        return ConvertToDataType(iDataType, Variant(ConvertUnit(iFromUnit, iToUnit, vValue)));
    return ConvertToDataType(iDataType, vValue);
}

// The numeric types give an Integer 0 for a value that is not numeric, so asking for Double with
// "abc" returns a 16-bit zero, not a Double. A value that is not a date and an unknown type give
// Empty. Exceptions from the conversions themselves reach the caller.
Variant ConvertToDataType(int32_t iDataType, const Variant& vValue) {
    const auto numeric = [&] { return IsNumeric(vValue); };
    switch (iDataType) {
    case DataTypeInteger: return numeric() ? Variant(vValue.toInteger()) : Variant(int16_t{0});
    case DataTypeLong: return numeric() ? Variant(vValue.toLong()) : Variant(int16_t{0});
    case DataTypeSingle: return numeric() ? Variant(vValue.toSingle()) : Variant(int16_t{0});
    case DataTypeDouble: return numeric() ? Variant(vValue.toDouble()) : Variant(int16_t{0});
    case DataTypeByte: return numeric() ? Variant(vValue.toByte()) : Variant(int16_t{0});
    case DataTypeDate: return IsDate(vValue) ? Variant::fromDate(vValue.toDate()) : Variant();
    // Returned unchanged with its own type: a number asked for as a string stays a number.
    case DataTypeString: return vValue;
    case DataTypeBoolean: return Variant(vValue.toBoolean());
    default: return Variant();
    }
}

// Converts only numeric text held by a String property; anything else counts as done and returns
// true. Only the value changes here, property.iUnit does not.
bool ConvertPropValue(tProperty& property, int32_t iNewUnit) {
    try {
        if (property.iDataType != DataTypeString || !property.vValue.isString() || !IsNumeric(property.vValue))
            return true;
        float converted = 0;
        if (!TryConvertUnit(property.iUnit, iNewUnit, property.vValue, converted)) return false;
        property.vValue = Variant(SingleText(converted));
        return true;
    } catch (...) {
        logEvent(currentError(), "ConvertPropValue");
        return false;
    }
}

// The unit is changed after the values are written back, so a conversion the library refuses
// leaves the property with its old values and its old unit.
bool ConvertPropValueArray(tProperty& property, tArray& values, int32_t iNewUnit, const std::string& sFormat) {
    try {
        if (iNewUnit == property.iUnit) return true;
        // Values that have no unit yet (unit 0, as ConvertValue treats it) are not converted:
        // they take the new unit as they stand.
        if (property.iUnit == 0) {
            property.iUnit = iNewUnit;
            return true;
        }
        const std::size_t n = elementCount(values);
        std::vector<float> converted;
        if (property.iDataType == DataTypeSingle) {
            // The bounds and the vector's size are kept separately; a vector shorter than its
            // bounds claim is refused before it is read.
            if (values.xSingle.size() < n) throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range");
            converted.assign(values.xSingle.begin(), values.xSingle.begin() + static_cast<std::ptrdiff_t>(n));
        } else if (property.iDataType == DataTypeString) {
            if (values.sString.size() < n) throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range");
            converted.resize(n);
            for (std::size_t i = 0; i < n; ++i) converted[i] = static_cast<float>(Val(values.sString[i]));
        } else {
            // The remaining data types are not converted here: their elements stay as they are and
            // only the unit changes.
            property.iUnit = iNewUnit;
            return true;
        }
        if (n > 0) {
            // Converted in place in a copy, so that a failure leaves the values as they were.
            const auto convert = bindUnitExport<ArrayExport>("unit_conv_arrwrapper");
            ov_safearray descriptor = singleDescriptor(converted);
            ov_safearray* reference = &descriptor;
            // Both references lead to the same descriptor, so the library reads from and writes to
            // one buffer. As with the single-value export, 1 means success.
            if (convert(2, property.iUnit, iNewUnit, static_cast<int32_t>(n), 0, &reference, &reference) != 1) {
                logEvent(std::nullopt, "mod_Utility.ConvertPropValueArray", conversionText(property.iUnit, iNewUnit),
                         48);
                return false;
            }
        }
        // A Single vector longer than n keeps its tail. For text, xSingle is replaced by the n
        // converted numbers, so it matches the rewritten strings.
        if (property.iDataType == DataTypeSingle) {
            std::copy(converted.begin(), converted.end(), values.xSingle.begin());
        } else {
            values.xSingle = converted;
            for (std::size_t i = 0; i < n; ++i)
                values.sString[i] = sFormat.empty() ? SingleText(converted[i]) : Format(Variant(converted[i]), sFormat);
        }
        property.iUnit = iNewUnit;
        return true;
    } catch (...) {
        logEvent(currentError(), "mod_Utility.ConvertPropValueArray");
        return false;
    }
}

bool SetObjectUnitSystem(const DispatchPtr& object, bool bMetric) {
    if (!object) throw ComError(91, "", "Object variable or With block variable not set");
    // Events are held off while the units change property by property, and switched on again after
    // the last one.
    object->invoke("bAllowEvents", CallKind::PropertyLet, {Arg(false)});
    const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
    // Property ids start at 1, so the count itself is the last valid id.
    for (int32_t id = 1; id <= count; ++id) {
        const tProperty p = object->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
        // Both defaults are needed: a property with a metric default but 0 for USCS is skipped in
        // either direction.
        if (p.bHasUnits && p.iDefaultUnitMetric != 0 && p.iDefaultUnitUSCS != 0)
            object->invoke("SetUnit", CallKind::Method,
                           {Arg(id), Arg(bMetric ? p.iDefaultUnitMetric : p.iDefaultUnitUSCS), Arg(true)});
    }
    object->invoke("bAllowEvents", CallKind::PropertyLet, {Arg(true)});
    return true;
}

Variant GetArrayElementValue(const tArray& values, int32_t iIndex, int32_t iDataType) {
    try {
        // With 5 elements, index 5 ends here as Empty and is not logged. A negative index, or one
        // past the end of the type's vector, throws in elementOf and is logged before Empty is
        // returned.
        if (iIndex >= values.iNumElements) return Variant();
        switch (iDataType) {
        case DataTypeInteger: return Variant(elementOf(values.iInteger, iIndex));
        case DataTypeLong: return Variant(elementOf(values.iLong, iIndex));
        case DataTypeSingle: return Variant(elementOf(values.xSingle, iIndex));
        case DataTypeDouble: return Variant(elementOf(values.xDouble, iIndex));
        case DataTypeDate: return Variant::fromDate(elementOf(values.dDate, iIndex));
        case DataTypeString: return Variant(elementOf(values.sString, iIndex));
        case DataTypeByte: return Variant(elementOf(values.iByte, iIndex));
        default: return Variant();
        }
    } catch (...) {
        logEvent(currentError(), "GetArrayElementValue");
        return Variant();
    }
}

// The index is checked against the vector of the given type, not against iNumElements, and the
// vector does not grow. After a bad index or a value that cannot be converted, the elements are as
// they were and the error is logged.
void SetArrayElementValue(tArray& values, int32_t iIndex, int32_t iDataType, const Variant& vValue) {
    try {
        switch (iDataType) {
        case DataTypeInteger: elementOf(values.iInteger, iIndex) = vValue.toInteger(); break;
        case DataTypeLong: elementOf(values.iLong, iIndex) = vValue.toLong(); break;
        case DataTypeSingle: elementOf(values.xSingle, iIndex) = vValue.toSingle(); break;
        case DataTypeDouble: elementOf(values.xDouble, iIndex) = vValue.toDouble(); break;
        case DataTypeDate: elementOf(values.dDate, iIndex) = vValue.toDate(); break;
        case DataTypeString: elementOf(values.sString, iIndex) = vValue.toString(); break;
        case DataTypeByte: elementOf(values.iByte, iIndex) = vValue.toByte(); break;
        default: break;
        }
    } catch (...) {
        logEvent(currentError(), "SetArrayElementValue");
    }
}

// Fills the vector of the target type from the one of the source type, passing each element
// through a Variant. Reading goes through GetArrayElementValue, so elements at or past
// iNumElements arrive as Empty.
void ConvertArray(tArray& values, int32_t iFromType, int32_t iToType) {
    try {
        const std::size_t n = elementCount(values);
        const auto each = [&](auto& target, auto convert) {
            // Sized and filled with default values first: if a conversion throws partway, the loop
            // ends, the error is logged and the remaining elements keep those defaults.
            target.assign(n, {});
            for (std::size_t i = 0; i < n; ++i)
                target[i] = convert(GetArrayElementValue(values, static_cast<int32_t>(i), iFromType));
        };
        switch (iToType) {
        case DataTypeInteger: each(values.iInteger, [](const Variant& v) { return v.toInteger(); }); break;
        case DataTypeLong: each(values.iLong, [](const Variant& v) { return v.toLong(); }); break;
        case DataTypeSingle:
            // ConvertToDataType turns text that is not numeric into 0 instead of ending the loop:
            // "1.5", "abc", "3" become 1.5, 0, 3.
            each(values.xSingle, [](const Variant& v) { return ConvertToDataType(DataTypeSingle, v).toSingle(); });
            break;
        case DataTypeDouble: each(values.xDouble, [](const Variant& v) { return v.toDouble(); }); break;
        case DataTypeDate: each(values.dDate, [](const Variant& v) { return v.toDate(); }); break;
        case DataTypeString: each(values.sString, [](const Variant& v) { return v.toString(); }); break;
        case DataTypeByte: each(values.iByte, [](const Variant& v) { return v.toByte(); }); break;
        default: break;
        }
    } catch (...) {
        logEvent(currentError(), "ConvertArray");
    }
}

namespace {

// Coefficients of thermal expansion by aggregate type 1 to 6: of the aggregate in microstrain
// per degree Fahrenheit, of the concrete in microstrain per degree Celsius.
struct CteDefaults {
    // The two fields are on different scales and cannot be compared directly: 6.5 per degree
    // Fahrenheit equals 11.7 per degree Celsius.
    float aggregatePerF;
    float concretePerC;
};
// The position is the key: type n sits at index n - 1. Rows must not be reordered, and a new type
// goes at the end together with a wider range check in cteDefaults.
constexpr CteDefaults kCteByAggregate[] = {
    {2.6f, 10.9f},  // 1 limestone or dolomite
    {6.2f, 13.7f},  // 2 sandstone
    {4.2f, 12.2f},  // 3 granite or gneiss
    {6.5f, 13.9f},  // 4 siliceous gravel
    {3.7f, 11.8f},  // 5 basalt
    {5.2f, 13.0f},  // 6 blast-furnace slag
};

CteDefaults cteDefaults(int32_t iAggType) {
    // Type 3 reads index 2, which holds 4.2 and 12.2; types such as 0 or 7 give zeros instead of
    // reading outside the table.
    if (iAggType < 1 || iAggType > 6) return {0.0f, 0.0f};
    return kCteByAggregate[iAggType - 1];
}

}  // namespace

// Starts from the Fahrenheit figure and returns text with one decimal: for type 3, 4.2 is 7.56 per
// degree Celsius, shown as "7.6". Because ConvertUnit gives 0 on failure, a failed conversion
// reads "0.0".
std::string GetDefaultAggCTE(int32_t iAggType, int32_t iUnit) {
    return Format(Variant(ConvertUnit(UnitMicrostrainsPerF, iUnit, Variant(cteDefaults(iAggType).aggregatePerF))),
                  "0.0");
}

// Takes the same path as the aggregate value, but the source unit is per degree Celsius to match
// the column it reads; the two must be changed together.
std::string GetDefaultPCCCTE(int32_t iAggType, int32_t iUnit) {
    return Format(Variant(ConvertUnit(UnitMicrostrainsPerC, iUnit, Variant(cteDefaults(iAggType).concretePerC))),
                  "0.0");
}

}  // namespace kv3dom
