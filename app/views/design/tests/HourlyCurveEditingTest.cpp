// The hourly chart's editing rules over the 73 values: the high/low marking, the half-sine
// re-fit and the neighbours of a dragged temperature, with empty hours.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/views/design/HourlyCurveEditing.h"

namespace kestravo3::hourly {
namespace {

const float kHole = std::nanf("");

// The first values given, then a run that keeps rising (or falling) by 1 from the last one, so
// that the run itself holds no high or low.
Values curve(std::initializer_list<float> first, float step = 1) {
    Values v{};
    std::size_t i = 0;
    for (float x : first) v[i++] = x;
    for (; i < kHours; ++i) v[i] = v[i - 1] + step;
    return v;
}
Values flat(float value) {
    Values v;
    v.fill(value);
    return v;
}

struct Marked {
    int32_t hour;
    const char* type;
};
struct HiLoCase {
    const char* what;
    Values values;
    std::vector<Marked> marked;
};

TEST(HourlyCurveEditingTest, MarkHiLoMarksTheDailyHighsAndLows) {
    Values plateaus = curve({10, 20, 20, 15, 10, 5, 5, 5, 8});
    Values wave{};
    for (int h = 0; h < kHours; ++h) wave[static_cast<std::size_t>(h)] = 20 + 8 * std::sin(h * 2 * 3.14159265 / 24);
    Values sixApart = curve({10, 15, 14, 13, 12, 11, 10, 9, 12});  // the Low 6 points after the High
    Values fiveApart = curve({10, 15, 14, 13, 12, 11, 9, 12});     // only 5 points after it
    Values ends = curve({100, 10, 11});                            // hour 0 above hour 1, 72 below 71
    ends[kHours - 1] = -100;
    Values hole = flat(20);
    hole[5] = kHole;
    hole[20] = 30;
    const HiLoCase cases[] = {
        {"a High one point before a Low candidate", curve({10, 12, 11, 11, 15}), {{1, "High"}}},
        {"a plateau is a Low, never a High", plateaus, {{5, "Low"}}},
        {"a higher High before any Low moves the marker", curve({10, 15, 12, 20, 14}, -1), {{3, "High"}}},
        {"a day's wave", wave, {{6, "High"}, {18, "Low"}, {30, "High"}, {42, "Low"}, {54, "High"}, {66, "Low"}}},
        {"the other type 6 points on", sixApart, {{1, "High"}, {7, "Low"}}},
        {"the other type 5 points on", fiveApart, {{1, "High"}}},
        {"hours 0 and 72 are never marked", ends, {{1, "Low"}, {71, "High"}}},
        {"an empty hour and its neighbours are never typed", hole, {{1, "Low"}, {20, "High"}, {26, "Low"}}},
    };
    for (const HiLoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HiLoMarks m = MarkHiLo(c.values);
        ASSERT_EQ(m.markers.size(), c.marked.size());
        std::vector<std::string> expectedType(kHours);
        for (std::size_t i = 0; i < c.marked.size(); ++i) {
            EXPECT_EQ(m.markers[i].point, c.marked[i].hour + 1);
            EXPECT_EQ(m.markers[i].high, std::string(c.marked[i].type) == "High");
            expectedType[static_cast<std::size_t>(c.marked[i].hour)] = c.marked[i].type;
        }
        for (int h = 0; h < kHours; ++h) {
            const auto at = static_cast<std::size_t>(h);
            EXPECT_EQ(m.type[at], expectedType[at]) << "hour " << h;
            EXPECT_EQ(m.rowShown[at], !expectedType[at].empty()) << "hour " << h;
        }
    }
}

TEST(HourlyCurveEditingTest, MarkerCountsFollowTheHours) {
    // High at hour 3 (replacing the one at hour 1), Low at hour 10.
    const HiLoMarks m = MarkHiLo(curve({10, 15, 12, 20, 19, 18, 17, 16, 15, 14, 5, 6}));
    EXPECT_EQ(m.markerCount[1], 1);
    EXPECT_EQ(m.markerCount[3], 1);
    EXPECT_EQ(m.markerCount[9], 1);
    EXPECT_EQ(m.markerCount[10], 2);
    EXPECT_EQ(m.markerCount[71], 2);
    EXPECT_EQ(m.markerCount[0], 0);
    EXPECT_FALSE(m.rowShown[1]);  // the moved High's first row
    EXPECT_TRUE(m.type[1].empty());
}

// The arc as the rule gives it, in double, for comparison.
float arc(float va, float vb, int a, int b, int i, bool rising, double piValue, int divisor) {
    const float mid = (va + vb) * 0.5f, amp = std::abs(va - vb) * 0.5f;
    const float phase = rising ? -1.570796f : 1.570796f;
    const int k = i == 1 ? 2 : i - a;
    (void)b;
    return static_cast<float>(amp * std::sin(phase + k * piValue / divisor) + mid);
}

TEST(HourlyCurveEditingTest, FitHalfSineUsesItsOwnConstantsAndKeepsHoles) {
    {
        SCOPED_TRACE("a rising arc from hour 10 to hour 20");
        Values v = flat(0);
        v[10] = 0;
        v[20] = 20000;
        FitHalfSine(v, 10, 20, true);
        EXPECT_EQ(v[10], 0);
        EXPECT_EQ(v[20], 20000);
        for (int i = 11; i < 20; ++i)
            EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)], arc(0, 20000, 10, 20, i, true, 3.14159, 11)) << i;
        // Not with a longer pi, nor with the divisor b - a.
        EXPECT_GT(std::abs(v[15] - arc(0, 20000, 10, 20, 15, true, M_PI, 11)), 0.005);
        EXPECT_GT(std::abs(v[15] - arc(0, 20000, 10, 20, 15, true, 3.14159, 10)), 100);
        EXPECT_LT(v[11], v[19]);
    }
    {
        SCOPED_TRACE("a falling arc from hour 0: hour 1 takes k = 2, as hour 2 does");
        Values v = flat(5);
        v[0] = 30;
        v[8] = 10;
        FitHalfSine(v, 0, 8, false);
        EXPECT_FLOAT_EQ(v[1], arc(30, 10, 0, 8, 1, false, 3.14159, 9));
        EXPECT_EQ(v[1], v[2]);
        EXPECT_GT(v[3], v[7]);
        EXPECT_EQ(v[9], 5);  // outside the arc
    }
    {
        SCOPED_TRACE("an empty end leaves the arc; an empty hour inside stays empty");
        Values v = flat(5);
        v[0] = kHole;
        FitHalfSine(v, 0, 8, true);
        for (int i = 1; i < 8; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], 5);
        Values w = flat(5);
        w[8] = 25;
        w[4] = kHole;
        FitHalfSine(w, 0, 8, true);
        EXPECT_TRUE(isHole(w[4]));
        EXPECT_NE(w[5], 5);
    }
}

TEST(HourlyCurveEditingTest, DraggedNeighboursFollowWithFallingWeights) {
    const auto moved = DragNeighbours(flat(20), 11, 30);  // hour 10 to 30
    auto hourOf = [&](int hour) -> float {
        for (const auto& [point, y] : moved)
            if (point == hour + 1) return y;
        return kHole;
    };
    const struct {
        int hour;
        float value;
    } expected[] = {{11, 29}, {12, 28.5f}, {9, 28}, {8, 25}, {7, 21}, {18, 25.5f}, {19, 20 + 10 * 0.5415f}};
    for (const auto& x : expected) EXPECT_FLOAT_EQ(hourOf(x.hour), x.value) << "hour " << x.hour;
    EXPECT_TRUE(isHole(hourOf(6)));   // not moved
    EXPECT_TRUE(isHole(hourOf(10)));  // the dragged point itself is the chart's
    EXPECT_EQ(moved.size(), 62u + 3u);
    EXPECT_NEAR(followingWeight(72), 0.006f, 1e-6);

    Values holes = flat(20);
    holes[11] = kHole;
    holes[8] = kHole;
    const auto around = DragNeighbours(holes, 11, 30);
    for (const auto& [point, y] : around) {
        EXPECT_NE(point, 12);
        EXPECT_NE(point, 9);
    }
    EXPECT_EQ(around.size(), 63u);
    EXPECT_EQ(DragNeighbours(flat(20), 73, 30).size(), 3u);  // hour 72: only the three before it
}

}  // namespace
}  // namespace kestravo3::hourly
