/*
 * Shows the group box's own drawing only while bordered; child widgets paint themselves and stay
 * visible.
 */
#include "platform/forms/Frame.h"

namespace platform::forms {

Frame::Frame(QWidget* parent) : QGroupBox(parent) {}

void Frame::setBordered(bool bordered) {
    bordered_ = bordered;
    setFlat(!bordered);
    update();
}

void Frame::paintEvent(QPaintEvent* event) {
    if (bordered_) QGroupBox::paintEvent(event);
}

}  // namespace platform::forms
