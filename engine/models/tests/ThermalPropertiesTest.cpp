/*
 * Pins the thermal routines for concrete, soil and surface evaporation against hand-worked values.
 * The checks expect a return of 1 on success and 3 on failure, with results coming back through
 * reference arguments. Failures are read from a shared error state whose trail lists the routines
 * from the innermost outwards, so that state is reset between failing calls. The evaporation
 * routine also keeps parameters between calls within a run, which makes the order of its calls
 * matter.
 */
#include <cmath>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/orf_therm.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

class ThermalProperties : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Starts each test on a new run, so evaporation parameters stored by an earlier test
        // cannot reach this one.
        engine_context().begin_run();
    }
};

// Linear coefficients of flag 2: at a hydration degree of 0.5 the factor is 1.2 - 0.2 x 0.5 = 1.1,
// so an input of 2.0 becomes 2.2.
constexpr double kCoef[2] = {1.2, 0.2};

TEST_F(ThermalProperties, ConductivityOfHydratingConcrete) {
    struct Case {
        int32_t flag;
        double alpha, expected;
    };
    // Flag 1 returns the input at both degrees. Flag 3 falls from twice the input at degree 0 to
    // the input itself at degree 1. Flag 5 gives 3.6 from an input of 2.0, the default
    // conductivity of aggregate type 4.
    const Case cases[] = {{1, 0.0, 2.0}, {1, 0.8, 2.0}, {2, 0.5, 2.0 * (1.2 - 0.1)},
                          {3, 0.0, 4.0}, {3, 1.0, 2.0}, {4, 0.5, 2.0 * 1.25},
                          {5, 1.0, 3.6}};
    for (const Case& c : cases) {
        double k = -1.0;
        ASSERT_EQ(THRMCNDTADJ_PCC_DRVSI(c.flag, 4, c.alpha, 2.0, kCoef, k), 1) << c.flag;
        EXPECT_NEAR(k, c.expected, 1e-12) << c.flag << " at " << c.alpha;
    }
    // The input in Btu/hr/ft/DegF is converted first.
    double k = 0.0;
    int32_t unit = 0;
    ASSERT_EQ(THRMCNDT_ADJ_PCC(1, 4, 0.0, 1.0, 73, kCoef, k, unit), 1);
    EXPECT_NEAR(k, 1.729577, 1e-6);
    EXPECT_EQ(unit, 76);
    EXPECT_FALSE(ORF_ERR());

    EXPECT_EQ(THRMCNDTADJ_PCC_DRVSI(6, 4, 0.0, 2.0, kCoef, k), 3);
    expect_failure("i_thrmcndut_flg is out-of-range", "thrmcndt_adj_pcc/thrmcndtadj_pcc_drvsi");
    // Clears the flag failure so that the next check sees just the aggregate failure, which flag 5
    // raises because it looks the type up.
    ERRHNDLR_INI();
    EXPECT_EQ(THRMCNDTADJ_PCC_DRVSI(5, 9, 0.0, 2.0, kCoef, k), 3);
    expect_failure("i_aggtype is not within range", "aggprop_dflt/thrmcndt_adj_pcc/thrmcndtadj_pcc_drvsi");
}

TEST_F(ThermalProperties, SpecificHeatOfHydratingConcrete) {
    pcc_mixproportion mix = testing::plain_mix();
    mix.x_water = 160.0f;
    // Water over this ratio gives back the 350 of cement used below. The ratio is narrowed to
    // float, so the expected values need a tolerance wider than double rounding.
    mix.x_wcmratio = static_cast<float>(160.0 / 350.0);
    mix.x_coarseagg = 1100.0f;
    mix.x_fineagg = 800.0f;
    double c = 0.0;
    ASSERT_EQ(SPCHEATADJ_PCC_DRVSI(3, 1, 2410.0, 20.0, 0.0, 0.0, mix, c), 1);
    EXPECT_NEAR(c, 1160.96, 0.01);
    // Hydrated cement takes the specific heat 8.4 T + 339.
    double hydrated = 0.0;
    SPCHEATADJ_PCC_DRVSI(3, 1, 2410.0, 20.0, 1.0, 0.0, mix, hydrated);
    // Only the cement share changes with hydration: at 20 degC its 1140 becomes 8.4 x 20 + 339 =
    // 507, which lowers the mix by 350 x 633 / 2410, about 91.9.
    EXPECT_NEAR(hydrated - c, 350.0 * (8.4 * 20.0 + 339.0 - 1140.0) / 2410.0, 1e-3);
    ASSERT_EQ(SPCHEATADJ_PCC_DRVSI(1, 1, 2410.0, 20.0, 0.5, 1000.0, mix, c), 1);
    EXPECT_EQ(c, 1000.0);
    EXPECT_FALSE(ORF_ERR());

    EXPECT_EQ(SPCHEATADJ_PCC_DRVSI(2, 1, 2410.0, 20.0, 0.0, 0.0, mix, c), 3);
    expect_failure("idx_specheat_default for PCC is not implemented yet", "spcheat_adj_pcc/spcheatadj_pcc_drvsi");
    ERRHNDLR_INI();
    EXPECT_EQ(SPCHEATADJ_PCC_DRVSI(4, 1, 2410.0, 20.0, 0.0, 0.0, mix, c), 3);
    expect_failure("i_spcheat_flg for pcc is not defined", "spcheat_adj_pcc/spcheatadj_pcc_drvsi");
}

TEST_F(ThermalProperties, SoilByClassAndMoisture) {
    double rho = 0, k = 0, c = 0;
    int32_t rhoUnit = 0, kUnit = 0, cUnit = 0;
    ASSERT_EQ(THRMPROP_ADJ_SBSG(false, 8, 20.0, rho, rhoUnit, k, kUnit, c, cUnit), 1);
    EXPECT_NEAR(k, 1.6523079307632267, 1e-12);  // with the single-precision 0.01
    EXPECT_NEAR(c, 37.0 / 120.0, 1e-15);
    EXPECT_EQ(rho, 90.0);
    EXPECT_EQ(rhoUnit, 10);
    EXPECT_EQ(kUnit, 73);
    EXPECT_EQ(cUnit, 77);
    // A coarse class.
    ASSERT_EQ(THRMPROP_ADJ_SBSG(false, 1, 10.0, rho, rhoUnit, k, kUnit, c, cUnit), 1);
    // std::log is the natural logarithm, so the moisture term is 0.7 x 2.3026 + 0.4 = 2.012 and k
    // about 2.98. The widened float matters: a double 0.01 would shift k by about 2e-7, far
    // outside the tolerance.
    EXPECT_NEAR(k, (0.7 * std::log(10.0) + 0.4) * std::pow(10.0, widened(0.01f) * 125.0) / 12.0, 1e-12);
    EXPECT_EQ(rho, 125.0);
    // The granular base of the switch.
    ASSERT_EQ(THRMPROP_ADJ_SBSG(true, 0, 10.0, rho, rhoUnit, k, kUnit, c, cUnit), 1);
    EXPECT_EQ(rho, 150.0);
    EXPECT_NEAR(c, 35.0 / 110.0, 1e-15);

    double siRho = 0, siK = 0, siC = 0;
    ASSERT_EQ(THRMADJ_SBSG_DRVSI(false, 8, 20.0, siRho, siK, siC), 1);
    EXPECT_NEAR(siRho, 90.0 * 16.0185, 0.1);
    EXPECT_NEAR(siK, 1.6523079 * 1.729577, 1e-5);
    EXPECT_NEAR(siC, 37.0 / 120.0 * 4183.999, 1e-3);
    EXPECT_FALSE(ORF_ERR());

    // The indices just outside the classes 1 to 12. Index 0 passes above because the granular base
    // switch is on there.
    for (int32_t soil : {0, 13}) {
        ERRHNDLR_INI();
        EXPECT_EQ(THRMADJ_SBSG_DRVSI(false, soil, 20.0, siRho, siK, siC), 3);
        expect_failure("undefined soil type index", "thrmprop_adj_sbsg/thrmadj_sbsg_drvsi");
    }
}

TEST_F(ThermalProperties, EvaporativeCoolingOfTheFirstDay) {
    double q = 1.0;
    // Air 25 degC, surface 30 degC, 50 % humidity, 3 m/s, not cured.
    ASSERT_EQ(EVAPCOOL(1, 1, 10.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_NEAR(q, -6.777243520423443, 1e-9);
    // The first day includes its end: at exactly 24.0 a tiny flux is left, and at 24.01 it is
    // exactly zero.
    ASSERT_EQ(EVAPCOOL(1, 1, 24.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_NEAR(q, -4.9051355877480136e-05, 1e-15);
    EXPECT_LT(q, 0.0);
    ASSERT_EQ(EVAPCOOL(1, 1, 24.01, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_EQ(q, 0.0);
    // During curing the factor of the cure type applies.
    ASSERT_EQ(EVAPCOOL(1, 3, 10.0, 5.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_NEAR(q, -4.74407046429641, 1e-9);
    // User parameters.
    ASSERT_EQ(EVAPCOOL(2, 3, 10.0, 5.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0.5, 5.0, 2.0, q), 1);
    EXPECT_NEAR(q, -4.831088042671002, 1e-9);
    // Air so humid that nothing evaporates.
    ASSERT_EQ(EVAPCOOL(1, 1, 10.0, 30.0, 40.0, 30.0, 25.0, 100.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_EQ(q, 0.0);
    EXPECT_FALSE(ORF_ERR());

    // Starts from a nonzero value to show that a failed call still sets the flux to zero.
    q = 1.0;
    EXPECT_EQ(EVAPCOOL(1, 8, 10.0, 5.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 3);
    EXPECT_EQ(q, 0.0);
    expect_failure("i_curetype is not within range", "curing_factor/evapcool");
}

TEST_F(ThermalProperties, AnotherMethodTakesOverTheRunsLastParameters) {
    double q = 1.0;
    // The first call of a run: no parameters yet, so no flux, whatever the run before did.
    ASSERT_EQ(EVAPCOOL(2, 1, 10.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0.5, 5.0, 2.0, q), 1);
    // Drops the parameters the call above has just stored; without this, method 3 would reuse them
    // and return a nonzero flux.
    engine_context().begin_run();
    ASSERT_EQ(EVAPCOOL(3, 1, 10.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, q), 1);
    EXPECT_EQ(q, 0.0);
    // Within a run it carries on with the parameters of the last call.
    ASSERT_EQ(EVAPCOOL(2, 1, 10.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0.5, 5.0, 2.0, q), 1);
    double again = 0.0;
    ASSERT_EQ(EVAPCOOL(3, 1, 10.0, 30.0, 40.0, 25.0, 30.0, 50.0, 3.0, 0, 0, 0, again), 1);
    // Exact equality holds because method 3 ignores its own zero arguments and repeats the same
    // calculation with the stored parameters.
    EXPECT_EQ(again, q);
    EXPECT_NE(q, 0.0);
}

}  // namespace
}  // namespace orfkv3
