// One full early-age temperature run (kind 1): 24 nodes of slab, base and subgrade, placement at
// 14:00, 3303 increments of 120 s with 721 stored records, on the tests' sample weather.
#include <benchmark/benchmark.h>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/tests/TemperatureFixture.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

static void BM_EarlyAgeTemperatureRun(benchmark::State& state) {
    orfkv3::testing::TemperatureInputs inputs;
    for (auto _ : state) {
        orfkv3::engine_context().begin_run();
        orfkv3::ERRHNDLR_INI();
        double dt = 120.0;
        const int32_t status = inputs.run_early_age(dt);
        if (status != 1) state.SkipWithError("the temperature run failed");
        benchmark::DoNotOptimize(inputs.history->t_recnode[720][0].d_temptr);
    }
}
BENCHMARK(BM_EarlyAgeTemperatureRun)->Unit(benchmark::kMillisecond);
