/*
 * Composes pictures pixel by pixel in memory images and copies the finished block to the
 * destination. Transparent painting is the base: it starts from what the destination shows and
 * replaces the pixels whose source differs from the mask colour. The disabled look runs that step
 * twice with a two-colour silhouette, and the corner variants find a mask colour first and then
 * hand over. For pictures, the type is checked before anything else; where a mask is used, a
 * bitmap serves as the source directly, while an icon is first drawn over a fill of the mask
 * colour. No state is kept between calls.
 */
#include "controls/grid/PaintEffects.h"

#include <QPainter>

#include "platform/automation/ComError.h"
#include "platform/forms/OleColors.h"

namespace OVIGrid {

namespace forms = platform::forms;
namespace sc = platform::automation::sysColor;

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb LightGrey = qRgb(192, 192, 192);

// Alpha is forced to 255, as in sourcePixel, so that comparing two QRgb values compares the
// colours alone.
QRgb rgbOf(OleColor c) { return forms::toQColor(c).rgb() | 0xFF000000u; }

bool isMono(const QImage& img) { return img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB; }

// A pixel of a source as a colour device context shows it (monochrome bits in the source's
// colours); pixels outside the image read black.
QRgb sourcePixel(const PaintSource& s, int x, int y) {
    // An area larger than the image is thus padded with black: of a 16-pixel-wide source copied 20
    // wide, columns 16 to 19 are black, and they get painted unless the mask is black.
    if (!s.image.valid(x, y)) return Black;
    if (isMono(s.image)) return s.image.pixelIndex(x, y) ? s.backColor : s.textColor;
    return s.image.pixel(x, y) | 0xFF000000u;
}

// A work image of w by h holding the source's area at (x, y) (a copy into a compatible bitmap).
QImage copyOf(const PaintSource& s, int x, int y, int w, int h) {
    // A negative size becomes 0, which gives an empty image, and the loops here and in the callers
    // do nothing.
    QImage out(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) out.setPixel(i, j, sourcePixel(s, x + i, y + j));
    return out;
}

// A colour image into a monochrome one: pixels of the source's back colour become 1.
QImage monoOf(const QImage& colour, QRgb back) {
    QImage m(colour.size(), QImage::Format_Mono);
    m.setColorCount(2);
    m.setColor(0, Black);
    m.setColor(1, White);
    // The match is exact: with white as the back colour, a pixel of (254, 255, 255) becomes 0.
    // Callers test these indices, not the colours in the table.
    for (int j = 0; j < colour.height(); ++j)
        for (int i = 0; i < colour.width(); ++i) m.setPixel(i, j, (colour.pixel(i, j) | 0xFF000000u) == back ? 1 : 0);
    return m;
}

// The final copy: the work image onto the destination at (x, y), clipped to the destination.
void copyTo(QImage& dest, const QImage& work, int x, int y) {
    for (int j = 0; j < work.height(); ++j)
        for (int i = 0; i < work.width(); ++i)
            if (dest.valid(x + i, y + j)) dest.setPixel(x + i, y + j, work.pixel(i, j));
}

void checkPicture(const PaintEffects::Picture& pic) {
    // Null is tested first because the type tests dereference the picture.
    if (!pic || (pic->Type() != forms::pictureTypes::Bitmap && pic->Type() != forms::pictureTypes::Icon))
        throw platform::automation::ComError(paintErrors::InvalidPicture, "PaintEffects", "Invalid picture");
}

// An icon drawn at (0, 0) in its own size over a work image of w by h filled with the mask colour.
QImage iconOver(const forms::StdPicture& pic, int w, int h, QRgb fill) {
    QImage work(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    // Whatever the icon leaves uncovered keeps the fill, and a paint with the same mask colour
    // then skips it. An icon larger than w by h is cut off, not scaled.
    work.fill(fill);
    QPainter p(&work);
    p.drawImage(0, 0, pic.image());
    return work;
}

}  // namespace

QRgb PaintEffects::keyColour(QRgb highlight, QRgb shadow) {
    // Three candidates against two exclusions leave at least one, so the return after the loop is
    // not reached. With a red highlight and a black shadow the result is blue.
    for (QRgb k : {Black, qRgb(255, 0, 0), qRgb(0, 0, 255)})
        if (k != highlight && k != shadow) return k;
    return Black;
}

void PaintEffects::PaintTransparentDC(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                      const PaintSource& src, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                                      int32_t) const {
    const QRgb key = rgbOf(clrMask);
    // Both areas are copied before the destination changes, so the source may refer to the same
    // image as dest.
    QImage result = copyOf(PaintSource(dest), xDest, yDest, w, h);
    // Monochrome bits have become colours by now, so the mask colour is compared with the source's
    // back and text colours, not with its bits.
    const QImage c = copyOf(src, xSrc, ySrc, w, h);
    const QImage mask = monoOf(c, key);  // 1 where transparent
    for (int j = 0; j < result.height(); ++j)
        for (int i = 0; i < result.width(); ++i)
            if (!mask.pixelIndex(i, j)) result.setPixel(i, j, c.pixel(i, j));
    copyTo(dest, result, xDest, yDest);
}

void PaintEffects::PaintDisabledDC(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                   const PaintSource& src, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                                   OleColor clrHighlight, OleColor clrShadow, int32_t hPal) const {
    const QRgb light = rgbOf(clrHighlight), shadow = rgbOf(clrShadow);
    // The silhouette: 1 for the background (white and mask pixels), 0 for the picture.
    QImage silhouette;
    // With a white mask, mask pixels and white pixels are the same ones, so a single comparison
    // finds the background. Otherwise the source is painted over white first, which turns its mask
    // pixels white too.
    if (rgbOf(clrMask) == White) {
        silhouette = monoOf(copyOf(src, xSrc, ySrc, w, h), White);
    } else {
        QImage work(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
        work.fill(White);
        PaintTransparentDC(work, 0, 0, w, h, src, xSrc, ySrc, clrMask, hPal);
        silhouette = monoOf(work, White);
    }
    QImage result = copyOf(PaintSource(dest), xDest, yDest, w, h);
    // The key must differ from both drawing colours: it is drawn for the background bits and then
    // skipped as transparent, and a shared colour would make the picture's own bits vanish as
    // well.
    const QRgb key = keyColour(light, shadow);
    // The colour table swapped: picture pixels read white, so they become the bar's 1 bits.
    QImage bar(silhouette.size(), QImage::Format_Mono);
    bar.setColorCount(2);
    bar.setColor(0, Black);
    bar.setColor(1, White);
    for (int j = 0; j < bar.height(); ++j)
        for (int i = 0; i < bar.width(); ++i) bar.setPixel(i, j, silhouette.pixelIndex(i, j) ? 0 : 1);
    const OleColor keyOle = forms::toOleColor(QColor(key));
    // The order matters: the shadow covers the highlight wherever they overlap. A picture pixel at
    // (3, 3) puts highlight at (4, 4) and shadow at (3, 3), so the highlight survives at (4, 4)
    // only if that is background. Highlight pushed past the w by h block is clipped.
    PaintTransparentDC(result, 1, 1, w, h, PaintSource(bar, light, key), 0, 0, keyOle, hPal);
    PaintTransparentDC(result, 0, 0, w, h, PaintSource(bar, shadow, key), 0, 0, keyOle, hPal);
    copyTo(dest, result, xDest, yDest);
}

void PaintEffects::PaintTransparentStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                          const Picture& pic, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                                          int32_t hPal) const {
    checkPicture(pic);
    if (pic->Type() == forms::pictureTypes::Bitmap) {
        PaintTransparentDC(dest, xDest, yDest, w, h, PaintSource(pic->image()), xSrc, ySrc, clrMask, hPal);
    } else {
        // Kept in a named variable because PaintSource holds only a reference to its image. The
        // icon starts at (0, 0) in it, so xSrc and ySrc do not apply.
        const QImage work = iconOver(*pic, w, h, rgbOf(clrMask));
        PaintTransparentDC(dest, xDest, yDest, w, h, PaintSource(work), 0, 0, clrMask, hPal);
    }
}

void PaintEffects::PaintDisabledStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                       const Picture& pic, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                                       OleColor clrHighlight, OleColor clrShadow, int32_t hPal) const {
    checkPicture(pic);
    if (pic->Type() == forms::pictureTypes::Bitmap) {
        PaintDisabledDC(dest, xDest, yDest, w, h, PaintSource(pic->image()), xSrc, ySrc, clrMask, clrHighlight,
                        clrShadow, hPal);
    } else {
        const QImage work = iconOver(*pic, w, h, rgbOf(clrMask));
        PaintDisabledDC(dest, xDest, yDest, w, h, PaintSource(work), 0, 0, clrMask, clrHighlight, clrShadow, hPal);
    }
}

void PaintEffects::PaintNormalStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                     const Picture& pic, int32_t xSrc, int32_t ySrc, int32_t) const {
    checkPicture(pic);
    if (pic->Type() == forms::pictureTypes::Bitmap) {
        // No colour is left out here, so parts of the area outside the picture come out black.
        copyTo(dest, copyOf(PaintSource(pic->image()), xSrc, ySrc, w, h), xDest, yDest);
    } else {
        // An icon is drawn straight onto the destination, scaled to w by h, and the source offsets
        // are ignored.
        QPainter p(&dest);
        p.drawImage(QRect(xDest, yDest, w, h), pic->image());
    }
}

void PaintEffects::PaintTransCornerDC(QImage& dest, int32_t x, int32_t y, int32_t w, int32_t h, const PaintSource& src,
                                      int32_t xSrc, int32_t ySrc) const {
    // The corner is that of the whole image, not of the area at (xSrc, ySrc), so all cells cut
    // from one strip share one mask colour.
    const QRgb corner = src.image.valid(0, 0) ? sourcePixel(src, 0, 0) : LightGrey;
    PaintTransparentDC(dest, x, y, w, h, src, xSrc, ySrc, forms::toOleColor(QColor(corner)), 0);
}

void PaintEffects::PaintDisabledCornerDC(QImage& dest, int32_t x, int32_t y, int32_t w, int32_t h,
                                         const PaintSource& src, int32_t xSrc, int32_t ySrc) const {
    const QRgb corner = src.image.valid(0, 0) ? sourcePixel(src, 0, 0) : LightGrey;
    PaintDisabledDC(dest, x, y, w, h, src, xSrc, ySrc, forms::toOleColor(QColor(corner)), sc::Highlight3D,
                    sc::ButtonShadow, 0);
}

namespace {
// The corner colour of a picture: its top-left pixel; for an icon that of a fresh work bitmap
// (black, before it is filled), light grey when there is none to read.
OleColor cornerOf(const forms::StdPicture& pic) {
    // Black is then also the fill under the icon, so the icon's own black pixels count as
    // background.
    if (pic.Type() == forms::pictureTypes::Icon) return forms::toOleColor(QColor(Black));
    if (!pic.image().valid(0, 0)) return forms::toOleColor(QColor(LightGrey));
    return forms::toOleColor(QColor(pic.image().pixel(0, 0)));
}
}  // namespace

void PaintEffects::PaintTransCornerStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                          const Picture& pic, int32_t xSrc, int32_t ySrc, int32_t hPal) const {
    // Needed although the method called below checks again: cornerOf(*pic) dereferences the
    // picture before that check would run.
    checkPicture(pic);
    PaintTransparentStdPic(dest, xDest, yDest, w, h, pic, xSrc, ySrc, cornerOf(*pic), hPal);
}

void PaintEffects::PaintDisabledCornerStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                             const Picture& pic, int32_t xSrc, int32_t ySrc, int32_t hPal) const {
    checkPicture(pic);
    PaintDisabledStdPic(dest, xDest, yDest, w, h, pic, xSrc, ySrc, cornerOf(*pic), sc::Highlight3D, sc::ButtonShadow,
                        hPal);
}

void PaintEffects::PaintGreyScaleCornerStdPic(QImage& dest, int32_t xDest, int32_t yDest, int32_t w, int32_t h,
                                              const Picture& pic, int32_t, int32_t, int32_t) const {
    checkPicture(pic);
    // The state drawing's union look: the picture, drawn on every other pixel (a dither).
    QImage work = copyOf(PaintSource(dest), xDest, yDest, w, h);
    // A second copy is needed because work must keep the destination's pixels for the positions
    // the dither leaves out.
    QImage drawn = work.copy();
    {
        // The inner block ends the painter before the pixels of drawn are read. The picture is
        // scaled to w by h.
        QPainter p(&drawn);
        p.drawImage(QRect(0, 0, w, h), pic->image());
    }
    for (int j = 0; j < work.height(); ++j)
        for (int i = 0; i < work.width(); ++i)
            if ((i + j) % 2 == 0) work.setPixel(i, j, drawn.pixel(i, j));
    copyTo(dest, work, xDest, yDest);
}

int32_t PaintEffects::AverageColors(int32_t iColor1, const int32_t& iColor2) const {
    // Each channel is averaged on its own and the half is dropped: 255 and 192 give 223. The
    // inputs must be plain RGB values, because the remainders of a negative number, such as a
    // system colour with its top bit set, are not channel values.
    return platform::automation::rgb((GetRedAmount(iColor1) + GetRedAmount(iColor2)) / 2,
                                     (GetGreenAmount(iColor1) + GetGreenAmount(iColor2)) / 2,
                                     (GetBlueAmount(iColor1) + GetBlueAmount(iColor2)) / 2);
}

}  // namespace OVIGrid
