// Cost of a mix optimisation: rating the 4096 virtual mixes (proportioning, regressors,
// prediction, desirability, selection of the best 100) on fitted models, and the whole run
// from the 29 trial batches through the fit to the selection.
#include <benchmark/benchmark.h>

#include "mix/engine/ModelFitting.h"
#include "mix/engine/TrialBatch.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VirtualMix.h"
#include "mix/engine/orf_vanto.h"
#include "mix/engine/tests/ExampleStudy.h"
#include "numeric/errhandler/FixedText.h"

namespace {

using namespace orf_vanto;

// Times the mix optimiser at two depths over one shared fixture. The Study constructor loads the
// example inputs and design() fills the trial batches. The first benchmark then fits the models
// once and loops over the rating alone, while the second repeats reset, design and optimisation in
// every pass. Both work through the process-wide error state and context, so each resets these
// before design() runs.
struct Study {
    char folder[kFolderLength];
    t_constituent constituents[kConstituents];
    t_propfactor factors[kPropFactors];
    t_desirability curves[kResponses];
    t_mix batches[kMixes];
    t_mix optmixes[kMixes];
    int32_t nmixes = 0;

    Study() {
        orfkv3::set_fixed(folder, "");
        testing_support::fill_example_constituents(constituents);
        testing_support::fill_example_factors(factors);
        testing_support::fill_example_curves(curves);
    }
    // The trial batches with their a-priori responses as the measured ones.
    void design() { trialbatch(folder, 2, ConstituentView(constituents), factors, nmixes, batches); }
    int32_t optimise() {
        return pccmix_opt(folder, 2, kSelectBest, 100, 0.0f, kTrialBatches, ConstituentView(constituents),
                          PropFactorView(factors), DesirabilityView(curves), MixView(batches), nmixes,
                          MixView(optmixes));
    }
};

void BM_RateVirtualMixes(benchmark::State& state) {
    Study s;
    orfkv3::ERRHNDLR_INI();
    vanto_context().reset();
    s.design();
    VantoContext& context = vanto_context();
    // Fitted outside the loop, so its cost stays out of the timing; the coefficients it leaves in
    // the shared context feed every virtualmix call below.
    model_fitting(s.folder, 2, kTrialBatches, DesirabilityView(s.curves), MixView(s.batches), context.x_modelcoef,
                  context.regstat);
    for (auto _ : state) {
        virtualmix(s.folder, 2, kSelectBest, 3, 8, 100, 0.0f, ConstituentView(s.constituents), s.factors,
                   context.x_modelcoef, DesirabilityView(s.curves), s.nmixes, s.optmixes);
        benchmark::DoNotOptimize(s.optmixes[0].overall);
    }
    // Checked once after the loop, so the count is that of the last pass; 100 matches the number
    // of best mixes requested above.
    if (orfkv3::ORF_ERR() || s.nmixes != 100) state.SkipWithError("the rating failed");
}
BENCHMARK(BM_RateVirtualMixes)->Unit(benchmark::kMillisecond);

void BM_FullOptimisation(benchmark::State& state) {
    Study s;
    int32_t status = 1;
    for (auto _ : state) {
        orfkv3::ERRHNDLR_INI();
        vanto_context().reset();
        // Rerun in each pass because nmixes is shared: a successful optimise() leaves it at 100,
        // not at the count design() set.
        s.design();
        status = s.optimise();
        benchmark::DoNotOptimize(s.optmixes[0].overall);
    }
    // Only the last pass's status is kept, so an earlier failing pass would not show here.
    if (status != 1 || s.nmixes != 100) state.SkipWithError("the optimisation failed");
}
BENCHMARK(BM_FullOptimisation)->Unit(benchmark::kMillisecond);

}  // namespace
