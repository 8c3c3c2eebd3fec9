// The steel design page on the template's early-age CRCP strategy: the bar list follows the unit
// system and keeps the stored size; the percentage of steel follows the model.
#include <gtest/gtest.h>

#include <QTest>

#include "SampleStrategy.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_Steel.h"
#include "model/inputs/clsGeometry.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UpDown.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::TextBox;
using namespace kv3dom;

// Unit id given to SetUnit so that the expected percentage does not depend on the units stored in
// the template.
constexpr int32_t kInches = 1;

// Binds frm_Steel to the steel of strategy KV3ST1 in the project that SampleStrategyTest opens.
// The helpers work the controls as a user would, so the tests can compare what the page shows with
// what the model holds.
class SteelFormTest : public testing::SampleStrategyTest {
protected:
    void SetUp() override {
        SampleStrategyTest::SetUp();
        steel = strategy("KV3ST1")->steel();
        ASSERT_TRUE(steel);
        form.Load();
        form.setClsSteel(steel);
    }
    void TearDown() override {
        // The form is unloaded first, while the project and gApplication behind its steel still
        // exist; the base class releases both.
        form.Unload();
        SampleStrategyTest::TearDown();
    }
    ComboBox* combo(const char* name) { return form.control<ComboBox>(name, 0); }
    // Gives the item data of the selected entry, or -1 with nothing selected.
    int32_t selectedData(const char* name) {
        return combo(name)->listIndex() < 0 ? -1 : combo(name)->itemDataAt(combo(name)->listIndex());
    }
    // Chooses by item data, not by position, because the list is refilled when the unit system
    // changes. It emits clickEvent itself so that the form's handler runs. FAIL leaves only this
    // helper, so the calling test still goes on.
    void pick(const char* name, int32_t data) {
        ComboBox* c = combo(name);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemDataAt(i) == data) {
                c->setListIndex(i);
                emit c->clickEvent();
                return;
            }
        FAIL() << "no item " << data << " in " << name;
    }
    QString percent() { return form.control<TextBox>("txtPercentSteel")->text(); }

    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    testing::ScopedHosts hosts;
    std::shared_ptr<clsSteel> steel;
    frm_Steel form;
};

TEST_F(SteelFormTest, ShowsTheSteelAndItsTitle) {
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Steel Design");
    EXPECT_FLOAT_EQ(form.xMinWidth(), 5184);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 4188);
    EXPECT_EQ(form.control<TextBox>("txtSteel", 0)->text().toStdString(),
              steel->GetPropValue(sLongBarSpacing).toString());
    EXPECT_EQ(form.control<TextBox>("txtSteel", 5)->text().toStdString(), steel->GetPropValue(sSteelCTE).toString());
    // This also proves the stored size is in the list: if it were not selected, the helper would
    // return -1.
    EXPECT_EQ(selectedData("cboBarSize"), steel->GetPropValue(iLongBarSize).toLong());
    const tProperty mats = steel->GetPropUDT(sNumLongBarMats);
    auto* upDown = form.control<platform::forms::UpDown>("udNumLongBarMats");
    EXPECT_EQ(upDown->max(), mats.vMax.toLong());
    EXPECT_EQ(upDown->min(), mats.vMin.toLong());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(SteelFormTest, TheBarListFollowsTheUnitSystemAndKeepsTheSize) {
    // Starting from USCS makes the next pick a real change, whichever system the template holds.
    // The size is read after this pick, so only the switch to metric is judged.
    pick("cboBarSizeUnit", UnitUSCS);
    const int32_t stored = steel->GetPropValue(iLongBarSize).toLong();
    pick("cboBarSizeUnit", UnitMetric);
    EXPECT_EQ(steel->GetPropUDT(iLongBarSize).iUnit, UnitMetric);
    EXPECT_EQ(steel->GetPropUDT(iLongBarSize).iLookupID, sCRCPLongBarSizesMetric);  // the model's list too
    EXPECT_EQ(steel->GetPropValue(iLongBarSize).toLong(), stored);
    EXPECT_EQ(selectedData("cboBarSize"), stored);
    // The count must equal that of the metric definition, so the list is replaced and not added
    // to.
    EXPECT_EQ(combo("cboBarSize")->count(),
              static_cast<int>(gApplication->clsDefinitions()->GetDefinition(sCRCPLongBarSizesMetric).iData.size()));
    EXPECT_EQ(eventsText(), "");
}

TEST_F(SteelFormTest, ThePercentageOfSteelFollowsTheInputsAndTheSlab) {
    auto geometry = strategy("KV3ST1")->geometry();
    // The unit goes first: with true, SetUnit converts the stored value, so a 10 written before it
    // could end up as another number.
    geometry->SetUnit(sSlabThicknessNew, kInches, true);
    geometry->SetPropValue(sSlabThicknessNew, Variant("10"));
    steel->SetUnit(sLongBarSpacing, kInches, true);
    pick("cboBarSizeUnit", UnitUSCS);
    auto* spacing = form.control<TextBox>("txtSteel", 0);
    spacing->selectAll();
    QTest::keyClicks(spacing, "6");
    pick("cboBarSize", 3);
    auto* mats = form.control<TextBox>("txtSteel", 1);
    mats->selectAll();
    QTest::keyClicks(mats, "1");
    // One bar 0.75 inch across has an area of 0.4418, and 6 of spacing by 10 of slab is 60, which
    // gives 0.736 percent.
    EXPECT_EQ(percent(), "0.736% Steel for Current Slab Thickness");
    // Only the geometry changes here, so the page has to follow the slab as well as its own steel.
    // At 12 the same bar is spread over 72, about 0.614 percent.
    geometry->SetPropValue(sSlabThicknessNew, Variant("12"));
    EXPECT_NE(percent(), "0.736% Steel for Current Slab Thickness");
    // A spacing of 0 cannot be typed (the box refuses it) but can come with a file.
    steel->SetPropValue(sLongBarSpacing, Variant("0"));
    // The spacing is part of the divisor, so at 0 there is no percentage to show.
    EXPECT_EQ(percent(), "N/A% Steel for Current Slab Thickness");
}

TEST_F(SteelFormTest, TheUpDownStepsTheNumberOfMats) {
    auto* mats = form.control<TextBox>("txtSteel", 1);
    auto* upDown = form.control<platform::forms::UpDown>("udNumLongBarMats");
    // Starting at the minimum leaves room for one step up and fixes the expected result at the
    // minimum plus 1, whatever the template stores.
    mats->setText(QString::number(upDown->min()));
    upDown->stepUp();
    EXPECT_EQ(steel->GetPropValue(sNumLongBarMats).toString(), std::to_string(upDown->min() + 1));
}

// Binding writes nothing into the steel: an analysed strategy stays analysed, its bar size and
// percentage of steel as stored.
class SteelBindingTest : public testing::SampleStrategyTest {
protected:
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
};

TEST_F(SteelBindingTest, BindingAnAnalysedStrategyKeepsItAsStored) {
    const auto crcp = strategy("KV3ST1");
    const auto steel = crcp->steel();
    ASSERT_TRUE(steel);
    crcp->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusAnalyzed}));
    // Both values are copied before the page exists. A page that rewrote the size while filling
    // its list, or renewed the percentage while binding, would differ from them.
    const Variant size = steel->GetPropValue(iLongBarSize), share = steel->GetPropValue(sPercentSteel);
    frm_Steel page;
    page.Load();
    page.setClsSteel(steel);
    EXPECT_EQ(steel->GetPropValue(iLongBarSize).toLong(), size.toLong());
    EXPECT_EQ(steel->GetPropValue(sPercentSteel).toString(), share.toString());
    EXPECT_EQ(crcp->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
    page.Unload();
}

}  // namespace
}  // namespace kestravo3
