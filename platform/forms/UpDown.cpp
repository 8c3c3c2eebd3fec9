/*
 * Steps a number held between two limits and reports its changes. Arrow clicks go through step,
 * which works out the target, optionally starting from the buddy box, and passes it to setValue;
 * setValue is also where new limits take effect and is the one place that emits change.
 */
#include "platform/forms/UpDown.h"

#include <QToolButton>

#include <algorithm>
#include <cstdint>

#include "platform/automation/Variant.h"
#include "platform/forms/Controls.h"

namespace platform::forms {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

int UpDown::held(int value) const {
    // std::clamp requires ordered bounds, so Min 10 and Max 0 become the span 0 to 10.
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    return std::clamp(value, lo, hi);
}

void UpDown::setValue(int value) {
    const int v = held(value);
    if (v == value_) return;
    // Stored before the signal, so a handler reading value() sees the new number.
    value_ = v;
    emit change();
}

void UpDown::setIncrement(int increment) { increment_ = increment; }

void UpDown::setMin(int min) {
    min_ = min;
    setValue(value_);
}

void UpDown::setMax(int max) {
    max_ = max;
    setValue(value_);
}

void UpDown::setBuddy(TextBox* box, bool syncBuddy) {
    buddy_ = box;
    sync_ = syncBuddy;
}

void UpDown::step(int direction) {
    int from = value_;
    if (sync_ && buddy_) {
        // The box may show a number typed since the last step.
        const double number = automation::Val(buddy_->text().toStdString());
        // Limited before the cast, because converting a double outside the int range is undefined.
        from = held(static_cast<int>(std::clamp(number, -2147483648.0, 2147483647.0)));
    }
    // Min above Max turns the arrows round, as the toolkit's reversed range does.
    const int sense = min_ <= max_ ? 1 : -1;
    // Computed in 64 bits so that a step near the int limits cannot overflow. With Min 10, Max 0
    // and value 5, an up step gives 4, towards Max.
    const long long next = static_cast<long long>(from) + static_cast<long long>(direction) * sense * increment_;
    const int v = held(static_cast<int>(std::clamp<long long>(next, INT32_MIN, INT32_MAX)));
    setValue(v);
    // Runs after the change handlers, hence the second look at buddy_ and the use of value_, which
    // a handler may have altered. The box is written even without a change: value 5 with 4 typed
    // steps up to 5 silently, and the box must still show 5.
    if (sync_ && buddy_) buddy_->setText(QString::number(value_));
}

}  // namespace platform::forms
