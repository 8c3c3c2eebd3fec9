/*
 * Lets a window's message procedure be replaced, as on the Windows platform, and turns some Qt
 * events into messages for it. setWindowProc records the procedure and installs a shared event
 * filter; the filter translates resize and activation events, notes the event on a stack and calls
 * the procedure. If that procedure passes the message on to defaultWindowProc, the noted event is
 * found again and given to Qt's own handling. Other events go their ordinary way.
 */
#include "platform/forms/WindowProcedure.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace platform::forms {
namespace {

struct Message {
    int32_t msg;
    int32_t wParam;
    int32_t lParam;
};

// The Qt event being handed to a replaced procedure, so that the window's own procedure can
// run the Qt handling of it.
struct Delivery {
    QWidget* widget;
    QEvent* event;
    int32_t msg;
    // Set once Qt has had the event, so a procedure that calls the default twice does not run it
    // twice.
    bool delivered;
};

// A stack, because a procedure can cause another event, such as by resizing a window, before it
// returns.
std::vector<Delivery>& deliveries() {
    static std::vector<Delivery> stack;
    return stack;
}

// Holds replaced procedures only; a window without an entry uses defaultWindowProc.
std::map<HWnd, WindowProc>& replacedProcs() {
    static std::map<HWnd, WindowProc> procs;
    return procs;
}

std::optional<Message> messageOf(QWidget* w, QEvent* e) {
    switch (e->type()) {
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(e)->size();
        const int32_t kind = w->isMinimized()   ? wm::SIZE_MINIMIZED
                             : w->isMaximized() ? wm::SIZE_MAXIMIZED
                                                : wm::SIZE_RESTORED;
        // Height goes in the upper 16 bits and width in the lower: 800 by 600 gives 600 * 65536 +
        // 800 = 39322400. The shift is unsigned so that a large height may reach the top bit.
        const int32_t packed = static_cast<int32_t>((static_cast<uint32_t>(s.height() & 0xFFFF) << 16) |
                                                    static_cast<uint32_t>(s.width() & 0xFFFF));
        return Message{wm::WM_SIZE, kind, packed};
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        int32_t state = e->type() == QEvent::WindowActivate ? wm::WA_ACTIVE : wm::WA_INACTIVE;
        // The upper half of the word is nonzero for a minimized window.
        if (w->isMinimized()) state |= 0x10000;
        return Message{wm::WM_ACTIVATE, state, 0};
    }
    default: return std::nullopt;
    }
}

class MessageFilter : public QObject {
public:
    static MessageFilter& instance() {
        static MessageFilter* filter = new MessageFilter;  // lives as long as the process
        return *filter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const HWnd h = windowHandle(widget);
        auto it = replacedProcs().find(h);
        // The filter stays installed after the default procedure is put back; the absent entry
        // then leaves events to Qt.
        if (it == replacedProcs().end()) return false;
        const auto message = messageOf(widget, event);
        if (!message) return false;
        WindowProc proc = it->second;  // a copy: the procedure may be replaced while it runs
        deliveries().push_back(Delivery{widget, event, message->msg, false});
        proc(h, message->msg, message->wParam, message->lParam);
        deliveries().pop_back();
        // Returning true stops Qt's delivery, so a procedure that does not call defaultWindowProc
        // suppresses the widget's own handling.
        return true;  // handled by the procedure, which ran the Qt handling if it wanted it
    }
};

}  // namespace

int32_t defaultWindowProc(HWnd hWnd, int32_t msg, int32_t wParam, int32_t /*lParam*/) {
    QWidget* widget = windowFromHandle(hWnd);
    if (!widget) return 0;
    // Searched from the newest, so a nested event is matched before an outer one with the same
    // message.
    for (auto it = deliveries().rbegin(); it != deliveries().rend(); ++it) {
        if (it->widget == widget && it->msg == msg) {
            if (!it->delivered) {
                // Marked before the call: handling the event can push further deliveries, which
                // may move the vector's storage, so the iterator must not be used afterwards.
                it->delivered = true;
                // Calling event() directly bypasses event filters, so MessageFilter does not catch
                // this event again. The cast is needed because QWidget::event is protected.
                static_cast<QObject*>(widget)->event(it->event);
            }
            return 0;
        }
    }
    if (msg == wm::WM_SETREDRAW) {
        widget->setUpdatesEnabled(wParam != 0);
        if (wParam != 0) redrawWithChildren(*widget);
    }
    return 0;
}

void redrawWithChildren(QWidget& widget) {
    widget.update();
    // findChildren searches recursively, so nested controls at every depth are included.
    for (QWidget* child : widget.findChildren<QWidget*>()) child->update();
}

WindowProc windowProc(HWnd hWnd) {
    if (!isWindow(hWnd)) return {};
    auto it = replacedProcs().find(hWnd);
    if (it != replacedProcs().end()) return it->second;
    return &defaultWindowProc;
}

WindowProc setWindowProc(HWnd hWnd, WindowProc proc) {
    QWidget* widget = windowFromHandle(hWnd);
    if (!widget || !proc) return {};
    // Taken before the map changes, so the caller gets the procedure to chain to or restore later.
    WindowProc previous = windowProc(hWnd);
    auto& procs = replacedProcs();
    using Plain = int32_t (*)(HWnd, int32_t, int32_t, int32_t);
    // Yields null when proc holds a lambda or another callable, so the default is recognised only
    // as a plain function pointer.
    const Plain* plain = proc.target<Plain>();
    if (plain && *plain == &defaultWindowProc) {
        // The window's own procedure again: Qt's events take their ordinary way.
        procs.erase(hWnd);
        return previous;
    }
    procs[hWnd] = std::move(proc);
    // The flag keeps later replacements from adding another destroyed connection.
    if (!widget->property("_ov_message_filter").toBool()) {
        widget->setProperty("_ov_message_filter", true);
        widget->installEventFilter(&MessageFilter::instance());
        QObject::connect(widget, &QObject::destroyed, [hWnd] { replacedProcs().erase(hWnd); });
    }
    return previous;
}

int32_t sendMessage(HWnd hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    WindowProc proc = windowProc(hWnd);
    // The procedure is empty when the handle names no window. A message sent outside an event
    // delivery has no stack entry, so the default procedure then acts on WM_SETREDRAW alone.
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

}  // namespace platform::forms
