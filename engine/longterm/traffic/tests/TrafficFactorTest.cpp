/*
 * Checks the multiplier that TRAFFIC_FACTOR writes for a year, season and time block, and the
 * error it logs when it refuses its input. The fixture starts from annual spectra in year 1 with
 * growth function 1 at 4 %, and the tests change single fields before calling factor(). Annual
 * spectra in the first year give 1/16, so most expectations are 0.0625 times a growth multiplier.
 * The error state outlives a call, so it is reset before each test and after each expected
 * refusal.
 */
#include "engine/longterm/traffic/TrafficFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {
namespace {

class TrafficFactor : public ::testing::Test {
protected:
    void SetUp() override {
        ERRHNDLR_INI();
        info.i_curyear = 1;
        info.i_curseason = 1;
        info.i_curtimeidx = 1;
        loading.i_trfldspflg = 2;
        loading.i_spectramonth = 1;
        loading.t_growth.i_growthfunction = 1;
        loading.t_growth.x_growthrate = 4.0f;
    }

    double factor() {
        // The start value of -1 shows that a refusal really writes 0 rather than leaving the
        // output untouched.
        double f = -1.0;
        TRAFFIC_FACTOR(info, loading, env, f);
        return f;
    }

    void expect_failure(const std::string& text) {
        EXPECT_EQ(factor(), 0.0);
        EXPECT_TRUE(ORF_ERR());
        const error_state& e = orf_err_state();
        EXPECT_EQ(std::string(trimmed(e.message)), text);
        EXPECT_EQ(std::string(trimmed(e.trail)), "traffic_factor");
        EXPECT_EQ(e.code, 101);
        EXPECT_EQ(e.severity, 2);
        // Clears the logged error so that several refusals can follow one another in a test.
        ERRHNDLR_INI();
    }

    void logistic(float period, float final_percent, float x0, float rate) {
        // The record takes the rate before the final percentage and x0, unlike the parameters of
        // this helper.
        loading.t_growth = {3, period, rate, final_percent, x0};
    }

    lt_analysis_info info{};
    traffic_loading loading{};
    enviroment_info env{};
};

TEST_F(TrafficFactor, AnnualSpectraInTheFirstYearWhateverTheRateOrBlock) {
    for (int season = 1; season <= 4; ++season)
        for (int block = 1; block <= 4; ++block) {
            info.i_curseason = season;
            info.i_curtimeidx = block;
            EXPECT_NEAR(factor(), 0.0625, 1e-15) << season << " " << block;
        }
    loading.t_growth.x_growthrate = 50.0f;
    EXPECT_NEAR(factor(), 0.0625, 1e-15);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(TrafficFactor, GrowthOverTheYears) {
    loading.t_growth.i_growthfunction = 2;
    loading.t_growth.x_growthrate = 3.0f;
    info.i_curyear = 11;
    // Year 11 has ten years of growth behind it: 0.0625 x 1.03^10 for function 2, and 0.0625 x 1.3
    // for function 1 below.
    EXPECT_NEAR(factor(), 0.0839948, 5e-8);
    EXPECT_NEAR(factor(), 0.0625 * std::pow(1.0 + static_cast<double>(3.0f) * 0.01, 10.0), 1e-15);

    loading.t_growth.i_growthfunction = 1;
    EXPECT_NEAR(factor(), 0.0625 * (1.0 + 10 * 0.03), 1e-9);
}

TEST_F(TrafficFactor, DailySpectraTakeTheDaysOfTheirMonth) {
    loading.i_trfldspflg = 1;
    loading.i_spectramonth = 2;
    // Days of the month times 12/16: 28 gives 21, 31 gives 23.25 and 30 gives 22.5.
    EXPECT_NEAR(factor(), 21.0, 1e-12);
    loading.i_spectramonth = 1;
    EXPECT_NEAR(factor(), 23.25, 1e-12);
    loading.i_spectramonth = 4;
    EXPECT_NEAR(factor(), 22.5, 1e-12);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(TrafficFactor, LogisticGrowthRisesAlongTheSCurveToTheFinalValue) {
    logistic(20.0f, 200.0f, 10.0f, 30.0f);
    const double f = 0.0625;
    info.i_curyear = 1;
    EXPECT_NEAR(factor(), f, 1e-15);
    info.i_curyear = 20;
    EXPECT_NEAR(factor(), 2.0 * f, 1e-15);
    // Past the period the multiplier stays at the final 200 %.
    for (int year : {21, 30, 50}) {
        info.i_curyear = year;
        EXPECT_DOUBLE_EQ(factor(), 2.0 * f) << year;
    }
    info.i_curyear = 10;
    // Year 10 lies 9 years after the first and 10 before the last, so the curve is close to, but
    // not exactly at, half of its rise; the 0.6 % allows for that.
    EXPECT_NEAR(factor() / (1.5 * f), 1.0, 0.006);
    double last = 0.0;
    for (int year = 1; year <= 20; ++year) {
        info.i_curyear = year;
        const double now = factor();
        EXPECT_GT(now, last) << year;
        last = now;
    }
}

TEST_F(TrafficFactor, LogisticPeriodRoundsHalvesAwayFromZero) {
    // The period of 19.5 counts as 20 when choosing between curve and final value, so year 20 is
    // still computed from the curve and year 21 is the first to take the final value.
    logistic(19.5f, 200.0f, 10.0f, 30.0f);
    info.i_curyear = 20;
    const double at20 = factor();
    EXPECT_GT(at20, 2.0 * 0.0625);  // still on the curve, beyond its value at 19.5 years
    info.i_curyear = 21;
    EXPECT_DOUBLE_EQ(factor(), 0.0625 * 2.0);
}

TEST_F(TrafficFactor, ACurveWithoutSpanKeepsTheMultiplierAtOne) {
    // A final value of 100 % equals the start, so there is no rise to spread over the years.
    logistic(20.0f, 100.0f, 10.0f, 30.0f);
    for (int year : {1, 10, 20, 21, 40}) {
        info.i_curyear = year;
        EXPECT_DOUBLE_EQ(factor(), 0.0625) << year;
    }
    // With a period of 1 the curve starts and ends in the same year: year 1 keeps 1 and year 2
    // already takes the final 1.5.
    logistic(1.0f, 150.0f, 10.0f, 30.0f);
    info.i_curyear = 1;
    EXPECT_DOUBLE_EQ(factor(), 0.0625);
    info.i_curyear = 2;
    EXPECT_DOUBLE_EQ(factor(), 0.0625 * 1.5);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(TrafficFactor, RefusalsInTheirOrder) {
    loading.i_trfldspflg = 3;
    // The block is wrong as well, so the message shows that the spectra flag is tested first. The
    // %i is expected literally in the text.
    info.i_curtimeidx = 5;
    expect_failure("dt_trfld%i_trfldspflg is not within range");

    loading.i_trfldspflg = 1;
    loading.i_spectramonth = 13;
    expect_failure("i_spectramonth < 1 .or. i_spectramonth > 12");
    loading.i_spectramonth = 0;
    expect_failure("i_spectramonth < 1 .or. i_spectramonth > 12");

    // Annual spectra do not read the month.
    loading.i_trfldspflg = 2;
    loading.i_spectramonth = 13;
    info.i_curtimeidx = 1;
    EXPECT_NEAR(factor(), 0.0625, 1e-15);
    EXPECT_FALSE(ORF_ERR());

    info.i_curtimeidx = 5;
    // Two faults again: the time index must be reported before the growth function.
    loading.t_growth.i_growthfunction = 4;
    expect_failure("i_timeidx is not within range");
    info.i_curtimeidx = 0;
    expect_failure("i_timeidx is not within range");

    info.i_curtimeidx = 4;
    expect_failure("t_trf%i_growthfunction is not within range");
    loading.t_growth.i_growthfunction = 0;
    expect_failure("t_trf%i_growthfunction is not within range");

    loading.t_growth.i_growthfunction = 1;
    info.i_curseason = 5;
    expect_failure("i_curseason is not within range");
}

}  // namespace
}  // namespace orfkv3
