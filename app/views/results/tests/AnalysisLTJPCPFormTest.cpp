// The long-term JPCP analysis page bound to the template's long-term strategy over two early-age
// strategies, fed with synthetic result points: the grid at the lifetimes, the change cells,
// the progress of a run, the two choices, the legend and the chart's tip.
#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategyInfo.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ComboBox;

// clsStrategyInfo
constexpr int32_t kAnalysisPeriod = 6, kKeyBase = 9, kKeyComparison = 10;

// Every test starts from the same state: a long-term strategy from the template whose two keys
// name a base and a comparison early-age strategy, and results that hold no values yet. A test
// then adds its own points, lifetimes and choices to the results and calls bind(), which loads the
// page and connects it to them. Points are a quarter of a year apart, so point i stands for i / 4
// years. Status and progress reports are read back from hosts.popUp.calls.
class AnalysisLTJPCPForm : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // Fixes 15 twips to the pixel, the factor that the sizes and mouse positions below are
        // written with.
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        longTerm = strategy("KV3ST3");
        analysis = std::dynamic_pointer_cast<kv3dom::clsAnalysisLTJPCP>(longTerm->analysisLTJPCP());
        ASSERT_NE(analysis, nullptr);
        // The key of the added strategy is only known at run time, so it is kept for the tests
        // that change or clear the keys.
        comparisonKey = addStrategyLike("KV3ST2")->sKey();
        strategy("KV3ST2")->SetPropValue(kv3dom::sTitle, Variant("Base JPCP"));
        strategy(comparisonKey)->SetPropValue(kv3dom::sTitle, Variant("Thicker JPCP"));
        setKeys("KV3ST2", comparisonKey);
        // The period comes before InitData: 20 years of four points each, plus the point at year
        // 0, are the 81 points of a series.
        setPeriod(20);
        analysis->InitData();  // 81 holes in every series
    }
    void setKeys(const std::string& base, const std::string& comparison) const {
        longTerm->strategyInfo()->SetPropValue(kKeyBase, Variant(base));
        longTerm->strategyInfo()->SetPropValue(kKeyComparison, Variant(comparison));
    }
    void setPeriod(int years) const {
        longTerm->strategyInfo()->SetPropValue(kAnalysisPeriod, Variant(std::to_string(years)));
    }
    // The view's order: the chart to the results, the strategies, then the results.
    void bind(frm_AnalysisLTJPCP& page) const {
        // A page is loaded once only; a page that is already loaded is just sized and connected.
        if (!page.isLoaded()) page.Load();
        // The size is given in twips and makes 551 by 433 pixels.
        page.resize(8268 / 15, 6504 / 15);
        analysis->Chart(std::static_pointer_cast<platform::automation::Dispatch>(page.chartAnalysis()->chart()));
        page.setColStrategies(project->colStrategies());
        page.setClsAnalysisLTJPCP(analysis);
    }
    // A value of both runs at one point of a distress (its base series id).
    void point(int32_t series, int32_t index, float base, float comparison) const {
        // The comparison run keeps its values under the base series id plus kComparisonOffset, so
        // one call fills both runs at the same index.
        analysis->AddPoint(series, index, base);
        analysis->AddPoint(series + kv3dom::kComparisonOffset, index, comparison);
    }
    std::string cell(int r, int c) const { return form.grdAnalysis().flex().TextMatrix(r, c); }
    // CellFontBold describes the grid's current cell, so this moves the current row and column,
    // although the method is const.
    bool bold(int r, int c) const {
        auto& flex = form.grdAnalysis().flex();
        flex.SetRow(r);
        flex.SetCol(c);
        return flex.CellFontBold();
    }
    std::string caption(const char* name, int index) const {
        return form.control<QLabel>(name, index)->text().toStdString();
    }
    // The unit texts are read one below the unit number: unit 1 is entry 0.
    static std::string unitText(int32_t unit) { return kv3dom::sharedState().definitions->sUnitText(unit - 1); }
    // Selects the item of a combo with that ItemData (as the user does).
    void choose(const char* combo, int32_t data) {
        auto* c = form.control<ComboBox>(combo);
        // The items are matched by their data, not their position. If no item has that data the
        // selection stays as it was and no event follows.
        for (int i = 0; i < c->count(); ++i)
            if (c->itemDataAt(i) == data) c->setCurrentIndex(i);
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can only match at the start, so this counts the calls that begin
        // with the prefix.
        for (const std::string& call : hosts.popUp.calls) n += call.rfind(prefix, 0) == 0;
        return n;
    }
    // A mouse move onto point (x, y) of the chart's first group.
    void moveTo(double x, double y, double offsetPixels = 0) {
        // The chart answers in pixels while the mouse handler takes twips, hence the factor 15 on
        // the next line.
        const QPointF pixel = form.chartAnalysis()->chart()->group(1).toPixel(QPointF(x, y));
        form.chartAnalysis_MouseMove(0, 0, (pixel.x() + offsetPixels) * 15, pixel.y() * 15);
    }

    std::shared_ptr<kv3dom::clsStrategy> longTerm;
    std::shared_ptr<kv3dom::clsAnalysisLTJPCP> analysis;
    std::string comparisonKey;
    // Declared last, so the page is destroyed before the fixture lets go of the strategy and the
    // results.
    frm_AnalysisLTJPCP form;
};

TEST_F(AnalysisLTJPCPForm, TheGridShowsBothValuesAtTheLifetimesPoint) {
    // 2.125 years is point 8.5, which rounds to the even 8; 2.375 years is 9.5, rounded to 10.
    analysis->SetPropValue(kv3dom::ltFaultingYear, Variant("2.125"));
    analysis->SetPropValue(kv3dom::ltTransverseCrackingYear, Variant("2.375"));
    // Point 8 holds the expected faulting values and point 9 the wrong ones: rounding 8.5 upwards
    // would show 0.50 and 0.40. For cracking, point 9 holds the wrong values again, which cutting
    // 9.5 down would show.
    point(kv3dom::ltYDataFaulting1, 8, 0.05f, 0.04f);
    point(kv3dom::ltYDataFaulting1, 9, 0.5f, 0.4f);
    point(kv3dom::ltYDataTransverseCracking1, 9, 1.0f, 1.0f);
    point(kv3dom::ltYDataTransverseCracking1, 10, 12.5f, 10.0f);
    bind(form);
    const auto& grid = form.grdAnalysis();
    // One header row and six distress rows. A distress stands in the row one below its base series
    // id, so transverse cracking, series 4, is in row 3.
    ASSERT_EQ(grid.Rows(), 7);
    ASSERT_EQ(grid.Cols(), 7);
    // Row 2 and column 6 are hidden by a zero size but still exist. The percentage in column 6 is
    // filled and checked below all the same.
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_EQ(grid.ColWidth(6), 0);
    const char* headers[] = {"Distress", "Unit", "Lifetime (years)", "Base", "Comparison", "Change", "Change (%)"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(cell(0, c), headers[c]);
    for (int c = 1; c < 7; ++c) EXPECT_FALSE(grid.ColAllowEdit(c)) << c;
    const char* titles[] = {"Joint Faulting",        "",           "Transverse Cracking",
                            "Longitudinal Cracking", "Ride (IRI)", "Serviceability"};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(cell(r, 0), titles[r - 1]);
    EXPECT_EQ(cell(1, 1), unitText(analysis->GetPropUDT(kv3dom::ltYDataFaulting1).iUnit));
    // The text rounds the half away from zero, 2.125 to 2.13, while the point index rounds 8.5 to
    // the even 8. The two roundings must not be merged into one.
    EXPECT_EQ(cell(1, 2), "2.13");
    EXPECT_EQ(cell(1, 3), "0.05");
    EXPECT_EQ(cell(1, 4), "0.04");
    // The change is comparison minus base, 0.04 - 0.05 = -0.01, and the percentage relates it to
    // the base: -0.01 / 0.05 = -20.00.
    EXPECT_EQ(cell(1, 5), "-0.01");
    EXPECT_EQ(cell(1, 6), "-20.00");
    EXPECT_EQ(cell(3, 2), "2.38");
    EXPECT_EQ(cell(3, 3), "12.50");
    EXPECT_EQ(cell(3, 4), "10.00");
    EXPECT_EQ(cell(6, 1), "PSI");  // the serviceability index
    // A lifetime arriving during a run refills the grid.
    point(kv3dom::ltYDataLongCracking1, 4, 3.0f, 2.0f);
    // One year is point 4, whose values were added just before. Setting the lifetime is what
    // refills the row, so the points have to be there first; the change is then 2 - 3 = -1.00.
    analysis->SetPropValue(kv3dom::ltLongCrackingYear, Variant("1"));
    EXPECT_EQ(cell(4, 2), "1.00");
    EXPECT_EQ(cell(4, 5), "-1.00");
}

TEST_F(AnalysisLTJPCPForm, ChangeCellsComeFromTheShownValuesAndImprovementsAreBold) {
    // The two texts are the expected cells of columns 5 and 6; bold is expected for both cells
    // together.
    struct Case {
        int32_t series;
        float base, comparison;
        const char *change, *percent;
        bool bold;
    };
    // The value that marks a point without a result.
    constexpr float hole = -9999.0f;
    // The percentage divides by the base, so a zero base has texts of its own: "N/A" when the
    // comparison differs and "0" when both are zero. Otherwise 3.0 to 3.5 gives 0.5 / 3.0 = 16.67.
    // In the case of the shown values, 1.00 - 1.01 = -0.01 and -0.01 / 1.01 = -0.99 percent, where
    // the unrounded values would give a change of 0.00.
    const Case cases[] = {
        {kv3dom::ltYDataTransverseCracking1, 0.0f, 2.0f, "2.00", "N/A", false},
        {kv3dom::ltYDataLongCracking1, 0.0f, 0.0f, "0.00", "0", false},
        {kv3dom::ltYDataServiceability1, 3.0f, 3.5f, "0.50", "16.67", true},  // serviceability rises: better
        {kv3dom::ltYDataServiceability1, 3.5f, 3.0f, "-0.50", "-14.29", false},
        {kv3dom::ltYDataServiceability1, 3.0f, 3.0f, "0.00", "0.00", false},
        {kv3dom::ltYDataTransverseCracking1, 10.0f, 8.0f, "-2.00", "-20.00", true},  // cracking falls: better
        {kv3dom::ltYDataRideIndex1, 100.0f, 100.0f, "0.00", "0.00", false},
        // From the values as shown: 1.01 and 1.00, not 1.006 and 1.004.
        {kv3dom::ltYDataLongCracking1, 1.006f, 1.004f, "-0.01", "-0.99", true},
        // Holes stay holes: no change, not bold.
        {kv3dom::ltYDataLongCracking1, hole, 1.0f, "", "", false},
        {kv3dom::ltYDataTransverseCracking1, 5.0f, hole, "", "", false},
    };
    // With each lifetime at 0 years every row reads point 0, so a case only has to overwrite that
    // one point. The loop relies on the lifetime ids following one another.
    for (int32_t id = kv3dom::ltFaultingYear; id <= kv3dom::ltServiceabilityYear; ++id)
        analysis->SetPropValue(id, Variant("0"));
    bind(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.series) + ": " + std::to_string(c.base) + " to " + std::to_string(c.comparison));
        point(c.series, 0, c.base, c.comparison);
        // The results changed underneath the grid, and this call reads them again.
        form.ShowResults(true);
        const int row = c.series - 1;
        EXPECT_EQ(cell(row, 5), c.change);
        EXPECT_EQ(cell(row, 6), c.percent);
        EXPECT_EQ(bold(row, 5), c.bold);
        EXPECT_EQ(bold(row, 6), c.bold);
    }
    // ShowResults with False changes nothing; ClearResults empties every result cell.
    point(kv3dom::ltYDataRideIndex1, 0, 90.0f, 80.0f);
    form.ShowResults(false);
    // The row keeps the 100.00 of its case in the table, although the point now holds 90.
    EXPECT_EQ(cell(5, 3), "100.00");
    form.ClearResults();
    for (int r = 1; r <= 6; ++r)
        for (int col = 1; col <= 6; ++col) EXPECT_EQ(cell(r, col), "") << r << "," << col;
    // The distress titles in column 0 survive the clearing.
    EXPECT_EQ(cell(6, 0), "Serviceability");
}

TEST_F(AnalysisLTJPCPForm, ARunCountsItsPointsAgainstTheAnalysisPeriodReadAtEachPoint) {
    bind(form);
    // Drops what was reported while binding, so the positions in the list below count from the
    // start of the run.
    hosts.popUp.calls.clear();
    // A wrong row count makes the new layout visible: it has to bring back seven rows.
    form.grdAnalysis().SetRows(3);  // the first point of a run lays the grid out again
    // A 20-year period: six series of 81 points in each of the two runs, 972 in all.
    for (int32_t first : {kv3dom::ltYDataFaulting1, kv3dom::ltYDataFaulting2})
        for (int32_t i = 0; i <= 80; ++i)
            for (int32_t id = first; id < first + 6; ++id) analysis->AddPoint(id, i, 1.0f);
    EXPECT_EQ(form.grdAnalysis().Rows(), 7);
    ASSERT_FALSE(hosts.popUp.calls.empty());
    EXPECT_EQ(hosts.popUp.calls.front(), "status Running Analysis...");
    // The status text is sent once for the run, not with each point.
    EXPECT_EQ(count("status"), 1);
    EXPECT_EQ(count("progress"), 972);
    // Entry 0 is the status, so entry 486 is the progress of the 486th point. That is the last one
    // of the base run, 6 * 81, and exactly half of 972.
    EXPECT_EQ(hosts.popUp.calls[486], "progress " + std::to_string(486.0f / 972.0f));
    EXPECT_EQ(hosts.popUp.calls.back(), "progress 1.000000");
    // The last point sets the counter back to 0, which makes the next point the first of a new
    // run.
    EXPECT_EQ(form.xPointProgress(), 0.0f);
    // The next run starts anew; the period is read again at every point.
    hosts.popUp.calls.clear();
    // The first point is still measured against 20 years, 1 / 972. After the change to 10 years a
    // series has 41 points and a run 12 * 41 = 492, so the second point reports 2 / 492: the
    // counter goes on and only the total changes.
    analysis->AddPoint(kv3dom::ltYDataFaulting1, 0, 1.0f);
    setPeriod(10);
    analysis->AddPoint(kv3dom::ltYDataCornerCracking1, 0, 1.0f);
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"status Running Analysis...", "progress " + std::to_string(1.0f / 972.0f),
                                        "progress " + std::to_string(2.0f / 492.0f)}));
    // A cancelled run: the view resets the counter, and the next point starts a run.
    form.setXPointProgress(0);
    hosts.popUp.calls.clear();
    // The status is sent again and the count begins at 1, against the total of the 10 years still
    // set.
    analysis->AddPoint(kv3dom::ltYDataRideIndex1, 0, 1.0f);
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"status Running Analysis...", "progress " + std::to_string(1.0f / 492.0f)}));
}

TEST_F(AnalysisLTJPCPForm, OnlyANewChoiceIsWrittenAndReplottedAndOnlyValuesShowTheStrategyLegend) {
    for (int32_t i = 0; i <= 80; ++i) point(kv3dom::ltYDataTransverseCracking1, i, 1.0f + i, 2.0f + i);
    // Both choices are set before binding, so the combos have to take their selection from the
    // results.
    analysis->SetPropValue(kv3dom::ltLTPlotType, Variant(kv3dom::ltYDataFaulting1));
    analysis->SetPropValue(kv3dom::ltLTPlotType2, Variant(kv3dom::ltValues));
    bind(form);
    auto* distress = form.control<ComboBox>("cboPlotType");
    auto* method = form.control<ComboBox>("cboDataType");
    ASSERT_EQ(distress->itemDataAt(distress->currentIndex()), kv3dom::ltYDataFaulting1);
    ASSERT_EQ(method->itemDataAt(method->currentIndex()), kv3dom::ltValues);
    std::vector<std::pair<int32_t, int32_t>> written;
    // Notes just the two choice properties; other changes sent through the same signal are
    // ignored.
    auto sink = analysis->DataChange.connect([&](int32_t id, const Variant& v, const Variant&) {
        if (id == kv3dom::ltLTPlotType || id == kv3dom::ltLTPlotType2) written.emplace_back(id, v.toLong());
    });
    auto& data = *form.chartAnalysis()->chart()->group(1).Data();
    data.SetY(1, 5, 42.0);  // a replot would overwrite it
    // The events are raised without a change of item, so neither a write nor a new plot may follow
    // and the 42 stays in the chart.
    emit distress->clickEvent();
    emit method->clickEvent();
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(data.Y(1, 5), 42.0);
    // Another distress: written once, replotted, the grid laid out again.
    form.grdAnalysis().SetRows(3);
    choose("cboPlotType", kv3dom::ltYDataTransverseCracking1);
    EXPECT_EQ(written, (std::vector<std::pair<int32_t, int32_t>>{{kv3dom::ltLTPlotType, 4}}));
    // Chart points count from 1, so chart point 5 is result point 4, with the base value 1 + 4 =
    // 5.
    EXPECT_EQ(data.Y(1, 5), 5.0);
    EXPECT_EQ(form.grdAnalysis().Rows(), 7);
    EXPECT_TRUE(form.writeBackEnabled());
    // The strategy legend shows with the values only; the threshold's legend always.
    auto shown = [&](const char* name, int index) { return !form.controlWidget(name, index)->isHidden(); };
    // The page starts on the values, so beginning with the change makes each step a real choice.
    // Ending on the values checks that the legend comes back.
    for (int32_t m : {kv3dom::ltChange, kv3dom::ltChangePercent, kv3dom::ltValues}) {
        choose("cboDataType", m);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shown("Shape1", i), m == kv3dom::ltValues) << m;
            EXPECT_EQ(shown("Label1", i), m == kv3dom::ltValues) << m;
        }
        EXPECT_TRUE(shown("Label1", 2));
        EXPECT_TRUE(shown("Image1", -1));
    }
    // The object's own change of the plot method selects the item and hides the legend too.
    analysis->SetPropValue(kv3dom::ltLTPlotType2, Variant(kv3dom::ltChange));
    // The combo follows a change made in the results, not only one made by the user.
    EXPECT_EQ(method->itemDataAt(method->currentIndex()), kv3dom::ltChange);
    EXPECT_FALSE(shown("Shape1", 0));
}

TEST_F(AnalysisLTJPCPForm, TheTipNamesTheStrategyOrTheAxisAndItsSuffixFollowsThePlotMethod) {
    for (int32_t i = 0; i <= 80; ++i) {
        // The two runs differ at 5 years, so a tip taken from the wrong curve shows: 0.20 against
        // 0.10 for faulting, and 30 against 25 for cracking.
        point(kv3dom::ltYDataFaulting1, i, 0.01f * static_cast<float>(i), 0.005f * static_cast<float>(i));
        point(kv3dom::ltYDataTransverseCracking1, i, 10.0f + i, 5.0f + i);
    }
    bind(form);
    form.show();
    struct Case {
        int32_t distress, method, series;
        const char* suffix;  // after the y value; "unit": the row's unit text
    };
    const Case cases[] = {
        {kv3dom::ltYDataTransverseCracking1, kv3dom::ltValues, 1, "unit"},
        {kv3dom::ltYDataTransverseCracking1, kv3dom::ltValues, 2, "unit"},
        {kv3dom::ltYDataTransverseCracking1, kv3dom::ltChange, 1, ""},  // cracking change: no unit
        {kv3dom::ltYDataFaulting1, kv3dom::ltChange, 1, "unit"},
        {kv3dom::ltYDataFaulting1, kv3dom::ltChangePercent, 1, " %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distress) + " " + std::to_string(c.method) + " " + std::to_string(c.series));
        choose("cboPlotType", c.distress);
        choose("cboDataType", c.method);
        const auto& chart = *form.chartAnalysis()->chart();
        // Five years is result point 20, which is chart point 21.
        const double y = chart.group(1).Data()->Y(c.series, 21);  // 5 years
        moveTo(5.0, y);
        ASSERT_NE(form.tip(), nullptr);
        // With the values plotted there is a curve for each strategy, so the title is the chart's
        // header followed by that strategy's legend caption. With a change there is one curve, and
        // the title is that of the y axis.
        const std::string title = c.method == kv3dom::ltValues
                                      ? chart.Header()->Text() + caption("Label1", c.series - 1)
                                      : chart.axis(platform::chart::AxisId::Y).Title()->Text();
        EXPECT_EQ(form.tip()->sTitle(), title);
        const std::string suffix =
            std::string(c.suffix) == "unit" ? " " + cell(c.distress - 1, 1) : std::string(c.suffix);
        // The base cracking values, for example, give "5.00 years", a line break and "30.00" with
        // the unit text from the distress's grid row.
        EXPECT_EQ(form.tip()->sTipText(), "5.00 years\r\n" + platform::automation::Format(Variant(y), "0.00") + suffix);
    }
    // More than 5 pixels from every point: the text is emptied.
    const auto& group = form.chartAnalysis()->chart()->group(1);
    moveTo(5.0, group.Data()->Y(1, 21) + 1000.0);
    // The tip object stays in place; only its text goes.
    EXPECT_EQ(form.tip()->sTipText(), "");
}

TEST_F(AnalysisLTJPCPForm, TheLegendNamesBothStrategiesOnlyWhenBothKeysAreSet) {
    // The base key is empty while the comparison key is valid, and still neither caption gets a
    // name.
    setKeys("", comparisonKey);
    bind(form);
    EXPECT_EQ(caption("Label1", 0), "Base Strategy - ");
    EXPECT_EQ(caption("Label1", 1), "Comparison Strategy - ");
    setKeys("KV3ST2", comparisonKey);
    // Clearing the results also renews the legend, so a changed key shows without binding again.
    form.ClearResults();
    EXPECT_EQ(caption("Label1", 0), "Base Strategy - Base JPCP");
    EXPECT_EQ(caption("Label1", 1), "Comparison Strategy - Thicker JPCP");
    // The label has to be wide enough for its longer caption, or the title would be cut off.
    EXPECT_GE(form.control<QLabel>("Label1", 1)->width(), form.control<QLabel>("Label1", 1)->sizeHint().width());
    setKeys("KV3ST2", "");
    form.ClearResults();
    // With a key missing the captions are left alone, so the earlier title remains.
    EXPECT_EQ(caption("Label1", 1), "Comparison Strategy - Thicker JPCP");
}

TEST_F(AnalysisLTJPCPForm, AKeyOfADeletedStrategyGivesAnEmptyTitleAndTheResultsStillShow) {
    point(kv3dom::ltYDataFaulting1, 0, 0.05f, 0.04f);
    analysis->SetPropValue(kv3dom::ltFaultingYear, Variant("0"));
    // The strategy goes but its key stays in the long-term inputs. Unlike an empty key, this
    // leaves the comparison caption with its title.
    project->colStrategies()->Remove(Variant("KV3ST2"));
    bind(form);
    EXPECT_EQ(caption("Label1", 0), "Base Strategy - ");
    EXPECT_EQ(caption("Label1", 1), "Comparison Strategy - Thicker JPCP");
    // The values come from the long-term results, not from the removed strategy.
    EXPECT_EQ(cell(1, 3), "0.05");
    EXPECT_EQ(cell(1, 4), "0.04");
}

// A page whose tip window cannot be made.
class PageWithoutTip : public frm_AnalysisLTJPCP {
protected:
    std::shared_ptr<ovutillib::clsOVTooltip> createTip(QWidget&) override { return nullptr; }
};

TEST_F(AnalysisLTJPCPForm, WithoutATipTheChartStillWorks) {
    // At 5 years the base value is 0.01 * 20 = 0.2, the point the mouse is moved onto below.
    for (int32_t i = 0; i <= 80; ++i) point(kv3dom::ltYDataFaulting1, i, 0.01f * static_cast<float>(i), 0.0f);
    PageWithoutTip page;
    bind(page);
    page.show();
    const auto& log = kv3dom::sharedState().eventLog;
    ASSERT_NE(log, nullptr);
    // Taken before the resize and the mouse move, so an event logged by either of them would show
    // as a higher count.
    const int32_t logged = log->colEvents()->Count();
    EXPECT_EQ(page.tip(), nullptr);
    page.resize(9000 / 15, 7000 / 15);
    const QPointF pixel = page.chartAnalysis()->chart()->group(1).toPixel(QPointF(5.0, 0.2));
    page.chartAnalysis_MouseMove(0, 0, pixel.x() * 15, pixel.y() * 15);
    EXPECT_EQ(log->colEvents()->Count(), logged);
    // The chart has to be wider than 524 pixels after the page grew to 600, so the layout still
    // follows the size.
    EXPECT_GT(page.chartAnalysis()->width(), 7872 / 15);
    EXPECT_EQ(page.grdAnalysis().flex().TextMatrix(1, 0), "Joint Faulting");
}

}  // namespace
}  // namespace kestravo3
