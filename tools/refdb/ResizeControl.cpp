/*
 * Reads the control's present geometry, takes the sides not asked for from it, and resizes once
 * when a requested side differs enough.
 */
#include "tools/refdb/ResizeControl.h"

#include <QWidget>

#include <cstdlib>

#include "platform/forms/Twips.h"

namespace ovrefdb {

void ResizeControl(QWidget& control, int widthTwips, int heightTwips) {
    constexpr int kSlackTwips = 20;
    const platform::forms::TwipRect now = platform::forms::geometryTwips(control);
    const int width = widthTwips > 0 ? widthTwips : now.width;
    const int height = heightTwips > 0 ? heightTwips : now.height;
    const bool widthChanges = widthTwips > 0 && std::abs(width - now.width) > kSlackTwips;
    const bool heightChanges = heightTwips > 0 && std::abs(height - now.height) > kSlackTwips;
    // When one side passes the slack, the other requested side is applied too, however small its
    // change.
    if (widthChanges || heightChanges) platform::forms::resizeTwips(control, width, height);
}

}  // namespace ovrefdb
