// The early-age JPCP analysis page bound to a template strategy's results: run progress, the
// result grid, labels, the unit option and the chart tooltip, and a picture of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStyle>

#include "ResultFormTestSupport.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/results/frm_AnalysisEAJPCP.h"
#include "controls/grid/tests/HeadingCheck.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using kestravo3::kUnitKiloPa;
using kv3dom::Variant;
using platform::forms::CheckBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;

// Each test binds a real page to the analysis supplied by the base fixture, pushes points in
// through feed or AddPoint, and then reads what the page shows in its grid, boxes and tip. Calls
// to the pop-up host are recorded, so run progress can be checked as strings. Tests that depend on
// an option, a unit or a label being there from the start set it before binding.
class AnalysisEAJPCPFormTest : public testing::ResultFormTest {
protected:
    // The view's order: load, construction, the chart handed over, the results.
    void bindForm() {
        // Sizes are divided by 15 as integers, so 8208 by 6504 becomes 547 by 433 pixels.
        form.Load();
        form.resize(8208 / 15, 6504 / 15);
        form.setClsEAConstruction(construction());
        analysis->Chart(std::static_pointer_cast<platform::automation::Dispatch>(form.chartAnalysis()->chart()));
        form.setClsAnalysisEAJPCP(analysis);
    }
    // Row 0 holds the headings, so the value for hour h is in row h + 1.
    std::string cell(int r, int c) const { return form.grdAnalysis().flex().TextMatrix(r, c); }
    // Copies the recorded calls from index `from` onward; `from` must not exceed the number
    // recorded.
    std::vector<std::string> popUpCalls(std::size_t from = 0) const {
        return {hosts.popUp.calls.begin() + static_cast<std::ptrdiff_t>(from), hosts.popUp.calls.end()};
    }

    // As a fixture member the page is built before the test body runs, so a font changed inside a
    // test has to be set on it explicitly.
    frm_AnalysisEAJPCP form;
};

TEST_F(AnalysisEAJPCPFormTest, ARunWithDowelsCounts511PointsAndShowsTheLabelsAtTheLast) {
    setDowels(true);
    bindForm();
    feed(1);
    // The first point of a run announces the status and then the fraction done; 1/511 prints as
    // 0.001957.
    EXPECT_EQ(popUpCalls(),
              (std::vector<std::string>{"status Running Analysis...", "progress " + std::to_string(1.0f / 511)}));
    // The total is fixed at the first point of a run.
    setDowels(false);
    // 1 + 509 = 510 points, one short of the total, so the counter has not wrapped yet.
    feed(509);
    EXPECT_EQ(form.xPointProgress(), 510);
    analysis->SetPropValue(kv3dom::eajpcpWarnings, Variant(std::string("Stress reaches strength.")));
    feed(1);
    // Point 511 completes the run: the counter returns to 0 while the last progress reported is 1.
    EXPECT_EQ(form.xPointProgress(), 0);
    EXPECT_EQ(hosts.popUp.calls.back(), "progress " + std::to_string(1.0f));
    // The form is not shown here, so isVisible would be false regardless; isVisibleTo asks whether
    // the box itself is hidden within the form.
    EXPECT_TRUE(form.control<TextBox>("txtOpening")->isVisibleTo(&form) ||
                form.control<TextBox>("txtOpening")->text().isEmpty());
    // A point past the total starts a new run, now without dowels.
    const std::size_t before = hosts.popUp.calls.size();
    feed(1);
    EXPECT_EQ(popUpCalls(before),
              (std::vector<std::string>{"status Running Analysis...", "progress " + std::to_string(1.0f / 292)}));
}

TEST_F(AnalysisEAJPCPFormTest, WithoutDowelsARunIs292Points) {
    setDowels(false);
    bindForm();
    feed(291);
    EXPECT_EQ(form.xPointProgress(), 291);
    feed(1);
    EXPECT_EQ(form.xPointProgress(), 0);
    EXPECT_EQ(hosts.popUp.calls.front(), "status Running Analysis...");
}

TEST_F(AnalysisEAJPCPFormTest, TheGridShowsHoursTimesOfDayAndOneCellPerPoint) {
    bindForm();
    EXPECT_EQ(cell(0, 0), "Hour");
    EXPECT_EQ(cell(0, 2), "      PCC Strength");
    EXPECT_EQ(cell(0, 5), "      Critical Stress at Slab Bottom");
    // One heading row plus 73 hours, 0 to 72. The 292 points of a run without dowels are 4 × 73,
    // and the 511 with dowels 7 × 73.
    EXPECT_EQ(form.grdAnalysis().Rows(), 74);
    EXPECT_EQ(cell(73, 0), "72");
    // Hour 0 is 7 AM, in row 1. Row 6 is five hours later, 12 PM, and row 18 is 17 hours later, 12
    // AM.
    const std::pair<int, const char*> times[] = {{1, "7 AM"}, {6, "12 PM"}, {7, "1 PM"}, {18, "12 AM"}};
    for (const auto& [row, text] : times) EXPECT_EQ(cell(row, 1), text) << row;
    // Property 3 goes to column 3 and hour 4 to row 5, rounded to one decimal.
    analysis->AddPoint(3, 4, 123.44f);
    EXPECT_EQ(cell(5, 3), "123.4");
    // A hole stays an empty cell.
    analysis->AddPoint(4, 6, -9999.0f);
    EXPECT_EQ(cell(7, 4), "");
}

TEST_F(AnalysisEAJPCPFormTest, TheTipReadsTheGridAndRatiosOnlyARealStrength) {
    bindForm();
    // The chart's x values are then hours from 0, which the toPixel calls below rely on.
    form.control<OptionButton>("optUnitsX", 0)->setValue(true);  // elapsed time
    form.show();
    for (int32_t hour = 0; hour < 73; ++hour) {
        // Hour 0 gives 150 / 200 = 75 %. Hour 1 gets a strength of 0.5, under the limit for
        // showing a ratio.
        analysis->AddPoint(2, hour, hour == 1 ? 0.5f : 200.0f);
        analysis->AddPoint(3, hour, 150.0f);
        analysis->AddPoint(4, hour, 50.0f);
        analysis->AddPoint(5, hour, 60.0f);
    }
    auto& group = form.chartAnalysis()->chart()->group(1);
    const QPointF pixel = group.toPixel(QPointF(0.0, 200.0));
    // The handler takes positions in units of 15 to the pixel, so pixel coordinates are multiplied
    // back.
    form.chartAnalysis_MouseMove(0, 0, pixel.x() * 15, pixel.y() * 15);
    // Chart points count from 1, so hour 0 is point 1. Asking the hit test directly shows whether
    // a wrong tip comes from the position or from the text.
    const ChartHit hit = hitTestChart(*form.chartAnalysis(), pixel.x() * 15, pixel.y() * 15, 1);
    EXPECT_EQ(hit.point, 1) << hit.region << " " << pixel.x() << "," << pixel.y();
    ASSERT_NE(form.tip(), nullptr);
    EXPECT_EQ(form.tip()->sTitle(), "0 hours");
    EXPECT_EQ(form.tip()->sTipText(), "PCC Strength: 200.0 psi\r\nCritical Stress: 150.0 psi\r\nStress/Strength: 75 %");
    // A mouse button held changes nothing.
    form.chartAnalysis_MouseMove(1, 0, 0, 0);
    EXPECT_EQ(form.tip()->sTitle(), "0 hours");
    // A strength below 1 has no ratio.
    const QPointF second = group.toPixel(QPointF(1.0, 0.5));
    form.chartAnalysis_MouseMove(0, 0, second.x() * 15, second.y() * 15);
    EXPECT_NE(form.tip()->sTipText().find("Stress/Strength: N/A"), std::string::npos) << form.tip()->sTipText();
}

TEST_F(AnalysisEAJPCPFormTest, KilopascalResultsOpenInMetricWithNothingConverted) {
    // The unit is set before binding, so the page has to pick its option from the results.
    analysis->SetUnit(kv3dom::eajpcpYDataPCCStrength, 19, false);
    analysis->AddPoint(2, 0, 1000.0f);
    const std::string stored = analysis->GetPropValue(2, 0).toString();
    bindForm();
    // Selecting the metric option while binding must not run a conversion, so the stored value is
    // compared before and after.
    EXPECT_TRUE(form.control<OptionButton>("optUnitsY", 1)->value());
    EXPECT_EQ(analysis->GetPropValue(2, 0).toString(), stored);
}

TEST_F(AnalysisEAJPCPFormTest, EmptyLabelsHideTheirBoxes) {
    analysis->SetPropValue(kv3dom::eajpcpWarnings, Variant(std::string()));
    analysis->SetPropValue(kv3dom::eajpcpOpening, Variant(std::string()));
    bindForm();
    // A child of an unshown form is never visible, so without this call both checks would pass
    // whatever the page did.
    form.show();
    EXPECT_FALSE(form.control<TextBox>("txtWarnings")->isVisible());
    EXPECT_FALSE(form.control<TextBox>("txtOpening")->isVisible());
}

TEST_F(AnalysisEAJPCPFormTest, WithTheFillOptionOffLoadingUnchecksTheBoxAndSavesTheOption) {
    gOptions->bEAJPCPFill(false);
    // Only Load runs, with no analysis bound, so the check box handler has to work without one.
    form.Load();
    EXPECT_EQ(form.control<CheckBox>("chkFill")->value(), CheckBox::Unchecked);
    EXPECT_FALSE(gOptions->bEAJPCPFill());
    EXPECT_FALSE(form.clsAnalysisEAJPCP());
    // The click handler saved it: the options read afresh hold it.
    gOptions.reset();
    EXPECT_FALSE(clsKV3Options().bEAJPCPFill());
    // The handler works on the shared options, so they are recreated before the box changes again.
    gOptions = std::make_unique<clsKV3Options>();
    // Checking the box again stores and saves True.
    form.control<CheckBox>("chkFill")->setValue(CheckBox::Checked);
    EXPECT_TRUE(clsKV3Options().bEAJPCPFill());
}

TEST_F(AnalysisEAJPCPFormTest, EveryHeadingShowsWholeAtTheDesignFontAndAt14Points) {
    bindForm();
    form.resize(700, 6504 / 15);  // a pane wider than the design, as in the program's window
    form.show();
    // Comparing with an empty list makes a failure print the headings that were cut.
    EXPECT_EQ(OVIGrid::testing::cutHeadings(form.grdAnalysis().flex()), std::vector<std::string>{});
    // The grown columns still fit beside the scroll bar: the grid widened with them.
    const OVIGrid::FlexGrid& flex = form.grdAnalysis().flex();
    // Width needed: the frame on both sides, the vertical scroll bar, then every column.
    int columns = 2 * flex.framePx() + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int32_t c = 0; c < flex.Cols(); ++c) columns += flex.colWidthPx(c);
    EXPECT_LE(columns, flex.widget()->width());
    platform::forms::testing::ApplicationFontPoints big(14);
    form.setFont(QApplication::font());
    EXPECT_GT(form.fontScale(), 1.2);
    EXPECT_EQ(OVIGrid::testing::cutHeadings(form.grdAnalysis().flex()), std::vector<std::string>{});
}

TEST_F(AnalysisEAJPCPFormTest, ThePageDrawn) {
    setDowels(true);
    bindForm();
    // A whole run with dowels, so the picture has every point.
    feed(511);
    form.show();
    form.resize(8208 / 15, 6504 / 15);
    savePicture(form, "frm_AnalysisEAJPCP.png");
}

TEST_F(AnalysisEAJPCPFormTest, ThePageInMetricWithElapsedTimeAtALargeFontWithItsTip) {
    platform::forms::testing::ApplicationFontPoints big(14);
    form.setFont(QApplication::font());  // the fixture's form was made before the font changed
    setDowels(true);
    bindForm();
    EXPECT_GT(form.fontScale(), 1.2);
    form.resize(form.scaled(8208) / 15, form.scaled(6504) / 15);
    form.show();
    // The points arrive before the unit is switched, so the click acts on results already there.
    feed(511);
    form.control<OptionButton>("optUnitsY", 1)->click();
    form.control<OptionButton>("optUnitsX", 0)->click();
    EXPECT_EQ(analysis->GetPropUDT(kv3dom::eajpcpYDataPCCStrength).iUnit, kUnitKiloPa);
    auto& group = form.chartAnalysis()->chart()->group(1);
    // Hour 30 is point 31. Its height is read from the chart because the values are in the new
    // unit by now.
    const QPointF pixel = group.toPixel(QPointF(30.0, group.Data()->Y(1, 31)));
    form.chartAnalysis_MouseMove(0, 0, pixel.x() * 15, pixel.y() * 15);
    EXPECT_EQ(form.tip()->sTitle(), "30 hours");
    EXPECT_NE(form.tip()->sTipText().find(" kPa"), std::string::npos);
    savePicture(form, "frm_AnalysisEAJPCP_metric_14pt.png");
    // The tip may have no window, in which case its picture is skipped.
    if (QWidget* tipWindow = form.tip()->tipWindow()) {
        tipWindow->show();
        savePicture(*tipWindow, "frm_AnalysisEAJPCP_tip.png");
    }
}

}  // namespace
}  // namespace kestravo3
