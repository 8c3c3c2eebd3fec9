// A first window fitted to its screen's free area: too large, placed past an edge, fitting,
// maximised.
#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>

#include "platform/forms/ScreenFit.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

TEST(ScreenFit, AWindowIsShrunkAndMovedIntoTheScreensFreeArea) {
    testing::testApplication();
    QWidget window;
    window.show();
    const QRect free = window.screen()->availableGeometry();
    // Places of the frame's corner and sizes of the frame as a whole.
    const QSize frame = window.frameGeometry().size() - window.size();
    struct Case {
        const char* what;
        QRect placed;
        QRect fitted;
    };
    const int w = free.width(), h = free.height(), x = free.left(), y = free.top();
    const Case cases[] = {
        // As a large font makes a stored place: past the right and bottom edges, larger than the screen.
        {"larger than the screen", {x + 101, y + 101, w + 50, h + 30}, {x, y, w, h}},
        {"past the right edge", {x + w - 100, y + 20, 300, 200}, {x + w - 300, y + 20, 300, 200}},
        {"past the bottom edge", {x + 40, y + h - 50, 300, 200}, {x + 40, y + h - 200, 300, 200}},
        {"above and left of the screen", {x - 80, y - 60, 300, 200}, {x, y, 300, 200}},
        {"wider only", {x + 10, y + 10, w + 1, 100}, {x, y + 10, w, 100}},
        {"inside", {x + 10, y + 20, 300, 200}, {x + 10, y + 20, 300, 200}},
    };
    for (const Case& c : cases) {
        window.resize(c.placed.size() - frame);
        window.move(c.placed.topLeft());
        fitWindowToScreen(window);
        EXPECT_EQ(window.frameGeometry(), c.fitted) << c.what;
    }
}

TEST(ScreenFit, AMaximisedWindowIsLeftAsItIs) {
    testing::testApplication();
    QWidget window;
    window.showMaximized();
    const QRect before = window.geometry();
    fitWindowToScreen(window);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_TRUE(window.isMaximized());
}

}  // namespace
}  // namespace platform::forms
