#pragma once
// The date picker of the forms toolkit: a date box with a drop-down calendar. Value, MinDate,
// MaxDate, Enabled; change() on every change of the value, picked by the user or set by code
// (the same date is no change). A new range moves the value into it, with change() when that
// moves it. A date the user types is taken whole: change() comes once, when the box is left or
// Return is pressed; a step of the arrows or a day picked in the calendar comes at once. Dates
// travel as QDate; the Variant Date conversions are the automation layer's.
#include <QDate>
#include <QDateEdit>

namespace platform::forms {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate value() const { return date(); }
    void setValue(const QDate& d);
    QDate minDate() const { return minimumDate(); }
    void setMinDate(const QDate& d);
    QDate maxDate() const { return maximumDate(); }
    void setMaxDate(const QDate& d);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void change();

private:
    void announce();  // change() when the date differs from the last one announced

    QDate shown_;
    bool typed_ = false;     // a typed date waits for the end of the edit
    bool editing_ = false;   // characters typed since the edit began
    bool stepping_ = false;  // set by code or stepped: announced at once
};

}  // namespace platform::forms
