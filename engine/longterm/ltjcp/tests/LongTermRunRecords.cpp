#include "engine/longterm/ltjcp/tests/LongTermRunRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/longterm/ltjcp/LongTermServices.h"
#include "engine/longterm/ltjcp/tests/StandInModels.h"
#include "engine/models/tests/TemperatureFixture.h"

namespace orfkv3::testing {

using testing_support::RunRecords;

// The members are built before this body runs, so fill() can already put the host's id and the
// plot handle into the records.
LongTermRunSetup::LongTermRunSetup() {
    engine_context().reset();
    test_hooks::install_lt_services(stand_in_models());
    fill(*records);
}

LongTermRunSetup::~LongTermRunSetup() { engine_context().reset(); }

// The status is the export's own: the tests expect 1 for a finished run, 2 for a cancelled one and
// 3 for an error.
int32_t LongTermRunSetup::run() { return records->run(&orfkv3_wrapper); }

void LongTermRunSetup::use_engine_models() {
    test_hooks::restore_lt_services();
    engine_models = true;
    fill_for_engine_models(*records);
}

void LongTermRunSetup::fill_for_engine_models(RunRecords& r) {
    const auto temps = std::make_unique<TemperatureInputs>();
    // The layer stack, concrete and weather of the temperature model's fixture, with the
    // long-term analysis' own fields of the slab kept.
    const geometric_layers ltslab = r.lyrgrp[0].t_geolyr[0];
    r.geogen = temps->geogen;
    std::copy(temps->mlyr.begin(), temps->mlyr.end(), r.mlyrtbl);
    // This overwrites the slab as well, so ltslab has to be copied beforehand. The lines below put
    // back the joint spacing, dowel support, set temperature and time, and load transfer one by
    // one; another long-term field of the slab would need its own line.
    std::copy(temps->lyrgrp.begin(), temps->lyrgrp.end(), r.lyrgrp);
    geometric_layers& slab = r.lyrgrp[0].t_geolyr[0];
    std::copy(std::begin(ltslab.x_jointspace), std::end(ltslab.x_jointspace), slab.x_jointspace);
    std::copy(std::begin(ltslab.i_jointspaceunit), std::end(ltslab.i_jointspaceunit), slab.i_jointspaceunit);
    slab.x_dowelsupport = ltslab.x_dowelsupport;
    slab.i_dowelsupportunit = ltslab.i_dowelsupportunit;
    std::copy(std::begin(ltslab.x_settemp), std::end(ltslab.x_settemp), slab.x_settemp);
    slab.i_settmp3psunit = ltslab.i_settmp3psunit;
    std::copy(std::begin(ltslab.x_settime), std::end(ltslab.x_settime), slab.x_settime);
    slab.i_loadtransfer = ltslab.i_loadtransfer;
    std::copy(std::begin(ltslab.t_loadtransfer), std::end(ltslab.t_loadtransfer), slab.t_loadtransfer);
    r.cmnt[0] = temps->cmnt[0];
    // Only the mix, hydration, maturity and shrinkage-flag inputs are replaced; strengths, modulus
    // and thermal expansion stay as fill() wrote them.
    pcc_material& p = r.pcc[0];
    p.t_mixprprtn = temps->pcc[0].t_mixprprtn;
    p.t_hydrparam = temps->pcc[0].t_hydrparam;
    p.i_maturityfunctype = temps->pcc[0].i_maturityfunctype;
    p.x_datumtemp = temps->pcc[0].x_datumtemp;
    p.i_datumtempunit = temps->pcc[0].i_datumtempunit;
    p.i_shrnkfactflg = 1;
    p.i_ultshrnkflg = 2;
    p.x_thickcorr = 1.0f;
    r.agg[0] = temps->agg[0];
    r.sbsg[0] = temps->sbsg[0];
    r.sbsg[1] = temps->sbsg[1];
    r.sbsg[1].i_passrtnidx = 1;
    r.sbsg[1].x_sieve[12] = 30.0f;
    r.sbsg[1].i_classidx = 1;
    std::memcpy(&r.hourly[0][0], &temps->weather->x_data[0][0], sizeof r.hourly);
    std::copy(std::begin(temps->weather->i_unit), std::end(temps->weather->i_unit), r.hourlyUnits);
    // The construction hour and the initial roughness are kept from fill(), so the pavement is
    // still built in season 2.
    const construction lt = r.cnstr;
    r.cnstr = temps->cnstr;
    r.cnstr.i_cnstrhouryr = lt.i_cnstrhouryr;
    r.cnstr.x_sawdepth[0] = r.cnstr.x_sawdepth[1] = 25.0f;
    r.cnstr.x_iri0 = lt.x_iri0;
    r.cnstr.i_iri0unit = lt.i_iri0unit;
    r.suprt.i_stiffnesstype = 1;
    r.suprt.x_sbmodulus = 30000.0f;
    r.suprt.i_sbmodulusunit = 16;
    r.suprt.x_sbthick = 6.0f;
    r.suprt.i_sbthickunit = 1;
    r.sbsg[0].x_sbsgpoisson = r.sbsg[1].x_sbsgpoisson = 0.35f;
    r.suprt.x_kvalue = 200.0f;
    r.suprt.i_kvalueunit = 161;
    r.suprt.i_axrstrnflg = 1;
    r.suprt.i_axrstrnfrcunit = 16;
    r.suprt.i_axrstrnmovunit = 1;
    r.env.i_thornthwaite = 20;
    for (float& rain : r.mnthenv.x_data[0]) rain = 0.0f;
    for (int m = 0; m < 12; ++m) r.mnthenv.x_data[m][0] = 80.0f;
}

void LongTermRunSetup::fill(RunRecords& r) {
    r.setGeneral({}, 1, 5, host.id());
    r.gen.x_reliability = 90.0f;
    r.gen.iptr_plotdata = plot_handle.get();
    r.lt = lt_analysis_info{1, 0, 0, 0, 0, 2, 2, 2, 2, 20.0f, 0.0f};
    r.hgeo = horizontal_geometry{1, 10.0f, 2, 12.0f, 2, 1};
    r.geogen = geolayer_general{1, 1, 100.0f, 2};
    geometric_layers& l = r.lyrgrp[0].t_geolyr[0];
    r.lyrgrp[0].i_numlayers = 1;
    l.x_thickness = 10.0f;
    l.i_thicknessunit = 1;
    l.x_jointspace[0] = 12.0f;
    l.x_jointspace[1] = 15.0f;
    l.i_jointspaceunit[0] = l.i_jointspaceunit[1] = 2;
    l.x_dowelsupport = 1.5e6f;
    l.i_dowelsupportunit = 161;
    for (float& t : l.x_settemp) t = 25.0f;
    l.i_settmp3psunit = 33;
    for (float& t : l.x_settime) t = 10.0f;
    l.i_loadtransfer = 2;
    for (steelbar& bar : l.t_loadtransfer) {
        bar.x_bardiameter = 1.25f;
        bar.i_bardiameterunit = 1;
        bar.x_barspacing = 12.0f;
        bar.i_barspacingunit = 1;
        bar.x_steelmodulus = 2.9e7f;
        bar.i_steelmodulusunit = 16;
    }
    // Starts from defaults, so support inputs of an earlier fill_for_engine_models() do not
    // survive a refill.
    r.suprt = slab_support{};
    r.suprt.i_layertype = 1;
    r.suprt.x_kcomposite = 200.0f;
    r.suprt.i_kvalueunit = 161;
    r.agg[0] = aggregate{1, 1, 1, 0.0f, 51};
    r.cmnt[0].i_cmnttype = 1;
    pcc_material& p = r.pcc[0];
    p.i_aggidx = 1;
    p.i_cmntidx = 1;
    p.i_pcccteflg = 1;
    p.x_pcccte = 9.0f;
    p.i_pcccteunit = 51;
    p.x_ultshrnk = 700.0f;
    p.i_ultshrnkunit = 99;
    p.x_strng28d[0] = 650.0f;
    p.x_strng28d[1] = 700.0f;
    p.x_strng28d[2] = 4500.0f;
    p.x_strng28d[3] = 500.0f;
    p.i_strng28dunit = 16;
    p.x_strngloss = 0.9f;
    p.x_mod28d = 4.0e6f;
    p.i_mod28dunit = 16;
    p.t_mixprprtn.i_mixunit = 11;
    p.t_mixprprtn.x_fineagg = 1200.0f;
    p.t_mixprprtn.x_coarseagg = 1800.0f;
    p.t_hydrparam.i_hydmthd_flg = 3;  // keeps the given constants
    p.t_hydrparam.x_1pkhydrcnsts[1] = 40000.0f;
    p.t_hydrparam.i_hydrcnstsunit[1] = 85;
    p.t_hydrparam.x_tmpref = 23.0f;
    p.t_hydrparam.i_tmprefunit = 33;
    r.sbsg[1].i_aashtoidx = 5;
    r.sbsg[1].i_passrtnidx = 1;
    r.sbsg[1].x_sieve[12] = 30.0f;
    r.env.i_leapyrflg = 2;
    const int32_t bounds[4][2] = {{1, 90}, {91, 181}, {182, 273}, {274, 365}};
    // Both bounds belong to the season, hence the added 1: 91 to 181 is 91 days, and the four
    // lengths add up to 365.
    for (int s = 0; s < 4; ++s) {
        r.env.i_seasonbgn[s] = bounds[s][0];
        r.env.i_seasonend[s] = bounds[s][1];
        r.env.i_seasonlen[s] = bounds[s][1] - bounds[s][0] + 1;
    }
    // The yearly wave is lowest at index 400 (-5) and highest at index 4780 (25), and the daily
    // wave adds up to 5 either way. All 8784 hours of a leap year are filled, although the seasons
    // end at day 365.
    for (int h = 0; h < 8784; ++h)
        r.hourly[h][0] = static_cast<float>(10.0 - 15.0 * std::cos((h - 400) * 2.0 * 3.141592653589793 / 8760.0) +
                                            5.0 * std::sin(h * 2.0 * 3.141592653589793 / 24.0));
    r.hourlyUnits[0] = 33;
    // Hour 2200 falls on day 92 (2200 / 24 = 91.7), inside the bounds 91 to 181 of season 2.
    r.cnstr.i_cnstrhouryr = 2200;
    r.cnstr.x_sawdepth[0] = r.cnstr.x_sawdepth[1] = 25.0f;
    r.cnstr.x_iri0 = 63.36f;
    r.cnstr.i_iri0unit = 56;
    r.trfld.i_trfldspflg = 2;
    r.trfld.x_tirepress = 120.0f;
    r.trfld.i_tirepressunit = 16;
    r.trfld.x_annualesal = 2.0e6f;
    r.trfld.t_growth = traffic_growth{1, 20.0f, 2.0f, 0.0f, 0.0f};
    // Column 0 gets load groups 1 to 12 and column 3 groups 7 to 25, so groups 7 to 12 have loads
    // in both.
    for (int g = 0; g < 45; ++g) {
        r.trfld.x_axlespectra[g][0] = g < 12 ? 4000.0f : 0.0f;
        r.trfld.x_axlespectra[g][3] = g > 5 && g < 25 ? 6000.0f : 0.0f;
    }
}

}  // namespace orfkv3::testing
