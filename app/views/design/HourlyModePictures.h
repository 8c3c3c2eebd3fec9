#pragma once
// The pictures of the hourly page's three editing-mode buttons: a curve with one point moved
// (single point), a wave with its crest and trough marked (highs and lows), and a curve whose
// neighbours follow a raised point (neighbours).
#include <QPixmap>

namespace kestravo3 {

// mode 0 single point, 1 highs and lows, 2 neighbours; a picture of the given size in pixels.
QPixmap hourlyModePicture(int mode, QSize size = QSize(40, 22));

}  // namespace kestravo3
