#pragma once
// Controls whose change events also follow changes made by code, as the forms toolkit's did:
//
// - TextBox: change() whenever its text changes, typed or set by setText (setting the text it
//   already holds is no change). setTypingLimit is the toolkit's MaxLength (TypingLimit.h):
//   it limits typing only; Qt's own setMaxLength would cut a longer text set by code.
// - ComboBox: clickEvent() whenever the selected item changes, picked by the user or set by code
//   (setListIndex, setCurrentIndex), and when the user picks the item already selected;
//   change() when the user edits the text of an editable combo or code sets it.
// - CheckBox: clickEvent() whenever its value (0 unchecked, 1 checked, 2 grayed) changes,
//   clicked or set by setValue. A click moves between unchecked and checked only.
// - OptionButton: clickEvent() when it becomes the selected option, clicked or set by
//   setValue(true), and when the user clicks it while it already is selected.
//
// (The event is clickEvent, not click, which stays the buttons' own "click it" slot.) Qt's own
// signals stay available; these are the ones the forms' handlers connect to.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdint>

namespace platform::forms {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int limit);  // 0: none
    // The text set by code, whole whatever the typing limit (hides QLineEdit's setText, which
    // the limit's validator would otherwise take for a user's edit).
    void setText(const QString& text);
    // Whether the change under way comes from setText (code, a spin's step), not from typing.
    bool settingText() const { return settingText_; }
signals:
    void change();

private:
    int typingLimit_ = 0;
    bool settingText_ = false;
};

// A command given while a box holds typed text (from a menu, a toolbar or a key that leaves the
// focus in the box) first sends this event to the focused widget: a box whose typed text waits
// to be committed commits it then, as leaving the box would.
QEvent::Type commitTypingEventType();
void commitFocusedTyping();

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    // The selected item's index, -1 for none.
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    // ItemData: a 32-bit number kept with each item (0 until set).
    void addItemWithData(const QString& text, int32_t data);
    int32_t itemDataAt(int index) const;
    void setItemDataAt(int index, int32_t data);
    void showPopup() override;
    void hidePopup() override;
signals:
    void clickEvent();
    void change();

private:
    void onActivated(int index);
    int indexWhenOpened_ = -2;  // the selection when the list was opened; -2 while closed
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum Value { Unchecked = 0, Checked = 1, Grayed = 2 };
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);
    int value() const;
    void setValue(int value);  // 0, 1 or 2; other values are ignored
signals:
    void clickEvent();

protected:
    void nextCheckState() override;
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    // False clears the option even when it is the selected one of its group (then no option of
    // the group is selected), as the toolkit allowed.
    void setValue(bool selected);
signals:
    void clickEvent();

private:
    void wire();
    bool selectedJustNow_ = false;
};

}  // namespace platform::forms
