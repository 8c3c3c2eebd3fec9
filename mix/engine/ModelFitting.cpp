/*
 * Fits the response models of an optimisation run and rates the trial batches with them.
 * model_fitting drives the steps: gen_regressors writes the model terms into each mix, regression
 * copies them with the measured responses into a column-by-column matrix and solves for
 * coefficients and statistics, and the fitted responses and ratings then go back into the same
 * batch records before the results are printed. Failures travel as return code 3 or through the
 * shared error state, and the first one ends the run.
 */
#include "mix/engine/ModelFitting.h"

#include <limits>
#include <numeric>
#include <vector>

#include "engine/frame/math/MathFailure.h"
#include "mix/engine/Proportioning.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/VantoMath.h"
#include "mix/engine/VantoReports.h"
#include "mix/engine/VirtualMix.h"

namespace orf_vanto {

namespace {

constexpr int kFractions = 5;
constexpr int kColumns = kRegressors + kResponses;  // the data matrix: regressors, then responses
// The columns of a fit that counts as linearly dependent: 100 times the relative spacing of
// single-precision numbers, 2^-23.
constexpr float kDependenceTolerance = 100.0f * std::numeric_limits<float>::epsilon();

int32_t fail_regressor_count() {
    orfkv3::LOG_ORFERR("total regressor number check fails", "gen_regressors", orfkv3::kRoutineError,
                       orfkv3::SeveritySomeFailure);
    return 3;
}

}  // namespace

// Terms 1 to 5 are the fractions themselves, terms 6 to 15 the products of the pairs a < b in loop
// order: (0,1) gives term 6, (0,2) term 7 and (3,4) term 15. The coefficients are matched to terms
// by this position, so changing the loop order changes what each coefficient means.
int32_t gen_regressors(int32_t n, int32_t& count, t_mix* mixes) {
    const int32_t rows = n > 0 ? n : 0;
    count = 0;
    for (int j = 0; j < kFractions; ++j) {
        ++count;
        for (int32_t i = 0; i < rows; ++i) mixes[i].x_regressor[j] = mixes[i].x_volumetric[j];
    }
    for (int a = 0; a < kFractions; ++a)
        for (int b = a + 1; b < kFractions; ++b) {
            ++count;
            // Checked before the write, so a term past the fifteenth is never stored in the
            // record.
            if (count > kRegressors) return fail_regressor_count();
            for (int32_t i = 0; i < rows; ++i)
                mixes[i].x_regressor[count - 1] = mixes[i].x_volumetric[a] * mixes[i].x_volumetric[b];
        }
    return count == kRegressors ? 1 : fail_regressor_count();
}

int32_t regression(int32_t n, int32_t i_nregressor, const t_mix* batches, model_coefficients& x_modelcoef,
                   t_regstat (&regstat)[kResponses]) {
    const int32_t ncol = i_nregressor + kResponses;
    const auto rows = static_cast<std::size_t>(n > 0 ? n : 0);
    // Element (row i, column j) lies at j * rows + i. The size covers at least kColumns because
    // the loop below fills that many columns whatever i_nregressor is. The responses always start
    // after column 15, so they are the last columns of the ncol passed on only when i_nregressor
    // is 15, which gen_regressors ensures for model_fitting.
    std::vector<float> x(rows * static_cast<std::size_t>(kColumns > ncol ? kColumns : ncol));
    for (std::size_t i = 0; i < rows; ++i) {
        for (int j = 0; j < kRegressors; ++j) x[static_cast<std::size_t>(j) * rows + i] = batches[i].x_regressor[j];
        for (int k = 0; k < kResponses; ++k)
            x[static_cast<std::size_t>(kRegressors + k) * rows + i] = batches[i].*kMixResponses[k];
    }
    std::vector<int32_t> indind(kRegressors, 0), inddep(kResponses, 0);
    std::vector<float> b(kCoefficients * kResponses, 0.0f), r(kCoefficients * kCoefficients, 0.0f);
    std::vector<float> d(kCoefficients, 0.0f), scpe(kResponses * kResponses, 0.0f);
    std::vector<float> xmin(kCoefficients, 0.0f), xmax(kCoefficients, 0.0f);
    int32_t irank = 0, nrmiss = 0;
    float dfe = 0.0f;
    // The negative counts select the first i_nregressor columns as regressors and the last
    // kResponses as responses, so the index arrays indind and inddep stay zero.
    IMSL_RGIVN(0, n, ncol, std::span<const float>(x), n, 1, -i_nregressor, indind, -kResponses, inddep, 0, 0, 1,
               kDependenceTolerance, std::span<float>(b), kCoefficients, std::span<float>(r), kCoefficients, d, irank,
               dfe, std::span<float>(scpe), kResponses, nrmiss, xmin, xmax);
    if (!ORF_ERR()) {
        for (int k = 0; k < kResponses; ++k)
            for (int j = 0; j < kCoefficients; ++j)
                x_modelcoef[k][j] = b[static_cast<std::size_t>(k * kCoefficients + j)];

        std::vector<int32_t> irbef(kCoefficients + 1);
        std::iota(irbef.begin(), irbef.end(), 1);
        std::vector<float> aov(orfkv3::kAovEntries), sqss(kCoefficients * orfkv3::kSequentialColumns);
        std::vector<float> coef(kCoefficients * orfkv3::kCoefficientColumns), covb(kCoefficients * kCoefficients);
        // One pass per response, all sharing the factor r and the error degrees of freedom dfe.
        // The response's own inputs are its 16 coefficients in b and its error sum of squares on
        // the diagonal of scpe, at entries 0, 4 and 8 for three responses.
        for (int k = 0; k < kResponses && !ORF_ERR(); ++k) {
            const orfkv3::strided_array<const float> column(&b[static_cast<std::size_t>(k * kCoefficients)],
                                                            kCoefficients, 1);
            // The context can name a response, counted from 1, whose statistics are to fail: the
            // error is logged in place of the library call and takes the same path out as a real
            // one.
            if (k + 1 == vanto_context().failing_statistics_response)
                orfkv3::math_fail_logged("error calling imsl RSTAT", "imsl_RSTAT");
            else
                IMSL_RSTAT(1, kCoefficients, irbef, column, std::span<const float>(r), kCoefficients, dfe,
                           scpe[static_cast<std::size_t>(k * kResponses + k)], "0", aov, std::span<float>(sqss),
                           kCoefficients, std::span<float>(coef), kCoefficients, std::span<float>(covb), kCoefficients);
            // Leaves before the copy, so the failed response's entry in regstat is untouched; the
            // coefficients and the statistics of earlier responses have already been handed over.
            if (ORF_ERR()) break;
            t_regstat& s = regstat[k];
            for (int a = 0; a < orfkv3::kAovEntries; ++a) s.x_aov[a] = aov[static_cast<std::size_t>(a)];
            // The library's columns are 16 entries long but only the first 15 are kept, hence the
            // step of kCoefficients with a loop to kRegressors.
            for (int c = 0; c < orfkv3::kSequentialColumns; ++c)
                for (int e = 0; e < kRegressors; ++e)
                    s.x_seqss[c][e] = sqss[static_cast<std::size_t>(c * kCoefficients + e)];
            for (int c = 0; c < orfkv3::kCoefficientColumns; ++c)
                for (int j = 0; j < kCoefficients; ++j)
                    s.x_coefstat[c][j] = coef[static_cast<std::size_t>(c * kCoefficients + j)];
        }
    }
    if (!ORF_ERR()) return 1;
    orfkv3::APPEND_TRAIL("regression");
    return 3;
}

int32_t model_fitting(const char* folder, int32_t i_debug, int32_t n, const DesirabilityView& curves,
                      const MixView& batches, model_coefficients& x_modelcoef, t_regstat (&regstat)[kResponses]) {
    // Cleared before anything can fail, so a run that stops early leaves zeros and not the values
    // of a previous run.
    for (auto& column : x_modelcoef)
        for (float& c : column) c = 0.0f;
    for (t_regstat& s : regstat) s = {};
    VantoContext& context = vanto_context();
    return run_reported(folder, "model_fitting", i_debug, [&](int32_t unit) {
        // The batch array holds 100 records: a larger count would read past the caller's array.
        if (n > MixView::extent) {
            orfkv3::LOG_ORFERR("the number of trial batches exceeds the batch array", "model_fitting",
                               orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
            return false;
        }
        // The order matters: the fit reads the regressors, and it must see the measured responses
        // before the prediction overwrites them with fitted values, which the desirability step
        // then rates.
        if (gen_regressors(n, context.i_nregressor, batches.data()) != 1) return false;
        if (regression(n, context.i_nregressor, batches.data(), x_modelcoef, regstat) != 1) return false;
        if (predict_mix_responses(n, x_modelcoef, batches.data()) != 1) return false;
        if (responses_desirability(n, curves, batches.data()) != 1) return false;
        prnt_fitting_results(unit, n, curves, x_modelcoef, batches.data());
        // The printing call hands back no result here, so its failure shows only in the error
        // state.
        if (ORF_ERR()) return false;
        prnt_regression_stats(unit, regstat);
        return true;
    });
}

}  // namespace orf_vanto
