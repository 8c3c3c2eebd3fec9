/*
 * Checks the chart widget against what the forms need from it, and the tooltip that names the data
 * point under the mouse. The first test runs the decision function alone; the others share a
 * fixture that puts a three-point series on a real widget. Pixel positions come from the chart's
 * own transform rather than from fixed numbers, so the tests hold wherever the axes place the
 * points.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/PointTooltip.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartStyle.h"
#include "platform/chart/ChartTypes.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVTooltip.h"

namespace kestravo3 {
namespace {

using platform::chart::HitResult;
namespace regions = platform::chart::regions;

TEST(PointTipActionTest, ButtonsPointsDistancesAndRegions) {
    struct Case {
        const char* what;
        int button;
        HitResult hit;
        TipAction action;
    } cases[] = {
        {"button down", 1, {regions::PlotArea, 1, 3, 0.5}, TipAction::Keep},
        {"no point", 0, {regions::PlotArea, 0, 0, 0}, TipAction::Clear},
        {"too far", 0, {regions::PlotArea, 1, 3, 10.5}, TipAction::Clear},
        {"at the limit", 0, {regions::PlotArea, 1, 3, 10}, TipAction::Show},
        {"region -100", 0, {regions::PlotArea, 2, 7, 1}, TipAction::Show},
        {"another region", 0, {regions::ChartArea, 2, 7, 1}, TipAction::Keep},
    };
    // A pressed button wins over a near point: the first case keeps the tip with a point only 0.5
    // away. The limit is inclusive, so a distance of 10 shows the tip and 10.5 clears it.
    for (const auto& c : cases) EXPECT_EQ(pointTipAction(c.button, c.hit, 10), c.action) << c.what;
}

class ChartOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::forms::setGeometryTwips(chart, {120, 240, 6000, 4500});  // 400 x 300 pixels
        auto data = chart.chart()->group(1).Data();
        data->SetNumSeries(1);
        data->SetNumPoints(1, 3);
        // Series and points count from 1; the three points are (10, 2), (20, 4) and (30, 6).
        for (int p = 1; p <= 3; ++p) {
            data->SetX(1, p, p * 10.0);
            data->SetY(1, p, p * 2.0);
        }
        form.show();
    }
    QPoint pixelOf(int point) const {
        const auto& g = chart.chart()->group(1);
        return g.toPixel(QPointF(g.data().x(1, point), g.data().y(1, point))).toPoint();
    }
    // The order of these members matters: the application must exist before any widget, and the
    // chart, declared last, is destroyed before its parent form, which would otherwise delete a
    // member.
    platform::forms::testing::WithApplication app;
    QWidget form;
    platform::chart::ChartWidget chart{&form};
};

TEST_F(ChartOperationsTest, TheLayerOffersWhatTheFormsCall) {
    EXPECT_EQ(chart.geometry(), QRect(8, 16, 400, 300));
    const auto hwnd = platform::forms::windowHandle(&chart);
    EXPECT_GE(hwnd, 1000);
    EXPECT_EQ(platform::forms::windowFromHandle(hwnd), &chart);
    QSignalSpy moved(&chart, &platform::chart::ChartWidget::mouseMoved);
    QTest::mouseMove(&chart, QPoint(20, 30));
    ASSERT_GE(moved.count(), 1);
    EXPECT_DOUBLE_EQ(moved.last().at(2).toDouble(), 300.0);  // twips
    EXPECT_DOUBLE_EQ(moved.last().at(3).toDouble(), 450.0);
    const auto& g = chart.chart()->group(1);
    const auto hit = g.hitTest(QPointF(pixelOf(2)), platform::chart::Focus::XY);
    EXPECT_EQ(hit.region, regions::PlotArea);
    EXPECT_EQ(hit.series, 1);
    EXPECT_EQ(hit.point, 2);
    // pixelOf rounds to whole pixels, so the way back gives the value only to within a fraction of
    // a unit.
    const QPointF back = g.toData(QPointF(pixelOf(3)));
    EXPECT_NEAR(back.x(), 30, 0.5);
    EXPECT_NEAR(back.y(), 6, 0.1);
    EXPECT_NE(g.styles().style(1).Line()->Color(), 0);
}

TEST_F(ChartOperationsTest, TheTipFollowsThePointUnderTheMouse) {
    // MouseMove takes twips, so the ratio is set before the first call; the test multiplies its
    // pixels by the same 15.
    giTwipsPerPixelX = 15;
    giTwipsPerPixelY = 15;
    PointTooltip tip(chart, platform::chart::Focus::XY, 10,
                     [](int s, int p) { return "series " + std::to_string(s) + " point " + std::to_string(p); });
    EXPECT_TRUE(tip.tooltip().bBalloon());
    EXPECT_EQ(tip.tooltip().iBackColor(), 0xE1FFFF);
    EXPECT_EQ(tip.tooltip().iForeColor(), 0);
    EXPECT_EQ(tip.tooltip().iIconType(), 0);
    EXPECT_EQ(tip.tooltip().iParentHwnd(), platform::forms::windowHandle(&chart));
    ASSERT_TRUE(tip.CreateTooltip());
    const QPoint p2 = pixelOf(2);
    tip.MouseMove(0, p2.x() * 15.0 + 4, p2.y() * 15.0 - 4);  // rounds to the point's pixel
    EXPECT_EQ(tip.tooltip().sTipText(), "series 1 point 2");
    tip.MouseMove(1, pixelOf(3).x() * 15.0, pixelOf(3).y() * 15.0);  // a button down: unchanged
    EXPECT_EQ(tip.tooltip().sTipText(), "series 1 point 2");
    // 40 pixels right and 60 up is about 72 pixels from point 2, well past the limit of 10, so the
    // text is cleared.
    tip.MouseMove(0, (p2.x() + 40) * 15.0, (p2.y() - 60) * 15.0);  // far from every point
    EXPECT_EQ(tip.tooltip().sTipText(), "");
}

}  // namespace
}  // namespace kestravo3
