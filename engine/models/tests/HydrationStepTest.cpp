/*
 * Checks one time step of hydration: activation energy, equivalent age, degree of hydration and
 * heat rate, and the critical and 28-day degrees beside them. HYDRATION_DRV ties the first four
 * together and carries the equivalent ages and the temperature-time factor from call to call
 * through its reference arguments. The other tests call the single routines with hand-computed
 * values. Expected values often go through widened, because the records hold floats and a double
 * literal would differ in the last digits.
 */
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/orf_pcchyd.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using HydrationStep = testing::ModelTest;
using testing::parameters_of;
using testing::plain_mix;

// One-peak kv2x constants of a type I cement, with their units.
hydration_parameters kv2x_parameters(int32_t method = 4) {
    // The default method 4 is the one-peak kv2x form with user constants; 3 selects the hyd1700
    // form and 5 two peaks.
    hydration_parameters p = parameters_of(method);
    const float constants[8] = {435000, 53300, 28800, 1.0f, 1.3f, 0, 0, 0};
    const int32_t units[8] = {84, 85, 36, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        p.x_1pkhydrcnsts[k] = constants[k];
        p.i_hydrcnstsunit[k] = units[k];
        p.x_2pkhydrcnsts[k][0] = constants[k];
        p.x_2pkhydrcnsts[k][1] = constants[k];
    }
    // The second peak gets its own activation energy so that a test can tell which peak a returned
    // value came from.
    p.x_2pkhydrcnsts[idx_hydracteng - 1][1] = 40000.0f;
    // Flag 2 keeps the energy constant over temperature, which is what lets the tests expect
    // exactly 53300 and 40000.
    p.i_acteng_flg = 2;
    return p;
}

TEST_F(HydrationStep, ActivationEnergyByMethod) {
    struct Case {
        int32_t flag;
        double T, expected;
    };
    // Flags 1 and 2 return the given energy. Flag 3 ignores it: from 20 degC upward the value is
    // 33500, and at 10 degC it is 14700 higher, 48200.
    const Case cases[] = {{1, 10.0, 41000.0}, {2, 35.0, 41000.0}, {3, 10.0, 48200.0},
                          {3, 25.0, 33500.0}, {3, 20.0, 33500.0}, {4, 20.0, 41000.0}};
    for (const Case& c : cases) {
        double e = -1.0;
        EXPECT_EQ(ACTENG_UPDATE_SI(c.flag, c.T, 41000.0, e), 1);
        EXPECT_DOUBLE_EQ(e, c.expected) << c.flag << " at " << c.T;
    }
    double e = -1.0;
    // Below 20 degC flag 4 scales the given energy: at 5 degC by 2 to the power 0.39, about 1.31,
    // which makes roughly 53700. At 20 degC the factor is one.
    ACTENG_UPDATE_SI(4, 5.0, 41000.0, e);
    EXPECT_DOUBLE_EQ(e, 41000.0 * std::pow(2.0, widened(0.39f)));
    EXPECT_FALSE(ORF_ERR());

    EXPECT_EQ(ACTENG_UPDATE_SI(5, 20.0, 41000.0, e), 3);
    // A refused flag clears the output, so the value of the previous call cannot be mistaken for a
    // result.
    EXPECT_EQ(e, 0.0);
    expect_failure("i_acteng_flg is not within range", "acteng_update_si");
}

TEST_F(HydrationStep, AtTheReferenceTemperatureEveryIncrementIsTheTimeStep) {
    const hydration_parameters p = kv2x_parameters();
    double te = 0.0, M = 50.0, tes = 0.0, alpha = -1, Q = -1;
    double E[2] = {-1, -1};
    // The temperature must equal the stored float reference bit for bit; then the exponent is zero
    // and each increment is the time step itself. The double 21.1 would miss it slightly.
    const double T = widened(21.1f);
    for (int step = 1; step <= 3; ++step) {
        // T is passed as the datum as well, which keeps M at its start of 50. The ages te and tes
        // are read and updated, so three calls add up to 360 s.
        ASSERT_EQ(HYDRATION_DRV(120.0, T, T, 45000.0, plain_mix(), p, te, M, tes, E, alpha, Q), 1);
        EXPECT_DOUBLE_EQ(te, 120.0 * step);
        EXPECT_DOUBLE_EQ(tes, 120.0 * step);
    }
    EXPECT_EQ(M, 50.0);  // at the datum the temperature-time factor stays
    EXPECT_EQ(E[0], 53300.0);
    EXPECT_EQ(E[1], 0.0);
    EXPECT_DOUBLE_EQ(alpha, DEG_HYDR(36, 360.0, p));
    EXPECT_GT(Q, 0.0);

    // Two peaks: the equivalent age grows by the sum of both peaks' increments.
    const hydration_parameters two = kv2x_parameters(5);
    // Only te is reset; M still holds 50. The step then adds (21.1 - 10) * 120 = 1332 to M, and
    // each of the two peaks adds 120 s to te.
    te = 0.0;
    ASSERT_EQ(HYDRATION_DRV(120.0, T, 10.0, 45000.0, plain_mix(), two, te, M, tes, E, alpha, Q), 1);
    EXPECT_DOUBLE_EQ(te, 240.0);
    EXPECT_EQ(E[1], 40000.0);
    EXPECT_DOUBLE_EQ(M, 50.0 + (T - 10.0) * 120.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(HydrationStep, WarmerConcreteAgesFaster) {
    const hydration_parameters p = kv2x_parameters();
    double te = 0.0, M = 0.0, tes = 0.0, alpha = 0, Q = 0;
    double E[2];
    ASSERT_EQ(HYDRATION_DRV(60.0, 40.0, -10.0, 45000.0, plain_mix(), p, te, M, tes, E, alpha, Q), 1);
    double expected = 0.0, dte = 0.0;
    // Relative to 21.1 degC, 40 degC speeds ageing by a factor of about 3.72, so the 60 s step
    // counts as roughly 223 s.
    EQUIVAGE(40.0, widened(21.1f), 53300.0, 60.0, expected, dte);
    EXPECT_DOUBLE_EQ(te, expected);
    EXPECT_GT(te, 60.0);
    EXPECT_DOUBLE_EQ(M, 50.0 * 60.0);
}

TEST_F(HydrationStep, DegreeAndHeatOfBothForms) {
    hydration_parameters p = kv2x_parameters();
    const double te = 36000.0, dte = 150.0, dt = 120.0, T = 30.0;
    const double E[2] = {53300.0, 0.0};
    const double alpha = DEG_HYDR(36, te, p);
    // With te / tau = 1.25 the logarithm of 2.25 is about 0.811, which gives a degree of hydration
    // near 0.269.
    EXPECT_DOUBLE_EQ(alpha, std::exp(-1.0 * std::pow(std::log(1.0 + te / 28800.0), -widened(1.3f))));
    // The cementitious content is recovered as water over the ratio, 180 / 0.45 or about 400
    // kg/m**3, and not read from the cement field.
    const double cc = widened(180.0f) / widened(0.45f);
    // The temperature term of the kv2x rate is rounded to single precision.
    const double term = to_single(1.0 / (T + 273.15) - 1.0 / (widened(21.1f) + 273.15));
    const double kappa = widened(1.3f), u = 1.0 + te / 28800.0;
    // This form takes the temperature effect from T and E and leaves dte / dt out; the hyd1700
    // form below does the reverse and multiplies by 150 / 120 = 1.25.
    EXPECT_DOUBLE_EQ(HEAT_HYDR(36, te, dte, alpha, T, E, dt, plain_mix(), p),
                     435000.0 * cc * alpha * 1.0 * kappa / 28800.0 * std::pow(std::log(u), -1.0 - kappa) / u *
                         std::exp(-(53300.0 / kGasConstant) * term));

    // Form 1.
    p.i_hydmthd_flg = 3;
    p.x_1pkhydrcnsts[idx_hydrbeta_hyd1700 - 1] = 0.65f;
    p.x_1pkhydrcnsts[idx_hydralphau_hyd1700 - 1] = 0.72f;
    const double beta = widened(0.65f);
    const double alpha1 = DEG_HYDR(36, te, p);
    EXPECT_DOUBLE_EQ(alpha1, widened(0.72f) * std::exp(-std::pow(28800.0 / te, beta)));
    EXPECT_DOUBLE_EQ(HEAT_HYDR(36, te, dte, alpha1, T, E, dt, plain_mix(), p),
                     435000.0 * cc * alpha1 * beta * std::pow(28800.0 / te, beta) / te * (dte / dt));
    // Age zero must be caught before the division tau / te; the degree is then 0 and no error is
    // raised.
    EXPECT_EQ(DEG_HYDR(36, 0.0, p), 0.0);
    EXPECT_FALSE(ORF_ERR());

    p.x_1pkhydrcnsts[idx_hydrbeta_hyd1700 - 1] = 0.0f;
    EXPECT_EQ(HEAT_HYDR(36, te, dte, alpha1, T, E, dt, plain_mix(), p), 0.0);
    expect_failure("d_beta <= 0.d0 for HYD 1700 hydration model", "heat_hydration_hyd1700/heat_hydr");
}

TEST_F(HydrationStep, UnitChecksInTheirOrder) {
    const char* kTime = "i_equivageunit /= t_hydrparam%i_hydrcnstsunit(idx_hydrtime";
    hydration_parameters p = kv2x_parameters();
    const double E[2] = {53300.0, 0.0};
    EXPECT_EQ(DEG_HYDR(38, 100.0, p), 0.0);
    expect_failure(kTime, "deg_hydr");

    ERRHNDLR_INI();
    // Heat and temperature units are spoiled together while the time unit still mismatches.
    // Mending one at a time shows the order of the checks: time, heat, reference temperature.
    p.i_hydrcnstsunit[idx_hydrhoh - 1] = 0;
    p.i_tmprefunit = 35;
    EXPECT_EQ(HEAT_HYDR(38, 100.0, 1.0, 0.1, 20.0, E, 1.0, plain_mix(), p), 0.0);
    expect_failure(kTime, "heat_hydr");
    ERRHNDLR_INI();
    HEAT_HYDR(36, 100.0, 1.0, 0.1, 20.0, E, 1.0, plain_mix(), p);
    expect_failure("t_hydrparam%i_hydrcnstsunit(idx_hydrhoh) /= UnitJoulePerKg", "heat_hydr");
    ERRHNDLR_INI();
    p.i_hydrcnstsunit[idx_hydrhoh - 1] = 84;
    HEAT_HYDR(36, 100.0, 1.0, 0.1, 20.0, E, 1.0, plain_mix(), p);
    expect_failure("t_hydrparam%i_tmprefunit /= UnitDegreesCs", "heat_hydr");

    // The step: reference unit, then activation-energy unit, then method; outputs stay 0.
    double te = 0, M = 0, tes = 0, alpha = -1, Q = -1, e[2] = {-1, -1};
    ERRHNDLR_INI();
    // Both units are wrong now, and the reference unit has to be reported first. The outputs start
    // at -1 to show that the failing call itself sets them to 0.
    p.i_hydrcnstsunit[idx_hydracteng - 1] = 0;
    EXPECT_EQ(HYDRATION_DRV(1.0, 20.0, 0.0, 1.0, plain_mix(), p, te, M, tes, e, alpha, Q), 3);
    expect_failure("t_hydrparam%i_tmprefunit /= UnitDegreesCs", "hydration_drv");
    EXPECT_EQ(alpha, 0.0);
    EXPECT_EQ(Q, 0.0);
    EXPECT_EQ(e[0], 0.0);
    ERRHNDLR_INI();
    p.i_tmprefunit = 33;
    HYDRATION_DRV(1.0, 20.0, 0.0, 1.0, plain_mix(), p, te, M, tes, e, alpha, Q);
    expect_failure("t_hydrparam%i_acteng_unit /= UnitJoulePerMole", "hydration_drv");
    ERRHNDLR_INI();
    p.i_hydrcnstsunit[idx_hydracteng - 1] = 85;
    p.i_hydmthd_flg = 6;
    HYDRATION_DRV(1.0, 20.0, 0.0, 1.0, plain_mix(), p, te, M, tes, e, alpha, Q);
    expect_failure("t_hydrparam%i_hydmthd_flg is not within range", "hydration_drv");
    ERRHNDLR_INI();
    p.i_hydmthd_flg = 4;
    p.i_acteng_flg = 9;
    HYDRATION_DRV(1.0, 20.0, 0.0, 1.0, plain_mix(), p, te, M, tes, e, alpha, Q);
    expect_failure("i_acteng_flg is not within range", "acteng_update_si/hydration_drv");
}

TEST_F(HydrationStep, CriticalDegreesOfHydration) {
    hydration_parameters p = kv2x_parameters();
    pcc_mixproportion mix = plain_mix();
    ASSERT_EQ(DEGHYD_CRIT(mix, p), 1);
    // The two critical degrees are proportional to the w/cm ratio of 0.45: 0.144 is 0.32 times it
    // and 0.1935 is 0.43 times it.
    EXPECT_NEAR(p.x_critdoh[0], 0.144, 1e-7);
    EXPECT_NEAR(p.x_critdoh[1], 0.1935, 1e-7);
    p.i_critdohflg = 2;
    // With flag 2 the caller's coefficients replace those factors, so the second result is 0.5 *
    // 0.45 = 0.225.
    p.x_critdohcoef[0] = 0.3f;
    p.x_critdohcoef[1] = 0.5f;
    ASSERT_EQ(DEGHYD_CRIT(mix, p), 1);
    EXPECT_FLOAT_EQ(p.x_critdoh[1], 0.225f);
    p.i_critdohflg = 3;
    EXPECT_EQ(DEGHYD_CRIT(mix, p), 3);
    expect_failure("t_hyd_param%calphacrit_flg should be either 1 or 2", "deghyd_crit");
}

TEST_F(HydrationStep, DegreeOfHydrationAt28Days) {
    hydration_parameters p = kv2x_parameters();
    // At a reference of 24.5 degC the equivalent age equals the real one, so 28 days are 28 *
    // 86400 = 2419200 s. Another reference would scale that age.
    p.x_tmpref = 24.5f;
    ASSERT_EQ(DEGHYD28D_SI(p), 1);
    EXPECT_FLOAT_EQ(p.x_doh28, static_cast<float>(DEG_HYDR(36, 2419200.0, p)));

    // Two peaks at the reference of 24.5 degC: twice 28 days.
    p.i_hydmthd_flg = 5;
    // Each peak contributes its full 28 days, whatever its activation energy, because the exponent
    // is zero at the reference temperature.
    ASSERT_EQ(DEGHYD28D_SI(p), 1);
    EXPECT_FLOAT_EQ(p.x_doh28, static_cast<float>(DEG_HYDR(36, 2.0 * 2419200.0, p)));

    p.i_hydrcnstsunit[idx_hydrtime - 1] = 38;
    EXPECT_EQ(DEGHYD28D_SI(p), 3);
    expect_failure("t_hydrparam%i_hydrcnstsunit(idx_hydrtime) /= UnitSeconds", "deghyd28d_si");
}

TEST_F(HydrationStep, EquivalentAgeStep) {
    double te = 10.0, dte = 0.0;
    EXPECT_EQ(EQUIVAGE(20.0, 20.0, 40000.0, 2.0, te, dte), 1);
    EXPECT_EQ(dte, 2.0);
    EXPECT_EQ(te, 12.0);
    // Ten degrees above the reference the 2 s step counts as about 3.44 s.
    EQUIVAGE(30.0, 20.0, 40000.0, 2.0, te, dte);
    EXPECT_DOUBLE_EQ(dte, 2.0 * std::exp(-(40000.0 / 8.3144) * (1.0 / 303.15 - 1.0 / 293.15)));
}

}  // namespace
}  // namespace orfkv3
