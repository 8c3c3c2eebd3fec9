#pragma once
// The mix engine library liborf_vanto.so: its two exports, bound by name at the first call, and
// the frame and drivers behind them. Arrays are the addresses of their first records; the
// caller provides at least the extents of VantoRecords.h.
#include <cstdint>

#include "mix/engine/EngineRoutines.h"
#include "mix/engine/VantoRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

#define ORF_VANTO_EXPORT extern "C" __attribute__((visibility("default")))

// Designs the 29 trial batches. Result: 1 finished, 3 failed (reported to the project through
// AddEventTech unless ptr_proj is invalid).
ORF_VANTO_EXPORT int32_t trialbatch_wrap(int32_t ptr_proj, int32_t i_debug, orf_vanto::t_constituent* t_constituents,
                                         orf_vanto::t_propfactor* t_propfactors, orf_vanto::t_mix* t_batches,
                                         int32_t* i_nmixes);

// Fits the response models to the batches and returns the best virtual mixes. Result as above.
ORF_VANTO_EXPORT int32_t pccmixopt_wrap(int32_t ptr_proj, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix,
                                        float x_tolerance, int32_t i_nbatches, orf_vanto::t_constituent* t_constituents,
                                        orf_vanto::t_propfactor* t_propfactors,
                                        orf_vanto::t_desirability* t_desirabilities, orf_vanto::t_mix* t_batches,
                                        orf_vanto::t_mix* t_optmixes, int32_t* i_nmixes);

using trialbatch_wrap_fn = decltype(&trialbatch_wrap);
using pccmixopt_wrap_fn = decltype(&pccmixopt_wrap);

namespace orf_vanto {

// The record-array builders: reset, folder, views, engine; each returns the error record that
// describes the run.
const orfkv3::error_state* trialbatch_4c(int32_t ptr_proj, int32_t i_debug, t_constituent* t_constituents,
                                         t_propfactor* t_propfactors, t_mix* t_batches, int32_t* i_nmixes);
const orfkv3::error_state* pccmixopt_4c(int32_t ptr_proj, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix,
                                        float x_tolerance, int32_t i_nbatches, t_constituent* t_constituents,
                                        t_propfactor* t_propfactors, t_desirability* t_desirabilities, t_mix* t_batches,
                                        t_mix* t_optmixes, int32_t* i_nmixes);

// The driver of an optimisation run: model fitting, then the virtual mixes. 1 or 3.
int32_t pccmix_opt(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix, float x_tolerance,
                   int32_t i_nbatches, const ConstituentView& constituents, const PropFactorView& factors,
                   const DesirabilityView& curves, const MixView& batches, int32_t& i_nmixes, const MixView& optmixes);

// Tests only (not exported from the library): the frame calls these routines instead.
namespace test_hooks {
void install_routines(const EngineRoutines& routines);
void restore_built_in_routines();
}  // namespace test_hooks

}  // namespace orf_vanto
