/*
 * Converts places and sizes between twips and pixels and applies them to widgets. Conversion to
 * twips is exact, while conversion to pixels rounds, so a length that is no multiple of 15 does
 * not survive a round trip. Windows are measured with their frame, but QWidget::resize takes the
 * inner size, so the frame is subtracted on the way in.
 */
#include "platform/forms/Twips.h"

#include <QWidget>

#include <algorithm>

namespace platform::forms {

int twipsToPixels(int twips) {
    // Nearest whole pixel, symmetric around zero.
    const int half = twipsPerPixel / 2;
    // With half at 7, 22 gives 29 / 15 = 1 and 23 gives 30 / 15 = 2. Integer division truncates,
    // so negatives are rounded as positives and negated: -23 gives -2.
    return twips >= 0 ? (twips + half) / twipsPerPixel : -((-twips + half) / twipsPerPixel);
}

int pixelsToTwips(int pixels) { return pixels * twipsPerPixel; }

QRect toPixels(const TwipRect& r) {
    // Each number is rounded on its own, so edges can shift by a pixel: left 7 and width 7 both
    // give 0, though a right edge of 14 would give 1.
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
}

TwipRect toTwips(const QRect& r) {
    return TwipRect{pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()), pixelsToTwips(r.height())};
}

int frameWidthTwips(const QWidget& w) {
    if (!w.isWindow()) return 0;
    return pixelsToTwips(w.frameGeometry().width() - w.width());
}

int frameHeightTwips(const QWidget& w) {
    if (!w.isWindow()) return 0;
    return pixelsToTwips(w.frameGeometry().height() - w.height());
}

TwipRect geometryTwips(const QWidget& w) {
    if (!w.isWindow()) return toTwips(w.geometry());
    return toTwips(w.frameGeometry());
}

void setGeometryTwips(QWidget& w, const TwipRect& r) {
    moveTwips(w, r.left, r.top);
    resizeTwips(w, r.width, r.height);
}

void moveTwips(QWidget& w, int left, int top) {
    // QWidget::move places a window's frame corner, a child's corner in its parent.
    w.move(twipsToPixels(left), twipsToPixels(top));
}

void resizeTwips(QWidget& w, int width, int height) {
    const int fw = w.isWindow() ? w.frameGeometry().width() - w.width() : 0;
    const int fh = w.isWindow() ? w.frameGeometry().height() - w.height() : 0;
    // A size smaller than the frame leaves an inner size of 0.
    w.resize(std::max(0, twipsToPixels(width) - fw), std::max(0, twipsToPixels(height) - fh));
}

}  // namespace platform::forms
