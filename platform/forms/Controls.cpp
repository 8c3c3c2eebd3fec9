#include "platform/forms/Controls.h"

#include <QApplication>
#include <QTimer>

#include <utility>

#include "platform/forms/TypingLimit.h"

namespace platform::forms {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // textChanged follows both typing and setText, and stays silent for the same text.
    connect(this, &QLineEdit::textChanged, this, [this] { emit change(); });
}

void TextBox::setText(const QString& text) {
    auto* v = dynamic_cast<TypingLimitValidator*>(const_cast<QValidator*>(validator()));
    if (v) v->setCodeSetting(true);
    const bool outer = std::exchange(settingText_, true);
    QLineEdit::setText(text);
    settingText_ = outer;
    if (v) v->setCodeSetting(false);
}

void TextBox::setTypingLimit(int limit) {
    typingLimit_ = limit > 0 ? limit : 0;
    if (auto* v = dynamic_cast<TypingLimitValidator*>(const_cast<QValidator*>(validator()))) {
        v->setLimit(typingLimit_);
    } else if (typingLimit_ > 0) {
        setValidator(new TypingLimitValidator(*this, typingLimit_));
    }
}

QEvent::Type commitTypingEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void commitFocusedTyping() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    QEvent commit(commitTypingEventType());
    QApplication::sendEvent(focused, &commit);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit clickEvent(); });
    connect(this, &QComboBox::activated, this, &ComboBox::onActivated);
    connect(this, &QComboBox::editTextChanged, this, [this] { emit change(); });
}

void ComboBox::addItemWithData(const QString& text, int32_t data) { addItem(text, QVariant(data)); }

int32_t ComboBox::itemDataAt(int index) const { return itemData(index).toInt(); }

void ComboBox::setItemDataAt(int index, int32_t data) { setItemData(index, QVariant(data)); }

void ComboBox::showPopup() {
    indexWhenOpened_ = currentIndex();
    QComboBox::showPopup();
}

void ComboBox::hidePopup() {
    QComboBox::hidePopup();
    // A pick is reported right after the list closes; once that is over, forget the selection
    // the list opened with (it was closed without a pick).
    QTimer::singleShot(0, this, [this] { indexWhenOpened_ = -2; });
}

void ComboBox::onActivated(int index) {
    // A pick that changed the selection was reported by currentIndexChanged; a pick of the item
    // that was selected when the list opened changes nothing, and is a click all the same.
    const bool repick = indexWhenOpened_ != -2 && index == indexWhenOpened_;
    indexWhenOpened_ = -2;
    if (repick) emit clickEvent();
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] { emit clickEvent(); });
}

CheckBox::CheckBox(const QString& text, QWidget* parent) : CheckBox(parent) { setText(text); }

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return Grayed;
    default: return Unchecked;
    }
}

void CheckBox::setValue(int value) {
    switch (value) {
    case Unchecked: setCheckState(Qt::Unchecked); break;
    case Checked: setCheckState(Qt::Checked); break;
    case Grayed:
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        break;
    default: break;
    }
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) { wire(); }

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { wire(); }

void OptionButton::setValue(bool selected) {
    if (selected || !isChecked() || !autoExclusive()) {
        setChecked(selected);
        return;
    }
    // Qt keeps the checked option of an exclusive group checked; it is let go for this one change.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void OptionButton::wire() {
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on) return;
        // A user's click that selects the option reports the click here; its clicked signal,
        // which follows at once, must not report it again.
        selectedJustNow_ = true;
        QTimer::singleShot(0, this, [this] { selectedJustNow_ = false; });
        emit clickEvent();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A click on the option that already was selected changes nothing, and is a click.
        if (!selectedJustNow_ && isChecked()) emit clickEvent();
        selectedJustNow_ = false;
    });
}

void CheckBox::nextCheckState() {
    // A user's click moves between unchecked and checked; grayed is set by code only.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace platform::forms
