// One full early-age analysis of a bonded overlay on jointed concrete (type 3, compliance-type
// response) through the driver on the tests' shared fixture: the temperature model, the loop and
// one slip-model run at every hour after set (analysis level 1).
#include <benchmark/benchmark.h>

#include "bench/GoalRatio.h"
#include "engine/earlyage/tests/EapccFixture.h"

static void BM_EarlyAgeOverlayComplianceRun(benchmark::State& state) {
    orfkv3::testing::EaInputs inputs;
    inputs.overlay(3);
    inputs.ea.i_respmthdflag = 1;
    bench::GoalRatio goal(state, 0.3);
    for (auto _ : state) {
        inputs.host.host->calls.clear();
        if (goal.time([&] { return inputs.run(); }) != 1) state.SkipWithError("the overlay run failed");
        benchmark::DoNotOptimize(inputs.bcoplot->at(1, 73).xY);
    }
}
BENCHMARK(BM_EarlyAgeOverlayComplianceRun)->Unit(benchmark::kMillisecond)->Iterations(3);
