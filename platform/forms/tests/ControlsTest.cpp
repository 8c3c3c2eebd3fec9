#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    testing::WithApplication app;
    QWidget form;
};

TEST_F(ControlsTest, TextBoxChangesOnCodeAndTypingButNotOnTheSameText) {
    TextBox box(&form);
    QSignalSpy change(&box, &TextBox::change);
    box.setText("abc");
    EXPECT_EQ(change.count(), 1);
    box.setText("abc");
    EXPECT_EQ(change.count(), 1);
    box.setText("");
    EXPECT_EQ(change.count(), 2);
    QTest::keyClicks(&box, "xy");
    EXPECT_EQ(change.count(), 4);
    EXPECT_EQ(box.text(), "xy");
}

TEST_F(ControlsTest, ComboClicksWhenCodeOrUserChangesTheSelection) {
    ComboBox combo(&form);
    combo.addItems({"a", "b", "c"});  // selects the first item
    QSignalSpy click(&combo, &ComboBox::clickEvent);
    combo.setListIndex(2);
    EXPECT_EQ(click.count(), 1);
    combo.setListIndex(2);
    EXPECT_EQ(click.count(), 1);
    combo.setListIndex(-1);
    EXPECT_EQ(click.count(), 2);
    EXPECT_EQ(combo.listIndex(), -1);

    // A keyboard step: the selection changes (one click), then Qt reports the activation.
    combo.setListIndex(0);
    click.clear();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(ControlsTest, ComboClicksWhenTheUserPicksTheSelectedItemAgain) {
    form.show();
    ComboBox combo(&form);
    combo.addItems({"a", "b"});
    combo.setListIndex(1);
    QSignalSpy click(&combo, &ComboBox::clickEvent);
    combo.showPopup();
    combo.hidePopup();
    emit combo.activated(1);  // the list reports the pick of the selected item
    EXPECT_EQ(click.count(), 1);
    // A list closed without a pick forgets its opening selection.
    combo.showPopup();
    combo.hidePopup();
    QCoreApplication::processEvents();
    emit combo.activated(1);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(ControlsTest, CheckBoxClicksOnEveryChangeOfItsValue) {
    CheckBox check("Check", &form);
    QSignalSpy click(&check, &CheckBox::clickEvent);
    check.setValue(CheckBox::Checked);
    EXPECT_EQ(click.count(), 1);
    check.setValue(CheckBox::Checked);
    EXPECT_EQ(click.count(), 1);
    check.setValue(CheckBox::Grayed);
    EXPECT_EQ(check.value(), CheckBox::Grayed);
    EXPECT_EQ(click.count(), 2);
    check.setValue(7);  // not a value: nothing changes
    EXPECT_EQ(click.count(), 2);
    check.setValue(CheckBox::Unchecked);
    click.clear();
    check.click();  // a user's click
    EXPECT_EQ(check.value(), CheckBox::Checked);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(ControlsTest, OptionButtonClicksWhenSelectedByCodeOrUser) {
    OptionButton first("One", &form);
    OptionButton second("Two", &form);
    QSignalSpy click1(&first, &OptionButton::clickEvent);
    QSignalSpy click2(&second, &OptionButton::clickEvent);

    first.setValue(true);
    EXPECT_EQ(click1.count(), 1);
    first.setValue(true);  // already selected: no change
    EXPECT_EQ(click1.count(), 1);

    second.click();  // the user selects the other: one click there, none for the one deselected
    EXPECT_TRUE(second.value());
    EXPECT_FALSE(first.value());
    EXPECT_EQ(click2.count(), 1);
    EXPECT_EQ(click1.count(), 1);

    QCoreApplication::processEvents();
    second.click();  // clicking the selected option is a click too
    EXPECT_EQ(click2.count(), 2);
    EXPECT_TRUE(second.value());
}

}  // namespace
}  // namespace platform::forms
