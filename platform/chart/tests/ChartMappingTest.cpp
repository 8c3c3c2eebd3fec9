// Pixels and data: the conversions both ways and the hit test, on a chart of a known size.
#include <gtest/gtest.h>

#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartLayout.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;

// Converts between data and pixels and runs the hit test on a chart whose size, data and axis
// ranges are all fixed, so expected results can be worked out by hand. SetUp builds a new chart
// before each test, which lets a test hide series without affecting the others. Group 1 has three
// series on the Y axis and group 2 has one on Y2; pixelOf gives group 1's position for a data
// point, and the tests add small pixel offsets to it. The last test repeats the calls late-bound,
// by name and with results by reference.
class ChartMapping : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the chart
    // being there.
    void SetUp() override {
        ASSERT_TRUE(ensureGuiApplication());
        chart = Chart::create();
        chart->setPixelSize(QSize(400, 300));
        // Gives the layout a header area, which the region test aims at.
        chart->Header()->SetText("Header");
        ChartData& d = *chart->group(1).Data();
        d.SetNumSeries(3);
        for (int s = 1; s <= 3; ++s) d.SetNumPoints(s, 3);
        // Only series 1 gets x values, yet the tests find the points of series 2 and 3 at these
        // same x positions.
        d.CopyXVectorIn(1, singles({0, 10, 20}));
        d.CopyYVectorIn(1, singles({0, 10, 5}));
        d.CopyYVectorIn(2, singles({8, 2, 9}));
        // Both ends are holes, which leaves (10, 6) as the one point of series 3 that can be hit.
        d.CopyYVectorIn(3, singles({-9999, 6, -9999}));
        chart->axis(AxisId::X).Min()->SetValue(0);
        chart->axis(AxisId::X).Max()->SetValue(20);
        chart->axis(AxisId::Y).Min()->SetValue(0);
        chart->axis(AxisId::Y).Max()->SetValue(10);
        // Group 2 on its own scale.
        ChartData& d2 = *chart->group(2).Data();
        d2.SetNumSeries(1);
        d2.SetNumPoints(1, 2);
        d2.CopyXVectorIn(1, singles({0, 20}));
        d2.CopyYVectorIn(1, singles({100, 500}));
        chart->axis(AxisId::Y2).SetIsShowing(true);
    }
    QPointF pixelOf(double x, double y) const { return chart->group(1).toPixel(QPointF(x, y)); }

    std::shared_ptr<Chart> chart;
};

TEST_F(ChartMapping, DataToPixelAndBackReturnsThePoint) {
    // The last two points lie outside the axis ranges, so the conversions must continue the scale
    // past the plot and not clamp to its edge.
    const QPointF points[] = {{0, 0}, {20, 10}, {7.25, 3.5}, {-5, 12}, {13.3, -2.1}};
    for (int g : {1, 2}) {
        for (const QPointF& p : points) {
            const QPointF back = chart->group(g).toData(chart->group(g).toPixel(p));
            EXPECT_NEAR(back.x(), p.x(), 1e-9) << "group " << g;
            EXPECT_NEAR(back.y(), p.y(), 1e-9) << "group " << g;
        }
    }
    // The axis ends are the plot area's edges, and the two groups share x but not y.
    const ChartLayout layout = layoutChart(*chart, QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(pixelOf(0, 0).x(), layout.plot.left());
    // The largest y is at the top edge, since pixel rows count downwards.
    EXPECT_DOUBLE_EQ(pixelOf(20, 10).y(), layout.plot.top());
    EXPECT_DOUBLE_EQ(chart->group(2).toPixel(QPointF(20, 500)).x(), pixelOf(20, 0).x());
    // The value 10 is the top of group 1's scale but means something else on Y2, where the data
    // runs from 100 to 500.
    EXPECT_NE(chart->group(2).toPixel(QPointF(0, 10)).y(), pixelOf(0, 10).y());
    EXPECT_TRUE(layout.bounds.contains(layout.plot));
}

TEST_F(ChartMapping, HitTestFindsTheNearestShownPoint) {
    // The digits are series and point, both counted from 1: p13 is point 3 of series 1.
    const QPointF p12 = pixelOf(10, 10), p13 = pixelOf(20, 5), p22 = pixelOf(10, 2);
    // With X focus only the horizontal distance counts: 2 pixels left of x = 20 gives 2 whatever
    // the height, and series 1 wins the tie with series 2. Y focus likewise ignores the column. A
    // distance of -1 means it is not checked, because in that case it depends on the height of the
    // plot.
    struct Case {
        const char* what;
        QPointF pixel;
        Focus focus;
        int series, point;
        double distance;
    } cases[] = {
        {"on a point", p12, Focus::XY, 1, 2, 0},
        {"three pixels right of it", p12 + QPointF(3, 0), Focus::XY, 1, 2, 3},
        {"3-4-5 away", p22 + QPointF(3, 4), Focus::XY, 2, 2, 5},
        {"by x only: the first series at that x", QPointF(p13.x() - 2, 20), Focus::X, 1, 3, 2},
        {"by y only", QPointF(5, p22.y() + 1), Focus::Y, 2, 2, 1},
        {"nearest in pixels, not in data units", pixelOf(0, 6), Focus::XY, 2, 1, -1},
    };
    for (const auto& c : cases) {
        const HitResult r = chart->group(1).hitTest(c.pixel, c.focus);
        EXPECT_EQ(r.series, c.series) << c.what;
        EXPECT_EQ(r.point, c.point) << c.what;
        if (c.distance >= 0) {
            EXPECT_NEAR(r.distance, c.distance, 1e-9) << c.what;
        }
    }
}

TEST_F(ChartMapping, RegionsAndSeriesThatAreNotShown) {
    const ChartLayout layout = layoutChart(*chart, QSizeF(400, 300));
    EXPECT_EQ(chart->group(1).hitTest(layout.plot.center(), Focus::XY).region, regions::PlotArea);
    // Two pixels in from the left and on the last row: inside the chart but outside the plot.
    EXPECT_EQ(chart->group(1).hitTest(QPointF(2, 299), Focus::XY).region, regions::ChartArea);
    EXPECT_EQ(chart->group(1).hitTest(layout.header.center(), Focus::XY).region, regions::Header);
    EXPECT_EQ(chart->group(1).hitTest(QPointF(-5, -5), Focus::XY).region, regions::OutsideChart);
    EXPECT_EQ(chart->group(1).hitTest(QPointF(401, 10), Focus::XY).region, regions::OutsideChart);
    // Outside the plot area the nearest point is still reported; the region tells the forms apart.
    EXPECT_GT(chart->group(1).hitTest(QPointF(2, 299), Focus::XY).series, 0);

    // Hidden and excluded series are never hit; with none shown there is no point.
    ChartData& d = *chart->group(1).Data();
    d.SetSeriesDisplay(1, static_cast<int32_t>(SeriesDisplay::Hide));
    // With series 1 hidden, (10, 6) is 4 units below the pixel and (10, 2) is 8 below, so series 3
    // is nearer.
    EXPECT_EQ(chart->group(1).hitTest(pixelOf(10, 10), Focus::XY).series, 3);  // series 3's only point
    d.SetSeriesDisplay(2, static_cast<int32_t>(SeriesDisplay::Exclude));
    // Series 3 is the only one left. Its hole at x = 20 is passed over, so the answer is the point
    // at x = 10, although that is half the plot's width away.
    const HitResult skipsHole = chart->group(1).hitTest(pixelOf(20, 0), Focus::X);  // point 3 of series 3 is a hole
    EXPECT_EQ(skipsHole.series, 3);
    EXPECT_EQ(skipsHole.point, 2);
    d.SetSeriesDisplay(3, static_cast<int32_t>(SeriesDisplay::Hide));
    const HitResult none = chart->group(1).hitTest(pixelOf(10, 10), Focus::XY);
    // Zero cannot be mistaken for a hit, as series and points count from 1.
    EXPECT_EQ(none.series, 0);
    EXPECT_EQ(none.point, 0);
}

// The forms' tooltip and drag calls, late-bound with results by reference.
TEST_F(ChartMapping, LateBoundHitTestAndConversions) {
    auto group = get(*chart, "ChartGroups", {int32_t(1)});
    const QPointF at = pixelOf(10, 10) + QPointF(2, 0);
    Variant series, point, distance;
    const int32_t region =
        group
            ->invoke("HitTest", CallKind::Method,
                     {int32_t(std::lround(at.x())), int32_t(std::lround(at.y())), int32_t(3), automation::byRef(series),
                      automation::byRef(point), automation::byRef(distance)})
            .toLong();
    EXPECT_EQ(region, regions::PlotArea);
    EXPECT_EQ(series.toLong(), 1);
    EXPECT_EQ(point.toLong(), 2);
    // Only whole pixels can be passed in, so the 2 pixel offset may grow to about 2.5 by rounding,
    // with up to half a pixel of height on top.
    EXPECT_LE(distance.toLong(), 3);

    Variant dx, dy;
    group->invoke("PixelToData", CallKind::Method,
                  {int32_t(std::lround(pixelOf(5, 5).x())), int32_t(std::lround(pixelOf(5, 5).y())),
                   automation::byRef(dx), automation::byRef(dy)});
    // Rounding to whole pixels moves the position by up to half a pixel. On a plot 300 pixels
    // wide, for example, that is about 0.03 of the 20 units, well within 0.1.
    EXPECT_NEAR(dx.toDouble(), 5, 0.1);
    EXPECT_NEAR(dy.toDouble(), 5, 0.1);
    Variant px, py;
    group->invoke("DataToPixel", CallKind::Method, {10.0, 10.0, automation::byRef(px), automation::byRef(py)});
    // The expected value must round the same way as the call: 100.5 becomes 100 here, while
    // std::lround would give 101.
    EXPECT_EQ(px.toLong(), static_cast<long>(std::nearbyint(pixelOf(10, 10).x())));  // halves to even
    // A 7 in the place where the call above passes 3 must raise an error to the caller, not come
    // back as a miss.
    EXPECT_THROW(group->invoke("HitTest", CallKind::Method,
                               {int32_t(1), int32_t(1), int32_t(7), automation::byRef(series), automation::byRef(point),
                                automation::byRef(distance)}),
                 automation::ComError);
}

}  // namespace
}  // namespace platform::chart
