/*
 * Sits in front of a window's own procedure, turns its mouse messages into events and then hands
 * each message on to the procedure it displaced. SubClass has to succeed first, because hWnd_
 * stays 0 until then and the requests name that window. hover_ and leave_ record a request that is
 * still pending: the Track methods set them, and the notice or a cancel clears them.
 */
#include "shared/utility/clsOVTrackMouse.h"

#include "platform/forms/WindowHandles.h"
#include "shared/utility/MouseTracking.h"

namespace ovutillib {
namespace forms = platform::forms;
namespace mt = mousetracking;

namespace {
constexpr const char* propertyName = "nvTrkMouse";
}

clsOVTrackMouse::~clsOVTrackMouse() {
    // hWnd_ is set only when the hook took hold, so a tracker that never hooked a window touches
    // nothing. The property goes too, as it holds this object's bare address.
    if (hWnd_ != 0 && previous_ && forms::isWindow(hWnd_)) {
        forms::setWindowProc(hWnd_, previous_);
        forms::removeWindowProperty(hWnd_, propertyName);
    }
}

void clsOVTrackMouse::SubClass(int32_t hWnd) {
    if (!forms::isWindow(hWnd) || forms::windowProperty(hWnd, propertyName)) return;
    // The property comes before the procedure, which looks its tracker up there from its first
    // message on.
    if (!forms::setWindowProperty(hWnd, propertyName, reinterpret_cast<intptr_t>(this))) return;
    mt::enableMouseMessages(hWnd);
    // The procedure finds its tracker through the window property, as every hooked window does.
    previous_ = forms::setWindowProc(hWnd, [](int32_t h, int32_t msg, int32_t wParam, int32_t lParam) -> int32_t {
        const auto address = forms::windowProperty(h, propertyName);
        auto* tracker = address ? reinterpret_cast<clsOVTrackMouse*>(*address) : nullptr;
        return tracker ? tracker->windowProc(h, msg, wParam, lParam) : forms::defaultWindowProc(h, msg, wParam, lParam);
    });
    if (previous_) hWnd_ = hWnd;
    else forms::removeWindowProperty(hWnd, propertyName);
}

int32_t clsOVTrackMouse::windowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    // Held for the call: a handler may release the last outside reference.
    const auto hold = weak_from_this().lock();
    const platform::forms::WindowProc previous = previous_;
    switch (msg) {
    case mt::WM_MOUSEMOVE:
    case mt::WM_NCMOUSEMOVE:
        // Client and non-client moves share one flag, so crossing from the client area to the
        // title bar raises no second MouseEnter.
        if (!inside_) {
            inside_ = true;
            MouseEnter.raise();
        }
        break;
    case mt::WM_MOUSEHOVER:
        // Cleared before the event, so that a handler can call TrackMouseHover again at once.
        // Clearing it afterwards would wipe out the new request.
        hover_ = false;
        MouseHover.raise();
        break;
    case mt::WM_MOUSELEAVE:
        leave_ = false;
        inside_ = false;
        MouseLeave.raise();
        break;
    default: break;
    }
    return previous ? previous(hWnd, msg, wParam, lParam) : 0;
}

bool clsOVTrackMouse::request(uint32_t flags, uint32_t hoverTime) {
    mt::TRACKMOUSEEVENT record{sizeof(mt::TRACKMOUSEEVENT), flags, hWnd_, hoverTime};
    return mt::TrackMouseEvent(&record) != 0;
}

bool clsOVTrackMouse::TrackMouseHover(std::optional<int32_t> nHoverTime) {
    // A missing time becomes -1, which is 0xFFFFFFFF as unsigned. While a request is pending, a
    // new time is ignored and the result is true.
    if (!hover_) hover_ = request(TME_HOVER, static_cast<uint32_t>(nHoverTime.value_or(-1)));
    return hover_;
}

void clsOVTrackMouse::CancelMouseHover() {
    if (!hover_) return;
    request(TME_CANCEL | TME_HOVER, 0);
    hover_ = false;
}

bool clsOVTrackMouse::TrackMouseLeave() {
    if (!leave_) leave_ = request(TME_LEAVE, 0);
    return leave_;
}

void clsOVTrackMouse::CancelMouseLeave() {
    if (!leave_) return;
    // The outcome is not looked at; the request counts as ended either way.
    request(TME_CANCEL | TME_LEAVE, 0);
    leave_ = false;
}

const platform::automation::MemberTable& clsOVTrackMouse::memberTable() const {
    using namespace platform::automation;
    using C = clsOVTrackMouse;
    static const MemberTable table("clsOVTrackMouse", {
                                                          method<&C::SubClass>("SubClass"),
                                                          method<&C::TrackMouseHover>("TrackMouseHover"),
                                                          method<&C::CancelMouseHover>("CancelMouseHover"),
                                                          method<&C::TrackMouseLeave>("TrackMouseLeave"),
                                                          method<&C::CancelMouseLeave>("CancelMouseLeave"),
                                                          getter<&C::HoverEventActive>("HoverEventActive"),
                                                          getter<&C::LeaveEventActive>("LeaveEventActive"),
                                                      });
    return table;
}

}  // namespace ovutillib
