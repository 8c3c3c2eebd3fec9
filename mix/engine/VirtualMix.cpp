/*
 * Searches a grid of factor levels for the mixes that rate best. virtualmix clears the outputs,
 * then generates, proportions, predicts, rates and selects, with the steps working in turn on the
 * t_vtmixes records of the shared context. A second run therefore overwrites the grid of the
 * first. Steps return 1 or 3 and leave the reason in the error state; the first failure ends the
 * run.
 */
#include "mix/engine/VirtualMix.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/frame/math/LinearInterpolation.h"
#include "mix/engine/ModelFitting.h"
#include "mix/engine/Proportioning.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/VantoMath.h"
#include "mix/engine/VantoReports.h"

namespace orf_vanto {

namespace {

constexpr std::size_t kMostFactors = 4;  // i_propo_max
constexpr int32_t kMostLevels = 10;      // levels a factor record holds
constexpr int32_t kMostCurvePoints = 10;

int32_t fail(std::string_view message, std::string_view routine) {
    orfkv3::LOG_ORFERR(message, routine, orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
    return 3;
}

// The number of optimised mixes by the selection mode, from the ratings sorted ascending.
int32_t count_selected(int32_t i_optmixsel, int32_t i_noptmix, float x_tolerance, const std::vector<float>& sorted,
                       int32_t& i_nmixes) {
    switch (i_optmixsel) {
    case kSelectByTolerance: {
        const float best = sorted.back();
        // Scans from the best rating down and stops at the first one outside the tolerance: 0.80,
        // 0.88 and 0.90 with tolerance 0.05 give 2. The comparison is strict, so a tolerance of 0
        // selects nothing, not even the best mix. The count is added to i_nmixes, which has to
        // come in as 0.
        for (auto it = sorted.rbegin(); it != sorted.rend() && std::fabs(best - *it) < x_tolerance; ++it) ++i_nmixes;
        return 1;
    }
    case kSelectBest: i_nmixes = i_noptmix; return 1;
    default: return fail("i_optmixsel is not within range", "select_opt_mixes");
    }
}

// Sorts the virtual mixes by their overall rating and copies the best into optmixes.
int32_t select_opt_mixes(int32_t i_optmixsel, int32_t i_noptmix, float x_tolerance, int32_t& i_nmixes,
                         std::span<t_mix> optmixes) {
    const t_mix* mixes = vanto_context().t_vtmixes;
    std::vector<float> x_overall(kVirtualMixes), x_sorted(kVirtualMixes);
    std::vector<int32_t> i_perm(kVirtualMixes);
    for (int i = 0; i < kVirtualMixes; ++i) x_overall[static_cast<std::size_t>(i)] = mixes[i].overall;
    // The sort carries these 1-based mix numbers along, so i_perm afterwards tells which mix each
    // sorted rating belongs to.
    std::iota(i_perm.begin(), i_perm.end(), 1);
    if (IMSL_SVRGP(kVirtualMixes, x_overall, x_sorted, i_perm) != 1) {
        orfkv3::APPEND_TRAIL("select_opt_mixes");
        return 3;
    }
    if (count_selected(i_optmixsel, i_noptmix, x_tolerance, x_sorted, i_nmixes) != 1) return 3;
    // Capped before the copy, since a wide tolerance can select more mixes than the caller has
    // records for.
    if (i_nmixes > static_cast<int32_t>(optmixes.size())) i_nmixes = static_cast<int32_t>(optmixes.size());
    // The best rating is sorted last, so k = 1 reads the final entry of i_perm; if that is 17,
    // mixes[16] becomes optmixes[0].
    for (int32_t k = 1; k <= i_nmixes; ++k)
        optmixes[static_cast<std::size_t>(k - 1)] = mixes[i_perm[static_cast<std::size_t>(kVirtualMixes - k)] - 1];
    return 1;
}

}  // namespace

int32_t generate_vtcases(std::span<const t_propfactor> factors, int32_t i_nfactlevels, int32_t i_nvtlevels) {
    constexpr std::string_view kRoutine = "generate_vtcases";
    if (factors.size() > kMostFactors) return fail("size(t_propfcto) > i_propo_max", kRoutine);
    // The level numbers index the records' 10 levels: the grid needs 2 to 10 of them.
    if (i_nfactlevels < 1 || i_nfactlevels > kMostLevels || i_nvtlevels < 2 || i_nvtlevels > kMostLevels)
        return fail("i_nfactlevels or i_nvtlevels is not within range", kRoutine);
    VantoContext& context = vanto_context();
    // Not zero, as the check above demands at least 2 levels.
    const float divisor = static_cast<float>(i_nvtlevels - 1);
    for (int f = 0; f < kPropFactors; ++f) {
        const t_propfactor& factor = factors[static_cast<std::size_t>(f)];
        t_propfactor& levels = context.t_vtlevels[f];
        const float low = factor.x_level[0];
        const float span = factor.x_level[i_nfactlevels - 1] - low;
        levels.x_weight = factor.x_weight;
        // Evenly spaced with both ends included: limits 0.35 and 0.45 with 8 levels give 0.35 at j
        // = 1, about 0.364 at j = 2 and 0.45 at j = 8.
        for (int j = 1; j <= i_nvtlevels; ++j)
            levels.x_level[j - 1] = static_cast<float>(low + (j - 1) / static_cast<double>(divisor) * span);
    }
    const double l = i_nvtlevels;
    const double powers[kPropFactors + 1] = {1.0, l, l * l, l * l * l, l * l * l * l};
    for (int m = 1; m <= kVirtualMixes; ++m) {
        // The mix number is read as digits in base i_nvtlevels, one digit per factor. The half
        // keeps the quotients off whole numbers, so rounding can't make the truncation land a
        // level too low. With 8 levels, mix 10 has q = 9.5: both low digits are 1, so its levels
        // are 1, 1, 2, 2.
        const double q = m - 0.5;
        t_mix& mix = context.t_vtmixes[m - 1];
        mix.mix_id = m;
        for (int f = 0; f < kPropFactors; ++f) {
            const int digit = kPropFactors - 1 - f;  // factor 1 the most significant
            const auto level = static_cast<int32_t>(std::fmod(q, powers[digit + 1]) / powers[digit]) + 1;
            context.i_vtindex[m - 1][f] = level;
            mix.*kMixFactors[f] = context.t_vtlevels[f].x_level[level - 1];
        }
    }
    return 1;
}

int32_t responses_desirability(int32_t n, const DesirabilityView& curves, t_mix* mixes) {
    constexpr std::string_view kRoutine = "responses_desirability";
    // Checked for all curves before any mix is touched, as i_npoints sets how much of the curve
    // arrays is copied below.
    for (int r = 1; r <= kResponses; ++r)
        if (curves(r).i_npoints < 1 || curves(r).i_npoints > kMostCurvePoints)
            return fail("i_npoints of a desirability curve is not within 1 to 10", kRoutine);
    const auto count = static_cast<std::size_t>(n > 0 ? n : 0);
    std::vector<double> queries(count), results(count);
    // Each curve adds a third of its desirability to overall, so it has to start at 0:
    // desirabilities 1, 0.5 and 0 sum to 0.5.
    for (std::size_t i = 0; i < count; ++i) mixes[i].overall = 0.0f;
    for (int r = 0; r < kResponses; ++r) {
        const t_desirability& curve = curves(r + 1);
        const auto points = static_cast<std::size_t>(curve.i_npoints);
        const std::vector<double> response(curve.x_response, curve.x_response + points);
        const std::vector<double> desire(curve.x_desire, curve.x_desire + points);
        for (std::size_t i = 0; i < count; ++i) queries[i] = mixes[i].*kMixResponses[r];
        orfkv3::LINR_INTPOL(desire, response, queries, results);
        if (ORF_ERR()) {
            orfkv3::APPEND_TRAIL(kRoutine);
            return 3;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const float d = static_cast<float>(results[i]);
            mixes[i].*kMixDesirabilities[r] = d;
            mixes[i].overall = d / 3.0f + mixes[i].overall;
        }
    }
    return 1;
}

int32_t virtualmix(const char* folder, int32_t i_debug, int32_t i_optmixsel, int32_t i_nfactlevels, int32_t i_nvtlevels,
                   int32_t i_noptmix, float x_tolerance, const ConstituentView& constituents,
                   std::span<const t_propfactor> factors, const model_coefficients& x_modelcoef,
                   const DesirabilityView& curves, int32_t& i_nmixes, std::span<t_mix> optmixes) {
    VantoContext& context = vanto_context();
    // Cleared ahead of the run, so a failure before the selection leaves an empty result and the
    // tolerance count starts from 0.
    i_nmixes = 0;
    for (t_mix& m : optmixes) m = {};
    for (t_mix& m : context.t_vtmixes) m = {};
    for (t_propfactor& f : context.t_vtlevels) f = {};
    return run_reported(folder, "virtualmix", i_debug, [&](int32_t unit) {
        int32_t count = 0;
        if (generate_vtcases(factors, i_nfactlevels, i_nvtlevels) != 1) return false;
        if (proportion_mixes(kVirtualMixes, constituents, context.t_vtmixes) != 1) return false;
        if (gen_regressors(kVirtualMixes, count, context.t_vtmixes) != 1) return false;
        if (predict_mix_responses(kVirtualMixes, x_modelcoef, context.t_vtmixes) != 1) return false;
        if (responses_desirability(kVirtualMixes, curves, context.t_vtmixes) != 1) return false;
        if (select_opt_mixes(i_optmixsel, i_noptmix, x_tolerance, i_nmixes, optmixes) != 1) return false;
        prnt_mix_proportions(unit, i_nvtlevels, i_nmixes, constituents, context.t_vtlevels, optmixes.data());
        // The report writers return nothing, so their failure shows only in the error state. It
        // fails the run although optmixes and i_nmixes are filled by then.
        if (ORF_ERR()) return false;
        prnt_fitting_results(unit, i_nmixes, curves, x_modelcoef, optmixes.data());
        return true;
    });
}

}  // namespace orf_vanto
