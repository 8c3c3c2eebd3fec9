#include "platform/forms/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <utility>

namespace platform::forms {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    setMinimumDate(QDate(1601, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setKeyboardTracking(false);
    // Typed text is the user's until the edit ends: the date editor's own section moves (which
    // read each half-typed text as a date) are off; the arrows still step the date.
    disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this, nullptr);
    shown_ = date();
    // dateChanged follows the user, setDate and a range that moves the date; it stays silent
    // for the same date. A date being typed is taken whole when the box is left or Return is
    // pressed: the box takes each section as it is typed, the change waits for the end.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (hasFocus() && !stepping_) {
            typed_ = true;
            return;
        }
        announce();
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        editing_ = false;
        if (std::exchange(typed_, false)) announce();
    });
}

void DatePicker::setValue(const QDate& d) {
    const bool outer = std::exchange(stepping_, true);
    setDate(d);
    stepping_ = outer;
}

void DatePicker::stepBy(int steps) {
    const bool outer = std::exchange(stepping_, true);
    QDateEdit::stepBy(steps);
    stepping_ = outer;
}

namespace {

// A date as the box shows it (month/day/year), leading zeros allowed; invalid when it is none.
QDate typedDate(const QString& text) {
    static const QRegularExpression whole(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)");
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

}  // namespace

QValidator::State DatePicker::validate(QString& input, int&) const {
    static const QRegularExpression partial(R"(^\s*\d{0,2}(/\d{0,2}(/\d{0,4})?)?\s*$)");
    const QDate d = typedDate(input);
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) return QValidator::Acceptable;
    return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const {
    const QDate d = typedDate(text);
    return d.isValid() ? QDateTime(d, time()) : dateTime();
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // Digits and the separator go into the text where the cursor is; editing keys act on the
    // text as in a text box; the rest (the arrows' steps, Return) as the date box has them.
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && text.size() == 1 && (text.at(0).isDigit() || text.at(0) == '/')) {
        // A date typed from the box's start replaces the one shown.
        if (!editing_ && lineEdit()->cursorPosition() == 0) lineEdit()->selectAll();
        editing_ = true;
        lineEdit()->insert(text);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: QAbstractSpinBox::keyPressEvent(event); return;
    default: QDateEdit::keyPressEvent(event);
    }
}

void DatePicker::announce() {
    typed_ = false;
    if (date() == shown_) return;
    shown_ = date();
    emit change();
}

void DatePicker::setMinDate(const QDate& d) {
    if (!d.isValid()) return;
    const bool outer = std::exchange(stepping_, true);
    setMinimumDate(d);
    stepping_ = outer;
}

void DatePicker::setMaxDate(const QDate& d) {
    if (!d.isValid()) return;
    const bool outer = std::exchange(stepping_, true);
    setMaximumDate(d);
    stepping_ = outer;
}

}  // namespace platform::forms
