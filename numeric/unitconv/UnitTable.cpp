/*
 * Holds two constant tables, one row per unit id and one per unit type, and hands them out by
 * plain indexing. A compile-time check ties each row's position to its number, which is what lets
 * the lookups use the number as the index without searching. Single lookups meet in unit_row: the
 * padded name and the type number are both read through it, so its precondition of a valid id
 * applies to them as well. The data is constexpr, so it is ready before any code runs and needs no
 * locking. A row describes how an id converts; the arithmetic itself is done by the callers.
 */
#include "numeric/unitconv/UnitTable.h"

#include <algorithm>
#include <cstring>

namespace orf_unitcv {

namespace {

// Conversion goes by these rows also where the document model's names for an id suggest
// another quantity: 15 is kg/m**3 (not metric tons per m**3), 41 the kilogram (not the tonne),
// 63 pascal-seconds (not pascals per second), 67 and 68 the ratios ft/ft and ft/mile (not
// square metres or square feet per second, so neither converts to or from the stoke, 66).
//
// id, name, unit type, factor in the type's base unit [, class, substitute, transform factor,
// weight density]. Names are Windows-1252: 0xB0 degree sign, 0xB2 and 0xB3 superscripts.
// clang-format off
constexpr std::array<UnitRow, kUnitCount> kUnits = {{
    {  0, "UnitNone",  1, kNoFactor, Unconvertible},  // unconvertible
    {  1, "inch",  2, 0.0254f},
    {  2, "feet",  2, 0.3048f},
    {  3, "yard",  2, 0.9144f},
    {  4, "mile",  2, 1609.344f},
    {  5, "mm",  2, 0.001f},
    {  6, "cm",  2, 0.01f},
    {  7, "meter",  2, 1.0f},
    {  8, "km",  2, 1000.0f},
    {  9, "lb/in**3", 10, 27679.9f},
    { 10, "lb/ft**3", 10, 16.01846f},
    { 11, "lb/yard**3", 10, 0.5932764f},
    { 12, "ton/yd\xB3" " TBT", 10, 1186.553f, Transformed, 11, 2000.0f},  // transformed: 2000 × id 11
    { 13, "kg/m**3", 10, 1.0f},
    { 14, "g/cm**3", 10, 1000.0f},
    { 15, "kg/m**3", 10, 1.0f},  // same row as id 13
    { 16, "psi TBT", 12, 6894.757f, Transformed, 18, 6894.757f},  // transformed: 6894.757 × id 18
    { 17, "psf TBT", 12, 47.88026f, Transformed, 18, 47.88026f},  // transformed: 47.88026 × id 18
    { 18, "Pa", 12, 1.0f},
    { 19, "kPa TBT", 12, 1000.0f, Transformed, 18, 1000.0f},  // transformed: 1000 × id 18
    { 20, "MPa TBT", 12, 1000000.0f, Transformed, 18, 1000000.0f},  // transformed: 1000000 × id 18
    { 21, "slug*ft/s**2", 11, 4.448222f},  // pound-force
    { 22, "kg",  8, 1.0f},
    { 23, "Newton", 11, 1.0f},
    { 24, "ft/sec",  7, 0.3048f},
    { 25, "ft/min",  7, 0.00508f},
    { 26, "km/hour",  7, 0.2777778f},
    { 27, "meter/sec",  7, 1.0f},
    { 28, "mile/hour",  7, 0.44704f},
    { 29, "inch**2",  3, 0.00064516f},
    { 30, "ft**2",  3, 0.09290304f},
    { 31, "yard**2",  3, 0.8361274f},
    { 32, "m**2",  3, 1.0f},
    { 33, "\xB0" "C TempCV", 15, kNoFactor, Temperature},  // temperature
    { 34, "slug",  8, 14.5939f},
    { 35, "\xB0" "F TempCV", 15, kNoFactor, Temperature},  // temperature
    { 36, "sec",  6, 1.0f},
    { 37, "min",  6, 60.0f},
    { 38, "hour",  6, 3600.0f},
    { 39, "day",  6, 86400.0f},
    { 40, "ton TBT",  8, 907.1847f, Transformed, 91, 2000.0f},  // transformed: 2000 × id 91
    { 41, "kg",  8, 1.0f},  // same row as id 22
    { 42, "year",  6, 3.1536e7f},  // 365 days
    { 43, "in**3",  5, 1.638706e-5f},
    { 44, "ft**3",  5, 0.02831685f},
    { 45, "yard**3",  5, 0.7645549f},
    { 46, "cm**3",  5, 1e-6f},
    { 47, "m**3",  5, 1.0f},
    { 48, "gal TBT",  5, 0.003784985f, Transformed, 43, 230.97394f},  // transformed: 230.97394 × id 43
    { 49, "liter",  5, 0.001f},
    { 50, "10.**-6/degF", 16, kNoFactor},  // thermal expansion, per °F
    { 51, "10.**-6/degC", 16, kNoFactor},  // thermal expansion, per °C
    { 52, "ft\xB2" "/1000 ft\xB2" "  KXD", 25, kNoFactor},  // display only
    { 53, "ft/ 500 ft  KXD", 25, kNoFactor},  // display only
    { 54, "kN", 11, 1000.0f},
    { 55, "kip  TBT", 11, 4448.222f, Transformed, 89, 1000.0f},  // transformed: 1000 × id 89
    { 56, "in/mile", 31, 1.578283e-5f},
    { 57, "m/km", 31, 0.001f},
    { 58, "Watt*hour/m**2", 25, 3600.0f},
    { 59, "mm/m", 31, 0.001f},
    { 60, "ksi TBT", 12, 6894757.0f, Transformed, 18, 6894757.0f},  // transformed: 6894757 × id 18
    { 61, "BTU/ft**2", 25, 11348.93f},
    { 62, "poise", 13, 0.1f},
    { 63, "Pa*s  TBS", 13, 1.0f, Substituted, 90},  // substituted: id 90
    { 64, "slug/ft/s", 13, 47.88026f},
    { 65, "cp TBT", 13, 0.001f, Transformed, 62, 0.01f},  // transformed: 0.01 × id 62
    { 66, "stoke", 14, 0.0001f},
    { 67, "ft/ft", 31, 1.0f},
    { 68, "ft/mile", 31, 0.0001893939f},
    { 69, "acre",  3, 4046.856f},
    { 70, "Metric KX", 25, kNoFactor, Unconvertible},  // unit-system marker, unconvertible
    { 71, "USCS KX", 25, kNoFactor, Unconvertible},  // unit-system marker, unconvertible
    { 72, "mils  TBT",  2, 2.54e-5f, Transformed, 1, 0.001f},  // transformed: 0.001 × id 1
    { 73, "Btu/hr/ft/DegF", 17, 1.729577f},
    { 74, "Btu*in/hr/ft**2/DegF", 17, 0.1441314f},
    { 75, "kJ/hr/m/DegC", 17, 0.2777778f},
    { 76, "Watt/m/DegC", 17, 1.0f},
    { 77, "Btu/lb/DegF", 20, 4183.999f},
    { 78, "J/kg/DegC", 20, 1.0f},
    { 79, "Btu/s/ft**2", 18, 11348.93f},
    { 80, "Btu/hr/ft**2", 18, 3.15248f},
    { 81, "W/m**2", 18, 1.0f},
    { 82, "J", 19, 1.0f},
    { 83, "BTU", 19, 1054.35f},
    { 84, "J/kg", 21, 1.0f},
    { 85, "J/mole", 22, 1.0f},
    { 86, "\xB0" "K TempCV", 15, kNoFactor, Temperature},  // temperature
    { 87, "\xB0" "R TempCV", 15, kNoFactor, Temperature},  // temperature
    { 88, "mBar", 12, 100.0f},
    { 89, "slug*ft/s**2", 11, 4.448222f},  // pound-force
    { 90, "N*s/m**2", 13, 1.0f},
    { 91, "lb",  8, 0.4535924f},
    { 92, "m**2/kg",  4, 1.0f},
    { 93, "ft**2/lb",  4, 0.2048161f},
    { 94, "DegF*hr", 23, kNoFactor},  // maturity
    { 95, "DegC*hr", 23, kNoFactor},  // maturity
    { 96, "DegF*day", 23, kNoFactor},  // maturity
    { 97, "DegC*day", 23, kNoFactor},  // maturity
    { 98, "cm", 34, 0.01f},  // percent
    { 99, "mm", 35, 0.001f},  // microstrain
    {100, "PSI KXD", 25, kNoFactor},  // serviceability index, display only
    {101, "m", 34, 1.0f},  // decimal fraction
    {102, "m/m", 31, 1.0f},
    {103, "m**2*m", 26, 1.0f},
    {104, "cm**2*m", 26, 0.0001f},
    {105, "cm**2*km", 26, 0.1f},
    {106, "mm**2*m", 26, 1e-6f},
    {107, "mm**2*km", 26, 0.001f},
    {108, "mils**2*ft", 26, 1.966448e-10f},
    {109, "mils**2*mile", 26, 1.038284e-6f},
    {110, "inch**2*feet", 26, 0.0001966448f},
    {111, "inch**2*mile", 26, 1.038284f},
    {112, "ft**2*ft", 26, 0.02831685f},
    {113, "ft**2*mile", 26, 149.513f},
    {114, "m", 27, 1.0f},
    {115, "cm", 27, 0.01f},
    {116, "mm", 27, 0.001f},
    {117, "mils", 27, 2.54e-5f},
    {118, "inch", 27, 0.0254f},
    {119, "feet", 27, 0.3048f},
    {120, "1/m", 28, 1.0f},
    {121, "m/cm**2", 28, 10000.0f},
    {122, "km/cm**2", 28, 1e7f},
    {123, "m/mm**2", 28, 1000000.0f},
    {124, "km/mm**2", 28, 1e9f},
    {125, "ft/mils**2", 28, 4.724409e8f},
    {126, "mils/mils**2", 28, 39370.08f},
    {127, "ft/inch**2", 28, 472.4409f},
    {128, "mile/inch**2", 28, 2494488.0f},
    {129, "ft/ft**2", 28, 3.28084f},
    {130, "mile/ft**2", 28, 17322.83f},
    {131, "1/m", 28, 1.0f},
    {132, "1/km", 28, 0.001f},
    {133, "1/ft", 28, 3.28084f},
    {134, "1/mile", 28, 0.0006213712f},
    {135, "km", 27, 1000.0f},
    {136, "mile", 27, 1609.344f},
    {137, "ft/ft**2", 30, 3.28084f},
    {138, "ft/mile**2", 30, 1.176839e-7f},
    {139, "inch/ft**2", 30, 0.2734033f},
    {140, "inch/mile**2", 30, 9.806995e-9f},
    {141, "mils/ft**2", 30, 0.0002734033f},
    {142, "mils/miles**2", 30, 9.806995e-12f},
    {143, "cm/m**2", 30, 0.01f},
    {144, "cm/km**2", 30, 1e-8f},
    {145, "mm/m**2", 30, 0.001f},
    {146, "mm/km**2", 30, 1e-9f},
    {147, "m/m**2", 30, 1.0f},
    {148, "cm/m", 31, 0.01f},
    {149, "cm/km", 31, 1e-5f},
    {150, "mm/km", 31, 1e-6f},
    {151, "mils/ft", 31, 8.333333e-5f},
    {152, "mils/mile", 31, 1.578283e-8f},
    {153, "inch/ft", 31, 0.08333333f},
    {154, "1/yard**2", 32, 1.19599f},  // cost per square yard
    {155, "1/m**2", 32, 1.0f},  // cost per square metre
    {156, "yard**2/day", 33, 0.8361274f},
    {157, "m**2/day", 33, 1.0f},
    {158, "km", 35, 1000.0f},  // strain (decimal)
    {159, "lb/ft**2/hour", 36, 4.882428f},
    {160, "kg/m**2/hour", 36, 1.0f},
    {161, "slug*ft/s**2/in**3", 10, 271447.1f, Ordinary, -1, 0.0f, true},  // weight density
    {162, "N/m**3", 10, 1.0f, Ordinary, -1, 0.0f, true},  // weight density
    {163, "MPa/m TBT", 10, 1000000.0f, Transformed, 162, 1000000.0f, true},  // transformed: 1000000 × id 162
    {164, "KPa/m TBT", 10, 1000.0f, Transformed, 162, 1000.0f, true},  // transformed: 1000 × id 162
    {165, "slug*ft/s**2/in**3", 10, 271447.1f, Ordinary, -1, 0.0f, true},  // weight density
    {166, "slug*ft/s**2/ft**3", 10, 157.0875f, Ordinary, -1, 0.0f, true},  // weight density
    {167, "slug*ft/s**2/yard**3", 10, 5.818054f, Ordinary, -1, 0.0f, true},  // weight density
    {168, "1/lb", 37, 2.204623f},
    {169, "1/kg", 37, 1.0f},
    {170, "1/yard**3", 38, 1.307951f},
    {171, "1/m**3", 38, 1.0f},
    {172, "micron",  2, 1e-6f},
    {173, "mm/mm", 31, 1.0f},
    {174, "inch/inch", 31, 1.0f},
    {175, "ft**3/yard**3", 39, 0.03703704f},
    {176, "m**3/m**3", 39, 1.0f},
}};
// clang-format on

constexpr std::array<UnitTypeRow, kUnitTypeCount> kTypes = {{
    {1, "no unit", "none"},
    {2, "length", "m"},
    {3, "area", "m**2"},
    {4, "area per mass (fineness)", "m**2/kg"},
    {5, "volume", "m**3"},
    {6, "time", "s"},
    {7, "speed", "m/s"},
    {8, "mass", "kg"},
    {9, "not used", ""},
    {10, "density: mass per volume and weight per volume", "kg/m**3 (ids 9-15), N/m**3 (ids 161-167)"},
    {11, "force", "N"},
    {12, "pressure and stress", "Pa"},
    {13, "dynamic viscosity", "Pa*s"},
    {14, "kinematic viscosity", "m**2/s"},
    {15, "temperature", "formulas"},
    {16, "coefficient of thermal expansion", "formulas"},
    {17, "thermal conductivity", "W/(m*K)"},
    {18, "heat flux", "W/m**2"},
    {19, "energy", "J"},
    {20, "specific heat", "J/(kg*K)"},
    {21, "energy per mass", "J/kg"},
    {22, "energy per mole", "J/mol"},
    {23, "maturity (temperature x time)", "formulas"},
    {24, "not used", ""},
    {25, "radiation energy per area, display-only and marker ids", "J/m**2 (ids 58, 61 only)"},
    {26, "area x length per load cycle", "m**3"},
    {27, "length per load cycle", "m"},
    {28, "reciprocal length per load cycle, and cycles per length", "1/m"},
    {29, "not used", ""},
    {30, "crack length per area", "1/m"},
    {31, "ratio of two lengths (roughness, slope, strain)", "1"},
    {32, "cost per area", "1/m**2"},
    {33, "area per day", "m**2/day"},
    {34, "percent and decimal fraction", "m (id 98 cm is percent, id 101 m the decimal fraction)"},
    {35, "microstrain and strain", "km (id 99 mm is microstrain, id 158 km the strain)"},
    {36, "mass per area per hour (evaporation rate)", "kg/(m**2*h)"},
    {37, "per mass (cost per mass)", "1/kg"},
    {38, "per volume (cost per volume)", "1/m**3"},
    {39, "volume ratio", "1"},
}};

// Walks both tables and compares each row's stored number with its position. Being constexpr, it
// can run inside the static_assert below. It also catches a list that is too short: if the row for
// id 176 were dropped, the array's last element would be value-initialised with id 0, and 0 does
// not match index 176. A list that is too long is already rejected by the array size.
constexpr bool rows_in_order() {
    // The id must equal the index because unit_row(63) simply returns element 63; a row out of
    // place would convert with another unit's factor and give no error. The length bound protects
    // unit_name20, which copies into 20 characters. Ids 74 and 167 have names of exactly 20
    // characters, so the limit is reached. Lengths count Windows-1252 bytes, so a superscript such
    // as 0xB2 counts as one.
    for (int32_t i = 0; i < kUnitCount; ++i)
        if (kUnits[i].id != i || kUnits[i].name.size() > kUnitNameLength) return false;
    // Types are numbered from 1, so index t must hold type t + 1; type 10, for example, sits at
    // index 9. The types marked as not used (9, 24 and 29) keep their rows for this reason:
    // removing one would shift all later types down by one.
    for (int32_t t = 0; t < kUnitTypeCount; ++t)
        if (kTypes[t].type != t + 1) return false;
    // Success covers positions and name lengths, nothing more. Factors, type numbers and
    // substitute ids have to be kept consistent by hand. For a transformed id the factor equals
    // the transform factor times the factor of its substitute, within single-precision rounding:
    // id 12 has 2000 × 0.5932764 = 1186.553, and id 65 has 0.01 × 0.1 = 0.001. Change these values
    // together.
    return true;
}
// A misplaced row or an overlong name stops the build here, so the lookups below carry no run-time
// check for either.
static_assert(rows_in_order(), "unit rows must be indexed by id, names at most 20 characters");

}  // namespace

// Returns a reference to storage that lasts for the whole program, so callers may keep it, or keep
// the string views inside the rows, without copying.
const std::array<UnitRow, kUnitCount>& unit_table() { return kUnits; }
// Unlike the unit table, this one needs an offset when a type number is used as the index: the row
// for type 15, temperature, is element 14.
const std::array<UnitTypeRow, kUnitTypeCount>& unit_type_table() { return kTypes; }

// The id is not checked here. A negative id becomes a huge index through the cast, and an id above
// 176 reads past the array, so test is_unit_id first. Take particular care with the substitute
// field: it is -1 for ids that have none, and that value must not be passed on to this function.
const UnitRow& unit_row(int32_t id) { return kUnits[static_cast<std::size_t>(id)]; }

// Builds the fixed-width form by laying the stored name over a field of blanks. The result is
// returned by value and has no terminating zero, so handle it by its length of 20 and not as a C
// string. The id must be valid, as for unit_row.
std::array<char, kUnitNameLength> unit_name20(int32_t id) {
    std::array<char, kUnitNameLength> name;
    // The array starts uninitialised, so the blanks must go in before the copy. For id 1 the copy
    // then replaces the first 4 characters with "inch" and the other 16 stay blank.
    name.fill(' ');
    const std::string_view stored = unit_row(id).name;
    // std::copy does not look at the size of the destination. The copy stays inside the array
    // because the compile-time check limits stored names to kUnitNameLength.
    std::copy(stored.begin(), stored.end(), name.begin());
    return name;
}

// Returns the type number from 1 to 39, not a position in the type table; subtract 1 to index that
// table. Equal types do not prove that two factors share a base unit: ids 13 and 162 both give 10,
// but one is based on kg/m**3 and the other on N/m**3, which the row's weightDensity flag tells
// apart. The id must be valid.
int32_t UNITTYPE_INDEX(int32_t id) { return unit_row(id).type; }

}  // namespace orf_unitcv
