/*
 * Runs a whole long-term analysis: it checks the inputs, resets the run state, computes the
 * seasonal environment, derives the run constants, then steps through four seasons a year and
 * sends each result row to the host. Data passes between the steps in the engine context's
 * LongTermState and in the caller's records, some of which are updated. Steps report through the
 * shared error state, so ORF_ERR is tested after them and before their results are used. The order
 * matters: the temperature model takes the moisture series, and the season step takes the tables
 * built from both.
 */
#include "engine/longterm/ltjcp/LongTermDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/frame/records/PlotRecords.h"
#include "engine/longterm/ltjcp/SeasonRoutines.h"
#include "engine/longterm/pccdistrs/Roughness.h"
#include "engine/longterm/types/LongTermUnits.h"
#include "engine/longterm/util/ORF_util.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/RunInputChecks.h"
#include "engine/models/orf_pcchyd.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/Handles.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "ltjcp_drv";
constexpr const char* kInitialize = "initialize";
constexpr const char* kPreproc = "ltjcp_preproc";
constexpr int32_t kUnitDegreesC = 33;
constexpr int32_t kLongTermCase = 3;

// Gives a single character for the listing names: run 7 gives '7', while 10 or -1 gives '*'.
char run_digit(int32_t run) { return (run >= 0 && run <= 9) ? static_cast<char>('0' + run) : '*'; }

int32_t tmp_node_pcc(const std::byte* block) {
    int32_t value = 0;
    // Offset 32 is where node 1 of time block 1 starts, the same place node_offset(1, 1) gives;
    // the index lies 16 bytes into that node.
    std::memcpy(&value, block + 32 + 16, sizeof value);
    return value;
}

// Sends row `row` of the plot array to the host; a value that is no number fails the run instead.
void ADD_POINT_LT(int32_t host, const ltjpcp_plot_array& plot, int32_t row) {
    static const char* const kColumns[7] = {
        "faulting", "spalling", "corner cracking", "mid-slab cracking", "longitudinal cracking", "IRI", "PSI"};
    char at[32];
    // Rows are quarter years counted from 1, so row 1 is year 0 and row 6 is year 1.25.
    std::snprintf(at, sizeof at, "at year %g", 0.25 * (row - 1));
    for (std::size_t c = 1; c <= 7; ++c)
        if (!models::require_finite(plot.at(c, static_cast<std::size_t>(row)).xY, kColumns[c - 1], "add_point_lt", at))
            return;
    int32_t status = 0;
    // The host receives just the row number, not the values, so the row must be filled in before
    // this call. A negative status means failure.
    HOSTWRAPPER_AddPointsLTJPCP(&host, &row, &status);
    if (status < 0)
        LOG_ORFERR("error calling $Wrapper_AddPointsLTJCP", "add_point_lt", kRoutineError, SeveritySomeFailure);
}

}  // namespace

int32_t LTJCP_DRV(const lt_run_records& r) {
    // The records in r are references, so what is written through info, gen and r below reaches
    // the caller's own records.
    LongTermState& s = engine_context().longterm;
    const lt_services& models = active_lt_services();
    lt_analysis_info& info = r.t_ltinfo;
    general& gen = r.t_gen;

    // The plot array and the period decide whether the run can be written at all.
    const int32_t period = static_cast<int32_t>(std::trunc(info.x_period));
    if (period > kMaxAnalysisYears) {
        LOG_ORFERR("analysis period exceeds the 50 years of the plot array", kRoutine, kRoutineError,
                   SeveritySomeFailure);
        return 3;
    }
    // The handle is resolved once, and this pointer is held until the function returns, so the
    // array can be used throughout the run.
    const std::shared_ptr<ltjpcp_plot_array> plot =
        platform::automation::resolveHandle<ltjpcp_plot_array>(gen.iptr_plotdata);
    if (!plot) {
        LOG_ORFERR("t_gen%iptr_plotdata is not a long-term plot array", kRoutine, kRoutineError, SeveritySomeFailure);
        return 3;
    }

    // The inputs the models divide by, before any of them runs.
    if (!models::check_run_inputs({gen.i_analysistype, r.t_geolyrgen,
                                   std::span<const master_layertable>(r.t_mstrlyrtbl, 10),
                                   std::span<const layer_group>(r.t_lyrgrp, 3),
                                   std::span<const pcc_material>(r.t_pcc, 5), r.t_suprt, r.t_hzgeo}))
        return 3;

    // Steps 1 to 4: a clean run.
    s.begin_run();
    // Set after begin_run, so the reset cannot overwrite it.
    s.host = gen.iptr_hostwrapper;
    // The array comes from outside through a handle, so anything it still holds is cleared before
    // the first row is sent.
    for (tPlotPoint(&row)[ltjpcp_plot_array::columns] : plot->points)
        for (tPlotPoint& p : row) {
            p.iIndex = 0;
            p.xX = 0.0f;
            p.xY = 0.0f;
        }
    info.i_curyear = 0;
    info.i_cumseason = 0;
    info.i_curseason = 0;
    info.i_curtimeidx = 0;

    // Steps 5 to 7: initial IRI and PSI, mid-season days.
    float iri_inmile = r.t_cnstr.x_iri0;
    if (r.t_cnstr.i_iri0unit != lt_units::kInchesPerMile)
        orf_unitcv::UNCV_DRVSP(r.t_cnstr.i_iri0unit, lt_units::kInchesPerMile, iri_inmile);
    if (!ORF_ERR()) {
        // Every row gets the initial IRI, and below the initial PSI. The season loop overwrites
        // the rows it reaches; with a period of 20 years, rows 82 and up keep these initial
        // values.
        for (int row = 1; row <= static_cast<int>(ltjpcp_plot_array::rows); ++row) plot->at(6, row).xY = iri_inmile;
        s.d_iri0 = r.t_cnstr.x_iri0;
        if (r.t_cnstr.i_iri0unit != lt_units::kMetersPerKM)
            orf_unitcv::UNCV_DRVDP(r.t_cnstr.i_iri0unit, lt_units::kMetersPerKM, s.d_iri0);
    }
    if (!ORF_ERR()) {
        double psi0 = 0.0;
        JCP_IRI2PSI(s.d_iri0, psi0);
        for (int row = 1; row <= static_cast<int>(ltjpcp_plot_array::rows); ++row)
            plot->at(7, row).xY = static_cast<float>(psi0);
        for (int season = 1; season <= 4; ++season) s.mid_season_day[season - 1] = GET_MID_SEASONDAY(r.t_env, season);
    }
    // There is no return here: the error stays pending while the listings are opened, and one of
    // the ORF_ERR tests below then ends the run.
    if (ORF_ERR()) APPEND_TRAIL(kInitialize);

    // Steps 9 and 10: the listings.
    if (!debug_level_defined(gen)) {
        LOG_ORFERR("undefined t_gen%i_dbug_prt index", kRoutine, kRoutineError, SeveritySomeFailure);
        return 3;
    }
    lt_driver_listings listings;
    // The common exit for failure and cancellation. A cancelled status is kept and returns 2; any
    // other becomes RunError and returns 3. The message goes to the main listing's unit, so it
    // must be printed before close_all.
    const auto error_exit = [&]() {
        error_state& err = orf_err_state();
        const bool cancelled = err.run_status == RunCancelled;
        if (!cancelled) err.run_status = RunError;
        APPEND_TRAIL(kRoutine);
        if (listings.on()) {
            listings.main.text(cancelled ? "*** cancelled by user" : "*** exit with error");
            PRNT_ERR_MSG(debug::unit_file(listings.main.unit()));
        }
        listings.close_all();
        s.sbmois.clear();
        return cancelled ? 2 : 3;
    };
    // Below level 2 no listing is opened, and listings.on() stays false for the whole run.
    if (gen.i_dbug_prt >= 2) {
        // Opened also after a failure of the initial steps, so that the listing reports it.
        const char digit = run_digit(info.i_runidx);
        listings.main.open(gen, std::string("ltjcp_drv_") + digit);
        listings.temp.open(gen, std::string("lttemp_") + digit, 1, 1, 2);
        listings.moist.open(gen, std::string("ltmoist_") + digit, 1, 1, 2);
        listings.suct.open(gen, std::string("ltsuck_") + digit, 1, 1, 2);
        if (ORF_ERR()) return error_exit();
    }

    // Steps 11 to 15: the environment of the four seasons.
    DOEVENT_CHECKCANCEL(&s.host);
    if (ORF_ERR()) return error_exit();
    // The models are called through a table of function pointers, so each pointer is tested before
    // use.
    if (!lt_service_present(models.MOISTSBSG_DRV != nullptr, "moistsbsg_drv")) return error_exit();
    // The series must have their full length before the call, because the model gets views of
    // these buffers.
    for (std::vector<double>* series : {&s.sbmois, &s.sgmois, &s.sbsuct, &s.sgsuct})
        series->assign(kHoursOfWeatherYear, 0.0);
    models.MOISTSBSG_DRV(gen, r.t_hzgeo.i_shouldertype, r.t_sbsg, r.t_suprt, r.t_env, r.t_mnthenvdata,
                         hourly_series(s.sbmois), hourly_series(s.sgmois), hourly_series(s.sbsuct),
                         hourly_series(s.sgsuct));
    if (ORF_ERR()) return error_exit();
    DOEVENT_CHECKCANCEL(&s.host);
    if (ORF_ERR()) return error_exit();
    if (!lt_service_present(models.TMP_DRV != nullptr, "tmp_drv")) return error_exit();
    // The four season blocks lie end to end in one buffer, season 1 first. It is sized once here,
    // since the spans passed below point into it.
    s.tmp_blocks.assign(4 * kTmpResultBlockBytes, std::byte{0});
    for (int season = 1; season <= 4; ++season) {
        // Declared inside the loop so that each season starts from 120, whatever the call does to
        // the variable.
        double increment = 120.0;
        models.TMP_DRV(kLongTermCase, s.mid_season_day[season - 1], increment, s.sbmois, s.sgmois, r,
                       std::span<std::byte, kTmpResultBlockBytes>(
                           s.tmp_blocks.data() + kTmpResultBlockBytes * (season - 1), kTmpResultBlockBytes),
                       s.node_table);
        if (ORF_ERR()) return error_exit();
    }
    // Needs the mid-season days, the moisture series, all four blocks and the node table, so it
    // cannot move up.
    ENVOUT_POSTPROC(r, s, listings);
    if (ORF_ERR()) return error_exit();

    // Steps 16 to 24: the constants of the run.
    const std::byte* last_block = s.tmp_blocks.data() + 3 * kTmpResultBlockBytes;
    s.toplyr = toplayer_properties{};
    s.toplyr.i_topgrpidx = tmp_node_group(last_block, 1, 1);
    s.toplyr.i_toplyridx = tmp_node_layer(last_block, 1, 1);
    s.toplyr.i_toppccidx = tmp_node_pcc(last_block);
    const int32_t pccidx = s.toplyr.i_toppccidx;
    const geometric_layers* layer = top_pcc_layer(r.t_lyrgrp, s.toplyr, kPreproc);
    if (layer == nullptr) return error_exit();
    // The index comes from raw block bytes and selects one of five material records, so it is
    // checked before use.
    if (pccidx < 1 || pccidx > 5) {
        LOG_ORFERR("i_pccidx is not within range", kPreproc, kRoutineError, SeveritySomeFailure);
        return error_exit();
    }
    pcc_material& pcc = r.t_pcc[pccidx - 1];
    s.toplyr.i_topaggidx = pcc.i_aggidx;
    s.toplyr.i_topcmntidx = pcc.i_cmntidx;
    // A local copy is converted to inches; the layer record keeps its value and unit.
    double thick = layer->x_thickness;
    if (!models::convert(layer->i_thicknessunit, lt_units::kInches, thick, kPreproc)) return error_exit();
    s.toplyr.x_topthick = static_cast<float>(thick);
    double factor = 0.0;
    RELIAB_FACTOR(kSurfaceRigid, 1, gen.x_reliability, factor);
    if (ORF_ERR()) {
        APPEND_TRAIL(kPreproc);
        return error_exit();
    }
    info.x_reldesignfct = static_cast<float>(factor);
    // The steps below take the air temperatures as degrees C, including the 9/5 factor of the
    // annual range, so another unit stops the run.
    if (r.t_hrlyenvdata.i_unit[0] != kUnitDegreesC) {
        LOG_ORFERR("t_hrlyenvdata%i_unit(idx_drybulbtemp) /= UnitDegreesC", kPreproc, kRoutineError,
                   SeveritySomeFailure);
        return error_exit();
    }
    std::vector<double> air(kHoursOfWeatherYear);
    for (int h = 0; h < kHoursOfWeatherYear; ++h) air[h] = r.t_hrlyenvdata.x_data[h][0];
    double frzidx = 0.0;
    FREEZE_INDEX(r.t_env.i_leapyrflg, strided_array<const double>(air), frzidx);
    if (ORF_ERR()) {
        APPEND_TRAIL(kPreproc);
        return error_exit();
    }
    r.t_env.x_frzidx = static_cast<float>(frzidx);
    r.t_env.i_frzidxunit = lt_units::kDegreeCDays;
    const auto [lowest, highest] = std::minmax_element(air.begin(), air.end());
    // A difference needs just the factor 9/5 to become Fahrenheit, without the offset of 32: from
    // -20 to 35 C the range is 55, which gives 99.
    s.d_anltmprng = std::abs(*highest - *lowest) * 9.0 / 5.0;
    int32_t cycles = 0;
    FREEZETHAW_CYCLES(r.t_env.i_leapyrflg, strided_array<const double>(air), cycles);
    if (ORF_ERR()) {
        APPEND_TRAIL(kPreproc);
        return error_exit();
    }
    r.t_env.x_frzthawcyc = static_cast<float>(cycles);
    const int32_t cmntidx = s.toplyr.i_topcmntidx;
    if (cmntidx < 1 || cmntidx > 5) {
        LOG_ORFERR("t_pcc%i_cmntidx is not within range", kPreproc, kRoutineError, SeveritySomeFailure);
        return error_exit();
    }
    // HYDCNST_SI works on copies. The hydration parameters go back into the material record only
    // after the error test, so a failure leaves the record as it was.
    cement cement_copy = r.t_cmnt[cmntidx - 1];
    const pcc_mixproportion mix_copy = pcc.t_mixprprtn;
    hydration_parameters hydration_copy = pcc.t_hydrparam;
    HYDCNST_SI(cement_copy, mix_copy, hydration_copy);
    if (ORF_ERR()) {
        APPEND_TRAIL(kPreproc);
        return error_exit();
    }
    pcc.t_hydrparam = hydration_copy;

    // Step 25: the initial row.
    s.plot_row = 1;
    ADD_POINT_LT(s.host, *plot, s.plot_row);
    if (ORF_ERR()) return error_exit();

    // Steps 26 to 28: the seasons.
    const int32_t first_season = CONSTRUCTIONSEASON(r.t_env, r.t_cnstr);
    if (ORF_ERR()) return error_exit();
    gen.i_constrseason = first_season;
    for (int32_t year = 1; year <= period; ++year) {
        // Each year starts again at the construction season. From season 3 the counter runs 3, 4,
        // 5, 6, and SEASONCOUNT_2_SEASONINDEX turns it into the index used for the four-season
        // tables, which must be 1 to 4.
        int32_t counter = first_season;
        for (int k = 0; k < 4; ++k, ++counter) {
            // Row 1 is taken, so the row is the cumulative season plus 1. In year 50 the last
            // season is number 200 and fills row 201.
            ++s.plot_row;
            info.i_curyear = year;
            ++info.i_cumseason;
            info.i_curseason = SEASONCOUNT_2_SEASONINDEX(counter);
            if (listings.on()) {
                listings.main.text("running analysis ...");
                listings.main.line(debug::ListRecord()
                                       .text("year:")
                                       .integer(year)
                                       .text(" acum_season: ")
                                       .integer(info.i_cumseason)
                                       .text("season index:, ")
                                       .integer(info.i_curseason));
            }
            // The season tables are reused every year, so the step gets a fresh copy in work_env.
            s.work_env = s.season_env[info.i_curseason - 1];
            // The season record, stresses and distress vector live in the state and are not reset
            // in this loop, so each step starts from what the previous one left there.
            LTJCP_DAY(s.mid_season_day[info.i_curseason - 1], s.d_anltmprng, s.d_iri0, s.tempdiff, r, s.toplyr,
                      s.work_env, s.season, s.stresses, s.distress, s);
            if (ORF_ERR()) return error_exit();
            listings.main.text("calling long-term jcp analysis is successful");
            DOEVENT_CHECKCANCEL(&s.host);
            if (ORF_ERR()) return error_exit();
            // Reached only after a successful step. Row 2 gets index 1 and time 0.25, and its
            // seven values come from the distress vector in the order of the plot columns.
            for (int c = 1; c <= 7; ++c) {
                tPlotPoint& p = plot->at(c, s.plot_row);
                p.iIndex = s.plot_row - 1;
                p.xX = static_cast<float>((s.plot_row - 1) * 0.25);
                p.xY = static_cast<float>(s.distress(c));
            }
            // Also checks the seven values, so a result that is not finite ends the run here,
            // before the host is told of the row.
            ADD_POINT_LT(s.host, *plot, s.plot_row);
            if (ORF_ERR()) return error_exit();
            listings.main.text("updating seasonal plots is successful");
        }
    }

    listings.main.text(kExitNoError);
    listings.close_all();
    return 1;
}

void LTJCP_DRV(lt_analysis_info& t_ltinfo, general& t_gen, horizontal_geometry& t_hzgeo, geolayer_general& t_geolyrgen,
               master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp, slab_support& t_suprt, aggregate* t_agg,
               cement* t_cmnt, pcc_material* t_pcc, subbase_subgrade* t_sbsg, enviroment_info& t_env,
               monthly_weatherdata& t_mnthenvdata, hourly_weatherdata& t_hrlyenvdata, construction& t_cnstr,
               traffic_loading& dt_trfld) {
    // Gathers the separate arguments into one record set for the driver above. The return code is
    // dropped, so a caller of this entry learns the outcome from the error state.
    const lt_run_records records{t_ltinfo,      t_gen,         t_hzgeo, t_geolyrgen, t_mstrlyrtbl, t_lyrgrp,
                                 t_suprt,       t_agg,         t_cmnt,  t_pcc,       t_sbsg,       t_env,
                                 t_mnthenvdata, t_hrlyenvdata, t_cnstr, dt_trfld};
    LTJCP_DRV(records);
}

}  // namespace orfkv3
