// Output of the temperature model: record times on the 0.1-hour grid, snapshots of a long-term
// day, the mean and softened set temperatures, and the split of a processor time.
#include <cmath>

#include "engine/models/tests/TemperatureHarness.h"

namespace orfkv3::testing {
namespace {

using TemperatureOutputTest = TemperatureTest;

struct SplitCase {
    float seconds;
    int32_t days, hours, minutes;
    float rest;
};

TEST(TemperatureSec2dhmsTest, SplitsProcessorTime) {
    const SplitCase cases[] = {
        {3600.0f, 0, 0, 60, 0.0f},                              // exactly 60 minutes stay minutes
        {3661.0f, 0, 1, 1, 1.0f},  {86400.0f, 0, 24, 0, 0.0f},  // exactly 24 hours stay hours
        {90061.0f, 1, 1, 1, 1.0f}, {59.5f, 0, 0, 0, 59.5f},
    };
    for (const SplitCase& c : cases) {
        float seconds = c.seconds;
        int32_t d = -1, h = -1, m = -1;
        SEC2DHMS(seconds, d, h, m);
        EXPECT_EQ(d, c.days) << c.seconds;
        EXPECT_EQ(h, c.hours) << c.seconds;
        EXPECT_EQ(m, c.minutes) << c.seconds;
        EXPECT_EQ(seconds, c.rest) << c.seconds;
    }
}

TEST_F(TemperatureOutputTest, RecordsAtTheFirstIncrementNearTheirGridTime) {
    for (double increment : {120.0, 105.0}) {
        SCOPED_TRACE(increment);
        engine_context().reset();
        ERRHNDLR_INI();
        double step = increment;
        ASSERT_EQ(run_early_age(step), 1) << message();
        const double half = increment / 3600.0 / 2.0;
        for (int32_t k = 0; k < kTmpRecords; ++k) {
            const double grid = widened(0.1f) * k;  // the record times step by the single 0.1
            ASSERT_LT(std::abs(history->d_rechour[k] - grid), half + 1e-6) << k;
            // No earlier increment lay within half an increment of the grid time.
            ASSERT_GE(history->d_rechour[k] - grid, -half - 1e-6) << k;
            ASSERT_LT(history->d_rechour[k] - increment / 3600.0 - grid, -half + 1e-6) << k;
        }
        if (increment == 120.0) {
            for (int32_t k = 0; k < kTmpRecords; ++k) ASSERT_NEAR(history->d_rechour[k], 0.1 * k, 1e-12) << k;
        }
    }
}

TEST_F(TemperatureOutputTest, SnapshotIsTakenOnlyAtTheFirstQualifyingIncrement) {
    kind = kTmpLongTermDay;
    tmp::Run run = prepared(200);
    auto step = [&](int32_t i, double T) {
        run.begin_increment(i);
        for (auto& node : state().t_nodlprp) node.d_temptr = T;
        run.TIMESTEP_POSTPROCESS();
    };
    step(1110, 1.0);  // 37.0 h: the third snapshot hour
    step(1111, 2.0);  // 37.03 h: still within one increment of the whole hour
    expect_ok();
    EXPECT_EQ(snapshots->d_rechour[2], 13.0);
    EXPECT_EQ(snapshots->t_recnode[2][0].d_temptr, 1.0);
    EXPECT_EQ(snapshots->t_recnode[2][0].d_tempprev, 1.0);
    EXPECT_EQ(state().t_nodlprp[0].d_tempprev, 2.0);
}

TEST_F(TemperatureOutputTest, OverlayMeanAndSofteningTakeOnlyTheNewConcrete) {
    // The base becomes the existing slab under a bonded overlay.
    mlyr[1].i_lyrtype = 4;
    lyrgrp[0].t_geolyr[1].i_lyrtype = 4;
    tmp::Run run = prepared();
    auto& nodes = state().t_nodlprp;
    for (int32_t i = 0; i < i_totalnodes; ++i) nodes[i].d_settemp = 30.0 + i;
    for (auto& node : history->t_recnode[720]) node.d_settemp = -1.0;
    run.POST_PROCESS();
    expect_ok();
    const double mean = (30.0 + 40.0) / 2.0;  // nodes 1 to 11
    EXPECT_DOUBLE_EQ(d_avgsettemp, mean);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_DOUBLE_EQ(history->t_recnode[720][i].d_settemp, mean + (30.0 + i - mean) / 3.0) << i;
    for (int32_t i = 11; i < i_totalnodes; ++i) EXPECT_EQ(history->t_recnode[720][i].d_settemp, -1.0) << i;
    // The live table keeps the unsoftened values.
    EXPECT_EQ(nodes[0].d_settemp, 30.0);
}

TEST_F(TemperatureOutputTest, NoEarlyAgeConcreteLeavesTheMeanAtZero) {
    lyrgrp[0].t_geolyr[0].i_eaflg = 2;
    tmp::Run run = prepared();
    for (auto& node : state().t_nodlprp) node.d_settemp = 30.0;
    run.POST_PROCESS();
    expect_ok();
    EXPECT_EQ(d_avgsettemp, 0.0);
    EXPECT_EQ(history->t_recnode[720][0].d_settemp, 0.0);
}

}  // namespace
}  // namespace orfkv3::testing
