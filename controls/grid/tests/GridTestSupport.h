#pragma once
// Helpers of the grid's tests: images from rows of characters, mouse events sent straight to a
// widget, and a folder for the rendered pictures.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "controls/grid/GridPictures.h"
#include "platform/forms/tests/QtTestApp.h"

namespace OVIGrid::testing {

inline QImage solid(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A mouse event of the given type at a place of the widget, sent to it directly.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF local(pos);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
inline void release(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
inline void dragTo(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
inline void hoverTo(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }

// Where the rendered pictures go: the test's own temporary folder.
inline QString pictureFolder() {
    const char* tmp = std::getenv("OV_TEST_TMP");
    const QString dir = QString::fromUtf8(tmp ? tmp : ".") + "/pictures";
    QDir().mkpath(dir);
    return dir;
}
inline void savePicture(const QImage& img, const QString& name) { img.save(pictureFolder() + "/" + name + ".png"); }

}  // namespace OVIGrid::testing
