#include <cmath>
#include <memory>
#include <vector>

#include "engine/models/orf_tmp_types.h"
#include "engine/models/ov_moist.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using EvaporationRate = testing::ModelTest;

double rate_of(double ta, double tc, double rh, double v) {
    double rate = -7.0;
    EVAPOR_RATE(ta, tc, rh, v, rate);
    return rate;
}

TEST_F(EvaporationRate, RateFromTemperaturesHumidityAndWind) {
    // ea 2.338 kPa, ec 4.243 kPa: (4.243 - 1.169) x 0.0638 x 0.253.
    EXPECT_NEAR(rate_of(20.0, 30.0, 50.0, 0.0), 0.0496, 5e-5);
    EXPECT_NEAR(rate_of(20.0, 30.0, 50.0, 0.0), (4.242449952584747 - 0.5 * 2.338022964146756) * 0.0638 * 0.253, 1e-12);
    EXPECT_NEAR(rate_of(20.0, 30.0, 50.0, 10.0),
                (4.242449952584747 - 0.5 * 2.338022964146756) * 0.0638 * (10.0 * 0.11055 / 1.1516 + 0.253), 1e-12);
    // Saturated air at the concrete's temperature: no evaporation; a colder surface none either.
    for (double t : {0.0, 20.0, 25.0, 30.0}) EXPECT_EQ(rate_of(t, t, 100.0, 15.0), 0.0) << t;
    EXPECT_EQ(rate_of(30.0, 20.0, 100.0, 10.0), 0.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(EvaporationRate, TemperatureAtTheFormulasPole) {
    EXPECT_EQ(rate_of(-237.3, 20.0, 50.0, 0.0), 0.0);
    expect_failure("(d_temp + 237.3d0) <= epsilon(1.d0)", "evapor_param/evapor_rate");
    ERRHNDLR_INI();
    EXPECT_EQ(rate_of(20.0, -300.0, 50.0, 0.0), 0.0);
    expect_failure("(d_temp + 237.3d0) <= epsilon(1.d0)", "evapor_param/evapor_rate");
}

// A temperature history of 721 records 0.1 h apart whose top node warms by 0.1 degC a record,
// and a weather year whose air temperature (degF) rises with the row, humidity 60 %, wind 2 m/s.
class EvaporationTable : public testing::ModelTest {
protected:
    std::unique_ptr<tmp_history> history = std::make_unique<tmp_history>();
    std::unique_ptr<hourly_weatherdata> weather = std::make_unique<hourly_weatherdata>();
    construction cnstr{};
    int32_t n = -1;
    std::vector<double> winds = std::vector<double>(kEvaporWindSpeeds, -7.0);
    std::vector<double> hours = std::vector<double>(kEvaporRecords, -7.0);
    std::vector<double> actual = std::vector<double>(kEvaporRecords, -7.0);
    std::vector<double> rates = std::vector<double>(kEvaporRecords * kEvaporWindSpeeds, -7.0);

    void SetUp() override {
        testing::ModelTest::SetUp();
        for (int r = 0; r < kTmpRecords; ++r) {
            history->d_rechour[r] = 0.1 * r;
            history->t_recnode[r][0].d_temptr = 25.0 + 0.1 * r;
        }
        weather->i_unit[0] = 35;  // degF
        weather->i_unit[2] = 0;
        weather->i_unit[3] = 27;  // m/s
        for (int row = 0; row < hourly_weather_rows; ++row) {
            weather->x_data[row][0] = static_cast<float>(50.0 + 0.01 * row);
            weather->x_data[row][2] = 60.0f;
            weather->x_data[row][3] = 2.0f;
        }
        cnstr.i_cnstrhouryr = 1000;
        set_time(6.25);
    }
    void set_time(double hours_after_placement) {
        history->t_recnode[kTmpRecords - 1][0].d_settime = hours_after_placement;
    }
    void run(int32_t leap = 2) {
        EVAPOR_RATE_DRV(leap, *weather, cnstr, *history, n,
                        std::span<double, kEvaporWindSpeeds>(winds.data(), kEvaporWindSpeeds),
                        std::span<double, kEvaporRecords>(hours.data(), kEvaporRecords),
                        std::span<double, kEvaporRecords>(actual.data(), kEvaporRecords),
                        std::span<double, kEvaporRecords * kEvaporWindSpeeds>(rates.data(), rates.size()));
    }
    // The rate of record r (0-based) at wind speed v (mph) in weather row `row` (1-based); the
    // unit conversion computes in single precision, so this agrees to about 1e-9.
    double expected(int r, int row, double v) const {
        const double air = (static_cast<double>(weather->x_data[row - 1][0]) - 32.0) * 5.0 / 9.0;
        return rate_of(air, history->t_recnode[r][0].d_temptr, 60.0, v);
    }
};

TEST_F(EvaporationTable, RowsUpToTheSetTimeOfTheTopNode) {
    run();
    ASSERT_FALSE(ORF_ERR());
    ASSERT_EQ(n, 63);  // 0.0 to 6.2 h
    EXPECT_DOUBLE_EQ(hours[0], 0.0);
    EXPECT_DOUBLE_EQ(hours[62], 6.2);
    EXPECT_EQ(hours[63], -7.0);
    EXPECT_EQ(actual[63], 0.0);  // the actual rates are cleared over the whole extent
    EXPECT_EQ(actual[720], 0.0);
    const double table[7] = {0, 5, 10, 15, 20, 25, 30};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(winds[w], table[w]);
    // Hours are rounded to the nearest whole hour after placement: record 15 (1.5 h) is hour 2.
    const double mph = 2.0 / 0.44704;
    struct Row {
        int record, weatherRow;
    };
    for (const Row& row : {Row{0, 1000}, Row{4, 1000}, Row{5, 1001}, Row{14, 1001}, Row{15, 1002}, Row{62, 1006}}) {
        EXPECT_NEAR(actual[row.record], expected(row.record, row.weatherRow, mph), 1e-6) << row.record;
        for (int w = 0; w < 7; ++w)
            EXPECT_NEAR(rates[w * kEvaporRecords + row.record], expected(row.record, row.weatherRow, table[w]), 1e-6)
                << row.record << " " << w;
    }
    EXPECT_EQ(rates[63], -7.0);
}

TEST_F(EvaporationTable, HoursWrapIntoTheYear) {
    // Placed in the last hour of a common year: an hour later is 1 January.
    cnstr.i_cnstrhouryr = 8760;
    set_time(1.0);
    run(2);
    ASSERT_EQ(n, 11);
    EXPECT_NEAR(actual[0], expected(0, 8760, 2.0 / 0.44704), 1e-6);
    EXPECT_NEAR(actual[10], expected(10, 1, 2.0 / 0.44704), 1e-6);
    // In a leap year the table has 8784 hours.
    run(1);
    EXPECT_NEAR(actual[10], expected(10, 8761, 2.0 / 0.44704), 1e-6);
}

TEST_F(EvaporationTable, SetTimeBeforePlacementGivesNoRows) {
    set_time(-0.5);
    run();
    ASSERT_FALSE(ORF_ERR());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(actual[0], 0.0);
    EXPECT_EQ(rates[0], -7.0);
    EXPECT_EQ(winds[6], 30.0);
}

TEST_F(EvaporationTable, AFailedRateStopsTheTable) {
    history->t_recnode[20][0].d_temptr = -240.0;
    run();
    expect_failure("(d_temp + 237.3d0) <= epsilon(1.d0)", "evapor_param/evapor_rate/evapor_rate_drv");
    EXPECT_EQ(n, 20);
    EXPECT_GT(actual[19], 0.0);
    EXPECT_EQ(rates[0], -7.0);

    ERRHNDLR_INI();
    history->t_recnode[20][0].d_temptr = 25.0;
    weather->i_unit[3] = 33;  // a wind speed in degC cannot be converted
    run();
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(trail().substr(trail().size() - std::string("/evapor_rate_drv").size()), "/evapor_rate_drv");
}

}  // namespace
}  // namespace orfkv3
