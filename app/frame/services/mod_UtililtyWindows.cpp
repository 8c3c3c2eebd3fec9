/*
 * Handles showing, repainting, focus and key events of windows, and asks the main window about
 * tree nodes.
 */
#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Utililty.h"

#include <QApplication>
#include <QKeyEvent>

#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {

void ShowWindowNoFocus(QWidget& window) {
    // Must be set before show(), which would otherwise activate the window and take the focus from
    // the current one.
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.show();
    window.raise();
}

void HideWindow(QWidget& window) { window.hide(); }

void SetRedraw(int32_t hWnd, bool bRedraw, bool bLock) {
    // Stands in while gWindowLibrary is not set; being static, the same object serves all such
    // calls.
    static ovutillib::clsOVWindowLibrary fallback;
    ovutillib::clsOVWindowLibrary& library = gWindowLibrary ? *gWindowLibrary : fallback;
    // The library's last argument is the reverse of bLock.
    library.SetRedraw(hWnd, bRedraw, !bLock);
}

void SendTabKey() {
    try {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack; postEvent would need one from the heap.
        QApplication::sendEvent(focus, &press);
    } catch (...) {
        // Nothing to do about a key that could not be sent.
    }
}

// Turns Qt's reason for a focus change into the program's key codes; reasons without a code of
// their own give FocusKeyNone.
int16_t GetFocusKey(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason: return FocusKeyMouse;
    case Qt::TabFocusReason: return FocusKeyTab;
    case Qt::BacktabFocusReason: return FocusKeyShiftTab;
    case Qt::ShortcutFocusReason: return FocusKeyAlt;
    default: return FocusKeyNone;
    }
}

bool TreeNodeExists(const std::string& key) {
    try {
        return gMainWindow && gMainWindow->contentsNodeExists(key);
    } catch (...) {
        // An error during the lookup counts as "no such node", and nothing is logged.
        return false;
    }
}

}  // namespace kestravo3
