#pragma once
// Message boxes with the platform's flags and answers.
//
// Flags: the button set in the low bits (0 OK, 1 OK and Cancel, 2 Abort, Retry and Ignore,
// 3 Yes, No and Cancel, 4 Yes and No, 5 Retry and Cancel), the icon field (16 stop, 32 question
// mark, 48 exclamation mark, 64 information) and the default-button field (0 first, 256 second,
// 512 third, 768 fourth button). Answers: OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
//
// Escape and the title bar's close answer Cancel when the set has Cancel and OK for the OK box;
// the other sets must be answered with a button. With a help file and context given and a help
// handler set, F1 opens the help.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace platform::forms {

namespace msgbox {
inline constexpr int32_t OKOnly = 0;
inline constexpr int32_t OKCancel = 1;
inline constexpr int32_t AbortRetryIgnore = 2;
inline constexpr int32_t YesNoCancel = 3;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t RetryCancel = 5;
inline constexpr int32_t Critical = 16;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton1 = 0;
inline constexpr int32_t DefaultButton2 = 256;
inline constexpr int32_t DefaultButton3 = 512;
inline constexpr int32_t DefaultButton4 = 768;
inline constexpr int32_t ButtonSetMask = 7;
inline constexpr int32_t IconMask = 240;
inline constexpr int32_t DefaultButtonMask = 768;

inline constexpr int32_t OK = 1;
inline constexpr int32_t Cancel = 2;
inline constexpr int32_t Abort = 3;
inline constexpr int32_t Retry = 4;
inline constexpr int32_t Ignore = 5;
inline constexpr int32_t Yes = 6;
inline constexpr int32_t No = 7;
}  // namespace msgbox

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// The answers of a button set, left to right (set 0 for values outside 0 to 5).
const std::vector<int32_t>& buttonAnswers(int32_t buttonSet);
// The button set, icon and default button (0-based, the first button when the field names one
// the set does not have) of a flags value.
int32_t buttonSetOf(int32_t flags);
MessageIcon iconOf(int32_t flags);
int defaultButtonOf(int32_t flags);
// The button text of an answer ("&Yes", "&No" ...).
QString answerText(int32_t answer);

struct MessageBoxRequest {
    std::string prompt;
    int32_t flags = msgbox::OKOnly;
    std::string title;  // empty: the application's name
    std::string helpFile;
    int32_t helpContext = 0;
};

// The box, ready to be shown. Each button carries its answer (answerOfButton).
std::unique_ptr<QMessageBox> createMessageBox(const MessageBoxRequest& request, QWidget* parent = nullptr);
int32_t answerOfButton(const QAbstractButton* button);  // 0 for none

// Shows the box modally and returns the answer; 0 when it was closed without one (this cannot
// happen for a set without an escape answer). Without a GUI application the prompt is written
// to the standard error stream and the default button's answer is returned.
int32_t messageBox(const MessageBoxRequest& request, QWidget* parent = nullptr);
int32_t messageBox(const std::string& prompt, int32_t flags = msgbox::OKOnly, const std::string& title = {});

// Opens help for a context of a help file (set by the program; none by default).
using HelpHandler = std::function<void(const std::string& helpFile, int32_t context)>;
HelpHandler setHelpHandler(HelpHandler handler);
// Opens help through the handler; false when no handler is set.
bool openHelp(const std::string& helpFile, int32_t context);

}  // namespace platform::forms
