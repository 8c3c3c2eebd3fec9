#pragma once
// The date picker of the forms toolkit: a date box with a drop-down calendar. Value, MinDate,
// MaxDate, Enabled; change() on every change of the value, picked by the user or set by code
// (the same date is no change). A new range moves the value into it, with change() when that
// moves it. Dates travel as QDate; the Variant Date conversions are the automation layer's.
#include <QDate>
#include <QDateEdit>

namespace platform::forms {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate value() const { return date(); }
    void setValue(const QDate& d) { setDate(d); }
    QDate minDate() const { return minimumDate(); }
    void setMinDate(const QDate& d);
    QDate maxDate() const { return maximumDate(); }
    void setMaxDate(const QDate& d);

signals:
    void change();
};

}  // namespace platform::forms
