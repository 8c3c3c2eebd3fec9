// The early-life CRCP analysis page bound to the template's CRCP strategy: summary and
// distribution grids, class bounds, periods, plot types, units, progress, the hint, pictures.
#include <QPushButton>
#include <QTest>

#include <array>

#include "ResultFormTestSupport.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "controls/grid/tests/GridLegibility.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/tests/QtTestApp.h"
#include "model/core/SharedState.h"
#include "app/views/results/frm_AnalysisEACRCP.h"
#include "model/results/ResultSupport.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"

namespace kestravo3 {
namespace {

using kv3dom::Variant;
using platform::forms::OptionButton;

// Results of the template's CRCP strategy that record every unit switch asked of them, in the
// order asked: "<period> SetUnit <id> <unit> <convert>", "results SetUnit ...", "results SetXUnit
// <unit>". The switches are then made as usual.
class RecordingResults : public kv3dom::clsAnalysisEACRCP {
public:
    // Stands in for one period's results and notes each unit switch before making it, so the
    // values still change as they would without the recording.
    class Period : public kv3dom::clsAnalysisEACRCPData {
    public:
        Period(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
        void SetUnit(int32_t id, int32_t unit, bool convert) override {
            calls_.push_back(name_ + " SetUnit " + std::to_string(id) + " " + std::to_string(unit) + " " +
                             (convert ? "1" : "0"));
            clsAnalysisEACRCPData::SetUnit(id, unit, convert);
        }

    private:
        std::string name_;
        // Refers to the list of the enclosing results, so periods and results write into one
        // sequence. A period must not be used after those results are gone.
        std::vector<std::string>& calls_;
    };

    // Loaded from the template's element of the CRCP strategy, as the project loads it.
    explicit RecordingResults(const platform::xml::Node& strategy) {
        // The path is relative to the strategy's element; the periods' elements lie inside this
        // one.
        const std::string own = "Class[@sName='clsAnalysisEACRCP']";
        LoadPropertyNodes(strategy.selectNodes(own + "/Property"), true);
        // Period index i belongs to the element with iID i + 1, so index 0 reads iID 1.
        for (int32_t i = 0; i < 5; ++i) {
            periods_[static_cast<std::size_t>(i)] = std::make_shared<Period>(std::to_string(i), calls);
            const std::string set =
                own + "/Class[(@sName='clsAnalysisEACRCPData') and (@iID=" + std::to_string(i + 1) + ")]/Property";
            // Each element is loaded twice: into the recording period and into the base class's
            // own period, reached by the qualified call that bypasses the override below. Both
            // sets then hold the same values, whichever one is read.
            for (const auto& target : {std::static_pointer_cast<kv3dom::clsAnalysisEACRCPData>(periods_[i]),
                                       clsAnalysisEACRCP::clsAnalysisEACRCPDataAt(i)})
                target->LoadPropertyNodes(strategy.selectNodes(set), true);
        }
    }
    // Hands out the recording periods in place of the base class's. An index outside 0 to 4
    // throws, as at() checks the range.
    std::shared_ptr<kv3dom::clsAnalysisEACRCPData> clsAnalysisEACRCPDataAt(int32_t i) const override {
        return periods_.at(static_cast<std::size_t>(i));
    }
    void SetUnit(int32_t id, int32_t unit, bool convert) override {
        calls.push_back("results SetUnit " + std::to_string(id) + " " + std::to_string(unit) + " " +
                        (convert ? "1" : "0"));
        clsAnalysisEACRCP::SetUnit(id, unit, convert);
    }
    void SetXUnit(int32_t unit) override {
        // Noted before the base class acts, so any recorded call made from inside it would come
        // later in the list.
        calls.push_back("results SetXUnit " + std::to_string(unit));
        clsAnalysisEACRCP::SetXUnit(unit);
    }

    // Declared ahead of periods_, so it exists before the periods that refer to it and is
    // destroyed after them.
    std::vector<std::string> calls;

private:
    std::array<std::shared_ptr<Period>, 5> periods_;
};

// The installed template with the program's definitions (the period list, the unit texts).
class AnalysisEACRCPFormTest : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // The tests turn chart pixels into the twips that chartAnalysis_MouseMove takes by
        // multiplying by 15, which holds only with this setting.
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        crcp = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(
            project->colStrategies()->Item(Variant("KV3ST1"))->analysisEACRCP());
        // A fatal failure in SetUp keeps the test body from running, so the tests use crcp without
        // testing it again.
        ASSERT_NE(crcp, nullptr);
    }
    // The view's binding: the page's chart to the results, then the results.
    void bindForm(const std::shared_ptr<kv3dom::clsAnalysisEACRCP>& results = nullptr) { bindPage(form, results); }
    // Also serves tests that make a page of their own. Without results it binds the template's,
    // held in crcp.
    void bindPage(frm_AnalysisEACRCP& page, const std::shared_ptr<kv3dom::clsAnalysisEACRCP>& results = nullptr) {
        page.Load();
        // At the design font 8592 by 6516 twips come to 572 by 434 pixels, with the fractions
        // dropped.
        page.resize(page.scaled(8592) / 15, page.scaled(6516) / 15);
        const auto& bound = results ? results : crcp;
        bound->Chart(std::static_pointer_cast<platform::automation::Dispatch>(page.chartAnalysis()->chart()));
        page.SetAnalysis(bound);
    }
    // The unit of the class centres of every period, nothing converted (2 feet, 7 metres).
    void xUnit(int32_t unit) const {
        // Without conversion only the unit's label changes and the numbers stay. Tests call this
        // before classes(), whose values arrive in feet and are kept in the period's unit.
        for (int32_t p = 0; p < 5; ++p) crcp->clsAnalysisEACRCPDataAt(p)->SetUnit(kv3dom::crcpXData, unit, false);
    }
    // Crack-spacing classes of the shown period (x centres, incremental and cumulative percent).
    void classes(const std::vector<float>& x) const {
        // The stored period counts from 1 and the data sets from 0. Only the shown period receives
        // classes; the other four are left alone.
        const auto set = crcp->clsAnalysisEACRCPDataAt(crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong() - 1);
        std::vector<float> inc(x.size(), 10.0f), cum(x.size());
        // Every class has 10 percent, so three classes accumulate to 10, 20 and 30. Tests read the
        // expected percentages off a class's position.
        for (std::size_t i = 0; i < x.size(); ++i) cum[i] = 10.0f * static_cast<float>(i + 1);
        for (auto [id, values] :
             {std::pair{kv3dom::crcpXData, x}, std::pair{kv3dom::crcpYDataIncrementalCrackSpacing, inc},
              std::pair{kv3dom::crcpYDataCumulativeCrackSpacing, cum}}) {
            Variant v = kv3dom::results::singleVector(values);
            set->SetDataArray(id, v);
        }
    }
    std::string summary(int r, int c) const { return form.grdSummary().flex().TextMatrix(r, c); }
    std::string distribution(int r, int c) const { return form.grdDistribution().flex().TextMatrix(r, c); }
    std::shared_ptr<kv3dom::clsAnalysisEACRCP> crcp;
    frm_AnalysisEACRCP form;
};

// Centres 1.0 and 1.5 lie half a foot apart, so the first class reaches a quarter foot to either
// side: 0.75 to 1.25. The second row shows 10.00 as an incremental share or 20.00 as a cumulative
// one, depending on the plot type the page opens with.
TEST_F(AnalysisEACRCPFormTest, ClassBoundsInFeetAndAFinishedRunRefillsBothGrids) {
    xUnit(2);
    bindForm();
    EXPECT_EQ(summary(0, 2), "Value");
    EXPECT_EQ(summary(2, 0), "Crack Spacing Standard Deviation");
    EXPECT_EQ(summary(2, 1), "N/A");
    classes({1.0f, 1.5f});
    crcp->UpdateProgress(50);
    EXPECT_EQ(form.grdDistribution().Rows(), 1);  // below 100 nothing changes
    crcp->UpdateProgress(100);
    // One heading row and two classes; the assertion is fatal because the cells read next exist
    // only with these rows.
    ASSERT_EQ(form.grdDistribution().Rows(), 3);
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (ft)");
    EXPECT_EQ(distribution(1, 0), "0.75 to 1.25");
    EXPECT_EQ(distribution(2, 1), form.control<OptionButton>("optPlotType", 0)->value() ? "10.00" : "20.00");
    // Without results: values empty, limits kept, distribution cut to its heading.
    form.FillSummary();
    EXPECT_EQ(summary(1, 2), "");
    EXPECT_EQ(summary(5, 1), "N/A");
    EXPECT_EQ(form.grdDistribution().Rows(), 1);
}

// The classes of a run as the run hands them over, into every period of results whose class
// centres have no unit yet (the installed template's): the finished run, another period and
// the other plot type chosen by the user, and the switch to metric log nothing; the classes are
// in feet and the switch converts them.
TEST_F(AnalysisEACRCPFormTest, ARunsClassesWithoutAUnitShowInFeetAndTheHandlersLogNothing) {
    // The event log is shared by the whole process. An empty one takes its place for this test,
    // and the saved one is put back at the end.
    auto& log = kv3dom::sharedState().eventLog;
    const auto saved = log;
    log = std::make_shared<ovevent::clsEventLog>();
    // Classes without a unit, as files saved before the template gave them one hold them.
    xUnit(0);
    ASSERT_EQ(crcp->clsAnalysisEACRCPDataAt(0)->GetPropUDT(kv3dom::crcpXData).iUnit, 0);
    bindForm();
    form.show();
    // Counted after the page is bound and shown, so only events from the run and the user's
    // actions can fail the test.
    const int32_t before = log->colEvents()->Count();
    for (int32_t p = 0; p < 5; ++p) {
        for (int32_t id : {kv3dom::crcpXData, kv3dom::crcpYDataIncrementalCrackSpacing,
                           kv3dom::crcpYDataCumulativeCrackSpacing}) {
            // Both percentage series get the same numbers, since this test looks only at bounds,
            // units and the log.
            Variant v = kv3dom::results::singleVector(id == kv3dom::crcpXData ? std::vector<float>{1.0f, 1.5f, 2.0f}
                                                                              : std::vector<float>{20.0f, 30.0f, 50.0f});
            crcp->clsAnalysisEACRCPDataAt(p)->SetDataArray(id, v);
        }
    }
    crcp->UpdateProgress(100);
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (ft)");
    EXPECT_EQ(distribution(1, 0), "0.75 to 1.25");
    auto* combo = form.control<platform::forms::ComboBox>("cboPlotType");
    // The key press needs a second entry to move to.
    ASSERT_GT(combo->count(), 1);
    combo->setFocus();
    // Down unless the last entry is current, then up, so the press has another period to move to
    // in either case.
    QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    auto* cumulative = form.control<OptionButton>("optPlotType", 1);
    QTest::mouseClick(cumulative, Qt::LeftButton, {}, QPoint(8, cumulative->height() / 2));
    auto* metric = form.control<OptionButton>("optUnits", 1);
    QTest::mouseClick(metric, Qt::LeftButton, {}, QPoint(8, metric->height() / 2));
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (m)");
    // The first centre is 1.0 foot, which the switch turns into 0.3048 metres. Period 0 is read
    // directly, whichever period the page shows.
    EXPECT_NEAR(crcp->clsAnalysisEACRCPDataAt(0)->GetPropValue(kv3dom::crcpXData, 0).toDouble(), 0.3048, 1e-4);
    // Events count from 1, so the first new one is before + 1. Each is reported with its source
    // and text instead of a bare count.
    for (int32_t i = before + 1; i <= log->colEvents()->Count(); ++i)
        ADD_FAILURE() << log->colEvents()->Item(i)->sSource() << ": " << log->colEvents()->Item(i)->sDescription();
    log = saved;
}

TEST_F(AnalysisEACRCPFormTest, MetricOpensInMetricAndTheSwitchConvertsEveryPeriod) {
    xUnit(7);
    // 0.30 / 0.3048 is about 0.984 feet, which is stored as 0.30 metres. A quarter foot is 0.0762
    // metres, which agrees with the bounds expected below: 0.2238 and 0.3762, shown as 0.22 and
    // 0.38.
    classes({0.30f / 0.3048f});  // the run's feet, kept in the metres shown
    bindForm();
    EXPECT_TRUE(form.control<OptionButton>("optUnits", 1)->value());
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (m)");
    EXPECT_EQ(distribution(1, 0), "0.22 to 0.38");
    form.control<OptionButton>("optUnits", 0)->click();
    // All five periods are tested, not just the shown one; the period number is added to a
    // failure's message.
    for (int32_t p = 0; p < 5; ++p) {
        EXPECT_EQ(crcp->clsAnalysisEACRCPDataAt(p)->GetPropUDT(kv3dom::crcpCrackSpacingAverage).iUnit, 2) << p;
        EXPECT_EQ(crcp->clsAnalysisEACRCPDataAt(p)->GetPropUDT(kv3dom::crcpBondDevelopmentLength).iUnit, 1) << p;
    }
    EXPECT_EQ(crcp->GetPropUDT(kv3dom::eacrcpLimitGrade).iUnit, 60);
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (ft)");
}

TEST_F(AnalysisEACRCPFormTest, ThePlotTypeIsWrittenAndTheHintOpensThePopUp) {
    bindForm();
    form.control<OptionButton>("optPlotType", 1)->click();
    // The stored plot type is not the button's index: button 1 stores 3 and button 0 stores 2.
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpPlotType).toLong(), 3);
    form.control<OptionButton>("optPlotType", 0)->click();
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpPlotType).toLong(), 2);
    // Cleared so that the exact lists below hold only what the button's click causes.
    hosts.popUp.calls.clear();
    hosts.main.calls.clear();
    form.control<QPushButton>("cmdWarnCrackWidth")->click();
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"page 112", "print 0", "busy 1", "toolbar 0", "size 6000 5250",
                                        "caption Crack Width Prediction", "show", "busy 0"}));
    EXPECT_EQ(hosts.main.calls, std::vector<std::string>{"enabled 0"});
}

TEST_F(AnalysisEACRCPFormTest, TheUnitSwitchCallsEachPropertyOnEveryPeriodThenTheLimitsThenTheXData) {
    const auto results = std::make_shared<RecordingResults>(
        kv3dom::sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST1']"));
    results->SetParent(project->colStrategies()->Item(Variant("KV3ST1")));  // the limit lines read its geometry
    // The unit of the class centres is set through the recording periods, which also adds entries
    // to the list; each round below clears it before its click.
    for (int32_t p = 0; p < 5; ++p) results->clsAnalysisEACRCPDataAt(p)->SetUnit(kv3dom::crcpXData, 2, false);
    bindForm(results);
    // The loop begins with the switch to metric, so the page has to open in U.S. customary units
    // for that click to be a change.
    ASSERT_TRUE(form.control<OptionButton>("optUnits", 0)->value());
    // The property, its unit in each system, in the switch's order.
    struct Switch {
        int32_t id, us, metric;
    };
    // The rows stand in the order in which the calls are expected, so moving a row changes what
    // the test demands.
    constexpr Switch data[] = {{8, 1, 6}, {4, 2, 7}, {5, 2, 7}, {6, 1, 6}, {7, 60, 20}};
    constexpr Switch limits[] = {{10, 2, 7}, {13, 2, 7}, {11, 1, 6}, {12, 60, 20}};
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "to metric" : "to U.S. customary");
        std::vector<std::string> expected;
        // The property is the outer loop and the period the inner one: the switch to metric starts
        // with "0 SetUnit 8 6 1", then "1 SetUnit 8 6 1". A full switch is 25 period calls, 4
        // limit calls and 1 x unit call, 30 in all.
        for (const Switch& d : data)
            for (int32_t p = 0; p < 5; ++p)
                expected.push_back(std::to_string(p) + " SetUnit " + std::to_string(d.id) + " " +
                                   std::to_string(metric ? d.metric : d.us) + " 1");
        for (const Switch& l : limits)
            expected.push_back("results SetUnit " + std::to_string(l.id) + " " +
                               std::to_string(metric ? l.metric : l.us) + " 1");
        expected.push_back(std::string("results SetXUnit ") + (metric ? "7" : "2"));
        results->calls.clear();
        form.control<OptionButton>("optUnits", metric ? 1 : 0)->click();
        // Comparing whole lists makes a missing, an extra or a misplaced call fail alike.
        EXPECT_EQ(results->calls, expected);
        EXPECT_EQ(distribution(0, 0), metric ? "Crack Spacing (m)" : "Crack Spacing (ft)");
    }
}

TEST_F(AnalysisEACRCPFormTest, OnlyAnotherPeriodIsWritten) {
    bindForm();
    auto* combo = form.control<platform::forms::ComboBox>("cboPlotType");
    // Refilled with five known entries, so that index p - 1 stands for period p whatever the list
    // held before.
    combo->clear();
    for (int32_t p = 1; p <= 5; ++p) combo->addItemWithData(QString("Period %1").arg(p), p);
    std::vector<int32_t> written;
    // Other properties may change along with the period; only writes of the period itself are
    // collected.
    auto sink = crcp->DataChange.connect([&](int32_t id, const Variant& v, const Variant&) {
        if (id == kv3dom::eacrcpCRCPTimePeriod) written.push_back(v.toLong());
    });
    // Read only now, because a Qt combo box makes its first added item current, and refilling it
    // may already have chosen a period.
    const int32_t stored = crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong();
    combo->setCurrentIndex(stored - 1);  // the stored period: nothing is written
    // The next period, or 1 after 5, so it stays in the list and differs from the stored one.
    const int32_t other = stored == 5 ? 1 : stored + 1;
    combo->setCurrentIndex(other - 1);
    EXPECT_EQ(written, std::vector<int32_t>{other});
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong(), other);
}

// What a run leaves: a value in every summary row of every period, and five classes.
void fillSummaries(const kv3dom::clsAnalysisEACRCP& results) {
    const std::pair<int32_t, const char*> values[] = {{kv3dom::crcpCrackSpacingAverage, "4.52"},
                                                      {kv3dom::crcpCrackSpacingSD, "1501.00"},
                                                      {kv3dom::crcpCrackWidthAverage, "0.021"},
                                                      {kv3dom::crcpMaxSteelStress, "48.7"},
                                                      {kv3dom::crcpBondDevelopmentLength, "17.25"}};
    // Every period gets the same values, so the summary does not depend on which period the page
    // shows. The values are passed as text inside a Variant.
    for (int32_t p = 0; p < 5; ++p)
        for (const auto& [id, value] : values) results.clsAnalysisEACRCPDataAt(p)->SetPropValue(id, Variant(value), -1);
}

TEST_F(AnalysisEACRCPFormTest, EveryAxisAndValueShowsItsUnitInBothSystems) {
    fillSummaries(*crcp);
    classes({1.0f, 1.5f, 2.0f});
    bindForm();
    form.show();
    struct System {
        int option;
        const char* units[5];  // the summary rows' unit column
        const char* spacing;   // the distribution's heading and the x axis's title
    };
    // Metric comes first because the page opens in U.S. customary units; in this order each click
    // really switches.
    const System systems[] = {{1, {"m", "m", "cm", "MPa", "cm"}, "Crack Spacing (m)"},
                              {0, {"ft", "ft", "in", "ksi", "in"}, "Crack Spacing (ft)"}};
    // The template's results are in U.S. customary units, and the page opens in them.
    EXPECT_TRUE(form.control<OptionButton>("optUnits", 0)->value());
    for (const System& system : systems) {
        QTest::mouseClick(form.control<OptionButton>("optUnits", system.option), Qt::LeftButton);
        // Row 0 is the heading, so row r is compared with entry r - 1.
        for (int r = 1; r <= 5; ++r) EXPECT_EQ(summary(r, 4), system.units[r - 1]) << r << " " << system.option;
        EXPECT_EQ(distribution(0, 0), system.spacing);
        EXPECT_EQ(distribution(0, 1), "Frequency (%)");
        const platform::chart::Chart& chart = *form.chartAnalysis()->chart();
        // The grid's heading and the chart's axis title are held to the same text, so a switch
        // that updates just one of them fails.
        EXPECT_EQ(chart.axis(platform::chart::AxisId::X).Title()->Text(), system.spacing);
        EXPECT_EQ(chart.axis(platform::chart::AxisId::Y).Title()->Text(), "Frequency (%)");
    }
}

TEST_F(AnalysisEACRCPFormTest, WithResultsNothingIsCutAtTheDesignFontOrAtFourteenPoints) {
    for (int points : {8, 14}) {
        // Set before the page is made and undone at the end of each round. The fixture's form was
        // built earlier at another font, so the test makes a page of its own.
        platform::forms::testing::ApplicationFontPoints font(points);
        fillSummaries(*crcp);
        classes({1.0f, 1.5f, 2.0f, 2.5f, 3.0f});
        frm_AnalysisEACRCP page;
        bindPage(page);
        page.show();
        QCoreApplication::processEvents();  // the grids fit their new texts
        platform::forms::testing::Legibility check;
        check.drawers.push_back(OVIGrid::testing::checkGridCells);
        // The room is the page's minimum size in pixels, so the texts are judged by the smallest
        // page the user can have.
        check.rootRoom = QSize(platform::forms::twipsToPixels(static_cast<int>(page.xMinWidth())),
                               platform::forms::twipsToPixels(static_cast<int>(page.xMinHeight())));
        // Each cut text becomes a failure of its own that names the font size, so one run reports
        // all of them.
        for (const std::string& p : platform::forms::testing::illegibleTexts(page, check))
            ADD_FAILURE() << points << " pt: " << p;
    }
}

TEST_F(AnalysisEACRCPFormTest, ThePageDrawn) {
    // The unit comes first and the classes second, both before binding, so the page finds them in
    // place when it opens.
    xUnit(2);
    classes({1.0f, 1.5f, 2.0f, 2.5f, 3.0f});
    bindForm();
    form.show();
    testing::saveFormPicture(form, "frm_AnalysisEACRCP.png");
}

TEST_F(AnalysisEACRCPFormTest, AtFourteenPointsWithTheTipOfABar) {
    platform::forms::testing::ApplicationFontPoints big(14);
    xUnit(2);
    classes({1.0f, 1.5f, 2.0f, 2.5f, 3.0f});
    frm_AnalysisEACRCP page;  // made at the larger font, as the program makes its pages
    bindPage(page);
    // Makes sure the larger font really reached the page; otherwise the tip and the pictures would
    // be those of the design size.
    EXPECT_GT(page.fontScale(), 1.2);
    page.show();
    page.control<OptionButton>("optPlotType", 1)->click();  // cumulative: 10 % to 50 %
    auto& group = page.chartAnalysis()->chart()->group(1);
    // The centre 2.0 is the third class, whose cumulative share is 30 percent, so this is the top
    // of its bar. The chart gives the pixel and the handler takes twips, hence the factor 15
    // below.
    const QPointF pixel = group.toPixel(QPointF(2.0, 30.0));
    page.chartAnalysis_MouseMove(0, 0, pixel.x() * 15, pixel.y() * 15);
    // Fatal, because the next lines read the tip through this pointer.
    ASSERT_NE(page.tip(), nullptr);
    EXPECT_EQ(page.tip()->sTitle(), "Cumulative Crack Spacing");
    EXPECT_EQ(page.tip()->sTipText(), "2.00 ft\r\n30.00 %");
    testing::saveFormPicture(page, "frm_AnalysisEACRCP_14pt.png");
    // The tip's window may be absent; then only its picture is left out and the test still passes.
    if (QWidget* tipWindow = page.tip()->tipWindow()) {
        tipWindow->show();
        testing::saveFormPicture(*tipWindow, "frm_AnalysisEACRCP_tip.png");
    }
}

}  // namespace
}  // namespace kestravo3
