/*
 * Paints the map's pointer icons in code and records on each widget which one it holds. The record
 * is a dynamic property set together with the cursor and cleared with it, so the queries read the
 * property and never compare cursors. A cursor set on the widget by other means leaves the
 * property as it was.
 */
#include "platform/map/MapMouseIcons.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <QWidget>

namespace platform::map {

namespace {

constexpr int kSize = 32;
constexpr const char* kIconProperty = "ovMapMouseIcon";

void outlined(QPainter& p, const QPainterPath& path) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

QPixmap draw(MapMouseIcon icon) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case MapMouseIcon::Select: {
        QPainterPath arrow;
        arrow.moveTo(2, 2);
        arrow.lineTo(2, 22);
        arrow.lineTo(7, 17);
        arrow.lineTo(11, 26);
        arrow.lineTo(14, 25);
        arrow.lineTo(10, 16);
        arrow.lineTo(17, 16);
        arrow.closeSubpath();
        outlined(p, arrow);
        // A small pin beside the arrow: picking a place.
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QPointF(24, 8), 4, 4);
        break;
    }
    case MapMouseIcon::ZoomIn: {
        // The handle comes first so that the lens covers its inner end.
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(29, 29));
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        break;
    }
    case MapMouseIcon::Pan: {
        QPainterPath hand;
        hand.addRoundedRect(QRectF(8, 14, 17, 14), 5, 5);
        // Four fingers, 4.3 pixels apart, start at x = 8, 12.3, 16.6 and 20.9; the outer two begin
        // 3 pixels lower.
        for (int f = 0; f < 4; ++f)
            hand.addRoundedRect(QRectF(8 + f * 4.3, 4 + (f == 0 || f == 3 ? 3 : 0), 4, 14), 2, 2);
        hand.addRoundedRect(QRectF(3, 15, 8, 4), 2, 2);  // the thumb
        // Merges the overlapping parts into one outline; otherwise each finger's edge would show
        // across the palm.
        outlined(p, hand.simplified());
        break;
    }
    }
    return pixmap;
}

// These points repeat coordinates used in draw(), the arrow's tip and the lens's centre, so the
// two must change together.
QPoint hotSpot(MapMouseIcon icon) {
    switch (icon) {
    case MapMouseIcon::Select: return {2, 2};
    case MapMouseIcon::ZoomIn: return {12, 12};
    case MapMouseIcon::Pan: break;
    }
    return {16, 16};
}

}  // namespace

QPixmap mapMouseIcon(MapMouseIcon icon) { return draw(icon); }

void setCustomPointer(QWidget& widget, MapMouseIcon icon) {
    widget.setCursor(QCursor(draw(icon), hotSpot(icon).x(), hotSpot(icon).y()));
    widget.setProperty(kIconProperty, static_cast<int>(icon));
}

void setDefaultPointer(QWidget& widget) {
    widget.unsetCursor();
    // Setting an invalid QVariant removes the dynamic property, which is what the queries take as
    // the default pointer.
    widget.setProperty(kIconProperty, QVariant());
}

bool holdsPointer(const QWidget& widget, MapMouseIcon icon) {
    const QVariant v = widget.property(kIconProperty);
    // The validity test is needed because an invalid value converts to 0, the number of Select.
    return v.isValid() && v.toInt() == static_cast<int>(icon);
}

bool holdsCustomPointer(const QWidget& widget) { return widget.property(kIconProperty).isValid(); }

}  // namespace platform::map
