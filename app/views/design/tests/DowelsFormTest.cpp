// The dowels page on the template's early-age JPCP strategy: the dowel frame and the contents
// tree's "Dowel Analysis" node follow the check box; the unit-system switch keeps the size.
#include <gtest/gtest.h>

#include <QTest>

#include "SampleStrategy.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_Dowels.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::TextBox;
using namespace kv3dom;

// Checks that a form, the geometry object it edits and the main window's contents tree stay in
// step. Input goes in through mouse clicks, keys and combo picks, or straight into the geometry;
// results are read from the geometry's properties, the controls, and the nodes and calls the
// recording host keeps. SetUp chooses view 2 and a tree that already has nodes before it loads and
// binds the form, as the tests get a dowel node only under those two conditions. A test that
// changes the view or the tree sets them again before its next check.
class DowelsFormTest : public testing::SampleStrategyTest {
protected:
    void SetUp() override {
        SampleStrategyTest::SetUp();
        geometry = strategy("KV3ST2")->geometry();
        ASSERT_TRUE(geometry);
        giCurrentView = 2;
        hosts.main.nodes = {"design", "dowels"};
        form.Load();
        form.setClsGeometry(geometry);
    }
    void TearDown() override {
        form.Unload();
        SampleStrategyTest::TearDown();
    }
    ComboBox* combo(const char* name) { return form.control<ComboBox>(name); }
    // Item data in list order, so the result serves both to compare the list's length and to pick
    // its last entry.
    std::vector<int32_t> sizeData() {
        std::vector<int32_t> out;
        for (int i = 0; i < combo("cboSize")->count(); ++i) out.push_back(combo("cboSize")->itemDataAt(i));
        return out;
    }
    // Returns -1 when nothing is selected, instead of asking the combo for the data of a row that
    // does not exist.
    int32_t selectedData(const char* name) {
        return combo(name)->listIndex() < 0 ? -1 : combo(name)->itemDataAt(combo(name)->listIndex());
    }
    // Picks an item as the user does (the combo's click).
    void pick(const char* name, int32_t data) {
        ComboBox* c = combo(name);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemDataAt(i) == data) {
                // The index is set before the click is emitted, so that whoever handles the click
                // reads the new choice.
                c->setListIndex(i);
                emit c->clickEvent();
                return;
            }
        // Reached only when no item carries the data. FAIL leaves this helper but not the test
        // that called it, so the checks after it still run.
        FAIL() << "no item " << data << " in " << name;
    }

    // The application and the font come before the form, because members are built in this order
    // and the form's widgets need both.
    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};  // the twips hold at the design font
    testing::ScopedHosts hosts;
    std::shared_ptr<clsGeometry> geometry;
    frm_Dowels form;
};

TEST_F(DowelsFormTest, ShowsTheDowelInputsAndItsTitle) {
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Dowels");
    EXPECT_FLOAT_EQ(form.xMinWidth(), 6312);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 2952);
    EXPECT_EQ(form.control<TextBox>("txtDowels", 0)->text().toStdString(), geometry->GetPropValue(sPoisson).toString());
    EXPECT_EQ(form.control<TextBox>("txtDowels", 1)->text().toStdString(),
              geometry->GetPropValue(sEADowelModulus).toString());
    // The unit is part of the property's description, whereas the size below is its value; the two
    // combos therefore compare with different calls.
    EXPECT_EQ(selectedData("cboSizeUnit"), geometry->GetPropUDT(iEADowelSize).iUnit);
    EXPECT_EQ(selectedData("cboSize"), geometry->GetPropValue(iEADowelSize).toLong());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(DowelsFormTest, TheCheckBoxSwitchesTheFrameAndTheDowelAnalysisNode) {
    auto* box = form.control<CheckBox>("chkDowels");
    auto* frame = form.controlWidget("fraDowels");
    // Off: greyed, no node.
    if (box->value() == 1) QTest::mouseClick(box, Qt::LeftButton);
    // The click above happens only if the box was ticked, so from here dowels are off whatever the
    // template holds.
    EXPECT_FALSE(geometry->GetPropValue(bIncludeDowels).toBoolean());
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(combo("cboSize")->isEnabled());
    EXPECT_FALSE(form.control<TextBox>("txtDowels", 2)->isEnabled());
    EXPECT_EQ(hosts.main.nodes.count("dowelanalysis"), 0u);
    // On: enabled, the node added at the end, once.
    hosts.main.calls.clear();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(geometry->GetPropValue(bIncludeDowels).toBoolean());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(combo("cboSize")->isEnabled());
    // Comparing the whole list shows that the click caused this one call to the host and no other.
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"add node dowelanalysis Dowel Analysis ArrowGreen"}));
    // Loads everything again while dowels are on and the node exists, the case in which a second
    // node could be added.
    form.LoadAllData();
    EXPECT_EQ(hosts.main.calls.size(), 1u);  // never twice
    // Views 1 and 3 get no node; an empty tree gets none either.
    for (const int32_t view : {1, 3}) {
        giCurrentView = view;
        // The tree has a node here, so the view number is the only thing left that can hold the
        // dowel node back.
        hosts.main.nodes = {"design"};
        // Written off and then on, so that the second write is a real change even if dowels were
        // already on.
        geometry->SetPropValue(bIncludeDowels, Variant(false));
        geometry->SetPropValue(bIncludeDowels, Variant(true));
        EXPECT_EQ(hosts.main.nodes.count("dowelanalysis"), 0u) << view;
    }
    giCurrentView = 2;
    // The reverse case: the view is the right one, and only the empty tree prevents the node.
    hosts.main.nodes.clear();
    geometry->SetPropValue(bIncludeDowels, Variant(false));
    geometry->SetPropValue(bIncludeDowels, Variant(true));
    EXPECT_TRUE(hosts.main.nodes.empty());
}

TEST_F(DowelsFormTest, TheUnitSystemSwitchKeepsTheStoredSize) {
    pick("cboSizeUnit", UnitMetric);
    // An ASSERT, because the switch back to the other system proves something only if the metric
    // unit was really set.
    ASSERT_EQ(geometry->GetPropUDT(iEADowelSize).iUnit, UnitMetric);
    const auto metricList = gApplication->clsDefinitions()->GetDefinition(sDowelSizesMetric);
    EXPECT_EQ(sizeData().size(), metricList.iData.size());
    const int32_t stored = geometry->GetPropValue(iEADowelSize).toLong();
    pick("cboSizeUnit", UnitUSCS);
    EXPECT_EQ(geometry->GetPropUDT(iEADowelSize).iUnit, UnitUSCS);
    EXPECT_EQ(geometry->GetPropUDT(iEADowelSize).iLookupID, sDowelSizesEnglish);
    // The switch replaces the unit and the lookup list but leaves the size value alone, and that
    // same value must then be the one selected in the new list.
    EXPECT_EQ(geometry->GetPropValue(iEADowelSize).toLong(), stored);
    EXPECT_EQ(selectedData("cboSize"), stored);
    EXPECT_EQ(sizeData().size(), gApplication->clsDefinitions()->GetDefinition(sDowelSizesEnglish).iData.size());
    // The unit that is current does nothing.
    int changes = 0;
    // Counts each property change of the geometry, whichever id it has, so a write to any property
    // would show up in the check after the pick.
    auto sink = geometry->DataChange.connect([&](int32_t, const Variant&, const Variant&) { ++changes; });
    pick("cboSizeUnit", UnitUSCS);
    EXPECT_EQ(changes, 0);
    // Picking a size writes its data.
    const int32_t other = sizeData().back();
    pick("cboSize", other);
    EXPECT_EQ(geometry->GetPropValue(iEADowelSize).toLong(), other);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(DowelsFormTest, TypedValuesAndTheirUnits) {
    // The keys go into whatever text is already there, so the test compares the model with the box
    // and not with 5. Focus never leaves the box, which means the value is stored while typing.
    QTest::keyClicks(form.control<TextBox>("txtDowels", 0), "5");
    EXPECT_EQ(geometry->GetPropValue(sPoisson).toString(), form.control<TextBox>("txtDowels", 0)->text().toStdString());
    // Poisson's ratio has no unit selector; the two moduli have one each.
    EXPECT_EQ(form.unitSelector("unitControls", 2), nullptr);
    EXPECT_NE(form.unitSelector("unitControls", 0), nullptr);
    EXPECT_NE(form.unitSelector("unitControls", 1), nullptr);
}

}  // namespace
}  // namespace kestravo3
