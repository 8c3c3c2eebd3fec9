#include "platform/forms/TypingLimit.h"

#include <QLineEdit>

#include <algorithm>

namespace platform::forms {

int typingRoom(int limit, int length, int selected) {
    if (limit <= 0) return -1;
    return std::max(0, limit - (length - selected));
}

TypingLimitValidator::TypingLimitValidator(QLineEdit& box, int limit)
    : QValidator(&box), limit_(limit), lengthBefore_(static_cast<int>(box.text().size())) {
    // The text set by code is never validated, so the length before each user edit is taken
    // from every change, whoever made it.
    connect(&box, &QLineEdit::textChanged, this,
            [this](const QString& text) { lengthBefore_ = static_cast<int>(text.size()); });
}

QValidator::State TypingLimitValidator::validate(QString& input, int&) const {
    if (limit_ <= 0 || codeSetting_) return Acceptable;
    const int length = static_cast<int>(input.size());
    if (length <= limit_) return Acceptable;
    // Over the limit: only an edit that shortens the text (a text set longer by code) passes.
    return length < lengthBefore_ ? Acceptable : Invalid;
}

}  // namespace platform::forms
