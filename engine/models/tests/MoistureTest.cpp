#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/tests/TestFolder.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ov_moist.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

// A slab on an unbound base (type 8, USC class 1) over a USC class 24 subgrade, paved shoulder
// (type 2), TMI 0, a year whose rainfall is 5 in every month but January (0) and February (10).
class Moisture : public testing::ModelTest {
public:
    general gen{};
    int32_t shoulder = 2;
    std::array<subbase_subgrade, 5> soils{};
    slab_support support{};
    enviroment_info env{};
    monthly_weatherdata monthly{};
    std::vector<double> sbmois, sgmois, sbsuct, sgsuct;

    void SetUp() override {
        testing::ModelTest::SetUp();
        gen = {};
        shoulder = 2;
        soils = {};
        support = {};
        env = {};
        monthly = {};
        std::memset(gen.c_path, ' ', sizeof gen.c_path);
        gen.i_dbug_prt = 1;
        support.i_layertype = 8;
        soils[0].i_classidx = 2;
        soils[0].i_uscidx = 1;
        soils[1].i_classidx = 2;
        soils[1].i_uscidx = 24;
        env.i_leapyrflg = 2;
        set_rainfall({0, 10, 7, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    }
    void set_rainfall(std::array<float, 12> r) {
        for (int m = 0; m < 12; ++m) monthly.x_data[m][6] = r[m];
    }
    void run() {
        for (auto* v : {&sbmois, &sgmois, &sbsuct, &sgsuct}) v->assign(hourly_weather_rows, -7.0);
        MOISTSBSG_DRV(gen, shoulder, soils, support, env, monthly, hourly_series(sbmois.data(), hourly_weather_rows),
                      hourly_series(sgmois.data(), hourly_weather_rows),
                      hourly_series(sbsuct.data(), hourly_weather_rows),
                      hourly_series(sgsuct.data(), hourly_weather_rows));
    }
    // The first hour (0-based index) of a month of the 366-day year.
    static std::size_t first_hour(int month) {
        const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::size_t hour = 0;
        for (int m = 0; m < month; ++m) hour += static_cast<std::size_t>(days[m]) * 24;
        return hour;
    }
    static bool all_equal(const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [&](double x) { return x == v.front(); });
    }
    static bool all_zero(const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return x == 0.0; });
    }
};

TEST_F(Moisture, EqualRainfallGivesTheReferenceSuctionAllYear) {
    set_rainfall({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    run();
    ASSERT_FALSE(ORF_ERR());
    for (const auto* v : {&sbmois, &sgmois, &sbsuct, &sgsuct}) EXPECT_TRUE(all_equal(*v));
    EXPECT_EQ(sbsuct[0], widened(1.86f));  // F 5 at TMI above -12.5
    EXPECT_EQ(sgsuct[0], widened(2.46f));  // F 30 at TMI above -0.5
    EXPECT_NEAR(sbmois[0], 7.870270137912259, 1e-12);
    EXPECT_NEAR(sgmois[0], 9.01894747187226, 1e-12);
}

TEST_F(Moisture, RainfallMovesTheSuctionAboutTheReference) {
    // Paved shoulder: amplitude 0.25. January (driest) +0.25, February (wettest) -0.25, March
    // with 7 in -0.1.
    run();
    ASSERT_FALSE(ORF_ERR());
    const double h0 = widened(1.86f);
    EXPECT_NEAR(sbsuct[first_hour(0)], h0 + 0.25, 1e-12);
    EXPECT_NEAR(sbsuct[first_hour(1)], h0 - 0.25, 1e-12);
    EXPECT_NEAR(sbsuct[first_hour(2)], h0 - 0.1, 1e-12);
    // The moisture of each branch of the soil's relation (group 1: a 8, b 8.2, pivot 1.8).
    EXPECT_NEAR(sbmois[first_hour(0)], 7.329729604337929, 1e-12);  // above the pivot
    EXPECT_NEAR(sbmois[first_hour(1)], 8.200000002980232, 1e-12);  // the cap at low suction
    EXPECT_NEAR(sbmois[first_hour(2)], 8.099999850988379, 1e-12);  // between cap and pivot

    // No paved shoulder (type 1): twice the variation.
    const std::vector<double> paved = sbsuct;
    shoulder = 1;
    run();
    ASSERT_FALSE(ORF_ERR());
    for (int m = 0; m < 12; ++m) EXPECT_NEAR(sbsuct[first_hour(m)] - h0, 2.0 * (paved[first_hour(m)] - h0), 1e-12) << m;
    EXPECT_NEAR(sgmois[first_hour(1)], 10.176842175692402, 1e-12);
    EXPECT_NEAR(sgmois[first_hour(2)], 9.482105353400316, 1e-12);
    // Shoulder types 3 and 4 are paved.
    for (int32_t type : {3, 4}) {
        shoulder = type;
        run();
        EXPECT_EQ(sbsuct, paved);
    }
}

TEST_F(Moisture, BoundBaseIsAUscClass31) {
    set_rainfall({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    support.i_layertype = 5;
    run();
    ASSERT_FALSE(ORF_ERR());
    EXPECT_EQ(sbsuct[0], widened(3.4f));
    EXPECT_NEAR(sbmois[0], 18.26, 0.005);
    EXPECT_NEAR(sbmois[0], 18.260869114520634, 1e-12);
}

TEST_F(Moisture, SubgradeOfUscClass9TakesTheWetRelation) {
    set_rainfall({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    soils[0].i_uscidx = 9;
    soils[1].i_uscidx = 9;
    env.i_thornthwaite = -20;
    run();
    ASSERT_FALSE(ORF_ERR());
    // The subgrade as F >= 40; the same class in the base as its group's F of 10.
    EXPECT_EQ(sgsuct[0], widened(3.23f) + widened(0.043f) * 20.0);
    EXPECT_EQ(sbsuct[0], widened(2.5f) + widened(0.0251f) * 20.0);
}

TEST_F(Moisture, TheYearAlwaysHas366Days) {
    // Hour 1417 (1 March 00:00 of a common year) still takes February's values.
    run();
    ASSERT_FALSE(ORF_ERR());
    EXPECT_EQ(sbsuct[1416], sbsuct[first_hour(1)]);
    EXPECT_EQ(sbsuct[1439], sbsuct[first_hour(1)]);
    EXPECT_EQ(sbsuct[1440], sbsuct[first_hour(2)]);
    EXPECT_NE(sbsuct[1440], sbsuct[1439]);
    EXPECT_EQ(sbsuct[hourly_weather_rows - 1], sbsuct[first_hour(11)]);
}

// At an arid site the suction passes 5.5, where the moisture line reaches zero: the layer keeps
// the residual moisture of a dry soil (1.25 %), its suction stays what the climate gives, and
// the run goes on. A layer just short of that suction keeps what its line gives.
TEST_F(Moisture, ADrySiteLeavesItsLayersTheirResidualMoisture) {
    set_rainfall({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    struct Case {
        int32_t thornthwaite, layertype, subgradeUsc;
        bool baseDry, subgradeDry;
    };
    // F >= 40: reference suction 3.23 - 0.043 TMI, 5.509 at -53 and 5.724 at -58.
    const Case cases[] = {
        {-53, 1, 24, true, false},  // a bound base (USC 31, group 8) over a group 4 subgrade
        {-58, 8, 31, false, true},  // an unbound base (group 1) over a group 8 subgrade
        {-45, 1, 24, false, false},  // 5.165: the bound base keeps 2.9 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thornthwaite);
        ERRHNDLR_INI();
        env.i_thornthwaite = c.thornthwaite;
        support.i_layertype = c.layertype;
        soils[1].i_uscidx = c.subgradeUsc;
        run();
        ASSERT_FALSE(ORF_ERR()) << orf_err_state().message;
        const double h0 = widened(3.23f) - widened(0.043f) * c.thornthwaite;
        if (c.baseDry) {
            EXPECT_EQ(sbmois[0], 1.25);
            EXPECT_DOUBLE_EQ(sbsuct[0], h0);
            EXPECT_GT(sbsuct[0], 5.5);
        } else {
            EXPECT_GT(sbmois[0], 1.25);
        }
        if (c.subgradeDry) {
            EXPECT_EQ(sgmois[0], 1.25);
            EXPECT_DOUBLE_EQ(sgsuct[0], h0);
        } else {
            EXPECT_GT(sgmois[0], 1.25);
        }
        EXPECT_TRUE(all_equal(sbmois));
        EXPECT_TRUE(all_equal(sgmois));
    }
}

TEST_F(Moisture, RefusedInput) {
    struct Case {
        void (*change)(Moisture&);
        const char* message;
        const char* trail;
    };
    const Case cases[] = {
        {[](Moisture& t) { t.gen.i_dbug_prt = 0; }, "undefined t_gen%i_dbug_prt index", "moistsbsg_drv/moistsbsg_drv"},
        {[](Moisture& t) { t.shoulder = 5; }, "undefined i_shouldertype", "moistsbsg_drv"},
        {[](Moisture& t) { t.support.i_layertype = 11; }, "undefined t_suprt%i_layertype", "moistsbsg_drv"},
        {[](Moisture& t) { t.soils[0].i_classidx = 3; }, "soil class idx_classusr is not supported now",
         "moistsbsg_drv"},
        {[](Moisture& t) { t.soils[1].i_classidx = 4; }, "t_sbsg(idx_sbsginst_sg)%i_classidx", "moistsbsg_drv"},
        {[](Moisture& t) {
             t.soils[1].i_classidx = 1;
             t.soils[1].i_aashtoidx = 13;
         },
         "aashto index is not correct", "aashto_2_usc/moistsbsg_drv"},
        {[](Moisture& t) { t.soils[1].i_uscidx = 42; }, "org aashto index is not correct",
         "assign_soil_prop/sbsg_moist"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(*this);
        run();
        expect_failure(c.message, c.trail);
        for (const auto* v : {&sbmois, &sgmois, &sbsuct, &sgsuct}) EXPECT_TRUE(all_zero(*v)) << c.message;
    }
}

TEST_F(Moisture, MonthlyModelRefusesAnUndefinedShoulderIndex) {
    const std::array<double, 12> rain{};
    std::array<double, 12> a{}, b{}, c{}, d{};
    MOIST_SBSG(gen, 3, 1, 24, 0.0, rain, a, b, c, d);
    expect_failure("ib_pavedshoulder is undefined", "cal_var_suction/sbsg_moist");
}

TEST_F(Moisture, DebugFilesForIndex3) {
    const std::filesystem::path folder = debug::test_support::test_folder("moist");
    const std::string path = folder.string() + "/";
    std::memcpy(gen.c_path, path.data(), path.size());
    gen.i_dbug_prt = 2;
    run();
    ASSERT_FALSE(ORF_ERR());
    EXPECT_FALSE(std::filesystem::exists(folder / "0moistsbsg_drv.txt"));
    gen.i_dbug_prt = 3;
    run();
    ASSERT_FALSE(ORF_ERR());
    for (const char* name : {"0moistsbsg_drv.txt", "0sbsg_moist.txt"}) {
        const std::string text = debug::test_support::read_text(folder / name);
        EXPECT_NE(text.find("*** exit with no error"), std::string::npos) << name;
    }
    shoulder = 9;
    run();
    const std::string text = debug::test_support::read_text(folder / "0moistsbsg_drv.txt");
    EXPECT_NE(text.find("*** current sub exits with error"), std::string::npos);
    debug::CLOSE_ALL_UNITS();
}

}  // namespace
}  // namespace orfkv3
