#pragma once
// Watches the mouse over one window and raises MouseEnter (the first move after creation or
// after a leave notice), MouseHover and MouseLeave (the notices the client asked for with
// TrackMouseHover and TrackMouseLeave; each notice ends its request). SubClass hooks the
// window's procedure once; the window property "nvTrkMouse" holds the tracker's address
// without a reference, so a window carries at most one tracker.
#include <cstdint>
#include <optional>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/Export.h"

namespace ovutillib {

enum TRACKMOUSEEVENT_FLAGS : uint32_t {
    TME_HOVER = 1,
    TME_LEAVE = 2,
    TME_QUERY = 0x40000000u,
    TME_CANCEL = 0x80000000u,
};

class OVUTIL_API clsOVTrackMouse : public platform::automation::Dispatch {
public:
    clsOVTrackMouse() = default;
    ~clsOVTrackMouse() override;
    clsOVTrackMouse(const clsOVTrackMouse&) = delete;
    clsOVTrackMouse& operator=(const clsOVTrackMouse&) = delete;

    void SubClass(int32_t hWnd);
    // nHoverTime in milliseconds; -1 is the system's default hover time.
    bool TrackMouseHover(std::optional<int32_t> nHoverTime = std::nullopt);
    void CancelMouseHover();
    bool TrackMouseLeave();
    void CancelMouseLeave();
    bool HoverEventActive() const { return hover_; }
    bool LeaveEventActive() const { return leave_; }

    platform::automation::Event<> MouseHover;
    platform::automation::Event<> MouseLeave;
    platform::automation::Event<> MouseEnter;

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool request(uint32_t flags, uint32_t hoverTime);
    int32_t windowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);

    int32_t hWnd_ = 0;
    platform::forms::WindowProc previous_;
    bool inside_ = false;
    bool hover_ = false;
    bool leave_ = false;
};

}  // namespace ovutillib
