/*
 * Holds the control array's code that needs no template: turning an error number into a thrown
 * ComError, and copying a model's look and text onto a newly loaded element.
 */
#include "platform/forms/ControlArray.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace platform::forms {

namespace controlArrayErrors {
void raise(int32_t number, int index) {
    std::string text;
    switch (number) {
    case ElementDoesNotExist: text = "Control array element '" + std::to_string(index) + "' doesn't exist"; break;
    case AlreadyLoaded: text = "Object already loaded"; break;
    // Every number other than 340 and 360 gets this text, so a new error needs its own case.
    default: text = "Can't unload controls created at design time"; break;
    }
    throw automation::ComError(number, "ControlArray", text);
}
}  // namespace controlArrayErrors

void copyCommonProperties(const QWidget& from, QWidget& to) {
    to.setGeometry(from.geometry());
    to.setFont(from.font());
    to.setEnabled(from.isEnabled());
    to.setToolTip(from.toolTip());
    to.setSizePolicy(from.sizePolicy());
    // Text is copied only when both widgets share the base; otherwise the target keeps its own.
    if (auto* b = qobject_cast<const QAbstractButton*>(&from))
        if (auto* t = qobject_cast<QAbstractButton*>(&to)) t->setText(b->text());
    if (auto* l = qobject_cast<const QLabel*>(&from))
        if (auto* t = qobject_cast<QLabel*>(&to)) t->setText(l->text());
    if (auto* e = qobject_cast<const QLineEdit*>(&from))
        if (auto* t = qobject_cast<QLineEdit*>(&to)) t->setText(e->text());
}

}  // namespace platform::forms
