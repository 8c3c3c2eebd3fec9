// The picture effects on pixels.
#include <gtest/gtest.h>

#include <functional>

#include "controls/grid/PaintEffects.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/automation/ComError.h"

namespace OVIGrid {
namespace {

namespace automation = platform::automation;
namespace forms = platform::forms;
using testing::solid;

constexpr QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Yellow = qRgb(255, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), Grey = qRgb(128, 128, 128);

OleColor ole(QRgb c) { return automation::rgb(qRed(c), qGreen(c), qBlue(c)); }
// Alpha is forced to 255 so that a pixel compares equal to the qRgb constants, which are opaque,
// whatever the image format holds in its alpha bits.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// The application base stands first, so it is constructed before the fixture's own members.
struct PaintEffectsTest : forms::testing::WithApplication, ::testing::Test {
    PaintEffects fx;
};

TEST_F(PaintEffectsTest, MaskColourInsideThePictureIsTransparentToo) {
    // A red frame around a green inside with one blue pixel; green is the mask.
    QImage src = pictureFromRows({"RRRR", "RGGR", "RGBR", "RRRR"}, {{'R', Red}, {'G', Green}, {'B', Blue}});
    QImage dest = solid(6, 6, Yellow);
    // The 4 x 4 source lands at (1, 1), so source pixel (x, y) shows at (x + 1, y + 1): the green
    // at (1, 1) belongs to destination (2, 2) and the blue at (2, 2) to destination (3, 3).
    fx.PaintTransparentDC(dest, 1, 1, 4, 4, PaintSource(src), 0, 0, ole(Green));
    EXPECT_EQ(px(dest, 1, 1), Red);
    EXPECT_EQ(px(dest, 2, 2), Yellow);  // the inner mask pixel shows the destination
    EXPECT_EQ(px(dest, 3, 3), Blue);
    EXPECT_EQ(px(dest, 0, 0), Yellow);  // outside the area nothing changes
    EXPECT_EQ(px(dest, 5, 5), Yellow);
    // A palette changes nothing.
    QImage withPalette = solid(6, 6, Yellow);
    fx.PaintTransparentDC(withPalette, 1, 1, 4, 4, PaintSource(src), 0, 0, ole(Green), 4711);
    // Whole images are compared here, so a change outside the painted area would fail as well.
    EXPECT_EQ(withPalette, dest);
    // A monochrome source draws its 1 bits in its back colour and its 0 bits in its text colour.
    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColorCount(2);
    // On a Format_Mono image setPixel takes a colour index, 0 or 1, and not a colour.
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    QImage d2 = solid(2, 1, Yellow);
    // The mask is matched after the bits have become colours: the 0 bit turns into the blue text
    // colour, which is also the mask, so the yellow destination stays there.
    fx.PaintTransparentDC(d2, 0, 0, 2, 1, PaintSource(mono, Red, Blue), 0, 0, ole(Blue));
    EXPECT_EQ(px(d2, 0, 0), Red);
    EXPECT_EQ(px(d2, 1, 0), Yellow);
}

TEST_F(PaintEffectsTest, EmbossedLookDrawsTheSilhouetteTwice) {
    // White mask: every non-white pixel is the silhouette.
    QImage src = pictureFromRows({"WWWW", "WKWW", "WWWW", "WWWW"}, {{'W', White}, {'K', Black}});
    QImage dest = solid(4, 4, Grey);
    // The colours after the source offset are the mask, the highlight (red) and the shadow (blue).
    // The single black pixel at (1, 1) therefore leaves blue at (1, 1) and red at (2, 2).
    fx.PaintDisabledDC(dest, 0, 0, 4, 4, PaintSource(src), 0, 0, ole(White), ole(Red), ole(Blue));
    EXPECT_EQ(px(dest, 1, 1), Blue);  // the shadow at its place
    EXPECT_EQ(px(dest, 2, 2), Red);   // the highlight one pixel right and down
    EXPECT_EQ(px(dest, 0, 0), Grey);
    EXPECT_EQ(px(dest, 3, 3), Grey);

    // Another mask: white picture pixels count as background as well.
    QImage src2 = pictureFromRows({"MMM", "MWK", "MMM"}, {{'M', qRgb(255, 0, 255)}, {'W', White}, {'K', Black}});
    QImage d2 = solid(4, 4, Grey);
    // The destination is 4 x 4 but the painted area only 3 x 3. The highlight of the black pixel
    // at (2, 1) would land on (3, 2), which exists in the image, so this shows clipping to the
    // area and not just to the image.
    fx.PaintDisabledDC(d2, 0, 0, 3, 3, PaintSource(src2), 0, 0, automation::rgb(255, 0, 255), ole(Red), ole(Blue));
    EXPECT_EQ(px(d2, 1, 1), Grey);  // the white pixel is not part of the silhouette
    EXPECT_EQ(px(d2, 2, 1), Blue);
    EXPECT_EQ(px(d2, 3, 2), Grey);  // the highlight falls outside the 3 x 3 area
}

TEST_F(PaintEffectsTest, KeyColourAvoidsTheHighlightAndShadow) {
    // Black is taken if neither argument is black, then red, then blue. Two arguments can rule out
    // at most two of the three candidates, so one is left over.
    EXPECT_EQ(PaintEffects::keyColour(White, Grey), Black);
    EXPECT_EQ(PaintEffects::keyColour(Black, White), Red);
    EXPECT_EQ(PaintEffects::keyColour(Black, Red), Blue);
    // On pixels: a black highlight and a red shadow both still show.
    QImage src = pictureFromRows({"WWW", "WKW", "WWW"}, {{'W', White}, {'K', Grey}});
    QImage dest = solid(3, 3, Yellow);
    // Highlight and shadow are the same pair as in the last check above, where the key falls to
    // blue. Neither drawn colour can then be mistaken for the key.
    fx.PaintDisabledDC(dest, 0, 0, 3, 3, PaintSource(src), 0, 0, ole(White), ole(Black), ole(Red));
    EXPECT_EQ(px(dest, 2, 2), Black);
    EXPECT_EQ(px(dest, 1, 1), Red);
}

TEST_F(PaintEffectsTest, CornerColourOfABitmapIsTransparent) {
    const QRgb corner = qRgb(212, 208, 200);
    QImage src = pictureFromRows({"CCC", "CKC", "CCK"}, {{'C', corner}, {'K', Black}});
    auto pic = forms::StdPicture::bitmap(src);
    QImage dest = solid(3, 3, Yellow);
    // No mask colour is passed; it comes from the picture. The bottom right pixel is black and
    // must still be drawn, so that corner is not the one that supplies the mask.
    fx.PaintTransCornerStdPic(dest, 0, 0, 3, 3, pic, 0, 0);
    EXPECT_EQ(px(dest, 0, 0), Yellow);
    EXPECT_EQ(px(dest, 2, 1), Yellow);
    EXPECT_EQ(px(dest, 1, 1), Black);
    EXPECT_EQ(px(dest, 2, 2), Black);
    // The disabled corner form embosses the rest in 3D highlight and button shadow.
    QImage d2 = solid(3, 3, Yellow);
    // Both black pixels belong to the silhouette. At (2, 2) the shadow of that pixel and the
    // highlight of (1, 1) fall together, and which one ends on top is not checked here.
    fx.PaintDisabledCornerStdPic(d2, 0, 0, 3, 3, pic, 0, 0);
    EXPECT_EQ(px(d2, 1, 1), qRgb(160, 160, 160));
    EXPECT_EQ(px(d2, 0, 0), Yellow);
}

TEST_F(PaintEffectsTest, ColourAmountsAndAverages) {
    // The three amounts differ, so swapped channels would show.
    const int32_t c = automation::rgb(18, 52, 86);
    EXPECT_EQ(fx.GetRedAmount(c), 18);
    EXPECT_EQ(fx.GetGreenAmount(c), 52);
    EXPECT_EQ(fx.GetBlueAmount(c), 86);
    // A channel of a resolved colour would lie between 0 and 255, so a negative result means that
    // the system colour was not looked up first.
    EXPECT_LT(fx.GetRedAmount(automation::sysColor::ButtonFace), 0);  // the sign of the colour
    const int32_t white = automation::rgb(255, 255, 255), black = 0;
    // Each channel averages to 127.5 and is cut down to 127, not rounded up to 128.
    EXPECT_EQ(fx.AverageColors(white, black), automation::rgb(127, 127, 127));
}

TEST_F(PaintEffectsTest, GreyScaleDrawsThePictureDithered) {
    // The picture is black all over, so its corner colour is black too, yet black pixels still
    // appear. The checked pixels follow a checkerboard: (0, 0) and (1, 1) are drawn, while (1, 0)
    // keeps the destination.
    auto pic = forms::StdPicture::bitmap(solid(4, 4, Black));
    QImage dest = solid(4, 4, Yellow);
    fx.PaintGreyScaleCornerStdPic(dest, 0, 0, 4, 4, pic, 0, 0);
    EXPECT_EQ(px(dest, 0, 0), Black);
    EXPECT_EQ(px(dest, 1, 0), Yellow);
    EXPECT_EQ(px(dest, 1, 1), Black);
}

TEST_F(PaintEffectsTest, IconsDrawOverTheMaskColour) {
    QImage icon(2, 2, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(1, 1, qRgba(0, 0, 255, 255));
    auto pic = forms::StdPicture::icon(icon);
    QImage dest = solid(2, 2, Yellow);
    // The clear icon pixels must end as the yellow destination. Red at (0, 0) would mean that the
    // mask colour had leaked into the result.
    fx.PaintTransparentStdPic(dest, 0, 0, 2, 2, pic, 0, 0, ole(Red));
    EXPECT_EQ(px(dest, 0, 0), Yellow);
    EXPECT_EQ(px(dest, 1, 1), Blue);
}

TEST_F(PaintEffectsTest, EveryPictureMethodWithoutAPictureRaises481AndDrawsNothing) {
    using Call = std::function<void(QImage&, const PaintEffects::Picture&)>;
    // The methods take different numbers of colour arguments, so each is wrapped into one common
    // signature and the loop below can treat them alike.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"PaintDisabledStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintDisabledStdPic(d, 0, 0, 2, 2, p, 0, 0, 0, 0, 0); }},
        {"PaintTransparentStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintTransparentStdPic(d, 0, 0, 2, 2, p, 0, 0, 0); }},
        {"PaintNormalStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintNormalStdPic(d, 0, 0, 2, 2, p, 0, 0); }},
        {"PaintTransCornerStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintTransCornerStdPic(d, 0, 0, 2, 2, p, 0, 0); }},
        {"PaintDisabledCornerStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintDisabledCornerStdPic(d, 0, 0, 2, 2, p, 0, 0); }},
        {"PaintGreyScaleCornerStdPic",
         [&](QImage& d, const PaintEffects::Picture& p) { fx.PaintGreyScaleCornerStdPic(d, 0, 0, 2, 2, p, 0, 0); }},
    };
    for (const auto& [name, call] : calls) {
        // There are two ways to have no picture, a default-made Picture and the empty StdPicture,
        // and both must raise the same error.
        for (const PaintEffects::Picture& pic : {PaintEffects::Picture(), forms::StdPicture::empty()}) {
            QImage dest = solid(2, 2, Yellow);
            // A try block is used because the error number is checked, not only the type.
            // ADD_FAILURE does not leave the function, so the remaining methods are still tried.
            try {
                call(dest, pic);
                ADD_FAILURE() << name << " drew without a picture";
            } catch (const automation::ComError& e) {
                EXPECT_EQ(e.number(), 481) << name;
            }
            // The image is compared after the error, so a method that painted even one pixel
            // before raising would fail.
            EXPECT_EQ(dest, solid(2, 2, Yellow)) << name;
        }
    }
}

}  // namespace
}  // namespace OVIGrid
