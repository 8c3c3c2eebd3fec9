/*
 * Turns a child widget of the control into a top-level pop-up and back again. Create remembers the
 * list and its parent, Show detaches it as a window and subscribes to the form's activation
 * messages, and Hide undoes both. An activation message arrives in WindowProc, which hides the
 * list and then raises Hidden. Destroy also forgets the list, so Show does nothing until Create is
 * called again. Positions come in as twips, while Resize works in pixels.
 */
#include "shared/unitcontrol/clsDropDownWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowProcedure.h"

namespace OVUnitControl {
namespace forms = platform::forms;

namespace {
// Shared by every drop-down window of the process.
ovutillib::clsOVSubclass& subclassing() {
    // Never deleted, so a drop-down window destroyed late in process exit can still detach.
    static auto* s = new ovutillib::clsOVSubclass;
    return *s;
}
}  // namespace

// At least 1, because Show and InRect divide by these values.
clsDropDownWindow::clsDropDownWindow(int twipsPerPixel)
    : twipsPerPixelX_(std::max(1, twipsPerPixel)), twipsPerPixelY_(std::max(1, twipsPerPixel)) {}

clsDropDownWindow::~clsDropDownWindow() { Destroy(); }

void clsDropDownWindow::Create(QWidget* list) {
    Destroy();
    if (!list || !list->parentWidget()) return;  // no list, or none inside a container
    list_ = list;
    container_ = list->parentWidget();
    list->hide();
}

void clsDropDownWindow::Show(int32_t x, int32_t y, int32_t formHwnd) {
    if (!list_ || !container_) return;
    // At 15 twips per pixel, a y of 300 lands 20 pixels below the container's top.
    const QPoint origin = container_->mapToGlobal(QPoint(x / twipsPerPixelX_, y / twipsPerPixelY_));
    // A pop-up of the container's: a top-level window that is in no task bar and leaves the
    // form active. The control decides what an outside press does, and sends it on itself.
    list_->setParent(container_, Qt::Popup | Qt::FramelessWindowHint);
    list_->setAttribute(Qt::WA_NoMouseReplay);
    list_->move(origin);
    // Must follow the move: Resize measures the room left from the list's current position.
    Resize(list_->width(), list_->height());
    list_->show();
    list_->raise();
    list_->setFocus(Qt::PopupFocusReason);
    formHwnd_ = formHwnd;
    if (forms::isWindow(formHwnd)) {
        try {
            subclassing().AttachMessage(std::static_pointer_cast<ovutillib::IOVSubclass>(shared_from_this()), formHwnd,
                                        forms::wm::WM_ACTIVATE);
            // Set only once attaching succeeded; if it throws, the list still shows, but
            // unwatched.
            subscribed_ = true;
        } catch (const std::exception&) {
        }
    }
    shown_ = true;
}

void clsDropDownWindow::unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    try {
        subclassing().DetachMessage(std::static_pointer_cast<ovutillib::IOVSubclass>(shared_from_this()), formHwnd_,
                                    forms::wm::WM_ACTIVATE);
    } catch (const std::exception&) {
    }
}

void clsDropDownWindow::giveBack() {
    if (!list_ || !container_) return;
    const QSize size = list_->size();
    list_->hide();
    list_->setParent(container_, Qt::Widget);
    list_->resize(size);
    list_->hide();
}

void clsDropDownWindow::Hide() {
    unsubscribe();
    if (shown_) giveBack();
    formHwnd_ = 0;
    shown_ = false;
}

void clsDropDownWindow::Destroy() {
    if (subscribed_) {
        // Not through shared_from_this: Destroy also runs while the object ends.
        subscribed_ = false;
        try {
            // Points at this object without owning it, so releasing the pointer deletes nothing.
            subclassing().DetachMessage(std::shared_ptr<ovutillib::IOVSubclass>(std::shared_ptr<void>(), this),
                                        formHwnd_, forms::wm::WM_ACTIVATE);
        } catch (const std::exception&) {
        }
    }
    if (list_) giveBack();
    shown_ = false;
    list_.clear();
}

bool clsDropDownWindow::InRect(float x, float y) const {
    if (!shown_ || !list_) return false;
    const QPoint p(static_cast<int>(x) / twipsPerPixelX_, static_cast<int>(y) / twipsPerPixelY_);
    return list_->rect().contains(p);
}

void clsDropDownWindow::Resize(int32_t lNewWidth, int32_t lNewHeight) {
    if (!list_) return;
    // A child's pos() is relative to its parent, so it is mapped to the screen first.
    const QPoint at = list_->isWindow() ? list_->pos() : list_->mapToGlobal(QPoint(0, 0));
    QRect area;
    if (const QScreen* screen = QGuiApplication::screenAt(at)) area = screen->availableGeometry();
    else if (const QScreen* primary = QGuiApplication::primaryScreen()) area = primary->geometry();
    int w = lNewWidth, h = lNewHeight;
    if (area.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1. With a right() of 1919 and the
        // list at 1800, a width of 200 is cut to 120.
        w = std::min(w, area.right() + 1 - at.x());
        h = std::min(h, area.bottom() + 1 - at.y());
    }
    // A list that starts beyond the edge would get a negative size; it becomes 0.
    list_->resize(std::max(w, 0), std::max(h, 0));
}

int32_t clsDropDownWindow::WindowProc(int32_t, int32_t iMsg, int32_t, int32_t) {
    if (iMsg == forms::wm::WM_ACTIVATE && shown_) {
        // Hiding comes first, so handlers of Hidden find IsShown() false.
        Hide();
        Hidden.raise();
    }
    return 0;
}

}  // namespace OVUnitControl
