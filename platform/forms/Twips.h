#pragma once
// Twips, the forms' unit of places and sizes: 1440 per inch, so 15 per pixel at the reference
// 96 dots per inch. Qt's device-independent pixels are reference pixels (a high-density screen
// scales them itself), so the ratio is fixed at 15 on every screen.
#include <QRect>

class QWidget;

namespace platform::forms {

inline constexpr int twipsPerInch = 1440;
inline constexpr int referenceDpi = 96;
inline constexpr int twipsPerPixel = twipsPerInch / referenceDpi;  // 15

// Twips to pixels, to the nearest pixel (15 is odd, so there are no halves); pixels to twips.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// A place and size in twips: left and top in the parent's client area (a top-level window's on
// the screen), width and height as the form designer gives them.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipRect&) const = default;
};

QRect toPixels(const TwipRect& r);
TwipRect toTwips(const QRect& r);

// A child control's place and size in twips. For a top-level window, width and height are the
// outer size (frame included), as the forms toolkit measures a form, and left and top the
// frame's corner.
TwipRect geometryTwips(const QWidget& w);
void setGeometryTwips(QWidget& w, const TwipRect& r);
void moveTwips(QWidget& w, int left, int top);
void resizeTwips(QWidget& w, int width, int height);

// The frame of a top-level window: outer size less inner (client) size, in twips; 0 for a child
// control and for a window the window manager has not framed.
int frameWidthTwips(const QWidget& w);
int frameHeightTwips(const QWidget& w);

}  // namespace platform::forms
