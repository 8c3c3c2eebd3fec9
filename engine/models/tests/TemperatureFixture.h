#pragma once
// The input of a temperature run shared by the temperature model's tests and the early
// analyses' tests: a 25.4 cm early-age slab of plain type I concrete on 15.24 cm of granular
// base and a 1 m subgrade, placed at 14:00 on day 152 (1 June) of a common year, and a year
// of synthetic hourly weather.
//
// SAMPLE DATA: the weather is made up in the test (a daily sine of air temperature, a daytime
// arch of solar radiation, steady humidity, wind, sky cover and pressure); it is no station's
// record.
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "engine/frame/records/EngineRecords.h"
#include "engine/models/orf_tmp.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3::testing {

// Unit ids the fixture writes.
inline constexpr int32_t kCm = 6;
inline constexpr int32_t kMetre = 7;
inline constexpr int32_t kKgM3 = 13;
inline constexpr int32_t kMetrePerSec = 27;
inline constexpr int32_t kMph = 28;
inline constexpr int32_t kDegC = 33;
inline constexpr int32_t kDegF = 35;
inline constexpr int32_t kWattPerMDegC = 76;
inline constexpr int32_t kJoulePerKgDegC = 78;
inline constexpr int32_t kWattPerM2 = 81;
inline constexpr int32_t kMm = 5;

// Sample weather: air temperature in degF (columns 1 and 4 are not in model units, so the
// driver converts them), solar radiation W/m2, humidity 60 %, wind 6.7 mph, sky cover 30 %,
// pressure 1013 mbar.
inline std::unique_ptr<hourly_weatherdata> sample_weather() {
    auto w = std::make_unique<hourly_weatherdata>();
    std::memset(w.get(), 0, sizeof *w);
    const int32_t units[8] = {kDegF, kWattPerM2, 0, kMph, 0, 0, 0, 0};
    std::copy(units, units + 8, w->i_unit);
    constexpr double kPi = 3.14159265358979323846;
    for (int32_t row = 0; row < hourly_weather_rows; ++row) {
        const double hod = row % 24 + 0.5;  // middle of the hour
        const double airC = 20.0 + 6.0 * std::sin(2.0 * kPi * (hod - 9.0) / 24.0);
        float* x = w->x_data[row];
        x[0] = static_cast<float>(airC * 1.8 + 32.0);
        x[1] = static_cast<float>(hod > 6.0 && hod < 18.0 ? 800.0 * std::sin(kPi * (hod - 6.0) / 12.0) : 0.0);
        x[2] = 60.0f;
        x[3] = 6.7f;
        x[4] = 30.0f;
        x[5] = 1013.0f;
    }
    return w;
}

inline thermal_properties layer_thermal(float density, float conductivity, float specificHeat) {
    thermal_properties t{};
    t.i_spcweightflg = 1;
    t.x_spcweight = density;
    t.i_spcweightunit = kKgM3;
    t.i_spcheat_flg = 1;
    t.x_spcheat = specificHeat;
    t.i_spcheatunit = kJoulePerKgDegC;
    t.i_thrmcndut_flg = 1;
    t.x_thrmcndtini = conductivity;
    t.i_thrmcndtunit = kWattPerMDegC;
    return t;
}

inline geometric_layers geolayer(int32_t type, int32_t material, float thickness_cm, bool top, bool earlyAge,
                                 const thermal_properties& therm) {
    geometric_layers g{};
    g.i_lyrtype = type;
    g.i_matlidx = material;
    g.i_topflg = top ? 1 : 2;
    g.i_eaflg = earlyAge ? 1 : 2;
    g.x_thickness = thickness_cm;
    g.i_thicknessunit = kCm;
    g.t_therm = therm;
    return g;
}

struct TemperatureInputs {
    general gen{};
    std::array<cement, 5> cmnt{};
    std::array<pcc_material, 5> pcc{};
    std::array<subbase_subgrade, 5> sbsg{};
    geolayer_general geogen{};
    std::array<master_layertable, 10> mlyr{};
    std::array<layer_group, 3> lyrgrp{};
    std::array<aggregate, 5> agg{};
    enviroment_info env{};
    construction cnstr{};
    std::unique_ptr<hourly_weatherdata> weather = sample_weather();
    std::array<double, kTmpHourlyRows> sbmois{}, sgmois{};

    // Results.
    int32_t i_totalnodes = 0;
    double d_avgsettemp = 0.0;
    std::unique_ptr<tmp_history> history = std::make_unique<tmp_history>();
    std::unique_ptr<tmp_snapshots> snapshots = std::make_unique<tmp_snapshots>();
    tmp_layer_info lyrinfo{};

    TemperatureInputs() {
        std::memset(gen.c_path, ' ', sizeof gen.c_path);
        gen.i_dbug_prt = 1;
        gen.i_analysistype = 1;

        cmnt[0] = type_i_cement();
        pcc_material& c = pcc[0];
        c.i_aggidx = 1;
        c.i_cmntidx = 1;
        c.i_maturityfunctype = 1;
        c.x_datumtemp = -10.0f;
        c.i_datumtempunit = kDegC;
        c.t_mixprprtn = plain_mix();
        c.t_hydrparam = parameters_of(1);
        agg[0].i_aggtype = 1;
        sbsg[0].i_aashtoidx = 1;  // the base
        sbsg[1].i_aashtoidx = 6;  // the subgrade

        // 25.4 cm slab, 15.24 cm granular base, 1 m subgrade (computed soil properties).
        geogen.i_numlayergrps = 1;
        geogen.i_totalnumlayers = 3;
        mlyr[0] = {1, 1, 4, 1};
        mlyr[1] = {1, 2, 8, 1};
        mlyr[2] = {1, 3, 9, 2};
        layer_group& g = lyrgrp[0];
        g.i_numlayers = 3;
        thermal_properties slab = layer_thermal(2400.0f, 1.5f, 1000.0f);
        slab.i_absorpcnst_flg = 1;
        slab.x_absorpcnst = 0.65f;
        slab.i_emiscnst_flg = 1;
        slab.i_convcoef_flg = 1;
        slab.i_irradflg = 1;
        slab.i_evapcoolflg = 1;
        slab.i_evapmethod = 1;
        g.t_geolyr[0] = geolayer(4, 1, 25.4f, true, true, slab);
        g.t_geolyr[1] = geolayer(8, 1, 15.24f, false, false, layer_thermal(2200.0f, 1.2f, 900.0f));
        thermal_properties soil = layer_thermal(1800.0f, 1.0f, 1200.0f);
        soil.i_spcweightflg = soil.i_thrmcndut_flg = soil.i_spcheat_flg = 2;
        g.t_geolyr[2] = geolayer(9, 2, 100.0f, false, false, soil);

        env.i_leapyrflg = 2;
        place_at(152, 14);
        cnstr.x_mixtemp = 20.0f;
        cnstr.x_supptemp = 18.0f;
        cnstr.i_cnstrtempunit = kDegC;
        cnstr.i_curetype = 2;
        cnstr.i_insulyrpropflg = 1;
        cnstr.t_insullyr[0] = {10.0f, kMm, 0.04f, kWattPerMDegC};
        cnstr.t_insullyr[1] = {20.0f, kMm, 0.05f, kWattPerMDegC};
        cnstr.x_cureon = 0.0f;
        cnstr.x_cureoff = 24.0f;
        sbmois.fill(8.0);
        sgmois.fill(15.0);
    }

    // Placement at an hour of the day of a day of the year; the day the early drivers pass.
    void place_at(int32_t day, int32_t hour) {
        cnstr.i_cnstrhour = hour;
        cnstr.i_cnstrhouryr = 24 * (day - 1) + hour;
    }
    int32_t placement_day() const { return (cnstr.i_cnstrhouryr - cnstr.i_cnstrhour) / 24 + 1; }

    int32_t run_driver(int32_t kind, int32_t day, double& dt) {
        return TMP_DRV(kind, day, dt, sbmois, sgmois, gen, cmnt, pcc, sbsg, geogen, mlyr, lyrgrp, agg, env, cnstr,
                       *weather, i_totalnodes, d_avgsettemp, *history, *snapshots, lyrinfo);
    }
    int32_t run_early_age(double& dt) { return run_driver(kTmpEarlyAge, placement_day(), dt); }
};

}  // namespace orfkv3::testing
