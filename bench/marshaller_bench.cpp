// One long-term analysis through the input marshaller: both input stages filled from a full
// strategy and both engine calls (a stand-in engine that copies the 25 records and reports one
// row), then the records cleared; and the callback object forwarding a long-term run's 201 rows.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "bridge/callback/Wrapper.h"
#include "bridge/marshaller/Wrapper.h"
#include "bridge/marshaller/tests/FakeEngine.h"
#include "bridge/testing/StrategyInputsTable.h"

namespace {

using bridge::testing::FakeObject;
using platform::automation::Variant;

std::shared_ptr<FakeObject> longTermProject(const bridge::testing::CallLog& log) {
    auto project = bridge::testing::makeProject(log);
    auto lt = bridge::testing::addStrategy(project, "LT", 5);
    bridge::testing::populateStrategy(*lt);
    lt->child("clsStrategyInfo")->set(9, Variant("BASE"));
    lt->child("clsStrategyInfo")->set(10, Variant("COMP"));
    bridge::testing::populateStrategy(*bridge::testing::addStrategy(project, "BASE", 3));
    bridge::testing::populateStrategy(*bridge::testing::addStrategy(project, "COMP", 3));
    return project;
}

// The stand-in engine keeps the records of every run: they are dropped after each analysis.
fake_engine::Engine* standInEngine() {
    static void* library = ::dlopen(FAKE_ORFKV3_PATH, RTLD_NOW);
    using StateFn = fake_engine::Engine* (*)();
    static auto state = library ? reinterpret_cast<StateFn>(::dlsym(library, "fake_engine_state")) : nullptr;
    return state ? state() : nullptr;
}

void BM_LongTermAnalysisInputs(benchmark::State& state) {
    fake_engine::Engine* engine = standInEngine();
    if (engine == nullptr) {
        state.SkipWithError("the stand-in engine does not load");
        return;
    }
    auto log = std::make_shared<std::vector<bridge::testing::Call>>();
    const auto project = longTermProject(log);
    const auto lt = project->child("colStrategies")->items.at("LT");
    const auto cache = bridge::testing::populateProject(*project);
    for (auto _ : state) {
        KV3WrapperZEHA::Wrapper marshaller;
        marshaller.bReleaseBuild(true);
        marshaller.setEngineLibrary(FAKE_ORFKV3_PATH);
        const int32_t status =
            marshaller.RunAnalysis(project, lt, Variant(std::shared_ptr<platform::automation::Dispatch>(cache)));
        if (status != 1) state.SkipWithError("the analysis did not finish");
        log->clear();
        engine->runs.clear();
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_LongTermAnalysisInputs)->Unit(benchmark::kMillisecond);

void BM_ForwardLongTermRows(benchmark::State& state) {
    auto log = std::make_shared<std::vector<bridge::testing::Call>>();
    auto project = bridge::testing::makeProject(log);
    auto strategy = bridge::testing::addStrategy(project, "LT", 5);
    KV3CalcWrapper::Wrapper callback;
    callback.Strategy(strategy);
    callback.LTJCPBaseCase(true);
    for (auto _ : state) {
        for (int32_t row = 1; row <= 201; ++row) callback.AddPointsLTJPCP(row);
        log->clear();
    }
    state.SetItemsProcessed(state.iterations() * 201);
}
BENCHMARK(BM_ForwardLongTermRows);

}  // namespace
