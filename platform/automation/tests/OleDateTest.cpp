/*
 * Checks the conversion between calendar dates and serial numbers, where the whole part counts
 * days from 1899-12-30 and the fraction is the time of day. The tests build serials with
 * DateSerial and TimeSerial and take them apart again, with most weight on the places where plain
 * arithmetic goes wrong: negative serials, carries, rounding and the ends of the range.
 */
#include "platform/automation/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/automation/Variant.h"

namespace {

using namespace platform::automation;

TEST(OleDate, DayCountsFromTheZeroDate) {
    struct Case {
        int y, m, d;
        double serial;
    };
    // 1900-01-01 is 2 because it lies two days after the zero date. The last two rows are the
    // first and last dates accepted.
    const Case cases[] = {{1899, 12, 30, 0},    {1899, 12, 29, -1},   {1900, 1, 1, 2},        {2026, 12, 19, 46375},
                          {2000, 2, 29, 36585}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465}};
    for (const auto& c : cases) {
        EXPECT_EQ(DateSerial(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(Year(c.serial), c.y);
        EXPECT_EQ(Month(c.serial), c.m);
        EXPECT_EQ(Day(c.serial), c.d);
    }
}

TEST(OleDate, MonthsAndDaysCarryOver) {
    EXPECT_EQ(DateSerial(2000, 13, 1), DateSerial(2001, 1, 1));
    EXPECT_EQ(DateSerial(2000, 3, 0), DateSerial(2000, 2, 29));
    // Month 0 is December of the year before, so counting on down, month -11 is January of that
    // same year.
    EXPECT_EQ(DateSerial(2000, 0, 1), DateSerial(1999, 12, 1));
    EXPECT_EQ(DateSerial(2000, -11, 1), DateSerial(1999, 1, 1));
    EXPECT_EQ(DateSerial(2000, 1, 366), DateSerial(2000, 12, 31));
    EXPECT_DOUBLE_EQ(TimeSerial(25, 0, 0), 1 + 1.0 / 24);
    EXPECT_COM_ERROR(DateSerial(10000, 1, 1), errors::Overflow);
    // Year 99 is taken as written, not as 1999, which puts this one day before the earliest date.
    EXPECT_COM_ERROR(DateSerial(99, 12, 31), errors::Overflow);
}

TEST(OleDate, TimeOfDayAndNegativeDates) {
    double t = DateSerial(2026, 12, 19) + TimeSerial(16, 5, 7);
    EXPECT_EQ(Hour(t), 16);
    EXPECT_EQ(Minute(t), 5);
    EXPECT_EQ(Second(t), 7);
    // Before the zero date the fraction still runs forward from midnight.
    CivilDateTime c = ToCivil(-1.25);
    // The whole part -1 gives December 29 and the fraction 0.25 adds six hours to it, so -1.25 is
    // later than -1.
    EXPECT_EQ(c, (CivilDateTime{1899, 12, 29, 6, 0, 0}));
    EXPECT_EQ(FromCivil(c), -1.25);
    // A time a hair below midnight rounds to the next day.
    EXPECT_EQ(ToCivil(46375.9999999), (CivilDateTime{2026, 12, 20, 0, 0, 0}));
    EXPECT_EQ(DatePart(t), 46375);
    EXPECT_DOUBLE_EQ(TimePart(t), TimeSerial(16, 5, 7));
}

TEST(OleDate, DatesOutsideTheRangeHaveNoParts) {
    // NaN compares false with everything, so a check that only asks whether a date is below or
    // above the limits would let it through.
    for (double date : {MinDate - 1, 2958466.0, 1e300, -1e300, std::nan(""), HUGE_VAL}) {
        EXPECT_COM_ERROR(ToCivil(date), errors::Overflow);
        EXPECT_COM_ERROR(DateText(date), errors::Overflow);
        EXPECT_COM_ERROR(Variant::fromDate(date).toString(), errors::Overflow);
    }
    // The last moment must stay at 23:59:59, since rounding up would lead to a day outside the
    // range.
    EXPECT_EQ(ToCivil(MaxDate), (CivilDateTime{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(ToCivil(MinDate), (CivilDateTime{100, 1, 1, 0, 0, 0}));
}

TEST(OleDate, CalendarHelpers) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DayOfYear(DateSerial(2024, 12, 31)), 366);
    EXPECT_EQ(DayOfYear(DateSerial(2023, 12, 31)), 365);
    // 31 + 28 + 1 = 60; the leap day makes it 61 in 2024.
    EXPECT_EQ(DayOfYear(DateSerial(2023, 3, 1)), 60);
    EXPECT_EQ(DayOfYear(DateSerial(2024, 3, 1)), 61);
    EXPECT_EQ(DayOfYear(DateSerial(2024, 1, 1)), 1);
    EXPECT_EQ(Weekday(DateSerial(2026, 12, 19)), 7);  // Saturday
    EXPECT_EQ(Weekday(DateSerial(2001, 1, 1)), 2);    // Monday
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
}

TEST(OleDate, AddingHours) {
    double evening = DateSerial(2026, 12, 31) + TimeSerial(18, 0, 0);
    double later = AddHours(evening, 8);
    EXPECT_EQ(ToCivil(later), (CivilDateTime{2027, 1, 1, 2, 0, 0}));
    EXPECT_EQ(ToCivil(AddHours(later, -8)), ToCivil(evening));
    EXPECT_EQ(ToCivil(AddHours(evening, 0.5)), (CivilDateTime{2026, 12, 31, 18, 30, 0}));
    // Across the zero date in both directions.
    EXPECT_EQ(AddHours(-1.25, 24), 0.25);
    // Plain subtraction would give 0.25 - 0.5 = -0.25, which reads as 6:00 on the zero date; the
    // right answer is 18:00 the day before, serial -1.75.
    EXPECT_EQ(ToCivil(AddHours(0.25, -12)), (CivilDateTime{1899, 12, 29, 18, 0, 0}));
    // 72 hourly steps from 7:00 land on 7:00 three days later.
    double t = TimeSerial(7, 0, 0);
    // An hour, 1/24, has no exact binary form, so this also shows that repeated steps do not drift
    // by a second.
    for (int i = 0; i < 72; ++i) t = AddHours(t, 1);
    EXPECT_EQ(ToCivil(t), (CivilDateTime{1900, 1, 2, 7, 0, 0}));
}

TEST(OleDate, NowIsInsideThePlatformsRange) {
    double now = Now();
    EXPECT_GT(now, DateSerial(2020, 1, 1));
    EXPECT_LT(now, MaxDate);
}

}  // namespace
