#pragma once
// The window system's mouse services for this library's window objects, on Qt widgets:
//
// - Mouse-move messages: once enabled for a window, each mouse move over it (or, while it holds
//   the mouse, anywhere) goes through the window's procedure as WM_MOUSEMOVE (wParam the button
//   state, lParam x in the low and y in the high 16 bits, client pixels) before the window's
//   own Qt handling runs.
// - TrackMouseEvent: one hover notice (WM_MOUSEHOVER) after the pointer rested over the window
//   for the hover time, and one leave notice (WM_MOUSELEAVE) when it leaves the window. Each
//   request ends with its notice; a leave request made while the pointer is outside is answered
//   at once (posted).
#include <cstdint>

#include "platform/forms/WindowHandles.h"
#include "shared/utility/Export.h"

namespace ovutillib::mousetracking {

inline constexpr int32_t WM_NCMOUSEMOVE = 160;
inline constexpr int32_t WM_MOUSEMOVE = 512;
inline constexpr int32_t WM_MOUSEHOVER = 673;
inline constexpr int32_t WM_MOUSELEAVE = 675;

inline constexpr uint32_t TME_HOVER = 1;
inline constexpr uint32_t TME_LEAVE = 2;
inline constexpr uint32_t TME_QUERY = 0x40000000u;
inline constexpr uint32_t TME_CANCEL = 0x80000000u;
inline constexpr uint32_t HOVER_DEFAULT = 0xFFFFFFFFu;
// The hover time that HOVER_DEFAULT stands for, in milliseconds.
inline constexpr int defaultHoverTime = 400;

#pragma pack(push, 1)
struct TRACKMOUSEEVENT {
    uint32_t cbSize;  // 16
    uint32_t dwFlags;
    int32_t hwndTrack;
    uint32_t dwHoverTime;
};
#pragma pack(pop)
static_assert(sizeof(TRACKMOUSEEVENT) == 16);

// Turns on mouse-move messages for the window (once; later calls do nothing). False for no window.
OVUTIL_API bool enableMouseMessages(platform::forms::HWnd hWnd);
// Makes or cancels requests; non-zero on success (a record of the right size for a window).
OVUTIL_API int32_t TrackMouseEvent(TRACKMOUSEEVENT* request);
// The number of requests the window system was asked for (tests count them).
OVUTIL_API int32_t requestCount();

}  // namespace ovutillib::mousetracking
