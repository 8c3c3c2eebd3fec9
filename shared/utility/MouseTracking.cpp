/*
 * Turns Qt mouse events into window-procedure messages for moves, hovering and leaving.
 * enableMouseMessages puts one shared event filter on a widget and opens its Tracking record, in
 * which TrackMouseEvent marks the notices wanted. The filter passes pointer changes to
 * pointerInside, which restarts the hover timer or sends the leave notice. Records are found by
 * window handle and vanish with their widget, so they are looked up anew after a message or timer
 * may have changed them.
 */
#include "shared/utility/MouseTracking.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <map>

#include "platform/forms/WindowProcedure.h"

namespace ovutillib::mousetracking {
namespace forms = platform::forms;
using forms::HWnd;

namespace {

// The masks keep negative coordinates within their 16 bits: x -1 and y 2 give 0x0002FFFF.
int32_t packPoint(QPoint p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p.y() & 0xFFFF) << 16) | static_cast<uint32_t>(p.x() & 0xFFFF));
}

// The bits add up, so the left button with Shift gives 1 + 4 = 5.
int32_t buttonState(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    int32_t s = 0;
    if (b & Qt::LeftButton) s |= 1;
    if (b & Qt::RightButton) s |= 2;
    if (m & Qt::ShiftModifier) s |= 4;
    if (m & Qt::ControlModifier) s |= 8;
    if (b & Qt::MiddleButton) s |= 16;
    return s;
}

// What the window system keeps per window: the pointer's inside mark and the open requests.
struct Tracking {
    QPointer<QWidget> widget;
    bool inside = false;
    bool hover = false;
    bool leave = false;
    QTimer* hoverTimer = nullptr;  // child of the widget
};

std::map<HWnd, Tracking>& trackings() {
    static std::map<HWnd, Tracking> map;
    return map;
}

int32_t& requests() {
    static int32_t n = 0;
    return n;
}

void sendLeave(HWnd h) {
    auto it = trackings().find(h);
    if (it == trackings().end() || !it->second.leave) return;
    // Cleared before sending, so that a new request made by the window's procedure during the
    // message is kept.
    it->second.leave = false;
    forms::sendMessage(h, WM_MOUSELEAVE, 0, 0);
}

void postLeave(HWnd h) {
    auto it = trackings().find(h);
    if (it == trackings().end() || !it->second.widget) return;
    it->second.leave = false;
    // Posted, so TrackMouseEvent returns before the notice arrives. With the widget as context,
    // the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, it->second.widget.data(), [h] { forms::sendMessage(h, WM_MOUSELEAVE, 0, 0); });
}

void pointerInside(HWnd h, bool inside) {
    auto it = trackings().find(h);
    if (it == trackings().end()) return;
    Tracking& t = it->second;
    t.inside = inside;
    if (inside && t.hover && t.hoverTimer) t.hoverTimer->start();  // rest starts anew
    if (!inside && t.leave) sendLeave(h);
}

class MouseMessageFilter : public QObject {
public:
    static MouseMessageFilter& instance() {
        static auto* filter = new MouseMessageFilter;  // lives as long as the process
        return *filter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        const HWnd h = forms::windowHandle(w);
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            forms::sendMessage(h, WM_MOUSEMOVE, buttonState(e->buttons(), e->modifiers()), packPoint(p));
            // The window's procedure may have destroyed the window, so the widget is touched only
            // while its handle is still valid. The position is tested because a window holding the
            // mouse also gets moves from outside its area.
            if (forms::isWindow(h)) pointerInside(h, w->rect().contains(p));
            break;
        }
        case QEvent::Enter: pointerInside(h, true); break;
        case QEvent::Leave: pointerInside(h, false); break;
        default: break;
        }
        return false;  // the window's own handling follows
    }
};

Tracking& trackingOf(QWidget* w, HWnd h) {
    auto [it, added] = trackings().try_emplace(h);
    if (added) {
        it->second.widget = w;
        // The pointer may already be over the widget when the record is made, in which case no
        // Enter event would tell.
        it->second.inside = w->underMouse();
        // Connected only for a new record, and it captures the handle alone, so no record outlives
        // its widget.
        QObject::connect(w, &QObject::destroyed, [h] { trackings().erase(h); });
    }
    return it->second;
}

}  // namespace

bool enableMouseMessages(HWnd hWnd) {
    QWidget* w = forms::windowFromHandle(hWnd);
    if (!w) return false;
    trackingOf(w, hWnd);
    // The property marks the setup as done, as TrackMouseEvent calls this function again for later
    // requests.
    if (!w->property("_ov_mouse_messages").toBool()) {
        w->setProperty("_ov_mouse_messages", true);
        w->setMouseTracking(true);
        w->installEventFilter(&MouseMessageFilter::instance());
    }
    return true;
}

int32_t TrackMouseEvent(TRACKMOUSEEVENT* request) {
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT)) return 0;
    const HWnd h = request->hwndTrack;
    QWidget* w = forms::windowFromHandle(h);
    if (!w) return 0;
    // Queries are counted too; requests with a wrong size or no window are not.
    ++requests();
    if (request->dwFlags & TME_QUERY) return 1;
    enableMouseMessages(h);
    Tracking& t = trackingOf(w, h);
    const bool cancel = (request->dwFlags & TME_CANCEL) != 0;
    if (request->dwFlags & TME_HOVER) {
        if (cancel) {
            t.hover = false;
            if (t.hoverTimer) t.hoverTimer->stop();
        } else {
            t.hover = true;
            if (!t.hoverTimer) {
                t.hoverTimer = new QTimer(w);
                t.hoverTimer->setSingleShot(true);
                QObject::connect(t.hoverTimer, &QTimer::timeout, [h] {
                    auto it = trackings().find(h);
                    // If the pointer is outside when the time is up, the request stays open and
                    // pointerInside starts the timer again on its return.
                    if (it == trackings().end() || !it->second.hover || !it->second.inside) return;
                    it->second.hover = false;
                    QWidget* widget = it->second.widget.data();
                    const QPoint p = widget ? widget->mapFromGlobal(QCursor::pos()) : QPoint();
                    forms::sendMessage(h, WM_MOUSEHOVER, 0, packPoint(p));
                });
            }
            // Dropping the top bit keeps the interval from turning negative: 0x80000064 becomes
            // 100 ms.
            const int ms = request->dwHoverTime == HOVER_DEFAULT ? defaultHoverTime
                                                                 : static_cast<int>(request->dwHoverTime & 0x7FFFFFFF);
            // A further hover request replaces the time of the open one and starts the rest from
            // zero.
            t.hoverTimer->setInterval(ms);
            t.hoverTimer->start();
        }
    }
    if (request->dwFlags & TME_LEAVE) {
        if (cancel) {
            t.leave = false;
        } else {
            t.leave = true;
            // No Leave event will follow when the pointer is already outside, so the notice is
            // queued here.
            if (!t.inside) postLeave(h);
        }
    }
    return 1;
}

int32_t requestCount() { return requests(); }

}  // namespace ovutillib::mousetracking
