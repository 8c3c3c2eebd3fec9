// The chart on screen (the off-screen platform): one paint per batch, the size followed both
// ways, mouse positions in twips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartWidget.h"
#include "platform/chart/tests/ChartTestSupport.h"

namespace platform::chart {
namespace {

using namespace testing;

// Gives each test its own widget, already shown and with its first events handled, so paints
// counted from then on come from the test itself.
class ChartWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before any widget is made. A failed assertion here also
        // keeps the test body from running without a widget.
        ASSERT_TRUE(ensureGuiApplication());
        widget = std::make_unique<ChartWidget>(nullptr, stressStrengthChart());
        widget->show();
        settle();
    }
    void settle() {
        // Handling one event can post another, such as a paint after a resize, so a single pass
        // might stop too early.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    std::unique_ptr<ChartWidget> widget;
};

TEST_F(ChartWidgetTest, BatchedChangesPaintOnce) {
    ASSERT_GT(widget->paintCount(), 0) << "a shown chart paints";
    // The test compares with this count because the number of paints during start-up is not fixed.
    const int before = widget->paintCount();
    Chart& chart = *widget->chart();
    ChartData& d = *chart.group(1).Data();
    chart.SetIsBatched(true);
    for (int p = 1; p <= 73; ++p) {
        d.SetY(2, p, 100 + p);
        settle();  // the event loop runs in between, as it does while a form works
    }
    EXPECT_EQ(widget->paintCount(), before) << "no painting while batched";
    chart.SetIsBatched(false);
    settle();
    EXPECT_EQ(widget->paintCount(), before + 1);
}

TEST_F(ChartWidgetTest, SizeFollowsBothWays) {
    widget->resize(500, 320);
    settle();
    EXPECT_EQ(widget->chart()->pixelSize(), QSize(500, 320));
    widget->chart()->setSizeTwips(6000, 3000);
    // At 15 twips to the pixel, 6000 by 3000 twips is 400 by 200. There is no settle in between:
    // the widget must have its new size as soon as the call returns.
    EXPECT_EQ(widget->size(), QSize(400, 200));
}

TEST_F(ChartWidgetTest, MouseEventsReportButtonShiftAndTwips) {
    int button = -1, shift = -1;
    double x = 0, y = 0;
    QObject::connect(widget.get(), &ChartWidget::mouseMoved, [&](int b, int s, double tx, double ty) {
        button = b;
        shift = s;
        x = tx;
        y = ty;
    });
    // A move has no button of its own, so NoButton comes first and the held left button second;
    // the signal must report the held one. Pixels 10 and 20 become 150 and 300 twips.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), widget->mapToGlobal(QPointF(10, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget.get(), &move);
    EXPECT_EQ(button, 1);
    EXPECT_EQ(shift, 1);
    EXPECT_DOUBLE_EQ(x, 150);
    EXPECT_DOUBLE_EQ(y, 300);
}

}  // namespace
}  // namespace platform::chart
