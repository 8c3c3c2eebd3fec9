// One run of the temperature model: inputs into module storage, result areas cleared, set-up,
// Barber's initial profile, the time loop and the post-processing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "engine/calendar/Calendar.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_tmp_run.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/pump/OVpumplib.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3::tmp {

namespace {

// Carries out one complete run of the temperature model on the state held in the engine context.
// The free TMP_CAL packs its arguments into a Run, whose TMP_CAL copies the inputs, clears the
// results, sets up the analysis, computes the initial profile and then steps through the time
// increments. Within an increment the order is fixed, because each step reads what earlier ones
// left in the state. The steps report through the shared error state and not by return value, so
// it is tested after each of them.
constexpr const char* kTmpCal = "tmp_cal";
constexpr const char* kStars = "******************************************************************************";

// The processor time of the debug timing lines, seconds.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// True when a called step left an error; the trail then gets the step's name.
bool step_failed(const char* step) { return models::failed_in(step); }

}  // namespace

// std::lround rounds halves away from zero, whatever the rounding mode: 2.5 gives 3 and -2.5 gives
// -3.
int32_t nearest_integer(double x) { return static_cast<int32_t>(std::lround(x)); }

// Returns false in every case, so a caller can log and report failure in one return statement. The
// code matters beyond the message, since TMP_DRV decides by it whether a run is repeated.
bool failed(std::string_view message, std::string_view routine, int32_t code) {
    LOG_ORFERR(message, routine, code, SeveritySomeFailure);
    return false;
}

// s_ comes from the temperature state of the engine context, which TMP_DRV uses too. That state
// outlives the Run, so each run has to reset what it depends on.
Run::Run(const RunArgs& args) : a_(args), s_(engine_context().temperature) {}

// The node's group and layer indices count from 1. They are not checked here, so they must be in
// range before the call.
const geometric_layers& Run::geolayer_of(const nodal_properties& node) const {
    return a_.lyrgrp[static_cast<std::size_t>(node.i_lyrgpidx - 1)].t_geolyr[node.i_lyridx - 1];
}

const layer_thermal_info& Run::layer_info_of(const nodal_properties& node) const {
    return a_.lyrinfo[static_cast<std::size_t>(node.i_glayer - 1)];
}

// Both ends belong to the window: with limits 12 and 72, elapsed hours of exactly 12 and 72 are
// inside. The hours count from placement, not from the start of the run.
bool Run::in_curing_window() const {
    return a_.cnstr.x_cureon <= s_.d_elapsedhr && s_.d_elapsedhr <= a_.cnstr.x_cureoff;
}

// ---- Debug file --------------------------------------------------------------------------

// The surface fluxes (after the boundary conditions) or the new node temperatures (after the
// update) of the increment are numbers; otherwise the run stops naming the quantity and the hour.
bool Run::finite_increment(bool surface) {
    // The hour and the node's name are formatted only for the message.
    const auto at = [&] {
        char text[48];
        std::snprintf(text, sizeof text, "at hour %.4g of the run", s_.d_hour);
        return std::string(text);
    };
    const nodal_properties& top = s_.t_nodlprp[0];
    if (surface) {
        const std::pair<double, const char*> fluxes[] = {{top.d_convcoef, "surface convection coefficient"},
                                                         {top.d_irradflux, "long-wave irradiation flux"},
                                                         {top.d_evapflux, "evaporative cooling flux"}};
        for (const auto& [value, quantity] : fluxes)
            if (!std::isfinite(value)) return models::require_finite(value, quantity, "boundary_conditions", at());
        return true;
    }
    // Stops at the first node that is not finite. The message counts nodes from 1, so index 0 is
    // reported as node 1.
    for (int32_t i = 0; i < a_.i_totalnodes; ++i) {
        const double t = s_.t_nodlprp[static_cast<std::size_t>(i)].d_temptr;
        if (!std::isfinite(t))
            return models::require_finite(t, "temperature of node " + std::to_string(i + 1), "temperature_calculation",
                                          at());
    }
    return true;
}

// Does nothing unless the debug file is open, so the steps can call it without testing the flag.
// Callers that build long texts still test the flag first, to spare the formatting.
void Run::debug_text(std::string_view text) const {
    if (!s_.debug) return;
    if (std::FILE* f = debug::unit_file(s_.debug_unit)) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fputc('\n', f);
    }
}

void Run::debug_stars() const { debug_text(kStars); }

void Run::debug_timing() const {
    if (!s_.debug) return;
    // This is processor time since the debug file was opened, not time on the clock, so time spent
    // waiting does not count.
    float seconds = static_cast<float>(processor_seconds() - s_.clock_start);
    int32_t days = 0, hours = 0, minutes = 0;
    SEC2DHMS(seconds, days, hours, minutes);
    debug_text(">> time elapsed: " + debug::format_i(days, 3) + " day" + debug::format_i(hours, 3) + " hr " +
               debug::format_i(minutes, 3) + "min " + debug::format_f(seconds, 8, 3) + " sec");
}

void Run::debug_profile(const char* title) const {
    if (!s_.debug) return;
    debug_stars();
    debug_text(title);
    debug_text("node  tempini    unit ");
    for (int32_t i = 0; i < a_.i_totalnodes; ++i)
        debug_text(debug::format_i(i + 1, 4) + debug::format_f(s_.t_nodlprp[i].d_tempprev, 10, 3) + "   degC");
}

// Clearing the flag makes later debug calls, and a second close, do nothing.
void Run::close_debug() {
    if (!s_.debug) return;
    debug::FILE_CLOSE(s_.debug_unit);
    s_.debug = false;
    s_.debug_unit = -1;
}

// ---- Steps of the run --------------------------------------------------------------------

void Run::COPY_INPUTS_TO_LOCALS() {
    constexpr const char* kStep = "copy_inputs_to_locals";
    for (int32_t h = 0; h < kTmpHourlyRows; ++h) {
        const float* row = a_.hrly.x_data[h];
        s_.d_airtemp[h] = row[0];
        s_.d_solarrad[h] = row[1];
        s_.d_relhum[h] = row[2];
        s_.d_windspd[h] = row[3];
        s_.d_skycover[h] = row[4];
        s_.d_atmpress[h] = row[5];
    }
    const auto& insul = a_.cnstr.t_insullyr;
    s_.d_insulthick = {insul[0].x_insulthick, insul[1].x_insulthick};
    s_.d_insulcndt = {insul[0].x_insulcond, insul[1].x_insulcond};
    // The unit id of the first insulation layer serves for both, so the two thicknesses must share
    // one unit; the same holds for the conductivities below. Later code divides the thickness by
    // 1000 and therefore needs millimetres.
    if (insul[0].i_insulthickunit != units::kMillimetre) {
        orf_unitcv::UNCV_ARDRVDP(insul[0].i_insulthickunit, units::kMillimetre, s_.d_insulthick);
        if (step_failed(kStep)) return;
    }
    if (insul[0].i_insulcondunit != units::kWattPerMDegC) {
        orf_unitcv::UNCV_ARDRVDP(insul[0].i_insulcondunit, units::kWattPerMDegC, s_.d_insulcndt);
        if (step_failed(kStep)) return;
    }
    debug_stars();
    debug_text("copy_inputs_to_locals is done");
}

// Clears what a previous run left behind. TMP_DRV repeats an unstable run on the same state and
// result areas, so without this the new run would start with records and ages from the abandoned
// one.
void Run::PREPROCESS() {
    constexpr const char* kStep = "preprocess";
    s_.i_numrec = 0;
    s_.ib_initempdone = false;
    s_.ib_snapstored = {};
    // A long-term day leaves the 16 MB history alone: it stores only the snapshots.
    if (a_.kind != kTmpLongTermDay) std::memset(&a_.hist, 0, sizeof a_.hist);
    // Clearing by bytes works only while the history and snapshot types stay plain data without
    // constructors or owned memory.
    std::memset(&a_.snaps, 0, sizeof a_.snaps);
    for (auto& node : s_.t_nodlprp) node.d_eqage = node.d_equage4strng = node.d_maturtmpti = 0.0;
    // The conversion is done on copies in the state. The construction input keeps its own unit, so
    // a repeated run converts from the entered value again and not from a converted one.
    s_.x_mixtemp = a_.cnstr.x_mixtemp;
    s_.x_supporttemp = a_.cnstr.x_supptemp;
    if (a_.cnstr.i_cnstrtempunit != units::kDegC) {
        orf_unitcv::UNCV_DRVSP(a_.cnstr.i_cnstrtempunit, units::kDegC, s_.x_mixtemp);
        if (step_failed(kStep)) return;
        orf_unitcv::UNCV_DRVSP(a_.cnstr.i_cnstrtempunit, units::kDegC, s_.x_supporttemp);
        if (step_failed(kStep)) return;
    }
    debug_stars();
    debug_text("preprocess is done");
}

// Takes the starting temperatures from the first hour of Barber's day. Flag 2 lets BARBERS_DRV
// find the day's maximum and minimum itself, so tmax and tmin go in as zeros.
void Run::INI_TEMP_PROFILE() {
    constexpr const char* kStep = "ini_temp_profile";
    const tmp_node_table nodes = s_.t_nodlprp;
    std::array<std::array<double, 24>, kTmpMaxNodes> profile{};
    double tmax = 0.0, tmin = 0.0;
    BARBERS_DRV(a_.leapflag, a_.i_totalnodes, 2, s_.i_starthour_year, tmax, tmin, a_.hrly, a_.lyrgrp, a_.lyrinfo, nodes,
                profile);
    if (step_failed(kStep)) return;
    std::array<double, kTmpMaxNodes> first{};
    for (int32_t i = 0; i < kTmpMaxNodes; ++i) first[i] = profile[i][0];
    // Barber's result is in degF, the model works in degC. Entries past the last node hold 0 degF
    // and become about -17.8 degC; the loops over nodes here stop at i_totalnodes.
    orf_unitcv::UNCV_ARDRVDP(units::kDegF, units::kDegC, first);
    if (step_failed(kStep)) return;
    // d_tempprev is set as well because the first increment reads it as the previous temperature.
    for (int32_t i = 0; i < kTmpMaxNodes; ++i) s_.t_nodlprp[i].d_tempini = s_.t_nodlprp[i].d_tempprev = first[i];
    debug_profile("*** ini nodal temperatures - as calculated by Barber ***");
    debug_stars();
    debug_text("ini_temp_profile is done");
    debug_timing();
}

// Places increment i in time. With dt = 900 s, i = 5 ends at 1.25 h, so whole is 1 and the second
// hour after the start supplies the weather. An increment ending exactly on the hour, such as i =
// 4, already uses the next hour.
void Run::begin_increment(int32_t i) {
    s_.i_time_inc = i;
    s_.d_hour = i * a_.dt / 3600.0;
    const auto whole = static_cast<int32_t>(std::floor(s_.d_hour));
    s_.i_hour_unwrapped = s_.i_starthour_unwrapped + whole + 1;
    s_.i_houridx_year = calendar::CORRECT_HOUROFYEAR(a_.leapflag, s_.i_starthour_year + whole + 1);
    // Held at 0 before placement, so later steps can tell by a test for > 0 whether the material
    // is in place.
    s_.d_elapsedhr = std::max(0.0, s_.d_hour - placement_hour());
}

void Run::TMP_CAL() {
    s_.d_settempfctr = 3.0;
    s_.i_settempadj = 1;
    // Cleared before the first possible exit, because the state may still carry the flag of an
    // earlier run and debug_text would then write to its unit.
    s_.debug = false;
    if (a_.gen.i_dbug_prt < 1 || a_.gen.i_dbug_prt > 3) {
        models::fail("undefined t_gen%i_dbug_prt index", kTmpCal);
        return;
    }
    if (a_.gen.i_dbug_prt == 3) {
        int32_t unit = -1;
        // The path is passed with the full size of its character field, not up to a terminating
        // null.
        debug::FILE_OPEN(std::string_view(a_.gen.c_path, sizeof a_.gen.c_path), kTmpCal, unit);
        if (ORF_ERR()) {
            APPEND_TRAIL(kTmpCal);
            return;
        }
        // Set only once the file is open, so a failed open leaves the debug calls silent.
        s_.debug = true;
        s_.debug_unit = unit;
        s_.clock_start = processor_seconds();
    }

    // Every step is followed by the error test; a failure ends the run with the trail extended.
    auto stopped = [&] {
        if (!ORF_ERR()) return false;
        APPEND_TRAIL(kTmpCal);
        debug_text("*** called sub exits with error ");
        close_debug();
        return true;
    };

    COPY_INPUTS_TO_LOCALS();
    if (stopped()) return;
    PREPROCESS();
    if (stopped()) return;
    ANALYSIS_SETUP();
    if (stopped()) return;
    debug_stars();
    debug_text("analysis_setup is done");
    debug_timing();
    INI_TEMP_PROFILE();
    if (stopped()) return;

    debug_stars();
    debug_text("*** start looping all time increments ***");
    // If there are no increments the loop is skipped and POST_PROCESS still runs. The time indices
    // are set first in each pass, since the steps below find their weather row through them.
    for (int32_t i = 1; i <= s_.i_total_time_incs; ++i) {
        ui_doevent();
        begin_increment(i);
        ASSIGN_INITEMP();
        if (stopped()) return;
        PCC_MATURITY();
        if (stopped()) return;
        THERMAL_PROP_ADJUST();
        if (stopped()) return;
        BOUNDARY_CONDITIONS();
        if (stopped()) return;
        // Tested before the stability check, because a NaN makes ordered comparisons false and
        // could pass a limit unnoticed.
        if (!finite_increment(true)) return;
        STABILITY_CHECK();
        if (stopped()) return;
        TEMPERATURE_CALCULATION();
        if (stopped()) return;
        // The new temperatures are tested before TIMESTEP_POSTPROCESS sees them, so a bad value
        // stops in the increment where it arose.
        if (!finite_increment(false)) return;
        TIMESTEP_POSTPROCESS();
        if (stopped()) return;
    }
    debug_stars();
    debug_text("all_timeincrms do loop is done");
    POST_PROCESS();
    if (stopped()) return;
    debug_stars();
    debug_text("post_process do loop is done");
    debug_text("*** exit with no error ");
    debug_text("d_timeincr_sec = " + debug::format_f(a_.dt, 10, 2));
    close_debug();
}

}  // namespace orfkv3::tmp

namespace orfkv3 {

// Returns no status: the caller has to test ORF_ERR afterwards, and the code in the error state
// tells an unstable run from other failures.
void TMP_CAL(int32_t kind, int32_t i_leapyrflg, int32_t day, double& d_timeincr_sec, tmp_hourly_input d_sbmois,
             tmp_hourly_input d_sgmois, const general& t_gen, std::span<cement, 5> t_cmnt,
             std::span<pcc_material, 5> t_pcc, std::span<const subbase_subgrade, 5> t_sbsg,
             const geolayer_general& t_geolyrgen, std::span<const master_layertable, 10> t_mstrlyrtbl,
             std::span<const layer_group, 3> t_lyrgrp, std::span<const aggregate, 5> t_agg, const construction& t_cnstr,
             const hourly_weatherdata& t_hrlyenvdata, tmp_hourly_input d_airtemp_degr, tmp_hourly_input d_windspd_mph,
             int32_t& i_totalnodes, double& d_avgsettemp, tmp_history& t_history, tmp_snapshots& t_snapshots,
             tmp_layer_info& t_lyrinfo) {
    // The arguments are matched by position, so their order here must follow the order of the
    // members in RunArgs. Two neighbours of the same type could be swapped without a compile
    // error.
    tmp::Run run({kind,         i_leapyrflg,  day,       d_timeincr_sec, d_sbmois,       d_sgmois,
                  t_gen,        t_cmnt,       t_pcc,     t_sbsg,         t_geolyrgen,    t_mstrlyrtbl,
                  t_lyrgrp,     t_agg,        t_cnstr,   t_hrlyenvdata,  d_airtemp_degr, d_windspd_mph,
                  i_totalnodes, d_avgsettemp, t_history, t_snapshots,    t_lyrinfo});
    run.TMP_CAL();
}

}  // namespace orfkv3
