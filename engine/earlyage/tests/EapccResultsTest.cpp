// The early-age runs of the benchmarks give the results recorded from them: the plot array the
// run filled and the numbers of every host call, to 1e-9 of each value.
#include <gtest/gtest.h>

#include <string>

#include "engine/earlyage/tests/EapccFixture.h"
#include "engine/frame/entry/tests/ResultRecord.h"

namespace orfkv3::testing {
namespace {

using testing_support::FakeHost;
using testing_support::ResultRecord;

constexpr double kSameResult = 1e-9;

// Runs `in` and records what it handed to its host.
template <class Plot>
ResultRecord recorded_run(EaInputs& in, const Plot& plot) {
    ResultRecord record;
    in.host.host->onCall = [&](const FakeHost::Call& c) { record.add_call(c); };
    EXPECT_EQ(in.run(), 1);
    in.host.host->onCall = nullptr;
    record.add_plot("plot", plot);
    return record;
}

TEST(EapccResults, DoweledSlabOfEveryResponseMethod) {
    for (int32_t method = 1; method <= 4; ++method) {
        EaInputs in;
        in.dowels();
        in.ea.i_respmthdflag = method;
        recorded_run(in, *in.plot)
            .expect_same_as("engine/earlyage/tests/results/jpcp-method" + std::to_string(method) + ".txt", kSameResult);
    }
}

TEST(EapccResults, BondedOverlayOfTheComplianceTypeWithTheSlipModel) {
    // Analysis level 3: the slip model at the turning points and at the last point.
    EaInputs in;
    in.overlay(3);
    in.ea.i_respmthdflag = 1;
    in.gen.i_analysis_level = 3;
    recorded_run(in, *in.bcoplot).expect_same_as("engine/earlyage/tests/results/overlay-compliance.txt", kSameResult);
}

}  // namespace
}  // namespace orfkv3::testing
