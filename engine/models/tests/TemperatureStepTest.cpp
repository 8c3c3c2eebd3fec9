// One time increment: hydration, thermal properties, the stability criteria, the
// finite-difference update with its hydration heat, and the set temperatures.
#include <cmath>

#include "engine/models/orf_therm.h"
#include "engine/models/tests/TemperatureHarness.h"

namespace orfkv3::testing {
namespace {

class TemperatureStepTest : public TemperatureTest {
protected:
    tmp::Run at_increment(int32_t i) {
        tmp::Run run = prepared(kind == kTmpLongTermDay ? 200 : placement_day());
        run.begin_increment(i);
        hour = static_cast<std::size_t>(state().i_houridx_year - 1);
        return run;
    }
    // Properties of the increment and a calm, dark, neutral surface.
    void properties_and_quiet_surface(tmp::Run& run) {
        run.THERMAL_PROP_ADJUST();
        nodal_properties& top = state().t_nodlprp[0];
        top.d_convcoef = 15.0;
        top.d_irradflux = top.d_evapflux = 0.0;
        state().d_solarrad[hour] = 0.0;
        state().d_absorp = 0.65;
        state().d_skyfactor = 0.7;
    }
    void uniform(double T) {
        for (auto& node : state().t_nodlprp) node.d_tempprev = T;
        state().d_airtemp[hour] = T;
    }
    std::size_t hour = 0;
};

TEST_F(TemperatureStepTest, UniformProfileWithoutFluxesOrHeatStaysUnchanged) {
    tmp::Run run = at_increment(100);  // before placement: no hydration heat
    properties_and_quiet_surface(run);
    uniform(17.5);
    run.NEW_TEMPERATURES_CAL();
    expect_ok();
    for (int32_t i = 0; i < i_totalnodes; ++i) EXPECT_EQ(state().t_nodlprp[i].d_temptr, 17.5) << i;
}

TEST_F(TemperatureStepTest, HeatFlowsDownTheGradientAndTheBottomIsInsulated) {
    tmp::Run run = at_increment(100);
    properties_and_quiet_surface(run);
    uniform(20.0);
    state().t_nodlprp[5].d_tempprev = 30.0;
    run.NEW_TEMPERATURES_CAL();
    const auto& t = state().t_nodlprp;
    EXPECT_LT(t[5].d_temptr, 30.0);
    EXPECT_GT(t[4].d_temptr, 20.0);
    EXPECT_GT(t[6].d_temptr, 20.0);
    EXPECT_EQ(t[8].d_temptr, 20.0);
    // Equal cells either side: the heat leaving node 6 arrives at nodes 5 and 7.
    const double rc = t[5].d_spcwt * t[5].d_spcheat;
    EXPECT_NEAR((30.0 - t[5].d_temptr) * rc, ((t[4].d_temptr - 20.0) + (t[6].d_temptr - 20.0)) * rc, 1e-3);
    EXPECT_EQ(t[23].d_temptr, 20.0);
}

TEST_F(TemperatureStepTest, DiffusivityCriterion) {
    tmp::Run run = at_increment(100);
    properties_and_quiet_surface(run);
    auto& base = state().t_nodlprp[13];
    ASSERT_NEAR(base.d_elemsize, 0.0254, 1e-8);
    for (auto& node : state().t_nodlprp) node.d_eqage = node.d_equage4strng = node.d_maturtmpti = 5.0;
    base.d_diffusivity = 2.68e-6;
    run.STABILITY_CHECK();
    expect_ok();
    base.d_diffusivity = 2.69e-6;  // above 0.5 x 0.0254^2 / 120
    run.STABILITY_CHECK();
    expect_failure("unstable due to diffusivity", 991, "stability_check");
    for (const auto& node : state().t_nodlprp) {
        EXPECT_EQ(node.d_eqage, 0.0);
        EXPECT_EQ(node.d_equage4strng, 0.0);
        EXPECT_EQ(node.d_maturtmpti, 0.0);
    }
}

// The surface criterion is the limit of the explicit update of a convective-radiative surface:
// the new surface temperature keeps the sign of a disturbance of the old one only while
// 2 alpha dt / dz^2 (1 + (h + 4 eps sigma T^3) dz / k) <= 1. Solar gain does not move the limit.
TEST_F(TemperatureStepTest, SurfaceCriterionIsTheLimitOfAConvectiveRadiativeSurface) {
    lyrgrp[0].t_geolyr[0].t_therm.i_irradflg = 2;  // the sky-temperature (Stefan-Boltzmann) form
    // An increment with the surface at T1 in air of 20 degC under the sun (W/m2), its surface
    // fluxes computed.
    auto surface = [&](double sun, double T1) {
        ERRHNDLR_INI();
        tmp::Run run = at_increment(100);
        run.THERMAL_PROP_ADJUST();
        uniform(20.0);
        state().d_solarrad[hour] = sun;
        state().t_nodlprp[0].d_tempprev = T1;
        run.BOUNDARY_CONDITIONS();
        return run;
    };
    for (const double sun : {0.0, 900.0}) {
        SCOPED_TRACE("sun " + std::to_string(sun));
        (void)surface(sun, 20.0);
        expect_ok();
        const nodal_properties& top = state().t_nodlprp[0];
        const double h = top.d_convcoef;
        ASSERT_GT(h, 0.0);
        // The closed form, with the emissivity of the layer (0.88) and T in kelvin as the flux takes it.
        const double hr = 4.0 * 0.88 * 5.67e-8 * std::pow(20.0 + 273.0, 3);
        const double limit = 0.5 * top.d_elemsize * top.d_elemsize / top.d_diffusivity /
                             (1.0 + (h + hr) * top.d_elemsize / top.d_thrmcndt);
        EXPECT_NEAR(tmp::radiation_coefficient(2, 0.88, 20.0, 20.0), hr, 1e-12);
        EXPECT_NEAR(tmp::surface_time_limit(top.d_elemsize, top.d_diffusivity, top.d_thrmcndt,
                                            h + tmp::radiation_coefficient(2, 0.88, 20.0, 20.0)),
                    limit, 1e-9 * limit);
        // The update's own sensitivity to the surface temperature, with the fluxes recomputed at
        // T1 +- 0.01 degC: about 0 at the limit, negative (a disturbance flips sign) above it.
        auto sensitivity = [&]() {
            double after[2];
            for (int k = 0; k < 2; ++k) {
                tmp::Run step = surface(sun, k == 0 ? 20.01 : 19.99);
                step.NEW_TEMPERATURES_CAL();
                after[k] = state().t_nodlprp[0].d_temptr;
            }
            return (after[0] - after[1]) / 0.02;
        };
        dt = limit;
        EXPECT_NEAR(sensitivity(), 0.0, 0.02);
        dt = 1.1 * limit;
        EXPECT_LT(sensitivity(), 0.0);

        // The check accepts the limit and refuses a step 1 % above it.
        for (const double factor : {0.99, 1.01}) {
            dt = factor * limit;
            tmp::Run check = surface(sun, 20.0);
            check.STABILITY_CHECK();
            if (factor < 1.0) expect_ok();
            else expect_failure("unstable due to boundary_condition", 992, "stability_check");
        }
        dt = 120.0;
    }
}

TEST_F(TemperatureStepTest, HydrationHeatOnlyInHydratingConcreteAfterPlacement) {
    // Before placement: no hydration and no heat.
    tmp::Run before = at_increment(1100);
    before.PCC_MATURITY();
    EXPECT_EQ(state().t_nodlprp[3].d_deghydr, 0.0);

    // After placement: every slab node hydrates; the heat raises a uniform, quiet profile.
    tmp::Run run = at_increment(1200);
    uniform(20.0);
    run.PCC_MATURITY();
    expect_ok();
    properties_and_quiet_surface(run);
    uniform(20.0);
    for (int32_t i = 0; i < 11; ++i) {
        const nodal_properties& p = state().t_nodlprp[i];
        EXPECT_GT(p.d_deghydr, 0.0) << i;
        EXPECT_GT(p.d_hthydr, 0.0) << i;
        EXPECT_GT(p.d_eqage, 0.0) << i;
        EXPECT_GT(p.d_maturtmpti, 0.0) << i;
        EXPECT_GT(p.d_acteng[0], 0.0) << i;
        EXPECT_EQ(p.d_acteng4trng, pcc[0].x_acteng) << i;
    }
    run.NEW_TEMPERATURES_CAL();
    expect_ok();
    const nodal_properties& mid = state().t_nodlprp[5];
    EXPECT_NEAR(mid.d_temptr, 20.0 + mid.d_hthydr * 120.0 / (mid.d_spcwt * mid.d_spcheat), 1e-12);
    EXPECT_EQ(state().t_nodlprp[15].d_temptr, 20.0);
}

TEST_F(TemperatureStepTest, ExistingConcreteUnderAnOverlayGetsNoHeat) {
    // The base becomes an existing slab: concrete, not early-age.
    mlyr[1].i_lyrtype = 4;
    lyrgrp[0].t_geolyr[1].i_lyrtype = 4;
    tmp::Run run = at_increment(1200);
    uniform(20.0);
    run.PCC_MATURITY();
    properties_and_quiet_surface(run);
    uniform(20.0);
    state().t_nodlprp[14].d_hthydr = 5000.0;  // whatever it holds, it is not used
    run.NEW_TEMPERATURES_CAL();
    expect_ok();
    EXPECT_EQ(state().t_nodlprp[14].d_temptr, 20.0);
    EXPECT_EQ(state().t_nodlprp[14].d_deghydr, 0.0);
    EXPECT_GT(state().t_nodlprp[5].d_hthydr, 0.0);  // the overlay hydrates
}

TEST_F(TemperatureStepTest, SetTemperaturesFreezeAtTheFinalCriticalDegree) {
    tmp::Run run = at_increment(1200);
    properties_and_quiet_surface(run);
    const double critical = pcc[0].t_hydrparam.x_critdoh[1];
    ASSERT_GT(critical, 0.0);
    nodal_properties& p = state().t_nodlprp[5];
    p.d_deghydr = critical - 1e-6;
    p.d_eqage = 7200.0;
    uniform(25.0);
    run.TEMPERATURE_CALCULATION();
    expect_ok();
    EXPECT_EQ(p.d_settemp, p.d_temptr);
    EXPECT_DOUBLE_EQ(p.d_settime, 40.0 - 38.0);
    EXPECT_EQ(p.d_seteqage, 2.0);

    // Reached: the set values of the last increment below it stay.
    const double frozen = p.d_settemp;
    run.TIMESTEP_POSTPROCESS();
    run.begin_increment(1201);
    p.d_deghydr = critical;
    uniform(30.0);
    run.TEMPERATURE_CALCULATION();
    EXPECT_EQ(p.d_settemp, frozen);
    EXPECT_DOUBLE_EQ(p.d_settime, 2.0);
}

TEST_F(TemperatureStepTest, LongTermDayHasNoHydrationAndNoSetTemperatures) {
    kind = kTmpLongTermDay;
    tmp::Run run = at_increment(1200);
    for (auto& node : state().t_nodlprp) node.d_settemp = 11.0;
    run.PCC_MATURITY();
    properties_and_quiet_surface(run);
    uniform(20.0);
    state().t_nodlprp[5].d_hthydr = 5000.0;
    run.TEMPERATURE_CALCULATION();
    expect_ok();
    EXPECT_EQ(state().t_nodlprp[5].d_deghydr, 0.0);
    EXPECT_EQ(state().t_nodlprp[5].d_temptr, 20.0);
    for (int32_t i = 0; i < i_totalnodes; ++i) EXPECT_EQ(state().t_nodlprp[i].d_settemp, 11.0);
}

TEST_F(TemperatureStepTest, PropertiesOfEveryNode) {
    tmp::Run run = at_increment(100);
    run.THERMAL_PROP_ADJUST();
    expect_ok();
    const auto& t = state().t_nodlprp;
    EXPECT_DOUBLE_EQ(t[0].d_spcwt, 2400.0);
    EXPECT_NEAR(t[0].d_thrmcndt, 1.5, 1e-6);
    EXPECT_NEAR(t[0].d_diffusivity, 1.5 / 2.4e6, 1e-12);
    EXPECT_NEAR(t[13].d_diffusivity, 1.2 / (2200.0 * 900.0), 1e-12);
    // The subgrade from its soil class and the hour's moisture.
    double rho = 0, k = 0, c = 0;
    THRMADJ_SBSG_DRVSI(false, 6, 15.0, rho, k, c);
    EXPECT_EQ(t[20].d_spcwt, rho);
    EXPECT_EQ(t[20].d_thrmcndt, k);
    EXPECT_EQ(t[20].d_spcheat, c);
}

struct PropertyFailure {
    const char* what;
    int32_t type, layer;  // layer type written into the master table row of this layer (0-based)
    void (*change)(thermal_properties&, layer_thermal_info&);
    const char* message;
    int32_t code;
};

TEST_F(TemperatureStepTest, PropertyFailures) {
    const PropertyFailure cases[] = {
        {"hma density", 1, 0, [](thermal_properties& t, layer_thermal_info&) { t.i_spcweightflg = 2; },
         "idx_specwt_default for hma layers is not implemented yet", 103},
        {"hma density flag", 2, 0, [](thermal_properties& t, layer_thermal_info&) { t.i_spcweightflg = 4; },
         "undefined i_spcweightflg for node: 1", 103},
        {"hma conductivity", 3, 0, [](thermal_properties& t, layer_thermal_info&) { t.i_thrmcndut_flg = 3; },
         "i_thrmcndut_flg is not applicable to hma layers", 103},
        {"hma specific heat", 1, 0, [](thermal_properties& t, layer_thermal_info&) { t.i_spcheat_flg = 3; },
         "idx_specheat_von_breugel is not applicable to hma layers", 103},
        {"pcc density", 4, 0, [](thermal_properties& t, layer_thermal_info&) { t.i_spcweightflg = 2; },
         "idx_specwt_default for pcc mat is not implemented yet", 103},
        {"soil conductivity", 9, 2, [](thermal_properties& t, layer_thermal_info&) { t.i_thrmcndut_flg = 3; },
         "i_thrmcndut_flg is not applicable to grnsb-sg layers", 103},
        {"soil specific heat", 8, 1, [](thermal_properties& t, layer_thermal_info&) { t.i_spcheat_flg = 3; },
         "idx_specheat_von_breugel is not applicable to grnsb-sg layers", 103},
        {"zero conductivity", 8, 1, [](thermal_properties&, layer_thermal_info& l) { l.d_thrmcndtini = 0.0; },
         "t_nodlprp(i_node)%d_thrmcndt is not correct for node :12", 101},
        {"zero density", 8, 1, [](thermal_properties&, layer_thermal_info& l) { l.d_densityini = 0.0; },
         "t_nodlprp(i_node)%d_spcwt is not correct for node :12", 103},
        {"zero specific heat", 8, 1, [](thermal_properties&, layer_thermal_info& l) { l.d_spcheatini = 0.0; },
         "t_nodlprp(i_node)%d_spcheat is not correct for node :12", 103},
    };
    for (const PropertyFailure& c : cases) {
        SCOPED_TRACE(c.what);
        engine_context().reset();
        ERRHNDLR_INI();
        TemperatureHarness fresh;
        fresh.mlyr[static_cast<std::size_t>(c.layer)].i_lyrtype = c.type;
        tmp::Run run = fresh.prepared();
        expect_ok();
        c.change(fresh.lyrgrp[0].t_geolyr[c.layer].t_therm, fresh.lyrinfo[static_cast<std::size_t>(c.layer)]);
        run.begin_increment(100);
        run.THERMAL_PROP_ADJUST();
        expect_failure(c.message, c.code, "thermal_prop_adjust");
    }
}

}  // namespace
}  // namespace orfkv3::testing
