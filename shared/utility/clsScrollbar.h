#pragma once
// Working standard scroll bars for any window of the process: SubClass hooks the window's
// procedure once (the window property "nvStdScroll" holds the object's address without a
// reference) and answers the scroll messages by moving the bar a line, a page, to an end or to
// the thumb, reporting every movement with an event. Range, page and position live in the
// window and are read from it; they work only on a hooked window.
#include <cstdint>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/Export.h"

namespace ovutillib {

class OVUTIL_API clsScrollbar : public platform::automation::Dispatch {
public:
    clsScrollbar() = default;
    ~clsScrollbar() override;
    clsScrollbar(const clsScrollbar&) = delete;
    clsScrollbar& operator=(const clsScrollbar&) = delete;

    bool HScroll() const { return bars_[0].shown; }
    void SetHScroll(bool v) { setShown(0, v); }
    int32_t HMin() const { return min(0); }
    void SetHMin(int32_t v) { setMin(0, v); }
    int32_t HMax() const { return max(0); }
    void SetHMax(int32_t v) { setMax(0, v); }
    int32_t HPage() const { return page(0); }
    void SetHPage(int32_t v) { setPage(0, v); }
    int32_t HPos() const { return pos(0); }
    void SetHPos(int32_t v) { setPos(0, v); }
    int32_t HSmallChange() const { return bars_[0].smallChange; }
    void SetHSmallChange(int32_t v) { bars_[0].smallChange = v; }
    bool HDisableNoScroll() const { return bars_[0].disableNoScroll; }
    void SetHDisableNoScroll(bool v) { bars_[0].disableNoScroll = v; }
    bool VScroll() const { return bars_[1].shown; }
    void SetVScroll(bool v) { setShown(1, v); }
    int32_t VMin() const { return min(1); }
    void SetVMin(int32_t v) { setMin(1, v); }
    int32_t VMax() const { return max(1); }
    void SetVMax(int32_t v) { setMax(1, v); }
    int32_t VPage() const { return page(1); }
    void SetVPage(int32_t v) { setPage(1, v); }
    int32_t VPos() const { return pos(1); }
    void SetVPos(int32_t v) { setPos(1, v); }
    int32_t VSmallChange() const { return bars_[1].smallChange; }
    void SetVSmallChange(int32_t v) { bars_[1].smallChange = v; }
    bool VDisableNoScroll() const { return bars_[1].disableNoScroll; }
    void SetVDisableNoScroll(bool v) { bars_[1].disableNoScroll = v; }
    void SubClass(int32_t hWnd);

    // The events HChange, HScroll, VChange and VScroll (nCurPos). The scroll events carry the
    // suffix Event here because the properties HScroll and VScroll share their names.
    platform::automation::Event<int32_t> HChange;
    platform::automation::Event<int32_t> HScrollEvent;
    platform::automation::Event<int32_t> VChange;
    platform::automation::Event<int32_t> VScrollEvent;

    const platform::automation::MemberTable& memberTable() const override;

private:
    struct BarState {
        bool shown = false;
        int32_t smallChange = 0;
        bool disableNoScroll = false;
        int32_t lastReported = 0;
    };

    void setShown(int bar, bool show);
    int32_t min(int bar) const;
    int32_t max(int bar) const;
    int32_t page(int bar) const;
    int32_t pos(int bar) const;
    void setMin(int bar, int32_t v);
    void setMax(int bar, int32_t v);
    void setPage(int bar, int32_t v);
    void setPos(int bar, int32_t v);
    int32_t apply(int bar, uint32_t mask, int32_t nMin, int32_t nMax, int32_t nPage, int32_t nPos);
    int32_t windowProc(int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
    void scroll(int bar, int32_t wParam);

    BarState bars_[2];
    int32_t hWnd_ = 0;
    platform::forms::WindowProc previous_;
};

}  // namespace ovutillib
