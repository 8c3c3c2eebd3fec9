#pragma once
// OLE colours: 0x00BBGGRR, or, with the high bit set, a system colour by its index
// (0x8000000F: button face). resolveColor turns either into the RGB colour it draws in, as the
// platform's colour translation does; every layer that draws resolves colours here.
#include <cstdint>

namespace platform::automation {

using OleColor = int32_t;

constexpr OleColor rgb(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr int redOf(OleColor c) { return c & 0xFF; }
constexpr int greenOf(OleColor c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(OleColor c) { return (c >> 16) & 0xFF; }

// A colour with the high bit set names a system colour by its index; any other value is the RGB
// colour of its low 24 bits.
constexpr bool isSystemColor(OleColor c) { return (static_cast<uint32_t>(c) & 0x80000000u) != 0; }
// A colour as the parts keep it: a system colour code as given (it reads back as set), else its
// RGB bits.
constexpr OleColor storedColor(int32_t c) { return isSystemColor(c) ? c : (c & 0xFFFFFF); }

// The system colour codes by index.
namespace sysColor {
constexpr OleColor code(int index) { return static_cast<OleColor>(0x80000000u | static_cast<uint32_t>(index)); }
inline constexpr OleColor ScrollBar = code(0);
inline constexpr OleColor ActiveCaption = code(2);
inline constexpr OleColor Window = code(5);
inline constexpr OleColor WindowText = code(8);
inline constexpr OleColor AppWorkspace = code(12);
inline constexpr OleColor Highlight = code(13);
inline constexpr OleColor HighlightText = code(14);
inline constexpr OleColor ButtonFace = code(15);
inline constexpr OleColor ButtonShadow = code(16);
inline constexpr OleColor GrayText = code(17);
inline constexpr OleColor ButtonText = code(18);
inline constexpr OleColor Highlight3D = code(20);
inline constexpr OleColor DarkShadow3D = code(21);
inline constexpr OleColor Light3D = code(22);
inline constexpr OleColor InfoBackground = code(24);
}  // namespace sysColor

// The RGB colour a colour draws in. System colours take the standard scheme by index (0 to 24);
// an unknown index draws black.
constexpr OleColor resolveColor(OleColor c) {
    if (!isSystemColor(c)) return c & 0xFFFFFF;
    constexpr OleColor scheme[] = {
        rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219), rgb(240, 240, 240),
        rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),
        rgb(180, 180, 180), rgb(244, 247, 252), rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255),
        rgb(240, 240, 240), rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
        rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),       rgb(255, 255, 225),
    };
    const uint32_t index = static_cast<uint32_t>(c) & 0x00FFFFFFu;
    return index < sizeof scheme / sizeof scheme[0] ? scheme[index] : rgb(0, 0, 0);
}

}  // namespace platform::automation
