// Barber's initial profile: the closed form (reference values from a separate transcription of
// the formula), the daily weather of the driver and its failures.
#include <algorithm>

#include "engine/models/tests/TemperatureHarness.h"

namespace orfkv3::testing {
namespace {

using TemperatureBarberTest = TemperatureTest;

// Two depths (0 and 0.5 ft) of a concrete of 150 lb/ft3, 1.0 Btu/hr/ft/degF, 0.22 Btu/lb/degF,
// absorptivity 0.6, a day of 60 to 90 degF and 100 Btu/hr/ft2.
struct BarberCase {
    double hour, wind, top, deep;
};

TEST_F(TemperatureBarberTest, ClosedFormAtItsHours) {
    // Hours 12 and 13 sit on either side of the switch in the formula. The surface drops from
    // 124.2 to 91.8 degF between them, so a switch placed one hour off cannot pass.
    const BarberCase cases[] = {
        {1, 0, 95.725907076071, 93.697618547944},     // calm: surface coefficient 1.3
        {12, 0, 124.156472694874, 118.199423492778},  // last hour with mean + R and amplitude + 3 R
        {13, 0, 91.782563945846, 92.071518095981},    // first hour with mean + R/2, no solar amplitude
        {24, 0, 87.819654965329, 88.647020942673},   {5, 10, 106.075561311716, 83.128759302613},
    };
    const double z[2] = {0.0, 0.5};
    for (const BarberCase& c : cases) {
        double t[2] = {-1, -1};
        ASSERT_EQ(BARBERS(2, c.hour, z, 150, 1.0, 0.22, 0.6, 90, 60, c.wind, 100, t), 1);
        EXPECT_NEAR(t[0], c.top, 1e-9) << c.hour;
        EXPECT_NEAR(t[1], c.deep, 1e-9) << c.hour;
    }
}

struct BarberFailure {
    double rho, k, c;
    const char* message;
};

TEST_F(TemperatureBarberTest, ClosedFormRefusesPropertiesWithoutAFiniteDiffusivity) {
    // The first three rows zero one property each. In the last row every property passes its own
    // check, since 1e-15 is above the double epsilon of about 2.2e-16, but dividing it by 1e300
    // twice underflows to zero, so only the check on the diffusivity can catch it.
    const BarberFailure cases[] = {
        {150, 0.0, 0.22, "d_conduct < epsilon(1.d0)"},
        {150, 1.0, 0.0, "d_specheat < epsilon(1.d0)"},
        {0.0, 1.0, 0.22, "d_density < epsilon(1.d0)"},
        {1e300, 1e-15, 1e300, "d_diffusivityus < epsilon(1.d0)"},
    };
    const double z[1] = {0.0};
    for (const BarberFailure& c : cases) {
        ERRHNDLR_INI();
        double t[1] = {5.0};
        EXPECT_EQ(BARBERS(1, 3, z, c.rho, c.k, c.c, 0.6, 90, 60, 0, 100, t), 3);
        expect_failure(c.message, 101, "ini_tmpprofile_cal");
        // The closed form clears its output when it refuses, unlike the size check of the driver,
        // which leaves the caller's array as it was.
        EXPECT_EQ(t[0], 0.0);
    }
}

// Runs the analysis setup first, because the driver reads the node count and the nodal properties
// that it leaves behind. The Run object itself is gone by the time a test starts; the tests work
// on the fixture and the shared state.
class TemperatureBarberDriverTest : public TemperatureBarberTest {
protected:
    void SetUp() override {
        TemperatureBarberTest::SetUp();
        tmp::Run run(args());
        run.ANALYSIS_SETUP();
    }
    std::array<std::array<double, 24>, kTmpMaxNodes> profile{};
    double tmax = 0.0, tmin = 0.0;
    // tmax and tmin go both ways: flag 1 reads them as given, flag 2 overwrites them with the
    // extremes of the day's weather. The rows of the output are nodes and its columns are hours,
    // and it needs at least i_totalnodes rows.
    int32_t drive(int32_t flag, int32_t hourBefore, std::span<std::array<double, 24>> out) {
        return BARBERS_DRV(env.i_leapyrflg, i_totalnodes, flag, hourBefore, tmax, tmin, *weather, lyrgrp, lyrinfo,
                           state().t_nodlprp, out);
    }
    int32_t drive(int32_t flag, int32_t hourBefore) { return drive(flag, hourBefore, profile); }
};

TEST_F(TemperatureBarberDriverTest, DailyExtremesInFahrenheitFromACelsiusColumn) {
    ASSERT_EQ(weather->i_unit[0], kDegC);
    ASSERT_EQ(drive(2, 24 * 150), 1);
    float hi = -1e9f, lo = 1e9f;
    // With 3600 hours before it, the day covers the zero-based weather rows 3600 to 3623.
    for (int32_t h = 24 * 150; h < 24 * 151; ++h) {
        hi = std::max(hi, weather->x_data[h][0]);
        lo = std::min(lo, weather->x_data[h][0]);
    }
    EXPECT_NEAR(tmax, hi * 1.8 + 32.0, 1e-4);
    EXPECT_NEAR(tmin, lo * 1.8 + 32.0, 1e-4);
    // In the afternoon hours (one daily mean) the swing fades with depth.
    double topRange = 0.0, deepRange = 0.0;
    // Comparing every pair of hours yields the highest minus the lowest temperature. The first
    // twelve hours are left out because their daily mean is a different one, and that step would
    // show at depth as well.
    for (int32_t t = 12; t < 24; ++t)
        for (int32_t u = 12; u < 24; ++u) {
            topRange = std::max(topRange, profile[0][t] - profile[0][u]);
            deepRange = std::max(deepRange, profile[23][t] - profile[23][u]);
        }
    EXPECT_GT(topRange, 1.0);
    EXPECT_LT(deepRange, 0.01);
}

TEST_F(TemperatureBarberDriverTest, DayStartingAtTheLastHourWrapsToTheStartOfTheYear) {
    for (int32_t h = 0; h < 24; ++h) weather->x_data[h][0] = static_cast<float>(h);  // 1 January: 0 to 23 degC
    // 8760 = 365 x 24 hours have passed, so the day would begin beyond the last hour of the year
    // and must read the rows just filled. Their 0 and 23 degC become 32 and 73.4 degF.
    ASSERT_EQ(drive(2, 8760), 1);
    EXPECT_NEAR(tmin, 32.0, 1e-4);
    EXPECT_NEAR(tmax, 23.0 * 1.8 + 32.0, 1e-4);
}

TEST_F(TemperatureBarberDriverTest, GivenExtremesAreUsedAndKept) {
    tmax = 95.0;
    tmin = 65.0;
    ASSERT_EQ(drive(1, 24 * 150), 1);
    EXPECT_EQ(tmax, 95.0);
    EXPECT_EQ(tmin, 65.0);
    EXPECT_GT(profile[0][11], 65.0);
}

TEST_F(TemperatureBarberDriverTest, FailuresOfTheDriver) {
    // Ten rows are fewer than the nodes of this structure. The size is checked before anything is
    // written, which the 7.0 put in beforehand shows.
    std::array<std::array<double, 24>, 10> small{};
    small[0][0] = 7.0;
    EXPECT_EQ(drive(2, 24 * 150, small), 3);
    expect_failure("i_totalnodes > size(d_tempprfile24hr,dim=1)", 101, "barbers_drv");
    EXPECT_EQ(small[0][0], 7.0);

    ERRHNDLR_INI();
    EXPECT_EQ(drive(3, 24 * 150), 3);
    expect_failure("undefined i_tempflg", 101, "barbers_drv");

    ERRHNDLR_INI();
    // The driver accepts the layer and the closed form refuses its conductivity, so the trail
    // starts with the inner routine.
    lyrinfo[0].d_thrmcndtini = 0.0;
    EXPECT_EQ(drive(2, 24 * 150), 3);
    expect_failure("d_conduct < epsilon(1.d0)", 101, "ini_tmpprofile_cal/barbers_drv");
}

}  // namespace
}  // namespace orfkv3::testing
