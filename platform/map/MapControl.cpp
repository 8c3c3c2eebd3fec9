/*
 * Shows map layers in a widget and turns mouse input into signals in control units. What is drawn
 * and converted rests on extent_ and the widget size: scale() gives pixels per map unit, Extent()
 * the area that fills the window, and toPixels() and ToMapPoint() map between the two. Setters
 * change state and queue a repaint; paintEvent then draws the layers, the owner's shapes and the
 * flash highlight, in that order. A pan starts from a mouse-down handler, because it relies on the
 * press position stored just before that signal.
 */
#include "platform/map/MapControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "platform/automation/OleColor.h"
#include "platform/forms/VirtualKeys.h"

namespace platform::map {

namespace {

using platform::forms::mouseButtonOf;
using platform::forms::mouseButtonsOf;
using platform::forms::shiftStateOf;

constexpr double kTwipsPerPixel = 15.0;
constexpr int kFlashMilliseconds = 250;

QColor colorOf(int32_t ole) {
    namespace a = platform::automation;
    return QColor(a::redOf(ole), a::greenOf(ole), a::blueOf(ole));
}

// Size is the full width in pixels, centred on the point. The cross has no area to fill, so it
// replaces NoPen with a pen of its own, a quarter of the size wide: 2 pixels for size 8.
void drawMarker(QPainter& painter, const QPointF& at, int style, double size, const QColor& color) {
    const double r = size / 2;
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    switch (style) {
    case 1: painter.drawRect(QRectF(at.x() - r, at.y() - r, size, size)); break;
    case 2: {
        const QPointF tri[] = {{at.x(), at.y() - r}, {at.x() + r, at.y() + r}, {at.x() - r, at.y() + r}};
        painter.drawPolygon(tri, 3);
        break;
    }
    case 3:
        painter.setPen(QPen(color, std::max(1.0, size / 4)));
        painter.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        painter.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
        break;
    default: painter.drawEllipse(at, r, r); break;
    }
}

}  // namespace

// With tracking on, move events arrive without a button held, so MouseMove is also raised while
// hovering.
MapControl::MapControl(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

MapControl::~MapControl() = default;

// The smaller ratio lets the whole extent fit both ways: a 400 x 200 window over a 10 x 10 extent
// gives min(40, 20) = 20. Zero means there is no usable scale, and callers test for it before
// dividing.
double MapControl::scale() const {
    if (width() <= 1 || height() <= 1 || extent_.empty()) return 0;
    return std::min(width() / extent_.Width(), height() / extent_.Height());
}

// In the 400 x 200 example at scale 20 the result is 20 x 10 units about the same centre. extent_
// itself stays as set, so resizing the window never accumulates widening.
MapRectangle MapControl::Extent() const {
    const double s = scale();
    if (s <= 0) return extent_;
    MapRectangle shown{0, height() / s, width() / s, 0};
    shown.moveCenterTo(extent_.Center());
    return shown;
}

// An empty rectangle would make scale() 0, so it is ignored. This covers FullExtent() of a map
// without layers, whose size is negative.
void MapControl::setExtent(const MapRectangle& extent) {
    if (extent.empty()) return;
    extent_ = extent;
    update();
}

void MapControl::CenterAt(double x, double y) {
    extent_.moveCenterTo({x, y});
    update();
}

// Keeps the press point and the extent at the start; mouse moves are measured against these two
// until a release.
void MapControl::Pan() {
    panning_ = true;
    panFrom_ = lastPress_;
    panExtent_ = extent_;
}

// Twips become pixels and then map units: at scale 20, x = 1500 is 100 pixels, or 5 units right of
// the left side. y is subtracted because it grows downwards while latitude grows upwards. Without
// a scale the answer is the extent's centre.
MapPoint MapControl::ToMapPoint(double x, double y) const {
    const MapRectangle shown = Extent();
    const double s = scale();
    if (s <= 0) return shown.Center();
    return {shown.left + x / kTwipsPerPixel / s, shown.top - y / kTwipsPerPixel / s};
}

double MapControl::ToMapDistance(double controlUnits) const {
    const double s = scale();
    return s > 0 ? controlUnits / kTwipsPerPixel / s : 0;
}

QPointF MapControl::toPixels(const MapPoint& p) const {
    const MapRectangle shown = Extent();
    const double s = scale();
    return {(p.x - shown.left) * s, (shown.top - p.y) * s};
}

void MapControl::Refresh() {
    ++refreshCount_;
    update();
}

// The whole window is repainted, whichever layer changed. A position without a layer is neither
// counted nor drawn.
void MapControl::RefreshLayer(int position) {
    if (!layers_.Item(position)) return;
    ++refreshCount_;
    update();
}

void MapControl::FlashShape(const MapShape& shape) {
    flash_ = shape;
    // Paints at once instead of queueing, so the highlight is drawn before ShapeFlashed is raised.
    repaint();
    emit ShapeFlashed();
    // Passing this as the context drops the callback if the control is destroyed before the time
    // is up.
    QTimer::singleShot(kFlashMilliseconds, this, [this] {
        flash_.reset();
        update();
    });
}

void MapControl::DrawShape(const MapShape& shape, const MapSymbol& symbol) {
    if (afterDrawPainter_) drawShapeWith(*afterDrawPainter_, shape, symbol);
}

void MapControl::setToolTipText(const QString& text) {
    toolTipText_ = text;
    setToolTip(text);
}

void MapControl::setBackColor(std::optional<QColor> color) {
    backColor_ = color;
    update();
}

void MapControl::drawShapeWith(QPainter& painter, const MapShape& shape, const MapSymbol& symbol) const {
    if (shape.vertices.empty()) return;
    const QColor color = colorOf(symbol.Color);
    switch (shape.kind) {
    case ShapeKind::Point:
        drawMarker(painter, toPixels(shape.vertices.front()), symbol.Style, symbol.Size > 0 ? symbol.Size : 6, color);
        break;
    case ShapeKind::Line: {
        QPolygonF line;
        for (const MapPoint& p : shape.vertices) line << toPixels(p);
        const Qt::PenStyle style = symbol.Style == 1 ? Qt::DashLine : symbol.Style == 2 ? Qt::DotLine : Qt::SolidLine;
        painter.setPen(QPen(color, std::max<int>(1, symbol.Size), style, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        break;
    }
    case ShapeKind::Polygon: {
        QPolygonF ring;
        for (const MapPoint& p : shape.vertices) ring << toPixels(p);
        if (symbol.SymbolType == 2) {
            // Width 0 is a cosmetic pen, one pixel wide at any scale.
            painter.setPen(QPen(color.darker(140), 0));
            painter.setBrush(symbol.Style == 0 ? QBrush(color) : QBrush(Qt::NoBrush));
        } else {
            painter.setPen(QPen(color, std::max<int>(1, symbol.Size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawPolygon(ring);
        break;
    }
    }
}

void MapControl::drawLayer(QPainter& painter, const MapLayer& layer) const {
    const MapRectangle shown = Extent();
    for (int i = 0; i < layer.recordCount(); ++i) {
        const MapShape& s = layer.shape(i);
        // Shapes whose bounds miss the shown extent are skipped before any vertex is converted.
        if (s.bounds.intersects(shown)) drawShapeWith(painter, s, layer.Symbol);
    }
}

void MapControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (backColor_) painter.fillRect(rect(), *backColor_);
    // Position 0 is the top layer, so counting down paints it last, over the others.
    for (int p = layers_.Count() - 1; p >= 0; --p) {
        const auto layer = layers_.Item(p);
        if (layer->Visible) drawLayer(painter, *layer);
    }
    ++drawCount_;
    // The painter lives only for this call, so DrawShape may use it only during the signal. A slot
    // connected through a queue would run after the reset and draw nothing.
    afterDrawPainter_ = &painter;
    emit AfterDraw();
    afterDrawPainter_ = nullptr;
    // Drawn after the owner's shapes so that they can't cover the highlight.
    if (flash_ && !flash_->vertices.empty()) {
        MapSymbol highlight{0x00FFFF, 2, 0, 10};  // yellow
        // The 14 pixel black disc under the 10 pixel yellow one leaves a rim 2 pixels wide.
        if (flash_->kind == ShapeKind::Point) drawMarker(painter, toPixels(flash_->vertices.front()), 0, 14, Qt::black);
        drawShapeWith(painter, *flash_, highlight);
    }
}

void MapControl::mousePressEvent(QMouseEvent* event) {
    // Must be stored before the signal, since a handler that calls Pan() reads it.
    lastPress_ = event->position();
    emit MouseDown(mouseButtonOf(event->button()), shiftStateOf(event->modifiers()),
                   event->position().x() * kTwipsPerPixel, event->position().y() * kTwipsPerPixel);
}

void MapControl::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        const double s = scale();
        if (s > 0) {
            const QPointF moved = event->position() - panFrom_;
            extent_ = panExtent_;
            // The whole offset since the press is applied to the starting extent, so rounding
            // doesn't build up from move to move. The centre goes against the mouse: 40 pixels
            // right at scale 20 moves it 2 units left, and the map follows the pointer.
            extent_.moveCenterTo({panExtent_.Center().x - moved.x() / s, panExtent_.Center().y + moved.y() / s});
            update();
        }
    }
    emit MouseMove(mouseButtonsOf(event->buttons()), shiftStateOf(event->modifiers()),
                   event->position().x() * kTwipsPerPixel, event->position().y() * kTwipsPerPixel);
}

void MapControl::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the pan, and it is already over when MouseUp handlers run.
    panning_ = false;
    emit MouseUp(mouseButtonOf(event->button()), shiftStateOf(event->modifiers()),
                 event->position().x() * kTwipsPerPixel, event->position().y() * kTwipsPerPixel);
}

}  // namespace platform::map
