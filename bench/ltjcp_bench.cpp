// One long-term JPCP run of 20 years through the engine's export: 80 seasons of four time
// indices, each with the stress table of 270 axle types and load groups and the fatigue of three
// crack types: on the tests' stand-in models (the long-term analysis itself) and on the
// engine's own models.
#include <benchmark/benchmark.h>

#include "bench/GoalRatio.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/longterm/ltjcp/tests/LongTermRunRecords.h"

namespace {

void BM_LongTermRun20Years(benchmark::State& state) {
    orfkv3::testing::LongTermRunSetup setup;
    setup.records->gen.i_dbug_prt = 1;
    bench::GoalRatio goal(state, 0.25);
    for (auto _ : state) {
        setup.refill();
        benchmark::DoNotOptimize(goal.time([&] { return setup.run(); }));
    }
}
BENCHMARK(BM_LongTermRun20Years)->Unit(benchmark::kMillisecond);

// The same run on the engine's own models (moisture, temperature of the four season days,
// shrinkage, long-term properties, k-value, restraint), on the sample weather of the
// temperature model's fixture.
void BM_LongTermRun20YearsEngineModels(benchmark::State& state) {
    orfkv3::testing::LongTermRunSetup setup;
    setup.use_engine_models();
    bench::GoalRatio goal(state, 0.25);
    for (auto _ : state) {
        setup.refill();
        benchmark::DoNotOptimize(goal.time([&] { return setup.run(); }));
    }
}
BENCHMARK(BM_LongTermRun20YearsEngineModels)->Unit(benchmark::kMillisecond);

}  // namespace
