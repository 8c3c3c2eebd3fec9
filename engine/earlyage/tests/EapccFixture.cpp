/*
 * Builds a full set of early-age inputs and runs it, either straight through EAPCC_DRV or copied
 * into export records through orfkv3_wrapper. The constructor gives a single slab without dowels,
 * which overlay(), dowels() and debug_files() change in place. A synthetic history goes in as a
 * hook in the engine's early-age state; the constructor and destructor reset the context, so one
 * test's hooks and results don't reach the next.
 */
#include "engine/earlyage/tests/EapccFixture.h"

#include <algorithm>
#include <cstring>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {

// Nodes count from 1 at the top, and the node shared by both layers belongs to the new one. With
// e1 = 6 and e2 = 10 there are 17 nodes: 1 to 7 in layer 1 and 8 to 17 in layer 2.
void SyntheticHistory::fill(EapccRun& run) const {
    EapccState& s = run.s;
    const int32_t nodes = e1 + 1 + e2;
    s.t_lyrinfo[0].i_numelem_layer = e1;
    s.t_lyrinfo[1].i_numelem_layer = e2;
    s.i_totalnodes = nodes;
    // Records are 0.1 hour apart starting at hour 0, so record 51 holds hour 5.0.
    for (int k = 1; k <= kTmpRecords; ++k) {
        const double hour = (k - 1) * 0.1;
        s.history->d_rechour[k - 1] = hour;
        for (int n = 1; n <= nodes; ++n) {
            nodal_properties& p = s.history->t_recnode[k - 1][static_cast<std::size_t>(n - 1)];
            const bool fresh = n <= e1 + 1;
            p.i_lyrgpidx = 1;
            p.i_lyridx = fresh ? 1 : 2;
            p.i_matlidx = fresh ? 1 : 2;
            p.i_layertype = 4;
            p.d_coord = (n - 1) * spacing;
            p.d_temptr = temperature(n, hour);
            p.d_deghydr = deghydr(n, hour);
            // The equivalent age is simply the real age in seconds, so record 51 gets 18000
            // whatever the node's temperature.
            p.d_eqage = hour * 3600.0;
            p.d_equage4strng = hour * 3600.0;
            p.d_settemp = settemp(n);
            p.d_settime = settime(n);
            p.d_seteqage = settime(n);
        }
    }
}

EaInputs::EaInputs() {
    engine_context().reset();
    gen.i_analysistype = 1;
    gen.i_analysis_level = 1;
    gen.x_reliability = 90.0f;
    gen.iptr_hostwrapper = host.id();
    gen.iptr_plotdata = plotHandle.get();

    ea.i_respmthdflag = 1;
    ea.i_curltmpgrdflg = 2;
    ea.i_totalstrainflg = 1;
    ea.i_dowelflg = 2;
    ea.i_rstrnswitch = ea.i_shrnkswitch = ea.i_axialswitch = ea.i_curlswitch = 1;
    ea.x_covstrength = 0.1f;
    ea.x_covstress = 0.1f;
    ea.x_fudgezerostress = 0.5f;

    pcc_material& c = pcc[0];
    c.i_pcccteflg = 2;
    c.i_poissonflg = 1;
    c.i_ultshrnkflg = 1;
    c.i_shrnkfactflg = 1;
    c.x_shrnkfact[0] = c.x_shrnkfact[1] = c.x_shrnkfact[2] = 1.0f;
    c.x_thickcorr = 1.0f;
    const float strengths[4] = {650.0f, 750.0f, 4500.0f, 500.0f};
    std::copy(strengths, strengths + 4, c.x_strng28d);
    c.i_strng28dunit = 16;
    c.x_mod28d = 4.0e6f;
    c.i_mod28dunit = 16;
    c.i_maturityflg = 1;
    c.t_mixprprtn.x_coarseagg = 1050.0f;
    c.t_mixprprtn.x_fineagg = 750.0f;
    c.i_strnglossbndflg = 1;
    c.t_hydrparam.x_critdoh[0] = 0.1f;
    c.t_hydrparam.x_critdoh[1] = 0.2f;
    c.t_hydrparam.x_doh28 = 0.7f;
    agg[0].i_aggcteflg = 2;
    agg[0].x_aggcte = 10.0f;
    agg[0].i_aggcteunit = 51;

    geometric_layers& slab = lyrgrp[0].t_geolyr[0];
    slab.x_jointspace[0] = 15.0f;
    slab.x_jointspace[1] = 12.0f;
    slab.i_jointspaceunit[0] = slab.i_jointspaceunit[1] = 2;

    hzgeo.i_shouldertype = 1;
    hzgeo.x_lanewidth = 12.0f;
    hzgeo.i_lanewidthunit = 2;
    suprt.i_layertype = 1;
    suprt.i_stiffnesstype = 1;
    suprt.x_kvalue = 150.0f;
    suprt.i_kvalueunit = 161;
    suprt.x_sbmodulus = 30000.0f;
    suprt.i_sbmodulusunit = 16;
    suprt.x_sbthick = 6.0f;
    suprt.i_sbthickunit = 1;
    suprt.i_axrstrnflg = 1;
    suprt.i_axrstrnfrcunit = 16;
    suprt.i_axrstrnmovunit = 1;
    sbsg[0].i_classidx = 1;
    sbsg[1].i_classidx = 1;
    sbsg[0].x_sbsgpoisson = sbsg[1].x_sbsgpoisson = 0.35f;
    sbsg[0].x_sbsgmod = 30000.0f;
    sbsg[1].x_sbsgmod = 10000.0f;
    sbsg[0].x_sbsgmodunit = sbsg[1].x_sbsgmodunit = 16.0f;
    env.i_thornthwaite = 20;
    for (auto& month : mnthenv.x_data) month[6] = 3.0f;

    cnstr.i_openhours = 72;
    for (int k = 0; k < 2; ++k) {
        cnstr.i_optsawcutflg[k] = 1;
        cnstr.x_sawage[k] = 12.0f;
        cnstr.x_sawdepth[k] = 25.0f;
    }
}

EaInputs::~EaInputs() { engine_context().reset(); }

void EaInputs::debug_files(int32_t index) {
    folder = testing_support::fresh_folder();
    std::string text = folder.string();
    if (text.back() != '/') text += '/';
    // The path field has a fixed length and is padded with blanks, with no terminating zero; a
    // longer path is cut to the field.
    std::memset(gen.c_path, ' ', sizeof gen.c_path);
    std::memcpy(gen.c_path, text.data(), std::min(text.size(), sizeof gen.c_path));
    gen.i_dbug_prt = index;
}

void EaInputs::overlay(int32_t type) {
    gen.i_analysistype = type;
    gen.iptr_plotdata = bcoHandle.get();
    // Copied before the edits below, so changes a test has already made to concrete 1 carry over
    // to the existing slab's concrete, while later ones don't.
    pcc[1] = pcc[0];
    pcc[1].x_excte = 9.0f;
    pcc[1].i_excteunit = 51;
    pcc[1].x_exstrng = 600.0f;
    pcc[1].i_exstrngunit = 16;
    pcc[1].i_exmodflg = 2;
    pcc[1].x_exmod = 5.0e6f;
    pcc[1].i_exmodunit = 16;
    layer_group& g = lyrgrp[0];
    g.t_geolyr[1] = g.t_geolyr[0];
    g.t_geolyr[1].i_matlidx = 2;
    g.t_geolyr[1].i_eaflg = 2;
    g.t_geolyr[1].x_thickness = 25.4f;
    // Set after the copy, so only the new layer is thin. At 2.54 cm per element, 15.24 cm gives 6
    // elements and the slab's 25.4 cm gives 10, the e1 and e2 a matching history needs.
    g.t_geolyr[0].x_thickness = 15.24f;
    mlyr[1] = {1, 2, 4, 2};  // the existing slab is concrete 2 in the layer stack too
    bond.i_bondsrtngflg = 2;
    bond.x_bondshear28d = 200.0f;
    bond.x_bondtens28d = 150.0f;
}

void EaInputs::dowels() {
    ea.i_dowelflg = 1;
    // Only the first layer gets bars. If this is called before overlay(), they are copied into the
    // existing slab as well.
    geometric_layers& slab = lyrgrp[0].t_geolyr[0];
    steelbar& d = slab.t_loadtransfer[0];
    d.x_bardiameter = 1.25f;
    d.i_bardiameterunit = 1;
    d.x_barspacing = 12.0f;
    d.i_barspacingunit = 1;
    d.x_steelmodulus = 29.0e6f;
    d.i_steelmodulusunit = 16;
    d.x_steelpoisson = 0.25f;
    slab.x_dowelsupport = 1.5e6f;
    slab.i_dowelsupportunit = 161;
}

void EaInputs::use_history(const SyntheticHistory& history) {
    // The hook holds its own copy of the history, so it outlives the caller's object, and later
    // edits to that object count only after another call.
    eapcc_state().installed.temperature = [history](EapccRun& r) {
        history.fill(r);
        return 1;
    };
}

eapcc_arguments EaInputs::arguments() {
    // The flags are worked out at each call because tests change the type after construction. True
    // is -1: type 1 gives 0 and 0, type 3 gives -1 and 0, type 4 gives -1 and -1.
    bco_ = gen.i_analysistype == 1 ? 0 : -1;
    crcp_ = gen.i_analysistype == 4 ? -1 : 0;
    return eapcc_arguments{host_version, bco_ != 0, crcp_ != 0, ea,   gen, hzgeo,   geogen,   mlyr, lyrgrp, suprt,
                           agg,          cmnt,      pcc,        sbsg, env, mnthenv, *weather, bond, cnstr};
}

int32_t EaInputs::run() {
    // Done before every run, so that one following a stopped run starts undecided rather than with
    // the old error.
    ERRHNDLR_INI();
    orf_err_state().run_status = RunUndecided;
    bco_ = gen.i_analysistype == 1 ? 0 : -1;
    crcp_ = gen.i_analysistype == 4 ? -1 : 0;
    return EAPCC_DRV(host_version, bco_, crcp_, ea, gen, hzgeo, geogen, mlyr.data(), lyrgrp.data(), suprt, agg.data(),
                     cmnt.data(), pcc.data(), sbsg.data(), env, mnthenv, *weather, bond, cnstr);
}

// The run works on copies, so results such as set times are read from records, not from in. The
// host and plot array are reached through ids copied with gen, so in must stay alive during the
// run.
ExportRun::ExportRun(EaInputs& in) : records(std::make_unique<testing_support::RunRecords>()) {
    testing_support::RunRecords& r = *records;
    r.ea = in.ea;
    r.gen = in.gen;
    r.hgeo = in.hzgeo;
    r.geogen = in.geogen;
    r.suprt = in.suprt;
    r.env = in.env;
    r.mnthenv = in.mnthenv;
    r.bcobnd = in.bond;
    r.cnstr = in.cnstr;
    std::copy(in.mlyr.begin(), in.mlyr.end(), r.mlyrtbl);
    std::copy(in.lyrgrp.begin(), in.lyrgrp.end(), r.lyrgrp);
    std::copy(in.agg.begin(), in.agg.end(), r.agg);
    std::copy(in.cmnt.begin(), in.cmnt.end(), r.cmnt);
    std::copy(in.pcc.begin(), in.pcc.end(), r.pcc);
    std::copy(in.sbsg.begin(), in.sbsg.end(), r.sbsg);
    std::memcpy(r.hourly, in.weather->x_data, sizeof r.hourly);
    std::copy(in.weather->i_unit, in.weather->i_unit + 8, r.hourlyUnits);
    status = r.run(&orfkv3_wrapper);
}

ExportRun::~ExportRun() = default;

}  // namespace orfkv3::testing
