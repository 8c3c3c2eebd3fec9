/*
 * Gives Qt windows the scroll bar behaviour of Win32. The records in windows() hold the true
 * state, and the QScrollBar widgets only display it: SetScrollInfo changes a record, sync copies
 * it to the widget, and layout places the widget and adjusts the margins. In the other direction,
 * a user's action becomes a message to the window, whose owner answers by calling SetScrollInfo.
 * The first access to a window through barOf creates its record and both widgets. The map has no
 * lock, and Qt widgets belong to the GUI thread anyway.
 */
#include "shared/utility/WindowScrollBars.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <map>

#include "platform/forms/WindowProcedure.h"

namespace ovutillib::scrollbars {
namespace forms = platform::forms;
using forms::HWnd;

namespace {

// pos is the position the owner set, trackPos the one under the pointer; trackPos counts only
// while tracking is true.
struct Bar {
    int32_t min = 0;
    int32_t max = 100;
    uint32_t page = 0;
    int32_t pos = 0;
    int32_t trackPos = 0;
    bool tracking = false;
    bool shown = false;
    bool enabled = true;
    QPointer<QScrollBar> widget;
};

struct WindowBars {
    QPointer<QWidget> window;
    std::array<Bar, 2> bars;
    // The margins from before any bar was shown. layout starts from them each time, so repeated
    // calls do not add up.
    QMargins baseMargins;
};

// Map nodes keep their address when others are added, so a Bar pointer stays good until its own
// window's record is erased.
std::map<HWnd, WindowBars>& windows() {
    static std::map<HWnd, WindowBars> map;
    return map;
}

// The highest position at which the page still ends at max: for 0 to 100 and a page of 10 it is
// 100 - 9 = 91. A page of 0 or 1 gives max itself.
int32_t lastPosition(const Bar& b) { return b.max - std::max<int32_t>(static_cast<int32_t>(b.page) - 1, 0); }

void layout(WindowBars& wb) {
    QWidget* w = wb.window.data();
    if (!w) return;
    const int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    const bool h = wb.bars[SB_HORZ].shown, v = wb.bars[SB_VERT].shown;
    QMargins m = wb.baseMargins;
    if (v) m.setRight(m.right() + extent);
    if (h) m.setBottom(m.bottom() + extent);
    w->setContentsMargins(m);
    if (QScrollBar* sb = wb.bars[SB_HORZ].widget) {
        // When both bars are shown, each stops short of the shared corner: with an extent of 16, a
        // window 200 wide gets a horizontal bar of 184.
        sb->setGeometry(0, w->height() - extent, w->width() - (v ? extent : 0), extent);
        sb->setVisible(h);
        if (h) sb->raise();
    }
    if (QScrollBar* sb = wb.bars[SB_VERT].widget) {
        sb->setGeometry(w->width() - extent, 0, extent, w->height() - (h ? extent : 0));
        sb->setVisible(v);
        if (v) sb->raise();
    }
}

// The widget shows what the window system holds.
void sync(Bar& b) {
    QScrollBar* sb = b.widget;
    if (!sb) return;
    // Values set by the owner must not leave the widget as signals, as if the user had scrolled.
    const QSignalBlocker block(sb);
    // Qt's maximum is the highest value the slider can take, whereas max includes the last page,
    // so the range ends at lastPosition.
    sb->setRange(b.min, std::max(b.min, lastPosition(b)));
    sb->setPageStep(static_cast<int>(std::min<uint32_t>(b.page, 0x7FFFFFFF)));
    sb->setSingleStep(1);
    if (!b.tracking) sb->setValue(b.pos);  // the thumb follows the pointer while it is dragged
    sb->setEnabled(b.enabled);
}

class ResizeFilter : public QObject {
public:
    static ResizeFilter& instance() {
        static auto* filter = new ResizeFilter;
        return *filter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            // Only a lookup: a resize does not create a record for an unknown window. The false
            // below lets the window handle the event as well.
            auto it = windows().find(forms::windowHandle(static_cast<QWidget*>(watched)));
            if (it != windows().end()) layout(it->second);
        }
        return false;
    }
};

// Position 300 with code 5 gives 300 * 65536 + 5 = 19660805. Only 16 bits of the position fit, so
// 70000 arrives as 4464; an owner with a larger range reads nTrackPos through GetScrollInfo
// instead.
int32_t wParamOf(int32_t code, int32_t position) {
    return static_cast<int32_t>((static_cast<uint32_t>(position & 0xFFFF) << 16) |
                                static_cast<uint32_t>(code & 0xFFFF));
}

void notify(HWnd h, int32_t bar, int32_t code, int32_t position) {
    forms::sendMessage(h, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, wParamOf(code, position), 0);
}

Bar* barOf(HWnd h, int32_t bar);

void makeWidget(HWnd h, WindowBars& wb, int32_t bar) {
    auto* sb = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, wb.window.data());
    sb->setVisible(false);
    wb.bars[static_cast<std::size_t>(bar)].widget = sb;
    // Captures the handle rather than a Bar pointer, and looks the record up anew on each signal.
    QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [h, bar, sb](int action) {
        Bar* b = barOf(h, bar);
        if (!b) return;
        int32_t code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            // Set before the message, so that the handler reads the dragged position from
            // GetScrollInfo, and a SetScrollInfo it makes does not pull the thumb away from the
            // pointer.
            b->tracking = true;
            b->trackPos = sb->sliderPosition();
            notify(h, bar, SB_THUMBTRACK, b->trackPos);
            return;  // the thumb follows the pointer while it is dragged
        default: return;
        }
        notify(h, bar, code, 0);
        // Looked up again because the handler may have destroyed the window. Qt has already moved
        // the slider by now: from 10, a line down puts it at 11, and it returns to 10 if the owner
        // set nothing.
        if ((b = barOf(h, bar))) sb->setSliderPosition(b->pos);  // the owner decides where the bar stands
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [h, bar, sb] {
        Bar* b = barOf(h, bar);
        if (!b) return;
        b->trackPos = sb->sliderPosition();
        // Sent while tracking is still on, so the handler can read the final track position. Only
        // then does sync move the thumb to the owner's position, and SB_ENDSCROLL closes the
        // sequence.
        notify(h, bar, SB_THUMBPOSITION, b->trackPos);
        if ((b = barOf(h, bar))) {
            b->tracking = false;
            sync(*b);
        }
        notify(h, bar, SB_ENDSCROLL, 0);
    });
    sync(wb.bars[static_cast<std::size_t>(bar)]);
}

WindowBars* windowBars(HWnd h) {
    QWidget* w = forms::windowFromHandle(h);
    if (!w) return nullptr;
    auto [it, added] = windows().try_emplace(h);
    // Runs once per window. The margins must be saved before the first layout changes them, and
    // the destroyed signal removes the record.
    if (added) {
        it->second.window = w;
        it->second.baseMargins = w->contentsMargins();
        w->installEventFilter(&ResizeFilter::instance());
        QObject::connect(w, &QObject::destroyed, [h] { windows().erase(h); });
        makeWidget(h, it->second, SB_HORZ);
        makeWidget(h, it->second, SB_VERT);
    }
    return &it->second;
}

Bar* barOf(HWnd h, int32_t bar) {
    // Keeps the index within the two-element array; other bar numbers are treated like a missing
    // window.
    if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
    WindowBars* wb = windowBars(h);
    return wb ? &wb->bars[static_cast<std::size_t>(bar)] : nullptr;
}

}  // namespace

int32_t SetScrollInfo(HWnd hWnd, int32_t bar, const SCROLLINFO& info, bool redraw) {
    Bar* b = barOf(hWnd, bar);
    if (!b) return 0;
    if (info.fMask & SIF_PAGE) b->page = info.nPage;
    if (info.fMask & SIF_RANGE) {
        if (info.nMin > info.nMax || static_cast<uint32_t>(info.nMax - info.nMin) >= 0x80000000u) {
            // Such a range makes the bar needless, so it is hidden below, or disabled with
            // SIF_DISABLENOSCROLL.
            b->min = b->max = 0;  // an invalid range
        } else {
            b->min = info.nMin;
            b->max = info.nMax;
        }
    }
    if (info.fMask & SIF_POS) b->pos = info.nPos;
    // Limits are applied after all fields are taken over, so they use the new values: with 0 to
    // 100, a page of 150 becomes 101, and with a page of 10 a position of 95 becomes 91.
    const auto size = static_cast<uint32_t>(b->max - b->min) + 1;
    if (b->page > size) b->page = size;
    b->pos = std::clamp(b->pos, b->min, std::max(b->min, lastPosition(*b)));

    if (info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        // True when only one position is left, as with 0 to 50 and a page of 51: 50 - 50 = 0.
        const bool needless = b->min >= lastPosition(*b);
        if (needless) {
            if (info.fMask & SIF_DISABLENOSCROLL) b->enabled = false;
            else if (info.fMask & (SIF_RANGE | SIF_PAGE)) b->shown = false;
        } else if ((info.fMask & ~SIF_TRACKPOS) != SIF_PAGE) {
            b->enabled = true;
            b->shown = true;
        }
    }
    sync(*b);
    if (auto it = windows().find(hWnd); it != windows().end()) {
        layout(it->second);
        if (redraw && it->second.window) it->second.window->update();
    }
    return b->pos;
}

bool GetScrollInfo(HWnd hWnd, int32_t bar, SCROLLINFO& info) {
    Bar* b = barOf(hWnd, bar);
    if (!b) return false;
    if (info.fMask & SIF_RANGE) {
        info.nMin = b->min;
        info.nMax = b->max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = b->page;
    if (info.fMask & SIF_POS) info.nPos = b->pos;
    // Outside a drag the track position is simply the current position.
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = b->tracking ? b->trackPos : b->pos;
    return true;
}

bool ShowScrollBar(HWnd hWnd, int32_t bar, bool show) {
    Bar* b = barOf(hWnd, bar);
    if (!b) return false;
    // Changes visibility only; a later SetScrollInfo with a range can show or hide the bar again.
    b->shown = show;
    if (auto it = windows().find(hWnd); it != windows().end()) layout(it->second);
    return true;
}

QScrollBar* scrollBarWidget(HWnd hWnd, int32_t bar) {
    Bar* b = barOf(hWnd, bar);
    return b ? b->widget.data() : nullptr;
}

bool isScrollBarShown(HWnd hWnd, int32_t bar) {
    Bar* b = barOf(hWnd, bar);
    return b && b->shown;
}

bool isScrollBarEnabled(HWnd hWnd, int32_t bar) {
    Bar* b = barOf(hWnd, bar);
    return b && b->enabled;
}

}  // namespace ovutillib::scrollbars
