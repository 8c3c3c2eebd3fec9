/*
 * Runs one early-age analysis from the caller's records to an exit code. EAPCC_DRV resets the
 * state kept in the engine context, bundles the records and hands both to an EapccRun, whose run()
 * calls the models in a fixed order. The moisture series feed the temperature model, and its
 * history feeds the later stages, so the stages cannot trade places. Failures travel through the
 * shared error state, which run() tests between stages, and a late failure leaves through one exit
 * that closes the debug files and empties the work vectors.
 */
#include "engine/earlyage/eapcc.h"

#include <cstring>
#include <cmath>
#include <memory>
#include <string>

#include "engine/earlyage/eapcc_debug.h"
#include "engine/earlyage/eapcc_evapor.h"
#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/frame/entry/orf_kv3.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/RunInputChecks.h"
#include "engine/models/orf_tmp.h"
#include "engine/models/ov_moist.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/Handles.h"

namespace orfkv3 {

namespace {

constexpr const char* kDriver = "eapcc_drv";
constexpr const char* kInitialize = "initialize";
constexpr const char* kPositionStems[3][2] = {
    {"eatmptop", "easttop"}, {"eatmpmid", "eastmid"}, {"eatmpbot", "eastbot"}};
constexpr const char* kOldStems[3] = {"eatmpoldtop", "eatmpoldmid", "eatmpoldbot"};

// Works for either plot array, as long as its points member can be walked row by row. Zeroing
// every point first means that rows a stopped run never reaches hold zeros and not the values of
// an earlier run.
template <class Array>
void clear_plot(Array& plot) {
    for (auto& row : plot.points)
        for (tPlotPoint& p : row) {
            p.iIndex = 0;
            p.xX = 0.0f;
            p.xY = 0.0f;
        }
}

}  // namespace

// Halves round away from zero whatever the current rounding mode: 2.5 gives 3 and -2.5 gives -3.
// The value has to fit in 32 bits, because the cast does not check it.
int32_t nearest_int(double value) { return static_cast<int32_t>(std::lround(value)); }

// The state lives in the engine context and outlasts a single run, which is why EAPCC_DRV calls
// begin_run() before it uses the state.
EapccState& eapcc_state() { return engine_context().earlyage; }

EapccRun::EapccRun(const eapcc_arguments& args, EapccState& state) : a(args), s(state) {}

// Group and layer indices both count from 1, hence the two subtractions: group 1 and layer 2
// select lyrgrp[0].t_geolyr[1]. Both indices must be set before the first call.
const geometric_layers& EapccRun::new_layer() const {
    return a.lyrgrp[static_cast<std::size_t>(s.i_pcclyrgpidx - 1)].t_geolyr[s.i_pcclyridx - 1];
}

// Position l runs from 1 (top) to 3 (bottom). The two kinds of analysis keep separate tables and
// separate step counters, so table and counter must be switched together; the reference is only
// meaningful once the running loop has set its counter.
ea_posstate& EapccRun::current(int l) {
    return compliance_records() ? s.t_eacmplstate(l, s.gi_crpstep) : s.t_eancstate(l, s.gi_ststep);
}

// The bond records sit in plain zero-based arrays, unlike the position tables that take the step
// as it is, so step 1 is element 0 here.
ea_bondstate& EapccRun::current_bond() {
    return compliance_records() ? s.t_eacmplbond[static_cast<std::size_t>(s.gi_crpstep - 1)]
                                : s.t_eancbond[static_cast<std::size_t>(s.gi_ststep - 1)];
}

// Turns the plot handle into the array type that belongs to the analysis type and rejects types
// without one. Each failing branch returns early, so the header flag and the plot index below are
// set only for a usable plot array.
void EapccRun::INITIALIZE() {
    switch (a.gen.i_analysistype) {
    case 1:
        s.jpcp_plot = platform::automation::resolveHandle<eajpcp_plot_array>(a.gen.iptr_plotdata);
        if (!s.jpcp_plot) {
            models::fail("t_gen%iptr_plotdata is not an early-age JPCP plot array", kInitialize);
            return;
        }
        clear_plot(*s.jpcp_plot);
        for (double& c : s.d_comprstrng) c = 0.0;
        break;
    case 3:
    case 4:
        s.bco_plot = platform::automation::resolveHandle<eabco_plot_array>(a.gen.iptr_plotdata);
        if (!s.bco_plot) {
            models::fail("t_gen%iptr_plotdata is not an early-age bonded-overlay plot array", kInitialize);
            return;
        }
        clear_plot(*s.bco_plot);
        break;
    case 2: models::fail("analysis early-age crcp is not implemented yet", kInitialize); return;
    case 5: models::fail("t_gen%i_analysistype should not idx_longtermjcp for ea analysis", kInitialize); return;
    default: models::fail("undefined t_gen%i_analysistype", kInitialize); return;
    }
    // The first DUMP_EASTATES writes the column headings and then clears this flag. The plot index
    // starts at 0 because the loop raises it before each row, which makes the first row number 1.
    s.gl_dumphdr = true;
    s.i_plotindex = 0;
    // Overrides both incoming options for this combination, before the models run.
    if (a.overlay && a.crcp_base) {
        a.cnstr.i_optsawcutflg[0] = 3;
        a.cnstr.i_optsawcutflg[1] = 3;
    }
}

// An installed replacement takes precedence and receives the whole run object; otherwise the
// built-in model gets the moisture series that run() has filled beforehand.
int32_t EapccRun::run_temperature_model() {
    if (s.installed.temperature) return s.installed.temperature(*this);
    double increment = 120.0;
    // Taking the hour off the running hour leaves whole days, and the 1 makes the count start at
    // day 1: 2410 and 10 give 2400 / 24 + 1 = 101.
    const int32_t day = (a.cnstr.i_cnstrhouryr - a.cnstr.i_cnstrhour) / 24 + 1;
    return TMP_DRV(kTmpEarlyAge, day, increment, tmp_hourly_input(sbmois.data(), kTmpHourlyRows),
                   tmp_hourly_input(sgmois.data(), kTmpHourlyRows), a.gen, a.cmnt, a.pcc, a.sbsg, a.geolyrgen, a.mlyr,
                   a.lyrgrp, a.agg, a.env, a.cnstr, a.hourly, s.i_totalnodes, s.d_avgsettemp, *s.history, *s.snapshots,
                   s.t_lyrinfo);
}

// Returns 1 on success, 2 when the run was cancelled and 3 on an error.
int32_t EapccRun::run() {
    // Step 1.
    s.i_rstrneffsw = a.eainfo.i_rstrnswitch;
    s.i_shrnkeffsw = a.eainfo.i_shrnkswitch;
    s.i_axstrneffsw = a.eainfo.i_axialswitch;
    s.i_curleffsw = a.eainfo.i_curlswitch;
    s.i_strnopt1 = 2;
    s.i_strnopt2 = 2;
    s.i_leapflag = a.env.i_leapyrflg;

    // Step 2: an error it leaves stops the run at the next test.
    INITIALIZE();

    // Step 3.
    if (a.gen.i_dbug_prt == 1) {
        s.gl_dbugfiles = false;
    } else if (a.gen.i_dbug_prt == 2 || a.gen.i_dbug_prt == 3) {
        s.gl_dbugfiles = true;
    } else {
        // Leaves directly and not through error_exit: at this point no debug file is open and no
        // work vector has been filled by this run, so there is nothing to close or empty.
        LOG_ORFERR("undefined t_anainfo%i_dbug_prt index", kDriver, kRoutineError, SeveritySomeFailure);
        APPEND_TRAIL(kDriver);
        return 3;
    }

    // The whole run's work areas and both exits.
    const auto release = [&]() {
        // The vectors belong to the state that outlives the run, so they are emptied on both exits
        // to keep node values from reaching the next one.
        s.d_nodesettemp.clear();
        s.d_nodetempnow.clear();
        s.d_nodetempprev.clear();
        for (int k = 0; k < 2; ++k) {
            s.t_crpstate[k].clear();
            s.t_crphist[k].clear();
        }
    };
    const auto close_tables = [&]() {
        // Leaves the main debug unit open, because both exits still write their closing lines to
        // it. The error exit can call this twice, and also when no file was opened, so
        // eadebug::close has to accept a unit that is already closed or was never opened.
        for (int j = 0; j < 3; ++j) {
            eadebug::close(s.i_eatmpunit[j]);
            eadebug::close(s.i_eastunit[j]);
            eadebug::close(s.i_eatmpoldunit[j]);
        }
        eadebug::close(s.i_detailunit);
        eadebug::close(s.i_bcostunit);
    };
    const auto version_line = [&]() {
        if (a.host_version == 0)
            eadebug::line(s.i_dbugunit, debug::ListRecord().text("Kestravo version: unknown").str());
        else
            eadebug::line(s.i_dbugunit,
                          debug::ListRecord().text("Kestravo version:").text(host_program_name(a.host_version)).str());
    };
    const auto error_exit = [&]() {
        error_state& err = orf_err_state();
        // Cancellation arrives through the same error state as a failure. It has to be read before
        // the status is set to RunError, or the caller would get 3 where 2 is due.
        const bool cancelled = err.run_status == RunCancelled;
        if (!cancelled) err.run_status = RunError;
        APPEND_TRAIL(kDriver);
        if (s.gl_dbugfiles) {
            close_tables();
            eadebug::line(s.i_dbugunit, "");
            version_line();
            eadebug::line(s.i_dbugunit,
                          debug::ListRecord().text(cancelled ? "*** cancelled by user" : "*** exit with error").str());
            // The unit is negative if the main debug file could not be opened, and then there is
            // no file to print the messages to. Printing must come before the close that follows.
            if (s.i_dbugunit >= 0) PRNT_ERR_MSG(debug::unit_file(s.i_dbugunit));
            eadebug::close(s.i_dbugunit);
        }
        close_tables();
        release();
        return cancelled ? 2 : 3;
    };

    // The inputs the models divide by, before any of them runs.
    if (!models::check_run_inputs({a.gen.i_analysistype, a.geolyrgen, a.mlyr, a.lyrgrp, a.pcc, a.suprt, a.hzgeo}))
        return error_exit();

    // Step 4.
    if (s.gl_dbugfiles) {
        eadebug::open(a.gen, kDriver, s.i_dbugunit, true);
        // Testing the error state in the loop condition stops at the first file that fails to
        // open; the test after the block then takes the error exit, which closes those already
        // open.
        for (int j = 0; j < 3 && !ORF_ERR(); ++j) {
            eadebug::open(a.gen, kPositionStems[j][0], s.i_eatmpunit[j], false);
            if (!ORF_ERR()) eadebug::open(a.gen, kPositionStems[j][1], s.i_eastunit[j], false);
        }
        if (!ORF_ERR()) eadebug::open(a.gen, "eatmpdetail", s.i_detailunit, false);
        if (a.overlay) {
            for (int j = 0; j < 3 && !ORF_ERR(); ++j) eadebug::open(a.gen, kOldStems[j], s.i_eatmpoldunit[j], false);
            if (!ORF_ERR()) eadebug::open(a.gen, "bco_st", s.i_bcostunit, false);
        }
    }
    if (ORF_ERR()) return error_exit();

    // Steps 5 to 7: moisture between two cancel points.
    DOEVENT_CHECKCANCEL(&a.gen.iptr_hostwrapper);
    // A cancel request shows up in the error state, so it must be tested directly after the check
    // and before the next model starts.
    if (ORF_ERR()) return error_exit();
    // The models get bare pointers into these vectors together with the row count, so the vectors
    // need their full length now and must not be resized while the models use them. An installed
    // moisture model finds them sized and zeroed as well.
    for (std::vector<double>* series : {&sbmois, &sgmois, &sbsuct, &sgsuct}) series->assign(kTmpHourlyRows, 0.0);
    if (s.installed.moisture) {
        s.installed.moisture(*this);
    } else {
        MOISTSBSG_DRV(a.gen, a.hzgeo.i_shouldertype, a.sbsg, a.suprt, a.env, a.mnthenv,
                      hourly_series(sbmois.data(), kTmpHourlyRows), hourly_series(sgmois.data(), kTmpHourlyRows),
                      hourly_series(sbsuct.data(), kTmpHourlyRows), hourly_series(sgsuct.data(), kTmpHourlyRows));
    }
    if (ORF_ERR()) return error_exit();
    DOEVENT_CHECKCANCEL(&a.gen.iptr_hostwrapper);
    if (ORF_ERR()) return error_exit();

    // Steps 8 and 9: the temperature model.
    // The temperature model clears its 16 MB history itself before it writes it; only a model
    // put in its place gets it cleared here.
    s.history = std::make_unique_for_overwrite<tmp_history>();
    if (s.installed.temperature) std::memset(s.history.get(), 0, sizeof(tmp_history));
    // make_unique value-initializes the snapshots, whereas the history above is allocated without
    // that step to avoid clearing it twice.
    s.snapshots = std::make_unique<tmp_snapshots>();
    // The returned code is dropped on purpose of the flow here: the error state tested next
    // decides whether the run goes on.
    run_temperature_model();
    if (ORF_ERR()) return error_exit();

    // Steps 10 to 13.
    EATMP_POSTPROC();
    if (ORF_ERR()) return error_exit();
    DOEVENT_CHECKCANCEL(&a.gen.iptr_hostwrapper);
    if (ORF_ERR()) return error_exit();
    RESP_PREPROCESS();
    if (ORF_ERR()) return error_exit();
    // Only the value 1 selects the compliance loop; any other value takes the other branch. Each
    // loop can be replaced by an installed one.
    if (a.eainfo.i_cmplncflg == 1) {
        if (s.installed.compliance_loop) s.installed.compliance_loop(*this);
        else CMPLNCTYPE_ANALYSIS();
    } else {
        if (s.installed.noncompliance_loop) s.installed.noncompliance_loop(*this);
        else NONCMPLNCTYPE_ANALYSIS();
    }
    if (ORF_ERR()) return error_exit();

    // Step 14: the evaporation table of the whole history.
    EVAPORATION_RATE(s.i_leapflag, a.gen, a.hourly, a.cnstr, *s.history);
    if (ORF_ERR()) return error_exit();

    // Step 15.
    if (s.gl_dbugfiles) {
        // The tables close first and the main debug unit last, since it still takes the closing
        // lines.
        close_tables();
        if (a.overlay)
            eadebug::line(s.i_dbugunit,
                          debug::ListRecord().text("total kavel runs = ").integer(a.eainfo.i_kavelruns).str());
        version_line();
        eadebug::line(s.i_dbugunit, debug::ListRecord().text("*** exit with no error ").str());
        eadebug::close(s.i_dbugunit);
    }
    release();
    return 1;
}

int32_t EAPCC_DRV(int32_t& host_version, int32_t& bco_switch, int32_t& crcp_underlay_switch, ea_analysis_info& t_eainfo,
                  general& t_gen, horizontal_geometry& t_hzgeo, geolayer_general& t_geolyrgen,
                  master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp, slab_support& t_suprt, aggregate* t_agg,
                  cement* t_cmnt, pcc_material* t_pcc, subbase_subgrade* t_sbsg, enviroment_info& t_env,
                  monthly_weatherdata& t_mnthenvdata, hourly_weatherdata& t_hrlyenvdata, bco_bond& t_bcobond,
                  construction& t_constr) {
    // The state must be reset before the run object starts to use it, otherwise counters and units
    // of the previous run would carry over.
    EapccState& state = eapcc_state();
    state.begin_run();
    // The switches count as on for any nonzero value, so a host that sends -1 for true works too.
    // The fixed-size spans do not check the bare pointers: the caller must supply 10 layer table
    // rows, 3 layer groups and 5 entries in each material array.
    const eapcc_arguments args{host_version,
                               bco_switch != 0,
                               crcp_underlay_switch != 0,
                               t_eainfo,
                               t_gen,
                               t_hzgeo,
                               t_geolyrgen,
                               std::span<master_layertable, 10>(t_mstrlyrtbl, 10),
                               std::span<layer_group, 3>(t_lyrgrp, 3),
                               t_suprt,
                               std::span<aggregate, 5>(t_agg, 5),
                               std::span<cement, 5>(t_cmnt, 5),
                               std::span<pcc_material, 5>(t_pcc, 5),
                               std::span<subbase_subgrade, 5>(t_sbsg, 5),
                               t_env,
                               t_mnthenvdata,
                               t_hrlyenvdata,
                               t_bcobond,
                               t_constr};
    EapccRun run(args, state);
    return run.run();
}

}  // namespace orfkv3
