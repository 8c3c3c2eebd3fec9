/*
 * Checks the shared routines against worked values, at the edges of their ranges and for the
 * errors they record. The frost tests build their series with year_with_frost, whose spells of
 * cold days make the expected index and cycle count easy to work out by hand. The seasonal tests
 * give every month its own power of two, so that a sum shows which months went into it. Outputs
 * often start from a value the routine cannot return, which exposes one that was not written.
 * Where a test provokes several failures, it resets the error state between them.
 */
#include "engine/longterm/util/ORF_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3 {
namespace {

using OrfUtil = testing::MathTest;

constexpr int32_t kLeapHours = 8784;

TEST_F(OrfUtil, ReliabilityFactorOfTheDesignLevels) {
    struct Case {
        int32_t surface, flag;
        double level, factor;
    };
    // A level of 50 gives a quantile of 0 and so a factor of 1 whatever the deviation. The last
    // row shows that a flag other than 1, here 7, counts as no traffic variance: 10^(2.3263 x
    // 0.34) = 6.1796, as with flag 0.
    const Case cases[] = {
        {2, 1, 50.0, 1.0},    {1, 0, 50.0, 1.0},    {1, 1, 50.0, 1.0},    {2, 1, 90.0, 3.1609},
        {2, 1, 95.0, 4.3802}, {2, 1, 99.0, 8.0775}, {2, 0, 99.0, 6.1796}, {2, 7, 99.0, 6.1796},
    };
    for (const Case& c : cases) {
        double factor = -1.0;
        RELIAB_FACTOR(c.surface, c.flag, c.level, factor);
        EXPECT_NEAR(factor, c.factor, 5e-5) << c.surface << "/" << c.flag << "/" << c.level;
        EXPECT_FALSE(ORF_ERR());
    }
    // Flexible pavements carry the larger deviation: 10^(2.326348 x 0.49) at 99 %.
    double flexible = 0.0;
    RELIAB_FACTOR(1, 1, 99.0, flexible);
    EXPECT_NEAR(flexible, std::pow(10.0, 2.3263478740408408 * 0.49), 1e-9);
}

TEST_F(OrfUtil, ReliabilityFactorOfAnUnknownSurfaceIsZero) {
    double factor = -1.0;
    RELIAB_FACTOR(3, 1, 90.0, factor);
    EXPECT_EQ(factor, 0.0);
    expect_failure("incorrect i_pvmntsurf", 101, "reliab_factor");
}

TEST_F(OrfUtil, ReliabilityLevelOutsideTheOpenRangeIsAnErrorNeverNaN) {
    for (double level : {0.0, 100.0, -5.0, 150.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Each level has to raise the error itself, not inherit it from the one before.
        ERRHNDLR_INI();
        double factor = -1.0;
        RELIAB_FACTOR(2, 1, level, factor);
        EXPECT_EQ(factor, 0.0) << level;
        expect_failure("reliability level must lie strictly between 0 and 100 percent", 101, "reliab_factor");
    }
}

// A year of hourly temperatures, all at `warm`, with the given days (1-based) set to `cold`
// in the hours first to last of each day (1 to 24).
std::vector<double> year_with_frost(std::vector<std::pair<int32_t, int32_t>> spells, int32_t first = 1,
                                    int32_t last = 24, double warm = 5.0, double cold = -3.0) {
    // The series has the length of a leap year whatever the test; the routines leave the surplus
    // hours unread in a common year.
    std::vector<double> t(kLeapHours, warm);
    for (auto [from, to] : spells)
        for (int32_t d = from; d <= to; ++d)
            for (int32_t h = first; h <= last; ++h) t[static_cast<std::size_t>(24 * (d - 1) + h - 1)] = cold;
    return t;
}

TEST_F(OrfUtil, FreezingIndexSumsTheDailyMinimaBelowZero) {
    double index = -1.0;
    FREEZE_INDEX(0, year_with_frost({}), index);
    EXPECT_EQ(index, 0.0);

    FREEZE_INDEX(0, std::vector<double>(kLeapHours, -2.0), index);
    // 365 days of 2 degrees; the 366th day in the series adds nothing.
    EXPECT_DOUBLE_EQ(index, 730.0);

    // Days 50 to 60 at -3: 11 days of 3 degrees.
    FREEZE_INDEX(0, year_with_frost({{50, 60}}), index);
    EXPECT_DOUBLE_EQ(index, 33.0);

    // Frost only in a day's 24th hour, or only on the 366th day of a leap year, does not count.
    FREEZE_INDEX(0, year_with_frost({{1, 365}}, 24, 24), index);
    EXPECT_EQ(index, 0.0);
    FREEZE_INDEX(1, year_with_frost({{366, 366}}), index);
    EXPECT_EQ(index, 0.0);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(OrfUtil, FreezeThawCyclesCountSignChangesLessOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> spells;
        int32_t first, last, leap, cycles;
    };
    // A spell of whole days gives one crossing, not two: at its end the 24-hour window still opens
    // with the cold last hour of the spell, so the thaw shows no change of sign. Frost in hours 3
    // to 6 leaves that last hour warm, so both ends of the spell count, and 2 - 1 = 1.
    const Case cases[] = {
        {"no frost", {}, 1, 24, 0, 0},
        {"frozen year", {{1, 366}}, 1, 24, 0, 0},
        {"one spell", {{50, 60}}, 1, 24, 0, 0},
        {"two spells", {{50, 60}, {100, 110}}, 1, 24, 0, 1},
        {"frost in hours 3 to 6", {{50, 60}}, 3, 6, 0, 1},
        // The 366th day is seen only in a leap year.
        {"spell and day 366, leap", {{50, 60}, {366, 366}}, 1, 24, 1, 1},
        {"spell and day 366, common", {{50, 60}, {366, 366}}, 1, 24, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t cycles = -7;
        FREEZETHAW_CYCLES(c.leap, year_with_frost(c.spells, c.first, c.last), cycles);
        EXPECT_EQ(cycles, c.cycles) << c.what;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(OrfUtil, FreezeRoutinesReadAColumnOfTheHourlyWeather) {
    // Column 1 of rows of eight values, as the hourly weather record holds them.
    const std::vector<double> column = year_with_frost({{50, 60}, {100, 110}});
    // The other seven columns hold 99, so a read that ignored the stride would show. Its 8759
    // values would come from the first 1095 rows, before day 50 starts at hour 1177, and the index
    // would be 0 instead of 2 x 11 x 3 = 66.
    std::vector<double> rows(column.size() * 8, 99.0);
    for (std::size_t h = 0; h < column.size(); ++h) rows[h * 8] = column[h];
    const strided_array<const double> section(rows.data(), column.size(), 8);
    int32_t cycles = 0;
    double index = 0.0;
    FREEZETHAW_CYCLES(0, section, cycles);
    FREEZE_INDEX(0, section, index);
    EXPECT_EQ(cycles, 1);
    EXPECT_DOUBLE_EQ(index, 66.0);
}

TEST_F(OrfUtil, FreezeRoutinesRefuseASeriesShorterThanTheYear) {
    // The last hour each reads is 8759 in a common year (both) and 8783 in a leap year (cycles).
    std::vector<double> common(8759, -1.0);
    double index = -1.0;
    int32_t cycles = -1;
    // The leap flag does not lengthen what FREEZE_INDEX reads, so 8759 hours are enough here too.
    FREEZE_INDEX(1, common, index);
    FREEZETHAW_CYCLES(0, common, cycles);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_DOUBLE_EQ(index, 365.0);

    const std::vector<double> shortSeries(8758, -1.0);
    FREEZE_INDEX(0, shortSeries, index);
    EXPECT_EQ(index, 0.0);
    expect_failure("hourly temperature series is shorter than the hours of the year", 101, "freeze_index");

    // The failure of freeze_index must go first, or the trail would not be that of
    // freezethaw_cycles alone. The 8759 hours accepted above for a common year are too few for the
    // 8783 of a leap year.
    ERRHNDLR_INI();
    FREEZETHAW_CYCLES(1, common, cycles);
    EXPECT_EQ(cycles, 0);
    expect_failure("hourly temperature series is shorter than the hours of the year", 101, "freezethaw_cycles");
}

TEST_F(OrfUtil, MonthOfADayOfTheYear) {
    // The pairs stand on both sides of month ends: January ends with day 30 and February with day
    // 58, counted from 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},  {30, 1},   {31, 2},   {58, 2},   {59, 3}, {89, 3},
                                                 {90, 4}, {333, 11}, {334, 12}, {364, 12}, {-5, 1}};
    for (auto [day, month] : cases) EXPECT_EQ(DATE_TO_MONTH(day), month) << day;
    EXPECT_FALSE(ORF_ERR());

    DATE_TO_MONTH(365);
    expect_failure("cannot define month for current date", 101, "date_to_month");
}

class SeasonalSums : public OrfUtil {
protected:
    // Month m holds 2^(m - 1), so every sum names its months.
    SeasonalSums() {
        for (int m = 0; m < 12; ++m) monthly[m] = std::ldexp(1.0, m);
    }
    enviroment_info env{};
    double monthly[12];
    // Starts at -1, so a 0 in a test was written by the routine.
    double seasonal[4] = {-1, -1, -1, -1};

    // Fills the begin and end days in season order. The record is indexed for four seasons, so no
    // more than four pairs may be given.
    void seasons(std::initializer_list<std::pair<int32_t, int32_t>> bounds) {
        int s = 0;
        for (auto [begin, end] : bounds) {
            env.i_seasonbgn[s] = begin;
            env.i_seasonend[s] = end;
            ++s;
        }
    }
    static double months(std::initializer_list<int> list) {
        double sum = 0;
        for (int m : list) sum += std::ldexp(1.0, m - 1);
        return sum;
    }
};

TEST_F(SeasonalSums, SumTheMonthsFromBeginUpToTheEndMonth) {
    // The look-ups give months 4 to 6, 12 to 2, 7 to 10 and 1 to 1. Day 273 already belongs to
    // month 10, which is why the third season includes month 9.
    seasons({{90, 180}, {334, 58}, {181, 273}, {10, 20}});
    MONTHLY_TO_SEASONAL(env, monthly, seasonal);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(seasonal[0], months({4, 5}));
    EXPECT_EQ(seasonal[1], months({12, 1}));
    EXPECT_EQ(seasonal[2], months({7, 8, 9}));
    // Begin and end in one month: the whole year.
    EXPECT_EQ(seasonal[3], 4095.0);
}

TEST_F(SeasonalSums, AMonthLookUpErrorLeavesTheLaterSeasonsZero) {
    // The third season's begin day is valid and its end day is not, so the routine stops before it
    // stores that sum.
    seasons({{90, 180}, {334, 58}, {181, 400}, {10, 20}});
    MONTHLY_TO_SEASONAL(env, monthly, seasonal);
    expect_failure("cannot define month for current date", 101, "date_to_month/monthly_to_seasonal");
    EXPECT_EQ(seasonal[0], months({4, 5}));
    EXPECT_EQ(seasonal[1], months({12, 1}));
    EXPECT_EQ(seasonal[2], 0.0);
    EXPECT_EQ(seasonal[3], 0.0);
}

TEST_F(SeasonalSums, AnEarlierRecoverableErrorStopsTheSums) {
    // The first look-up succeeds, but the code is still non-zero from this entry, so the routine
    // adds its name to the trail and returns before it sums a season.
    LOG_ORFERR("earlier", "earlier_routine", 104, SeverityRecoverable);
    seasons({{90, 180}, {334, 58}, {181, 273}, {10, 20}});
    MONTHLY_TO_SEASONAL(env, monthly, seasonal);
    EXPECT_EQ(trail(), "earlier_routine/monthly_to_seasonal");
    for (double s : seasonal) EXPECT_EQ(s, 0.0);
}

TEST(OrfUtilCalendar, TheModuleCarriesTheCalendarsWrapAndMonthTable) {
    EXPECT_EQ(CORRECT_HOUROFYEAR(0, 8761), 1);
    EXPECT_EQ(CORRECT_HOUROFYEAR(1, -24), 8736);
    // Comparing addresses shows that the name refers to the calendar's own table and not to a
    // copy.
    EXPECT_EQ(&i_lengthmonths[0], &calendar::i_lengthmonths[0]);
}

}  // namespace
}  // namespace orfkv3
