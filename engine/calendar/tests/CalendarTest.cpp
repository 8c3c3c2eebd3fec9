/*
 * Holds the calendar rules to worked numbers: the month table, the two hour wraps, the start row
 * of an early-age window and the step over the 29 February slot. The last test joins the two row
 * rules as a window reader would, taking the start row first and then moving each row of the
 * window.
 */
#include "engine/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <vector>

namespace orfkv3::calendar {
namespace {

TEST(Calendar, MonthTableIsACommonYear) {
    EXPECT_EQ(std::accumulate(std::begin(i_lengthmonths), std::end(i_lengthmonths), 0), 365);
    EXPECT_EQ(i_lengthmonths[1], 28);
}

struct WrapCase {
    std::int32_t leap;
    std::int32_t hour;
    std::int32_t expected;
};

TEST(Calendar, EngineWrapUsesTheYearOfTheLeapFlag) {
    // Hour 0 gives -1 mod 8760, lifted to 8759, plus 1, which is 8760. Flag 2 counts as a common
    // year, so hour 8770 becomes 10. INT_MIN and INT_MAX would expose a subtraction or a sum done
    // in 32 bits.
    const WrapCase cases[] = {{0, 1, 1},      {0, 8760, 8760},  {0, 8761, 1},       {0, 17521, 1},     {0, 0, 8760},
                              {0, -1, 8759},  {0, -8760, 8760}, {1, 8784, 8784},    {1, 8785, 1},      {1, 0, 8760},
                              {1, -24, 8736}, {2, 8770, 10},    {0, INT_MIN, 4072}, {1, INT_MAX, 6463}};
    for (const auto& c : cases) {
        EXPECT_EQ(CORRECT_HOUROFYEAR(c.leap, c.hour), c.expected) << c.leap << " " << c.hour;
    }
}

TEST(Calendar, MarshallerWrapAlwaysUses8784) {
    // Hour 8761 stays as it is here, while the engine's wrap turns it into 1 in a common year.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 8784}, {8785, 1},    {-1, 8783},  {17569, 1},
                                                           {1, 1},    {8784, 8784}, {8761, 8761}};
    for (const auto& [hour, expected] : cases) {
        EXPECT_EQ(CorrectHourOfYear(hour), expected) << hour;
    }
}

struct StartCase {
    std::int32_t dayOfYear;
    std::int32_t hour;
    bool leap;
    std::int32_t expected;
};

TEST(Calendar, EarlyAgeStartRowCountsFromTheFirstHourAndSkipsTheLeapSlotInCommonYears) {
    // Hour 24 counts as 0 of the same date, so day 365 gives 364 x 24 + 0 - 1 + 24 = 8759.
    const StartCase cases[] = {{69, 8, false, 1663},  // 10 March of a common year: 68 days x 24 + 8 - 1 + 24
                               {70, 8, true, 1663},   // 10 March of a leap year
                               {1, 1, false, 0},       {1, 24, false, -1},
                               {1, 0, true, -1},       {59, 1, false, 1392},  // 28 February of a common year
                               {60, 1, false, 1440},  // 1 March of a common year reads the 1 March rows
                               {60, 1, true, 1416},   // 29 February of a leap year
                               {365, 24, false, 8759}, {366, 23, true, 8782}};
    for (const auto& c : cases)
        EXPECT_EQ(EarlyAgeStartRow(c.dayOfYear, c.hour, c.leap), c.expected) << c.dayOfYear << " " << c.hour;
}

TEST(Calendar, AWindowThroughTheLeapSlotOfACommonYearShowsTheFirstOfMarchTwice) {
    // 28 February, hour 1, of a common year: the 73 rows the window reads.
    const std::int32_t start = EarlyAgeStartRow(59, 1, false);
    std::vector<std::int32_t> rows;
    // Offsets 24 to 47 fall on rows 1416 to 1439 and are moved by 24; offsets 48 to 71 reach rows
    // 1440 to 1463 unaided, hence the repeat.
    for (std::int32_t i = 0; i <= 72; ++i) rows.push_back(SkipLeapDaySlot(start + i, false));
    for (std::int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)], 1392 + i);
        EXPECT_EQ(rows[static_cast<std::size_t>(24 + i)], 1440 + i);
        EXPECT_EQ(rows[static_cast<std::size_t>(48 + i)], 1440 + i);
    }
    EXPECT_EQ(rows[72], 1464);
    // Leap years and rows elsewhere are left alone.
    for (std::int32_t r : {1415, 1416, 1439, 1440}) EXPECT_EQ(SkipLeapDaySlot(r, true), r);
    // Row -1 comes back unchanged: bringing it into the table is left to the caller.
    for (std::int32_t r : {-1, 0, 1415, 1440, 8783}) EXPECT_EQ(SkipLeapDaySlot(r, false), r);
}

}  // namespace
}  // namespace orfkv3::calendar
