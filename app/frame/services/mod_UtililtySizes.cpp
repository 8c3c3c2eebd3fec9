/*
 * Sets widget sizes given in twips and leaves the geometry alone when nothing relevant would
 * change. A width or height of 0 or less means that this dimension is kept.
 */
#include "app/frame/services/mod_Utililty.h"

#include <cmath>

#include "platform/forms/Twips.h"

namespace kestravo3 {

namespace {
int whole(float twips) { return static_cast<int>(std::lround(twips)); }
}  // namespace

void SetControlSize(QWidget& control, float width, float height) {
    auto r = platform::forms::geometryTwips(control);
    // Compared after rounding, so a request for 3000.4 on a width of 3000 does not touch the
    // widget.
    const bool w = width > 0 && whole(width) != r.width;
    const bool h = height > 0 && whole(height) != r.height;
    if (!w && !h) return;
    if (w) r.width = whole(width);
    if (h) r.height = whole(height);
    platform::forms::setGeometryTwips(control, r);
}

void SetFormSize(QWidget& form, float width, float height) { SetControlSize(form, width, height); }

void ResizeControl(QWidget& control, float width, float height, float minWidth, float minHeight) {
    // A minimum of -1 means none. The minimum is applied before the test for 0, so width 0 with a
    // minimum of 500 asks for 500.
    if (minWidth > -1 && width < minWidth) width = minWidth;
    if (minHeight > -1 && height < minHeight) height = minHeight;
    auto r = platform::forms::geometryTwips(control);
    // Differences up to 20 twips are ignored, so small rounding differences cause no new layout.
    const bool wOff = width > 0 && std::fabs(static_cast<float>(r.width) - width) > 20;
    const bool hOff = height > 0 && std::fabs(static_cast<float>(r.height) - height) > 20;
    if (width > 0 && height > 0) {
        // One dimension out of tolerance sets both: at 3000 by 2000, a request for 3010 by 2100
        // also takes the 3010.
        if (!wOff && !hOff) return;
        r.width = whole(width);
        r.height = whole(height);
    } else if (width > 0) {
        if (!wOff) return;
        r.width = whole(width);
    } else if (height > 0) {
        if (!hOff) return;
        r.height = whole(height);
    } else {
        return;
    }
    platform::forms::setGeometryTwips(control, r);
}

}  // namespace kestravo3
