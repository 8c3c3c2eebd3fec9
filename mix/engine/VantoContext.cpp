/*
 * Holds the engine's module state in one object, built on the first call of vanto_context and
 * shared by all later callers.
 */
#include "mix/engine/VantoContext.h"

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "numeric/errhandler/FixedText.h"

namespace orf_vanto {

// The arrays have no initialisers of their own, so construction goes through reset to give them
// defined values.
VantoContext::VantoContext() { reset(); }

void VantoContext::reset() {
    orfkv3::set_fixed(trialbatch_folder, "");
    orfkv3::set_fixed(pccmixopt_folder, "");
    traceback_path.clear();
    for (auto& column : x_modelcoef)
        for (float& c : column) c = 0.0f;
    for (t_regstat& r : regstat) r = {};
    i_nregressor = 0;
    for (t_propfactor& f : t_vtlevels) f = {};
    for (auto& row : i_vtindex)
        for (int32_t& level : row) level = 0;
    for (t_mix& m : t_vtmixes) m = {};
    failing_statistics_response = 0;
    polycurvfit_degree = 1;
    orfkv3::debug::CLOSE_ALL_UNITS();
}

EngineRoutines VantoContext::routines() const { return installed ? *installed : built_in_routines(); }

VantoContext& vanto_context() {
    static VantoContext context;
    return context;
}

}  // namespace orf_vanto
