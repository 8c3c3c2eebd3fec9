// Sawcut, curling and shrinkage strains of module ORF_STRAINS.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/strains.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

using namespace models;

// Both models and the entry function below fail under this one name, so the error state reports
// the same routine whichever of them stopped.
constexpr const char* kShrinkRoutine = "pcc_shrnk_jhbp";

// Lengths (ft) of a slab that is not cut: direction 1, direction 2 (above the fully restrained
// length of the restraint factor).
constexpr double kUncutLength[2] = {48.0, 999.0};

// lb/ft**3 to kg/m**3: 0.45359 / 0.3048^3.
constexpr double kCubicFoot = 0.028316846592000004;
// The comparison is exact, so the literal has to be the very double that the product gives; a
// shortened literal would stop the build.
static_assert(kCubicFoot == 0.3048 * 0.3048 * 0.3048);
// Comes to about 16.018, so 10 lb/ft**3 of water becomes about 160 kg/m**3.
constexpr double kPoundsPerCubicFootToKgPerM3 = 0.45359 / kCubicFoot;

// The BP model accepts user factors only in exactly this number (k1, k2, k3), and the driver
// passes an array of this size.
constexpr int kShrinkageFactors = 3;

// The inputs of the shrinkage models in their units: days, fractions, ksi, kg/m**3.
struct ShrinkageInputs {
    // The flags choose between computed and given values: 1 computes and 2 takes the caller's,
    // both for the factors and for the ultimate shrinkage.
    int32_t factorFlag, ultimateFlag, cementType, cureType;
    double t, t0;
    double thick, laneWidth;  // in, ft
    double water, coarse, fine, cement, silicaFume;
    double rh, fc;
    double wc;
    double thickCorrection;
    std::span<const double> factors;
};

// Gives the models a one-statement exit: the message goes into the error state and the false
// result makes PCC_SHRNK_JHBP return kFail.
bool shrink_fail(const char* message) {
    fail(message, kShrinkRoutine);
    return false;
}

// The JH model; updates the ultimate shrinkage for ultimateFlag 1.
bool shrinkage_jh(const ShrinkageInputs& in, double& ultimate, double& value) {
    const double wcs = in.water / (in.cement + in.silicaFume);
    // Drying time in days. At td = 0 the power in the autogenous term is infinite, its exponential
    // is 0 and so is the drying factor f, so both parts start from zero.
    const double td = in.t - in.t0;
    if (td < 0.0) return shrink_fail("(d_elapsday - d_drybeginday) < 0.d0 is not applicable here");
    const double autogenous = -1000000.0 * (1.3 * wcs - 0.65) * 0.001 * std::exp(-std::pow(5.0 / td, 0.3));
    const double W = in.laneWidth;
    const double h = in.thick;
    const double shape = 0.17716499999999996 / (0.5 - wcs) * (12.0 * W + 2.0 * h) / (12.0 * W * h);
    const double eu = (-0.1 - 0.8 * wcs) * 0.001;
    // The denominator is td + 200, so after 200 days of drying f is sqrt(0.5), about 0.71.
    const double f = std::sqrt(td / (in.t + 200.0 - in.t0));
    // Full drying below 60 % humidity, then a straight line: 0.7 gives 0.5, 0.8 gives 0, and
    // wetter air turns the term negative (0.9 gives -0.5). The two branches meet at 0.6 with the
    // value 1.
    const double kRH = in.rh < 0.6 ? 1.0 : (0.8 - in.rh) / 0.20000000000000007;
    const double drying = -1000000.0 * eu * kRH * f * shape;
    switch (in.ultimateFlag) {
    // Sum of the autogenous and drying coefficients in microstrain, which reduces to 750 - 500
    // wcs: 550 for a ratio of 0.4. The value returned by this model does not depend on it.
    case 1: ultimate = -1000000.0 * (1.3 * wcs - 0.65 - 0.1 - 0.8 * wcs) * 0.001; break;
    case 2: break;
    default: return shrink_fail("undefined i_ultshrnkflg");
    }
    value = autogenous + drying;
    return true;
}

// k1 by cement type and k2 by curing type, 1 to 7.
constexpr double kCementFactor[7] = {1.0, 0.85, 0.85, 0.85, 1.1, 0.85, 0.85};
// The order follows the curing type. Types 1 to 4 start drying at set and types 5 to 7 at the end
// of curing, as chosen in PCC_SHRNK_JHBP.
constexpr double kCuringFactor[7] = {1.43, 1.11, 1.05, 1.0, 1.0, 0.91, 0.83};

// The BP model (the binder is the cement alone); updates the ultimate shrinkage for flag 1.
bool shrinkage_bp(const ShrinkageInputs& in, double& ultimate, double& value) {
    const double td = in.t - in.t0;
    if (td < 0.0) return shrink_fail("(d_elapsday - d_drybeginday) < 0.d0 is not applicable here");
    const double ac = (in.coarse + in.fine) / in.cement;
    const double gs = in.coarse / in.fine;
    const double sc = in.fine / in.cement;
    const double z = std::sqrt(in.fc) * (1.25 * std::sqrt(ac) + 0.5 * gs * gs) * std::cbrt((1.0 + sc) / in.wc) - 12.0;
    // Y runs from 0 towards 1 as z moves away from 0, which takes the ultimate strain below from
    // 1210 down towards 330 before k1 and k2. The even power makes the sign of z irrelevant.
    const double Y = 1.0 / (390.0 * std::pow(z, -4.0) + 1.0);

    double k1 = 0.0, k2 = 0.0, k3 = 0.0;
    switch (in.factorFlag) {
    case 2:
        if (in.factors.size() != kShrinkageFactors) return shrink_fail("size(d_shrnkstrnfct) /= i_max_shrnkfactors");
        k1 = in.factors[0];
        k2 = in.factors[1];
        k3 = in.factors[2];
        break;
    case 1:
        if (in.cementType < 1 || in.cementType > 7) return shrink_fail("undefined i_cmntype");
        k1 = kCementFactor[in.cementType - 1];
        // The curing type needs no check of its own here, because PCC_SHRNK_JHBP refuses anything
        // outside 1 to 7 before it calls this model.
        k2 = kCuringFactor[in.cureType - 1];
        k3 = 1.0;
        break;
    default: return shrink_fail("undefined i_shrnkfactflg");
    }
    const double einf = (1210.0 - 880.0 * Y) * k1 * k2;
    // Water is in kg/m**3: 160 gives 8, while anything up to 152 stays at 7 and anything from 264
    // on stays at 21.
    const double c7 = std::clamp(in.water / 8.0 - 12.0, 7.0, 21.0);
    const double c1 = c7 * (0.05 + std::sqrt(6.3 / in.t0));
    const double D = in.thick * in.thickCorrection * 25.4;  // mm
    // Shrinkage half-time in days, growing with the square of the thickness. For 10 in (254 mm),
    // k3 = 1, c7 = 8 and drying from day 7, c1 is about 7.99 and tau about 2150 days.
    const double tau = 600.0 * std::pow(k3 * D / 150.0, 2) * 10.0 / c1;
    double eult = 0.0;
    switch (in.ultimateFlag) {
    case 1:
        // The constant is sqrt(607 / (4 + 0.85 x 607)).
        eult = einf * 1.0804720932191663 / std::sqrt((in.t0 + tau) / (0.85 * (in.t0 + tau) + 4.0));
        // Written back to the caller. The JH model may have set the same variable just before, so
        // with flag 1 the BP value is the one that remains.
        ultimate = eult;
        break;
    case 2: eult = ultimate; break;
    default: return shrink_fail("undefined i_ultshrnkflg");
    }
    // The cubic curve and the line meet at 0.98 with 0.058808. The line then falls to -0.2 at full
    // saturation, so a soaked slab swells instead of shrinking.
    const double kh = in.rh < 0.98 ? 1.0 - in.rh * in.rh * in.rh : 0.058808 - 0.258808 * (in.rh - 0.98) / 0.02;
    // At td = tau the factor is sqrt(0.5), so about 71 % of the final strain has developed by
    // then.
    const double f = std::sqrt(td / (tau + td));
    value = eult * kh * f;
    return true;
}

// One row of the shrinkage trace: the arguments of PCC_SHRNK_JHBP in order, then its result.
void write_trace_row(std::FILE* file, const int32_t (&flags)[4], const double (&values)[15], double ultimate,
                     std::span<const double> factors, double thickcorr, double shrinkage) {
    // The fixed column widths keep the rows aligned; the factors are printed with four decimals,
    // the other values with three.
    for (int32_t flag : flags) std::fprintf(file, "%5d", flag);
    for (double v : values) std::fprintf(file, " %9.3f", v);
    std::fprintf(file, " %9.3f", ultimate);
    for (double f : factors) std::fprintf(file, " %9.4f", f);
    std::fprintf(file, " %9.4f %11.4f\n", thickcorr, shrinkage);
}

}  // namespace

// Gives the joint spacing (ft) in effect at time t for direction k. Option 1 takes L at all times,
// option 3 treats the slab as uncut at all times, and option 2 changes with the sawing times. t,
// sawage and skiptiming must share one time unit.
int32_t SAWCUT_EFFECTS(int32_t k, int32_t i_optsawcutflg, int32_t i_skipsawflg, int32_t i_skipjoints, double t,
                       double L, double sawage, double skiptiming, double& Leff) {
    // A k other than 1 or 2 leaves Leff as the caller passed it.
    auto uncut = [&]() {
        if (k == 1 || k == 2) Leff = kUncutLength[k - 1];
    };
    switch (i_optsawcutflg) {
    case 1: Leff = L; return kOk;
    case 2:
        // At exactly the sawing age the slab already counts as cut.
        if (t < sawage) {
            uncut();
        } else if (i_skipsawflg == 1) {
            // With 2 joints skipped at first and L = 15 ft, the slab acts as 45 ft long until
            // skiptiming and as 15 ft from then on.
            Leff = t < skiptiming ? (i_skipjoints + 1) * L : L;
        } else if (i_skipsawflg == 2) {
            Leff = L;
        }
        return kOk;
    case 3: uncut(); return kOk;
    default: return fail("undefined i_optsawcutflg", "sawcut_effects");
    }
}

// Turns a temperature difference into curling strains for both directions: the slab's relative
// stiffness comes first, then the Westergaard stresses that depend on it, and the interior
// stresses are divided by E. Results are in microstrain.
int32_t CURL_STRAIN(std::span<const double, 2> jointspace, double h, double cte, double nu, double k, double E,
                    double dT, std::span<double, 2> strains) {
    constexpr const char* kRoutine = "curl_strain";
    // Without stiffness there is no curling stress, and leaving here also keeps the division by E
    // below from running with zero.
    if (E <= 0.0) {
        strains[0] = 0.0;
        strains[1] = 0.0;
        return 0;
    }
    const double lengths[2] = {jointspace[0] * 12.0, jointspace[1] * 12.0};
    double l = 0.0;
    JCP_RELTSTIFF(E, h, nu, k, l);
    // Success is judged by the error state after each call, so a failed stiffness never reaches
    // the stress calculation.
    if (failed_in(kRoutine)) return kFail;
    double interior[2] = {0.0, 0.0};
    double edge[2] = {0.0, 0.0};
    CURL_WSTGDBRDBRY(lengths, E, nu, l, dT, cte, interior, edge);
    if (failed_in(kRoutine)) return kFail;
    // A stress of 300 psi at E = 4,000,000 psi becomes 75 microstrain.
    for (int i = 0; i < 2; ++i) strains[i] = interior[i] / E * 1000000.0;
    return kOk;
}

// Brings the arguments into the models' units, finds when drying begins, and returns the larger of
// the two model results. ultshrnk is both input and output: it is read with ultimate flag 2 and
// overwritten with flag 1.
int32_t PCC_SHRNK_JHBP(int32_t i_shrnkfactflg, int32_t i_ultshrnkflg, int32_t i_cmntype, int32_t i_curetype, double t,
                       double settime, double cureend, double thick, double lanewidth, double water, double coarse,
                       double fine, double cementcnt, double silfum, double flyash, double slag, double settemp,
                       double relhum, double fc28, double& ultshrnk, std::span<const double> factors, double thickcorr,
                       double& shrinkage) {
    (void)flyash;  // the binder of both models is the cement (and, for JH, silica fume)
    (void)slag;
    (void)settemp;
    ShrinkageInputs in{};
    in.factorFlag = i_shrnkfactflg;
    in.ultimateFlag = i_ultshrnkflg;
    in.cementType = i_cmntype;
    in.cureType = i_curetype;
    in.t = t / 24.0;
    const double setDays = settime / 24.0;
    const double cureEndDays = cureend / 24.0;
    in.thick = thick;
    in.laneWidth = lanewidth;
    in.water = water * kPoundsPerCubicFootToKgPerM3;
    in.coarse = coarse * kPoundsPerCubicFootToKgPerM3;
    in.fine = fine * kPoundsPerCubicFootToKgPerM3;
    in.cement = cementcnt * kPoundsPerCubicFootToKgPerM3;
    in.silicaFume = silfum * kPoundsPerCubicFootToKgPerM3;
    // Humidity arrives in percent and strength in psi; the models want a fraction and ksi.
    in.rh = relhum * 0.01;
    in.fc = fc28 * 0.001;
    in.wc = in.water / in.cement;
    in.thickCorrection = thickcorr;
    in.factors = factors;

    const bool curedToTheEnd = i_curetype >= 5 && i_curetype <= 7;
    if (i_curetype >= 1 && i_curetype <= 4) in.t0 = setDays;
    else if (curedToTheEnd) in.t0 = cureEndDays;
    else return fail("undefined i_curetype", kShrinkRoutine);

    // Before drying begins the shrinkage is 0, and neither ultshrnk nor the JH value in the
    // context is touched. This also keeps a negative drying time from reaching the models.
    if ((curedToTheEnd && in.t < cureEndDays) || in.t - in.t0 < 0.0) {
        shrinkage = 0.0;
        return kOk;
    }
    // A reference into the engine context, so the JH value outlasts this call. When the JH model
    // is not evaluated, the maximum below uses the value the context holds.
    double& jh = engine_context().shrinkage.jh;
    if (in.wc - 0.5 >= 2.2250738585072014E-308) {
        double value = 0.0;
        if (!shrinkage_jh(in, ultshrnk, value)) return kFail;
        jh = value;
    }
    double bp = 0.0;
    if (!shrinkage_bp(in, ultshrnk, bp)) return kFail;
    shrinkage = std::max(jh, bp);
    return kOk;
}

// Gathers the inputs of PCC_SHRNK_JHBP from the project structures for one hour of the year and
// can add a row to a trace file. Material, cement and hour numbers count from 1 and are checked
// before they index anything.
int32_t PCC_SHRNK_JHBP_DRV(int32_t i_houryear, double t, double settime, double settemp, double fc28,
                           const horizontal_geometry& t_hrzgeo, std::span<const cement> t_cmnt,
                           std::span<const pcc_material> t_pcc, const hourly_weatherdata& t_hrlyenvdata,
                           const construction& t_cnstr, const toplayer_properties& t_toplyrprop, double& shrinkage,
                           std::optional<int32_t> traceFlag, std::optional<int32_t> traceUnit) {
    constexpr const char* kRoutine = "pcc_shrnk_jhbp_drv";
    (void)traceFlag;  // the unit alone decides whether a row is written
    const int32_t pccIdx = t_toplyrprop.i_toppccidx;
    if (pccIdx < 1 || static_cast<std::size_t>(pccIdx) > t_pcc.size())
        return fail("t_toplyrprop%i_toppccidx is not within range", kRoutine);
    const pcc_material& pcc = t_pcc[static_cast<std::size_t>(pccIdx - 1)];
    if (pcc.i_cmntidx < 1 || static_cast<std::size_t>(pcc.i_cmntidx) > t_cmnt.size())
        return fail("t_pcc%i_cmntidx is not within range", kRoutine);
    if (i_houryear < 1 || i_houryear > hourly_weather_rows)
        return fail("the hour of the year is outside the hourly weather", kRoutine);
    const cement& cmnt = t_cmnt[static_cast<std::size_t>(pcc.i_cmntidx - 1)];

    double laneWidth = t_hrzgeo.x_lanewidth;
    if (!convert(t_hrzgeo.i_lanewidthunit, units::kFeet, laneWidth, kRoutine)) return kFail;
    const pcc_mixproportion& mix = pcc.t_mixprprtn;
    double contents[7] = {mix.x_water,      mix.x_coarseagg, mix.x_fineagg, mix.x_cement,
                          mix.x_silicafume, mix.x_flyash,    mix.x_slag};
    // The contents are converted in place in a local copy, so the mix itself keeps its own units.
    for (double& c : contents)
        if (!convert(mix.i_mixunit, units::kLbPerFt3, c, kRoutine)) return kFail;
    const double relhum = t_hrlyenvdata.x_data[i_houryear - 1][2];
    // A copy, since the material is const: an ultimate shrinkage computed by the models reaches
    // the trace row but not the material.
    double ultimate = pcc.x_ultshrnk;
    const double factors[kShrinkageFactors] = {pcc.x_shrnkfact[0], pcc.x_shrnkfact[1], pcc.x_shrnkfact[2]};
    const double thickcorr = pcc.x_thickcorr;

    if (PCC_SHRNK_JHBP(pcc.i_shrnkfactflg, pcc.i_ultshrnkflg, cmnt.i_cmnttype, t_cnstr.i_curetype, t, settime,
                       t_cnstr.x_cureoff, t_toplyrprop.x_topthick, laneWidth, contents[0], contents[1], contents[2],
                       contents[3], contents[4], contents[5], contents[6], settemp, relhum, fc28, ultimate, factors,
                       thickcorr, shrinkage) != kOk) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    if (traceUnit) {
        // No row is written when the unit has no file; the shrinkage result is the same either
        // way.
        if (std::FILE* file = debug::unit_file(*traceUnit)) {
            const int32_t flags[4] = {pcc.i_shrnkfactflg, pcc.i_ultshrnkflg, cmnt.i_cmnttype, t_cnstr.i_curetype};
            const double values[15] = {t,
                                       settime,
                                       t_cnstr.x_cureoff,
                                       t_toplyrprop.x_topthick,
                                       laneWidth,
                                       contents[0],
                                       contents[1],
                                       contents[2],
                                       contents[3],
                                       contents[4],
                                       contents[5],
                                       contents[6],
                                       settemp,
                                       relhum,
                                       fc28};
            // The row is written after the call, so it shows the ultimate shrinkage as the models
            // left it, next to times still in hours and contents in lb/ft**3.
            write_trace_row(file, flags, values, ultimate, factors, thickcorr, shrinkage);
        }
    }
    return kOk;
}

}  // namespace orfkv3
