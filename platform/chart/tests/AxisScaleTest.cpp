// Axis ranges, spacings, numbers and time labels: calculations without drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/chart/AxisScale.h"
#include "platform/chart/TimeFormat.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;

// The label texts of an axis for the scale it has at this moment, so a later call reflects any
// setting changed in between.
std::vector<std::string> texts(const Axis& axis) {
    std::vector<std::string> out;
    for (const auto& a : axis.annotations(axis.scale())) out.push_back(a.text);
    return out;
}

// The data runs from 3 to 97 in every case of the table, so a differing result comes from the
// settings alone. Ends left automatic move out to a multiple of the spacing, here 0 and 100 at 20,
// while a fixed end such as 72 stays although it is no multiple of 20.
TEST(AxisScale, AutomaticEndsRoundOutAndFixedEndsStay) {
    DataExtent data;
    data.include(3);
    data.include(97);
    struct Case {
        const char* what;
        AxisSettings settings;
        double min, max, spacing;
    } cases[] = {
        {"automatic", {}, 0, 100, 20},
        {"fixed minimum",
         [] {
             AxisSettings s;
             s.min = 0;
             return s;
         }(),
         0, 100, 20},
        {"both fixed",
         [] {
             AxisSettings s;
             s.min = 0;
             s.max = 72;
             return s;
         }(),
         0, 72, 20},
        {"fixed spacing",
         [] {
             AxisSettings s;
             s.min = 0;
             s.max = 72;
             s.numSpacing = 6;
             return s;
         }(),
         0, 72, 6},
        {"fixed data range",
         [] {
             // The fixed data range replaces 3 to 97 but is still rounded out: 1 to 12 gives 0 to
             // 12.5 in steps of 2.5.
             AxisSettings s;
             s.dataMin = 1;
             s.dataMax = 12;
             return s;
         }(),
         0, 12.5, 2.5},
        {"inverted fixed range",
         [] {
             // Ends given the wrong way round are swapped, not refused.
             AxisSettings s;
             s.min = 10;
             s.max = 0;
             return s;
         }(),
         0, 10, 2},
    };
    for (const auto& c : cases) {
        const AxisScale s = computeScale(data, c.settings);
        EXPECT_DOUBLE_EQ(s.min, c.min) << c.what;
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.what;
        EXPECT_DOUBLE_EQ(s.numSpacing, c.spacing) << c.what;
    }
    // No data and a range of no width still give a usable scale.
    EXPECT_LT(computeScale(DataExtent{}, {}).min, computeScale(DataExtent{}, {}).max);
    // A single value gives an extent of no width; the scale must still open up above it.
    DataExtent flat;
    flat.include(5);
    const AxisScale f = computeScale(flat, {});
    EXPECT_LE(f.min, 5);
    EXPECT_GT(f.max, 5);
}

TEST(AxisScale, StepsDecimalsAndNumbers) {
    // The second argument is the number of steps aimed at. 72 over 5 would be 14.4, and the round
    // step expected is 20; 0.9 over 5 would be 0.18 and gives 0.2.
    EXPECT_DOUBLE_EQ(niceStep(72, 5), 20);
    EXPECT_DOUBLE_EQ(niceStep(1, 5), 0.2);
    EXPECT_DOUBLE_EQ(niceStep(0.9, 5), 0.2);
    // Time steps follow the clock instead of decimal numbers: 14.4 hours becomes a full day and
    // 4.8 hours becomes 6.
    EXPECT_DOUBLE_EQ(niceTimeStep(72, TimeUnit::Hours, 5), 24);
    EXPECT_DOUBLE_EQ(niceTimeStep(24, TimeUnit::Hours, 5), 6);
    EXPECT_EQ(decimalsFor(0.25), 2);
    EXPECT_EQ(decimalsFor(20), 0);
    // A small negative number that rounds to zero must lose its minus sign.
    EXPECT_EQ(formatNumber(-0.0001, 2), "0.00");
    // 2.5 lies exactly halfway and goes to the even neighbour, not up to 3.
    EXPECT_EQ(formatNumber(2.5, 0), "2");
    EXPECT_EQ(formatNumber(1234.5678, 1), "1234.6");
}

// An axis of small values under a fixed precision of two decimals: its numbers still differ.
TEST(AxisScale, AFixedPrecisionTooCoarseForTheStepGetsTheStepsDecimals) {
    struct Case {
        double lo, hi;
        int fixed;
    };
    // Each range is too fine for its fixed decimals. From 0 to 0.004 with two decimals, for
    // example, every number would read "0.00".
    for (const Case c : {Case{0, 0.004, 2}, Case{-0.0003, 0.0002, 2}, Case{0, 0.03, 1}, Case{0, 0.6, 0}}) {
        DataExtent data;
        data.include(c.lo);
        data.include(c.hi);
        AxisSettings settings;
        settings.decimals = c.fixed;
        const AxisScale s = computeScale(data, settings);
        std::vector<std::string> labels;
        forEachStep(s.min, s.max, s.numSpacing, [&](double v) { labels.push_back(formatNumber(v, s.decimals)); });
        // At least three labels, so that the comparison of neighbours below has something to
        // compare.
        ASSERT_GT(labels.size(), 2u) << c.hi;
        for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i - 1], labels[i]) << c.hi;
    }
    // Where the fixed precision tells the numbers apart it stays.
    DataExtent wide;
    // From 0 to 80 even whole numbers would differ, so the two decimals asked for are more than
    // enough and are kept.
    wide.include(0);
    wide.include(80);
    AxisSettings two;
    two.decimals = 2;
    EXPECT_EQ(computeScale(wide, two).decimals, 2);
}

TEST(AxisRanges, DataMaxIsTheDataUntilFixedAndY2FollowsY) {
    auto chart = Chart::create();
    ChartData& d = *chart->group(1).Data();
    d.SetNumSeries(1);
    d.SetNumPoints(1, 3);
    // -9999 is the default hole value. If it were counted, DataMin below would be -9999 instead of
    // 40.
    d.CopyYVectorIn(1, singles({-9999, 40, 250}));  // the hole does not count
    d.CopyXVectorIn(1, singles({0, 1, 2}));
    Axis& y = chart->axis(AxisId::Y);
    EXPECT_EQ(y.DataMax()->Value(), 250);
    EXPECT_EQ(y.DataMin()->Value(), 40);
    // The slab support chart's step: maximum = 1.1 x DataMax.
    y.Max()->SetValue(1.1 * y.DataMax()->Value());
    // 1.1 x 250. Setting a value also ends the automatic state, which the next line checks.
    EXPECT_DOUBLE_EQ(y.Max()->Value(), 275);
    EXPECT_FALSE(y.Max()->IsDefault());
    // Going back to automatic drops the fixed 275, and the maximum is worked out from the data
    // again.
    y.Max()->SetIsDefault(true);
    EXPECT_GT(y.Max()->Value(), 250);  // automatic: with room above the data

    // Excluded series leave the range; hidden ones stay in it.
    d.SetSeriesDisplay(1, static_cast<int32_t>(SeriesDisplay::Hide));
    EXPECT_EQ(y.DataMax()->Value(), 250);
    d.SetSeriesDisplay(1, static_cast<int32_t>(SeriesDisplay::Exclude));
    // The group's one series is now excluded, so no data is left and DataMax reads 0.
    EXPECT_EQ(y.DataMax()->Value(), 0);
    d.SetSeriesDisplay(1, static_cast<int32_t>(SeriesDisplay::Show));

    // Y2 without data of its own shows Y's range; letting it Y's maximum fixes that value.
    Axis& y2 = chart->axis(AxisId::Y2);
    EXPECT_EQ(y2.Max()->Value(), y.Max()->Value());
    y.Max()->SetValue(1000);
    // Y's maximum is passed as an object, not a number. Y2 takes the value it holds, 1000, and is
    // no longer automatic.
    y2.LetMax(Variant(std::static_pointer_cast<automation::Dispatch>(y.Max())));
    EXPECT_EQ(y2.Max()->Value(), 1000);
    EXPECT_FALSE(y2.Max()->IsDefault());
}

// Hours are added to midnight of 1 January 2000, so 31 hours is 7:00 on Sunday the 2nd. The table
// covers both ends of the 12-hour clock, the "#" flag, a literal percent sign, an unknown code and
// patterns without any percent sign.
TEST(TimeLabels, FormatCodes) {
    const double base = automation::DateSerial(2000, 1, 1);
    struct Case {
        double hours;
        const char* format;
        const char* text;
    } cases[] = {
        {0, "%#I %p", "12 AM"},        {7, "%#I %p", "7 AM"},         {12, "%#I %p", "12 PM"},
        {13, "%#I %p", "1 PM"},        {7.5, "%I:%M %p", "07:30 AM"}, {31, "%a %#d %b %H:%M", "Sun 2 Jan 07:00"},
        {0, "%Y-%m-%d", "2000-01-01"}, {0, "100%%", "100%"},          {0, "%q", "%q"},
        {13, "h AM/PM", "1 PM"},       {0, "h AM/PM", "12 AM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(addTime(base, c.hours, TimeUnit::Hours), c.format), c.text) << c.format;
    EXPECT_EQ(formatTime(addTime(base, 1, TimeUnit::Months), "%#d %B"), "1 February");
}

TEST(TimeLabels, FromAStartHourOfSevenTheLabelsRead7AMOnwards) {
    auto chart = stressStrengthChart();
    const auto labels = texts(chart->axis(AxisId::X));
    // Thirteen labels six hours apart span 72 hours, so the last one is 7 AM again, three days
    // after the first.
    const std::vector<std::string> expected = {"7 AM", "1 PM", "7 PM", "1 AM", "7 AM", "1 PM", "7 PM",
                                               "1 AM", "7 AM", "1 PM", "7 PM", "1 AM", "7 AM"};
    EXPECT_EQ(labels, expected);

    // A construction hour of 0 starts at midnight; of 8 gives 8 AM, 2 PM, 8 PM, 2 AM.
    Axis& x = chart->axis(AxisId::X);
    x.SetTimeBase(Variant::fromDate(automation::DateSerial(2000, 1, 1)));
    EXPECT_EQ(texts(x).front(), "12 AM");
    // A date value counts days, so 8.0 / 24 is eight hours after midnight.
    x.SetTimeBase(Variant::fromDate(automation::DateSerial(2000, 1, 1) + 8.0 / 24));
    const auto fromEight = texts(x);
    // Stops here if there are fewer labels, as the copy below reads four of them.
    ASSERT_GE(fromEight.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(fromEight.begin(), fromEight.begin() + 4),
              (std::vector<std::string>{"8 AM", "2 PM", "8 PM", "2 AM"}));
}

TEST(ValueLabels, OnlyThoseInsideTheRangeAreShown) {
    auto chart = monthlyBarChart();
    Axis& x = chart->axis(AxisId::X);
    EXPECT_EQ(texts(x).size(), 12u);
    EXPECT_EQ(texts(x).front(), "Jan");
    // The months sit at 1 to 12, so an end at 6.5 keeps June at 6 and drops July at 7.
    x.Max()->SetValue(6.5);
    EXPECT_EQ(texts(x).back(), "Jun");
    x.ValueLabels()->RemoveAll();
    // An axis annotated by value labels shows nothing once they are gone; it does not fall back to
    // numbers.
    EXPECT_TRUE(texts(x).empty());
    // The bars have room: the automatic range reaches half a slot beyond the first and last month.
    x.Max()->SetIsDefault(true);
    EXPECT_DOUBLE_EQ(x.scale().min, 0.5);
    EXPECT_DOUBLE_EQ(x.scale().max, 12.5);
}

}  // namespace
}  // namespace platform::chart
