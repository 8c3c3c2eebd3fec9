// The temperature model's driver: the hourly weather in model units, then runs until one is
// stable, each unstable run repeated with a smaller time increment.
#include <string>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "engine/models/orf_tmp.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/pump/OVpumplib.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

// Prepares the weather once and then repeats the temperature run until one ends without error.
// TMP_DRV looks at the error code after each run: the two instability codes lead to a smaller time
// increment and a new attempt, and other codes end the driver. The converted weather series and
// the driver's own debug unit live in the engine context's temperature state, apart from the debug
// unit of the single runs. The time increment is passed by reference, so the caller gets back the
// one that was last used.
constexpr const char* kTmpDrv = "tmp_drv";
constexpr const char* kStars = "******************************************************************************";
// A backstop only: with the present steps an increment of 300 s is used up after ten reductions.
constexpr int32_t kMaxRepetitions = 100;
// Only these two codes lead to a repetition. They must match the codes logged when a run finds
// itself unstable, or the driver would treat the instability as a final error.
constexpr int32_t kUnstableDiffusivity = 991;
constexpr int32_t kUnstableBoundary = 992;

void drv_line(const TmpState& s, const std::string& text) {
    if (!s.drv_debug) return;
    if (std::FILE* f = debug::unit_file(s.drv_debug_unit)) std::fprintf(f, "%s\n", text.c_str());
}

// Converts one column of the hourly weather to the unit `to` in place, with its unit id, and
// returns the column in that unit.
bool column_in_unit(hourly_weatherdata& w, int32_t col, int32_t to, tmp_hourly_series& values) {
    for (int32_t h = 0; h < kTmpHourlyRows; ++h) values[h] = w.x_data[h][col];
    // The series is filled before this exit, so the caller gets its values even when nothing has
    // to be converted.
    if (w.i_unit[col] == to) return true;
    orf_unitcv::UNCV_ARDRVDP(w.i_unit[col], to, values);
    if (ORF_ERR()) return false;
    // The table keeps single precision, while values keeps the full result of the conversion.
    // Writing back only after the error test leaves table and unit id unchanged when the
    // conversion fails.
    for (int32_t h = 0; h < kTmpHourlyRows; ++h) w.x_data[h][col] = static_cast<float>(values[h]);
    // The id changes together with the data; otherwise a later call with the same table would
    // convert the column a second time.
    w.i_unit[col] = to;
    return true;
}

// Air temperature in degC and Rankine, wind speed in m/s and mph.
bool UNIT_CONVERSIONS(hourly_weatherdata& w, TmpState& s) {
    constexpr const char* kRoutine = "unit_conversions";
    auto stopped = [] {
        APPEND_TRAIL(kRoutine);
        return false;
    };
    // The series named for Rankine first receives degC, because the table itself must end up in
    // degC. Only the series goes on to Rankine below, and the wind is handled in the same way for
    // m/s and mph.
    if (!column_in_unit(w, 0, units::kDegC, s.d_airtemp_degr)) return stopped();
    if (!column_in_unit(w, 3, units::kMetrePerSec, s.d_windspd_mph)) return stopped();
    orf_unitcv::UNCV_ARDRVDP(units::kDegC, units::kRankine, s.d_airtemp_degr);
    if (ORF_ERR()) return stopped();
    orf_unitcv::UNCV_ARDRVDP(units::kMetrePerSec, units::kMilePerHour, s.d_windspd_mph);
    if (ORF_ERR()) return stopped();
    return true;
}

// The next increment after an unstable run; false below the smallest.
bool reduced_increment(double& dt) {
    // The steps get finer as the increment shrinks: 300, 240, 180, 150, 120, 90, 75, 60, 45, 30,
    // 15. At 15 or below, or above 300, nothing changes and the result is false.
    if (dt > 15.0 && dt <= 90.0) dt -= 15.0;
    else if (dt > 90.0 && dt <= 180.0) dt -= 30.0;
    else if (dt > 180.0 && dt <= 300.0) dt -= 60.0;
    else return false;
    return true;
}

}  // namespace

// Returns kOk with the results of the first run that ends without error, or kFail with the error
// state set. The weather table is changed in place: its air temperature and wind columns, with
// their unit ids, are left in degC and m/s.
int32_t TMP_DRV(int32_t kind, int32_t day, double& d_timeincr_sec, tmp_hourly_input d_sbmois, tmp_hourly_input d_sgmois,
                const general& t_gen, std::span<cement, 5> t_cmnt, std::span<pcc_material, 5> t_pcc,
                std::span<const subbase_subgrade, 5> t_sbsg, const geolayer_general& t_geolyrgen,
                std::span<const master_layertable, 10> t_mstrlyrtbl, std::span<const layer_group, 3> t_lyrgrp,
                std::span<const aggregate, 5> t_agg, const enviroment_info& t_env, const construction& t_cnstr,
                hourly_weatherdata& t_hrlyenvdata, int32_t& i_totalnodes, double& d_avgsettemp, tmp_history& t_history,
                tmp_snapshots& t_snapshots, tmp_layer_info& t_lyrinfo) {
    TmpState& s = engine_context().temperature;
    // Reset before any exit, since the state may hold the flag from an earlier call.
    s.drv_debug = false;
    auto close = [&s] {
        if (s.drv_debug) debug::FILE_CLOSE(s.drv_debug_unit);
        s.drv_debug = false;
        s.drv_debug_unit = -1;
    };
    // A failure of a called routine extends the trail; the driver's own failures name it already.
    auto error_exit = [&](const char* closing, bool called = true) {
        if (called) APPEND_TRAIL(kTmpDrv);
        drv_line(s, kStars);
        drv_line(s, closing);
        close();
        return models::kFail;
    };

    if (t_gen.i_dbug_prt < 1 || t_gen.i_dbug_prt > 3) {
        // No debug file is open yet, so this exit skips error_exit and its closing lines.
        models::fail("undefined t_gen%i_dbug_prt index", kTmpDrv);
        return models::kFail;
    }
    if (t_gen.i_dbug_prt == 3) {
        int32_t unit = -1;
        debug::FILE_OPEN(std::string_view(t_gen.c_path, sizeof t_gen.c_path), kTmpDrv, unit);
        // The debug flag is still false here, so error_exit only extends the trail and writes or
        // closes nothing.
        if (ORF_ERR()) return error_exit("*** current sub exits with error ");
        s.drv_debug = true;
        s.drv_debug_unit = unit;
    }

    // Done once ahead of the loop, as every repetition reads the same converted table and series.
    if (!UNIT_CONVERSIONS(t_hrlyenvdata, s)) return error_exit("*** called sub exits with error ");
    ui_doevent();

    for (int32_t r = 1;; ++r) {
        TMP_CAL(kind, t_env.i_leapyrflg, day, d_timeincr_sec, d_sbmois, d_sgmois, t_gen, t_cmnt, t_pcc, t_sbsg,
                t_geolyrgen, t_mstrlyrtbl, t_lyrgrp, t_agg, t_cnstr, t_hrlyenvdata, s.d_airtemp_degr, s.d_windspd_mph,
                i_totalnodes, d_avgsettemp, t_history, t_snapshots, t_lyrinfo);
        if (!ORF_ERR()) break;
        // The code is read before the error state is cleared below, since it decides between
        // repeating and giving up.
        const int32_t code = orf_err_state().code;
        if (code != kUnstableDiffusivity && code != kUnstableBoundary)
            return error_exit("*** called sub exits with error ");
        drv_line(s, "repetition number: " + debug::format_i(r, 5));
        drv_line(s, code == kUnstableDiffusivity ? "unstable due to diffusivity check"
                                                 : "unstable due to boundary condition check");
        if (!reduced_increment(d_timeincr_sec)) {
            models::fail("d_timeincr_sec < 15.d0 during iterations", kTmpDrv);
            return error_exit("*** current sub exits with error ", false);
        }
        // The steps of a run test the shared error state, so an instability left in it would stop
        // the next run at its first test.
        ERRHNDLR_INI();
        ui_doevent();
        // r counts the runs already made, so the limit is tested before the next one starts.
        if (r + 1 > kMaxRepetitions) {
            models::fail("i_max_iterations exceeds 100 for construction season", kTmpDrv);
            return error_exit("*** current sub exits with error ", false);
        }
    }
    drv_line(s, kStars);
    drv_line(s, "*** exit with no error ");
    close();
    return models::kOk;
}

}  // namespace orfkv3
