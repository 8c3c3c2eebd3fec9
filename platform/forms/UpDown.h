#pragma once
// The up-down control of the forms toolkit: two arrow buttons that step a value within a range.
//
// - Value, Increment, Min, Max; change() on every change of the value, stepped by the user or set
//   by code (setting the value it already has is no change). A value set or stepped outside the
//   range is held at its end; a new range moves the value into it (with change() when that
//   changes it).
// - An optional buddy text box that the arrows step: with sync on, a step starts from the number
//   the box shows (its leading number, held to the range) and writes the new value into the box;
//   with sync off the box is left to the form's change handler. A new range never rewrites the
//   box: it keeps what it shows until the next step.
// - Visible and Enabled are the widget's own.
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace platform::forms {

class TextBox;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);
    int increment() const { return increment_; }
    void setIncrement(int increment);
    int min() const { return min_; }
    void setMin(int min);
    int max() const { return max_; }
    void setMax(int max);

    TextBox* buddy() const { return buddy_; }
    void setBuddy(TextBox* box, bool syncBuddy);
    bool syncBuddy() const { return sync_; }

    // One step up (towards Max) or down, as a click on an arrow does.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int direction);
    int held(int value) const;  // within the range (Min may be above Max: the range is the span between them)

    int value_ = 0;
    int increment_ = 1;
    int min_ = 0;
    int max_ = 10;
    bool sync_ = false;
    QPointer<TextBox> buddy_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace platform::forms
