/*
 * Drives the input controls with simulated keys, clipboard contents and calls from code, then
 * compares their values with the number of change signals they sent. The recurring rule is that a
 * change is reported once per real change of value, and not when the same value is set again.
 * Typing limits bind the user's keys but not text set by code. The signal counts accumulate within
 * a test, so an added step shifts the later expectations unless the spy is cleared.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Frame.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/UpDown.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

class InputControlsTest : public ::testing::Test {
protected:
    testing::WithApplication app;
    // Parent of the controls the tests create on the stack. They are destroyed before it and leave
    // its child list, so it does not delete them a second time.
    QWidget form;
};

TEST(TypingRoomTest, CountsWhatMayStillGoIn) {
    // Limit 0 means no limit and gives -1. Selected text counts as room because typing replaces
    // it: with limit 5, length 5 and 2 selected, 3 characters stay and 2 may go in. Text already
    // over the limit gives 0, not a negative number that would read as unlimited.
    struct Case {
        int limit, length, selected, room;
    } cases[] = {{0, 10, 0, -1}, {5, 3, 0, 2}, {5, 5, 0, 0}, {5, 5, 2, 2}, {5, 9, 0, 0}, {5, 9, 9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(typingRoom(c.limit, c.length, c.selected), c.room) << c.limit << " " << c.length;
}

TEST_F(InputControlsTest, TextBoxLimitStopsTypingButNotCode) {
    TextBox box(&form);
    box.setTypingLimit(3);
    QTest::keyClicks(&box, "abcd");
    EXPECT_EQ(box.text(), "abc");
    const QString longText(10, 'x');
    box.setText(longText);
    EXPECT_EQ(box.text(), longText);  // shown whole
    box.setCursorPosition(10);
    QTest::keyClick(&box, 'y');
    EXPECT_EQ(box.text(), longText);  // no longer while over the limit
    // Nine characters are still over the limit of 3, so the limit must not block keys that shorten
    // the text.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QString(9, 'x'));  // deleting still works
    box.setTypingLimit(0);
    QTest::keyClick(&box, 'y');
    EXPECT_EQ(box.text(), QString(9, 'x') + "y");
}

TEST_F(InputControlsTest, MultiLineBoxHoldsCrLfAndChangesLikeATextBox) {
    MultiLineTextBox box(&form);
    QSignalSpy change(&box, &MultiLineTextBox::change);
    // Both kinds of line break come back as CR LF, and replacing the whole text counts as one
    // change.
    box.setText("one\ntwo\r\nthree");
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(box.text(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(box.document()->blockCount(), 3);
    box.setText("one\r\ntwo\r\nthree");
    EXPECT_EQ(change.count(), 1);  // the same text
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "!");
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(box.text(), "one\r\ntwo\r\nthree!");
}

TEST_F(InputControlsTest, MultiLineLimitCountsLineBreaksAsTwoAndKeepsLongerCodeText) {
    MultiLineTextBox box(&form);
    box.setTypingLimit(5);
    QTest::keyClicks(&box, "ab");
    QTest::keyClick(&box, Qt::Key_Return);  // 4 characters now
    // The two letters and the break's CR LF make 4 of 5, so "c" fits and "d" is refused.
    QTest::keyClicks(&box, "cd");           // room for one
    EXPECT_EQ(box.text(), "ab\r\nc");
    // The box is full at 5 characters, and a break would need two more.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "ab\r\nc");
    const QString longText = QString(6, 'x') + "\r\n" + QString(6, 'y');
    box.setText(longText);
    EXPECT_EQ(box.text(), longText);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, "z");
    EXPECT_EQ(box.text(), longText);
}

// A box whose paste can be handed any clipboard content, also none at all.
class PastingBox : public MultiLineTextBox {
public:
    using MultiLineTextBox::MultiLineTextBox;
    // Hands the source over twice: once behind the check, as a normal paste does, and once without
    // it. insertFromMimeData must therefore cope by itself with null and with content that has no
    // plain text.
    void paste(const QMimeData* source) {
        if (canInsertFromMimeData(source)) insertFromMimeData(source);
        insertFromMimeData(source);  // as a paste that skips the check would
    }
};

TEST_F(InputControlsTest, MultiLinePasteTakesPlainTextOnlyAndIgnoresTheRest) {
    PastingBox box(&form);
    box.setText("kept");
    box.moveCursor(QTextCursor::End);
    QSignalSpy change(&box, &MultiLineTextBox::change);
    QMimeData none;
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QMimeData html;
    html.setHtml("<b>bold</b>");
    QMimeData foreign;
    // The data of a dragged list or tree row, a format that carries no plain text.
    foreign.setData("application/x-qabstractitemmodeldatalist", QByteArray("\x00\x01", 2));
    for (const QMimeData* source :
         std::initializer_list<const QMimeData*>{nullptr, &none, &picture, &foreign, &html}) {
        box.paste(source);
        EXPECT_EQ(box.text(), "kept");
    }
    QGuiApplication::clipboard()->clear();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);  // the empty clipboard
    EXPECT_EQ(box.text(), "kept");
    QGuiApplication::clipboard()->setText("a\nb");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "kepta\r\nb");
    // The whole paste is one change, and the refused ones before it sent none, since the spy has
    // been counting from before them.
    EXPECT_EQ(change.count(), 1);
}

TEST_F(InputControlsTest, MultiLineTabMovesTheFocus) {
    form.show();
    MultiLineTextBox box(&form);
    TextBox next(&form);
    box.show();
    next.show();
    box.setFocus();
    // A Tab taken as typing would leave a tab character in the box.
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_TRUE(box.text().isEmpty());
}

TEST_F(InputControlsTest, UpDownChangesOnEveryValueChangeAndHoldsItsRange) {
    UpDown ud(&form);
    QSignalSpy change(&ud, &UpDown::change);
    ud.setMax(100);
    ud.setValue(40);
    // The count also covers setMax: widening the range left the value where it was, so only
    // setValue reported a change.
    EXPECT_EQ(change.count(), 1);
    ud.setValue(40);
    EXPECT_EQ(change.count(), 1);
    ud.setValue(500);
    EXPECT_EQ(ud.value(), 100);
    ud.setIncrement(5);
    ud.setValue(98);
    // 98 + 5 would be 103, so the step stops at the maximum of 100; the step down then takes the
    // full 5, to 95.
    ud.stepUp();
    EXPECT_EQ(ud.value(), 100);
    ud.stepDown();
    EXPECT_EQ(ud.value(), 95);
    const int before = static_cast<int>(change.count());
    ud.setMax(50);  // a new range moves the value into it
    EXPECT_EQ(ud.value(), 50);
    EXPECT_EQ(change.count(), before + 1);
}

TEST_F(InputControlsTest, UpDownStepsItsBuddyOnlyWithSyncAndANewRangeLeavesTheBuddy) {
    UpDown ud(&form);
    TextBox buddy(&form);
    ud.setMax(100);
    ud.setBuddy(&buddy, true);
    buddy.setText("42");
    // The step builds on the buddy's text, 42 + 1, and writes the result back to it.
    ud.stepUp();
    EXPECT_EQ(ud.value(), 43);
    EXPECT_EQ(buddy.text(), "43");
    ud.setMax(10);
    EXPECT_EQ(ud.value(), 10);
    EXPECT_EQ(buddy.text(), "43");  // not rewritten by the range
    ud.setMax(100);
    ud.setBuddy(&buddy, false);
    buddy.setText("7");
    // Widening the range left the value at 10. Without sync the step goes from there to 11,
    // neither reading the buddy's 7 nor overwriting it.
    ud.stepUp();
    EXPECT_EQ(ud.value(), 11);
    EXPECT_EQ(buddy.text(), "7");
}

TEST_F(InputControlsTest, DatePickerChangesAndANewRangeMovesTheDate) {
    DatePicker dp(&form);
    QSignalSpy change(&dp, &DatePicker::change);
    dp.setValue(QDate(2024, 5, 17));
    EXPECT_EQ(change.count(), 1);
    dp.setValue(QDate(2024, 5, 17));
    EXPECT_EQ(change.count(), 1);
    // The new minimum lies after 17 May, so the date moves up to it and that counts as a change.
    dp.setMinDate(QDate(2024, 6, 1));
    EXPECT_EQ(dp.value(), QDate(2024, 6, 1));
    EXPECT_EQ(change.count(), 2);
    // 1 June is already inside the range up to 10 June, so nothing moves and nothing is reported.
    dp.setMaxDate(QDate(2024, 6, 10));
    EXPECT_EQ(dp.value(), QDate(2024, 6, 1));
    EXPECT_EQ(change.count(), 2);
}

TEST_F(InputControlsTest, ATypedDateIsTakenWholeOnReturnOrLeaveAndAStepAtOnce) {
    form.show();
    DatePicker dp(&form);
    TextBox next(&form);
    dp.show();
    next.show();
    form.activateWindow();
    // Qt delivers focus changes only in an active window, and the steps below rely on leaving the
    // box to have the typed date taken.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dp.setValue(QDate(2026, 12, 1));
    // Created after the starting date is set, so the counts below begin at 0.
    QSignalSpy change(&dp, &DatePicker::change);
    dp.setFocus();
    QTest::keyClick(&dp, Qt::Key_Home);
    QTest::keyClicks(&dp, "07/15/2026");
    EXPECT_EQ(change.count(), 0);  // nothing while typing
    QTest::keyClick(&dp, Qt::Key_Return);
    EXPECT_EQ(dp.value(), QDate(2026, 7, 15));
    EXPECT_EQ(change.count(), 1);
    // Selecting everything first makes the typed text replace the old date instead of being mixed
    // into it.
    QTest::keyClick(&dp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&dp, "1/15/2027");
    EXPECT_EQ(change.count(), 1);
    next.setFocus();  // leaving the box
    EXPECT_EQ(dp.value(), QDate(2027, 1, 15));
    EXPECT_EQ(change.count(), 2);
    // A step of the arrows' key is a change at once.
    dp.setFocus();
    // Only a later date is asked for, so the test does not depend on which part of the date the
    // key steps.
    QTest::keyClick(&dp, Qt::Key_Up);
    EXPECT_GT(dp.value(), QDate(2027, 1, 15));
    EXPECT_EQ(change.count(), 3);
    // A text that is no date is not taken: the last date stays.
    const QDate before = dp.value();
    QTest::keyClick(&dp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&dp, "13/45/2027");
    QTest::keyClick(&dp, Qt::Key_Return);
    EXPECT_EQ(dp.value(), before);
    EXPECT_EQ(change.count(), 3);
    // Return has already turned the text down; leaving the box must not report a change for it
    // either.
    next.setFocus();
    EXPECT_EQ(change.count(), 3);
}

TEST_F(InputControlsTest, AnOptionSetFalseByCodeLeavesItsGroupWithoutASelection) {
    OptionButton a(&form), b(&form);
    a.setValue(true);
    EXPECT_FALSE(b.value());
    // Qt's exclusive buttons ignore setChecked(false) on the selected one, so clearing a group
    // from code takes more than that plain call.
    a.setValue(false);
    EXPECT_FALSE(a.value());
    EXPECT_FALSE(b.value());
    b.setValue(true);
    // Clearing must not leave exclusivity switched off: selecting a has to deselect b again.
    a.setValue(true);  // still exclusive afterwards
    EXPECT_FALSE(b.value());
}

TEST_F(InputControlsTest, BorderlessFrameIsFlat) {
    Frame frame(&form);
    frame.setTitle("Caption");
    EXPECT_TRUE(frame.bordered());
    // Taking the border away from a titled frame must make it flat, while it still serves as a
    // parent for controls.
    frame.setBordered(false);
    EXPECT_TRUE(frame.isFlat());
    TextBox inside(&frame);
    EXPECT_EQ(inside.parentWidget(), &frame);
}

}  // namespace
}  // namespace platform::forms
