/*
 * Checks frm_SlabSupport against a clsSlabSupport loaded from the template's strategy KV3ST3. The
 * fixture loads the form, binds the object and shows the form. The tests then work from either
 * side: they click options or raise a unit change and read the model, or set a property and read
 * the controls. The resize test also switches the global gbScrolling, which outlives a test and so
 * has to be put back. The picture test uses no fixture and builds a form for each unit system and
 * font size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_SlabSupport.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateObjects.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace s = kv3dom;

// The index is the selector's place in unitSlabSupport, and 6, one past the last, must give -1.
// The unit change test leans on this pairing: it raises Change on selector 3 and reads the unit of
// sMovement.
TEST(SlabSupportSelectorPairingTest, EachSelectorStandsForOneProperty) {
    const int32_t expected[] = {4, 5, 10, 11, 13, 14};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frm_SlabSupport::propertyOfSelector(i), expected[i]) << i;
    EXPECT_EQ(frm_SlabSupport::propertyOfSelector(6), -1);
}

class SlabSupportFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        support = testing::templateObject<kv3dom::clsSlabSupport>("clsSlabSupport", "KV3ST3");
        // A fatal failure in SetUp keeps the test body from running, so the tests use support
        // without a null check.
        ASSERT_TRUE(support);
        form.Load();
        form.setClsSlabSupport(support);
        form.show();
    }
    TextBox* box(const char* name) { return form.control<TextBox>(name); }
    OptionButton* option(const char* name, int i) { return form.control<OptionButton>(name, i); }
    std::shared_ptr<OVUnitControl::ovUnitControl> unit(int i) { return form.unitSelector("unitSlabSupport", i); }
    platform::chart::Chart& chart() { return *form.control<platform::chart::ChartWidget>("chartSlabSupport")->chart(); }

    // Qt needs its application object before a widget is made. Members are built in this order and
    // destroyed in reverse, so app must stay above form.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
    frm_SlabSupport form;
    std::shared_ptr<kv3dom::clsSlabSupport> support;
};

TEST_F(SlabSupportFormTest, ShowsTheSupportAndDrawsTheChosenRestraint) {
    auto* combo = form.control<ComboBox>("cboBaseType");
    EXPECT_GT(combo->count(), 5);
    ASSERT_GE(combo->listIndex(), 0);
    EXPECT_EQ(combo->itemDataAt(combo->listIndex()), support->GetPropValue(s::iBaseType).toLong());
    EXPECT_EQ(combo->toolTip(), "This is the support layer directly underneath the slab.");
    EXPECT_EQ(box("txtKValue")->text().toStdString(), support->GetPropValue(s::sKValue).toString());
    // The restraint flags have consecutive ids, so the id of the set flag minus bDefaultRestraint
    // is also the index of its option button.
    int chosen = 0;
    for (int k = 0; k < 3; ++k)
        if (support->GetPropValue(s::bDefaultRestraint + k).toBoolean()) chosen = s::bDefaultRestraint + k;
    EXPECT_EQ(form.plottedRestraint(), chosen);
    EXPECT_TRUE(option("optRestraintType", chosen - s::bDefaultRestraint)->value());
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Slab Support");
    EXPECT_FLOAT_EQ(form.xMinHeight(), 6500);
    EXPECT_GE(form.xMinWidth(), 7332);  // more where the unit selectors widen to their texts
}

TEST_F(SlabSupportFormTest, MaterialsSixAndSevenGreyTheSubbaseFrame) {
    // Enabled and disabled materials alternate, so every pass after the first must flip the frame;
    // a form that missed one change of the property would fail on that pass.
    for (const auto& [type, enabled] :
         {std::pair{6, false}, std::pair{1, true}, std::pair{7, false}, std::pair{3, true}}) {
        support->SetPropValue(s::iBaseType, Variant(int32_t{type}));
        EXPECT_EQ(form.controlWidget("fraSubbase")->isEnabled(), enabled) << type;
        EXPECT_EQ(box("txtSubbaseThickness")->isEnabled(), enabled) << type;
        EXPECT_EQ(unit(5)->Enabled(), enabled) << type;
    }
}

TEST_F(SlabSupportFormTest, OptionGroupsWriteEveryFlagInOrder) {
    // One click has to write the whole group: the flag of the chosen option becomes true and the
    // other two false, so that exactly one restraint is left set.
    option("optRestraintType", 1)->click();
    EXPECT_FALSE(support->GetPropValue(s::bDefaultRestraint).toBoolean());
    EXPECT_TRUE(support->GetPropValue(s::bLinearRestraint).toBoolean());
    EXPECT_FALSE(support->GetPropValue(s::bNonLinearRestraint).toBoolean());
    EXPECT_EQ(form.plottedRestraint(), s::bLinearRestraint);
    EXPECT_TRUE(box("txtForce")->isEnabled());
    EXPECT_FALSE(box("txtSlope")->isEnabled());
    option("optRestraintType", 2)->click();
    EXPECT_TRUE(box("txtSlope")->isEnabled());
    option("optStiffness", 1)->click();
    EXPECT_FALSE(support->GetPropValue(s::bUseKValue).toBoolean());
    EXPECT_TRUE(support->GetPropValue(s::bUseSubgradeModulus).toBoolean());
    EXPECT_FALSE(box("txtKValue")->isEnabled());
    EXPECT_TRUE(box("txtSubgradeModulus")->isEnabled());
    EXPECT_TRUE(form.writeBackEnabled());
}

// After the click bNonLinearRestraint is the one flag set, so clearing it in the model leaves no
// restraint chosen. The button follows, while the enabled box and the plotted curve stay with the
// last choice.
TEST_F(SlabSupportFormTest, AFalseOptionRefreshOnlyClearsThatOption) {
    option("optRestraintType", 2)->click();
    support->SetPropValue(s::bNonLinearRestraint, Variant(false));
    EXPECT_FALSE(option("optRestraintType", 2)->value());
    EXPECT_TRUE(box("txtSlope")->isEnabled());  // the enabling stays
    EXPECT_EQ(form.plottedRestraint(), s::bNonLinearRestraint);
}

TEST_F(SlabSupportFormTest, AUnitChangeRenewsTheAxisTitlesEvenWithoutConversion) {
    const auto udt = support->GetPropUDT(s::sMovement);
    ASSERT_GE(udt.iUnitList.size(), 2u);
    // Takes the first listed unit that is not the current one, which is why the list needs two
    // entries: with units 1 and 2 and 1 in use, other is 2.
    const int32_t other = udt.iUnitList[0] == udt.iUnit ? udt.iUnitList[1] : udt.iUnitList[0];
    const std::string before = chart().axis(platform::chart::AxisId::X).Title()->Text();
    unit(3)->SetbConvert(false);
    unit(3)->Change.raise(other);
    EXPECT_EQ(support->GetPropUDT(s::sMovement).iUnit, other);
    const std::string after = chart().axis(platform::chart::AxisId::X).Title()->Text();
    EXPECT_NE(after, before);
    // Unit ids count from 1 but sUnitText is indexed from 0, so unit 2 has its text at index 1.
    EXPECT_NE(after.find(kv3dom::sharedState().definitions->sUnitText(other - 1)), std::string::npos);
}

TEST_F(SlabSupportFormTest, TheChartStretchesButNotWhileScrollingNorBelowItsMinimum) {
    QWidget* c = form.controlWidget("chartSlabSupport");
    form.resize(800, 700);
    const auto place = platform::forms::geometryTwips(*c);
    // The form is sized in pixels and the chart measured in twips, 15 to the pixel: 800 pixels are
    // 12000 twips, less the chart's left edge and a margin of 12. The tolerance of 30 is two
    // pixels.
    EXPECT_NEAR(place.width, 800 * 15 - place.left - 12, 30);
    EXPECT_NEAR(place.height, 700 * 15 - place.top - 12, 30);
    gbScrolling = true;
    form.resize(900, 750);
    gbScrolling = false;
    EXPECT_EQ(platform::forms::geometryTwips(*c).width, place.width);
    // 200 pixels are 3000 twips, under both minimums, so the chart is sized as if the form were
    // xMinWidth wide and 6500 high.
    form.resize(200, 200);
    EXPECT_NEAR(platform::forms::geometryTwips(*c).width, form.xMinWidth() - place.left, 15);
    EXPECT_NEAR(platform::forms::geometryTwips(*c).height, 6500 - place.top, 15);
}

TEST(SlabSupportFormPicture, RendersAtTheDefaultFontAndAtFourteenPoints) {
    platform::forms::testing::WithApplication app;
    for (bool metric : {false, true}) {
        // toMetric changes the object in place, so each unit system starts from a newly loaded
        // one.
        auto support = testing::templateObject<kv3dom::clsSlabSupport>("clsSlabSupport", "KV3ST3");
        ASSERT_TRUE(support);
        if (metric) testing::toMetric(*support);
        for (int points : {0, 14}) {
            // The font must be set before the form is built and outlive it, hence its place above
            // form.
            platform::forms::testing::ApplicationFontPoints font(points);
            frm_SlabSupport form;
            form.Load();
            form.setClsSlabSupport(support);
            testing::checkFormPicture(form, std::string("frm_SlabSupport") + (metric ? "_metric" : ""), points);
        }
    }
}

}  // namespace
}  // namespace kestravo3
