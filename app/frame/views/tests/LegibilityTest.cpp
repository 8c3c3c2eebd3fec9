// Every page of the program legible: the project pages, each input, result and comparison page
// of an early-age JPCP, an early-life CRCP and a long-term JPCP strategy with results and of a
// comparison of each project, shown in the real main window by clicking its node, with no
// caption, label, heading, shown item, grid cell or chart text cut and no control or text
// covering another's text. Run at the forms' design font and at 14 pt; the same test runs again
// with the fonts at 144 dpi (its own CTest entry). The long-term result page also names the unit
// of every value and axis in US units and in metric.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/tests/WalkThroughFixture.h"
#include "app/views/design/ChildForm.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "controls/grid/tests/GridLegibility.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/chart/tests/ChartLegibility.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3::testing {
namespace {

// A page's problems; the main window scrolls a page up to its minimum size.
std::vector<std::string> problemsOf(IGUIForm& form) {
    platform::forms::testing::Legibility check;
    check.drawers.push_back(OVIGrid::testing::checkGridCells);
    check.drawers.push_back(platform::chart::testing::checkChartTexts);
    check.rootRoom = QSize(platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinWidth()))),
                           platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinHeight()))));
    return platform::forms::testing::illegibleTexts(*form.formWindow(), check);
}

class Kv3LegibilityTest : public Kv3AreaWalkTest {
protected:
    // Every page shown checked.
    void visitPage(const std::string& area, int, const std::string& key) override {
        if (!gCurrentForm || !gCurrentForm->formWindow()) return;
        for (const std::string& p : problemsOf(*gCurrentForm))
            ADD_FAILURE() << area << " " << key << " at " << GetParam() << " pt: " << p;
    }
};

TEST_P(Kv3LegibilityTest, TheEarlyAgeJPCPProjectStrategyAfterARunAndComparison) { walkEarlyAgeJPCPAfterARun(); }

TEST_P(Kv3LegibilityTest, TheEarlyLifeCRCPProjectStrategyAndComparisonWithResults) { walkEarlyLifeCRCPWithResults(); }

TEST_P(Kv3LegibilityTest, TheLongTermStrategy) { walkLongTerm(); }

TEST_P(Kv3LegibilityTest, TheLongTermProjectStrategyAndComparisonWithResults) { walkLongTermWithResults(); }

// The long-term result page of the analysed fixture in both unit systems: its grid's units and
// values and its chart's axes for every distress, first in US units, then after the faulting
// and ride thresholds are switched to metric with the mouse on the Distress page and the
// strategy is run again (F5); the metric series are the US ones converted, and the page stays
// legible.
TEST_P(Kv3LegibilityTest, TheLongTermResultPageNamesItsUnitsInBothSystems) {
    openFixture("longterm-analysed.kv3");
    showLongTermStrategies();
    struct Row {
        int row;
        int32_t series;
        double low, high;  // physical range of the values, in the system's units
    };
    struct System {
        const char* name;
        const char *faulting, *ride;
        Row rows[5];
    };
    const System systems[] = {
        {"US", "in", "in/mi", {{1, kv3dom::ltYDataFaulting1, 0, 1}, {3, kv3dom::ltYDataTransverseCracking1, 0, 100},
                               {4, kv3dom::ltYDataLongCracking1, 0, 100}, {5, kv3dom::ltYDataRideIndex1, 30, 500},
                               {6, kv3dom::ltYDataServiceability1, 0, 5}}},
        {"metric", "mm", "m/km", {{1, kv3dom::ltYDataFaulting1, 0, 25.4}, {3, kv3dom::ltYDataTransverseCracking1, 0, 100},
                                  {4, kv3dom::ltYDataLongCracking1, 0, 100}, {5, kv3dom::ltYDataRideIndex1, 0.47, 7.9},
                                  {6, kv3dom::ltYDataServiceability1, 0, 5}}},
    };
    std::map<int32_t, std::vector<float>> usSeries;
    for (const System& u : systems) {
        SCOPED_TRACE(u.name);
        if (std::string(u.name) == "metric") {
            // Distress page: the two thresholds' unit lists opened and the metric unit picked.
            clickNode("distress");
            auto* distress = dynamic_cast<ChildForm*>(gCurrentForm);
            ASSERT_NE(distress, nullptr);
            for (const auto& [index, unit] : {std::pair{1, u.faulting}, std::pair{2, u.ride}}) {
                const auto selector = distress->unitSelector("unitControls", index);
                ASSERT_NE(selector, nullptr);
                QWidget* box = selector->widget();
                const QPoint arrow = selector->arrowLabel()->geometry().center();
                QTest::mouseMove(box, QPoint(4, box->height() / 2));
                QTest::mouseMove(box, arrow);
                QTest::mouseClick(box, Qt::LeftButton, {}, arrow);
                ASSERT_TRUE(selector->isListShown()) << unit;
                int entry = -1;
                for (int i = 0; i < selector->iNumUnits(); ++i)
                    if (selector->sUnitList(static_cast<int16_t>(i)) == unit) entry = i;
                ASSERT_GE(entry, 0) << unit;
                QWidget* list = selector->list()->window();
                const QPoint at = selector->list()->mapTo(list, selector->entryLabel(entry)->geometry().center());
                QTest::mouseMove(list, at);
                QTest::mouseClick(list, Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();
                EXPECT_EQ(selector->currentUnitLabel()->text().toStdString(), unit);
            }
            // The run with its key, the main window active as after the list closed.
            gMDI->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(gMDI.get()));
            QTest::keyClick(gMDI.get(), Qt::Key_F5);
            EXPECT_EQ(gMDI->statusPanel()->text().toStdString(), "Analysis Complete");
        }
        clickNode("ltjanalysis");
        auto* page = dynamic_cast<frm_AnalysisLTJPCP*>(gCurrentForm);
        ASSERT_NE(page, nullptr);
        visitPage(std::string("ltjanalysis-") + u.name, 1, "ltjanalysis");
        const auto& analysis = *page->clsAnalysisLTJPCP();
        auto text = [page](int row, int col) { return page->grdAnalysis().flex().TextMatrix(row, col); };
        const double period = 20;
        const std::string units[] = {u.faulting, "%", "%", u.ride, "PSI"};
        for (std::size_t i = 0; i < std::size(u.rows); ++i) {
            const Row& r = u.rows[i];
            SCOPED_TRACE(r.row);
            EXPECT_EQ(text(r.row, 1), units[i]);
            const double lifetime = std::stod(text(r.row, 2));
            EXPECT_GE(lifetime, 0);
            EXPECT_LE(lifetime, period);
            for (int col : {3, 4}) {
                const double v = std::stod(text(r.row, col));
                EXPECT_GE(v, r.low) << col;
                EXPECT_LE(v, r.high) << col;
            }
            // The whole series: in metric, the US one converted.
            std::vector<float> series;
            for (int32_t k = 0; k < analysis.GetArrayUDT(r.series).iNumElements; ++k)
                series.push_back(analysis.GetPropValue(r.series, k).toSingle());
            ASSERT_EQ(series.size(), 81u);
            if (std::string(u.name) == "US") {
                usSeries[r.series] = series;
                continue;
            }
            const double factor = r.series == kv3dom::ltYDataFaulting1 ? 25.4 : r.series == kv3dom::ltYDataRideIndex1 ? 0.0254 / 1.609344 : 1.0;
            // Both series are kept to four decimals: half a unit of the last one in each.
            const double rounding = 0.5e-4 * (factor + 1) * 1.01;
            for (std::size_t k = 0; k < series.size(); ++k)
                EXPECT_NEAR(series[k], usSeries[r.series][k] * factor, rounding + 1e-6 * std::fabs(series[k])) << k;
        }
        // Every distress chosen with the keys: the y axis names its unit, the x axis the years.
        auto* distresses = page->control<platform::forms::ComboBox>("cboPlotType");
        const std::string yTitles[] = {std::string("Joint faulting Values (") + u.faulting + ")", "Transverse cracking Values (%)",
                                       "Longitudinal cracking Values (%)", std::string("IRI (") + u.ride + ")",
                                       "PSI Values (PSI)"};
        ASSERT_EQ(distresses->count(), 5);
        distresses->setFocus();
        QTest::keyClick(distresses, Qt::Key_Home);
        for (int i = 0; i < 5; ++i) {
            if (i > 0) QTest::keyClick(distresses, Qt::Key_Down);
            QCoreApplication::processEvents();
            const platform::chart::Chart& chart = *page->chartAnalysis()->chart();
            EXPECT_EQ(chart.axis(platform::chart::AxisId::Y).Title()->Text(), yTitles[i]) << i;
            EXPECT_EQ(chart.axis(platform::chart::AxisId::X).Title()->Text(), "Pavement Life (years)");
            visitPage(std::string("ltjanalysis-") + u.name, 2 + i, "ltjanalysis");
        }
    }
}

// The build names the run by its dots per inch (OV_LEGIBILITY_RUN).
INSTANTIATE_TEST_SUITE_P(OV_LEGIBILITY_RUN, Kv3LegibilityTest, ::testing::ValuesIn(platform::forms::testing::legibilityFontPoints(8)));

}  // namespace
}  // namespace kestravo3::testing
