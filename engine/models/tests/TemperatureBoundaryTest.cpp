// Surface boundary: sky factor, irradiation by both methods, evaporative cooling and the
// convection coefficient by run kind, method and curing window.
#include <cmath>

#include "engine/models/tests/TemperatureHarness.h"

namespace orfkv3::testing {
namespace {

// Prepares a run, moves it to one increment and lets a test choose the weather of that hour. The
// run kind must be set before at_increment, which picks the day from it, and at_increment must
// come before weather_at, which writes to the hour it found.
class TemperatureBoundaryTest : public TemperatureTest {
protected:
    // The run at an increment after placement (elapsed hour 2), its hour's weather set.
    tmp::Run at_increment(int32_t i = 1200) {
        tmp::Run run = prepared(kind == kTmpLongTermDay ? 200 : placement_day());
        run.begin_increment(i);
        // The hour of the year counts from 1 and the weather arrays from 0. It is read after
        // begin_increment, once the increment's hour is known.
        hour = static_cast<std::size_t>(state().i_houridx_year - 1);
        return run;
    }
    void weather_at(double Ta, double T1, double cover, double windMs = 2.0) {
        TmpState& s = state();
        s.d_airtemp[hour] = Ta;
        s.d_skycover[hour] = cover;
        s.d_windspd[hour] = windMs;
        // The same air temperature and wind are also kept in degrees Rankine and mph, and both
        // sets must agree: 20 degC is 527.67 R and 2 m/s is about 4.47 mph.
        degr[hour] = (Ta + 273.15) * 1.8;
        mph[hour] = windMs / 0.44704;
        s.t_nodlprp[0].d_tempprev = T1;
    }
    thermal_properties& top() { return lyrgrp[0].t_geolyr[0].t_therm; }
    const nodal_properties& node1() { return state().t_nodlprp[0]; }
    std::size_t hour = 0;
};

TEST_F(TemperatureBoundaryTest, FullSkyCoverLetsNoSolarHeatIn) {
    tmp::Run run = at_increment();
    weather_at(20, 20, 100);
    run.BOUNDARY_CONDITIONS();
    expect_ok();
    EXPECT_EQ(state().d_skyfactor, 0.0);
    // The factor is the clear share of the sky, 1 - 30 / 100.
    weather_at(20, 20, 30);
    run.BOUNDARY_CONDITIONS();
    EXPECT_DOUBLE_EQ(state().d_skyfactor, 0.7);
}

TEST_F(TemperatureBoundaryTest, LinearIrradiation) {
    tmp::Run run = at_increment();
    weather_at(20, 20, 30);
    run.BOUNDARY_CONDITIONS();
    EXPECT_EQ(node1().d_irradflux, 0.0);
    EXPECT_EQ(state().d_emissivity, 0.88);
    top().i_emiscnst_flg = 2;
    top().x_emiscnst = 0.9f;
    weather_at(20, 25, 30);
    run.BOUNDARY_CONDITIONS();
    // This is 0.9 x 5.925 x -5, about -26.7. The surface is 5 degrees warmer than the air, and a
    // negative flux is heat leaving it.
    EXPECT_DOUBLE_EQ(node1().d_irradflux, widened(0.9f) * (4.8 + 0.075 * 15) * -5.0);
}

TEST_F(TemperatureBoundaryTest, SkyModelUnderFullCloudOverAColderSurface) {
    EXPECT_DOUBLE_EQ(tmp::cloud_term(20.0, 8.0, 100.0), 2.0 * widened(0.2f) * 10.0 / 2.0);
    // The looser tolerance is for 0.2f, which is slightly more than 0.2 once widened and puts the
    // term about 3e-8 above 2.
    EXPECT_NEAR(tmp::cloud_term(20.0, 8.0, 100.0), 2.0, 1e-7);
    EXPECT_NEAR(tmp::sky_temperature(1.0, 20.0), 20.0, 1e-12);
    // The clear sky alone emits less than a black body.
    const double clear = tmp::clear_sky_emissivity(20.0, 293.15 * 1.8, 60.0, 1013.0);
    EXPECT_GT(clear, 0.5);
    EXPECT_LT(clear, 1.0);

    top().i_irradflg = 2;
    tmp::Run run = at_increment();
    weather_at(20, 8, 100);
    run.BOUNDARY_CONDITIONS();
    expect_ok();
    // The capped sky is at air temperature: the flux warms the colder surface.
    const double expected = -0.88 * 5.67e-8 * (std::pow(281.0, 4) - std::pow(293.0, 4));
    EXPECT_NEAR(node1().d_irradflux, expected, 1e-9);
    EXPECT_GT(node1().d_irradflux, 0.0);
}

// Under a clear sky the sky emits less than a black body at air temperature: its emissivity
// stays within 0.1 of Brutsaert's clear-sky value 1.24 (e / T)^(1/7) (e vapour pressure in hPa,
// T in K; an independent correlation, the low end of their spread), and a surface at air
// temperature loses
// 0.88 sigma ((T1 + 273)^4 - eps_sky (Ta + 273)^4) to it.
TEST_F(TemperatureBoundaryTest, SkyModelUnderAClearSkyCoolsASurfaceAtAirTemperature) {
    struct Case {
        double Ta, rh;
    };
    for (const Case c : {Case{10.0, 50.0}, Case{25.0, 70.0}, Case{0.5, 90.0}}) {
        SCOPED_TRACE(std::to_string(c.Ta) + " C " + std::to_string(c.rh) + " %");
        const double es = 6.1078 * std::exp(17.27 * c.Ta / (c.Ta + 237.3));  // hPa, Tetens
        // For 10 degC and 50 % humidity the vapour pressure is about 6.14 hPa and this gives
        // 0.717, so the model must lie between about 0.697 and 0.817.
        const double brutsaert = 1.24 * std::pow(c.rh / 100.0 * es / (c.Ta + 273.15), 1.0 / 7.0);
        top().i_irradflg = 2;
        tmp::Run run = at_increment();
        weather_at(c.Ta, c.Ta, 0.0);
        // Humidity is not among the values weather_at sets, so it is written for the hour
        // separately.
        state().d_relhum[hour] = c.rh;
        const double eps_sky = tmp::clear_sky_emissivity(c.Ta, (c.Ta + 273.15) * 1.8, c.rh, state().d_atmpress[hour]);
        EXPECT_NEAR(eps_sky, brutsaert, 0.1);
        EXPECT_GT(eps_sky, brutsaert - 0.02);
        EXPECT_LT(eps_sky, 0.95);
        run.BOUNDARY_CONDITIONS();
        expect_ok();
        const double expected = -0.88 * 5.67e-8 * (std::pow(c.Ta + 273.0, 4) - eps_sky * std::pow(c.Ta + 273.0, 4));
        EXPECT_NEAR(node1().d_irradflux, expected, 1e-6 * std::abs(expected));
        // Even at the upper end allowed for the first case, 0.817, the loss is about 58 W/m2, so
        // the limit leaves room.
        EXPECT_LT(node1().d_irradflux, -30.0);  // W/m2: a clear sky cools the surface noticeably
    }
}

TEST_F(TemperatureBoundaryTest, EvaporativeCoolingOnlyAfterPlacement) {
    tmp::Run run = at_increment(1000);  // 33.3 h: before the placement at 38 h
    weather_at(25, 30, 30);
    run.BOUNDARY_CONDITIONS();
    expect_ok();
    EXPECT_EQ(node1().d_evapflux, 0.0);
    run.begin_increment(1200);
    weather_at(25, 30, 30);
    run.BOUNDARY_CONDITIONS();
    EXPECT_LT(node1().d_evapflux, 0.0);
    // Only the flag changes between the last two calls, so the zero comes from switching the
    // evaporation off.
    top().i_evapcoolflg = 2;
    run.BOUNDARY_CONDITIONS();
    EXPECT_EQ(node1().d_evapflux, 0.0);
}

TEST_F(TemperatureBoundaryTest, PolynomialConvectionByCuringMethod) {
    tmp::Run run = at_increment();
    const double V = 5.0;
    // The wind is given in m/s so that it arrives as 5 mph, the unit the polynomials take.
    weather_at(20, 22, 30, V * 0.44704);
    struct Case {
        int32_t method;
        float on, off;
        double expected;
    };
    // The increment is 2 hours after placement, inside a window of 0 to 24 hours but before one of
    // 10 to 24. For method 1 the form gives 1.9521 + 3.261 - 0.055 = 5.158, and dividing by 0.36
    // gives a coefficient of about 14.33.
    const Case cases[] = {
        {1, 0, 24, 1.9521 + 0.6522 * V - 0.0022 * V * V},
        {4, 0, 24, 1.821 + 0.6151 * V - 0.0019 * V * V},
        {5, 0, 24, 1.98546 + 0.365 * V - 0.0051 * V * V},
        {5, 10, 24, 1.9084 + 0.6398 * V - 0.0021 * V * V},  // outside the window: method 2
        {6, 0, 24, 1.1132 + 0.223 * std::log(V)},
        {7, 0, 24, 0.5913 + 0.0425 * std::log(V)},
    };
    for (const Case& c : cases) {
        cnstr.i_curetype = c.method;
        cnstr.x_cureon = c.on;
        cnstr.x_cureoff = c.off;
        double h = 0.0;
        run.EARLYAGE_PCC_CONVCOEF_BY_KV24(h);
        EXPECT_NEAR(h, c.expected / 0.36, 1e-9) << c.method << " " << c.on;
    }
}

TEST_F(TemperatureBoundaryTest, CalmHourInTheLogarithmicFormsTakesTheLowerBound) {
    for (int32_t method : {6, 7}) {
        double value = 0.0;
        ASSERT_TRUE(tmp::kv24_form(method, true, 0.0, value));
        double bounded = 0.0;
        // The logarithm of zero wind would be minus infinity, so a calm hour must give the same
        // value as the smallest wind the form admits.
        tmp::kv24_form(method, true, tmp::kMinLogWindMph, bounded);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GT(value, 0.0);
        EXPECT_EQ(value, bounded);
    }
    // Above the bound the logarithm is the formula's own.
    double value = 0.0;
    tmp::kv24_form(6, true, 0.5, value);
    EXPECT_DOUBLE_EQ(value, 1.1132 + 0.223 * std::log(0.5));
    double outside = 0.0;
    tmp::kv24_form(6, false, 0.0, outside);
    // Outside the curing window method 6 falls back on the polynomial of method 2, whose constant
    // term is all that remains without wind. No logarithm is taken there.
    EXPECT_DOUBLE_EQ(outside, 1.9084);
}

TEST_F(TemperatureBoundaryTest, AshraeBasedConvection) {
    top().i_convcoef_flg = 2;
    tmp::Run run = at_increment();
    // The surface is warmer than the air by 5 degrees, and the film term is 0.9 x 45 + 32 = 72.5.
    // The coefficient comes to about 12.2.
    const double h0 = tmp::ashrae_bare_surface(25.0, 20.0, 2.0);
    EXPECT_NEAR(h0, 3.727 * 1.79 * std::pow(0.9 * 45 + 32, -0.181) * std::pow(5.0, 0.266) * std::sqrt(1 + 2.857 * 2),
                1e-12);
    // With the surface 5 degrees colder instead, the difference and the wind factors are the same.
    // Only the leading constant, 0.89 for 1.79, and the film term, 63.5 for 72.5, may change the
    // result.
    EXPECT_NEAR(tmp::ashrae_bare_surface(15.0, 20.0, 2.0) / 0.89,
                tmp::ashrae_bare_surface(25.0, 20.0, 2.0) / 1.79 * std::pow((0.9 * 35 + 32) / (0.9 * 45 + 32), -0.181),
                1e-12);
    weather_at(20, 25, 30, 2.0);
    struct Case {
        int32_t method, flag;
        float on;
        double expected;
    };
    // Covers act as resistances in series with the bare surface, each adding its thickness over
    // its conductivity. With h0 near 12.2 the cover of method 5 leaves about 9.5, the extra layer
    // of method 7 about 1.4 and the user's own layer of method 6 about 2.1.
    const double series5 = 1.0 / (1.0 / h0 + 1.0 / 1000 / 0.043);
    const double series7 = 1.0 / (1.0 / h0 + 1.0 / 1000 / 0.043 + 25.0 / 1000 / 0.042);
    const double user6 = 1.0 / (1.0 / h0 + 20.0 / 1000 / widened(0.05f));
    // Method 5 appears twice: before its window opens at 10 hours it takes the 0.98 of method 2,
    // and inside the window it counts as a cover.
    const Case cases[] = {
        {1, 1, 0, h0},         {2, 1, 0, 0.98 * h0}, {3, 1, 0, 0.96 * h0}, {4, 1, 0, 0.94 * h0},
        {5, 1, 10, 0.98 * h0}, {5, 1, 0, series5},   {7, 1, 0, series7},   {6, 2, 0, user6},
    };
    for (const Case& c : cases) {
        cnstr.i_curetype = c.method;
        cnstr.i_insulyrpropflg = c.flag;
        cnstr.x_cureon = c.on;
        run.BOUNDARY_CONDITIONS();
        expect_ok();
        EXPECT_NEAR(node1().d_convcoef, c.expected, 1e-9) << c.method << " " << c.on;
    }
    // A surface at air temperature has no convection, also under insulation.
    weather_at(20, 20, 30, 2.0);
    // The difference is raised to 0.266, so it gives exactly zero here. A series sum would then
    // divide by zero, and the result must still be 0 rather than no number.
    for (int32_t method : {1, 5, 6, 7}) {
        cnstr.i_curetype = method;
        run.BOUNDARY_CONDITIONS();
        EXPECT_EQ(node1().d_convcoef, 0.0) << method;
    }
}

// The early-age ASHRAE-based form raises its film term 0.9 (T1 + Ta) + 32 to a negative power:
// with the mean of surface and air below -17.8 degC it has no real value, and the increment
// fails as the long-term day does instead of giving a coefficient that is no number.
TEST_F(TemperatureBoundaryTest, EarlyAgeAshraeConvectionBelowMinus17Point8FailsInsteadOfGivingNoNumber) {
    top().i_convcoef_flg = 2;
    tmp::Run run = at_increment();
    cnstr.i_curetype = 1;
    weather_at(-17.0, -18.0, 30, 2.0);  // film term 0.9 x -35 + 32 = 0.5
    run.BOUNDARY_CONDITIONS();
    expect_ok();
    EXPECT_NEAR(node1().d_convcoef, tmp::ashrae_bare_surface(-18.0, -17.0, 2.0), 1e-12);
    EXPECT_TRUE(std::isfinite(node1().d_convcoef));
    // The term reaches zero when surface and air add up to about -35.6 degC. The pair before adds
    // up to -35 and still works, this one to -40 and does not.
    weather_at(-20.0, -20.0, 30, 2.0);  // film term -4
    run.BOUNDARY_CONDITIONS();
    expect_failure("the 1st temp term is close to zero", 104,
                   "earlyage_pcc_convcoef_by_ashraebased/boundary_conditions");
}

TEST_F(TemperatureBoundaryTest, LongTermDayConvection) {
    // Set before the run is prepared, since both the day and the convection routine depend on the
    // kind.
    kind = kTmpLongTermDay;
    tmp::Run run = at_increment(300);
    weather_at(20, 25, 30, 2.0);
    run.BOUNDARY_CONDITIONS();
    expect_ok();
    const double V = mph[hour];
    // The long-term day takes the polynomial of curing method 1. A wind of 2 m/s is about 4.47
    // mph, which gives a coefficient of about 13.4.
    EXPECT_NEAR(node1().d_convcoef, (1.9521 + 0.6522 * V - 0.0022 * V * V) / 0.36, 1e-9);
    top().i_convcoef_flg = 2;
    run.BOUNDARY_CONDITIONS();
    EXPECT_DOUBLE_EQ(node1().d_convcoef, tmp::ashrae_bare_surface(25, 20, 2.0));
    weather_at(-20, -20, 30, 2.0);
    run.BOUNDARY_CONDITIONS();
    expect_failure("the 1st temp term is close to zero", 104, "convection_coefficient/boundary_conditions");
}

// One bad setting and the error it must raise. The change is a plain function pointer, so the
// lambdas in the table cannot capture anything and act only on the structures passed to them.
struct BoundaryFailure {
    const char* what;
    void (*change)(thermal_properties&, construction&, master_layertable&);
    const char* message;
    int32_t code;
    const char* trail;
};

TEST_F(TemperatureBoundaryTest, Failures) {
    const BoundaryFailure cases[] = {
        {"emissivity", [](thermal_properties& t, construction&, master_layertable&) { t.i_emiscnst_flg = 3; },
         "i_emiscnst_flg is undefined", 101, "irradiation_heatflux/boundary_conditions"},
        {"irradiation", [](thermal_properties& t, construction&, master_layertable&) { t.i_irradflg = 3; },
         "irradiation method was not defined", 111, "irradiation_heatflux/boundary_conditions"},
        {"evaporation", [](thermal_properties& t, construction&, master_layertable&) { t.i_evapcoolflg = 0; },
         "ib_evapcool is incorrect", 101, "evapcool_heatflux/boundary_conditions"},
        {"convection", [](thermal_properties& t, construction&, master_layertable&) { t.i_convcoef_flg = 3; },
         "convection flag is not defined properly", 103, "convection_coefficient/boundary_conditions"},
        {"curing",
         [](thermal_properties& t, construction& c, master_layertable&) {
             t.i_evapcoolflg = 2;  // the evaporation would refuse the curing method first
             c.i_curetype = 8;
         },
         "curing method index is not within range", 112, "earlyage_pcc_convcoef_by_kv24/boundary_conditions"},
        {"insulation",
         [](thermal_properties& t, construction& c, master_layertable&) {
             // All three settings are needed to reach the check: the ASHRAE-based form, a curing
             // method that lays a cover, and a property flag other than 1 or 2.
             t.i_convcoef_flg = 2;
             c.i_curetype = 5;
             c.i_insulyrpropflg = 3;
         },
         "t_cnstr%i_insulyrpropflg is not within range", 101,
         "earlyage_pcc_convcoef_by_ashraebased/boundary_conditions"},
        {"asphalt", [](thermal_properties&, construction&, master_layertable& m) { m.i_lyrtype = 1; },
         "convection coefficients for hma layers is not implemeted yet", 111,
         "convection_coefficient/boundary_conditions"},
        {"stabilized", [](thermal_properties&, construction&, master_layertable& m) { m.i_lyrtype = 6; },
         "convection coefficients for stb layers is not implemeted yet", 111,
         "convection_coefficient/boundary_conditions"},
    };
    for (const BoundaryFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed case leaves its error and its state behind, and the change edits the inputs, so
        // each case starts with a reset context and its own harness.
        engine_context().reset();
        ERRHNDLR_INI();
        TemperatureHarness fresh;
        c.change(fresh.lyrgrp[0].t_geolyr[0].t_therm, fresh.cnstr, fresh.mlyr[0]);
        tmp::Run run = fresh.prepared();
        // Preparation accepts the bad setting; it is refused only when the boundary conditions are
        // evaluated.
        expect_ok();
        run.begin_increment(1200);
        // Written directly because weather_at belongs to the fixture and works on the fixture's
        // own arrays, not on those of the fresh harness.
        state().t_nodlprp[0].d_tempprev = 25.0;
        run.BOUNDARY_CONDITIONS();
        expect_failure(c.message, c.code, c.trail);
    }
}

}  // namespace
}  // namespace orfkv3::testing
