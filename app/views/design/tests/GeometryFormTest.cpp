/*
 * Runs the geometry form against a clsGeometry object and checks which controls each strategy type
 * shows, which property each box displays, and how typed numbers and unit changes get back to the
 * object. The fixture owns the form, and bindAs brings it up in a fixed order (load, type, object,
 * show) before a test looks at it. Two tests build their own forms instead, one for the layout
 * picked during Load and one for the drawn pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <tuple>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateObjects.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Val;
using platform::automation::Variant;
using platform::forms::TextBox;

TEST(GeometrySelectorPairingTest, EachSelectorStandsForOneProperty) {
    // The position is the selector's index and the entry its property id. The pairing is not index
    // + 1: selectors 0 and 1 are crossed (2, 1), and selector 5 gives 15.
    const int32_t expected[] = {2, 1, 3, 4, 5, 15, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(frm_Geometry::propertyOfSelector(i), expected[i]) << i;
    // One step past either end, 7 and -1, must give -1 rather than a property id.
    EXPECT_EQ(frm_Geometry::propertyOfSelector(7), -1);
    EXPECT_EQ(frm_Geometry::propertyOfSelector(-1), -1);
}

class GeometryFormTest : public ::testing::Test {
protected:
    // The show comes last because Qt reports a child as not visible until its window is shown, so
    // the checks made through shown() depend on it.
    void bindAs(int32_t type, const char* strategyKey) {
        geometry = testing::templateObject<kv3dom::clsGeometry>("clsGeometry", strategyKey);
        ASSERT_TRUE(geometry);
        form.Load();
        form.setIStrategyType(type);
        form.setClsGeometry(geometry);
        form.show();
    }
    TextBox* box(const char* name) { return form.control<TextBox>(name); }
    std::shared_ptr<OVUnitControl::ovUnitControl> unit(int i) { return form.unitSelector("unitGeometry", i); }
    // A control inside a hidden frame also counts as not shown, since isVisible takes its parents
    // into account. The index picks one element of a control array such as unitGeometry.
    bool shown(const char* name, int index = -1) { return form.controlWidget(name, index)->isVisible(); }

    // Members are built in this order and destroyed in reverse: Qt needs the application before
    // any widget, and the font and hosts are in place before the form is constructed.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
    frm_Geometry form;
    std::shared_ptr<kv3dom::clsGeometry> geometry;
};

TEST_F(GeometryFormTest, EarlyAgeJPCPShowsTheJointSpacingAndLeavesTheCRCPFrameEmpty) {
    bindAs(3, "KV3ST3");
    EXPECT_FALSE(shown("fraCRCP"));
    EXPECT_TRUE(shown("txtTransverseJointSpacing"));
    EXPECT_FALSE(shown("txtBCOThickness"));
    // The expected text is read from the object, so the check holds whatever values the template
    // carries.
    EXPECT_EQ(box("txtSlabThickness")->text().toStdString(),
              geometry->GetPropValue(kv3dom::sSlabThicknessNew).toString());
    EXPECT_EQ(box("txtLaneWidth")->text().toStdString(), geometry->GetPropValue(kv3dom::sLaneWidth).toString());
    EXPECT_GT(unit(0)->iNumUnits(), 0);
    // The unit number is one higher than the text index: an iUnit of 1 looks up sUnitText(0).
    EXPECT_EQ(unit(0)->currentUnitLabel()->text().toStdString(),
              kv3dom::sharedState().definitions->sUnitText(geometry->GetPropUDT(kv3dom::sSlabThicknessNew).iUnit - 1));
    // Hiding the controls is not enough: the selectors and boxes that type 3 does not use must
    // hold no units and no text either.
    for (int i : {3, 4, 5, 6}) EXPECT_EQ(unit(i)->iNumUnits(), 0) << i;
    EXPECT_TRUE(box("txtCrackSpacingMin")->text().isEmpty());
    EXPECT_TRUE(box("txtAvgCrackWidth")->text().isEmpty());
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Geometry");
}

TEST_F(GeometryFormTest, EarlyLifeCRCPShowsTheFrameWithTheMaximumCrackWidth) {
    bindAs(1, "KV3ST1");
    EXPECT_TRUE(shown("fraCRCP"));
    EXPECT_FALSE(shown("txtTransverseJointSpacing"));
    EXPECT_FALSE(shown("unitGeometry", 2));
    // Despite the box's name, it shows the maximum crack width, not an average.
    EXPECT_EQ(box("txtAvgCrackWidth")->text().toStdString(), geometry->GetPropValue(kv3dom::sCrackWidthMax).toString());
    EXPECT_EQ(box("txtCrackSpacingMax")->text().toStdString(),
              geometry->GetPropValue(kv3dom::sCrackSpacingMax).toString());
    for (int i : {4, 5, 6}) EXPECT_GT(unit(i)->iNumUnits(), 0) << i;
}

TEST_F(GeometryFormTest, TheOverlayTypesPlaceTheExistingSlab) {
    // The object is built from the same key as for type 1, so the extra overlay row comes from the
    // type number given to the form.
    bindAs(2, "KV3ST1");
    EXPECT_TRUE(shown("txtBCOThickness"));
    EXPECT_TRUE(shown("fraCRCP"));
    EXPECT_EQ(box("txtBCOThickness")->y(), box("txtTransverseJointSpacing")->y());  // in row 3's place
    EXPECT_GT(unit(3)->iNumUnits(), 0);
    // Changing the type on a form already bound and shown must lay it out again at once.
    form.setIStrategyType(4);
    EXPECT_TRUE(shown("txtBCOThickness"));
    EXPECT_FALSE(shown("fraCRCP"));
    EXPECT_EQ(form.designTop(*box("txtBCOThickness")), 2220);
    EXPECT_EQ(form.designTop(*form.controlWidget("lblBCOThickness")), 2280);
    // Type 5 and then 0 must both keep the layout of type 4, so 0 does not bring back a default
    // one.
    for (int t : {5, 0}) {
        form.setIStrategyType(t);  // stored, nothing moves
        EXPECT_EQ(form.iStrategyType(), t);
        EXPECT_TRUE(shown("txtBCOThickness"));
        EXPECT_FALSE(shown("fraCRCP"));
    }
}

TEST_F(GeometryFormTest, TypingAndUnitChangesReachTheModel) {
    bindAs(3, "KV3ST3");
    // Selecting everything makes the typed number replace the old one instead of being inserted
    // into it.
    box("txtSlabThickness")->selectAll();
    QTest::keyClicks(box("txtSlabThickness"), "9.5");
    EXPECT_EQ(geometry->GetPropValue(kv3dom::sSlabThicknessNew).toString(), "10");  // typed, not yet taken
    QTest::keyClick(box("txtSlabThickness"), Qt::Key_Return);
    EXPECT_EQ(geometry->GetPropValue(kv3dom::sSlabThicknessNew).toString(), "9.5");
    const auto udt = geometry->GetPropUDT(kv3dom::sSlabThicknessNew);
    ASSERT_GE(udt.iUnitList.size(), 2u);
    // Takes the first listed unit that is not the current one, which is why the list needs at
    // least two entries.
    const int32_t other = udt.iUnitList[0] == udt.iUnit ? udt.iUnitList[1] : udt.iUnitList[0];
    // The convert flag has to be set before Change is raised, because it decides how that change
    // treats the number.
    unit(0)->SetbConvert(false);
    unit(0)->Change.raise(other);  // the unit only: the number stays
    EXPECT_EQ(geometry->GetPropUDT(kv3dom::sSlabThicknessNew).iUnit, other);
    EXPECT_EQ(box("txtSlabThickness")->text(), "9.5");
    // This does not undo the first switch: 9.5 was only relabelled with the other unit, so
    // converting that amount back gives a number other than 9.5.
    unit(0)->SetbConvert(true);
    unit(0)->Change.raise(udt.iUnit);  // converted back: the box shows the converted number
    EXPECT_EQ(geometry->GetPropUDT(kv3dom::sSlabThicknessNew).iUnit, udt.iUnit);
    EXPECT_NE(box("txtSlabThickness")->text(), "9.5");
    EXPECT_EQ(box("txtSlabThickness")->text().toStdString(),
              geometry->GetPropValue(kv3dom::sSlabThicknessNew).toString());
    EXPECT_TRUE(form.writeBackEnabled());
}

TEST_F(GeometryFormTest, TheLoadLayoutFollowsTheMainWindowsStrategyType) {
    // Load reads the global type. Putting it back to 0 before show proves that the layout was
    // settled during Load, and keeps the value 1 from reaching later tests.
    giStrategyType = 1;
    frm_Geometry crcp;
    crcp.Load();
    giStrategyType = 0;
    crcp.show();
    EXPECT_FALSE(crcp.controlWidget("txtLaneWidth")->isVisible());
    EXPECT_FALSE(crcp.controlWidget("txtTransverseJointSpacing")->isVisible());
    EXPECT_TRUE(crcp.controlWidget("fraCRCP")->isVisible());
}

// Draws four pictures, two types at two font sizes, with a new form for each. The font is set
// before its form is built, and the size 0 asks for the default font.
TEST(GeometryFormPicture, RendersBothLayoutsAtTheDefaultFontAndAtFourteenPoints) {
    platform::forms::testing::WithApplication app;
    // (Metric pictures: the slab support form's; a geometry without its strategy cannot switch units.)
    for (const auto& [type, key, metric] : {std::tuple{3, "KV3ST3", false}, std::tuple{1, "KV3ST1", false}}) {
        auto geometry = testing::templateObject<kv3dom::clsGeometry>("clsGeometry", key);
        ASSERT_TRUE(geometry);
        if (metric) testing::toMetric(*geometry);
        for (int points : {0, 14}) {
            platform::forms::testing::ApplicationFontPoints font(points);
            frm_Geometry form;
            form.Load();
            form.setIStrategyType(type);
            form.setClsGeometry(geometry);
            testing::checkFormPicture(form, "frm_Geometry_type" + std::to_string(type) + (metric ? "_metric" : ""),
                                      points);
        }
    }
}

}  // namespace
}  // namespace kestravo3
