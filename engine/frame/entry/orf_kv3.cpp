/*
 * Runs one analysis from start to end: it resets the shared state, asks the host for its version,
 * copies the hourly weather, opens the debug files if wanted, calls the driver for the analysis
 * type and polls for a cancel. The steps report through the shared error state, which is tested
 * after each stage, and a failure leaves through error_end or own_error so that files are closed
 * and the run status is set. A separate entry computes a concrete modulus without host or files.
 */
#include "engine/frame/entry/orf_kv3.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "numeric/errhandler/FixedText.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/ORF_VERSION.h"
#include "engine/frame/entry/AnalysisDrivers.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/frame/entry/RunRecordDump.h"
#include "engine/models/mech_prop.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

// Serves both as the name in the error trail and as the stem of the debug file, so a change here
// renames that file.
constexpr std::string_view kMainRoutine = "orf_kv3";
constexpr std::string_view kInitStep = "kv3_ini";
constexpr int32_t kUnitPsi = 16;

// The main routine's state, in the engine's context.
MainRoutineState& state() { return engine_context().main; }

constexpr const char* kHostPrograms[3] = {
    "Kestravo 3 Standard ",
    "Kestravo 3 Advanced ",
    "Kestravo 3 Research ",
};

error_state& err() { return orf_err_state(); }

void debug_line(std::string_view text) {
    // A unit that is not open has no file, and the line is dropped silently; callers need not
    // check first.
    if (std::FILE* f = debug::unit_file(state().debug_unit)) {
        const std::string line = debug::ListRecord().text(text).str();
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
    }
}

void version_line() {
    if (state().host_version >= 1 && state().host_version <= 3) {
        std::FILE* f = debug::unit_file(state().debug_unit);
        if (f == nullptr) return;
        const std::string line =
            debug::ListRecord().text("Kestravo version:").text(host_program_name(state().host_version)).str();
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
    } else {
        debug_line("Kestravo version: unknown");
    }
}

// Forgetting the unit after closing makes a second close harmless, so the exit paths can close
// without tracking what was opened.
void close_unit(int32_t& unit) {
    if (unit != kNoUnit) debug::FILE_CLOSE(unit);
    unit = kNoUnit;
}

void close_both() {
    close_unit(state().debug_unit);
    close_unit(state().dump_unit);
}

// Stem of the dump file: "dumptype0", or "dumptype_" and the long-term run index as one digit
// (an asterisk when it takes more, as a one-column integer field shows it).
void dump_stem(const run_arguments& a, char (&stem)[11]) {
    // Copies nine characters and the terminator. For type 5 the last two are overwritten and a new
    // terminator is added: run 3 gives "dumptype_3", which fills the 11 bytes exactly.
    std::memcpy(stem, "dumptype0", 10);
    if (a.t_gen->i_analysistype != 5) return;
    const int32_t run = a.t_ltinfo->i_runidx;
    stem[8] = '_';
    stem[9] = (run >= 0 && run <= 9) ? static_cast<char>('0' + run) : '*';
    stem[10] = '\0';
}

// Dispatch on the analysis type. False for a type that has no meaning.
bool dispatch(const run_arguments& a) {
    const analysis_drivers& drivers = dispatch_drivers();
    const int32_t type = a.t_gen->i_analysistype;
    // Two logicals of their own (true -1), never one variable passed for both.
    int32_t bco = type == 1 ? 0 : -1;
    // Type 1 gives bco 0 and crcp 0, type 3 gives -1 and 0, type 4 gives -1 and -1; types 2 and 5
    // do not use them.
    int32_t crcp = type == 4 ? -1 : 0;
    // A missing driver is recorded as an error, yet dispatch still returns true: the type is
    // valid, and the caller finds the failure with ORF_ERR.
    auto missing = [](std::string_view driver) {
        LOG_ORFERR("the analysis driver of this analysis type is not available", driver, kRoutineError,
                   SeveritySomeFailure);
        err().run_status = RunError;
    };
    switch (type) {
    case 1:
    case 3:
    case 4: {
        if (drivers.EAPCC_DRV == nullptr) {
            missing("eapcc_drv");
            break;
        }
        // The driver's int32 result is dropped; success, failure or cancel is read from the error
        // state afterwards, as for the long-term driver, which returns nothing.
        drivers.EAPCC_DRV(state().host_version, bco, crcp, *a.t_eainfo, *a.t_gen, *a.t_hzgeo, *a.t_geolyrgen,
                          a.mt_mlyrtbl, a.mt_lyrgrp, *a.t_suprt, a.mt_agg, a.mt_cmnt, a.mt_pcc, a.mt_sbsg, *a.t_env,
                          *a.t_mnthenvdata, state().hourly, *a.t_bcobnd, *a.t_cnstr);
        break;
    }
    case 2:
        if (drivers.EACRCP_DRV == nullptr) {
            missing("eacrcp_drv");
            break;
        }
        drivers.EACRCP_DRV(*a.t_eainfo, *a.t_gen, *a.t_hzgeo, *a.t_geolyrgen, a.mt_mlyrtbl, a.mt_lyrgrp, *a.t_suprt,
                           a.mt_agg, a.mt_cmnt, a.mt_pcc, a.mt_sbsg, *a.t_env, *a.t_mnthenvdata, state().hourly,
                           *a.t_cnstr, *a.t_trfparam);
        break;
    case 5:
        if (drivers.LTJCP_DRV == nullptr) {
            missing("ltjcp_drv");
            break;
        }
        drivers.LTJCP_DRV(*a.t_ltinfo, *a.t_gen, *a.t_hzgeo, *a.t_geolyrgen, a.mt_mlyrtbl, a.mt_lyrgrp, *a.t_suprt,
                          a.mt_agg, a.mt_cmnt, a.mt_pcc, a.mt_sbsg, *a.t_env, *a.t_mnthenvdata, state().hourly,
                          *a.t_cnstr, *a.dt_trfld);
        break;
    default: return false;
    }
    return true;
}

void dump_records(int32_t unit, const run_arguments& a) { dump_run_records(unit, a, state().toplayer, state().hourly); }

// The error end: the trail gets the main routine's name; the status becomes 3 unless the
// user cancelled; the debug file gets the closing block.
const error_state* error_end() {
    APPEND_TRAIL(kMainRoutine);
    if (err().run_status != RunCancelled) err().run_status = RunError;
    // An error can come before the debug file is open, or while opening it, so the unit is checked
    // as well as the switch.
    if (state().debug && state().debug_unit != kNoUnit) {
        debug_line(err().run_status == RunCancelled ? "*** cancelled by user" : "*** exit with error");
        debug::PRNT_VERSION(state().debug_unit);
        PRNT_ERR_MSG(debug::unit_file(state().debug_unit));
    }
    close_both();
    return &err();
}

// An error of the main routine's own: an undefined debug index or analysis type.
const error_state* own_error(std::string_view message) {
    // The logged entry already names the main routine, so nothing is appended to the trail as
    // error_end does.
    LOG_ORFERR(message, kMainRoutine, kRoutineError, SeveritySomeFailure);
    err().run_status = RunError;
    // With an undefined debug index the switch is still false and no file is open, so this block
    // serves the undefined analysis type.
    if (state().debug) {
        version_line();
        debug_line("*** exit with error");
        debug::PRNT_VERSION(state().debug_unit);
        PRNT_ERR_MSG(debug::unit_file(state().debug_unit));
        close_both();
    }
    return &err();
}

}  // namespace

hourly_weatherdata& engine_hourly_weather() { return state().hourly; }
int32_t host_version() { return state().host_version; }

const char* host_program_name(int32_t version) {
    // The range check guards the table index: version 1 is entry 0, version 3 is entry 2.
    return version >= 1 && version <= 3 ? kHostPrograms[version - 1] : "unknown";
}

void close_run_files() { close_both(); }

const error_state* orfkv3(const run_arguments& a) {
    general& gen = *a.t_gen;

    // Set-up: the run's module state, error state, run status, debug switch.
    engine_context().begin_run();
    ERRHNDLR_INI();
    err().run_status = RunUndecided;
    // Cleared before the first step that can fail, so that an early error_end does not try to
    // write a debug block.
    state().debug = false;
    close_both();

    int32_t status = 0;
    state().host_version = HOSTWRAPPER_GetVersion(&gen.iptr_hostwrapper, &status);
    if (status < 0) {
        LOG_ORFERR("error calling $Wrapper_GetVersion", kInitStep, kRoutineError, SeveritySomeFailure);
        APPEND_TRAIL(kMainRoutine);
        return error_end();
    }
    // A host that reports 0 is treated as version 1; other values outside 1 to 3 are kept and
    // shown as unknown.
    if (state().host_version == 0) state().host_version = 1;

    // The version record also switches the mock data off.
    debug::set_version(gen.i_dbug_prt);

    // The byte counts are those of the engine's copy, so the caller's arrays must be at least that
    // large. Drivers get this copy and cannot alter the caller's weather through it.
    std::memcpy(state().hourly.i_unit, a.i_hrlyunit, sizeof state().hourly.i_unit);
    std::memcpy(state().hourly.x_data, a.x_hrlydata, sizeof state().hourly.x_data);
    if (ORF_ERR()) return error_end();

    // Options 2 and 3 act alike here: both open the two files and dump the records.
    switch (gen.i_dbug_prt) {
    case 1: break;
    case 2:
    case 3: state().debug = true; break;
    default: return own_error("undefined t_anainfo%i_dbug_prt index");
    }

    // The path is a fixed-size field, so the view is given its full length and does not look for a
    // terminator.
    const std::string_view folder(gen.c_path, sizeof gen.c_path);
    if (state().debug) {
        debug::FILE_OPEN(folder, kMainRoutine, state().debug_unit);
        if (ORF_ERR()) return error_end();
        char stem[11];
        dump_stem(a, stem);
        debug::FILE_OPEN(folder, stem, state().dump_unit);
        if (ORF_ERR()) return error_end();
        // Taken before the driver runs, so this file shows the records as received. The drivers
        // get them by non-const reference, and the later dump into the debug file shows them as
        // they stand afterwards.
        dump_records(state().dump_unit, a);
    }

    // False means no driver was called; a driver that failed or is absent is caught by the next
    // line instead.
    if (!dispatch(a)) return own_error("undefined t_gen%i_analysistype");
    if (ORF_ERR()) return error_end();

    // One last poll after the driver: a cancel seen here ends the run as cancelled even if the
    // driver had finished.
    DOEVENT_CHECKCANCEL(&gen.iptr_hostwrapper);
    if (ORF_ERR()) return error_end();

    if (state().debug) {
        dump_records(state().debug_unit, a);
        debug_line("done with calling dump_orf_types");
    }

    // Errors have left by now, so the severity only separates a run with a warning from one
    // without.
    err().run_status = err().severity == SeverityWarning ? RunWarning : RunFinished;

    if (state().debug) {
        version_line();
        debug_line(err().run_status == RunWarning ? "*** exit with some harmless warning" : "*** exit without error");
        debug::PRNT_VERSION(state().debug_unit);
        close_both();
    }
    return &err();
}

// Works on its own, apart from a run: it resets the error state but asks no host and opens no
// files. The modulus fields of t_pcc are written only on success, and the strength fields are
// never changed.
const error_state* kv3pccmod(const aggregate& t_agg, pcc_material& t_pcc) {
    ERRHNDLR_INI();
    err().run_status = RunUndecided;

    double strength = static_cast<double>(t_pcc.x_strng28d[2]);
    // A strength already in kUnitPsi skips the conversion; otherwise the local copy is converted
    // in place, because the modulus is derived from a strength in that unit.
    if (t_pcc.i_strng28dunit != kUnitPsi) {
        orf_unitcv::UNCV_DRVDP(t_pcc.i_strng28dunit, kUnitPsi, strength);
        if (ORF_ERR()) {
            APPEND_TRAIL(kMainRoutine);
            err().run_status = RunError;
            return &err();
        }
    }
    double modulus = 0.0;
    PCCMOD28D_FROM_STRNG28D(t_agg.i_aggtype, strength, modulus);
    if (ORF_ERR()) {
        APPEND_TRAIL(kMainRoutine);
        err().run_status = RunError;
        return &err();
    }
    t_pcc.x_mod28d = static_cast<float>(modulus);
    // The unit is stored together with the value, replacing whatever unit the record held, so that
    // the two always agree.
    t_pcc.i_mod28dunit = kUnitPsi;
    err().run_status = RunFinished;
    return &err();
}

}  // namespace orfkv3
