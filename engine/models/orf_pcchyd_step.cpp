// The per-step half of the hydration model: equivalent ages, activation energy, degree and
// rate of heat of hydration, and the critical and 28-day degrees of hydration.
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

using namespace models;

// Added before temperatures are inverted, so T and Tref must be in degC. HEAT_HYDR, HYDRATION_DRV
// and DEGHYD28D_SI reject any other unit of the reference temperature for this reason.
constexpr double kKelvin = 273.15;

constexpr const char* kMethodRange = "t_hydrparam%i_hydmthd_flg is not within range";
constexpr const char* kTimeUnit = "i_equivageunit /= t_hydrparam%i_hydrcnstsunit(idx_hydrtime";

// Methods 1 and 3 share form 1, 2 and 4 share form 2, and 5 sums two peaks of form 2. HEAT_HYDR
// relies on this check: its default branch is method 5 and has no error exit, so widening the
// range here would send a new method there.
bool method_in_range(int32_t method) { return method >= 1 && method <= 5; }

// The one-peak constant k (1-based), or constant k of peak j (1 or 2).
double c1pk(const hydration_parameters& p, int32_t k) { return p.x_1pkhydrcnsts[k - 1]; }
// Storage is [constant][peak], the reverse of the argument order: constant 3 of peak 2 is
// x_2pkhydrcnsts[2][1].
double c2pk(const hydration_parameters& p, int32_t j, int32_t k) { return p.x_2pkhydrcnsts[k - 1][j - 1]; }

// 1/(T + 273.15) - 1/(Tref + 273.15), the temperature term of every Arrhenius factor.
double arrhenius_term(double T, double Tref) { return 1.0 / (T + kKelvin) - 1.0 / (Tref + kKelvin); }

// Degree of hydration of form 2 for one set of constants.
double kv2x_degree(double te, double tau, double lambda, double kappa) {
    // With positive lambda and kappa the degree is 0 at te = 0 (logarithm 0, its negative power
    // infinite) and approaches 1 as te grows. At te = (e - 1) tau the logarithm is 1 and the
    // degree is exp(-lambda).
    return std::exp(-lambda * std::pow(std::log(1.0 + te / tau), -kappa));
}

// Rate of heat of form 2 for one peak (heat Hu, tau, lambda, kappa, activation energy E).
double HEAT_HYDRATION_KV2X(double te, double alpha, double T, double E, double cc, double hu, double tau, double lambda,
                           double kappa, const hydration_parameters& p) {
    const double u = 1.0 + te / tau;
    const double term = to_single(arrhenius_term(T, p.x_tmpref));
    // The factors from alpha to the division by u are the derivative of kv2x_degree with respect
    // to te; the closing exponential is dte/dt, which turns it into a rate in real time. te must
    // be above 0, because the logarithm of u = 1 would be raised to a negative power.
    return hu * cc * alpha * lambda * kappa / tau * std::pow(std::log(u), -1.0 - kappa) / u *
           std::exp(-(E / kGasConstant) * term);
}

}  // namespace

// At T = Tref the exponent is 0 and dte equals dt; with positive E, warmer concrete gets dte > dt
// and colder concrete dte < dt. te is accumulated, so the caller initialises it and calls once per
// time step.
int32_t EQUIVAGE(double T, double Tref, double E, double dt, double& te, double& dte) {
    dte = dt * std::exp(-(E / kGasConstant) * arrhenius_term(T, Tref));
    te += dte;
    return kOk;
}

int32_t ACTENG_UPDATE_SI(int32_t i_acteng_flg, double T, double Eref, double& E) {
    E = 0.0;
    switch (i_acteng_flg) {
    case idx_acteng_constant:
    case idx_acteng_given: E = Eref; return kOk;
    // Eref is ignored here. The two pieces meet at 20 degC, and colder concrete gets a higher
    // energy: T = 10 gives 33500 + 1470 * 10 = 48200.
    case idx_acteng_fhp: E = T < 20.0 ? 33500.0 + 1470.0 * (20.0 - T) : 33500.0; return kOk;
    // The factor is 1 at T = 20, where E equals Eref, and rises as T falls: at T = 5 it is 2 to
    // the power 0.39, about 1.31. T must stay above -10, where the base becomes infinite.
    case idx_acteng_jonasson: E = Eref * std::pow(30.0 / (T + 10.0), widened(0.39f)); return kOk;
    default: fail("i_acteng_flg is not within range", "acteng_update_si"); return kFail;
    }
}

double DEG_HYDR(int32_t i_equivageunit, double te, const hydration_parameters& p) {
    // te is not converted, only compared by unit, because it is divided by or into the stored time
    // constant. A returned 0 is also a valid degree, so callers have to test ORF_ERR.
    if (i_equivageunit != p.i_hydrcnstsunit[idx_hydrtime - 1]) {
        fail(kTimeUnit, "deg_hydr");
        return 0.0;
    }
    switch (p.i_hydmthd_flg) {
    case 1:
    case 3:
        // Ultimate degree times an S-curve in te: at te equal to the time constant the exponential
        // is exp(-1), so alpha is about 0.37 of its ultimate value.
        return c1pk(p, idx_hydralphau_hyd1700) *
               std::exp(-std::pow(c1pk(p, idx_hydrtime) / te, c1pk(p, idx_hydrbeta_hyd1700)));
    case 2:
    case 4: return kv2x_degree(te, c1pk(p, idx_hydrtime), c1pk(p, idx_hydrlambda_kv2x), c1pk(p, idx_hydrkappa_kv2x));
    case 5: {
        double alpha = 0.0;
        for (int32_t j = 1; j <= 2; ++j)
            alpha += kv2x_degree(te, c2pk(p, j, idx_hydrtime), c2pk(p, j, idx_hydrlambda_kv2x),
                                 c2pk(p, j, idx_hydrkappa_kv2x));
        return alpha;
    }
    default: fail(kMethodRange, "deg_hydr"); return 0.0;
    }
}

// The rate matches the curve DEG_HYDR evaluates, so alpha must come from that routine for the same
// te and p. dte and dt serve form 1 only; form 2 works out its own Arrhenius factor from T and E,
// reading E[1] just for method 5.
double HEAT_HYDR(int32_t i_equivageunit, double te, double dte, double alpha, double T, std::span<const double, 2> E,
                 double dt, const pcc_mixproportion& mix, const hydration_parameters& p) {
    constexpr const char* kRoutine = "heat_hydr";
    if (i_equivageunit != p.i_hydrcnstsunit[idx_hydrtime - 1]) {
        fail(kTimeUnit, kRoutine);
        return 0.0;
    }
    if (p.i_hydrcnstsunit[idx_hydrhoh - 1] != units::kJoulePerKg) {
        fail("t_hydrparam%i_hydrcnstsunit(idx_hydrhoh) /= UnitJoulePerKg", kRoutine);
        return 0.0;
    }
    if (p.i_tmprefunit != units::kDegC) {
        fail("t_hydrparam%i_tmprefunit /= UnitDegreesCs", kRoutine);
        return 0.0;
    }
    if (!method_in_range(p.i_hydmthd_flg)) {
        fail(kMethodRange, kRoutine);
        return 0.0;
    }
    // Cementitious content recovered from the water: 160 of water at a ratio of 0.40 gives 400. It
    // turns heat per kg of cementitious material into heat per unit volume of mix, in the volume
    // unit of x_water.
    const double cc = static_cast<double>(mix.x_water) / static_cast<double>(mix.x_wcmratio);
    switch (p.i_hydmthd_flg) {
    case 1:
    case 3: {
        const double beta = c1pk(p, idx_hydrbeta_hyd1700);
        // A beta of 0 would give no heat and a negative one a negative rate, so both stop here.
        // The error carries the form's own name, and this routine is then added to the trail.
        if (beta <= 0.0) {
            LOG_ORFERR("d_beta <= 0.d0 for HYD 1700 hydration model", "heat_hydration_hyd1700", kRoutineError,
                       SeveritySomeFailure);
            APPEND_TRAIL(kRoutine);
            return 0.0;
        }
        const double tau = c1pk(p, idx_hydrtime);
        // Derivative of the form 1 degree with respect to te, multiplied by dte/dt to get a rate
        // in real time; te and dt must therefore be nonzero.
        return c1pk(p, idx_hydrhoh) * cc * alpha * beta * std::pow(tau / te, beta) / te * (dte / dt);
    }
    case 2:
    case 4:
        return HEAT_HYDRATION_KV2X(te, alpha, T, E[0], cc, c1pk(p, idx_hydrhoh), c1pk(p, idx_hydrtime),
                                   c1pk(p, idx_hydrlambda_kv2x), c1pk(p, idx_hydrkappa_kv2x), p);
    default: {
        double q = 0.0;
        for (int32_t j = 1; j <= 2; ++j)
            q += HEAT_HYDRATION_KV2X(te, alpha, T, E[static_cast<std::size_t>(j - 1)], cc, c2pk(p, j, idx_hydrhoh),
                                     c2pk(p, j, idx_hydrtime), c2pk(p, j, idx_hydrlambda_kv2x),
                                     c2pk(p, j, idx_hydrkappa_kv2x), p);
        return q;
    }
    }
}

// Advances one concrete point by one time step. te, M and tes are running sums owned by the
// caller, while E, alpha and Q are recomputed on each call.
int32_t HYDRATION_DRV(double dt, double T, double Tdatum, double Es, const pcc_mixproportion& mix,
                      const hydration_parameters& p, double& te, double& M, double& tes, std::span<double, 2> E,
                      double& alpha, double& Q) {
    constexpr const char* kRoutine = "hydration_drv";
    alpha = 0.0;
    Q = 0.0;
    E[0] = 0.0;
    E[1] = 0.0;
    // For errors raised in a called routine: they already name their origin, so only this
    // routine's name is added. The checks below call fail with kRoutine instead.
    auto stopped = [&] {
        APPEND_TRAIL(kRoutine);
        return kFail;
    };
    if (p.i_tmprefunit != units::kDegC) {
        fail("t_hydrparam%i_tmprefunit /= UnitDegreesCs", kRoutine);
        return kFail;
    }
    if (p.i_hydrcnstsunit[idx_hydracteng - 1] != units::kJoulePerMole) {
        fail("t_hydrparam%i_acteng_unit /= UnitJoulePerMole", kRoutine);
        return kFail;
    }
    if (!method_in_range(p.i_hydmthd_flg)) {
        fail(kMethodRange, kRoutine);
        return kFail;
    }
    const bool twoPeaks = p.i_hydmthd_flg == 5;
    if (twoPeaks) {
        for (int32_t j = 1; j <= 2; ++j) {
            ACTENG_UPDATE_SI(p.i_acteng_flg, T, c2pk(p, j, idx_hydracteng), E[static_cast<std::size_t>(j - 1)]);
            if (ORF_ERR()) return stopped();
        }
    } else {
        ACTENG_UPDATE_SI(p.i_acteng_flg, T, c1pk(p, idx_hydracteng), E[0]);
        if (ORF_ERR()) return stopped();
    }

    // First change to the running sums: a failure above leaves them as they were, while one in
    // DEG_HYDR or HEAT_HYDR below leaves them already advanced by this step. At T = 25, Tdatum =
    // -10 and dt = 60, M grows by 35 * 60 = 2100.
    M += (T - Tdatum) * dt;
    const double d = arrhenius_term(T, p.x_tmpref);
    double dte = dt * std::exp(-(E[0] / kGasConstant) * d);
    if (twoPeaks) {
        // The equivalent age of a two-peak concrete is the sum of its peaks' equivalent ages.
        const double second = dt * std::exp(-(E[1] / kGasConstant) * d);
        // At T = Tref both terms equal dt, so a 60 s step adds 120 s to te. DEGHYD28D_SI sums its
        // peaks in the same way, and the two must stay alike for their degrees to be comparable.
        te += dte + second;
        dte = second;
    } else {
        te += dte;
    }
    // A separate age with its own activation energy Es, independent of the hydration method and
    // its peaks.
    tes += dt * std::exp(-(Es / kGasConstant) * d);

    // te already includes this step, so alpha and Q belong to the end of it. Passing kSeconds also
    // makes DEG_HYDR reject time constants held in another unit.
    alpha = DEG_HYDR(units::kSeconds, te, p);
    if (ORF_ERR()) return stopped();
    Q = HEAT_HYDR(units::kSeconds, te, dte, alpha, T, E, dt, mix, p);
    if (ORF_ERR()) return stopped();
    return kOk;
}

int32_t DEGHYD_CRIT(const pcc_mixproportion& mix, hydration_parameters& p) {
    double coef[2];
    switch (p.i_critdohflg) {
    case 1: coef[0] = widened(0.32f), coef[1] = widened(0.43f); break;
    case 2: coef[0] = p.x_critdohcoef[0], coef[1] = p.x_critdohcoef[1]; break;
    default: fail("t_hyd_param%calphacrit_flg should be either 1 or 2", "deghyd_crit"); return kFail;
    }
    // Both critical degrees are proportional to the water-cementitious ratio: at 0.40 the built-in
    // coefficients give about 0.128 and 0.172. They are stored in p, so this has to run again if
    // the ratio changes.
    for (int k = 0; k < 2; ++k) p.x_critdoh[k] = static_cast<float>(coef[k] * mix.x_wcmratio);
    return kOk;
}

int32_t DEGHYD28D_SI(hydration_parameters& p) {
    constexpr const char* kRoutine = "deghyd28d_si";
    if (p.i_hydrcnstsunit[idx_hydracteng - 1] != units::kJoulePerMole) {
        fail("t_hydrparam%i_hydrcnstsunit(idx_hydracteng) /= UnitJoulePerMole", kRoutine);
        return kFail;
    }
    if (p.i_hydrcnstsunit[idx_hydrtime - 1] != units::kSeconds) {
        fail("t_hydrparam%i_hydrcnstsunit(idx_hydrtime) /= UnitSeconds", kRoutine);
        return kFail;
    }
    if (p.i_tmprefunit != units::kDegC) {
        fail("t_hydrparam%i_tmprefunit /= UnitDegreesCs", kRoutine);
        return kFail;
    }
    if (!method_in_range(p.i_hydmthd_flg)) {
        fail(kMethodRange, kRoutine);
        return kFail;
    }
    // 28 days at 24.5 degC (1/297.65 K held as a constant) expressed at the reference temperature.
    auto te28 = [&](double e) {
        // 28 * 86400 = 2419200 s, scaled by the same Arrhenius factor as in HYDRATION_DRV. The
        // reference energy is used directly, without the temperature adjustment of
        // ACTENG_UPDATE_SI.
        return 2419200.0 * std::exp(-(e / kGasConstant) * (0.003359650596337981 - 1.0 / (p.x_tmpref + kKelvin)));
    };
    const double te = p.i_hydmthd_flg == 5 ? te28(c2pk(p, 1, idx_hydracteng)) + te28(c2pk(p, 2, idx_hydracteng))
                                           : te28(c1pk(p, idx_hydracteng));
    const double alpha = DEG_HYDR(units::kSeconds, te, p);
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    // Written only after the error test, so a failure keeps the previous x_doh28.
    p.x_doh28 = static_cast<float>(alpha);
    return kOk;
}

}  // namespace orfkv3
