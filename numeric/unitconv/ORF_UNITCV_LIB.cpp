/*
 * Converts values between units identified by numeric ids, using a table of unit rows.
 * UNIT_CONV_CAL is the centre: it checks the ids, settles maturity, thermal expansion and
 * temperature pairs by formula, and brings other units to ids with plain factors for SP_UNIT_CONV.
 * The UNCV_ functions wrap it for single values and arrays converted in place. Arithmetic is in
 * single precision, even for doubles. Failures are logged where they are found, and each outer
 * function then appends its name to the trail.
 */
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

#include <cmath>
#include <string>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/UnitTable.h"

namespace orf_unitcv {

namespace {

using orfkv3::APPEND_TRAIL;
using orfkv3::LOG_ORFERR;
using orfkv3::ORF_ERR;
using orfkv3::SeveritySomeFailure;

constexpr float kFiveNinths = 0.5555556f;
constexpr float kStandardGravity = 9.80665f;

// These ids must match the rows of the unit table, because the formulas below are chosen by id and
// not by name.
constexpr int32_t kDegC = 33, kDegF = 35, kKelvin = 86, kRankine = 87;
constexpr int32_t kHour = 38, kDay = 39;
constexpr int32_t kCteF = 50, kCteC = 51;

std::string stored_name(int32_t id) { return std::string(unit_row(id).name); }

int32_t fail(std::string_view message, std::string_view routine, int32_t code) {
    LOG_ORFERR(message, routine, code, SeveritySomeFailure);
    return kFail;
}

// Maturity pairs (unit type 23). Returns true when the pair is settled by a formula; sets
// the ids to hour/day when it continues as an ordinary time conversion; false for a wrong pair.
enum class Maturity { Done, AsTime, Wrong };
// The key joins both ids in one number, so 94 to 97 is case 94097; with a value of 240 it gives
// 240 / 24 * 0.5556 = 5.56. value changes only for Done, while AsTime leaves it for the factor
// step.
Maturity maturity(int32_t& from, int32_t& to, float& value) {
    switch (from * 1000 + to) {
    case 94095:
    case 96097: value = value * kFiveNinths; return Maturity::Done;
    case 95094:
    case 97096: value = value * 1.8f; return Maturity::Done;
    case 95096: value = value / 24.0f * 1.8f; return Maturity::Done;
    case 97094: value = value * 24.0f * 1.8f; return Maturity::Done;
    case 94097: value = value / 24.0f * kFiveNinths; return Maturity::Done;
    case 96095: value = value * 24.0f * kFiveNinths; return Maturity::Done;
    case 96094:
    case 97095:
        from = kDay;
        to = kHour;
        return Maturity::AsTime;
    case 94096:
    case 95097:
        from = kHour;
        to = kDay;
        return Maturity::AsTime;
    default: return Maturity::Wrong;
    }
}

// Expects two different ids out of the four temperatures. The last return of each case takes the
// one target left over, so an equal or foreign id would silently get that formula.
float temperature(int32_t from, int32_t to, float v) {
    switch (from) {
    case kDegC:
        if (to == kDegF) return v * 1.8f + 32.0f;
        if (to == kKelvin) return v + 273.15f;
        // Rankine is reached through Fahrenheit: 100 becomes 212 and then 671.67.
        return (v * 1.8f + 32.0f) + 459.67f;
    case kDegF:
        if (to == kDegC) return (v - 32.0f) / 1.8f;
        if (to == kKelvin) return (v - 32.0f) / 1.8f + 273.15f;
        return v + 459.67f;
    case kKelvin:
        if (to == kDegC) return v - 273.15f;
        if (to == kDegF) return (v - 273.15f) * 1.8f + 32.0f;
        return ((v - 273.15f) * 1.8f + 32.0f) + 459.67f;
    default:  // Rankine
        if (to == kDegC) return ((v - 459.67f) - 32.0f) / 1.8f;
        if (to == kDegF) return v - 459.67f;
        return ((v - 459.67f) - 32.0f) / 1.8f + 273.15f;
    }
}

std::string quoted(int32_t id) { return "\"" + stored_name(id) + "\""; }

}  // namespace

// Ids of any other class come back unchanged.
int32_t UNIT_SUBSTITUDE(int32_t id) {
    const UnitRow& row = unit_row(id);
    return row.cls == Substituted ? row.substitute : id;
}

// Writes result on failure too, so callers must go by the return code before they use it.
int32_t SP_UNIT_CONV(int32_t i_oldunit, int32_t i_newunit, float value, float& result) {
    const UnitRow& from = unit_row(i_oldunit);
    const UnitRow& to = unit_row(i_newunit);
    bool related = has_factor(from) && has_factor(to);
    if (related) {
        // The source factor brings the value to the common base and the target factor takes it
        // from there: with factors 12 and 3, a value of 5 gives 60 and then 20.
        result = value * from.factor / to.factor;
        // Mass and weight densities share unit type 10 and differ by standard gravity; the
        // relation is written but not taken as a conversion.
        if (from.weightDensity != to.weightDensity) {
            result = from.weightDensity ? result / kStandardGravity : result * kStandardGravity;
            related = false;
        }
    } else {
        result = value;
    }
    // Tested before the relation, so a NaN is reported under its own code even when the units are
    // also unrelated.
    if (std::isnan(result))
        return fail("unit factor computation returned not-a-number", kNameSpUnitConv, kCodeNotANumber);
    if (!related) return fail("unit factor computation failed", kNameSpUnitConv, kCodeFactorFailed);
    return kOk;
}

int32_t UNIT_CONV_CAL(int32_t i_oldunit, int32_t i_newunit, float value, float& result) {
    // An error that is already pending blocks further conversions, and result is left unwritten.
    if (ORF_ERR()) return kFail;
    // Both ids are checked before the first table lookup that uses them.
    if (!is_unit_id(i_oldunit)) return fail("i_oldunit > i_max_unit_ids ", kNameUnitConvCal, kCodeBadInput);
    if (!is_unit_id(i_newunit)) return fail("i_newunit > i_max_unit_ids ", kNameUnitConvCal, kCodeBadInput);
    // Equal ids succeed before any class is looked at, so even an unconvertible unit can be
    // converted to itself.
    if (i_oldunit == i_newunit) {
        result = value;
        return kOk;
    }

    int32_t from = i_oldunit;
    int32_t to = i_newunit;
    // Only the source type is tested; a target of another type ends as a wrong combination in the
    // pair lookup.
    if (UNITTYPE_INDEX(from) == kTypeMaturity) {
        switch (maturity(from, to, value)) {
        case Maturity::Done: result = value; return kOk;
        // The ids now stand for hour and day and the value is unchanged, so the pair continues
        // below like any time conversion.
        case Maturity::AsTime: break;
        case Maturity::Wrong:
            return fail("pccmature unit conversion error - wrong combination", kNameUnitConvCal, kCodeBadInput);
        }
    } else if (UNITTYPE_INDEX(from) == kTypeThermalExpansion) {
        if (from == kCteF && to == kCteC) {
            // An expansion coefficient is per degree, so only the size of the degree counts and
            // the offset of 32 plays no part.
            result = value * 1.8f;
            return kOk;
        }
        if (from == kCteC && to == kCteF) {
            result = value * kFiveNinths;
            return kOk;
        }
        return fail("cte unit conversion error - wrong combination", kNameUnitConvCal, kCodeBadInput);
    }

    // The rows are looked up after the maturity step because that may have replaced both ids. They
    // keep describing these units when from and to are changed again further down.
    const UnitRow& src = unit_row(from);
    const UnitRow& dst = unit_row(to);
    if (src.cls == Unconvertible)
        return fail("unconvertible unit: " + stored_name(from) + " source unit : " + stored_name(from),
                    kNameUnitConvCal, kCodeUnconvertible);
    if (dst.cls == Unconvertible)
        return fail("unconvertible unit: " + stored_name(to) + " target unit : " + stored_name(to), kNameUnitConvCal,
                    kCodeUnconvertible);
    if (src.type != dst.type)
        return fail("source unit " + quoted(from) + " and target unit " + quoted(to) + " are not convertible",
                    kNameUnitConvCal, kCodeBadInput);

    // Temperature scales differ by an offset as well as a factor, so they cannot take the factor
    // step.
    if (src.cls == Temperature) {  // both are temperatures: type 15 holds no other class
        result = temperature(from, to, value);
        return kOk;
    }

    // Substituted and transformed ids are brought to their substitutes around the ordinary step.
    float scaled = value;
    if (src.cls == Substituted) {
        from = UNIT_SUBSTITUDE(from);
    } else if (src.cls == Transformed) {
        // The source's transform factor is applied before the ordinary step and the target's is
        // divided out after it. With a source factor of 2, a value of 5 enters the step as 10.
        scaled = value * src.transformFactor;
        from = src.substitute;
    }
    float targetFactor = 1.0f;
    const bool transformedTarget = dst.cls == Transformed;
    if (dst.cls == Substituted) {
        to = UNIT_SUBSTITUDE(to);
    } else if (transformedTarget) {
        targetFactor = dst.transformFactor;
        to = dst.substitute;
    }
    if (SP_UNIT_CONV(from, to, scaled, result) != kOk) {
        APPEND_TRAIL(kNameUnitConvCal);
        return kFail;
    }
    if (transformedTarget) result = result / targetFactor;
    return kOk;
}

// Equal ids return before the pending-error test, so that case succeeds even while an error
// stands. On failure value keeps its old content, because the result goes to a local first.
int32_t UNCV_DRVSP(int32_t i_oldunit, int32_t i_newunit, float& value) {
    if (i_oldunit == i_newunit) return kOk;
    float converted = value;
    if (UNIT_CONV_CAL(i_oldunit, i_newunit, value, converted) != kOk) {
        APPEND_TRAIL(kNameDrvSp);
        return kFail;
    }
    value = converted;
    return kOk;
}

// The value passes through float, so a converted double carries about seven significant digits;
// with equal ids it keeps its full precision.
int32_t UNCV_DRVDP(int32_t i_oldunit, int32_t i_newunit, double& value) {
    if (i_oldunit == i_newunit) return kOk;
    float converted = static_cast<float>(value);
    if (UNIT_CONV_CAL(i_oldunit, i_newunit, static_cast<float>(value), converted) != kOk) {
        APPEND_TRAIL(kNameDrvDp);
        return kFail;
    }
    value = static_cast<double>(converted);
    return kOk;
}

namespace {

// Stops at the first failure, leaving earlier elements converted and the rest in the old unit, so
// a failed array is mixed. An empty span succeeds without its ids being checked.
template <typename T>
int32_t convert_each(int32_t i_oldunit, int32_t i_newunit, std::span<T> values, const char* name) {
    if (i_oldunit == i_newunit) return kOk;
    for (T& element : values) {
        float converted = static_cast<float>(element);
        if (UNIT_CONV_CAL(i_oldunit, i_newunit, static_cast<float>(element), converted) != kOk) {
            APPEND_TRAIL(name);
            return kFail;
        }
        element = static_cast<T>(converted);
    }
    return kOk;
}

}  // namespace

// The name passed on serves only to mark this entry point in the error trail.
int32_t UNCV_ARDRVSP(int32_t i_oldunit, int32_t i_newunit, std::span<float> values) {
    return convert_each(i_oldunit, i_newunit, values, kNameArDrvSp);
}

int32_t UNCV_ARDRVDP(int32_t i_oldunit, int32_t i_newunit, std::span<double> values) {
    return convert_each(i_oldunit, i_newunit, values, kNameArDrvDp);
}

}  // namespace orf_unitcv
