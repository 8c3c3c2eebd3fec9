// The record-array builders of the mix engine's exports and the optimisation driver.
#include "mix/engine/orf_vanto.h"

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "mix/engine/ProjectCalls.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"

namespace orf_vanto {

namespace {

// The folder of an export after the folder lookup succeeded: a traceback goes there from now
// on, as "0traceback.txt" (to standard error while no usable folder is known).
void remember_traceback_folder(const char (&folder)[kFolderLength]) {
    // The path is kept in the context because run_export hands its address to the exception frame
    // before the builder runs; an exception later in the engine then finds the path set here.
    vanto_context().traceback_path =
        orfkv3::debug::debug_file_name(std::string_view(folder, kFolderLength), "traceback", kFolderLength);
}

}  // namespace

const orfkv3::error_state* trialbatch_4c(int32_t ptr_proj, int32_t i_debug, t_constituent* t_constituents,
                                         t_propfactor* t_propfactors, t_mix* t_batches, int32_t* i_nmixes) {
    constexpr std::string_view kRoutine = "trialbatch_4c";
    VantoContext& context = vanto_context();
    // Every test below reads the one shared error state, so an error left from an earlier run
    // would skip the engine and be reported as this run's.
    orfkv3::ERRHNDLR_INI();
    get_LocalAppDataPath(ptr_proj, context.trialbatch_folder);
    if (!ORF_ERR()) {
        remember_traceback_folder(context.trialbatch_folder);
        const ConstituentView constituents(t_constituents);
        const PropFactorView factors(t_propfactors);
        const MixView batches(t_batches);
        // Called through the routine table so that tests can install their own routine. The
        // outcome is judged by the error state, not by a return value.
        context.routines().trialbatch(context.trialbatch_folder, i_debug, constituents, factors, *i_nmixes, batches);
        if (!ORF_ERR()) return &orfkv3::orf_err_state();
    }
    // Reached by a failed folder lookup as well as by a failed engine run; success has returned
    // above without a trail entry.
    orfkv3::APPEND_TRAIL(kRoutine);
    return &orfkv3::orf_err_state();
}

const orfkv3::error_state* pccmixopt_4c(int32_t ptr_proj, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix,
                                        float x_tolerance, int32_t i_nbatches, t_constituent* t_constituents,
                                        t_propfactor* t_propfactors, t_desirability* t_desirabilities, t_mix* t_batches,
                                        t_mix* t_optmixes, int32_t* i_nmixes) {
    constexpr std::string_view kRoutine = "pccmixopt_4c";
    VantoContext& context = vanto_context();
    orfkv3::ERRHNDLR_INI();
    get_LocalAppDataPath(ptr_proj, context.pccmixopt_folder);
    if (!ORF_ERR()) {
        remember_traceback_folder(context.pccmixopt_folder);
        // Unlike the trial batches, the driver is called directly; the replaceable routines are
        // picked inside it. On failure it adds its own name to the trail before this function adds
        // the next.
        pccmix_opt(context.pccmixopt_folder, i_debug, i_optmixsel, i_noptmix, x_tolerance, i_nbatches,
                   ConstituentView(t_constituents), PropFactorView(t_propfactors), DesirabilityView(t_desirabilities),
                   MixView(t_batches), *i_nmixes, MixView(t_optmixes));
        if (!ORF_ERR()) return &orfkv3::orf_err_state();
    }
    orfkv3::APPEND_TRAIL(kRoutine);
    return &orfkv3::orf_err_state();
}

int32_t pccmix_opt(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix, float x_tolerance,
                   int32_t i_nbatches, const ConstituentView& constituents, const PropFactorView& factors,
                   const DesirabilityView& curves, const MixView& batches, int32_t& i_nmixes, const MixView& optmixes) {
    constexpr std::string_view kRoutine = "pccmix_opt";
    // The grid of virtual mixes: levels 1 to 3 of each factor record are filled (level 3 the high
    // limit), and each factor takes 8 levels (8^4 = 4096 virtual mixes).
    constexpr int32_t kFilledLevels = 3;
    constexpr int32_t kGridLevels = 8;
    VantoContext& context = vanto_context();
    // One copy of the table serves both steps, so fitting and optimisation come from the same set
    // of routines.
    const EngineRoutines routines = context.routines();
    // The fitted coefficients pass to the next step through context.x_modelcoef. A failed fit
    // therefore skips the virtual mixes, which would otherwise be predicted from unfinished
    // coefficients.
    routines.model_fitting(folder, i_debug, i_nbatches, curves, batches, context.x_modelcoef, context.regstat);
    if (!ORF_ERR()) {
        routines.virtualmix(folder, i_debug, i_optmixsel, kFilledLevels, kGridLevels, i_noptmix, x_tolerance,
                            constituents, factors, context.x_modelcoef, curves, i_nmixes, optmixes);
        if (!ORF_ERR()) return 1;
    }
    orfkv3::APPEND_TRAIL(kRoutine);
    return 3;
}

namespace test_hooks {
// The replacement stays in the context beyond this call, so a test has to restore the built-in
// routines when it is done.
void install_routines(const EngineRoutines& routines) { vanto_context().installed = routines; }
void restore_built_in_routines() { vanto_context().installed.reset(); }
}  // namespace test_hooks

}  // namespace orf_vanto
