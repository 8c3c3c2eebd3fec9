// The second half of module ORF_MECHPROP: strength conversions between the four strength types,
// the modulus from a strength, default bond strengths of a bonded overlay, strengths and modulus
// at an age with their variances, and the strength loss of high early curing temperatures.
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/mech_prop.h"
#include "engine/models/ModelSupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/numerics/NormalQuantile.h"

namespace orfkv3 {

namespace {

using namespace models;

// out = factor x^exponent of one conversion; exponent 1 is a plain factor.
struct StrengthConversion {
    double factor;
    double exponent;
};

// [from - 1][to - 1]. The exponent 0.667 and the factors 1.613 and 0.472 are single-precision.
const StrengthConversion kStrengthConversions[4][4] = {
    {{1.0, 1.0}, {1.157, 1.0}, {0.287, 1.5}, {0.718, 1.0}},
    {{0.864, 1.0}, {1.0, 1.0}, {0.23, 1.5}, {0.62, 1.0}},
    {{2.3, widened(0.667f)}, {2.662, widened(0.667f)}, {1.0, 1.0}, {1.65, widened(0.667f)}},
    {{1.394, 1.0}, {widened(1.613f), 1.0}, {widened(0.472f), 1.5}, {1.0, 1.0}},
};

struct BondStrength {
    double shear;
    double tensile;
};

// [surface preparation - 1][bonding agent - 1], psi.
constexpr BondStrength kBondStrengths[5][4] = {
    {{510, 275}, {643, 257}, {432, 270}, {665, 269}}, {{667, 380}, {611, 252}, {477, 295}, {869, 298}},
    {{516, 254}, {560, 171}, {583, 337}, {652, 329}}, {{548, 293}, {550, 200}, {200, 200}, {498, 208}},
    {{290, 155}, {350, 150}, {150, 100}, {186, 77}},
};

bool is_strength_type(int32_t type) { return type >= idx_strng_flex3pt && type <= idx_strng_indtens; }

// The reference curing temperature of the strength loss factor, degC.
constexpr double kReferenceCuringTemp = 22.8;

// Stage "eqpcccuretemp": mean plus the 0.75 quantile times the standard deviation.
int32_t equivalent_curing_temperature(std::span<const double> temps, double& teq) {
    constexpr const char* kStage = "eqpcccuretemp";
    // The variance below divides by n - 1, which is 0 for a single temperature.
    if (temps.size() < 2) return fail("the equivalent curing temperature needs at least two temperatures", kStage);
    const double n = static_cast<double>(temps.size());
    double sum = 0.0;
    for (double t : temps) sum += t;
    const double mean = sum / n;
    double squares = 0.0;
    for (double t : temps) squares += (t - mean) * (t - mean);
    const double sd = std::sqrt(squares / (n - 1.0));
    const platform::numerics::QuantileResult z = platform::numerics::normalQuantile(0.75);
    if (!z.status.ok()) return fail("error calling IMSL ANORIN", kStage);
    // For 20 and 30 degC the mean is 25, sd is sqrt(50 / 1) = 7.07 and the quantile about 0.6745,
    // so teq is about 29.77.
    teq = mean + z.value * sd;
    return kOk;
}

// Stage "strnglossfact": the factors cl and ch 30 degC below and above the reference.
int32_t strength_loss_bounds(int32_t i_cmnttype_lc, const pcc_material& pcc, double& cl, double& ch) {
    constexpr const char* kStage = "strnglossfact";
    switch (pcc.i_strnglossbndflg) {
    // Given bounds are taken as they are and end the stage, so neither the cement type nor the
    // admixtures are looked at; flag 1 goes on to the defaults below.
    case 2:
        cl = pcc.x_strngloss_m30;
        ch = pcc.x_strngloss_p30;
        return kOk;
    case 1: break;
    default: return fail("t_pcc%i_strnglossbndflg is not correct", kStage);
    }
    switch (i_cmnttype_lc) {
    case 1:
    case 2:
    case 3:
    case 5:
        cl = 1.0;
        ch = 0.5;
        break;
    case 4:
    case 6:
    case 7:
        cl = 1.0;
        ch = 0.65;
        break;
    // An unknown cement type fails even when an admixture below would have replaced its factors.
    default: return fail("i_cmnttype_lc is not correct", kStage);
    }
    // Mineral admixtures, each later rule overriding the earlier.
    const pcc_mixproportion& mix = pcc.t_mixprprtn;
    // The order of the three blocks decides a mix with several admixtures: with slag and fly ash
    // of type 3, ch is set to 0.75 and then to 0.9, which stands.
    if (mix.x_silicafume > 0.0f) {
        cl = 1.0;
        ch = 0.65;
    }
    if (mix.x_slag > 0.0f) {
        cl = 1.0;
        ch = 0.75;
    }
    if (mix.x_flyash > 0.0f) {
        switch (mix.i_flyashtype) {
        case 2:
            cl = 1.0;
            ch = 0.8;
            break;
        case 3:
        case 4:
            cl = 1.0;
            ch = 0.9;
            break;
        // The fly ash type is read only for a content above 0, and type 1, no fly ash, contradicts
        // such a content.
        case 1: return fail("i_flyashtype shouldnot be idx_faclass_no if x_flyash>0.d0", kStage);
        default: return fail("t_mixprprtn%i_flyashtype is not correct", kStage);
        }
    }
    return kOk;
}

}  // namespace

int32_t PCCSTRNG28D_CNVT(int32_t i_strngtype_org, int32_t i_strngtype_tgt, double value, double& out) {
    constexpr const char* kRoutine = "pccstrng28d_cnvt";
    if (!is_strength_type(i_strngtype_org)) return fail("i_strngtype_org is not defined correctly", kRoutine);
    if (!is_strength_type(i_strngtype_tgt)) return fail("i_strngtype_tgt is not defined correctly", kRoutine);
    if (i_strngtype_org == i_strngtype_tgt) {
        out = value;
        return kOk;
    }
    // A third-point flexural strength of 650 psi gives 0.287 * 650^1.5, about 4756 psi
    // compressive. Converting that back gives about 652, as the two directions are separate fits
    // and not exact inverses.
    const StrengthConversion& c = kStrengthConversions[i_strngtype_org - 1][i_strngtype_tgt - 1];
    out = c.exponent == 1.0 ? c.factor * value : c.factor * std::pow(value, c.exponent);
    return kOk;
}

int32_t PCCSTRNG28D_TO_MOD28D(int32_t aggtype, int32_t strtype, double value, double& e28) {
    constexpr const char* kRoutine = "pccstrng28d_to_mod28d";
    double fc = 0.0;
    // The modulus is computed only after the conversion has succeeded, so a failure in either call
    // leaves e28 unwritten; this routine's name then follows the failed one's in the trail.
    if (PCCSTRNG28D_CNVT(strtype, idx_strng_comp, value, fc) != kOk ||
        PCCMOD28D_FROM_STRNG28D(aggtype, fc, e28) != kOk) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    return kOk;
}

int32_t BCO_28DBONDSTRNG(int32_t i_surfprepmthd, int32_t i_bondagent, double& shear, double& tensile) {
    constexpr const char* kRoutine = "bco_28dbondstrng";
    if (i_surfprepmthd < 1 || i_surfprepmthd > 5) return fail("i_surfprepmthd is undefined", kRoutine);
    if (i_bondagent < 1 || i_bondagent > 4) return fail("i_bondagent is undefined", kRoutine);
    const BondStrength& b = kBondStrengths[i_surfprepmthd - 1][i_bondagent - 1];
    shear = b.shear;
    tensile = b.tensile;
    return kOk;
}

int32_t LT_PCCPROPS(int32_t i_cmntype, int32_t age, double e28, double vare28, std::span<const double, 4> s28,
                    std::span<const double, 4> vars28, std::span<double, 4> s, std::span<double, 4> vars, double& e,
                    double& vare) {
    constexpr const char* kRoutine = "lt_pccprops";
    double sg = 0.0;
    switch (i_cmntype) {
    case 1: sg = 0.25; break;
    case 5: sg = 0.2; break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7: sg = 0.38; break;
    default: return fail("incorrect i_cmntype", kRoutine);
    }
    if (age < 1) return fail("the age of the long-term properties must be at least one day", kRoutine);
    // Variance of the gain coefficient sg, with a standard deviation of a tenth of its value:
    // 0.025 for sg = 0.25.
    const double vsg = (0.1 * sg) * (0.1 * sg);
    // At 28 days q is 0 and f is 1, so the 28-day values come back unchanged. At 7 days q = 1 -
    // sqrt(4) = -1, and sg = 0.25 gives f = exp(-0.25) = 0.779; with growing age f approaches
    // exp(sg).
    const double q = 1.0 - std::sqrt(28.0 / static_cast<double>(age));
    const double f = std::exp(sg * q);

    s[0] = s28[0] * f;
    // First-order propagation through s28 exp(sg q): the derivative by sg is s28 q f and the
    // derivative by s28 is f, each squared and multiplied by its variance.
    vars[0] = (s28[0] * q * f) * (s28[0] * q * f) * vsg + vars28[0] * f * f;
    // The other types are treated as s[0] * s28[k] / s28[0], and each of the three factors adds
    // its variance term. s28[0] must not be 0, and s must not overlap s28, because s[0] is already
    // written when s28[0] is read here.
    for (std::size_t k = 1; k < 4; ++k) {
        const double ratio = s28[k] / s28[0];
        const double scaled = s[0] * s28[k] / (s28[0] * s28[0]);
        s[k] = s28[k] * f;
        vars[k] = vars28[k] * f * f + ratio * ratio * vars[0] + scaled * scaled * vars28[0];
    }
    e = e28 * std::sqrt(f);
    vare = (e28 * q * f) * (e28 * q * f) * vsg + vare28 * f * f;
    return kOk;
}

int32_t LTPCCSLF(int32_t i_cmnttype_lc, std::span<const double> temps, const pcc_material& pcc, double& slf) {
    constexpr const char* kRoutine = "ltpccslf";
    double teq = 0.0;
    double cl = 0.0;
    double ch = 0.0;
    if (equivalent_curing_temperature(temps, teq) != kOk || strength_loss_bounds(i_cmnttype_lc, pcc, cl, ch) != kOk) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    // a and b make the parabola 1 + a d + b d^2 equal cl at d = -30 and ch at d = 30. For cl = 1
    // and ch = 0.5, a is -0.00833 and b is -0.000278, so teq = 32.8 (d = 10) gives about 0.889.
    const double a = (cl - ch) / -60.0;
    const double b = (cl - 1.0 + 30.0 * a) / 900.0;
    const double d = teq - kReferenceCuringTemp;
    // The result is not clamped: with those same bounds d = -15 gives 1.0625, and beyond 30 degC
    // from the reference the parabola is extrapolated.
    slf = 1.0 + a * d + b * d * d;
    return kOk;
}

}  // namespace orfkv3
