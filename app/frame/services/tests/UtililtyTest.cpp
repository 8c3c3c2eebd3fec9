/*
 * Checks the helpers for texts and controls: line break repair, sizing in twips, combo boxes
 * addressed by item data, switching a frame's controls, and the key behind a focus change. The
 * control tests share a fixture with a running application and a parent form, and the others need
 * neither. Several tests go on from the state left by the step before, so the order of their calls
 * matters.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame/services/mod_Utililty.h"
#include "model/core/mod_XML.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormControls.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using platform::forms::TwipRect;

// A line feed gets a carriage return only where none stands before it, so "a\r\nb\nc" changes at
// its second break alone. A carriage return on its own is left as it is.
TEST(FixLineBreaksTest, RepairsEveryBareLineFeed) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},         {"a\nb\nc", "a\r\nb\r\nc"}, {"a\r\nb", "a\r\nb"}, {"a\r\nb\nc", "a\r\nb\r\nc"},
        {"\nx", "\r\nx"}, {"x\n\n", "x\r\n\r\n"},     {"a\rb", "a\rb"},
    };
    for (const auto& c : cases) EXPECT_EQ(FixLineBreaks(c.in), c.out) << c.in;
}

class ControlRoutinesTest : public ::testing::Test {
protected:
    // Declared before `form`, so the application exists first and is destroyed last.
    platform::forms::testing::WithApplication app;
    QWidget form;
};

TEST_F(ControlRoutinesTest, ResizeControlMovesOnlyPastTwentyTwipsAndHonoursMinimums) {
    QWidget c(&form);
    platform::forms::setGeometryTwips(c, {150, 300, 3000, 1500});
    // The arguments are width, height, least width and least height; -1 sets no minimum.
    ResizeControl(c, 3015, 1515, -1, -1);  // 15 off: left alone
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{150, 300, 3000, 1500}));
    ResizeControl(c, 3030, 0, -1, -1);  // 30 off on the width only
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{150, 300, 3030, 1500}));
    // The minimums replace the asked 600 by 600 before the size is applied, giving 4500 by 900.
    ResizeControl(c, 600, 600, 4500, 900);  // raised to the minimums
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{150, 300, 4500, 900}));
    // Negative sizes without minimums leave the control alone.
    ResizeControl(c, -5, -5, -1, -1);
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{150, 300, 4500, 900}));
}

TEST_F(ControlRoutinesTest, SetControlSizeSetsOnlyPositiveSides) {
    QWidget c(&form);
    platform::forms::setGeometryTwips(c, {0, 0, 1500, 750});
    SetControlSize(c, 0, 900);
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{0, 0, 1500, 900}));
    SetControlSize(c, 3000, -1);
    EXPECT_EQ(platform::forms::geometryTwips(c), (TwipRect{0, 0, 3000, 900}));
}

TEST_F(ControlRoutinesTest, CombosByItemData) {
    platform::forms::ComboBox combo(&form);
    // An entry from before the fill, which must be gone: the count afterwards is 3, not 4.
    combo.addItem("left over");
    kv3dom::tDefinition def;
    def.sName = {"Granite", "Limestone", "Basalt"};
    def.iData = {10, 20, 30};
    def.iNumber = 3;
    FillComboFromDefinition(def, combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "Limestone");
    EXPECT_EQ(combo.itemDataAt(2), 30);
    SelectComboItemData(combo, 30);
    EXPECT_EQ(combo.listIndex(), 2);
    // Item data that is not in the list clears the selection instead of keeping the old one.
    SelectComboItemData(combo, 99);
    EXPECT_EQ(combo.listIndex(), -1);
    RemoveComboItemData(combo, 20);
    // Removing unknown item data does nothing. With 20 gone, Basalt has moved from index 2 to 1.
    RemoveComboItemData(combo, 99);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Basalt");
}

TEST_F(ControlRoutinesTest, EnableFrameTouchesOnlyItsOwnControls) {
    platform::forms::FormControls controls(&form);
    // The widgets are freed by their Qt parents, in the end by `form`; `controls` lists them by
    // name.
    auto* outer = new platform::forms::Frame(&form);
    auto* inner = new platform::forms::Frame(outer);
    auto* a = new platform::forms::TextBox(outer);
    auto* b = new platform::forms::TextBox(inner);
    auto* c = new platform::forms::TextBox(&form);
    controls.add({"fraOuter", -1, "Frame", outer});
    controls.add({"fraInner", -1, "Frame", inner});
    controls.add({"txtA", -1, "TextBox", a});
    controls.add({"txtB", -1, "TextBox", b});
    controls.add({"txtC", -1, "TextBox", c});
    // Switched off beforehand, so that a call reaching into the inner frame would show by turning
    // it on.
    b->setEnabled(false);
    // The container is the nearest frame, or the form itself for a control outside the frames.
    EXPECT_EQ(controls.Container(*controls.find("txtB")), inner);
    EXPECT_EQ(controls.Container(*controls.find("txtC")), &form);
    EnableFrame(*outer, controls, false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(outer->isEnabled());
    EXPECT_TRUE(c->isEnabled());
    EnableFrame(*outer, controls, true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(b->isEnabled());  // inside the inner frame: keeps its own state
}

TEST(FocusKeyTest, FromTheFocusReason) {
    EXPECT_EQ(GetFocusKey(Qt::TabFocusReason), FocusKeyTab);
    EXPECT_EQ(GetFocusKey(Qt::BacktabFocusReason), FocusKeyShiftTab);
    EXPECT_EQ(GetFocusKey(Qt::MouseFocusReason), FocusKeyMouse);
    // Qt gives this reason when focus moves through a label's shortcut letter, hence the Alt key.
    EXPECT_EQ(GetFocusKey(Qt::ShortcutFocusReason), FocusKeyAlt);
    EXPECT_EQ(GetFocusKey(Qt::OtherFocusReason), FocusKeyNone);
    EXPECT_EQ(GetFocusKey(Qt::ActiveWindowFocusReason), FocusKeyNone);
}

}  // namespace
}  // namespace kestravo3
