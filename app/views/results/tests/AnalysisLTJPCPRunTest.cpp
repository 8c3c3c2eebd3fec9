// The long-term JPCP analysis page over real results: a new project on the sample stations, two
// analysed early-age JPCP strategies (the comparison one thicker, with dowels) and a long-term strategy
// over them, analysed for 20 years through Project.RunAnalysis (the registered marshaller and the engine)
// while the page is bound as the long-term view binds it. Pictures of the page are written to
// the test's folder, and also to $KV3_PICTURES when it is set.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/results/frm_AnalysisLTJPCP.h"
#include "bridge/endtoend/ProjectSession.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategyInfo.h"
#include "platform/automation/Format.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Format;
using platform::automation::Variant;
using platform::forms::ComboBox;

constexpr int32_t kIncludeDowels = 14;  // clsGeometry
// Two runs of six series, each with 20 * 4 + 1 = 81 points.
constexpr int32_t kPointsOf20Years = 972;

// The grid's visible rows: row, base series, lifetime.
struct Row {
    int row;
    int32_t base, lifetime;
};
// Row 2 is left out, so five rows are compared.
constexpr Row kRows[] = {
    {1, kv3dom::ltYDataFaulting1, kv3dom::ltFaultingYear},
    {3, kv3dom::ltYDataTransverseCracking1, kv3dom::ltTransverseCrackingYear},
    {4, kv3dom::ltYDataLongCracking1, kv3dom::ltLongCrackingYear},
    {5, kv3dom::ltYDataRideIndex1, kv3dom::ltRideIndexYear},
    {6, kv3dom::ltYDataServiceability1, kv3dom::ltServiceabilityYear},
};

// Each test gets its own folder, session and project, with both early-age strategies already
// analysed. A test binds a page to analysis_ and calls run(), which sends the engine's points
// through the results to the page. The expected cells are worked out again from the same results,
// so no engine figures are written down here.
class AnalysisLTJPCPRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is opened on this folder, so the folder has to exist first.
        dir_ = ovtest::freshTestFolder();
        session_ = std::make_unique<endtoend::ProjectSession>(KV3_PROGRAM_FOLDER, dir_);
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        project_ = session_->newProject();
        base_ = session_->addStrategy(*project_, kv3dom::EA_JPCP);
        comparison_ = session_->addStrategy(*project_, kv3dom::EA_JPCP);
        // Dowels and thickness make the comparison strategy differ from the base one; without them
        // both runs would have the same inputs.
        comparison_->geometry()->SetPropValue(kIncludeDowels, Variant(true));
        // Two inches thicker than the base slab.
        const double thickness =
            platform::automation::Val(comparison_->geometry()->GetPropValue(kv3dom::sSlabThicknessNew).toString());
        // The property takes text, and the format "0" writes a whole number: a thickness of 10
        // becomes "12".
        comparison_->geometry()->SetPropValue(kv3dom::sSlabThicknessNew, Variant(Format(Variant(thickness + 2), "0")));
        base_->SetPropValue(kv3dom::sTitle, Variant("Plain JPCP"));
        comparison_->SetPropValue(kv3dom::sTitle, Variant("Doweled JPCP"));
        // The long-term analysis starts from the early-age results of both strategies.
        for (const auto& s : {base_, comparison_}) {
            // The early-age analyses have to end before the long-term strategy is added over their
            // keys.
            const int32_t status = session_->runAnalysis(*project_, *s);
            ASSERT_TRUE(status == 1 || status == 5) << s->sKey() << ": " << status;
        }
        longTerm_ = session_->addLongTerm(*project_, base_->sKey(), comparison_->sKey());
        analysis_ = std::dynamic_pointer_cast<kv3dom::clsAnalysisLTJPCP>(longTerm_->analysisLTJPCP());
        // Stops here if the cast fails, since each test uses the pointer without a check.
        ASSERT_NE(analysis_, nullptr);
    }
    void TearDown() override {
        // The project goes before its session, and both before the folder they worked in is
        // removed.
        project_.reset();
        session_.reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not break the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    // The long-term view's binding: the page's chart to the results, the project's strategies,
    // then the results.
    void bind(frm_AnalysisLTJPCP& page) const {
        if (!page.isLoaded()) page.Load();
        // The size passes through the page's own scaling before it becomes pixels, because the
        // picture test also binds a page at 14 points.
        page.resize(page.scaled(8268) / 15, page.scaled(6504) / 15);
        analysis_->Chart(std::static_pointer_cast<platform::automation::Dispatch>(page.chartAnalysis()->chart()));
        page.setColStrategies(project_->colStrategies());
        page.setClsAnalysisLTJPCP(analysis_);
    }
    // A run as the view starts it: the series reset and drawn empty, the analysis, and the
    // page's grid filled once more when it is done.
    void run(frm_AnalysisLTJPCP& page) {
        // Empties the series, so a second run cannot pass on the values the first one left behind.
        analysis_->InitData();
        analysis_->PlotAll();
        const int32_t status = project_->RunAnalysis(longTerm_->sKey());
        // A failed ASSERT leaves run() only; the calling test goes on with its next line.
        ASSERT_TRUE(status == 1 || status == 5) << status;
        for (const auto& e : session_->events())
            EXPECT_NE(e.source, "AddPointsLTJPCP") << e.description;  // every point reached the results
        page.ShowResults(true);
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // Counts only the calls that start with the prefix.
        for (const std::string& call : hosts_.popUp.calls) n += call.rfind(prefix, 0) == 0;
        return n;
    }
    // Every visible row as the results give it: lifetime, both values at the lifetime's point,
    // the change of the values as shown.
    void expectGridShowsTheResults(const frm_AnalysisLTJPCP& page) const {
        const auto& flex = page.grdAnalysis().flex();
        // Counts the rows with a base value, so a grid that is empty throughout cannot pass by
        // matching empty results.
        int numbers = 0;
        for (const Row& r : kRows) {
            SCOPED_TRACE(flex.TextMatrix(r.row, 0));
            const Variant lifetime = analysis_->GetPropValue(r.lifetime);
            EXPECT_EQ(flex.TextMatrix(r.row, 2), Format(lifetime, "0.00"));
            // Four points a year, and nearbyint rounds a half to the even number in the default
            // mode: 2.125 years is 8.5 and reads point 8.
            const auto k = static_cast<int32_t>(std::nearbyint(lifetime.toDouble() * 4));
            const std::string b = Format(analysis_->GetPropValue(r.base, k), "0.00");
            const std::string c = Format(analysis_->GetPropValue(r.base + kv3dom::kComparisonOffset, k), "0.00");
            EXPECT_EQ(flex.TextMatrix(r.row, 3), b);
            EXPECT_EQ(flex.TextMatrix(r.row, 4), c);
            // The change is taken from the two-decimal texts, not the stored values: "1.01" and
            // "1.00" give "-0.01". std::stod throws on an empty text, so both runs must have a
            // value at the lifetime.
            EXPECT_EQ(flex.TextMatrix(r.row, 5),
                      Format(Variant(static_cast<float>(std::stod(c)) - static_cast<float>(std::stod(b))), "0.00"));
            numbers += !flex.TextMatrix(r.row, 3).empty();
        }
        // One for each entry of kRows.
        EXPECT_EQ(numbers, 5);
    }
    void savePicture(QWidget& widget, const std::string& name) const {
        // grab() draws the widget into a pixmap in memory, so the picture does not depend on what
        // covers the window.
        const QPixmap shot = widget.grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString((dir_ / name).string())));
        // The second copy is optional, and its result is not checked; only the picture in the
        // test's folder has to succeed.
        if (const char* keep = std::getenv("KV3_PICTURES"))
            shot.save(QDir(keep).filePath(QString::fromStdString(name)));
    }
    static void choose(frm_AnalysisLTJPCP& page, const char* combo, int32_t data) {
        // Selects by item data; without a matching item the selection stays as it is.
        auto* c = page.control<ComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            if (c->itemDataAt(i) == data) c->setCurrentIndex(i);
    }
    // The tip over point 21 (5 years) of a series.
    static void pointAtFiveYears(frm_AnalysisLTJPCP& page, int32_t series) {
        const auto& group = page.chartAnalysis()->chart()->group(1);
        // Chart points count from 1, so 5 * 4 + 1 = 21. The handler takes twips, hence the factor
        // 15 below.
        const QPointF pixel = group.toPixel(QPointF(5.0, group.Data()->Y(series, 21)));
        page.chartAnalysis_MouseMove(0, 0, pixel.x() * 15, pixel.y() * 15);
    }

    // Members are built in this order and destroyed in reverse, so the application is there before
    // the session and the strategies, and outlives them.
    platform::forms::testing::WithApplication qt_;
    // The tests run at 8 points unless one sets another font for itself.
    platform::forms::testing::ApplicationFontPoints designFont_{8};
    testing::ScopedHosts hosts_;
    std::filesystem::path dir_;
    std::unique_ptr<endtoend::ProjectSession> session_;
    std::shared_ptr<kv3dom::Project> project_;
    std::shared_ptr<kv3dom::clsStrategy> base_, comparison_, longTerm_;
    std::shared_ptr<kv3dom::clsAnalysisLTJPCP> analysis_;
};

TEST_F(AnalysisLTJPCPRun, ATwentyYearRunReportsItsPointsAndEveryRunStartsAnew) {
    frm_AnalysisLTJPCP page;
    // The page is bound before the run, so it receives the points as they arrive.
    bind(page);
    // The same page is used twice: a counter or a series left over from the first pass would
    // change the second pass's reports.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        // Cleared for each pass, so the counts below belong to one run.
        hosts_.popUp.calls.clear();
        run(page);
        ASSERT_FALSE(hosts_.popUp.calls.empty());
        EXPECT_EQ(hosts_.popUp.calls.front(), "status Running Analysis...");
        EXPECT_EQ(count("status"), 1);
        EXPECT_EQ(count("progress"), kPointsOf20Years);
        EXPECT_EQ(hosts_.popUp.calls.back(), "progress 1.000000");
        // A counter back at 0 is what lets the second pass begin with the status text again.
        EXPECT_EQ(page.xPointProgress(), 0.0f);
        expectGridShowsTheResults(page);
    }
    EXPECT_EQ(page.control<QLabel>("Label1", 0)->text(), "Base Strategy - Plain JPCP");
    EXPECT_EQ(page.control<QLabel>("Label1", 1)->text(), "Comparison Strategy - Doweled JPCP");
}

TEST_F(AnalysisLTJPCPRun, AfterTheBaseStrategyIsDeletedThePageStillBindsAndShowsTheResults) {
    {
        // This page only serves the run and is gone before the strategy is removed; the results
        // stay in analysis_.
        frm_AnalysisLTJPCP page;
        bind(page);
        run(page);
    }
    project_->colStrategies()->Remove(Variant(base_->sKey()));
    frm_AnalysisLTJPCP page;
    // No run follows, so binding alone has to fill the grid from the results already there.
    bind(page);
    EXPECT_EQ(page.control<QLabel>("Label1", 0)->text(), "Base Strategy - ");
    EXPECT_EQ(page.control<QLabel>("Label1", 1)->text(), "Comparison Strategy - Doweled JPCP");
    expectGridShowsTheResults(page);
}

TEST_F(AnalysisLTJPCPRun, PicturesOfEveryPlotMethodAtTheDesignFontAndAt14Points) {
    {
        // One analysis serves all the pictures; the pages below only bind to its results.
        frm_AnalysisLTJPCP page;
        bind(page);
        run(page);
    }
    for (int points : {8, 14}) {
        // Declared before the page, so the page is built at this font size and destroyed before
        // the font object.
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_AnalysisLTJPCP page;
        bind(page);
        page.show();
        struct Shot {
            int32_t distress, method;
            const char* name;
        };
        // The four shots cover the three plot methods, and the values twice.
        const Shot shots[] = {
            {kv3dom::ltYDataFaulting1, kv3dom::ltValues, "faulting_values"},
            {kv3dom::ltYDataTransverseCracking1, kv3dom::ltChange, "transverse_change"},
            {kv3dom::ltYDataServiceability1, kv3dom::ltChangePercent, "psi_percent"},
            {kv3dom::ltYDataRideIndex1, kv3dom::ltValues, "iri_values"},
        };
        for (const Shot& s : shots) {
            choose(page, "cboPlotType", s.distress);
            choose(page, "cboDataType", s.method);
            pointAtFiveYears(page, 1);
            // Stops the test if there is no tip, since the next lines use it.
            ASSERT_NE(page.tip(), nullptr);
            // Only the first line of the tip is fixed; the value after it comes from the engine.
            EXPECT_EQ(page.tip()->sTipText().rfind("5.00 years\r\n", 0), 0u) << s.name;
            // Gives, for example, frm_AnalysisLTJPCP_faulting_values_8, so the two font sizes do
            // not overwrite each other.
            const std::string stem = "frm_AnalysisLTJPCP_" + std::string(s.name) + "_" + std::to_string(points);
            savePicture(page, stem + ".png");
            // The tip's window gets a picture of its own when there is one. It is shown for the
            // picture and hidden again before the next shot.
            if (QWidget* tip = page.tip()->tipWindow()) {
                tip->show();
                savePicture(*tip, stem + "_tip.png");
                tip->hide();
            }
        }
    }
}

}  // namespace
}  // namespace kestravo3
