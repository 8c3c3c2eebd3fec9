/*
 * Shows a chart in a widget and passes mouse input on to the forms. The constructor subscribes to
 * the chart's two events: a change leads to a repaint, through the throttle while a run is on, and
 * a size change resizes the widget. A resize of the widget goes the other way, into the chart's
 * pixel size.
 */
#include "platform/chart/ChartWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartRenderer.h"

namespace platform::chart {

namespace {

int buttonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent, std::shared_ptr<Chart> chart)
    : QWidget(parent), chart_(chart ? std::move(chart) : Chart::create()) {
    // Qt then no longer erases the background, so painting must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(chart_->pixelSize());
    changedCookie_ = chart_->Changed.advise([this] {
        if (forms::RefreshThrottle::running()) redraw_.request();
        else update();
    });
    sizeCookie_ = chart_->SizeChanged.advise([this] {
        if (!resizing_) resize(chart_->pixelSize());
    });
}

// The chart is shared and may outlive the widget, while both handlers hold a plain this.
ChartWidget::~ChartWidget() {
    chart_->Changed.unadvise(changedCookie_);
    chart_->SizeChanged.unadvise(sizeCookie_);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    renderChart(painter, *chart_, QRectF(rect()));
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() < 1 || height() < 1) return;
    // Keeps the SizeChanged handler from resizing the widget again while its new size is written
    // to the chart.
    resizing_ = true;
    chart_->setPixelSize(size());
    resizing_ = false;
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseMoved(buttonCode(event->buttons()), shiftCode(event->modifiers()), p.x() * TwipsPerPixel,
                    p.y() * TwipsPerPixel);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mousePressed(buttonCode(event->button()), shiftCode(event->modifiers()), p.x() * TwipsPerPixel,
                      p.y() * TwipsPerPixel);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // The button that changed: on release, buttons() no longer contains it.
    emit mouseReleased(buttonCode(event->button()), shiftCode(event->modifiers()), p.x() * TwipsPerPixel,
                       p.y() * TwipsPerPixel);
}

}  // namespace platform::chart
