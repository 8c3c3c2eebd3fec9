// One long-term JPCP run of 20 years through the engine's export: 80 seasons of four time
// indices, each with the stress table of 270 axle types and load groups and the fatigue of three
// crack types: on the tests' stand-in models (the long-term analysis itself) and on the
// engine's own models, and 50 years on the engine's models. Each reports its ratio to its goal
// (20 years 0.25 s, 50 years 0.6 s).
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

// The engine's own models over 50 years (200 seasons), against its goal of 0.6 s.
void BM_LongTermRun50YearsEngineModels(benchmark::State& state) {
    orfkv3::testing::LongTermRunSetup setup;
    setup.use_engine_models();
    bench::GoalRatio goal(state, 0.6);
    for (auto _ : state) {
        setup.refill();
        setup.records->lt.x_period = 50.0f;
        if (goal.time([&] { return setup.run(); }) != 1) state.SkipWithError("the 50-year run failed");
    }
}
BENCHMARK(BM_LongTermRun50YearsEngineModels)->Unit(benchmark::kMillisecond);

}  // namespace
