#pragma once
// The forms toolkit's MaxLength: a limit on what the user types or pastes, not on the text.
// A longer text set by code stays whole (Qt's own maxLength would cut it, and the next
// keystroke would then store the cut text); the user can still delete from it, but cannot make
// it longer while it is over the limit. 0 means no limit.
#include <QValidator>

class QLineEdit;

namespace platform::forms {

// The room left for typing: how many characters may still go in when `length` characters are
// there, `selected` of them about to be replaced; never below 0. limit 0 is unlimited (-1).
int typingRoom(int limit, int length, int selected);

// A validator for a line edit: accepts every edit that keeps the text within the limit or that
// makes it shorter than it was (deleting from a text set longer by code).
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit& box, int limit);  // a child of the box
    int limit() const { return limit_; }
    void setLimit(int limit) { limit_ = limit; }
    State validate(QString& input, int& pos) const override;
    // While set, every text passes: the box's own setText (code, not the user) is setting it.
    void setCodeSetting(bool on) { codeSetting_ = on; }

private:
    bool codeSetting_ = false;
    int limit_;
    int lengthBefore_ = 0;  // the text's length before the edit being validated
};

}  // namespace platform::forms
