// The long-term runs of the benchmarks (20 years on the stand-in models and on the engine's own
// models) give the results recorded from them: the plot array the run filled and the numbers of
// every host call, to 1e-9 of each value.
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/entry/tests/ResultRecord.h"
#include "engine/longterm/ltjcp/tests/LongTermRunRecords.h"

namespace orfkv3 {
namespace {

using testing_support::FakeHost;
using testing_support::ResultRecord;

void expect_recorded_results(testing::LongTermRunSetup& setup, const std::string& file) {
    ResultRecord record;
    setup.host.host->onCall = [&](const FakeHost::Call& c) { record.add_call(c); };
    setup.refill();
    record.add("status", setup.run());
    setup.host.host->onCall = nullptr;
    record.add_plot("plot", *setup.plot);
    record.expect_same_as("engine/longterm/ltjcp/tests/results/" + file, 1e-9);
}

TEST(LongTermResults, TwentyYearsOnTheStandInModels) {
    testing::LongTermRunSetup setup;
    setup.records->gen.i_dbug_prt = 1;
    expect_recorded_results(setup, "twenty-years-stand-in.txt");
}

TEST(LongTermResults, TwentyYearsOnTheEngineModels) {
    testing::LongTermRunSetup setup;
    setup.use_engine_models();
    expect_recorded_results(setup, "twenty-years-engine-models.txt");
}

}  // namespace
}  // namespace orfkv3
