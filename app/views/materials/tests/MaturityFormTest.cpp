// The maturity data page on the installed template project's early-age JPCP strategy (default
// strength gain, three points against equivalent age): the enabling of both choices, the point
// rows and the plotted points, the count's limits, grid edits through the whole-number pattern,
// unit changes, the hint page and the pictures.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_Maturity.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "model/core/Application.h"
#include "model/core/clsDefinitions.h"
#include "platform/chart/Axis.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartGroup.h"
#include "platform/chart/ChartParts.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
using platform::chart::AxisId;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace cm = kv3dom;

// Exercises the maturity page by clicking its options, typing in its boxes and raising its grid
// and unit events directly, then compares three things that must agree: the bound clsPCC object,
// the grid text and the chart data. The fixture loads and binds one form, and most checks read the
// expected numbers back from the model instead of fixing them. Grid row 0 holds the headings, so
// data row r stands for model element r - 1 and chart point r. Nearly every test switches from
// default strength gain to entered data first, because the inputs stay disabled until then.
constexpr double kHole = -9999;
constexpr int32_t kMegapascal = 19;

// Googletest builds a new fixture for each test, so the form starts unbound every time and no
// enabled state carries over from one test to the next.
class MaturityForm : public testing::TemplateProjectForms {
protected:
    // The base set-up comes first, since strategy() is used right after it. The form is loaded
    // before it is bound, and it is really shown because isVisible() on a child is false while its
    // window is hidden. A failed ASSERT here ends the set-up and googletest then skips the test
    // body.
    void SetUp() override {
        TemplateProjectForms::SetUp();
        form.Load();
        pcc = pccOf("KV3ST2");
        ASSERT_TRUE(pcc);
        form.setClsPCC(pcc);
        form.resize(540, 432);
        form.show();
    }
    // The cast gives null when the strategy holds another kind of object, which SetUp catches
    // before the form is bound.
    std::shared_ptr<cm::clsPCC> pccOf(const std::string& key) const {
        return std::dynamic_pointer_cast<cm::clsPCC>(strategy(key)->pcc());
    }
    // An index picks one member of a group of controls sharing a name, such as Label1(5), while
    // the default -1 is used for a control that stands alone.
    QWidget* widget(const char* name, int index = -1) const { return form.controlWidget(name, index); }
    bool enabled(const char* name, int index = -1) const { return widget(name, index)->isEnabled(); }
    std::string cell(int r, int c) const { return form.grdMaturity().flex().TextMatrix(r, c); }
    int rowHeight(int r) const { return form.grdMaturity().RowHeight(r); }
    TextBox* points() const { return form.control<TextBox>("txtNumMaturityPoints"); }
    void click(const char* options, int index) { form.control<OptionButton>(options, index)->click(); }
    // Chooses entered data before the plot method, as the method only matters once default
    // strength gain is off. Method 0 plots against maturity and 1 against equivalent age.
    void useMaturityData(int method) {
        click("optMaturity", 1);
        click("optMaturityPlot", method);
    }
    // Raises AfterEdit without opening a cell editor, so whatever the cell shows afterwards was
    // put there by the form's handler. The arguments go by reference to locals that outlive the
    // raise.
    void edit(int32_t row, int32_t col, const std::string& value) {
        Variant vr(row), vc(col), vv(value);
        form.grdMaturity().events().raise(OVIGrid::gridEvents::AfterEdit,
                                          {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(vv)});
    }
    // The index counts from 0, unlike the grid rows and chart points, which count from 1.
    std::string element(int32_t id, int i) const { return pcc->GetPropValue(id, i).toString(); }
    platform::chart::Chart& chart() const { return *form.chartMaturity()->chart(); }
    std::string axisTitle(AxisId axis) const { return chart().axis(axis).Title()->Text(); }
    std::shared_ptr<platform::chart::ChartData> data() const { return chart().group(1).Data(); }

    frm_Maturity form;
    std::shared_ptr<cm::clsPCC> pcc;
};

TEST_F(MaturityForm, DefaultStrengthGainGreysTheInputsAndHidesTheChartButNotTheGrid) {
    // The template must start with default strength gain on, otherwise the first round of checks
    // would say nothing about that choice.
    ASSERT_TRUE(pcc->GetPropValue(cm::bDefaultStrengthGain).toBoolean());
    const char* inputs[] = {"fraMaturity",  "txtNumMaturityPoints", "udNumMaturityPoints", "cboMaturityStrengthType",
                            "txtDatumTemp", "txtActivationEnergy"};
    // The grid's visibility is expected to be true whatever the flag, which is the difference from
    // the chart: the grid is only disabled, the chart goes away.
    auto dataShown = [&](bool on) {
        for (const char* name : inputs) EXPECT_EQ(enabled(name), on) << name;
        EXPECT_EQ(enabled("Label1", 6), on);
        EXPECT_EQ(form.unitSelector("unitMaturity", 3)->Enabled(), on);
        EXPECT_EQ(form.grdMaturity().Enabled(), on);
        EXPECT_EQ(form.chartMaturity()->isVisible(), on);
        EXPECT_TRUE(form.grdMaturity().widget()->isVisible());
    };
    dataShown(false);
    // These two belong to the datum temperature row, which also stays disabled under equivalent
    // age, so they are kept out of the shared check.
    EXPECT_FALSE(enabled("Label1", 5));
    EXPECT_FALSE(form.unitSelector("unitMaturity", 2)->Enabled());

    click("optMaturity", 1);
    EXPECT_TRUE(pcc->GetPropValue(cm::bMaturity).toBoolean());
    EXPECT_FALSE(pcc->GetPropValue(cm::bDefaultStrengthGain).toBoolean());
    // Equivalent age is the template's method: its row only.
    for (const char* name : {"fraMaturity", "txtNumMaturityPoints", "cboMaturityStrengthType"})
        EXPECT_TRUE(enabled(name)) << name;
    // Activation energy and datum temperature are never enabled together, so the shared check,
    // which expects one state for both, cannot serve here.
    EXPECT_TRUE(enabled("txtActivationEnergy"));
    EXPECT_FALSE(enabled("txtDatumTemp"));
    EXPECT_TRUE(form.grdMaturity().Enabled());
    EXPECT_TRUE(form.chartMaturity()->isVisible());

    // Going back must undo everything that the entered data choice enabled, including the chart's
    // visibility.
    click("optMaturity", 0);
    dataShown(false);
}

TEST_F(MaturityForm, EachMethodEnablesItsRowHeadsColumnOneAndPlotsItsArray) {
    struct Case {
        int option;
        const char* heading;
        int32_t xs;
        bool datum;
        const char* xTitle;
    };
    // Units are numbered from 1 in the model but their texts from 0, hence the subtraction.
    const std::string maturityUnit =
        gApplication->clsDefinitions()->sUnitText(pcc->GetPropUDT(cm::sMaturityValues).iUnit - 1);
    // A null xTitle marks the title that depends on the current unit; it is put together from
    // maturityUnit at the comparison.
    const Case cases[] = {
        {0, "Maturity", cm::sMaturityValues, true, nullptr},
        {1, "Equiv. Age", cm::sMaturityAges, false, "Equivalent Age (hours)"},
    };
    for (const Case& c : cases) {
        useMaturityData(c.option);
        // The two flags exclude each other, so both are read after each click; a handler that set
        // one and forgot to clear the other would fail here.
        EXPECT_EQ(pcc->GetPropValue(cm::bPlotVersusMaturity).toBoolean(), c.option == 0);
        EXPECT_EQ(pcc->GetPropValue(cm::bPlotVersusAge).toBoolean(), c.option == 1);
        EXPECT_EQ(cell(0, 1), c.heading);
        EXPECT_EQ(cell(0, 2), "Strength");
        for (int row = 1; row <= 3; ++row) {
            // The same model element is checked twice, as text in the grid and as a number in the
            // chart, so a grid filled from one array and a plot from the other cannot pass.
            EXPECT_EQ(cell(row, 1), element(c.xs, row - 1)) << c.heading << row;
            EXPECT_DOUBLE_EQ(data()->X(1, row), std::stod(element(c.xs, row - 1))) << c.heading << row;
        }
        // Five controls follow the datum flag and two follow its opposite, which covers labels and
        // unit selectors as well as the boxes.
        EXPECT_EQ(enabled("txtDatumTemp"), c.datum) << c.heading;
        EXPECT_EQ(enabled("Label1", 2), c.datum) << c.heading;
        EXPECT_EQ(form.unitSelector("unitMaturity", 0)->Enabled(), c.datum) << c.heading;
        EXPECT_EQ(enabled("Label1", 5), c.datum) << c.heading;
        EXPECT_EQ(form.unitSelector("unitMaturity", 2)->Enabled(), c.datum) << c.heading;
        EXPECT_EQ(enabled("txtActivationEnergy"), !c.datum) << c.heading;
        EXPECT_EQ(form.unitSelector("unitMaturity", 1)->Enabled(), !c.datum) << c.heading;
        EXPECT_EQ(axisTitle(AxisId::X), c.xTitle ? std::string(c.xTitle) : "Maturity (" + maturityUnit + ")");
    }
}

TEST_F(MaturityForm, TheNumberOfPointsShowsItsRowsAndPlotsItsPointsWithHoles) {
    useMaturityData(1);
    points()->setText("5");
    EXPECT_EQ(pcc->GetPropValue(cm::sNumMaturityPoints).toString(), "5");
    // A row beyond the count is hidden by a height of zero, so the loop runs over all 20 data rows
    // and not just the visible ones.
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(rowHeight(row) > 0, row <= 5) << row;
    ASSERT_EQ(data()->NumPoints(1), 5);
    // The two new points have no age yet: holes.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(data()->Y(1, p) == kHole, p > 3) << p;
    // Row 4 gets both its age and its strength before the plot is read. Row 5 is left alone to
    // show that filling one point does not disturb the hole next to it.
    edit(4, 1, "100");
    edit(4, 2, "3500");
    EXPECT_DOUBLE_EQ(data()->Y(1, 4), 3500.0);
    EXPECT_EQ(data()->Y(1, 5), kHole);

    // A lowered count drops the model's elements; raised again, the rows show that.
    points()->setText("3");
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(rowHeight(row) > 0, row <= 3) << row;
    // Had the rows only been hidden, 100 and 3500 would come back here; empty cells prove that the
    // elements were dropped.
    points()->setText("4");
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(4, 2), "");
    // The leading number, halves to even.
    points()->setText("6.5");
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(rowHeight(row) > 0, row <= 6) << row;
    // The arrows step the box within the property's limits.
    auto* upDown = form.control<platform::forms::UpDown>("udNumMaturityPoints");
    EXPECT_EQ(upDown->min(), 1);
    EXPECT_EQ(upDown->max(), 20);
    points()->setText("20");
    // The box already holds the maximum, so a step up must leave 20 rather than wrap or pass the
    // limit.
    upDown->stepUp();
    EXPECT_EQ(points()->text(), "20");
}

TEST_F(MaturityForm, ACountOutsideTheLimitsOrEmptyIsReplacedAtOnce) {
    useMaturityData(1);
    const std::string before = pcc->GetPropValue(cm::sNumMaturityPoints).toString();
    // 0 and 21 lie just outside the range 1 to 20, the empty text and the letters give no number,
    // and -3 is negative. Each refusal must restore the old count, so every entry starts from the
    // same state.
    for (const char* typed : {"0", "21", "", "abc", "-3"}) {
        points()->setText(typed);
        QTest::keyClick(points(), Qt::Key_Return);  // refused where it is typed
        EXPECT_EQ(points()->text().toStdString(), before) << typed;
        EXPECT_EQ(pcc->GetPropValue(cm::sNumMaturityPoints).toString(), before) << typed;
    }
}

TEST_F(MaturityForm, GridEditsAreStoredAsWholeNumbersAndShownAsStored) {
    useMaturityData(0);
    struct Case {
        int32_t col;
        int32_t id;
    };
    for (const Case c : {Case{1, cm::sMaturityValues}, Case{2, cm::sMaturityStrengths}}) {
        // 12.6 rounds to 13, and row 2 is element 1 of the array.
        edit(2, c.col, "12.6");
        EXPECT_EQ(element(c.id, 1), "13") << c.col;
        EXPECT_EQ(cell(2, c.col), "13") << c.col;
        // The same whole number again changes nothing in the model; the cell still shows it.
        edit(2, c.col, "13.2");
        EXPECT_EQ(cell(2, c.col), "13") << c.col;
    }
    // Column 1 is the ages' under equivalent age.
    click("optMaturityPlot", 1);
    edit(1, 1, "30.4");
    EXPECT_EQ(element(cm::sMaturityAges, 0), "30");
    EXPECT_EQ(cell(1, 1), "30");
}

TEST_F(MaturityForm, AStrengthUnitChangeWithConversionRenewsTitlesRefillsAndReplots) {
    useMaturityData(1);
    const std::string mpa = gApplication->clsDefinitions()->sUnitText(kMegapascal - 1);
    const std::string before = cell(1, 2);
    auto selector = form.unitSelector("unitMaturity", 3);
    // The convert flag is set before the change is raised, since it decides what that change does
    // to the numbers.
    selector->SetbConvert(true);
    selector->Change.raise(kMegapascal);
    EXPECT_EQ(axisTitle(AxisId::Y), "Strength (" + mpa + ")");
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(cell(row, 2), element(cm::sMaturityStrengths, row - 1)) << row;
        EXPECT_DOUBLE_EQ(data()->Y(1, row), std::stod(element(cm::sMaturityStrengths, row - 1))) << row;
    }
    // Without this check the comparisons above would also pass if nothing had been converted, as
    // grid, chart and model would still agree.
    EXPECT_NE(cell(1, 2), before);
    // Without conversion the numbers stay.
    const std::string converted = cell(1, 2);
    selector->SetbConvert(false);
    selector->Change.raise(16);
    EXPECT_EQ(cell(1, 2), converted);
    // The stored unit moves although the digits do not, so the same number now stands for a
    // different strength.
    EXPECT_EQ(pcc->GetPropUDT(cm::sMaturityStrengths).iUnit, 16);
}

TEST_F(MaturityForm, TheChoicesTextsAndTheHintPage) {
    useMaturityData(0);
    auto* strengthTypes = form.control<platform::forms::ComboBox>("cboMaturityStrengthType");
    ASSERT_EQ(strengthTypes->count(), 4);
    strengthTypes->setListIndex(0);
    // The test emits the click itself after setting the index. What must reach the model is the
    // entry's data value, not its position in the list.
    emit strengthTypes->clickEvent();
    EXPECT_EQ(pcc->GetPropValue(cm::iMaturityStrengthType).toLong(), strengthTypes->itemDataAt(0));
    form.control<TextBox>("txtDatumTemp")->setText("20");
    EXPECT_EQ(pcc->GetPropValue(cm::sDatumTemp).toString(), "20");
    EXPECT_EQ(widget("cmdWarnMaturity")->height(), 38);

    // Calls recorded during set-up are dropped, so the comparison covers this click alone. It is
    // exact in order too: the page is set before the window is shown, and the busy state is
    // switched on and off around the work.
    hosts.popUp.calls.clear();
    static_cast<QAbstractButton*>(widget("cmdWarnMaturity"))->click();
    const std::vector<std::string> expected = {"page 109",       "print 0",          "busy 1", "toolbar 0",
                                               "size 6000 5250", "caption Maturity", "show",   "busy 0"};
    EXPECT_EQ(hosts.popUp.calls, expected);
}

TEST_F(MaturityForm, TheChartReachesTheFormsRightAndBottomEdges) {
    useMaturityData(1);
    form.resize(640, 520);
    const QRect chartPlace = form.chartMaturity()->geometry();
    // QRect::right() is left + width - 1, so adding 1 gives the true edge; the same holds for
    // bottom().
    EXPECT_EQ(chartPlace.right() + 1, 640);
    EXPECT_EQ(chartPlace.bottom() + 1, 520);
}

TEST_F(MaturityForm, PicturesOfBothChoicesAtTheDesignFontAndAtFourteenPoints) {
    for (int points : {8, 14}) {
        // The font is set before the form is created, so the controls are built and laid out with
        // it.
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_Maturity shown;
        shown.Load();
        shown.setClsPCC(pccOf("KV3ST2"));
        // The click on option 0 fixes the starting choice, so the first picture does not depend on
        // what an earlier pass selected.
        shown.control<OptionButton>("optMaturity", 0)->click();
        testing::checkFormPicture(shown, "frm_Maturity_default", points);
        shown.control<OptionButton>("optMaturity", 1)->click();
        shown.control<OptionButton>("optMaturityPlot", 1)->click();
        testing::checkFormPicture(shown, "frm_Maturity_age", points);
        shown.control<OptionButton>("optMaturityPlot", 0)->click();
        testing::checkFormPicture(shown, "frm_Maturity_maturity", points);
    }
}

}  // namespace
}  // namespace kestravo3
