#pragma once
// The unit table: the suite's 177 unit ids (0 to 176) with their stored names, unit types,
// conversion classes and factors, and the 39 unit types. Constant data, looked up by index.
#include <array>
#include <cstdint>
#include <string_view>

namespace orf_unitcv {

inline constexpr int32_t kMaxUnitId = 176;
inline constexpr int32_t kUnitCount = kMaxUnitId + 1;
inline constexpr int32_t kUnitTypeCount = 39;
inline constexpr std::size_t kUnitNameLength = 20;

// How an id takes part in a conversion.
enum eConvClass : uint8_t {
    Ordinary,       // by its factor
    Substituted,    // replaced by another id (63 by 90)
    Transformed,    // scaled by a fixed factor and then taken as its substitute id
    Temperature,    // by the temperature formulas
    Unconvertible,  // never converted to another id (0, 70, 71)
};

// Unit types that the conversion treats by formulas before the classes are looked at.
inline constexpr int32_t kTypeTemperature = 15;
inline constexpr int32_t kTypeThermalExpansion = 16;
inline constexpr int32_t kTypeMaturity = 23;
inline constexpr int32_t kTypeDensity = 10;

inline constexpr float kNoFactor = 0.0f;

struct UnitRow {
    int32_t id;
    std::string_view name;  // as stored, trailing blanks removed, Windows-1252 bytes
    int32_t type;           // 1 to 39
    float factor;           // value of one unit in the type's base unit; kNoFactor if none
    eConvClass cls = Ordinary;
    int32_t substitute = -1;       // substituted and transformed ids
    float transformFactor = 0.0f;  // transformed ids: value x factor is in the substitute id
    bool weightDensity = false;    // type 10 rows whose base is N/m**3 rather than kg/m**3
};

struct UnitTypeRow {
    int32_t type;
    std::string_view quantity;
    std::string_view base;  // base unit of the factors
};

// All 177 rows, index = id.
const std::array<UnitRow, kUnitCount>& unit_table();
// All 39 types, index = type - 1.
const std::array<UnitTypeRow, kUnitTypeCount>& unit_type_table();

// True for 0 to 176.
constexpr bool is_unit_id(int32_t id) { return id >= 0 && id <= kMaxUnitId; }
// The row of a valid id.
const UnitRow& unit_row(int32_t id);
// The stored 20-character name, blank-padded.
std::array<char, kUnitNameLength> unit_name20(int32_t id);
// The unit type of an id (UNITTYPE_INDEX).
int32_t UNITTYPE_INDEX(int32_t id);
inline bool has_factor(const UnitRow& row) { return row.factor != kNoFactor; }

}  // namespace orf_unitcv
