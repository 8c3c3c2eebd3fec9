// One full early-life CRCP run (analysis type 2) through its driver: moisture, the 72-hour
// temperature run, the crack model's input, the Monte Carlo crack model of the first year and
// the hand-over to a recording host, on the tests' slab and sample weather. The argument is the
// number of Monte Carlo runs (the fixture's 10, and the most the model takes, 100). Each reports
// its ratio to the goal of 0.5 s and the count of stress solutions that reached the friction
// iteration limit.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/GoalRatio.h"
#include "engine/earlyage/eacrcp.h"
#include "engine/earlyage/tests/CrcpFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/records/PlotRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

static void BM_EarlyLifeCrcpRun(benchmark::State& state) {
    orfkv3::testing::CrcpInputs inputs;
    inputs.ea.i_mcruns = static_cast<int32_t>(state.range(0));
    orfkv3::testing_support::RegisteredHost host;
    auto plot = std::make_shared<orfkv3::eacrcp_plot_array>();
    platform::automation::ScopedHandle plotHandle{plot};
    inputs.gen.iptr_hostwrapper = host.id();
    inputs.gen.iptr_plotdata = plotHandle.get();
    orfkv3::crcpmc::seed_generator_for_tests(20261219);
    bench::GoalRatio goal(state, 0.5);
    for (auto _ : state) {
        orfkv3::engine_context().begin_run();
        orfkv3::ERRHNDLR_INI();
        host.host->calls.clear();
        const orfkv3::eacrcp_records r = inputs.records();
        const int32_t status = goal.time([&] {
            return orfkv3::EACRCP_DRV(r.t_eainfo, r.t_gen, r.t_hzgeo, r.t_geolyrgen, r.t_mstrlyrtbl, r.t_lyrgrp,
                                      r.t_suprt, r.t_agg, r.t_cmnt, r.t_pcc, r.t_sbsg, r.t_env, r.t_mnthenvdata,
                                      r.t_hrlyenvdata, r.t_constr, r.t_trfparam);
        });
        if (status != 1) state.SkipWithError("the early-life run failed");
        benchmark::DoNotOptimize(plot->at(2, 1).xY);
    }
    // The stress solutions of the last run and those whose friction iteration hit its limit.
    state.counters["stress_calls"] = orfkv3::engine_context().crcpmc.stress_calls;
    state.counters["capped_calls"] = orfkv3::engine_context().crcpmc.friction_open;
}
BENCHMARK(BM_EarlyLifeCrcpRun)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
