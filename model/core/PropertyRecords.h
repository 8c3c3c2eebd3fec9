#pragma once
// The records that describe one property of a data class: its definition and scalar value
// (tProperty) and the values of an array property (tArray), with the data type codes they use.
// They cross component boundaries as copies (GetPropUDT, GetArrayUDT), never as bytes; every
// array they own is copied with them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace kv3dom {

// The type codes of the automation Variant that properties use.
enum eDataTypes : int32_t {
    DataTypeInteger = 2,  // 16-bit signed
    DataTypeLong = 3,     // 32-bit signed
    DataTypeSingle = 4,
    DataTypeDouble = 5,
    DataTypeDate = 7,
    DataTypeString = 8,
    DataTypeBoolean = 11,
    DataTypeByte = 17,  // unsigned 8-bit
};

// A 16-bit Boolean of the type library: -1 true, 0 false.
class Boolean16 {
public:
    constexpr Boolean16() noexcept = default;
    constexpr Boolean16(bool value) noexcept : value_(value ? -1 : 0) {}
    constexpr operator bool() const noexcept { return value_ != 0; }
    constexpr int16_t raw() const noexcept { return value_; }
    friend constexpr bool operator==(Boolean16 a, Boolean16 b) noexcept { return bool(a) == bool(b); }

private:
    int16_t value_ = 0;
};

// One property's definition and scalar value. A record of an id the class does not use stays
// zero: Booleans false, numbers 0, Variants Empty, no unit list.
struct tProperty {
    static constexpr std::string_view kRecordName = "tProperty";

    Boolean16 bHasRange;             // iRangeUnit, vMin and vMax are defined
    Boolean16 bHasUnits;             // iUnit, the default units and iUnitList are defined
    Boolean16 bIsArray;              // the values live in the property's tArray; vValue stays Empty
    int32_t iDataType = 0;           // eDataTypes of the value as held and exchanged
    int32_t iStoredDataType = 0;     // type of vMin and vMax; 0: the same as iDataType
    int32_t iLookupID = 0;           // lookup list of a choice property (0: none)
    std::vector<int32_t> iUnitList;  // unit ids offered, from index 0; empty when absent
    int32_t iUnit = 0;               // unit id of the current value
    int32_t iDefaultUnitMetric = 0;
    int32_t iDefaultUnitUSCS = 0;
    int32_t iStringID = 0;   // caption in the language string table
    int32_t iRangeUnit = 0;  // unit of vMin and vMax
    platform::automation::Variant vMin;
    platform::automation::Variant vMax;
    platform::automation::Variant vValue;
};

// The values of an array property. Only the typed array of the property's iDataType is used;
// all are indexed 0 to iNumElements - 1. Boolean array properties do not exist.
struct tArray {
    static constexpr std::string_view kRecordName = "tArray";

    int32_t iNumElements = 0;
    int32_t iLowerBound = 0;  // 0, or -1 when the array is empty
    int32_t iUpperBound = 0;  // iNumElements - 1, or -1 when empty
    std::vector<uint8_t> iByte;
    std::vector<int16_t> iInteger;
    std::vector<int32_t> iLong;
    std::vector<float> xSingle;
    std::vector<double> xDouble;
    std::vector<double> dDate;  // days from 30 December 1899
    std::vector<std::string> sString;
    std::vector<int32_t> iStringID;  // caption id of each element (0: none)
};

bool operator==(const tProperty& a, const tProperty& b);
bool operator==(const tArray& a, const tArray& b);

// Variants compared kind and value alike (Empty equals only Empty; a text only a text).
bool sameVariant(const platform::automation::Variant& a, const platform::automation::Variant& b);

}  // namespace kv3dom
