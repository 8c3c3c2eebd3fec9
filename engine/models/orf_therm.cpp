/*
 * Evaluates the material properties and the evaporation flux that a temperature run needs at a
 * given moment. The concrete and soil routines are pure formulas: a flag or class selects the
 * coefficients, inputs are converted to the units the formula expects, and results come back with
 * their unit ids. The SI entries wrap these cores, fixing the units or converting the results, and
 * add their own name to the trail on failure. EVAPCOOL alone keeps something between calls, its
 * decay parameters in the engine context, so the order of its calls matters.
 */
#include "engine/models/orf_therm.h"

#include <cmath>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/mech_prop.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

using namespace models;

// One soil class: dry unit weight (lb/ft**3), dry specific heat (Btu/lb/DegF), coarse form.
struct SoilClass {
    // The dry unit weight sets the conductivity and, for the twelve classes, is also returned as
    // the density. coarse chooses between the two conductivity formulas.
    double dryUnitWeight, drySpecificHeat;
    bool coarse;
};
// Ordered by class number, with class i at index i - 1, so rows must not be moved. Classes 1 to 7
// use the coarse form and 8 to 12 the other.
constexpr SoilClass kSoilClasses[12] = {
    {125, 0.17, true}, {125, 0.17, true}, {100, 0.17, true}, {100, 0.17, true}, {100, 0.17, true}, {100, 0.17, true},
    {110, 0.2, true},  {90, 0.17, false}, {85, 0.17, false}, {90, 0.17, false}, {80, 0.17, false}, {80, 0.17, false},
};
// The granular base of the switch: its density differs from its dry unit weight.
constexpr SoilClass kGranularBase{125, 0.25, true};
constexpr double kGranularBaseDensity = 150.0;

// The curing factor of the evaporation during curing, by cure type; false for an unknown type.
bool curing_factor(int32_t curetype, double& f) {
    // An unknown type leaves f untouched and raises no error itself; EVAPCOOL reports it under
    // this function's name.
    switch (curetype) {
    case 1: f = 1.0; return true;
    case 2:
    case 3:
    case 4: f = 0.7; return true;
    case 5:
    case 6:
    case 7: f = 0.4; return true;
    default: return false;
    }
}

}  // namespace

int32_t THRMCNDT_ADJ_PCC(int32_t i_thrmcndut_flg, int32_t i_aggtype, double alpha, double k_in, int32_t k_in_unit,
                         std::span<const double, 2> coef, double& k, int32_t& k_unit) {
    constexpr const char* kRoutine = "thrmcndt_adj_pcc";
    // These defaults serve flag 1: a = 1 and b = 0 make the conductivity k_in at every alpha.
    double a = 1.0, b = 0.0, kult = k_in;
    switch (i_thrmcndut_flg) {
    case 1: break;
    case 2: a = coef[0], b = coef[1]; break;
    // The fixed pairs of flags 3, 4 and 5 all have a - b = 1, so kult is the conductivity at full
    // hydration and younger concrete conducts better. With flag 4, alpha = 0.5 gives 1.5 - 0.25 =
    // 1.25 times kult.
    case 3: a = 2.0, b = 1.0; break;
    case 4: a = 1.5, b = 0.5; break;
    case 5: {
        a = 1.33, b = 0.33;
        int32_t unit = 0;
        AGGPROP_DFLT(i_aggtype, idx_aggprop_conductivity, unit, kult);
        if (ORF_ERR()) {
            APPEND_TRAIL(kRoutine);
            return kFail;
        }
        break;
    }
    default: return fail("i_thrmcndut_flg is out-of-range", kRoutine);
    }
    // Flag 5 has replaced k_in by the aggregate default, which is used as W/(m degC) directly;
    // converting it from k_in_unit would scale a value that never had that unit.
    if (i_thrmcndut_flg != 5 && !convert(k_in_unit, units::kWattPerMDegC, kult, kRoutine)) return kFail;
    k = kult * (a - b * alpha);
    k_unit = units::kWattPerMDegC;
    return kOk;
}

int32_t THRMCNDTADJ_PCC_DRVSI(int32_t i_thrmcndut_flg, int32_t i_aggtype, double alpha, double k_in,
                              std::span<const double, 2> coef, double& k) {
    int32_t unit = 0;
    if (THRMCNDT_ADJ_PCC(i_thrmcndut_flg, i_aggtype, alpha, k_in, units::kWattPerMDegC, coef, k, unit) == kOk)
        return kOk;
    APPEND_TRAIL("thrmcndtadj_pcc_drvsi");
    return kFail;
}

int32_t SPCHEAT_ADJ_PCC(int32_t i_spcheat_flg, int32_t i_aggtype, double rho, int32_t rho_unit, double T,
                        int32_t T_unit, double alpha, double c_in, int32_t c_in_unit, const pcc_mixproportion& mix,
                        double& c, int32_t& c_unit) {
    constexpr const char* kRoutine = "spcheat_adj_pcc";
    // The contents are copied to locals because convert works in place and mix must stay
    // unchanged. The conversions come before the switch, so a unit that cannot be converted fails
    // the call even for flag 1, which uses none of these values.
    double cementitious = static_cast<double>(mix.x_water) / static_cast<double>(mix.x_wcmratio);
    double water = mix.x_water, coarse = mix.x_coarseagg, fine = mix.x_fineagg;
    for (double* content : {&cementitious, &water, &coarse, &fine})
        if (!convert(mix.i_mixunit, units::kKgPerM3, *content, kRoutine)) return kFail;
    if (!convert(rho_unit, units::kKgPerM3, rho, kRoutine) || !convert(T_unit, units::kDegC, T, kRoutine)) return kFail;

    switch (i_spcheat_flg) {
    case 1:
        if (!convert(c_in_unit, units::kJoulePerKgDegC, c_in, kRoutine)) return kFail;
        c = c_in;
        break;
    case 2: return fail("idx_specheat_default for PCC is not implemented yet", kRoutine);
    case 3: {
        int32_t unit = 0;
        double cAgg = 0.0;
        AGGPROP_DFLT(i_aggtype, idx_aggprop_specificheat, unit, cAgg);
        if (ORF_ERR()) {
            APPEND_TRAIL(kRoutine);
            return kFail;
        }
        // Specific heat of the hydrated cement.
        const double cCef = 8.4 * T + 339.0;
        // Each content in kg/m**3 times its specific heat gives J/(m**3 degC), and dividing by rho
        // makes it per kg, so rho must be nonzero. Cement moves from 1140 to cCef as alpha goes
        // from 0 to 1; at 20 degC cCef is 168 + 339 = 507, so the result falls as hydration
        // proceeds.
        c = (1140.0 * cementitious * (1.0 - alpha) + cCef * cementitious * alpha + (coarse + fine) * cAgg +
             4187.0 * water) /
            rho;
        break;
    }
    default: return fail("i_spcheat_flg for pcc is not defined", kRoutine);
    }
    c_unit = units::kJoulePerKgDegC;
    return kOk;
}

int32_t SPCHEATADJ_PCC_DRVSI(int32_t i_spcheat_flg, int32_t i_aggtype, double rho, double T, double alpha, double c_in,
                             const pcc_mixproportion& mix, double& c) {
    int32_t unit = 0;
    if (SPCHEAT_ADJ_PCC(i_spcheat_flg, i_aggtype, rho, units::kKgPerM3, T, units::kDegC, alpha, c_in,
                        units::kJoulePerKgDegC, mix, c, unit) == kOk)
        return kOk;
    APPEND_TRAIL("spcheatadj_pcc_drvsi");
    return kFail;
}

int32_t THRMPROP_ADJ_SBSG(bool granularBase, int32_t i_class, double w, double& rho, int32_t& rho_unit, double& k,
                          int32_t& k_unit, double& c, int32_t& c_unit) {
    // The class is checked before it indexes the table. With granularBase set, i_class is never
    // read and may hold anything.
    if (!granularBase && (i_class < 1 || i_class > 12)) return fail("undefined soil type index ", "thrmprop_adj_sbsg");
    const SoilClass& soil = granularBase ? kGranularBase : kSoilClasses[i_class - 1];
    // For a dry unit weight of 125 the exponent is 1.25 and the power about 17.8, so denser soil
    // conducts markedly better.
    const double power = std::pow(10.0, widened(0.01f) * soil.dryUnitWeight);
    k = (soil.coarse ? 0.7 * std::log(w) + 0.4 : 0.9 * std::log(w) - 0.2) * power / 12.0;
    // Mass-weighted mean of 100 parts dry soil and w parts water, whose specific heat is 1
    // Btu/lb/DegF: 0.17 at w = 10 gives (17 + 10) / 110, about 0.245.
    c = (100.0 * soil.drySpecificHeat + w) / (w + 100.0);
    rho = granularBase ? kGranularBaseDensity : soil.dryUnitWeight;
    rho_unit = units::kLbPerFt3;
    k_unit = units::kBtuPerHrFtDegF;
    c_unit = units::kBtuPerLbDegF;
    return kOk;
}

int32_t THRMADJ_SBSG_DRVSI(bool granularBase, int32_t i_class, double w, double& rho, double& k, double& c) {
    constexpr const char* kRoutine = "thrmadj_sbsg_drvsi";
    int32_t rhoUnit = 0, kUnit = 0, cUnit = 0;
    if (THRMPROP_ADJ_SBSG(granularBase, i_class, w, rho, rhoUnit, k, kUnit, c, cUnit) != kOk) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    // Converted in place one after another, so a failure can leave some outputs in SI and others
    // in US units; use them only when kOk is returned.
    if (!convert(rhoUnit, units::kKgPerM3, rho, kRoutine) || !convert(kUnit, units::kWattPerMDegC, k, kRoutine) ||
        !convert(cUnit, units::kJoulePerKgDegC, c, kRoutine))
        return kFail;
    return kOk;
}

int32_t EVAPCOOL(int32_t method, int32_t i_curetype, double t, double t_on, double t_off, double Tair, double Ts,
                 double RH, double V, double p1, double p2, double p3, double& q) {
    constexpr const char* kRoutine = "evapcool";
    // A reference, not a copy: assigning to it below is what keeps the parameters for later calls.
    EvapCoolState& state = engine_context().evapcool;
    q = 0.0;
    // Leaves before the state is touched, so a call past 24 h gives zero flux and does not change
    // the kept parameters.
    if (t > 24.0) return kOk;

    // Saturation vapour pressures (kPa) of the air and at the surface.
    const double ea = 0.61078 * std::exp(17.269 * Tair / (Tair + 237.3));
    // At 20 degC the exponent is about 1.342 and the pressure about 2.34 kPa.
    const double es = 0.61078 * std::exp(17.269 * Ts / (Ts + 237.3));
    // Evaporation rate, lb/ft**2/h.
    double rate = 0.0638 * (es - 0.01 * RH * ea) * (0.253 + 0.09599686635 * V / 0.44704);
    // A cold surface under warm humid air gives a negative rate: Ts = 10, Tair = 20 and RH = 80
    // compare 1.23 with 1.87 kPa. Clamping keeps condensation from appearing as heating.
    if (rate < 0.0) rate = 0.0;

    if (method == 2) {
        state = {p1, p2, p3};
    } else if (method == 1) {
        double f = 1.0;
        // The cure type is looked up only inside the window, ends included; outside it f stays 1
        // and an invalid type goes unnoticed.
        if (t >= t_on && t <= t_off && !curing_factor(i_curetype, f)) {
            fail("i_curetype is not within range", "curing_factor");
            APPEND_TRAIL(kRoutine);
            return kFail;
        }
        // With these defaults the flux is damped by exp(-1) at t = 3.75 h. Any method other than 1
        // or 2 skips both assignments and goes on with the state as it stands.
        state = {f, 3.75, 1.5};
    }
    // The rate in g/m**2/s times the latent heat of water vapour (J/g) at the surface temperature.
    q = -state.f * rate * std::exp(-std::pow(t / state.tc, state.n)) * 453.5924 / 0.09290304 / 3600.0 *
        (2500.0 + 1.859 * Ts);
    return kOk;
}

}  // namespace orfkv3
