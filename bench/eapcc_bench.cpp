// One full early-age JPCP analysis (type 1, with dowels) through the driver on the tests' shared
// fixture: the moisture and temperature models, the 721-record history, one of the two loops and
// the evaporation table, with a recording host. One benchmark per response method.
#include <benchmark/benchmark.h>

#include "bench/GoalRatio.h"
#include "engine/earlyage/tests/EapccFixture.h"

static void BM_EarlyAgeJpcpRun(benchmark::State& state) {
    orfkv3::testing::EaInputs inputs;
    inputs.dowels();
    inputs.ea.i_respmthdflag = static_cast<int32_t>(state.range(0));
    bench::GoalRatio goal(state, 0.1);  // the goal of the whole analysis, engine and bridge
    for (auto _ : state) {
        inputs.host.host->calls.clear();
        if (goal.time([&] { return inputs.run(); }) != 1) state.SkipWithError("the early-age run failed");
        benchmark::DoNotOptimize(inputs.plot->at(2, 73).xY);
    }
}
BENCHMARK(BM_EarlyAgeJpcpRun)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
