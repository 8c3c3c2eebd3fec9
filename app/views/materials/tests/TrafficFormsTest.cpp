// The traffic pages on the template's long-term strategy, all bound to its one clsTrafficLoading,
// converting through the real traffic library: general (mode, ESALs, tire pressure), growth
// (function, formula, inputs, curve) and the axle load spectra (grid, editability, chart).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/GrowthFormulaPicture.h"
#include "app/views/materials/frm_TLGeneral.h"
#include "app/views/materials/frm_TLGrowth.h"
#include "app/views/materials/frm_TLAxleLoads.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartGroup.h"
#include "platform/chart/ChartParts.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/UpDown.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/mod_Traffic.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Val;
using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace tl = kv3dom;

// Closes every message box as soon as it is shown, keeping its text.
class BoxCloser {
public:
    // An interval of 0 fires the timer whenever the event loop has nothing else to do. That
    // includes the loop a modal box runs for itself, so a box shown in the middle of a typed
    // change is closed there and the test does not hang.
    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // The visibility test keeps a box that is already closed but not yet deleted
                    // from being recorded a second time.
                    texts.push_back(box->text().toStdString());
                    // Ending the box with Ok leaves its own event loop, so the code that showed it
                    // goes on as after a user's click.
                    box->done(QMessageBox::Ok);
                }
        });
        timer_.start();
    }
    // The texts in the order the boxes appeared; their number is how the tests count warnings.
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// Shared ground for the traffic tests: the KV3ST3 strategy's traffic and strategy info, taken from
// the template project. The pages and the tests hold the same objects, so a write through the
// model reaches a bound page and an edit on a page can be read back here.
class TrafficForms : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        kv3dom::sharedState().traffic.library.setPath(AXLECONV_PATH);
        kv3dom::InitTrafficVehicles2();
        // The pages bind to the concrete class, so the cast must succeed; any other type gives
        // null and the assertion ends the set-up.
        traffic = std::dynamic_pointer_cast<kv3dom::clsTrafficLoading>(strategy("KV3ST3")->trafficLoading());
        ASSERT_TRUE(traffic);
        info = strategy("KV3ST3")->strategyInfo();
    }
    // Both early-age strategies chosen (the template's early-age JPCP) or the base one left out.
    void chooseStrategies(bool base) {
        info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant(base ? "KV3ST2" : ""));
        info->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant("KV3ST2"));
    }
    // Writes the two flags as opposites, as the General page's option buttons do. They are two
    // separate writes, so for a moment between them both flags can hold the same value, and a
    // bound page sees that state.
    void setMode(bool estimate) {
        traffic->SetPropValue(tl::bEnterSpectra, Variant(!estimate));
        traffic->SetPropValue(tl::bEstimateSpectra, Variant(estimate));
    }
    // Reads one element of an array property as text. The index counts from 0, while the grid's
    // data rows count from 1, so grid row 4 is element 3.
    std::string element(int32_t id, int32_t i) const { return traffic->GetPropValue(id, i).toString(); }

    std::shared_ptr<kv3dom::clsTrafficLoading> traffic;
    std::shared_ptr<kv3dom::clsStrategyInfo> info;
};

// --- general ----------------------------------------------------------------------------------

class GeneralForm : public TrafficForms {
protected:
    // The form is loaded but not bound, so that a test can set the mode and the strategies before
    // the page first reads them.
    void SetUp() override {
        TrafficForms::SetUp();
        form.Load();
    }
    // The two boxes form one control array: index 1 is the ESAL count, index 0 the tire pressure.
    TextBox& esals() { return *form.control<TextBox>("txtESALs", 1); }
    // True when both the box and its label are enabled. A false result therefore means that at
    // least one of them is greyed.
    bool esalRowEnabled() { return esals().isEnabled() && form.controlWidget("Label2", 1)->isEnabled(); }
    frm_TLGeneral form;
};

TEST_F(GeneralForm, LoadingConvertsNothingAndTheModeSetsTheESALRow) {
    chooseStrategies(false);  // a conversion would fail and warn
    setMode(true);
    // The 77 is a mark in the tandem spectrum. A conversion would replace the spectra, so finding
    // 77 again at the end shows that none took place.
    traffic->SetPropValue(tl::sTandemSingleAxleLoad, Variant("77"), 0);
    clearEvents();
    BoxCloser boxes;
    form.setClsTrafficLoading(traffic);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(events().empty()) << eventsText();
    EXPECT_EQ(element(tl::sTandemSingleAxleLoad, 0), "77");
    EXPECT_TRUE(esalRowEnabled());
    EXPECT_TRUE(form.control<OptionButton>("optTLS", 1)->value());
    EXPECT_FALSE(form.control<OptionButton>("optTLS", 0)->value());
    EXPECT_EQ(esals().text().toStdString(), traffic->GetPropValue(tl::sAnnualESALs).toString());
    EXPECT_EQ(form.control<TextBox>("txtESALs", 0)->text().toStdString(),
              traffic->GetPropValue(tl::sTirePressure).toString());
    // The selector's entries carry unit codes as data, so the entry chosen is compared with the
    // property's unit by code and not by its position in the list.
    const auto selector = form.unitSelector("unitControls");
    EXPECT_EQ(selector->iUnitListData(static_cast<int16_t>(selector->currentIndex())),
              traffic->GetPropUDT(tl::sTirePressure).iUnit);
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Traffic Loading - General");
    EXPECT_GE(form.xMinWidth(), 5592);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 2112);

    // User-defined spectra: the option writes 1 True and 2 False, greys the row, converts nothing.
    form.control<OptionButton>("optTLS", 0)->click();
    EXPECT_TRUE(traffic->GetPropValue(tl::bEnterSpectra).toBoolean());
    EXPECT_FALSE(traffic->GetPropValue(tl::bEstimateSpectra).toBoolean());
    EXPECT_FALSE(esalRowEnabled());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(element(tl::sTandemSingleAxleLoad, 0), "77");
}

TEST_F(GeneralForm, EachTypedChangeConvertsInEstimateModeOnly) {
    chooseStrategies(true);
    setMode(true);
    form.setClsTrafficLoading(traffic);
    int replaced = 0;
    // Counts the change events that carry id -1 instead of a property's own id. Typing in
    // user-defined mode must raise none of them.
    auto c = traffic->DataChange.connect([&](int32_t id, const Variant&, const Variant&) { replaced += id == -1; });
    BoxCloser boxes;
    esals().clear();
    platform::forms::testing::typeAndCommit(esals(), "12000");
    EXPECT_EQ(traffic->GetPropValue(tl::sAnnualESALs).toString(), "12000");
    // User-defined: typing into the tire pressure box writes it; nothing converts.
    form.control<OptionButton>("optTLS", 0)->click();
    // Reset here because the ESAL entry and the mode switch above may already have raised such
    // events; from now on the tire pressure entry alone is counted.
    replaced = 0;
    auto& pressure = *form.control<TextBox>("txtESALs", 0);
    pressure.clear();
    platform::forms::testing::typeAndCommit(pressure, "95");
    EXPECT_EQ(traffic->GetPropValue(tl::sTirePressure).toString(), "95");
    EXPECT_EQ(replaced, 0);
}

TEST_F(GeneralForm, AFailingConversionWarnsOncePerRunAndLogsTheCause) {
    chooseStrategies(false);
    setMode(true);
    form.setClsTrafficLoading(traffic);
    clearEvents();
    BoxCloser boxes;
    // Five changes in one run: one box, one logged cause for each.
    for (const char* value : {"1", "12", "120", "1200", "12000"}) {
        // Selecting the old text lets each value replace it, so the box really goes through 1, 12,
        // 120, 1200 and 12000 instead of growing by appended digits.
        esals().selectAll();
        platform::forms::testing::typeAndCommit(esals(), value);
    }
    // Five failures give one box but five logged events: the warning is held back after the first,
    // the log is not.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "ESAL to Spectra conversion could be not performed.\r\nPlease view the Event Log for more information.");
    // One cause per change: the form's conversion logs it, the model's own estimate after the
    // store stays silent.
    ASSERT_EQ(events().size(), 5u) << eventsText();
    for (const auto& e : events()) {
        EXPECT_EQ(e.source, "clsTrafficLoading.EstimateTraffic");
        EXPECT_NE(e.description.find("base early-age strategy"), std::string::npos) << e.description;
    }
    // A sixth failure in the same run still adds no box.
    platform::forms::testing::typeAndCommit(esals(), "3");
    EXPECT_EQ(boxes.texts.size(), 1u);

    // After a success the next failure warns again.
    chooseStrategies(true);
    // This conversion succeeds, which ends the run of failures without a box of its own; the count
    // moves to 2 only with the failure that follows.
    platform::forms::testing::typeAndCommit(esals(), "4");
    EXPECT_EQ(boxes.texts.size(), 1u);
    chooseStrategies(false);
    platform::forms::testing::typeAndCommit(esals(), "5");
    EXPECT_EQ(boxes.texts.size(), 2u);
    // So do a new mode and a new binding (which itself converts nothing).
    form.control<OptionButton>("optTLS", 0)->click();
    // Switching to user-defined converts nothing, so the count stays at 2 although the conversion
    // would still fail.
    EXPECT_EQ(boxes.texts.size(), 2u);
    // Going back to estimate mode converts at once. It fails, and because the mode is new it warns
    // again: box 3.
    form.control<OptionButton>("optTLS", 1)->click();
    EXPECT_EQ(boxes.texts.size(), 3u);
    form.setClsTrafficLoading(traffic);
    // Binding again allows a new warning but does not convert, so the fourth box has to wait for
    // the next typed value.
    EXPECT_EQ(boxes.texts.size(), 3u);
    esals().selectAll();  // a count within the range
    platform::forms::testing::typeAndCommit(esals(), "6");
    EXPECT_EQ(boxes.texts.size(), 4u);
}

TEST_F(GeneralForm, TheUnitSelectorSetsTheTirePressureUnit) {
    form.setClsTrafficLoading(traffic);
    auto selector = form.unitSelector("unitControls");
    const int32_t before = traffic->GetPropUDT(tl::sTirePressure).iUnit;
    ASSERT_GE(selector->iNumUnits(), 2);
    EXPECT_EQ(selector->iUnitListData(static_cast<int16_t>(selector->currentIndex())), before);
    // Ends up as the last unit in the list that differs from the present one; -1 means that none
    // was found. Two units at least are needed for the test to mean anything.
    int32_t other = -1;
    for (int16_t i = 0; i < selector->iNumUnits(); ++i)
        if (selector->iUnitListData(i) != before) other = selector->iUnitListData(i);
    ASSERT_NE(other, -1);
    // The event is raised directly, in place of a user's choice. The selector's own current entry
    // is not moved, so what is tested is the form's handler writing the unit.
    selector->Change.raise(other);
    EXPECT_EQ(traffic->GetPropUDT(tl::sTirePressure).iUnit, other);
}

// --- growth -----------------------------------------------------------------------------------

class GrowthForm : public TrafficForms {
protected:
    // The growth page takes two objects: the traffic, with the growth inputs, and the strategy
    // info, whose analysis period sets how many points the curve has.
    void SetUp() override {
        TrafficForms::SetUp();
        form.Load();
        form.setClsTrafficLoading(traffic);
        form.setClsStrategyInfo(info);
    }
    ComboBox& functions() { return *form.control<ComboBox>("cboGrowthFunction"); }
    ComboBox& plots() { return *form.control<ComboBox>("cboGrowthPlot"); }
    platform::chart::Chart& chart() { return *form.chartGrowth()->chart(); }
    // The plotted values of the first series. The chart counts points from 1 and the vector from
    // 0, so ys[0] is point 1.
    std::vector<double> curve() {
        const auto& data = chart().group(1).data();
        std::vector<double> ys;
        for (int i = 1; i <= data.pointCount(1); ++i) ys.push_back(data.y(1, i));  // points count from 1
        return ys;
    }
    // The picture shown (1 to 3), 0 for none; the logistic group's members all agree.
    int shownPicture() {
        // A second visible picture turns the result into -1, and a third leaves it there, so an
        // overlap can't pass for a valid picture number. isVisibleTo asks whether the picture
        // would show with the form, which works although the form itself is not shown.
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (form.controlWidget("imgGrowth", i)->isVisibleTo(&form)) shown = shown ? -1 : i + 1;
        return shown;
    }
    // Takes the final ADT box as the reference and expects the other logistic controls to agree
    // with it, so a half-shown group fails here whatever the caller expects. Index -1 marks a
    // control that is not part of an array.
    bool logisticShown() {
        const bool shown = form.controlWidget("txtGrowth", 0)->isVisibleTo(&form);
        for (auto [name, index] : {std::pair{"Label1", 7},
                                   {"Label1", 11},
                                   {"Label1", 12},
                                   {"Label1", 13},
                                   {"txtCrossOverYear", -1},
                                   {"udCrossOverYear", -1}})
            EXPECT_EQ(form.controlWidget(name, index)->isVisibleTo(&form), shown) << name << index;
        return shown;
    }
    frm_TLGrowth form;
};

TEST_F(GrowthForm, BindingFillsTheListsTheRangeAndDrawsTheCurve) {
    // The counts are asserted first because the lines below read items by position.
    ASSERT_EQ(functions().count(), 3);
    EXPECT_EQ(functions().itemText(2).toStdString(), "Logistic");
    ASSERT_EQ(plots().count(), 2);
    // The template: compound growth of 3 % a year, plotted annually; binding wrote nothing back.
    EXPECT_EQ(functions().itemDataAt(functions().listIndex()), 2);
    EXPECT_EQ(plots().itemDataAt(plots().listIndex()), 1);
    EXPECT_EQ(traffic->GetPropValue(tl::iGrowthFunction).toLong(), 2);
    EXPECT_EQ(form.control<TextBox>("txtGrowth", 1)->text().toStdString(),
              traffic->GetPropValue(tl::sGrowthRate).toString());
    EXPECT_EQ(form.control<TextBox>("txtGrowth", 0)->text().toStdString(),
              traffic->GetPropValue(tl::sADTFinal).toString());
    EXPECT_EQ(form.control<TextBox>("txtCrossOverYear")->text().toStdString(),
              traffic->GetPropValue(tl::sCrossOverYear).toString());
    // The up-down takes its limits from the property's own range, so the arrows can't step to a
    // year the model's limits exclude.
    const kv3dom::tProperty year = traffic->GetPropUDT(tl::sCrossOverYear);
    auto* updown = form.control<UpDown>("udCrossOverYear");
    EXPECT_EQ(updown->min(), year.vMin.toLong());
    EXPECT_EQ(updown->max(), year.vMax.toLong());
    EXPECT_TRUE(updown->syncBuddy());
    EXPECT_EQ(shownPicture(), 2);
    EXPECT_FALSE(logisticShown());
    // The period is held as text, so it is parsed and rounded to whole years. The curve has one
    // point more than that, for the base year.
    const int years = static_cast<int>(std::lround(Val(info->GetPropValue(kv3dom::sAnalysisPeriod).toString())));
    const auto ys = curve();
    ASSERT_EQ(static_cast<int>(ys.size()), years + 1);
    EXPECT_DOUBLE_EQ(ys[0], 100);
    // The first two points are both 100 and growth begins with the third: ys[n] is 100 *
    // 1.03^(n-1) from n = 1 on, which makes ys[2] 103.
    EXPECT_NEAR(ys[2], 103, 1e-3);  // compound 3 %
    EXPECT_EQ(chart().axis(platform::chart::AxisId::Y).Title()->Text(), "Loads / Base-Year ADT (%)");
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Traffic Loading - Growth");
    EXPECT_EQ(form.clsStrategyInfo(), info);
}

TEST_F(GrowthForm, EachFunctionShowsItsFormulaAndOnlyTheLogisticOneItsInputs) {
    struct Case {
        int32_t function;
        int listed;   // the combo's item, -1 none
        int picture;  // shown afterwards
        bool logistic;
    };
    // From compound (picture 2): an unknown value keeps the picture it found.
    for (const Case& c : {Case{3, 2, 3, true}, Case{1, 0, 1, false}, Case{7, -1, 1, false}, Case{2, 1, 2, false},
                          Case{0, -1, 2, false}}) {
        // The value is written to the model and not to the list, so the page has to follow the
        // change event. For 1 to 3 the list index is the value less one. The order of the cases
        // matters: 7 comes after 1 and keeps picture 1, 0 comes after 2 and keeps picture 2.
        traffic->SetPropValue(tl::iGrowthFunction, Variant(c.function));
        EXPECT_EQ(functions().listIndex(), c.listed) << c.function;
        EXPECT_EQ(shownPicture(), c.picture) << c.function;
        EXPECT_EQ(logisticShown(), c.logistic) << c.function;
    }
    // Choosing from the list writes the item's data as a Long.
    functions().setListIndex(2);
    EXPECT_EQ(traffic->GetPropValue(tl::iGrowthFunction), Variant(int32_t{3}));
    EXPECT_EQ(shownPicture(), 3);
    EXPECT_TRUE(logisticShown());
    // value(1) gives null when there are fewer than two children, and the cast passes null on, so
    // a picture built differently ends in the assertion below and not in a crash.
    const auto* logistic = dynamic_cast<GrowthFormulaPicture*>(form.controlWidget("imgGrowth", 2)->children().value(1));
    ASSERT_TRUE(logistic);
    EXPECT_EQ(logistic->formulaText().toStdString(), "ADT(t) = ADT_F \u00b7 1 / (1 + e^(r\u00b7(t_c \u2212 t)))");
}

TEST_F(GrowthForm, ANewRateReplotsAndANewPlotTypeSetsTheChartUpFirst) {
    // A mark the set-up would overwrite.
    chart().axis(platform::chart::AxisId::Y).Title()->SetText("marked");
    auto& rate = *form.control<TextBox>("txtGrowth", 1);
    rate.clear();
    platform::forms::testing::typeAndCommit(rate, "10");
    EXPECT_EQ(traffic->GetPropValue(tl::sGrowthRate).toString(), "10");
    // At 10 % the annual points are 100, 100, 110, 121, so index 3 holds 121.
    EXPECT_NEAR(curve()[3], 121, 1e-3);
    // The mark is still there, so a new rate redraws the data without setting up the chart again.
    EXPECT_EQ(chart().axis(platform::chart::AxisId::Y).Title()->Text(), "marked");
    // Cumulative: set up anew, then the running sum.
    plots().setListIndex(1);
    EXPECT_EQ(traffic->GetPropValue(tl::iPlotType), Variant(int32_t{2}));
    EXPECT_EQ(chart().axis(platform::chart::AxisId::Y).Title()->Text(), "Loads / Base-Year ADT (%)");
    // The cumulative curve adds up the annual points: 100 + 100 + 110 + 121 = 431.
    EXPECT_NEAR(curve()[3], 100 + 100 + 110 + 121, 1e-3);
    // The logistic inputs write their own ids and replot: annually the curve ends at the final ADT.
    plots().setListIndex(0);
    // The page must be back on the annual plot before this, since a running sum would not end at
    // the final ADT.
    traffic->SetPropValue(tl::iGrowthFunction, Variant(int32_t{3}));
    auto& adt = *form.control<TextBox>("txtGrowth", 0);
    adt.clear();
    platform::forms::testing::typeAndCommit(adt, "300");
    EXPECT_EQ(traffic->GetPropValue(tl::sADTFinal).toString(), "300");
    // The final ADT is on the same scale as the axis, percent of the base year, so an entry of 300
    // is also the height of the last point.
    EXPECT_NEAR(curve().back(), 300, 1e-3);
    EXPECT_NEAR(curve().front(), 100, 1e-3);
    // The up-down steps the year's box, whose change writes it.
    traffic->SetPropValue(tl::sCrossOverYear, Variant("10"));
    // The step starts from the 10 just written to the model, so reaching 11 also shows that the
    // box and the up-down had taken that value over.
    form.control<UpDown>("udCrossOverYear")->stepUp();
    EXPECT_EQ(form.control<TextBox>("txtCrossOverYear")->text(), "11");
    EXPECT_EQ(traffic->GetPropValue(tl::sCrossOverYear).toString(), "11");
}

TEST_F(GrowthForm, TheChartStretchesButNeverBelowTheMinimumWidth) {
    form.resize(900, 500);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is
    // measured after show().
    form.show();
    auto place = platform::forms::geometryTwips(*form.chartGrowth());
    // Twips are 15 to the pixel here: 900 pixels are 13500 twips, and the tolerance of 30 is two
    // pixels of rounding.
    EXPECT_NEAR(place.left + place.width, 900 * 15, 30);
    EXPECT_NEAR(place.top + place.height, 500 * 15, 30);
    form.resize(200, 500);
    place = platform::forms::geometryTwips(*form.chartGrowth());
    // 200 pixels are 3000 twips, less than the minimum of 6540, so the chart keeps its width and
    // runs past the form's edge. One pixel is allowed for rounding.
    EXPECT_GE(place.width, 6540 - 15);
}

// --- spectra ----------------------------------------------------------------------------------

class SpectraForm : public TrafficForms {
protected:
    // Loaded without a binding, because one test looks at the page in just that state.
    void SetUp() override {
        TrafficForms::SetUp();
        form.Load();
    }
    OVIGrid::OVIGrid& grid() { return form.grdLoadSpectra(); }
    std::string cell(int r, int c) { return grid().flex().TextMatrix(r, c); }
    // CellBackColor speaks for the current cell, so the cell is made current and the old position
    // put back afterwards. The chart follows the current column; without the way back, asking for
    // a colour would change what later chart checks see.
    int32_t background(int r, int c) {
        auto& f = grid().flex();
        const int32_t row = f.Row(), col = f.Col();
        f.SetRow(r);
        f.SetCol(c);
        const auto color = static_cast<int32_t>(f.CellBackColor());
        f.SetRow(row);
        f.SetCol(col);
        return color;
    }
    // An edit through the grid's own editor; false when the cell does not open.
    bool edit(int r, int c, const std::string& text) {
        // Unlike background(), this leaves the edited cell current, so the chart shows that cell's
        // column afterwards, which the tests rely on.
        grid().flex().SetRow(r);
        grid().flex().SetCol(c);
        if (!grid().StartEdit(0)) return false;
        grid().Text1()->setText(QString::fromStdString(text));
        // Ending with false keeps the text: the tests find it in the model afterwards.
        grid().EndEdit(false);
        return true;
    }
    platform::chart::Chart& chart() { return *form.chartLoadSpectra()->chart(); }
    std::string chartTitle() { return chart().header().Text(); }
    frm_TLSpectra form;
};

TEST_F(SpectraForm, EachAxleTypeHasItsLoadGroupsAndTitles) {
    struct Case {
        int32_t type;
        // Each group is 2000 lbs. wide, so the last one starts at 2000 * (groups - 1): 38000 for
        // 20 groups and 88000 for 45.
        int groups;
        const char* last;
        const char* total;
        const char* location;
    };
    setMode(false);
    form.setClsTrafficLoading(traffic);
    for (const Case& c :
         {Case{1, 20, "38000-39999 lbs.", "Total Single Axles", " Single Axle Load (Number of Axle Loads per Year)"},
          Case{2, 45, "88000-89999 lbs.", "Total Tandem Axles", " Tandem Axle Load (Number of Axle Loads per Year)"},
          Case{3, 45, "88000-89999 lbs.", "Total Tridem Axles", " Tridem Axle Load (Number of Axle Loads per Year)"}}) {
        form.SetAxleType(c.type);
        // One row more than the groups, for the headings: 21 or 46.
        EXPECT_EQ(grid().Rows(), c.groups + 1) << c.type;
        EXPECT_EQ(cell(1, 0), "0-1999 lbs.");
        EXPECT_EQ(cell(c.groups, 0), c.last);
        EXPECT_EQ(cell(0, 1), "      Single Tire");
        EXPECT_EQ(cell(0, 2), "      Dual Tire");
        EXPECT_EQ(cell(0, 3), c.total);
        // The grid is 12 rows high for 20 groups and for 45 alike; the rest is reached by
        // scrolling.
        EXPECT_NEAR(platform::forms::geometryTwips(*grid().widget()).height, 12 * grid().flex().RowHeight(0), 15);
        EXPECT_EQ(grid().flex().Col(), 1);
        EXPECT_EQ(grid().flex().Row(), 1);
        // The ids step by two from one axle type to the next, because the dual tire id follows
        // directly on the single tire one: offsets 0, 2 and 4 for types 1, 2 and 3.
        EXPECT_EQ(form.GetSpectrumPropID(), tl::sSingleSingleAxleLoad + 2 * (c.type - 1));
        form.SetLocationTitle();
        EXPECT_EQ(hosts.main.location, c.location);
        // Every cell holds the model's element; single-axle totals as whole numbers.
        const int32_t single = tl::sSingleSingleAxleLoad + 2 * (c.type - 1);
        // The first and last rows stand for the whole column; a shift by one between rows and
        // elements would show at either end.
        for (int r : {1, c.groups}) {
            EXPECT_EQ(cell(r, 1), element(single, r - 1));
            EXPECT_EQ(cell(r, 2), element(single + 1, r - 1));
        }
    }
    // The chart follows the current column: moving to the total plots both parts.
    grid().flex().SetCol(3);
    EXPECT_EQ(chartTitle(), "Tridem Axle, Total Load Spectra");
    EXPECT_EQ(chart().group(1).data().NumSeries(), 2);
    grid().flex().SetCol(2);
    EXPECT_EQ(chartTitle(), "Tridem Axle, Dual Tire Load Spectra");
}

TEST_F(SpectraForm, OnlyUserDefinedSpectraAreEditableAndTheTotalShowsTheNewSum) {
    namespace sc = platform::automation::sysColor;
    const auto window = static_cast<int32_t>(sc::Window), face = static_cast<int32_t>(sc::ButtonFace);
    // Estimate mode: button face, disabled, nothing opens.
    setMode(true);
    form.setClsTrafficLoading(traffic);
    form.SetAxleType(2);
    EXPECT_FALSE(grid().Enabled());
    for (int c : {1, 2, 3}) {
        // none
        EXPECT_EQ(background(5, c), face) << c;
        EXPECT_FALSE(edit(5, c, "1")) << c;
    }
    // User-defined: window colour and edits in the two tire columns, never in the total.
    setMode(false);
    form.SetAxleType(1);
    EXPECT_TRUE(grid().Enabled());
    for (int c : {1, 2}) EXPECT_EQ(background(20, c), window) << c;
    EXPECT_EQ(background(20, 3), face);
    EXPECT_FALSE(edit(4, 3, "9"));
    // Element 3 is grid row 4, the row edited next. 20.4 + 100 is 120.4, which the single-axle
    // total shows as 120.
    traffic->SetPropValue(tl::sSingleDualAxleLoad, Variant("20.4"), 3);
    ASSERT_TRUE(edit(4, 1, "100"));
    EXPECT_EQ(element(tl::sSingleSingleAxleLoad, 3), "100");
    EXPECT_EQ(cell(4, 3), "120");  // the new sum, a whole number for single axles
    EXPECT_EQ(chartTitle(), "Single Axle, Single Tire Load Spectra");
    // Chart points count from 1 as the grid's data rows do, so row 4 is point 4.
    EXPECT_DOUBLE_EQ(chart().group(1).data().y(1, 4), 100);
    // Tandem totals as the model holds them.
    form.SetAxleType(2);
    // With the 2 typed below, the tandem total is 2.5 and keeps its decimal, unlike the
    // single-axle one.
    traffic->SetPropValue(tl::sTandemDualAxleLoad, Variant("0.5"), 0);
    ASSERT_TRUE(edit(1, 1, "2"));
    EXPECT_EQ(cell(1, 3), element(tl::sTandemTotalAxleLoad, 0));
    EXPECT_EQ(cell(1, 3), "2.5");
    // The minimum size is the grid's extent once the mode is refreshed.
    const auto place = platform::forms::geometryTwips(*grid().widget());
    EXPECT_NEAR(form.xMinWidth(), place.width, 1);
    EXPECT_NEAR(form.xMinHeight(), place.top + place.height, 1);
}

TEST_F(SpectraForm, AModeSwitchChangesOnlyTheEditabilityUntilTheNextLayout) {
    namespace sc = platform::automation::sysColor;
    setMode(false);
    form.setClsTrafficLoading(traffic);
    form.SetAxleType(3);
    // With the page bound, the switch arrives as a change event. It closes the two tire columns to
    // editing at once, while the grid's enabled state and colours wait for the next SetAxleType.
    setMode(true);
    EXPECT_FALSE(grid().ColAllowEdit(1));
    EXPECT_FALSE(grid().ColAllowEdit(2));
    EXPECT_TRUE(grid().Enabled());
    EXPECT_EQ(background(1, 1), static_cast<int32_t>(sc::Window));
    // The type is the same as before, so SetAxleType must lay the grid out again even when its
    // argument has not changed.
    form.SetAxleType(3);
    EXPECT_FALSE(grid().Enabled());
    EXPECT_EQ(background(1, 1), static_cast<int32_t>(sc::ButtonFace));
}

TEST_F(SpectraForm, LoadingLaysOutSingleAxlesWithoutDataAndPutsTheChartUnderTheGrid) {
    EXPECT_EQ(form.iAxleType(), 0);
    // Axle type 0 means none has been set, yet the grid already has the single-axle size: 20
    // groups and the heading row.
    EXPECT_EQ(grid().Rows(), 21);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_FLOAT_EQ(form.xMinWidth(), 6850);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 2700);
    const auto g = platform::forms::geometryTwips(*grid().widget());
    const auto c = platform::forms::geometryTwips(*form.chartLoadSpectra());
    // The chart starts 60 twips, or 4 pixels, below the grid's lower edge.
    EXPECT_NEAR(c.top, g.top + g.height + 60, 15);
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, "");
    EXPECT_EQ(form.GetSpectrumPropID(), 0);
}

// --- all three on one traffic object ----------------------------------------------------------

TEST_F(TrafficForms, ATypedESALValueConvertsAndTheSpectraPageFollows) {
    chooseStrategies(true);
    setMode(true);
    frm_TLGeneral general;
    frm_TLGrowth growth;
    frm_TLSpectra spectra;
    // All three are loaded before any is bound, since binding fills controls that loading sets up.
    for (ChildForm* f : std::initializer_list<ChildForm*>{&general, &growth, &spectra}) f->Load();
    general.setClsTrafficLoading(traffic);
    growth.setClsTrafficLoading(traffic);
    growth.setClsStrategyInfo(info);
    spectra.setClsTrafficLoading(traffic);
    spectra.SetAxleType(2);
    // A mark that the conversion has to replace. The second SetAxleType brings it into the grid,
    // and the assertion makes sure it is there before anything is typed.
    traffic->SetPropValue(tl::sTandemSingleAxleLoad, Variant("-1"), 10);
    spectra.SetAxleType(2);
    ASSERT_EQ(spectra.grdLoadSpectra().flex().TextMatrix(11, 1), "-1");
    clearEvents();
    BoxCloser boxes;
    auto& box = *general.control<TextBox>("txtESALs", 1);
    box.selectAll();  // typed over
    platform::forms::testing::typeAndCommit(box, "400000");
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(events().empty()) << eventsText();
    EXPECT_NE(element(tl::sTandemSingleAxleLoad, 10), "-1");
    // No SetAxleType comes in between, so the grid must have refilled itself on the model's
    // change.
    EXPECT_EQ(spectra.grdLoadSpectra().flex().TextMatrix(11, 1), element(tl::sTandemSingleAxleLoad, 10));
    EXPECT_EQ(spectra.grdLoadSpectra().flex().TextMatrix(11, 3), element(tl::sTandemTotalAxleLoad, 10));
    // The refill leaves the current cell where it was.
    EXPECT_EQ(spectra.grdLoadSpectra().flex().Row(), 1);
    // Replotted: the current column's new spectrum.
    EXPECT_DOUBLE_EQ(spectra.chartLoadSpectra()->chart()->group(1).data().y(1, 11),
                     Val(element(tl::sTandemSingleAxleLoad, 10)));
    // The growth page is untouched by the conversion.
    EXPECT_EQ(growth.control<ComboBox>("cboGrowthFunction")->listIndex(), 1);
}

// --- pictures ---------------------------------------------------------------------------------

// The form at its minimum size (or at least the twips given, at its font), saved and checked.
void shoot(ChildForm& form, const std::filesystem::path& folder, const std::string& name, int width = 0,
           int height = 0) {
    // The size asked for grows with the form's font scale, so a larger font gets room in
    // proportion; the form's own minimum applies when it is larger.
    const double w = std::max<double>(form.xMinWidth(), width * form.fontScale());
    const double h = std::max<double>(form.xMinHeight(), height * form.fontScale());
    // Rounded up to whole pixels so the form is not a fraction too small: 8508 by 7428 twips give
    // 568 by 496 pixels at a scale of 1.
    form.resize(static_cast<int>(std::ceil(w / 15)), static_cast<int>(std::ceil(h / 15)));
    form.show();
    const QPixmap shot = form.grab();
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string())));
    // When the variable names a folder, a copy of the picture is kept there as well; the checks
    // don't depend on it.
    if (const char* keep = std::getenv("KV3_PICTURES"))
        shot.save(QDir(keep).filePath(QString::fromStdString(name + ".png")));
    const QRect room = form.rect().adjusted(0, 0, 1, 1);
    // Checks that the controls lie inside the form, with one pixel to spare at the right and
    // bottom. Controls inside another container are passed over, because their geometry counts
    // from that container and not from the form.
    for (const auto& c : form.Controls()) {
        // The shared unit selector draws wider than its designed width (a known kit matter); the
        // growth formulas' place reaches past the form's designed width (the drawing does not).
        // The growth chart is never narrower than the form's minimum, so it reaches past it.
        if (!c.widget || c.name == "cmdTab" || c.name == "unitControls" || c.name == "imgGrowth" ||
            c.name == "chartGrowth" || c.widget->parentWidget() != &form)
            continue;
        EXPECT_TRUE(room.contains(c.widget->geometry())) << name << " " << c.name << "(" << c.index << ")";
    }
}

TEST_F(TrafficForms, PicturesInBothModesAtTheDefaultFontAndAtFourteenPoints) {
    const auto folder = ovtest::freshFolder("TrafficFormsPictures");
    chooseStrategies(true);
    for (int points : {0, 14}) {
        // Set before the forms are created, so that they load and lay themselves out with this
        // font.
        platform::forms::testing::ApplicationFontPoints font(points);
        const std::string size = "_" + std::to_string(points);
        for (bool estimate : {false, true}) {
            setMode(estimate);
            const std::string mode = estimate ? "_estimate" : "_user";
            frm_TLGeneral general;
            general.Load();
            general.setClsTrafficLoading(traffic);
            shoot(general, folder, "frm_TLGeneral" + mode + size);
            frm_TLGrowth growth;
            growth.Load();
            // No strategy info is bound here, so the page must be able to draw itself with the
            // traffic alone.
            growth.setClsTrafficLoading(traffic);
            for (int32_t function : {1, 2, 3}) {
                // The open page follows the model from one function to the next, so one form
                // serves all three pictures.
                traffic->SetPropValue(tl::iGrowthFunction, Variant(function));
                shoot(growth, folder, "frm_TLGrowth_" + std::to_string(function) + mode + size);
            }
            frm_TLSpectra spectra;
            spectra.Load();
            spectra.setClsTrafficLoading(traffic);
            for (int32_t type : {1, 2, 3}) {
                spectra.SetAxleType(type);
                shoot(spectra, folder, "frm_TLSpectra_" + std::to_string(type) + mode + size, 8508, 7428);
            }
        }
    }
}

}  // namespace
}  // namespace kestravo3
