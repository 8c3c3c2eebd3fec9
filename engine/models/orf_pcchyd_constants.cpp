// The set-up half of the hydration model: compounds, cement type, fineness and the constants
// of the one-peak hydration curve.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/models/MachineNumbers.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

using namespace models;

// Turns a cement record and a mix into the constants of a one-peak hydration curve. HYDCNST_SI
// picks the family and runs its stages in a fixed order: first the heat of the cement alone, which
// may also settle the compounds and the cement type, then the curve constants that depend on that
// type, with a last mix and admixture stage for kv2x. The stages share the constants array of the
// hydration parameters, and a later stage reads and overwrites what an earlier one stored, so they
// can be neither reordered nor repeated. Failures travel through the shared error state, and
// constants written before a failure stay written.
constexpr const char* kHydcnst = "hydcnst_si";
constexpr const char* kHohHyd1700 = "hohcmnt_pred1pk_hyd1700";
constexpr const char* kParamHyd1700 = "hydparam_pred1pk_hyd1700";
constexpr const char* kHohKv2x = "hohcmnt_pred1pk_kv2x";
constexpr const char* kParamKv2x = "hydparam_pred1pk_kv2x";
constexpr const char* kAdmixKv2x = "admixeffect_pred1pk_kv2x";

// Indices are 1-based. This overload gives write access to the stored single, while the const one
// below returns the value widened to double for the arithmetic.
float& bogue(cement& c, int32_t idx) { return c.x_bogues[idx - 1]; }
double bogue(const cement& c, int32_t idx) { return c.x_bogues[idx - 1]; }

// Stores value and unit together so that they cannot drift apart. The value is narrowed to single
// here, so a later read through constant() gives the rounded number, not the double it was
// computed from.
void set_constant(hydration_parameters& p, int32_t idx, double value, int32_t unit) {
    p.x_1pkhydrcnsts[idx - 1] = static_cast<float>(value);
    p.i_hydrcnstsunit[idx - 1] = unit;
}
double constant(const hydration_parameters& p, int32_t idx) { return p.x_1pkhydrcnsts[idx - 1]; }

// Compounds of the hyd1700 family by cement type: C3S, C2S, C3A, C4AF, MgO, SO4, free lime,
// others. Types 1, 2, 3 share a row, as do 6 and 7.
bool default_compounds(int32_t type, float (&out)[8]) {
    static constexpr float kRows[4][8] = {{56, 17, 9, 8, 2.1f, 5.1f, 1.4f, 0},
                                          {56, 19, 6, 10, 2.2f, 4.59f, 1.4f, 0},
                                          {56, 17, 9, 8, 2.3f, 5.95f, 1.4f, 0},
                                          {56, 21, 4, 11, 2.1f, 3.91f, 1.4f, 0}};
    // For an unknown type the function returns before the copy, so the caller's compounds stay as
    // they were.
    int row = -1;
    switch (type) {
    case 1:
    case 2:
    case 3: row = 0; break;
    case 4: row = 1; break;
    case 5: row = 2; break;
    case 6:
    case 7: row = 3; break;
    default: return false;
    }
    std::copy(std::begin(kRows[row]), std::end(kRows[row]), std::begin(out));
    return true;
}

// The calibration range of the hyd1700 family: a limit violated gives its message with the
// limit right-aligned in six characters with two decimals.
bool within_limit(double value, double lower, double upper, const std::string& name, bool hasLower = true) {
    // Both limits are inclusive: a C3S of exactly 64.5 passes, while 70 fails with "boguec3s
    // exceed upper limit :  64.50 for the Hydration Model".
    char limit[32];
    const char* side = nullptr;
    if (value > upper) {
        side = " exceed upper limit : ";
        std::snprintf(limit, sizeof limit, "%6.2f", upper);
    } else if (hasLower && value < lower) {
        side = " exceed lower limit : ";
        std::snprintf(limit, sizeof limit, "%6.2f", lower);
    } else {
        return true;
    }
    fail((name + side + limit + " for the Hydration Model").c_str(), kParamHyd1700);
    return false;
}

// As within_limit with a name of its own for each side (the model's texts differ).
bool within_limits_named(double value, double lower, double upper, const char* upperName, const char* lowerName) {
    // Only a value above the upper limit takes the first name. Everything else goes through the
    // second call, which also accepts the values in range.
    if (value > upper) return within_limit(value, lower, upper, upperName);
    return within_limit(value, lower, upper, lowerName);
}

struct CompoundLimit {
    const char* name;
    double lower, upper;
};
// In percent and in the order of the 1-based compound indices, because params_hyd1700 walks this
// table and x_bogues with the same subscript. Reordering one without the other would check a
// compound against the wrong limits.
constexpr CompoundLimit kCompoundLimits[8] = {
    {"boguec3s", 20.0, 64.5}, {"boguec2s", 9.3, 55.0},  {"boguec3a", 3.5, 13.2},     {"boguec4af", 5.5, 16.6},
    {"boguemgo", 0.6, 4.0},   {"bogueso4", 2.04, 7.48}, {"boguefreelime", 0.1, 2.9}, {"bogueothers", 0.0, 100.0},
};

// CaO fraction of the fly ash by its type; false for an unknown type.
bool fly_ash_cao(int32_t type, double& cao) {
    // The results are mass fractions, not percent. Type 1 gives 0, which cancels the fly-ash terms
    // of the hyd1700 time constant and heat, since both multiply by this fraction.
    switch (type) {
    case 1: cao = 0.0; return true;
    case 2: cao = widened(0.24f); return true;
    case 3: cao = widened(0.04f); return true;
    case 4: cao = widened(0.12f); return true;
    default: return false;
    }
}

// Shares of the cementitious content, single precision.
struct Shares {
    float cement, flyash, slag, silicafume;
};
// The contents may be in any unit as long as all four share it, since only ratios leave here.
// Their sum must not be zero. For example 300, 60, 0 and 40 give 0.75, 0.15, 0 and 0.1.
Shares shares_of(double c, double fa, double s, double sf) {
    const double b = c + fa + s + sf;
    return {static_cast<float>(c / b), static_cast<float>(fa / b), static_cast<float>(s / b),
            static_cast<float>(sf / b)};
}

// ---- hyd1700 family ----

// Compounds and heat of the cement. False on a failure.
bool hoh_hyd1700(cement& t_cmnt, hydration_parameters& p) {
    // Source of the compounds: 1 takes the default row of the cement type, 2 derives them from the
    // oxides, 3 uses those already in the record.
    switch (t_cmnt.i_chemflg) {
    case 1:
        if (!default_compounds(t_cmnt.i_cmnttype, t_cmnt.x_bogues)) {
            fail("t_cmnt%i_cmnttype is not correct", kHohHyd1700);
            return false;
        }
        break;
    case 2:
        OXIDES_TO_BOGUE(t_cmnt);
        if (failed_in(kHohHyd1700)) return false;
        break;
    case 3: break;
    default: fail("t_cmnt%i_chemflg is not correct", kHohHyd1700); return false;
    }
    const double hcem = GET_HOH_FROM_BOGUE(1, t_cmnt);
    if (failed_in(kHohHyd1700)) return false;
    // With flag 1 the type was the input that chose the compounds, so it is kept. Otherwise it is
    // replaced by the type matching the heat, which BLAINE_FINENESS may then use for its default.
    if (t_cmnt.i_chemflg != 1) t_cmnt.i_cmnttype = cement_type_from_heat(hcem);
    // This is the heat of the cement alone; params_hyd1700 later replaces it with the heat of the
    // whole cementitious blend.
    set_constant(p, idx_hydrhoh, hcem, units::kJoulePerKg);
    return orf_err_state().code == 0;
}

bool params_hyd1700(cement& t_cmnt, const pcc_mixproportion& mix, hydration_parameters& p) {
    const Shares share = shares_of(mix.x_cement, mix.x_flyash, mix.x_slag, mix.x_silicafume);
    double faCaO = 0.0;
    if (!fly_ash_cao(mix.i_flyashtype, faCaO)) {
        fail("t_mixprprtn%i_flyashtype is not within range", kParamHyd1700);
        return false;
    }
    // Must follow hoh_hyd1700, because the default fineness depends on the cement type settled
    // there. A given fineness may be converted inside the record.
    const double blaine = BLAINE_FINENESS(t_cmnt);
    if (failed_in(kParamHyd1700)) return false;

    // The calibration range, in this order.
    for (int32_t i = 0; i < 8; ++i) {
        const CompoundLimit& lim = kCompoundLimits[i];
        if (!within_limit(t_cmnt.x_bogues[i], lim.lower, lim.upper, lim.name)) return false;
    }
    const double wcm = mix.x_wcmratio;
    if (!within_limits_named(blaine, 289.1, 579.5, "Blaine finess", "Blaine finess")) return false;
    if (!within_limits_named(wcm, 0.36, 0.54, "Water-cementicious ratio", "Water-cementicous ratio")) return false;
    // Shares and the CaO fraction are scaled by 100 because these limits are in percent.
    if (!within_limit(100.0 * share.flyash, 0.0, 45.0, "Flyash-cement ratio")) return false;
    if (!within_limit(100.0 * faCaO, 0.0, 29.0, "Flyash-CaO ratio", false)) return false;
    if (!within_limit(100.0 * share.slag, 0.0, 50.0, "GGBF Slag-cement ratio", false)) return false;

    // Percent becomes fraction. The range checks above have made the compounds strictly positive,
    // which the negative powers below need in order to stay finite.
    const float pC3A = static_cast<float>(bogue(t_cmnt, idx_boguec3a) / 100.0);
    const float pC3S = static_cast<float>(bogue(t_cmnt, idx_boguec3s) / 100.0);
    const float pC4AF = static_cast<float>(bogue(t_cmnt, idx_boguec4af) / 100.0);
    // Dividing by 1.7 undoes the factor with which OXIDES_TO_BOGUE stores the sulfate: 5.1 percent
    // becomes 0.051 / 1.7 = 0.03.
    const float pSO3 = static_cast<float>(bogue(t_cmnt, idx_bogueso4) / 100.0 / widened(1.7f));
    const double pS = share.slag, pFA = share.flyash;

    // The fit yields hours and the factor 3600 turns them into seconds, the unit stored with the
    // constant.
    double tau = 3600.0 * widened(66.78f) * std::pow(pC3A, widened(-0.154f)) * std::pow(pC3S, widened(-0.401f)) *
                 std::pow(blaine, widened(-0.804f)) * std::pow(pSO3, widened(-0.758f)) *
                 std::exp(widened(2.187f) * pS + widened(9.5f) * pFA * faCaO);
    set_constant(p, idx_hydrtime, tau, units::kSeconds);
    const double beta = widened(181.4f) * std::pow(pC3A, widened(0.146f)) * std::pow(pC3S, widened(0.227f)) *
                        std::pow(blaine, widened(-0.535f)) * std::pow(pSO3, widened(0.558f)) *
                        std::exp(widened(-0.647f) * pS);
    set_constant(p, idx_hydrbeta_hyd1700, beta, units::kNone);
    // Capped at 1, as a degree of hydration cannot exceed complete reaction. With wcm 0.45, a
    // fly-ash share of 0.2 and no slag the sum is about 0.720 + 0.1 = 0.820.
    const double alphaU =
        std::min(1.0, widened(1.031f) * wcm / (widened(0.194f) + wcm) + widened(0.5f) * pFA + widened(0.3f) * pS);
    set_constant(p, idx_hydralphau_hyd1700, alphaU, units::kNone);

    // A chemical admixture shifts the curve in time through the shifted set point.
    if (mix.i_chmadmx >= 2 && mix.i_chmadmx <= 6) {
        // Inverts alpha = alphaU * exp(-(tau / t)^beta) to get the age at which alpha equals 0.14
        // * wcm. The checked range of wcm keeps the argument of both logarithms in this block
        // below 1, so the negated logarithm is positive and can be raised to a fractional power.
        const double t1 = tau * std::pow(-std::log(widened(0.14f) * wcm / alphaU), -1.0 / beta);
        // Works on a copy because the mix is const and the converter changes its argument in
        // place.
        float shift = mix.x_ageshift;
        if (mix.i_ageshiftunit != units::kSeconds) {
            orf_unitcv::UNCV_DRVSP(mix.i_ageshiftunit, units::kSeconds, shift);
            if (failed_in(kParamHyd1700)) return false;
        }
        tau = (t1 + shift) * std::pow(-std::log(widened(0.26f) * wcm / alphaU), 1.0 / beta);
        set_constant(p, idx_hydrtime, tau, units::kSeconds);
    } else if (mix.i_chmadmx != 1) {
        fail("t_mixprprtn%i_chmadmx is not within range", kParamHyd1700);  // the stage goes on
    }

    switch (p.i_acteng_flg) {
    case idx_acteng_constant: {
        // Fly ash lowers the activation energy, the more so the less CaO it has: a share of 0.2
        // gives 0.916 at 0.24 CaO but 0.811 at 0.04, without slag.
        const double fE = 1.0 - widened(1.05f) * pFA * (1.0 - faCaO / widened(0.4f)) + widened(0.4f) * pS;
        const double e = widened(22100.0f) * fE * std::pow(pC3A, widened(0.30f)) * std::pow(pC4AF, widened(0.25f)) *
                         std::pow(blaine, widened(0.35f));
        set_constant(p, idx_hydracteng, e, units::kJoulePerMole);
        break;
    }
    // The caller's activation energy and its unit stay in the array untouched.
    case idx_acteng_given: break;
    case idx_acteng_fhp: fail("idx_acteng_fhp is not compatible with HYD1700 method", kParamHyd1700); return false;
    case idx_acteng_jonasson:
        fail("idx_acteng_jonasson is currently not recommended in HYD1700 method", kParamHyd1700);
        return false;
    default: fail("i_acteng_flg is not within range", kParamHyd1700); return false;
    }

    // Reads the cement heat left by hoh_hyd1700 and overwrites it in the same slot, so a second
    // pass would weight it twice. A cement heat of 488914 at share 0.8 with a 0.2 share of type 2
    // ash gives about 391131 + 86400 = 477531 J/kg.
    const double hu = share.cement * constant(p, idx_hydrhoh) + widened(1800000.0f) * pFA * faCaO +
                      widened(461000.0f) * pS + widened(780000.0f) * share.silicafume;
    set_constant(p, idx_hydrhoh, hu, units::kJoulePerKg);
    // Tests the shared error state rather than returning true, so that the admixture failure
    // above, which does not leave the stage, still makes it fail.
    return orf_err_state().code == 0;
}

// ---- kv2x family ----

bool hoh_kv2x(cement& t_cmnt, hydration_parameters& p) {
    double hcem = 0.0;
    switch (t_cmnt.i_chemflg) {
    // The heat comes straight from the type, and the compounds in the record are neither read nor
    // filled.
    case 1:
        switch (t_cmnt.i_cmnttype) {
        case 1:
        case 2:
        case 3: hcem = 435000.0; break;
        case 4: hcem = 424000.0; break;
        case 5: hcem = 439000.0; break;
        case 6:
        case 7: hcem = 414000.0; break;
        default: fail("t_cmnt%i_cmnttype is not correct", kHohKv2x); return false;
        }
        break;
    case 2:
    case 3:
        if (t_cmnt.i_chemflg == 2) {
            OXIDES_TO_BOGUE(t_cmnt);
            if (failed_in(kHohKv2x)) return false;
        }
        hcem = GET_HOH_FROM_BOGUE(2, t_cmnt);
        if (failed_in(kHohKv2x)) return false;
        // Needed before params_kv2x, which selects its whole row of constants by this type.
        t_cmnt.i_cmnttype = cement_type_from_heat(hcem);
        break;
    default: fail("t_cmnt%i_chemflg is not within range", kHohKv2x); return false;
    }
    set_constant(p, idx_hydrhoh, hcem, units::kJoulePerKg);
    return orf_err_state().code == 0;
}

bool params_kv2x(const cement& t_cmnt, hydration_parameters& p) {
    struct Row {
        float e, tau, lambda, kappa;
    };
    Row row{};
    switch (t_cmnt.i_cmnttype) {
    case 1: row = {53300, 28800, 1.0f, 1.3f}; break;
    case 2:
    case 3: row = {32300, 33840, 1.0f, 1.09f}; break;
    case 4: row = {47800, 43200, 1.0f, 1.0f}; break;
    case 5: row = {42300, 21600, 1.0f, 1.7f}; break;
    case 6:
    case 7: row = {30000, 64800, 1.0f, 0.9f}; break;
    default: fail("t_pccmix%itype is not within range", kParamKv2x); return false;
    }
    // Written whatever i_acteng_flg says: unlike the hyd1700 stage, this family does not consult
    // the flag and replaces any activation energy already in the array.
    set_constant(p, idx_hydracteng, row.e, units::kJoulePerMole);
    set_constant(p, idx_hydrtime, row.tau, units::kSeconds);
    set_constant(p, idx_hydrlambda_kv2x, row.lambda, units::kNone);
    set_constant(p, idx_hydrkappa_kv2x, row.kappa, units::kNone);
    return orf_err_state().code == 0;
}

bool admix_kv2x(const pcc_mixproportion& mix, hydration_parameters& p) {
    // Copied so that the unit conversion leaves the const mix unchanged.
    float content[4] = {mix.x_cement, mix.x_flyash, mix.x_slag, mix.x_silicafume};
    if (mix.i_mixunit != units::kKgPerM3) {
        for (float& v : content) {
            orf_unitcv::UNCV_DRVSP(mix.i_mixunit, units::kKgPerM3, v);
            if (failed_in(kAdmixKv2x)) return false;
        }
    }
    const double c = content[0], fa = content[1], s = content[2], sf = content[3];
    const Shares share = shares_of(c, fa, s, sf);
    const double pFA = share.flyash, pS = share.slag, pSF = share.silicafume;

    // Fly-ash factors of the heat, the activation energy, kappa and tau.
    double f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    switch (mix.i_flyashtype) {
    case 1: break;
    case 2: f1 = 1.0, f2 = widened(0.8f), f3 = widened(0.8f), f4 = widened(0.75f); break;
    case 3:
    case 4: f1 = widened(0.25f), f2 = 1.0, f3 = 1.0, f4 = 1.0; break;
    default: fail("t_mixprprtn%i_flyashtype is not within range", kAdmixKv2x); return false;
    }

    // The cement heat from hoh_kv2x becomes a heat of the blend, with fly ash weighted 1.25 in the
    // divisor. 300 of cement at 435000 J/kg with 60 of type 2 ash gives 143040000 / 375 = 381440
    // J/kg.
    const double hu = (c * constant(p, idx_hydrhoh) + widened(209000.0f) * f1 * fa + widened(500000.0f) * s +
                       widened(780000.0f) * sf) /
                      (c + widened(1.25f) * fa + s + sf);
    set_constant(p, idx_hydrhoh, hu, units::kJoulePerKg);
    // The floors of 3000 and 0.4 catch high fly-ash shares. For 53300 J/mol and a type 2 ash share
    // of 1/6 the drop is 105000 * 0.8 / 6 = 14000, leaving 39300.
    double e =
        std::max(widened(3000.0f), constant(p, idx_hydracteng) + widened(8600.0f) * pS - widened(105000.0f) * f2 * pFA);
    double kappa = std::max(widened(0.4f), constant(p, idx_hydrkappa_kv2x) - widened(1.43f) * f3 * pFA);
    double tau = constant(p, idx_hydrtime) + 3600.0 * widened(350.0f) * std::pow(f4 * pFA, widened(2.917f));
    if (sf > 0.0) {
        if (pSF <= widened(0.25f)) {
            kappa += widened(1.5763f) * pSF;
            tau += 3600.0 * (widened(25.226f) * pSF * pSF - widened(14.196f) * pSF);
        } else {
            // Above a share of 0.25 the effect is frozen at its value there, so the two branches
            // meet: 1.5763 * 0.25 = 0.394075, and 3600 * (25.226 * 0.0625 - 14.196 * 0.25) =
            // -7100.55 s. A change to the coefficients above must be carried into these two
            // numbers.
            kappa += widened(0.394075f);
            tau -= widened(7100.5503f);
        }
    }
    if (s > 0.0) {
        kappa = kappa - widened(1.2572f) * pS * pS + widened(1.0055f) * pS;
        tau += 3600.0 * (widened(19.534f) * pS * pS - widened(0.2572f) * pS);
    }
    // Stored before the admixture is looked at, so an unknown admixture code fails with the
    // blend's constants already in place.
    set_constant(p, idx_hydracteng, e, units::kJoulePerMole);
    set_constant(p, idx_hydrkappa_kv2x, kappa, units::kNone);
    set_constant(p, idx_hydrtime, tau, units::kSeconds);

    switch (mix.i_chmadmx) {
    case 1: break;
    case 2:
    case 4:
    case 6: e -= widened(14700.0f); break;
    case 3:
    case 5:
        // The shifts of kappa and tau equal those of a silica-fume share of 0.1 in the formulas
        // above: 1.5763 * 0.1 = 0.15763 and 3600 * (0.25226 - 1.4196) = -4202.42 s.
        e -= widened(3300.0f);
        kappa += widened(0.15763f);
        tau -= widened(4202.4243f);
        break;
    default: fail("t_mixprprtn%i_chmadmx is not within range", kAdmixKv2x); return false;
    }
    set_constant(p, idx_hydracteng, e, units::kJoulePerMole);
    set_constant(p, idx_hydrkappa_kv2x, kappa, units::kNone);
    set_constant(p, idx_hydrtime, tau, units::kSeconds);
    return orf_err_state().code == 0;
}

}  // namespace

void OXIDES_TO_BOGUE(cement& t_cmnt) {
    constexpr const char* kRoutine = "oxides_to_bogue";
    const double c = t_cmnt.x_oxides[idx_oxidecao - 1];
    const double s = t_cmnt.x_oxides[idx_oxidesio2 - 1];
    const double a = t_cmnt.x_oxides[idx_oxideal2o3 - 1];
    const double f = t_cmnt.x_oxides[idx_oxidefe2o3 - 1];
    const double so3 = t_cmnt.x_oxides[idx_oxideso3 - 1];
    // Guards the division a / f below.
    if (f < kEpsilonSingle) {
        fail("t_cmnt%x_oxides(idx_oxidefe2o3) < epsilon(1.)", kRoutine);
        return;
    }
    double c3a, c3s, c4af;
    // The ratio of Al2O3 to Fe2O3 decides whether any C3A forms; below 0.64 it is set to zero and
    // the alumina goes to C4AF. For CaO 64, SiO2 20, Al2O3 5, Fe2O3 3 and SO3 3 the ratio is 1.67,
    // giving C3A 8.17, C3S 62.11, C4AF 9.13 and then C2S 10.49.
    if (a / f >= 0.64) {
        c3a = 2.65 * a - 1.692 * f;
        c3s = 4.071 * c - 7.6 * s - 6.718 * a - 1.43 * f - 2.852 * so3;
        c4af = 3.043 * f;
    } else {
        c3a = 0.0;
        c3s = 4.071 * c - 7.6 * s - 4.479 * a - 2.859 * f - 2.852 * so3;
        c4af = 2.1 * a + 1.702 * f;
    }
    const double c2s = 2.867 * s - 0.7544 * c3s;
    bogue(t_cmnt, idx_boguec3a) = static_cast<float>(c3a);
    bogue(t_cmnt, idx_boguec3s) = static_cast<float>(c3s);
    bogue(t_cmnt, idx_boguec2s) = static_cast<float>(c2s);
    bogue(t_cmnt, idx_boguec4af) = static_cast<float>(c4af);
    const struct {
        int32_t idx;
        const char* message;
    } kChecks[] = {{idx_boguec3a, "t_cmnt%x_bogues(idx_boguec3a) < 0."},
                   {idx_boguec3s, "t_cmnt%x_bogues(idx_boguec3s) < 0."},
                   {idx_boguec2s, "t_cmnt%x_bogues(idx_boguec2s) < 0."},
                   {idx_boguec4af, "t_cmnt%x_bogues(idx_boguec4af) < 0."}};
    // The first negative compound in table order is the one reported. MgO, sulfate and free lime
    // then keep their earlier values, because they are written only after this loop.
    for (const auto& check : kChecks) {
        if (bogue(t_cmnt, check.idx) < 0.0f) {
            fail(check.message, kRoutine);
            return;
        }
    }
    bogue(t_cmnt, idx_boguemgo) = t_cmnt.x_oxides[idx_oxidemgo - 1];
    bogue(t_cmnt, idx_bogueso4) = static_cast<float>(1.7 * so3);
    // Free lime is a fixed percentage, not derived from the analysis. Compound 8 is not written
    // here and keeps the caller's value, which the hyd1700 range check still reads.
    bogue(t_cmnt, idx_boguefreelime) = 1.4f;
}

double GET_HOH_FROM_BOGUE(int32_t i_hydmthd_flg, const cement& t_cmnt) {
    if (i_hydmthd_flg < 1 || i_hydmthd_flg > 5) {
        fail("i_hydmthd_flg is not within range", "get_hoh_from_bogue");
        // A zero heat is no signal by itself, so callers have to test the error state after the
        // call.
        return 0.0;
    }
    const bool hyd1700 = i_hydmthd_flg == 1 || i_hydmthd_flg == 3;
    auto p = [&](int32_t idx) { return bogue(t_cmnt, idx) / 100.0; };
    double h = 500000.0 * p(idx_boguec3s) + 260000.0 * p(idx_boguec2s) +
               (hyd1700 ? 866000.0 : 1350000.0) * p(idx_boguec3a) + 420000.0 * p(idx_boguec4af) +
               (hyd1700 ? 1186000.0 : 1166000.0) * p(idx_boguefreelime) + 850000.0 * p(idx_boguemgo);
    // Only the hyd1700 family counts the sulfate, converted back to SO3 by the 1.7. The type 1
    // default row gives about 488914 J/kg in total, of which this term is 18720.
    if (hyd1700) h += 624000.0 * (p(idx_bogueso4) / 1.7);
    return h;
}

int32_t cement_type_from_heat(double d_hoh) {
    // The bounds are the midpoints between the heats that hoh_kv2x assigns to types 5, 1, 4 and 7:
    // 439000, 435000, 424000 and 414000. Each of those heats therefore maps back to its own type,
    // and a heat exactly on a bound goes to the lower band.
    if (d_hoh > 437000.0) return 5;
    if (d_hoh > 429500.0) return 1;
    if (d_hoh > 419000.0) return 4;
    return 7;
}

double BLAINE_FINENESS(cement& t_cmnt) {
    constexpr const char* kRoutine = "blain_fineness";
    switch (t_cmnt.i_defltfine_flg) {
    case 1:
        switch (t_cmnt.i_cmnttype) {
        case 1:
        case 2:
        case 3: return 381.0;
        case 4: return 378.0;
        case 5: return 547.0;
        case 6:
        case 7: return 385.0;
        default: fail("t_cmnt%i_cmnttype is not within range", kRoutine); return 0.0;
        }
    case 2:
        if (t_cmnt.i_blaineunit != units::kM2PerKg) {
            orf_unitcv::UNCV_DRVSP(t_cmnt.i_blaineunit, units::kM2PerKg, t_cmnt.x_blaine);
            if (failed_in(kRoutine)) return 0.0;
            // Updating the unit with the value keeps a second call from converting the fineness
            // again.
            t_cmnt.i_blaineunit = units::kM2PerKg;
        }
        return t_cmnt.x_blaine;
    default: fail("t_cmnt%i_defltfine_flg is not within range", kRoutine); return 0.0;
    }
}

int32_t HYDCNST_SI(cement& t_cmnt, const pcc_mixproportion& t_mixprprtn, hydration_parameters& t_hydrparam) {
    // The stage that failed has already recorded its error, so this only adds the outer routine's
    // name to the trail. The default case below raises its own error under that name and does not
    // need it.
    auto stopped = [] {
        APPEND_TRAIL(kHydcnst);
        return kFail;
    };
    switch (t_hydrparam.i_hydmthd_flg) {
    case 1:
        if (!hoh_hyd1700(t_cmnt, t_hydrparam)) return stopped();
        if (!params_hyd1700(t_cmnt, t_mixprprtn, t_hydrparam)) return stopped();
        return kOk;
    case 2:
        if (!hoh_kv2x(t_cmnt, t_hydrparam)) return stopped();
        if (!params_kv2x(t_cmnt, t_hydrparam)) return stopped();
        if (!admix_kv2x(t_mixprprtn, t_hydrparam)) return stopped();
        return kOk;
    case 3:
    case 4:
    case 5: return kOk;
    default: fail("t_hydrparam%i_hydmthd_flg is not within range", kHydcnst); return kFail;
    }
}

}  // namespace orfkv3
