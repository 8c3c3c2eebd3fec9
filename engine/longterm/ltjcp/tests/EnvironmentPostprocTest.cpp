#include <cmath>
#include <cstring>
#include <memory>

#include "engine/frame/entry/tests/RunFixture.h"
#include "engine/longterm/ltjcp/LongTermDriver.h"
#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

// Result blocks of nine nodes (n = 8) whose temperatures are linear in depth, written here.
class Postproc : public testing::LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        geometric_layers& l = run->lyrgrp[0].t_geolyr[0];
        l.x_thickness = 9.0f;
        for (int k = 0; k < 10; ++k) l.x_settemp[k] = static_cast<float>(30.0 - 2.0 * k);  // 2 C per inch
        run->env.i_leapyrflg = 2;
        state.tmp_blocks.assign(4 * kTmpResultBlockBytes, std::byte{0});
        const int32_t n = 8;
        std::memcpy(state.node_table.data(), &n, sizeof n);
        for (int s = 1; s <= 4; ++s)
            for (int t = 1; t <= 4; ++t)
                for (int i = 1; i <= 9; ++i) node(s, t, i, 1, 1, top(s, t) - slope * 9.0 / 8.0 * (i - 1));
        for (std::vector<double>* v : {&state.sbmois, &state.sgmois, &state.sbsuct, &state.sgsuct})
            v->assign(kHoursOfWeatherYear, 0.0);
        for (int h = 0; h < kHoursOfWeatherYear; ++h) {
            state.sbmois[h] = h + 1;  // the hour itself, to see which hour was read
            state.sbsuct[h] = -(h + 1);
            state.sgmois[h] = 1000.0 + h + 1;
            state.sgsuct[h] = 0.5;
        }
        for (int s = 0; s < 4; ++s) state.mid_season_day[s] = 1 + 100 * s;
    }

    static double top(int s, int t) { return 10.0 * s + t; }

    void node(int s, int t, int i, int32_t group, int32_t layer, double temp) {
        std::byte* at = state.tmp_blocks.data() + kTmpResultBlockBytes * (s - 1) + 32 + 22400 * (t - 1) + 224 * (i - 1);
        std::memcpy(at + 4, &group, 4);
        std::memcpy(at + 8, &layer, 4);
        std::memcpy(at + 104, &temp, 8);
    }

    lt_run_records records() {
        testing_support::RunRecords& r = *run;
        return lt_run_records{r.lt,   r.gen, r.hgeo, r.geogen, r.mlyrtbl, r.lyrgrp, r.suprt, r.agg,
                              r.cmnt, r.pcc, r.sbsg, r.env,    r.mnthenv, hourly(), r.cnstr, r.trfld};
    }
    hourly_weatherdata& hourly() { return *weather; }

    double slope = 2.0;  // C per inch, as the set profile
    std::unique_ptr<testing_support::RunRecords> run = std::make_unique<testing_support::RunRecords>();
    std::unique_ptr<hourly_weatherdata> weather = std::make_unique<hourly_weatherdata>();
    LongTermState state;
    lt_driver_listings listings;
};

TEST_F(Postproc, TemperatureDifferencesAgainstTheBuiltInProfile) {
    // Without built-in curling the set temperatures are 0: the difference is that of the profile.
    run->lt.i_builtincurlflg = 2;
    ENVOUT_POSTPROC(records(), state, listings);
    ASSERT_FALSE(ORF_ERR());
    for (int s = 1; s <= 4; ++s)
        for (int t = 1; t <= 4; ++t) EXPECT_NEAR(state.tempdiff(s, t), 18.0, 1e-9) << s << t;

    // The set profile, linear and of the same slope, takes it all away.
    run->lt.i_builtincurlflg = 1;
    ENVOUT_POSTPROC(records(), state, listings);
    for (int s = 1; s <= 4; ++s)
        for (int t = 1; t <= 4; ++t) EXPECT_NEAR(state.tempdiff(s, t), 0.0, 1e-9) << s << t;
}

// A curved profile: an odd (cubic) excess c (z - h/2)^3 about mid-depth curls the slab as the
// linear difference with the same first moment, 12 c h^3 / 80 = 0.15 c h^3 (the integral done
// here), which is not the difference of its ends (0.25 c h^3). 17 nodes keep the piecewise
// linear sampling of the curve within 2 %.
TEST_F(Postproc, ACurvedProfileCurlsAsTheLinearDifferenceOfItsMoment) {
    run->lt.i_builtincurlflg = 2;
    const int32_t n = 16;
    std::memcpy(state.node_table.data(), &n, sizeof n);
    const double h = 9.0, c = 0.05;  // C per inch cubed
    for (int s = 1; s <= 4; ++s)
        for (int t = 1; t <= 4; ++t)
            for (int i = 1; i <= n + 1; ++i) {
                const double z = h * (i - 1) / n - h / 2.0;
                node(s, t, i, 1, 1, 20.0 - c * z * z * z);
            }
    ENVOUT_POSTPROC(records(), state, listings);
    ASSERT_FALSE(ORF_ERR());
    const double expected = 0.15 * c * h * h * h;
    for (int s = 1; s <= 4; ++s)
        for (int t = 1; t <= 4; ++t) {
            EXPECT_NEAR(state.tempdiff(s, t), expected, 0.02 * expected) << s << t;
            EXPECT_LT(state.tempdiff(s, t), 0.8 * 0.25 * c * h * h * h);
        }
}

TEST_F(Postproc, SeasonTablesTakeTopMiddleAndBottomNodesAndTheHoursOfTheDay) {
    ENVOUT_POSTPROC(records(), state, listings);
    ASSERT_FALSE(ORF_ERR());
    for (int s = 1; s <= 4; ++s) {
        const season_env_table& env = state.season_env[s - 1];
        for (int t = 1; t <= 4; ++t) {
            EXPECT_EQ(env(t, 1).x_temp, static_cast<float>(top(s, t)));
            EXPECT_EQ(env(t, 2).x_temp, static_cast<float>(top(s, t) - slope * 9.0 / 8.0 * 4));  // node 5
            EXPECT_EQ(env(t, 3).x_temp, static_cast<float>(top(s, t) - slope * 9.0));            // node 9
            EXPECT_EQ(env(t, 4).x_moist, env(t, 5).x_moist);
            EXPECT_EQ(env(t, 4).x_suction, env(t, 5).x_suction);
            EXPECT_EQ(env(t, 6).x_suction, 0.5f);
            EXPECT_EQ(env(t, 4).x_temp, 0.0f);
        }
    }
    // Mid-season day 1: hours 2, 8, 14 and 20 of the year.
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(state.season_env[0](t, 4).x_moist, static_cast<float>(2 + 6 * (t - 1)));
    EXPECT_EQ(state.season_env[0](1, 6).x_moist, 1002.0f);

    // Day 365 of a common year: hours 8738 to 8756.
    state.mid_season_day[3] = 365;
    ENVOUT_POSTPROC(records(), state, listings);
    const float hours[4] = {8738, 8744, 8750, 8756};
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(state.season_env[3](t, 4).x_moist, hours[t - 1]);
}

TEST_F(Postproc, AnEvenNodeCountStopsWithTheStepInTheTrail) {
    const int32_t n = 7;
    std::memcpy(state.node_table.data(), &n, sizeof n);
    ENVOUT_POSTPROC(records(), state, listings);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_TRUE(trail().ends_with("/envout_postproc")) << trail();
    EXPECT_EQ(state.season_env[0](1, 1).x_temp, 0.0f);
}

}  // namespace
}  // namespace orfkv3
