/*
 * Gives a window's two standard scroll bars properties and events. SubClass puts a procedure in
 * front of the window's own; it takes the scroll messages, works out the new position, sets it and
 * raises an event with the position the bar reports. Range, page and position live in the window's
 * bar and are read back on demand, while small change, visibility and the disable option are kept
 * in bars_. SB_HORZ and SB_VERT serve both as bar codes and as indexes into bars_, so each method
 * takes the bar as a number.
 */
#include "shared/utility/clsScrollbar.h"

#include "platform/forms/WindowHandles.h"
#include "shared/utility/WindowScrollBars.h"

namespace ovutillib {
namespace forms = platform::forms;
namespace sb = scrollbars;

namespace {
constexpr const char* propertyName = "nvStdScroll";

sb::SCROLLINFO read(int32_t hWnd, int bar) {
    sb::SCROLLINFO info;
    info.fMask = sb::SIF_ALL;
    // Before a window is hooked nothing is queried, and the getters return the record's initial
    // values.
    if (hWnd != 0) sb::GetScrollInfo(hWnd, bar, info);
    return info;
}
}  // namespace

clsScrollbar::~clsScrollbar() {
    // Puts the old procedure back only if the hook was made and the window still exists. The
    // property goes as well, since it holds this object's bare address.
    if (hWnd_ != 0 && previous_ && forms::isWindow(hWnd_)) {
        forms::setWindowProc(hWnd_, previous_);
        forms::removeWindowProperty(hWnd_, propertyName);
    }
}

void clsScrollbar::SubClass(int32_t hWnd) {
    // A window that already carries a scroll bar object is left as it is, and this object then
    // stays without a window.
    if (!forms::isWindow(hWnd) || forms::windowProperty(hWnd, propertyName)) return;
    // Set before the procedure, which finds its object through this property from the first
    // message on.
    if (!forms::setWindowProperty(hWnd, propertyName, reinterpret_cast<intptr_t>(this))) return;
    previous_ = forms::setWindowProc(hWnd, [](int32_t h, int32_t msg, int32_t wParam, int32_t lParam) -> int32_t {
        const auto address = forms::windowProperty(h, propertyName);
        auto* self = address ? reinterpret_cast<clsScrollbar*>(*address) : nullptr;
        return self ? self->windowProc(h, msg, wParam, lParam) : forms::defaultWindowProc(h, msg, wParam, lParam);
    });
    // If the hook fails, the property is taken off again, so that a later SubClass on this window
    // is not turned away.
    if (previous_) hWnd_ = hWnd;
    else forms::removeWindowProperty(hWnd, propertyName);
}

int32_t clsScrollbar::windowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    // Scroll messages end here and do not reach the displaced procedure; all others are passed on
    // to it.
    if (msg == sb::WM_HSCROLL || msg == sb::WM_VSCROLL) {
        const auto hold = weak_from_this().lock();  // a handler may release the last reference
        scroll(msg == sb::WM_HSCROLL ? sb::SB_HORZ : sb::SB_VERT, wParam);
        return 0;
    }
    // The copy stays callable even if the member changes or goes away during the call.
    const forms::WindowProc previous = previous_;
    return previous ? previous(hWnd, msg, wParam, lParam) : 0;
}

void clsScrollbar::scroll(int bar, int32_t wParam) {
    const sb::SCROLLINFO info = read(hWnd_, bar);
    // The low word is the scroll code, the high word a signed thumb position: 0x00640005 is code 5
    // at 100, and a high word of 0xFFF6 reads as -10.
    const int32_t code = wParam & 0xFFFF;
    const auto high = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16);
    int32_t target = 0;
    bool thumb = false;
    switch (code) {
    case sb::SB_LINEUP: target = info.nPos - bars_[bar].smallChange; break;
    case sb::SB_LINEDOWN: target = info.nPos + bars_[bar].smallChange; break;
    // nPage is unsigned. Without the cast the subtraction would be done unsigned, and 10 - 50
    // would wrap round on the way to a negative target.
    case sb::SB_PAGEUP: target = info.nPos - static_cast<int32_t>(info.nPage); break;
    case sb::SB_PAGEDOWN: target = info.nPos + static_cast<int32_t>(info.nPage); break;
    // At track position 70000 the message carries 4464 (70000 - 65536). The low 16 bits of
    // nTrackPos are 4464 too, so 70000 is taken rather than 4464.
    case sb::SB_THUMBPOSITION:
    case sb::SB_THUMBTRACK:
        // The message carries only 16 bits of the thumb; when they are those of the bar's track
        // position, the full track position is taken, so bars longer than 32767 scroll right.
        target = (info.nTrackPos & 0xFFFF) == (static_cast<int32_t>(high) & 0xFFFF) ? info.nTrackPos : high;
        // Chooses the event below: thumb moves raise HScrollEvent or VScrollEvent, while line,
        // page, top and bottom moves raise HChange or VChange.
        thumb = true;
        break;
    case sb::SB_TOP: target = info.nMin; break;
    case sb::SB_BOTTOM: target = info.nMax; break;
    // Other codes, such as the one that ends a scroll, neither move the bar nor raise an event.
    default: return;
    }
    // The target may lie outside the range, for example 3 - 5 = -2. Handlers are given the
    // position SetScrollInfo returns, not the target.
    const int32_t reported = apply(bar, sb::SIF_POS, 0, 0, 0, target);
    if (bar == sb::SB_HORZ) (thumb ? HScrollEvent : HChange).raise(reported);
    else (thumb ? VScrollEvent : VChange).raise(reported);
}

// All changes to range, page and position pass through here. The mask says which values count, so
// callers pass 0 for the rest. Without a window nothing is stored and the result is 0.
int32_t clsScrollbar::apply(int bar, uint32_t mask, int32_t nMin, int32_t nMax, int32_t nPage, int32_t nPos) {
    if (hWnd_ == 0) return 0;
    sb::SCROLLINFO info;
    // The disable option is added to each call, so a change to it made elsewhere takes effect with
    // the next range, page or position set.
    info.fMask = mask | (bars_[bar].disableNoScroll ? sb::SIF_DISABLENOSCROLL : 0);
    info.nMin = nMin;
    info.nMax = nMax;
    info.nPage = static_cast<uint32_t>(nPage);
    info.nPos = nPos;
    bars_[bar].lastReported = sb::SetScrollInfo(hWnd_, bar, info, true);
    return bars_[bar].lastReported;
}

void clsScrollbar::setShown(int bar, bool show) {
    // The flag is stored with or without a window, but the bar itself changes only once a window
    // is hooked.
    bars_[bar].shown = show;
    if (hWnd_ != 0) sb::ShowScrollBar(hWnd_, bar, show);
}

int32_t clsScrollbar::min(int bar) const { return read(hWnd_, bar).nMin; }
int32_t clsScrollbar::max(int bar) const { return read(hWnd_, bar).nMax; }
int32_t clsScrollbar::page(int bar) const { return static_cast<int32_t>(read(hWnd_, bar).nPage); }
int32_t clsScrollbar::pos(int bar) const { return read(hWnd_, bar).nPos; }

// SIF_RANGE sets both ends together, so the other end is read back and sent again. With a range of
// 0 to 100, setMin(10) sends 10 to 100; a 0 in its place would collapse the range.
void clsScrollbar::setMin(int bar, int32_t v) { apply(bar, sb::SIF_RANGE, v, max(bar), 0, 0); }
void clsScrollbar::setMax(int bar, int32_t v) { apply(bar, sb::SIF_RANGE, min(bar), v, 0, 0); }
void clsScrollbar::setPage(int bar, int32_t v) { apply(bar, sb::SIF_PAGE, 0, 0, v, 0); }
// Setting the position from code raises no event; events come only from scroll messages.
void clsScrollbar::setPos(int bar, int32_t v) { apply(bar, sb::SIF_POS, 0, 0, 0, v); }

const platform::automation::MemberTable& clsScrollbar::memberTable() const {
    using namespace platform::automation;
    using C = clsScrollbar;
    // A property takes two entries under one name, a getter for reading and a letter for
    // assigning. The events are not listed here.
    static const MemberTable table("clsScrollbar", {
                                                       getter<&C::HScroll>("HScroll"),
                                                       letter<&C::SetHScroll>("HScroll"),
                                                       getter<&C::HMin>("HMin"),
                                                       letter<&C::SetHMin>("HMin"),
                                                       getter<&C::HMax>("HMax"),
                                                       letter<&C::SetHMax>("HMax"),
                                                       getter<&C::HPage>("HPage"),
                                                       letter<&C::SetHPage>("HPage"),
                                                       getter<&C::HPos>("HPos"),
                                                       letter<&C::SetHPos>("HPos"),
                                                       getter<&C::HSmallChange>("HSmallChange"),
                                                       letter<&C::SetHSmallChange>("HSmallChange"),
                                                       getter<&C::HDisableNoScroll>("HDisableNoScroll"),
                                                       letter<&C::SetHDisableNoScroll>("HDisableNoScroll"),
                                                       getter<&C::VScroll>("VScroll"),
                                                       letter<&C::SetVScroll>("VScroll"),
                                                       getter<&C::VMin>("VMin"),
                                                       letter<&C::SetVMin>("VMin"),
                                                       getter<&C::VMax>("VMax"),
                                                       letter<&C::SetVMax>("VMax"),
                                                       getter<&C::VPage>("VPage"),
                                                       letter<&C::SetVPage>("VPage"),
                                                       getter<&C::VPos>("VPos"),
                                                       letter<&C::SetVPos>("VPos"),
                                                       getter<&C::VSmallChange>("VSmallChange"),
                                                       letter<&C::SetVSmallChange>("VSmallChange"),
                                                       getter<&C::VDisableNoScroll>("VDisableNoScroll"),
                                                       letter<&C::SetVDisableNoScroll>("VDisableNoScroll"),
                                                       method<&C::SubClass>("SubClass"),
                                                   });
    return table;
}

}  // namespace ovutillib
