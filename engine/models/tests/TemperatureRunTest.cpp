// Whole temperature runs through the driver: the stored records, the repetitions after an
// unstable run, the weather conversions, the three run kinds and the message pump.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/models/tests/TemperatureHarness.h"
#include "platform/system/YieldHook.h"
#include "testsupport/TestSupport.h"

namespace orfkv3::testing {
namespace {

class TemperatureRunTest : public ::testing::Test, public TemperatureInputs {
protected:
    void SetUp() override {
        engine_context().reset();
        ERRHNDLR_INI();
    }
    void TearDown() override {
        ERRHNDLR_INI();
        debug::CLOSE_ALL_UNITS();
    }
    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }

    // Debug files (index 3) into a private folder.
    std::filesystem::path debug_into_folder() {
        const auto folder = ovtest::shortFolder("tmp");
        const std::string text = folder.string() + "/";
        std::memset(gen.c_path, ' ', sizeof gen.c_path);
        std::memcpy(gen.c_path, text.data(), std::min(text.size(), sizeof gen.c_path));
        gen.i_dbug_prt = 3;
        return folder;
    }
    // Conductivity of the base giving the diffusivity alpha (density and specific heat 1000).
    void base_diffusivity(double alpha) {
        thermal_properties& t = lyrgrp[0].t_geolyr[1].t_therm;
        t.x_spcweight = 1000.0f;
        t.x_spcheat = 1000.0f;
        t.x_thrmcndtini = static_cast<float>(alpha * 1e6);
    }
    const nodal_properties& record(int32_t k, int32_t node) const { return history->t_recnode[k - 1][node - 1]; }
};

TEST_F(TemperatureRunTest, EarlyAgeRunIsStableAtTheDefaultIncrement) {
    place_at(152, 0);
    int32_t pumps = 0;
    const auto previous = platform::system::setYieldHook([&pumps] {
        ++pumps;
        return 0;
    });
    double dt = 120.0;
    const int32_t status = run_early_age(dt);
    platform::system::setYieldHook(previous);
    ASSERT_EQ(status, 1) << message() << " in " << trail();
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(dt, 120.0);
    EXPECT_EQ(i_totalnodes, 24);
    // Once before the run and at every increment: (24 + 72.1) h of 120 s.
    EXPECT_EQ(pumps, 1 + 2883);

    // Records from the placement moment, 0.1 h apart.
    EXPECT_EQ(history->d_rechour[0], 0.0);
    EXPECT_NEAR(history->d_rechour[1], 0.1, 1e-9);
    EXPECT_NEAR(history->d_rechour[360], 36.0, 1e-6);
    EXPECT_DOUBLE_EQ(history->d_rechour[720], 72.0);
    // At placement the slab holds the mix temperature, the base the support temperature.
    EXPECT_NEAR(record(1, 1).d_temptr, 20.0, 1.0);
    EXPECT_NEAR(record(1, 12).d_temptr, 18.0, 0.5);

    // The concrete hydrates and warms; the slab stays within physical bounds.
    for (int32_t node = 1; node <= 11; ++node) {
        const nodal_properties& p = record(721, node);
        EXPECT_GT(p.d_deghydr, 0.3) << node;
        EXPECT_LT(p.d_deghydr, 1.0) << node;
        EXPECT_GT(p.d_eqage, 0.0) << node;
        EXPECT_GT(p.d_settime, 0.0) << node;
        EXPECT_LT(p.d_settime, 24.0) << node;
    }
    double hottest = -100.0, hottest_hour = 0.0;
    for (int32_t k = 1; k <= 721; ++k)
        if (record(k, 6).d_temptr > hottest) {
            hottest = record(k, 6).d_temptr;
            hottest_hour = history->d_rechour[static_cast<size_t>(k - 1)];
        }
    EXPECT_GT(hottest, 25.0);
    EXPECT_LT(hottest, 60.0);
    // Below the mix temperature plus the mix's adiabatic rise: 400 kg/m3 of Type I cement at
    // 500 J/g at most, hydrating to 1.031 w/c / (0.194 + w/c) = 0.72 at w/c 0.45, in concrete of
    // 2400 kg/m3 at 1000 J/kg/C.
    const double rise = 400.0 * 500e3 * (1.031 * 0.45 / (0.194 + 0.45)) / (2400.0 * 1000.0);
    EXPECT_LT(hottest, 20.0 + rise);
    // The mid-depth peak comes 6 to 24 hours after placement.
    EXPECT_GT(hottest_hour, 6.0);
    EXPECT_LT(hottest_hour, 24.0);
    // Base and subgrade do not hydrate.
    EXPECT_EQ(record(721, 15).d_deghydr, 0.0);
    EXPECT_EQ(record(721, 15).d_settemp, 0.0);

    // The mean set temperature of the slab, and the softened last record.
    const TmpState& s = engine_context().temperature;
    double sum = 0.0;
    for (int32_t node = 0; node < 11; ++node) sum += s.t_nodlprp[node].d_settemp;
    EXPECT_DOUBLE_EQ(d_avgsettemp, sum / 11.0);
    for (int32_t node = 1; node <= 11; ++node) {
        const double live = s.t_nodlprp[node - 1].d_settemp;
        EXPECT_EQ(record(720, node).d_settemp, live) << node;
        EXPECT_DOUBLE_EQ(record(721, node).d_settemp, d_avgsettemp + (live - d_avgsettemp) / 3.0) << node;
    }
    bool softened = false;
    for (int32_t node = 1; node <= 11; ++node) softened |= record(721, node).d_settemp != record(720, node).d_settemp;
    EXPECT_TRUE(softened);

    // Columns 1 and 4 of the weather are now in degC and m/s.
    EXPECT_EQ(weather->i_unit[0], 33);
    EXPECT_EQ(weather->i_unit[3], 27);
    EXPECT_NEAR(weather->x_data[100][3], 6.7 * 0.44704, 1e-5);
}

TEST_F(TemperatureRunTest, ThreeUnstableRunsLeaveSixtySeconds) {
    base_diffusivity(5.0e-6);  // unstable at 120, 90 and 75 s, stable at 60 s
    const auto folder = debug_into_folder();
    double dt = 120.0;
    ASSERT_EQ(run_early_age(dt), 1) << message() << " in " << trail();
    EXPECT_EQ(dt, 60.0);
    const std::string text = ovtest::readFile(folder / "0tmp_drv.txt");
    for (int32_t r : {1, 2, 3})
        EXPECT_NE(text.find("repetition number:     " + std::to_string(r)), std::string::npos) << r;
    EXPECT_EQ(text.find("repetition number:     4"), std::string::npos);
    EXPECT_NE(text.find("unstable due to diffusivity check"), std::string::npos);
    EXPECT_NE(text.find("*** exit with no error "), std::string::npos);
    // The run's own debug file of the last run.
    const std::string cal = ovtest::readFile(folder / "0tmp_cal.txt");
    EXPECT_NE(cal.find("*** layer info ***"), std::string::npos);
    EXPECT_NE(cal.find("d_timeincr_sec =      60.00"), std::string::npos);
    // Every stored record is followed by the node table.
    EXPECT_NE(cal.find(">>> i_time_inc     =     2280 of     6606"), std::string::npos);
    EXPECT_NE(cal.find("*** nodal info ***\nNode   Coord    Equiage   Temptr"), std::string::npos);
    EXPECT_NE(cal.find("*** ini nodal temperatures - updated with user ini temps ***"), std::string::npos);
}

TEST_F(TemperatureRunTest, StillUnstableAtFifteenSecondsFails) {
    base_diffusivity(1.0e-4);
    double dt = 120.0;
    EXPECT_EQ(run_early_age(dt), 3);
    EXPECT_EQ(message(), "d_timeincr_sec < 15.d0 during iterations");
    EXPECT_EQ(orf_err_state().code, 101);
    EXPECT_EQ(orf_err_state().severity, 2);
    EXPECT_EQ(trail(), "tmp_drv");
    EXPECT_EQ(dt, 15.0);

    // An increment above 300 s fails at its first instability.
    ERRHNDLR_INI();
    dt = 400.0;
    EXPECT_EQ(run_early_age(dt), 3);
    EXPECT_EQ(message(), "d_timeincr_sec < 15.d0 during iterations");
    EXPECT_EQ(dt, 400.0);
}

TEST_F(TemperatureRunTest, OtherFailuresEndTheDriverWithTheirTrail) {
    lyrgrp[0].t_geolyr[0].t_therm.i_emiscnst_flg = 7;
    double dt = 120.0;
    EXPECT_EQ(run_early_age(dt), 3);
    EXPECT_EQ(message(), "i_emiscnst_flg is undefined");
    EXPECT_EQ(trail(), "irradiation_heatflux/boundary_conditions/tmp_cal/tmp_drv");
    EXPECT_EQ(dt, 120.0);
}

TEST_F(TemperatureRunTest, UndefinedDebugIndexFailsBeforeTheWeatherIsConverted) {
    gen.i_dbug_prt = 0;
    const float air = weather->x_data[10][0];
    double dt = 120.0;
    EXPECT_EQ(run_early_age(dt), 3);
    EXPECT_EQ(message(), "undefined t_gen%i_dbug_prt index");
    EXPECT_EQ(trail(), "tmp_drv");
    EXPECT_EQ(weather->i_unit[0], 35);
    EXPECT_EQ(weather->x_data[10][0], air);
}

TEST_F(TemperatureRunTest, ColumnsInModelUnitsStayAndTheBoundarySeriesArePrepared) {
    for (int32_t h = 0; h < kTmpHourlyRows; ++h) {
        weather->x_data[h][0] = 20.0f;
        weather->x_data[h][3] = 2.0f;
    }
    weather->i_unit[0] = 33;
    weather->i_unit[3] = 27;
    double dt = 120.0;
    ASSERT_EQ(run_early_age(dt), 1) << message();
    EXPECT_EQ(weather->x_data[5][0], 20.0f);
    EXPECT_EQ(weather->x_data[5][3], 2.0f);
    const TmpState& s = engine_context().temperature;
    EXPECT_NEAR(s.d_airtemp_degr[5], (20.0 + 273.15) * 1.8, 1e-3);
    EXPECT_NEAR(s.d_windspd_mph[5], 2.0 / 0.44704, 1e-4);
}

TEST_F(TemperatureRunTest, KindTwoStoresNothing) {
    double dt = 120.0;
    // A kind-1 run first, so that clearing is seen.
    ASSERT_EQ(run_early_age(dt), 1);
    ASSERT_NE(history->d_rechour[720], 0.0);
    ASSERT_EQ(run_driver(kTmpEarlyAgeNoStore, placement_day(), dt), 1) << message();
    for (double hour : history->d_rechour) ASSERT_EQ(hour, 0.0);
    EXPECT_EQ(history->t_recnode[720][0].d_temptr, 0.0);
    EXPECT_EQ(snapshots->d_rechour[0], 0.0);
    EXPECT_GT(d_avgsettemp, 0.0);
}

TEST_F(TemperatureRunTest, LongTermDayStoresEachSnapshotOnce) {
    for (int32_t day : {1, 2, 3, 200, 365}) {
        SCOPED_TRACE(day);
        engine_context().reset();
        ERRHNDLR_INI();
        double dt = 120.0;
        ASSERT_EQ(run_driver(kTmpLongTermDay, day, dt), 1) << message() << " in " << trail();
        EXPECT_EQ(snapshots->d_rechour[0], 1.0);
        EXPECT_EQ(snapshots->d_rechour[1], 7.0);
        EXPECT_EQ(snapshots->d_rechour[2], 13.0);
        EXPECT_EQ(snapshots->d_rechour[3], 19.0);
        for (int32_t j = 0; j < 4; ++j) EXPECT_NE(snapshots->t_recnode[j][0].d_temptr, 0.0) << j;
        // No early-age records, no hydration, no set temperatures.
        EXPECT_EQ(history->d_rechour[0], 0.0);
        EXPECT_EQ(snapshots->t_recnode[3][5].d_deghydr, 0.0);
        EXPECT_EQ(snapshots->t_recnode[3][5].d_settemp, 0.0);
    }
}

TEST_F(TemperatureRunTest, CalmHoursInTheCuringWindowOfTheLogarithmicFormsFinish) {
    for (int32_t method : {6, 7}) {
        SCOPED_TRACE(method);
        engine_context().reset();
        ERRHNDLR_INI();
        auto fresh = sample_weather();
        for (int32_t h = 0; h < kTmpHourlyRows; ++h) fresh->x_data[h][3] = 0.0f;
        weather = std::move(fresh);
        cnstr.i_curetype = method;
        double dt = 120.0;
        ASSERT_EQ(run_early_age(dt), 1) << message() << " in " << trail();
        EXPECT_EQ(dt, 120.0);
        EXPECT_TRUE(std::isfinite(history->t_recnode[720][0].d_temptr));
        EXPECT_GT(history->t_recnode[100][0].d_convcoef, 0.0);
    }
}

}  // namespace
}  // namespace orfkv3::testing
