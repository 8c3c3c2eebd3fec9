#pragma once
// The map's mouse icons (a pointer for picking, a magnifier for zooming in, a hand for panning),
// drawn at 32 x 32 pixels, and the custom pointer a widget takes from one of them.
#include <QPixmap>

class QWidget;

namespace platform::map {

enum class MapMouseIcon { Select, ZoomIn, Pan };

QPixmap mapMouseIcon(MapMouseIcon icon);
// The widget's pointer becomes the icon (hot spot: the arrow's tip, the lens's centre, the
// hand's middle); the key tells which icon a widget holds.
void setCustomPointer(QWidget& widget, MapMouseIcon icon);
void setDefaultPointer(QWidget& widget);
// The icon a widget's custom pointer shows; none for the default pointer.
bool holdsPointer(const QWidget& widget, MapMouseIcon icon);
bool holdsCustomPointer(const QWidget& widget);

}  // namespace platform::map
