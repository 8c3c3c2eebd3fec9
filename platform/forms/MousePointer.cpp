/*
 * Maps the forms' one uncounted pointer onto Qt's stack of override cursors by keeping at most one
 * override of its own on it.
 */
#include "platform/forms/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::forms {
namespace {
MousePointer current = MousePointer::Default;
bool overrideActive = false;
}  // namespace

void setScreenMousePointer(MousePointer pointer) {
    current = pointer;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // overrideActive keeps pushes and pops paired: a nested HourglassCursor pushes nothing, and
    // its end sets Hourglass again, which leaves the outer one showing.
    if (pointer == MousePointer::Hourglass && !overrideActive) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        overrideActive = true;
    } else if (pointer == MousePointer::Default && overrideActive) {
        QGuiApplication::restoreOverrideCursor();
        overrideActive = false;
    }
}

MousePointer screenMousePointer() { return current; }

HourglassCursor::HourglassCursor() : previous_(screenMousePointer()) { setScreenMousePointer(MousePointer::Hourglass); }

HourglassCursor::~HourglassCursor() { setScreenMousePointer(previous_); }

}  // namespace platform::forms
