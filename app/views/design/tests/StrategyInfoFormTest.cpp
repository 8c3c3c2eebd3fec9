/*
 * Checks the stepping rules of the reliability up-down, first in stepReliability alone and then
 * through frm_StrategyInfo bound to a clsStrategyInfo from strategy KV3ST3. In the form, a step
 * passes through those rules and lands in the model's sReliability, while a value set in the model
 * comes back to the text box and the up-down. The other tests cover refused input, the row hidden
 * by strategy type, the analysis date and the rendered pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>

#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/ReliabilityStepping.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateObjects.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/UpDown.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::TextBox;
using platform::forms::UpDown;

// V is the value a step has reached, P the value before it and inc the increment that was used;
// the result holds the next increment and then the corrected value. For example, a step of 1 from
// 51 reaches 52, which becomes 55 with steps of 5 from there on.
TEST(ReliabilityStepTest, TheSevenRules) {
    struct Case {
        int32_t V;
        double P;
        int32_t inc;
        ReliabilityStep out;
    } cases[] = {
        {95, 90, 5, {1, 91}},                                              // 90 up with 5 gives 91, then steps of 1
        {90, 91, 1, {1, 90}},                                              // 91 down with 1 gives 90
        {89, 90, 1, {5, 85}},                                              // 90 down with 1 gives 85, then steps of 5
        {10, 1, 5, {5, 5}},   {56, 51, 5, {5, 55}},                        // off the grid: up to the next multiple
        {46, 51, 5, {5, 50}},                                              // down to the one below
        {8, 3, 5, {5, 5}},    {-2, 3, 5, {5, 1}},                          // below 5: to 1
        {6, 1, 5, {5, 6}},                                                 // 1 is never snapped
        {94, 95, 1, {1, 94}}, {52, 51, 1, {5, 55}}, {51, 50, 1, {1, 51}},  // on the grid: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepReliability(c.V, c.P, c.inc), c.out) << "V " << c.V << " P " << c.P << " inc " << c.inc;
}

class StrategyInfoFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        info = testing::templateObject<kv3dom::clsStrategyInfo>("clsStrategyInfo", "KV3ST3");
        ASSERT_TRUE(info);
        info->SetPropValue(kv3dom::sEngineerName, Variant("J. Engineer"));
        // A fixed start on a multiple of 5 makes the stepping test predictable: the first step up
        // gives 51.
        info->SetPropValue(kv3dom::sReliability, Variant("50"));
        info->SetPropValue(kv3dom::sStrategyComments, Variant("First line\nSecond line"));
        form.Load();
        // Type 3 keeps the reliability row on the screen; type 1 would hide it.
        form.setIStrategyType(3);
        form.setClsStrategyInfo(info);
    }
    TextBox* box(const char* name) { return form.control<TextBox>(name); }
    UpDown* ud() { return form.control<UpDown>("udReliability"); }
    // Reads the model and not the box, so a test can tell a stored value from one that is merely
    // shown.
    std::string stored() { return info->GetPropValue(kv3dom::sReliability).toString(); }

    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
    frm_StrategyInfo form;
    std::shared_ptr<kv3dom::clsStrategyInfo> info;
};

TEST_F(StrategyInfoFormTest, ShowsTheStrategyAndTakesTheRangeFromTheModel) {
    EXPECT_EQ(box("txtEngineerName")->text(), "J. Engineer");
    EXPECT_EQ(box("txtReliability")->text(), "50");
    EXPECT_EQ(ud()->value(), 50);
    const auto range = info->GetPropUDT(kv3dom::sReliability);
    EXPECT_EQ(ud()->max(), range.vMax.toLong());
    EXPECT_EQ(ud()->min(), range.vMin.toLong());
    // The model was given a bare line feed, and the box hands the line break back as carriage
    // return and line feed.
    EXPECT_EQ(form.control<platform::forms::MultiLineTextBox>("txtComments")->text(), "First line\r\nSecond line");
    EXPECT_TRUE(box("txtAnalysisDate")->isReadOnly());
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Strategy Information");
    EXPECT_FLOAT_EQ(form.xMinHeight(), 3252);
}

TEST_F(StrategyInfoFormTest, ATypedReliabilityOutsideTheRangeShowsTheStoredValueAgain) {
    auto* r = box("txtReliability");
    r->selectAll();
    // A valid entry first moves the stored value from 50 to 85, so the refusals below must restore
    // the latest value and not the one the form was bound with.
    platform::forms::testing::typeAndCommit(*r, "85");
    EXPECT_EQ(stored(), "85");
    // Refused when the box is left by Return: the stored value comes back.
    r->selectAll();
    QTest::keyClick(r, Qt::Key_Delete);
    QTest::keyClick(r, Qt::Key_Return);
    EXPECT_EQ(r->text(), "85");
    EXPECT_EQ(stored(), "85");
    r->selectAll();
    // A 0 is refused like the empty text before it. The up-down must stay at 85 too, or its next
    // step would start from a value that was never stored.
    QTest::keyClicks(r, "0");
    QTest::keyClick(r, Qt::Key_Return);
    EXPECT_EQ(r->text(), "85");
    EXPECT_EQ(ud()->value(), 85);
}

TEST_F(StrategyInfoFormTest, TheUpDownStepsByItsRulesAndStoresEveryStep) {
    ud()->stepUp();  // 50 on the grid, increment 1: 51
    EXPECT_EQ(stored(), "51");
    EXPECT_EQ(box("txtReliability")->text(), "51");
    ud()->stepUp();  // 52 from 51: snapped to 55, increment 5 from now on
    EXPECT_EQ(stored(), "55");
    EXPECT_EQ(ud()->increment(), 5);
    ud()->stepUp();
    EXPECT_EQ(stored(), "60");
    // Setting the model directly moves the up-down from 60 to 90 but leaves its increment at 5,
    // which is why the next step reaches 95 before the rules turn it into 91.
    info->SetPropValue(kv3dom::sReliability, Variant("90"));
    ud()->stepUp();  // 95 from 90: 91, increment 1
    EXPECT_EQ(stored(), "91");
    EXPECT_EQ(ud()->increment(), 1);
    // 91 less 1 is 90, a multiple of 5, so it stands and the increment stays 1 for the step after
    // it.
    ud()->stepDown();
    EXPECT_EQ(stored(), "90");
    ud()->stepDown();  // 89 from 90: 85
    EXPECT_EQ(stored(), "85");
    EXPECT_EQ(ud()->increment(), 5);
}

TEST_F(StrategyInfoFormTest, StrategyTypeOneHidesTheReliabilityRow) {
    // Qt reports a child of a hidden window as not visible, so without this the checks for hidden
    // controls would pass for the wrong reason.
    form.show();
    form.setIStrategyType(1);
    EXPECT_FALSE(box("txtReliability")->isVisible());
    EXPECT_FALSE(ud()->isVisible());
    EXPECT_FALSE(form.controlWidget("Label1", 1)->isVisible());
    EXPECT_FALSE(form.controlWidget("Label1", 3)->isVisible());
    EXPECT_TRUE(box("txtEngineerName")->isVisible());
    form.setIStrategyType(5);  // nothing on the screen
    EXPECT_FALSE(ud()->isVisible());
    EXPECT_EQ(form.iStrategyType(), 5);
    // Type 5 was recorded but left the row hidden as type 1 had set it; type 3 has to bring it
    // back.
    form.setIStrategyType(3);
    EXPECT_TRUE(ud()->isVisible());
}

TEST_F(StrategyInfoFormTest, TheAnalysisDateIsShownAsAShortDateAndEmptyWhenThereIsNone) {
    // An automation date counts days from 30 December 1899, and a whole number means midnight, so
    // there is no time of day to show.
    info->SetPropValue(kv3dom::dAnalysisDate, Variant::fromDate(45000.0));  // 15 March 2023
    EXPECT_EQ(box("txtAnalysisDate")->text(), "3/15/2023");
    // The empty text follows a real date, so the box has to be cleared and not just left alone.
    info->SetPropValue(kv3dom::dAnalysisDate, Variant(""));
    EXPECT_EQ(box("txtAnalysisDate")->text(), "");
}

TEST(StrategyInfoFormPicture, RendersAtTheDefaultFontAndAtFourteenPoints) {
    platform::forms::testing::WithApplication app;
    auto info = testing::templateObject<kv3dom::clsStrategyInfo>("clsStrategyInfo", "KV3ST3");
    ASSERT_TRUE(info);
    // A fixed name and date keep the picture the same from run to run. Both font sizes bind this
    // one object, each through a form of its own built after the font is set.
    info->SetPropValue(kv3dom::sEngineerName, Variant("J. Engineer"));
    info->SetPropValue(kv3dom::dAnalysisDate, Variant::fromDate(45000.0));
    for (int points : {0, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_StrategyInfo form;
        form.Load();
        form.setIStrategyType(3);
        form.setClsStrategyInfo(info);
        testing::checkFormPicture(form, "frm_StrategyInfo", points);
    }
}

}  // namespace
}  // namespace kestravo3
