/*
 * Checks the conversion between twips and pixels, first as plain numbers and then through the
 * geometry of widgets. Twips are rounded to whole pixels when set, so they read back as multiples
 * of 15 and may differ from what went in.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

TEST(Twips, FifteenTwipsPerPixelAtTheReferenceResolution) {
    EXPECT_EQ(twipsPerPixel, 15);
    EXPECT_EQ(twipsPerInch / referenceDpi, 15);
}

TEST(Twips, ConversionsRoundToTheNearestPixel) {
    struct Case {
        int twips;
        int pixels;
    };
    // 7 / 15 is below a half and gives 0, 8 / 15 is above it and gives 1; negative values mirror
    // this.
    const Case cases[] = {{0, 0},    {7, 0},    {8, 1},       {15, 1}, {22, 1},  {23, 2},     {1130, 75},
                          {350, 23}, {384, 26}, {11052, 737}, {-7, 0}, {-8, -1}, {-1130, -75}};
    for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(pixelsToTwips(75), 1125);
    EXPECT_EQ(pixelsToTwips(-2), -30);
}

TEST(Twips, ChildGeometryIsSetAndReadInTwips) {
    testing::testApplication();
    QWidget parent;
    QWidget child(&parent);
    setGeometryTwips(child, TwipRect{180, 1080, 1130, 350});
    EXPECT_EQ(child.geometry(), QRect(12, 72, 75, 23));
    // 1130 twips became 75 pixels and 350 became 23, which read back as 1125 and 345.
    EXPECT_EQ(geometryTwips(child), (TwipRect{180, 1080, 1125, 345}));
    EXPECT_EQ(frameWidthTwips(child), 0);
}

TEST(Twips, AWindowsSizeIncludesItsFrame) {
    testing::testApplication();
    QWidget window;
    window.show();
    resizeTwips(window, 4500, 3000);
    const int frameW = frameWidthTwips(window);
    const int frameH = frameHeightTwips(window);
    EXPECT_GE(frameW, 0);
    EXPECT_EQ(pixelsToTwips(window.width()) + frameW, 4500);
    EXPECT_EQ(pixelsToTwips(window.height()) + frameH, 3000);
    EXPECT_EQ(geometryTwips(window).width, 4500);
}

}  // namespace
}  // namespace platform::forms
