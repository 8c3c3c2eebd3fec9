#include "controls/grid/GridPictures.h"

#include <cstring>

namespace OVIGrid {

namespace {
constexpr QRgb Grey = qRgb(192, 192, 192);
constexpr QRgb Black = qRgb(0, 0, 0);
}  // namespace

QImage pictureFromRows(std::initializer_list<const char*> rows, std::initializer_list<std::pair<char, QRgb>> palette) {
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(std::strlen(*rows.begin())) : 0;
    QImage img(w, h, QImage::Format_RGB32);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < w; ++x) {
            QRgb colour = Grey;
            for (const auto& [ch, rgb] : palette)
                if (row[x] == ch) colour = rgb;
            img.setPixel(x, y, colour);
        }
        ++y;
    }
    return img;
}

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

}  // namespace OVIGrid
