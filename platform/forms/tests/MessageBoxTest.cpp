/*
 * Checks message boxes in two ways: createMessageBox builds a box that the test inspects or sends
 * a key, while messageBox waits for an answer that a timer queued beforehand must give. A flag
 * word chooses the button set, the icon and the default button, and answerOfButton turns buttons
 * back into answers for comparing. The last test covers the mouse pointer, whose override cursor
 * belongs to the whole application, so it starts and ends at the default.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

using namespace msgbox;

// Keeps the order of box.buttons(), so the right buttons in another order fail the comparison too.
std::vector<int32_t> answersShown(QMessageBox& box) {
    std::vector<int32_t> out;
    for (QAbstractButton* b : box.buttons()) out.push_back(answerOfButton(b));
    return out;
}

TEST(MessageBox, ButtonSetsIconsAndDefaultButtonsFollowTheFlags) {
    testing::testApplication();
    struct Case {
        int32_t flags;
        std::vector<int32_t> answers;
        int32_t defaultAnswer;
        QMessageBox::Icon icon;
    };
    // One value from each group is or-ed together: YesNoCancel | Question | DefaultButton3 gives
    // three buttons, the question icon and the third button, Cancel, as default. With no
    // DefaultButton flag the first button is the default, as Retry in the sixth case.
    const Case cases[] = {
        {OKOnly, {OK}, OK, QMessageBox::NoIcon},
        {OKCancel | DefaultButton2, {OK, Cancel}, Cancel, QMessageBox::NoIcon},
        {AbortRetryIgnore | Critical | DefaultButton3, {Abort, Retry, Ignore}, Ignore, QMessageBox::Critical},
        {YesNoCancel | Question | DefaultButton3, {Yes, No, Cancel}, Cancel, QMessageBox::Question},
        {YesNo | Exclamation | DefaultButton2, {Yes, No}, No, QMessageBox::Warning},
        {RetryCancel | Information, {Retry, Cancel}, Retry, QMessageBox::Information},
        {YesNo | DefaultButton3, {Yes, No}, Yes, QMessageBox::NoIcon},  // no third button: the first
        {7, {OK}, OK, QMessageBox::NoIcon},                             // no such set: OK
    };
    for (const auto& c : cases) {
        auto box = createMessageBox(MessageBoxRequest{"Text", c.flags, "Title", {}, 0});
        EXPECT_EQ(answersShown(*box), c.answers) << c.flags;
        EXPECT_EQ(answerOfButton(box->defaultButton()), c.defaultAnswer) << c.flags;
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        EXPECT_EQ(box->windowTitle(), "Title");
    }
}

TEST(MessageBox, ButtonTextsAreThePlatformsOwn) {
    EXPECT_EQ(answerText(Yes), "&Yes");
    EXPECT_EQ(answerText(No), "&No");
    EXPECT_EQ(answerText(OK), "&OK");
    EXPECT_EQ(answerText(Cancel), "&Cancel");
    EXPECT_EQ(answerText(Abort), "&Abort");
    EXPECT_EQ(answerText(Retry), "&Retry");
    EXPECT_EQ(answerText(Ignore), "&Ignore");
}

// Answers the next modal box by clicking its button of the given answer, or by Escape for 0.
void answerNextBox(int32_t answer) {
    // A zero timer fires once an event loop runs, here the one of the waiting box. So this is
    // called before messageBox, and answer is captured by value because the function has returned
    // by then.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from the lambda, so a missing box is reported and not
        // dereferenced.
        ASSERT_NE(box, nullptr);
        if (answer == 0) {
            QTest::keyClick(box, Qt::Key_Escape);
            // A box without an escape answer stays open: answer its first button to end it.
            if (box->isVisible()) box->buttons().front()->click();
            return;
        }
        // The answer must belong to the box: without a match nothing is clicked and messageBox
        // goes on waiting.
        for (QAbstractButton* b : box->buttons())
            if (answerOfButton(b) == answer) b->click();
    });
}

TEST(MessageBox, ShowingReturnsTheAnswerAndEscapeOnlyWhereThePlatformAllowsIt) {
    testing::testApplication();
    answerNextBox(No);
    EXPECT_EQ(messageBox("Save?", YesNoCancel), No);
    answerNextBox(0);
    // The first-button fallback would give Yes here, so Cancel shows that Escape itself was taken
    // as the answer.
    EXPECT_EQ(messageBox("Save?", YesNoCancel), Cancel);
    answerNextBox(0);
    EXPECT_EQ(messageBox("Done", OKOnly), OK);
    answerNextBox(0);  // Yes and No: Escape does nothing, the first button ends the box
    EXPECT_EQ(messageBox("Really?", YesNo), Yes);
    answerNextBox(0);
    EXPECT_EQ(messageBox("Broken", AbortRetryIgnore), Abort);
}

TEST(MessageBox, HelpOpensThroughTheHandlerWhenFileAndContextAreGiven) {
    testing::testApplication();
    std::string file;
    int32_t context = 0;
    setHelpHandler([&](const std::string& f, int32_t c) {
        file = f;
        context = c;
    });
    auto box = createMessageBox(MessageBoxRequest{"Text", OKOnly, "T", "help.chm", 42});
    // show() does not wait as messageBox does, so the key can be sent straight from the test.
    box->show();
    QTest::keyClick(box.get(), Qt::Key_F1);
    EXPECT_EQ(file, "help.chm");
    EXPECT_EQ(context, 42);
    // The handler refers to this test's locals, so it is removed before they go.
    setHelpHandler({});
}

TEST(MousePointer, HourglassIsSetForAScopeAndTheDefaultEndsIt) {
    testing::testApplication();
    EXPECT_EQ(screenMousePointer(), MousePointer::Default);
    {
        HourglassCursor busy;
        EXPECT_EQ(screenMousePointer(), MousePointer::Hourglass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { HourglassCursor nested; }
        // The end of the nested object leaves the outer hourglass standing.
        EXPECT_EQ(screenMousePointer(), MousePointer::Hourglass);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(screenMousePointer(), MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Two sets and one reset leave no cursor behind, whereas Qt's own override stack needs one
    // restore for each set.
    setScreenMousePointer(MousePointer::Hourglass);
    setScreenMousePointer(MousePointer::Hourglass);  // not counted
    setScreenMousePointer(MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace platform::forms
