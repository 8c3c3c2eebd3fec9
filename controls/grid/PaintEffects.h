#pragma once
// Drawing a bitmap or an icon onto an image in one of five ways: a plain copy, a copy with one
// colour transparent, a copy with the colour of the picture's top-left pixel transparent (the
// corner methods), the embossed disabled look (the picture's silhouette once in a highlight
// colour one pixel right and down, then in a shadow colour at its place, over what the
// destination shows) and a dithered copy. Images stand in for device contexts: every method
// composes in work images and changes the destination only by its final copy.
//
// A source image may be monochrome (QImage::Format_Mono): its 1 bits then draw in the source's
// back colour and its 0 bits in its text colour, as a monochrome device context does. Palettes
// are accepted (hPal) and change nothing: images are true colour. Colours are OLE colours.
#include <QImage>

#include <cstdint>

#include "controls/grid/Export.h"
#include "platform/automation/OleColor.h"
#include "platform/forms/StdPicture.h"

namespace OVIGrid {

using platform::automation::OleColor;

// A source "device context": an image with the back and text colours a monochrome image takes.
struct PaintSource {
    PaintSource(const QImage& img) : image(img) {}  // NOLINT: a plain image is a source
    PaintSource(const QImage& img, QRgb back, QRgb text) : image(img), backColor(back), textColor(text) {}
    const QImage& image;
    QRgb backColor = qRgb(255, 255, 255);
    QRgb textColor = qRgb(0, 0, 0);
};

namespace paintErrors {
inline constexpr int32_t InvalidPicture = 481;
}

class OVIGRID_API PaintEffects {
public:
    using Picture = platform::forms::PicturePtr;

    void PaintDisabledStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                             const Picture& picSource, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                             OleColor clrHighlight, OleColor clrShadow, int32_t hPal = 0) const;
    void PaintDisabledDC(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                         const PaintSource& hdcSrc, int32_t xSrc, int32_t ySrc, OleColor clrMask, OleColor clrHighlight,
                         OleColor clrShadow, int32_t hPal = 0) const;
    void PaintTransparentDC(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                            const PaintSource& hdcSrc, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                            int32_t hPal = 0) const;
    void PaintTransparentStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                                const Picture& picSource, int32_t xSrc, int32_t ySrc, OleColor clrMask,
                                int32_t hPal = 0) const;
    void PaintNormalStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                           const Picture& picSource, int32_t xSrc, int32_t ySrc, int32_t hPal = 0) const;
    void PaintTransCornerDC(QImage& hDestDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight,
                            const PaintSource& hSrcDC, int32_t xSrc, int32_t ySrc) const;
    void PaintDisabledCornerDC(QImage& hDestDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight,
                               const PaintSource& hSrcDC, int32_t xSrc, int32_t ySrc) const;
    void PaintTransCornerStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                                const Picture& picSource, int32_t xSrc, int32_t ySrc, int32_t hPal = 0) const;
    void PaintDisabledCornerStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                                   const Picture& picSource, int32_t xSrc, int32_t ySrc, int32_t hPal = 0) const;
    void PaintGreyScaleCornerStdPic(QImage& hdcDest, int32_t xDest, int32_t yDest, int32_t Width, int32_t Height,
                                    const Picture& picSource, int32_t xSrc, int32_t ySrc, int32_t hPal = 0) const;

    int32_t GetRedAmount(int32_t iColor) const { return iColor % 256; }
    int32_t GetGreenAmount(int32_t iColor) const { return (iColor / 256) % 256; }
    int32_t GetBlueAmount(int32_t iColor) const { return (iColor / 65536) % 256; }
    int32_t AverageColors(int32_t iColor1, const int32_t& iColor2) const;

    // The colour the embossed look keys its silhouettes against: the first of black, red and
    // blue that is neither the highlight nor the shadow colour.
    static QRgb keyColour(QRgb highlight, QRgb shadow);
};

}  // namespace OVIGrid
