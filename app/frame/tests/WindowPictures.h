#pragma once
// Pictures of the program's windows for the tests: a window with the windows it opened over
// itself (a pop-up, a menu) drawn in where they stand, saved under the test's pictures folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "testsupport/TestSupport.h"

namespace kestravo3::testing {

// The window with each of the others drawn in at its place on the screen (clipped to the window).
inline QImage windowWithOthers(QWidget& window, std::initializer_list<QWidget*> others) {
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    for (QWidget* other : others)
        if (other && other->isVisible()) painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
    return image;
}

inline void savePicture(const QImage& image, const std::string& name) {
    const std::filesystem::path folder = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string()))) << name;
}

}  // namespace kestravo3::testing
