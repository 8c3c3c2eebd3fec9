/*
 * Builds the small RGB images pixel by pixel, so the control needs no picture resources. The
 * button pictures are character rows turned into colours by pictureFromRows, while the check
 * glyphs are computed by checkGlyphPicture from an index. The functions share no state and return
 * a fresh image on each call.
 */
#include "controls/grid/GridPictures.h"

#include <cstring>

namespace OVIGrid {

namespace {
constexpr QRgb Grey = qRgb(192, 192, 192);
constexpr QRgb Black = qRgb(0, 0, 0);
}  // namespace

QImage pictureFromRows(std::initializer_list<const char*> rows, std::initializer_list<std::pair<char, QRgb>> palette) {
    const int h = static_cast<int>(rows.size());
    // The first row sets the width. Each later row must be at least as long, because the loop
    // reads row[x] for each x below w; an empty list gives a 0 by 0 image.
    const int w = h ? static_cast<int>(std::strlen(*rows.begin())) : 0;
    QImage img(w, h, QImage::Format_RGB32);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x) {
            // A character without a palette entry stays grey, which is why the dots in the
            // pictures are never listed.
            QRgb colour = Grey;
            for (const auto& [ch, rgb] : palette)
                if (row[x] == ch) colour = rgb;
            img.setPixel(x, y, colour);
        }
        ++y;
    }
    return img;
}

// The pictures are drawn as rows of characters, one per pixel.
// clang-format off
QImage addRowPicture() {
    return pictureFromRows({"...XXX...",
                            "...XGX...",
                            "...XGX...",
                            "XXXXGXXXX",
                            "XGGGGGGGX",
                            "XXXXGXXXX",
                            "...XGX...",
                            "...XGX...",
                            "...XXX..."},
                           {{'X', Black}, {'G', qRgb(0, 160, 0)}});
}

QImage deleteRowPicture() {
    return pictureFromRows({"XXXXXXXXXX",
                            "XRRRRRRRRX",
                            "XRRRRRRRRX",
                            "XRRRRRRRRX",
                            "XXXXXXXXXX"},
                           {{'X', Black}, {'R', qRgb(220, 0, 0)}});
}

QImage lookupPicture() {
    return pictureFromRows({".......",
                            ".......",
                            "XXXXXXX",
                            ".XXXXX.",
                            "..XXX..",
                            "...X...",
                            "......."},
                           {{'X', Black}});
}

// clang-format on

QImage checkGlyphPicture(int index) {
    const QRgb grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
    const bool greyFrame = index >= 3;
    const bool tick = index == 1 || index == 2 || index == 4;
    QImage img(13, 13, QImage::Format_RGB32);
    img.fill(greyFrame ? grey : Black);
    // For index 2 the pixels with an odd x + y turn grey: (2, 2) stays white and (3, 2) is grey.
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x) img.setPixel(x, y, index == 2 && (x + y) % 2 ? Grey : white);
    if (tick) {
        // A short stroke down to the right, then a long one up to the upper right; 3 pixels high.
        const QRgb ink = index == 1 ? Black : grey;
        // Top edge of the stroke per column, counted from the box at 2. For i = 2 the pixels are x
        // 5, y 7 to 9; for i = 6 they are x 9, y 3 to 5, still inside the box.
        const int tops[] = {3, 4, 5, 4, 3, 2, 1};
        for (int i = 0; i < 7; ++i)
            for (int dy = 0; dy < 3; ++dy) img.setPixel(2 + 1 + i, 2 + tops[i] + dy, ink);
    }
    return img;
}

}  // namespace OVIGrid
