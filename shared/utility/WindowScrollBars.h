#pragma once
// The standard scroll bars of a window, as the window system keeps them: each window of the
// process has a horizontal and a vertical bar with a range (0 to 100 at first), a page, a
// position and, while the thumb is dragged, a track position. A bar is shown along the right or
// bottom edge of the window (the window's contents margins make room for it, as a non-client
// area would). Using a bar sends WM_HSCROLL or WM_VSCROLL (276, 277) through the window's
// procedure with the request code in the low and the thumb position in the high 16 bits of
// wParam; the bar itself moves only when its owner sets a new position.
#include <cstdint>

#include "platform/forms/WindowHandles.h"
#include "shared/utility/Export.h"

class QScrollBar;

namespace ovutillib::scrollbars {

inline constexpr int32_t WM_HSCROLL = 276;
inline constexpr int32_t WM_VSCROLL = 277;

inline constexpr int32_t SB_HORZ = 0;
inline constexpr int32_t SB_VERT = 1;

// Request codes.
inline constexpr int32_t SB_LINEUP = 0;
inline constexpr int32_t SB_LINEDOWN = 1;
inline constexpr int32_t SB_PAGEUP = 2;
inline constexpr int32_t SB_PAGEDOWN = 3;
inline constexpr int32_t SB_THUMBPOSITION = 4;
inline constexpr int32_t SB_THUMBTRACK = 5;
inline constexpr int32_t SB_TOP = 6;
inline constexpr int32_t SB_BOTTOM = 7;
inline constexpr int32_t SB_ENDSCROLL = 8;

inline constexpr uint32_t SIF_RANGE = 1;
inline constexpr uint32_t SIF_PAGE = 2;
inline constexpr uint32_t SIF_POS = 4;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 8;
inline constexpr uint32_t SIF_TRACKPOS = 16;
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

#pragma pack(push, 1)
struct SCROLLINFO {
    uint32_t cbSize = 28;
    uint32_t fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};
#pragma pack(pop)
static_assert(sizeof(SCROLLINFO) == 28);

// Sets the fields the mask names and returns the position after clamping: the page to the
// range's size, the position to minimum .. maximum - (page - 1). A range or page that makes the
// bar needless hides it, or only disables it with SIF_DISABLENOSCROLL; a needed bar is shown
// and enabled unless only the page was set. 0 for no window.
OVUTIL_API int32_t SetScrollInfo(platform::forms::HWnd hWnd, int32_t bar, const SCROLLINFO& info, bool redraw);
// Fills the fields the mask names; false for no window.
OVUTIL_API bool GetScrollInfo(platform::forms::HWnd hWnd, int32_t bar, SCROLLINFO& info);
OVUTIL_API bool ShowScrollBar(platform::forms::HWnd hWnd, int32_t bar, bool show);
// The bar's widget, made on first use; nullptr for no window (tests click it).
OVUTIL_API QScrollBar* scrollBarWidget(platform::forms::HWnd hWnd, int32_t bar);
// Whether the bar is shown and whether it is enabled.
OVUTIL_API bool isScrollBarShown(platform::forms::HWnd hWnd, int32_t bar);
OVUTIL_API bool isScrollBarEnabled(platform::forms::HWnd hWnd, int32_t bar);

}  // namespace ovutillib::scrollbars
