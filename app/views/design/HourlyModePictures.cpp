#include "app/views/design/HourlyModePictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestravo3 {

namespace {

const QColor kCurve(0, 0, 192);
const QColor kMarker(192, 0, 0);

void dot(QPainter& p, QPointF at, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kMarker);
    p.drawEllipse(at, r, r);
}

// A small up-and-down arrow beside a point: the point can be dragged.
void dragArrow(QPainter& p, double x, double top, double bottom) {
    p.setPen(QPen(kMarker, 1.2));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.drawLine(QPointF(x - 2.5, top + 2.5), QPointF(x, top));
    p.drawLine(QPointF(x + 2.5, top + 2.5), QPointF(x, top));
    p.drawLine(QPointF(x - 2.5, bottom - 2.5), QPointF(x, bottom));
    p.drawLine(QPointF(x + 2.5, bottom - 2.5), QPointF(x, bottom));
}

}  // namespace

QPixmap hourlyModePicture(int mode, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double mid = h * 0.55, amp = h * 0.3;
    QPainterPath curve;
    auto yAt = [&](double x) {
        switch (mode) {
        case 1: return mid - amp * std::sin(x / w * 2 * M_PI);                                // one day's wave
        case 2: return mid - amp * 1.4 * std::exp(-std::pow((x - w * 0.4) / (w * 0.18), 2));  // a raised bump
        default: return mid - amp * 0.4 * std::sin(x / w * M_PI);                             // a flat curve
        }
    };
    for (int x = 1; x < size.width() - 1; ++x) {
        const QPointF at(x, yAt(x));
        if (x == 1) curve.moveTo(at);
        else curve.lineTo(at);
    }
    p.setPen(QPen(kCurve, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    switch (mode) {
    case 1: {
        // The crest and the trough with their marks.
        const QPointF crest(w * 0.25, yAt(w * 0.25)), trough(w * 0.75, yAt(w * 0.75));
        p.setPen(QPen(kMarker, 1));
        p.setBrush(kMarker);
        p.drawPolygon(QPolygonF({crest + QPointF(-3, -1), crest + QPointF(3, -1), crest + QPointF(0, -5)}));
        p.drawPolygon(QPolygonF({trough + QPointF(-3, 1), trough + QPointF(3, 1), trough + QPointF(0, 5)}));
        break;
    }
    case 2: {
        // The dragged point and the neighbours that follow it.
        const double x0 = w * 0.4;
        dot(p, QPointF(x0, yAt(x0)), 2.6);
        for (double dx : {-0.12, 0.12, 0.24}) dot(p, QPointF(x0 + dx * w, yAt(x0 + dx * w)), 1.6);
        dragArrow(p, w * 0.88, 2, h * 0.45);
        break;
    }
    default: {
        // One point lifted off the curve and its drag arrow.
        const double x0 = w * 0.45;
        dot(p, QPointF(x0, yAt(x0) - h * 0.3), 2.6);
        dragArrow(p, x0 + 6, 2, h - 3);
        break;
    }
    }
    return pixmap;
}

}  // namespace kestravo3
