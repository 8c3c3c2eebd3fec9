#include "platform/forms/DatePicker.h"

namespace platform::forms {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    setMinimumDate(QDate(1601, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    // dateChanged follows the user, setDate and a range that moves the date; it stays silent
    // for the same date.
    connect(this, &QDateEdit::dateChanged, this, [this] { emit change(); });
}

void DatePicker::setMinDate(const QDate& d) {
    if (d.isValid()) setMinimumDate(d);
}

void DatePicker::setMaxDate(const QDate& d) {
    if (d.isValid()) setMaximumDate(d);
}

}  // namespace platform::forms
