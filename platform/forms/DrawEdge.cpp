#include "platform/forms/DrawEdge.h"

#include "platform/forms/OleColors.h"

namespace platform::forms {

namespace {

using namespace edges;
namespace sc = automation::sysColor;

// One ring of lines: top and left in one colour, bottom and right in another.
void ring(QPainter& p, int l, int t, int r, int b, int flags, const QColor& topLeft, const QColor& bottomRight) {
    if (r <= l || b <= t) return;
    if (flags & BF_TOP) p.fillRect(QRect(l, t, r - l, 1), topLeft);
    if (flags & BF_LEFT) p.fillRect(QRect(l, t, 1, b - t), topLeft);
    if (flags & BF_BOTTOM) p.fillRect(QRect(l, b - 1, r - l, 1), bottomRight);
    if (flags & BF_RIGHT) p.fillRect(QRect(r - 1, t, 1, b - t), bottomRight);
}

}  // namespace

void drawEdge(QPainter& p, int left, int top, int right, int bottom, int edge, int flags) {
    const QColor light = toQColor(sc::Light3D), dark = toQColor(sc::DarkShadow3D);
    const QColor hilite = toQColor(sc::Highlight3D), shadow = toQColor(sc::ButtonShadow);
    if (edge & BDR_RAISEDOUTER) ring(p, left, top, right, bottom, flags, light, dark);
    else if (edge & BDR_SUNKENOUTER) ring(p, left, top, right, bottom, flags, shadow, hilite);
    // The inner line lies one pixel inside on the sides drawn.
    const int l = left + ((flags & BF_LEFT) ? 1 : 0), t = top + ((flags & BF_TOP) ? 1 : 0);
    const int r = right - ((flags & BF_RIGHT) ? 1 : 0), b = bottom - ((flags & BF_BOTTOM) ? 1 : 0);
    if (edge & BDR_RAISEDINNER) ring(p, l, t, r, b, flags, hilite, shadow);
    else if (edge & BDR_SUNKENINNER) ring(p, l, t, r, b, flags, dark, light);
}

}  // namespace platform::forms
