/*
 * Turns a flags value into a Qt message box and the clicked button back into an answer number. The
 * flags are split into button set, icon and default button; createMessageBox builds the box from
 * these parts and stores on each button the answer it stands for, and messageBox runs the box and
 * reads that number off the clicked button. One help handler serves the whole process: F1 on a box
 * and openHelp both call it, and setHelpHandler swaps it.
 */
#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>

#include <cstdio>
#include <utility>

namespace platform::forms {
namespace {

constexpr const char* answerProperty = "ovAnswer";

// A function-local static, so the handler exists from the first call on, even one made while other
// statics are being initialised.
HelpHandler& helpHandler() {
    static HelpHandler handler;
    return handler;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The answer that Escape and the close button give: Cancel when offered, OK for the OK box.
int32_t escapeAnswer(int32_t buttonSet) {
    // Cancel wins wherever it stands in the set; failing that, a single button is its own escape.
    // Yes and No has neither, so it gives 0, which matches no button, and the box gets no escape
    // button.
    const auto& answers = buttonAnswers(buttonSet);
    for (int32_t a : answers)
        if (a == msgbox::Cancel) return a;
    return answers.size() == 1 ? answers.front() : 0;
}

// F1 on the box (or passed up to it by a button) opens the help of the box's context.
class HelpKey : public QObject {
public:
    HelpKey(std::string file, int32_t context, QObject* parent)
        : QObject(parent), file_(std::move(file)), context_(context) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
        if (helpHandler()) helpHandler()(file_, context_);
        // F1 is used up here even when no handler is set, so it goes no further.
        return true;
    }

private:
    std::string file_;
    int32_t context_;
};

}  // namespace

const std::vector<int32_t>& buttonAnswers(int32_t buttonSet) {
    using namespace msgbox;
    // The position in this list is the button set's number, so the order must follow the msgbox
    // constants. The list is static because callers keep references into it.
    static const std::vector<std::vector<int32_t>> sets = {
        {OK}, {OK, Cancel}, {Abort, Retry, Ignore}, {Yes, No, Cancel}, {Yes, No}, {Retry, Cancel},
    };
    return buttonSet >= 0 && buttonSet < static_cast<int32_t>(sets.size()) ? sets[buttonSet] : sets[0];
}

int32_t buttonSetOf(int32_t flags) {
    // The mask lets 6 and 7 through, which name no set; they become the OK box.
    const int32_t set = flags & msgbox::ButtonSetMask;
    return set <= msgbox::RetryCancel ? set : msgbox::OKOnly;
}

MessageIcon iconOf(int32_t flags) {
    // The field is compared as a whole, not bit by bit: 16 and 32 together make 48, the
    // exclamation mark, while 80 matches no case and gives no icon.
    switch (flags & msgbox::IconMask) {
    case msgbox::Critical: return MessageIcon::Critical;
    case msgbox::Question: return MessageIcon::Question;
    case msgbox::Exclamation: return MessageIcon::Exclamation;
    case msgbox::Information: return MessageIcon::Information;
    default: return MessageIcon::None;
    }
}

int defaultButtonOf(int32_t flags) {
    // Shifts the field down to 0 to 3. For flags 257 (OK and Cancel, second button) the index is
    // 1, Cancel; for 513 it is 2, past the two buttons, so the first is taken. The result is thus
    // a valid index into the set's answers.
    const int index = (flags & msgbox::DefaultButtonMask) >> 8;
    return index < static_cast<int>(buttonAnswers(buttonSetOf(flags)).size()) ? index : 0;
}

QString answerText(int32_t answer) {
    switch (answer) {
    case msgbox::OK: return QStringLiteral("&OK");
    case msgbox::Cancel: return QStringLiteral("&Cancel");
    case msgbox::Abort: return QStringLiteral("&Abort");
    case msgbox::Retry: return QStringLiteral("&Retry");
    case msgbox::Ignore: return QStringLiteral("&Ignore");
    case msgbox::Yes: return QStringLiteral("&Yes");
    case msgbox::No: return QStringLiteral("&No");
    default: return {};
    }
}

// A button without the property also yields 0, as an invalid QVariant converts to 0.
int32_t answerOfButton(const QAbstractButton* button) { return button ? button->property(answerProperty).toInt() : 0; }

std::unique_ptr<QMessageBox> createMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    const QString title =
        request.title.empty() ? QCoreApplication::applicationName() : QString::fromStdString(request.title);
    box->setWindowTitle(title);
    box->setText(QString::fromStdString(request.prompt));
    // Keeps Qt from guessing rich text, so a prompt holding markup is shown as written.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(qtIcon(iconOf(request.flags)));

    const int32_t set = buttonSetOf(request.flags);
    const auto& answers = buttonAnswers(set);
    const int32_t escape = escapeAnswer(set);
    const int defaultIndex = defaultButtonOf(request.flags);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Action roles only, so that Qt picks no escape button of its own (Yes and No boxes
        // have none); the escape button is set below.
        QPushButton* button = box->addButton(answerText(answers[i]), QMessageBox::ActionRole);
        button->setProperty(answerProperty, answers[i]);
        if (static_cast<int>(i) == defaultIndex) box->setDefaultButton(button);
        if (answers[i] == escape) box->setEscapeButton(button);
    }

    // The box is the filter's parent and deletes it along with itself.
    if (!request.helpFile.empty() && request.helpContext != 0)
        box->installEventFilter(new HelpKey(request.helpFile, request.helpContext, box.get()));
    return box;
}

int32_t messageBox(const MessageBoxRequest& request, QWidget* parent) {
    // Without a QApplication no widget can be created, so the box is never built on this path.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s%s%s\n", request.title.c_str(), request.title.empty() ? "" : ": ",
                     request.prompt.c_str());
        return buttonAnswers(buttonSetOf(request.flags))[defaultButtonOf(request.flags)];
    }
    auto box = createMessageBox(request, parent);
    box->exec();
    return answerOfButton(box->clickedButton());
}

int32_t messageBox(const std::string& prompt, int32_t flags, const std::string& title) {
    return messageBox(MessageBoxRequest{prompt, flags, title, {}, 0});
}

// Hands back the handler that was set before, so a caller can restore it later; an empty one
// switches help off.
HelpHandler setHelpHandler(HelpHandler handler) { return std::exchange(helpHandler(), std::move(handler)); }

bool openHelp(const std::string& helpFile, int32_t context) {
    // A copy, so that the function being run stays alive if it sets another handler meanwhile.
    const HelpHandler handler = helpHandler();
    if (!handler) return false;
    handler(helpFile, context);
    return true;
}

}  // namespace platform::forms
