#pragma once
// A chart on screen: a widget that draws its chart with the chart renderer, redraws when the
// chart changes (once per batch) and follows the chart's size. Mouse events are reported as the
// forms expect them: button (0 none, 1 left, 2 right, 4 middle), shift state (1 Shift, 2 Ctrl,
// 4 Alt) and the position in twips (15 to the pixel).
#include <memory>

#include <QWidget>

#include "platform/automation/Events.h"
#include "platform/forms/RefreshThrottle.h"

namespace platform::chart {

class Chart;

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr, std::shared_ptr<Chart> chart = nullptr);
    ~ChartWidget() override;

    const std::shared_ptr<Chart>& chart() const { return chart_; }
    int paintCount() const { return paintCount_; }

signals:
    void mouseMoved(int button, int shift, double xTwips, double yTwips);
    void mousePressed(int button, int shift, double xTwips, double yTwips);
    void mouseReleased(int button, int shift, double xTwips, double yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<Chart> chart_;
    automation::Cookie changedCookie_ = 0;
    automation::Cookie sizeCookie_ = 0;
    int paintCount_ = 0;
    // During a run the chart is redrawn at most once in each interval of the throttle.
    forms::RefreshThrottle redraw_{this, [this] { update(); }};
    bool resizing_ = false;
};

}  // namespace platform::chart
