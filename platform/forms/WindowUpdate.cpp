/*
 * Remembers the locked window in one function-local QPointer, which becomes null when that widget
 * is destroyed, so a later call does not touch a dead window.
 */
#include "platform/forms/WindowUpdate.h"

#include <QPointer>

namespace platform::forms {

namespace {
QPointer<QWidget>& locked() {
    static QPointer<QWidget> w;
    return w;
}
}  // namespace

bool lockWindowUpdate(HWnd handle) {
    QWidget* target = handle ? windowFromHandle(handle) : nullptr;
    if (handle && !target) return false;
    // Unlocking comes first, so locking the same window again still ends with its updates off.
    if (locked()) {
        locked()->setUpdatesEnabled(true);
        locked()->update();
    }
    locked() = target;
    if (target) target->setUpdatesEnabled(false);
    return true;
}

HWnd lockedWindow() { return locked() ? windowHandle(locked().data()) : 0; }

}  // namespace platform::forms
