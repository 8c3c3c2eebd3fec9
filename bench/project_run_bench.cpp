// The three analyses of a new project run as the program runs them, through
// Project.RunAnalysis: the registered marshaller fills the engine's records from the document
// model, the engine analyses and the results are written back. One project from the template
// on the sample stations, its strategies made once; each iteration is one whole analysis.
// The bridge's own share is timed beside it: the same strategies through the marshaller with
// a stand-in engine that takes the records and returns (model reads, fill steps, weather
// blend, conversions, post-processing). The analyses report their ratio to their goals; the
// CRCP template's friction summary is one more run with the debug files on: the crack model's
// count of stress solutions and of those capped at the friction iteration limit.
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

#include "bench/GoalRatio.h"
#include "bench/ProjectBench.h"
#include "bridge/marshaller/Wrapper.h"
#include "model/core/SharedState.h"
#include "model/inputs/colWSData.h"

namespace {

struct Analyses : bench::ProjectBench {
    std::shared_ptr<kv3dom::Project> project;
    std::shared_ptr<kv3dom::clsStrategy> earlyAge, crcp, longTerm;
};

// The session lives for the whole program; its folder is the user's local data folder.
Analyses* analyses() {
    static const std::unique_ptr<Analyses> a =
        bench::startProjectBench<Analyses>("project-run-bench", [](Analyses& made) {
            made.project = made.session->newProject();
            const auto plain = made.session->addStrategy(*made.project, kv3dom::EA_JPCP);
            const auto other = made.session->addStrategy(*made.project, kv3dom::EA_JPCP);
            made.earlyAge = plain;
            made.crcp = made.session->addStrategy(*made.project, kv3dom::EA_CRCP);
            made.longTerm = made.session->addLongTerm(*made.project, plain->sKey(), other->sKey());
            // The long-term analysis reads the early-age results of both strategies.
            made.session->runAnalysis(*made.project, *plain);
            made.session->runAnalysis(*made.project, *other);
            // Saved in its folder, where the CRCP run's debug files go.
            return made.project->SaveFile((made.folder / "Benchmark Project.kv3").string(), true);
        });
    return a.get();
}

void runAnalysis(benchmark::State& state, std::shared_ptr<kv3dom::clsStrategy> Analyses::*strategy,
                 double goalSeconds) {
    Analyses* a = analyses();
    if (!a->usable(state)) return;
    bench::GoalRatio goal(state, goalSeconds);
    for (auto _ : state) {
        const int32_t status = goal.time([&] { return a->session->runAnalysis(*a->project, *(a->*strategy)); });
        if (status != 1 && status != 5) state.SkipWithError("the analysis did not finish");
        a->session->clearEvents();
        benchmark::DoNotOptimize(status);
    }
}

// Goals: early-age JPCP 0.1 s, early-life CRCP 0.5 s, long-term JPCP of 20 years 0.25 s.
void BM_ProjectEarlyAgeJPCPAnalysis(benchmark::State& state) { runAnalysis(state, &Analyses::earlyAge, 0.1); }
void BM_ProjectEarlyLifeCRCPAnalysis(benchmark::State& state) { runAnalysis(state, &Analyses::crcp, 0.5); }
// One CRCP run with the debug files on (not a time to compare): the crack model's count of
// stress solutions and of those that ended at the friction iteration limit.
void BM_ProjectEarlyLifeCRCPFrictionSummary(benchmark::State& state) {
    Analyses* a = analyses();
    if (!a->usable(state)) return;
    std::optional<endtoend::FrictionSummary> summary;
    for (auto _ : state) {
        summary = a->session->crcpFrictionSummary(*a->project, *a->crcp);
        a->session->clearEvents();
    }
    if (!summary) {
        state.SkipWithError("the CRCP run with debug files gave no friction summary");
        return;
    }
    state.counters["stress_calls"] = summary->solutions;
    state.counters["capped_calls"] = summary->capped;
}
void BM_ProjectLongTermJPCPAnalysis(benchmark::State& state) { runAnalysis(state, &Analyses::longTerm, 0.25); }
void bridgeOnly(benchmark::State& state, std::shared_ptr<kv3dom::clsStrategy> Analyses::*strategy) {
    Analyses* a = analyses();
    if (!a->usable(state)) return;
    using Dispatch = platform::automation::Dispatch;
    for (auto _ : state) {
        KV3WrapperZEHA::Wrapper marshaller;
        marshaller.bReleaseBuild(true);
        marshaller.EventLog(kv3dom::sharedState().eventLog);
        marshaller.setEngineLibrary(FAKE_ORFKV3_PATH);
        const int32_t status = marshaller.RunAnalysis(
            std::static_pointer_cast<Dispatch>(a->project), std::static_pointer_cast<Dispatch>(a->*strategy),
            platform::automation::Variant(std::static_pointer_cast<Dispatch>(kv3dom::sharedState().wsData)));
        if (status == 3) state.SkipWithError("the marshaller refused the inputs");
        a->session->clearEvents();
        benchmark::DoNotOptimize(status);
    }
}

void BM_BridgeEarlyAgeJPCPAnalysis(benchmark::State& state) { bridgeOnly(state, &Analyses::earlyAge); }
void BM_BridgeEarlyLifeCRCPAnalysis(benchmark::State& state) { bridgeOnly(state, &Analyses::crcp); }
void BM_BridgeLongTermJPCPAnalysis(benchmark::State& state) { bridgeOnly(state, &Analyses::longTerm); }
BENCHMARK(BM_BridgeEarlyAgeJPCPAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeEarlyLifeCRCPAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeLongTermJPCPAnalysis)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ProjectEarlyAgeJPCPAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectEarlyLifeCRCPAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectEarlyLifeCRCPFrictionSummary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectLongTermJPCPAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
