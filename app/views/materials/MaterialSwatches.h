#pragma once
// The swatches of the materials pages' image list (cement chemistry and PCC mix grids): each in
// the colour the model gives the pie slice of the same row ("aqua" is the turquoise slice,
// "neongreen" the green-yellow one, "grey" the light grey of the coarse aggregate).
#include "app/views/design/SwatchImageList.h"

namespace kestravo3 {

inline constexpr Swatch kMaterialSwatches[] = {
    {"aqua", qRgb(64, 224, 208)},   {"blue", qRgb(0, 0, 255)},         {"grey", qRgb(219, 219, 219)},
    {"magenta", qRgb(255, 0, 255)}, {"neongreen", qRgb(173, 255, 47)}, {"orange", qRgb(255, 128, 0)},
    {"tan", qRgb(210, 180, 140)},   {"yellow", qRgb(255, 255, 0)},     {"lt", qRgb(192, 192, 192)},
};

}  // namespace kestravo3
