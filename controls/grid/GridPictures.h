#pragma once
// The pictures the grid draws in code: the add-row plus, the delete-row bar, the lookup
// button's down triangle (each on a grey corner colour, drawn transparent by the buttons).
#include <QImage>

#include "controls/grid/Export.h"

namespace OVIGrid {

OVIGRID_API QImage addRowPicture();     // 9 x 9: a green plus with a black outline
OVIGRID_API QImage deleteRowPicture();  // 10 x 5: a red bar with a black outline
OVIGRID_API QImage lookupPicture();     // 7 x 7: a black triangle pointing down on grey
// The check glyphs, 13 x 13: a 2-pixel frame around a 9 x 9 box, with or without a tick.
// 0 black frame, white box; 1 the same with a black tick; 2 black frame, grey-and-white
// dithered box, grey tick; 3 grey frame, white box; 4 grey frame, white box, grey tick.
OVIGRID_API QImage checkGlyphPicture(int index);

// An image from rows of characters, one per pixel, by a palette of characters to colours.
OVIGRID_API QImage pictureFromRows(std::initializer_list<const char*> rows,
                                   std::initializer_list<std::pair<char, QRgb>> palette);

}  // namespace OVIGrid
