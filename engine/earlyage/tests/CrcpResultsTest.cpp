// The early-life CRCP run of the benchmark (its slab, weather and seed) gives the results
// recorded from it: the plot array at every hand-over to the host and the numbers of every host
// call, to 1e-9 of each value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/earlyage/eacrcp.h"
#include "engine/earlyage/tests/CrcpFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/ResultRecord.h"
#include "engine/frame/records/PlotRecords.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {
namespace {

using testing_support::FakeHost;
using testing_support::ResultRecord;

TEST(CrcpResults, TheBenchmarkRunOfTenMonteCarloRuns) {
    testing::CrcpInputs inputs;
    inputs.ea.i_mcruns = 10;
    testing_support::RegisteredHost host;
    auto plot = std::make_shared<eacrcp_plot_array>();
    platform::automation::ScopedHandle plotHandle{plot};
    inputs.gen.iptr_hostwrapper = host.id();
    inputs.gen.iptr_plotdata = plotHandle.get();
    crcpmc::seed_generator_for_tests(20261219);
    engine_context().begin_run();
    ERRHNDLR_INI();
    ResultRecord record;
    host.host->onCall = [&](const FakeHost::Call& c) {
        record.add_call(c);
        if (c.member == "SetDataArrayEACRCP") record.add_plot(record.last_call(c.member), *plot);
    };
    const eacrcp_records r = inputs.records();
    const int32_t status =
        EACRCP_DRV(r.t_eainfo, r.t_gen, r.t_hzgeo, r.t_geolyrgen, r.t_mstrlyrtbl, r.t_lyrgrp, r.t_suprt, r.t_agg,
                   r.t_cmnt, r.t_pcc, r.t_sbsg, r.t_env, r.t_mnthenvdata, r.t_hrlyenvdata, r.t_constr, r.t_trfparam);
    host.host->onCall = nullptr;
    record.add("status", status);
    record.expect_same_as("engine/earlyage/tests/results/crcp-ten-runs.txt", 1e-9);
    // Every stress solution closed its friction before the iteration limit.
    EXPECT_GT(engine_context().crcpmc.stress_calls, 0);
    EXPECT_EQ(engine_context().crcpmc.friction_open, 0);
    engine_context().reset();
}

}  // namespace
}  // namespace orfkv3
