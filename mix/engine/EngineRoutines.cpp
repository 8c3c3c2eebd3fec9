/*
 * Adapts the built-in routines to the function-pointer table the frame calls. The table's
 * signatures take fixed-extent views, while trialbatch and virtualmix take spans for the factors
 * and mixes, so two thin wrappers convert those arguments and hand the return code back unchanged;
 * model_fitting already has the table's signature and goes in directly.
 */
#include "mix/engine/EngineRoutines.h"

#include <span>

#include "mix/engine/ModelFitting.h"
#include "mix/engine/TrialBatch.h"
#include "mix/engine/VirtualMix.h"

namespace orf_vanto {

namespace {

// The caller's arrays over their whole extents.
template <class Record, int N>
std::span<Record> whole(const RecordView<Record, N>& view) {
    // The length is the view's extent N, not the number of records in use; the mix count travels
    // separately in i_nmixes.
    return {view.data(), static_cast<std::size_t>(N)};
}

int32_t trialbatch_routine(const char* folder, int32_t i_debug, const ConstituentView& constituents,
                           const PropFactorView& factors, int32_t& i_nmixes, const MixView& batches) {
    return trialbatch(folder, i_debug, constituents, whole(factors), i_nmixes, whole(batches));
}

int32_t virtualmix_routine(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_nlevels,
                           int32_t i_nvtlevels, int32_t i_noptmix, float x_tolerance,
                           const ConstituentView& constituents, const PropFactorView& factors,
                           const model_coefficients& x_modelcoef, const DesirabilityView& curves, int32_t& i_nmixes,
                           const MixView& optmixes) {
    return virtualmix(folder, i_debug, i_optmixsel, i_nlevels, i_nvtlevels, i_noptmix, x_tolerance, constituents,
                      whole(factors), x_modelcoef, curves, i_nmixes, whole(optmixes));
}

}  // namespace

// Filled by position, so the order must follow the members of EngineRoutines.
EngineRoutines built_in_routines() { return {trialbatch_routine, model_fitting, virtualmix_routine}; }

}  // namespace orf_vanto
