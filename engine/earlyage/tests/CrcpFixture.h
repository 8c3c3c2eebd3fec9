#pragma once
// The records of an early-life CRCP run: the temperature fixture's slab (25.4 cm = 10 in of
// plain type I concrete, placed at 14:00 on day 152) with 0.75 in bars 6 in apart in a 144 in
// lane, a cement-stabilised base with its default friction, and the CRCP inputs of the
// environment and traffic records. SAMPLE DATA: the weather is the fixture's synthetic year.
#include <cstring>

#include "engine/earlyage/eacrcp.h"
#include "engine/models/UnitIds.h"
#include "engine/models/tests/TemperatureFixture.h"

namespace orfkv3::testing {

inline constexpr int32_t kUnitKsi = 60;
inline constexpr int32_t kUnitMicroPerDegF = 50;
inline constexpr int32_t kUnitMicroPerDegC = 51;
inline constexpr int32_t kUnitPound = 21;

struct CrcpInputs : TemperatureInputs {
    ea_analysis_info ea{};
    horizontal_geometry hzgeo{};
    slab_support suprt{};
    monthly_weatherdata monthly{};
    traffic_parameters traffic{};

    CrcpInputs() {
        gen.i_analysistype = 2;
        ea.i_mcruns = 10;
        ea.x_closuretol = 5.0f;
        ea.x_covstrength = 0.1f;
        ea.x_fudgezerostress = 0.5f;
        hzgeo.i_shouldertype = 2;  // paved shoulder
        hzgeo.x_lanewidth = 144.0f;
        sbsg[0].i_classidx = 2;
        sbsg[0].i_uscidx = 1;
        sbsg[1].i_classidx = 2;
        sbsg[1].i_uscidx = 24;
        for (int m = 0; m < 12; ++m) monthly.x_data[m][6] = 3.0f;  // rainfall, in
        hzgeo.i_lanewidthunit = units::kInch;
        geometric_layers& slab = lyrgrp[0].t_geolyr[0];
        slab.x_bondstiff = 250000.0f;
        slab.i_bondstiffunit = units::kPsiPerInch;
        slab.x_pulloffinv = 400.0f;
        slab.i_pulloffinvunit = units::kPsi;
        steelbar& bar = slab.t_reinforce;
        bar.x_bardiameter = 0.75f;
        bar.i_bardiameterunit = units::kInch;
        bar.x_barspacing = 6.0f;
        bar.i_barspacingunit = units::kInch;
        bar.x_steelgrade = 60.0f;
        bar.i_steelgradeunit = kUnitKsi;
        bar.x_steelmodulus = 29000.0f;
        bar.i_steelmodulusunit = kUnitKsi;
        bar.x_steelcte = 5.0f;
        bar.i_steelcteunit = kUnitMicroPerDegF;
        pcc_material& c = pcc[0];
        c.x_mod28d = 4.0e6f;
        c.i_mod28dunit = units::kPsi;
        c.x_strng28d[2] = 4500.0f;
        c.i_strng28dunit = units::kPsi;
        c.i_ultshrnkflg = 1;
        c.i_shrnkfactflg = 1;
        c.x_thickcorr = 1.0f;  // the slab as it is
        c.i_pcccteflg = 1;
        c.x_pcccte = 10.0f;
        c.i_pcccteunit = kUnitMicroPerDegC;
        suprt.i_layertype = 5;  // cement-stabilised base
        suprt.i_stiffnesstype = 1;
        suprt.x_kvalue = 200.0f;
        suprt.i_kvalueunit = units::kPsiPerInch;
        suprt.x_sbmodulus = 500000.0f;
        suprt.i_sbmodulusunit = units::kPsi;
        suprt.x_sbthick = 6.0f;
        suprt.i_sbthickunit = units::kInch;
        suprt.i_axrstrnflg = 1;
        suprt.x_axrstrnfrc = 99.0f;
        suprt.i_axrstrnfrcunit = units::kPsi;
        suprt.x_axrstrnmov = 9.0f;
        suprt.i_axrstrnmovunit = units::kInch;
        env.x_daytempmin = 200.0f;
        env.i_crcptempunit = units::kDegF;
        env.x_airtmpmin_4to28 = 55.0f;
        env.x_airtmpmax_4to28 = 80.0f;
        env.x_airtmpmin_28to365 = 20.0f;
        env.x_airtmpmax_28to365 = 45.0f;
        traffic.i_crcptrafflg = 1;
        traffic.x_daysbfload = 10.0f;
        traffic.x_wheelload = 9000.0f;
        traffic.i_wheelloadunit = kUnitPound;
        traffic.x_wheelradius = 6.0f;
        traffic.i_wheelradunit = units::kInch;
    }

    eacrcp_records records() {
        return eacrcp_records{ea,      gen,        hzgeo,       geogen,     mlyr.data(), lyrgrp.data(),
                              suprt,   agg.data(), cmnt.data(), pcc.data(), sbsg.data(), env,
                              monthly, *weather,   cnstr,       traffic};
    }
};

}  // namespace orfkv3::testing
