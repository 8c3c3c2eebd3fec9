/*
 * Shrinks the window first and moves it second, since the place depends on the final size.
 */
#include "platform/forms/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::forms {

void fitWindowToScreen(QWidget& window) {
    if (window.isMaximized() || window.isFullScreen()) return;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The frame's share (title bar and borders) is known once the window manager framed it.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    // At least 1 each way, so the size stays valid however little the frame leaves.
    const QSize room(std::max(1, free.width() - frame.width()), std::max(1, free.height() - frame.height()));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::min(window.width(), room.width()), std::min(window.height(), room.height()));
    const QRect outer = window.frameGeometry();
    QPoint at = outer.topLeft();
    // QRect's right() is left + width - 1, hence the + 1: with free.right() 1919 and a width of
    // 800, x becomes 1120.
    if (outer.right() > free.right()) at.setX(free.right() - outer.width() + 1);
    if (outer.bottom() > free.bottom()) at.setY(free.bottom() - outer.height() + 1);
    // Left and top come last, so a window still too large keeps its title bar on screen.
    at.setX(std::max(at.x(), free.left()));
    at.setY(std::max(at.y(), free.top()));
    if (at != outer.topLeft()) window.move(at);
}

}  // namespace platform::forms
