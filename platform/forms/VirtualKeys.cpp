/*
 * Translates Qt key and mouse input into the forms' numbers, with stateless functions. keyCodeOf
 * names the key pressed, while keyAsciiOf gives the character typed, so one can be 0 where the
 * other is not: a comma has no key code here but has character 44.
 */
#include "platform/forms/VirtualKeys.h"

namespace platform::forms {

int16_t keyCodeOf(const QKeyEvent& e) {
    const int k = e.key();
    // Qt numbers its letter keys in a row, without regard to case, so Key_C gives 65 + 2 = 67 with
    // or without Shift.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>('0' + (k - Qt::Key_0));
    // F12 gives 112 + 11 = 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(keys::F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return keys::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; both are the same key here, and the shift state tells
    // them apart.
    case Qt::Key_Backtab: return keys::Tab;
    case Qt::Key_Return:
    // Key_Enter is the one on the keypad.
    case Qt::Key_Enter: return keys::Return;
    case Qt::Key_Shift: return keys::Shift;
    case Qt::Key_Control: return keys::Control;
    case Qt::Key_Alt: return keys::Menu;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Space: return keys::Space;
    case Qt::Key_PageUp: return keys::PageUp;
    case Qt::Key_PageDown: return keys::PageDown;
    case Qt::Key_End: return keys::End;
    case Qt::Key_Home: return keys::Home;
    case Qt::Key_Left: return keys::Left;
    case Qt::Key_Up: return keys::Up;
    case Qt::Key_Right: return keys::Right;
    case Qt::Key_Down: return keys::Down;
    case Qt::Key_Insert: return keys::Insert;
    case Qt::Key_Delete: return keys::Delete;
    default: return 0;
    }
}

// The values are bits that combine: Shift with Ctrl gives 3.
int16_t shiftStateOf(Qt::KeyboardModifiers m) {
    int16_t s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

int16_t mouseButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Unlike mouseButtonOf, which takes the single button of an event, this combines all those held:
// left and right give 3.
int16_t mouseButtonsOf(Qt::MouseButtons b) {
    int16_t s = 0;
    if (b & Qt::LeftButton) s |= 1;
    if (b & Qt::RightButton) s |= 2;
    if (b & Qt::MiddleButton) s |= 4;
    return s;
}

int16_t keyAsciiOf(const QKeyEvent& e) {
    // These keys get fixed codes whatever text Qt attaches to the event.
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Return;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Backspace: return keys::Back;
    case Qt::Key_Tab: return keys::Tab;
    default: break;
    }
    const QString t = e.text();
    if (t.isEmpty()) return 0;
    // Just the first UTF-16 unit counts; units from 0x8000 up become negative in the 16-bit
    // result.
    const char16_t c = t.at(0).unicode();
    // Control characters pass through, so a text holding character 3 gives 3; a null character
    // gives 0, the same as no character.
    if (c < 32 && c != 0) return static_cast<int16_t>(c);
    if (c < 32) return 0;
    return static_cast<int16_t>(c);
}

}  // namespace platform::forms
