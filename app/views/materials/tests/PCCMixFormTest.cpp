// The PCC mix page on the installed template project's early-age JPCP strategy: the fly ash
// class that takes the fly ash out of the mix, mass edits with their total, ratios and pie, the
// cement row's name, the content unit and the pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_PCCMix.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "platform/automation/Format.h"
#include "platform/automation/OleColor.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartGroup.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::TextBox;
namespace cm = kv3dom;
namespace sc = platform::automation::sysColor;

// Exercises the concrete mix page against the clsPCC and clsCement objects bound to it. Seven
// constituent masses fill grid rows 1 to 7 and the total fills row 8, so row r stands for model
// element r - 1. A mass edit arrives as an AfterEdit event and must reach the model, the cell, the
// total, both ratio texts and the pie. The fly ash class decides whether row 5 may be edited, and
// the cement type names row 4.
constexpr int32_t kNoFlyAsh = 1;
// Unit numbers count from 1, while the unit texts are looked up from 0, so the tests subtract 1
// when they ask for a text.
constexpr int32_t kLbPerCubicYard = 11;
constexpr int32_t kKgPerCubicMetre = 13;

class PCCMixForm : public testing::TemplateProjectForms {
protected:
    // Binding follows Load and comes before show, so the form is first displayed with its data
    // already in place.
    void SetUp() override {
        TemplateProjectForms::SetUp();
        form.Load();
        bindStrategy(form, "KV3ST2");
        form.resize(467, 347);
        form.show();
    }
    // Besides binding the form it was given, this repoints the fixture's cement and pcc. After a
    // call for a second form, element() and any direct model write concern the second strategy. A
    // failed ASSERT returns from this helper only, not from the test that called it.
    void bindStrategy(frm_PCCMix& f, const std::string& key) {
        cement = std::dynamic_pointer_cast<cm::clsCement>(strategy(key)->cement());
        pcc = std::dynamic_pointer_cast<cm::clsPCC>(strategy(key)->pcc());
        ASSERT_TRUE(cement && pcc);
        f.setClsCement(cement);
        f.setClsPCC(pcc);
    }
    std::string cell(int r, int c) const { return form.grdContent().flex().TextMatrix(r, c); }
    // CellBackColor reads the grid's current cell, so reading a colour moves that cell as a side
    // effect. The cast is needed because OLE system colours have their top bit set and would be
    // negative as signed numbers.
    uint32_t backColor(int r, int c) const {
        auto& f = form.grdContent().flex();
        f.SetRow(r);
        f.SetCol(c);
        return static_cast<uint32_t>(f.CellBackColor());
    }
    std::string element(int i) const { return pcc->GetPropValue(cm::sConstituents, i).toString(); }
    std::string text(const char* box) const { return form.control<TextBox>(box)->text().toStdString(); }
    // A typed mass arriving as the grid's AfterEdit.
    void edit(int32_t row, const std::string& value) {
        // The column is fixed at 1, the only one the tests edit, since column 0 holds the names.
        Variant vr(row), vc(int32_t{1}), vv(value);
        form.grdContent().events().raise(OVIGrid::gridEvents::AfterEdit,
                                         {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(vv)});
    }
    // The handler answers through the third argument: cancel starts as false and turns true when
    // the edit is refused, so a row that nobody objects to counts as editable.
    bool refused(int32_t row) {
        Variant vr(row), vc(int32_t{1}), cancel(false);
        form.grdContent().events().raise(OVIGrid::gridEvents::BeforeEdit,
                                         {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(cancel)});
        return cancel.toBoolean();
    }
    // Finds the entry by its data value, because the list position need not equal the stored
    // class. A missing entry fails the test instead of quietly leaving the old choice.
    void chooseFlyAsh(int32_t data) {
        auto* list = form.control<ComboBox>("cboFlyAsh");
        for (int i = 0; i < list->count(); ++i)
            if (list->itemDataAt(i) == data) {
                list->setListIndex(i);
                emit list->clickEvent();
                return;
            }
        FAIL() << "no fly ash entry " << data;
    }
    // Each constituent is its own series with a single point, and series count from 1: water,
    // element 2, is read at Y(3, 1).
    double slice(int constituent) const { return form.chartMix()->chart()->group(1).Data()->Y(constituent + 1, 1); }
    // A divisor of 0.001 or less gives 0.00 instead of a division by almost nothing. For example,
    // 300 of water over 600 gives 0.50, and 300 over 0 gives 0.00.
    static std::string ratioText(double water, double divisor) {
        return platform::automation::FormatNumber(divisor > 0.001 ? water / divisor : 0.0, "0.00");
    }

    frm_PCCMix form;
    std::shared_ptr<cm::clsCement> cement;
    std::shared_ptr<cm::clsPCC> pcc;
};

TEST_F(PCCMixForm, WithoutFlyAshItsCellIsGreyRefusedAndItsMassZero) {
    // The template's class is "None": binding stored the zero and greyed the cell.
    ASSERT_EQ(pcc->GetPropValue(cm::iFlyAsh).toLong(), kNoFlyAsh);
    EXPECT_EQ(element(4), "0");
    EXPECT_EQ(cell(5, 1), "0");
    EXPECT_EQ(backColor(5, 1), sc::ButtonFace);
    EXPECT_TRUE(refused(5));

    // A real class makes the cell editable but brings no mass with it, so the total must not move
    // until the user types one.
    chooseFlyAsh(2);
    EXPECT_EQ(pcc->GetPropValue(cm::iFlyAsh).toLong(), 2);
    EXPECT_EQ(backColor(5, 1), sc::Window);
    EXPECT_FALSE(refused(5));
    EXPECT_EQ(element(4), "0");  // stays 0 until edited
    edit(5, "75");
    EXPECT_EQ(element(4), "75");
    EXPECT_EQ(cell(8, 1), pcc->GetPropValue(cm::sContentsTotal).toString());
    // Kept to compare with the total after the fly ash is taken out again.
    const std::string withFlyAsh = cell(8, 1);

    chooseFlyAsh(kNoFlyAsh);
    EXPECT_EQ(element(4), "0");
    EXPECT_EQ(cell(5, 1), "0");
    EXPECT_EQ(backColor(5, 1), sc::ButtonFace);
    // The mass must leave the total as well as its own cell, so the total falls by the 75 entered.
    // The small tolerance allows for rounding in the stored texts.
    EXPECT_NEAR(std::stod(withFlyAsh) - std::stod(cell(8, 1)), 75.0, 0.01);
    EXPECT_EQ(text("txtWaterCementitiousRatio"),
              "Water to Cementitous Ratio is " +
                  platform::automation::Format(pcc->GetPropValue(cm::sWaterCementitousRatio), "0.00"));

    // Binding again when the mass is 0 already raises nothing.
    int events = 0;
    // Counting starts only now, with the class at None and the mass at 0, so any event seen would
    // be a needless write caused by binding.
    auto counting = pcc->DataChange.connect([&](int32_t, const Variant&, const Variant&) { ++events; });
    form.setClsPCC(pcc);
    EXPECT_EQ(events, 0);
}

TEST_F(PCCMixForm, AMassEditUpdatesItsCellTheTotalBothRatiosAndThePie) {
    edit(3, "300");  // water
    EXPECT_EQ(element(2), "300");
    EXPECT_EQ(cell(3, 1), "300");
    // Adds up the elements independently of the model's own total, so a total left over from
    // before the edit would show.
    double total = 0;
    for (int i = 0; i < 7; ++i) total += std::stod(element(i));
    EXPECT_NEAR(std::stod(cell(8, 1)), total, 0.01);
    const double cementMass = std::stod(element(3));
    // Takes the first two constituents and the 300 of water out of the total; elements 3 to 6
    // remain, and they form the divisor of the second ratio.
    const double cementitious = total - std::stod(element(0)) - std::stod(element(1)) - 300;
    EXPECT_EQ(text("txtWaterCementRatio"), "Water to Cement Ratio is " + ratioText(300, cementMass));
    EXPECT_EQ(text("txtWaterCementitiousRatio"), "Water to Cementitous Ratio is " + ratioText(300, cementitious));
    EXPECT_DOUBLE_EQ(slice(2), 300.0);
    // The total is never edited, whatever the fly ash class.
    for (int32_t flyAsh : {kNoFlyAsh, 3}) {
        chooseFlyAsh(flyAsh);
        EXPECT_TRUE(refused(8)) << flyAsh;
        for (int row = 1; row <= 7; ++row) {
            // Row 5 is the one row whose answer depends on the fly ash class, and it has a test of
            // its own; the other six must stay editable under both classes.
            if (row == 5) continue;
            EXPECT_FALSE(refused(row)) << flyAsh << " row " << row;
        }
    }
}

TEST_F(PCCMixForm, NoWaterOrNoCementShowsRatiosOfZero) {
    struct Case {
        int32_t row;
        const char* cementRatio;
    };
    // The two cases reach 0.00 by different ways: no water makes the dividend zero, while no
    // cement makes the divisor zero and needs the guard.
    for (const Case c : {Case{3, "0.00"}, Case{4, "0.00"}}) {
        edit(c.row, "0");
        EXPECT_EQ(text("txtWaterCementRatio"), std::string("Water to Cement Ratio is ") + c.cementRatio) << c.row;
        // The mass is put back so that the next case lacks one constituent only.
        edit(c.row, "250");
    }
    edit(3, "0");
    EXPECT_EQ(text("txtWaterCementitiousRatio"), "Water to Cementitous Ratio is 0.00");
}

TEST_F(PCCMixForm, TheCementRowFollowsTheCementTypeWhileHidden) {
    const auto definitions = gApplication->clsDefinitions();
    EXPECT_EQ(cell(4, 0),
              "      Cement (" + definitions->GetNameByData(5, cement->GetPropValue(cm::iCementType).toLong()) + ")");
    // The model change has to rewrite the cell even while the form is hidden, since nothing
    // rebinds it before the next check.
    form.hide();
    cement->SetPropValue(cm::iCementType, Variant(int32_t{3}));
    EXPECT_EQ(cell(4, 0), "      Cement (Type IS)");
    // A type outside the list leaves the name empty.
    cement->SetPropValue(cm::iCementType, Variant(int32_t{99}));
    EXPECT_EQ(cell(4, 0), "      Cement ()");
    // Another cement bound: the first one no longer reaches the form.
    frm_PCCMix other;
    other.Load();
    // From here on, cement is the second strategy's object. The write below must therefore rename
    // the row in the second form, while the first form keeps its empty name.
    bindStrategy(other, "KV3ST1");
    cement->SetPropValue(cm::iCementType, Variant(int32_t{4}));
    EXPECT_EQ(other.grdContent().flex().TextMatrix(4, 0), "      Cement (Type II)");
    EXPECT_EQ(cell(4, 0), "      Cement ()");
}

TEST_F(PCCMixForm, TheContentUnitHeadsTheColumnAndConvertsOnlyWhenAsked) {
    // The heading stays plain until a unit is chosen; only a change raised by the selector puts
    // the unit text into it.
    EXPECT_EQ(cell(0, 1), "Mass");
    ASSERT_EQ(pcc->GetPropUDT(cm::sConstituents).iUnit, kLbPerCubicYard);
    const std::string coarse = cell(1, 1), total = cell(8, 1);
    auto selector = form.unitSelector("unitPCCMix");
    const std::string kgText = gApplication->clsDefinitions()->sUnitText(kKgPerCubicMetre - 1);

    selector->SetbConvert(true);
    selector->Change.raise(kKgPerCubicMetre);
    EXPECT_EQ(cell(0, 1), "Content (" + kgText + ")");
    // 1 lb/yd3 is 0.5933 kg/m3: every mass and the total converted, and shown as stored.
    EXPECT_NEAR(std::stod(cell(1, 1)), std::stod(coarse) * 0.5933, 1.0);
    EXPECT_NEAR(std::stod(cell(8, 1)), std::stod(total) * 0.5933, 1.0);
    // The grid must show the stored texts exactly, so any rounding happens in the model and not in
    // the display.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cell(i + 1, 1), element(i)) << i;
    EXPECT_EQ(cell(8, 1), pcc->GetPropValue(cm::sContentsTotal).toString());

    // Without conversion only the heading and the stored unit change.
    const std::string converted = cell(1, 1), convertedTotal = cell(8, 1);
    selector->SetbConvert(false);
    selector->Change.raise(kLbPerCubicYard);
    EXPECT_EQ(cell(0, 1), "Content (" + gApplication->clsDefinitions()->sUnitText(kLbPerCubicYard - 1) + ")");
    // The earlier unit is back but the converted figures stay, so this is not an undo: the masses
    // now mean less than they did at the start.
    EXPECT_EQ(cell(1, 1), converted);
    EXPECT_EQ(cell(8, 1), convertedTotal);
    EXPECT_EQ(pcc->GetPropUDT(cm::sConstituents).iUnit, kLbPerCubicYard);
}

TEST_F(PCCMixForm, ChoicesAreStoredAsTheirDataAndTheFixedTextsAreSet) {
    struct Case {
        const char* combo;
        int32_t id;
    };
    for (const Case c : {Case{"cboAggType", cm::iAggType}, Case{"cboAdmixtures", cm::iAdmixtures}}) {
        auto* list = form.control<ComboBox>(c.combo);
        // The test picks index 2 below, which needs at least three entries.
        ASSERT_GT(list->count(), 2) << c.combo;
        // Before anything is clicked, the entry shown must already match the stored value, which
        // proves that binding selects by data.
        EXPECT_EQ(list->itemDataAt(list->listIndex()), pcc->GetPropValue(c.id).toLong()) << c.combo;
        list->setListIndex(2);
        emit list->clickEvent();
        EXPECT_EQ(pcc->GetPropValue(c.id).toLong(), list->itemDataAt(2)) << c.combo;
    }
    EXPECT_EQ(form.control<ComboBox>("cboAdmixtures")->toolTip().toStdString(),
              gApplication->clsLanguage()->sStringTable(418));
    // The button's height is fixed in pixels here, so a layout that stretches it would be noticed.
    EXPECT_EQ(form.controlWidget("cmdWarnMineral")->height(), 38);
    EXPECT_EQ(cell(0, 0), "Constituent");
    EXPECT_EQ(cell(8, 0), "Total");
    EXPECT_EQ(cell(1, 0), "      Coarse Aggregate");
    EXPECT_EQ(cell(7, 0), "      Silica Fume");
}

TEST_F(PCCMixForm, PicturesAtTheDesignFontAndAtFourteenPoints) {
    for (int points : {8, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_PCCMix shown;
        shown.Load();
        // Binds the new form and not the fixture's own, after the font was set, so the picture
        // shows controls built at that size.
        bindStrategy(shown, "KV3ST2");
        testing::checkFormPicture(shown, "frm_PCCMix", points);
    }
}

}  // namespace
}  // namespace kestravo3
