// The early-age JPCP comparison analysis page on the installed template project with further
// early-age JPCP strategies: the time display by the construction hours, the ratio's options and
// tip, a comparison without a base, the grid's times and holes, the curve tip, and pictures.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/results/frm_CompAnalysisEAJPCP.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::OptionButton;

// Drives the page with four strategies whose results are known by formula. SetUp makes the
// strategies, gives them titles, construction hours and results, and loads the form without
// binding it. A test first changes what it needs, such as an hour or a result point, then calls
// bind, and reads the grid, chart and tip afterwards. Data changed after bind would not be what
// the form was given to show.
class CompAnalysisEAJPCPForm : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // A global that outlives the fixture, so TearDown puts it back to 0.
        giStrategyType = 3;
        // At 15 twips per pixel, form sizes in twips are divided by 15 and mouse positions in
        // pixels are multiplied by 15.
        giTwipsPerPixelX = giTwipsPerPixelY = 15;
        keys = {"KV3ST2"};
        for (int i = 0; i < 3; ++i) keys.push_back(addStrategyLike("KV3ST2")->sKey());  // KV3ST4 to KV3ST6
        for (std::size_t j = 0; j < keys.size(); ++j) {
            strategy(keys[j])->SetPropValue(kv3dom::sTitle, Variant("JPCP " + std::to_string(j + 1)));
            setConstructionHour(keys[j], 7);
            // Strength at hour h is 300 + 50j + h and stress is 150 throughout. JPCP 2 (j = 1) at
            // hour 10 therefore has 360, and the curves stay 50 apart, so a value tells which
            // strategy it came from.
            fillResults(keys[j], 300.0f + 50.0f * static_cast<float>(j), 150.0f);
        }
        comparison = project->colComparisons()->Item(Variant("COMP2"));
        // A selection stored in the template would add columns ahead of those from bind, so it is
        // emptied. The keys are read from this copy while the comparison itself shrinks.
        const kv3dom::tArray stored = comparison->GetArrayUDT(kv3dom::compSelectedStrategies);
        for (int32_t i = stored.iNumElements - 1; i >= 0; --i)
            comparison->RemoveStrategy(stored.sString[static_cast<std::size_t>(i)]);
        form.Load();
        // Integer division gives 569 by 432 pixels.
        form.resize(8544 / 15, 6492 / 15);
    }
    void TearDown() override {
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }
    void setConstructionHour(const std::string& key, int32_t hour) const {
        std::dynamic_pointer_cast<kv3dom::PropertyTableObject>(strategy(key)->eaEnvironment())
            ->SetPropValue(kv3dom::iConstructionTime, Variant(hour));
    }
    std::shared_ptr<kv3dom::clsAnalysisEAJPCP> analysisOf(const std::string& key) const {
        return std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy(key)->analysisEAJPCP());
    }
    void fillResults(const std::string& key, float strength, float stress) const {
        const auto a = analysisOf(key);
        // Hours 0 to 72 make 73 points per series, one for each grid row below the heading.
        for (int32_t h = 0; h < 73; ++h) {
            a->AddPoint(kv3dom::eajpcpYDataPCCStrength, h, strength + static_cast<float>(h));
            a->AddPoint(kv3dom::eajpcpYDataCriticalStress, h, stress);
        }
    }
    // The view's order: strategies, then the comparison of the first n keys (the first the base
    // unless told otherwise).
    void bind(int n, bool withBase = true, bool commonTime = true) {
        // n may be at most 4, the number of keys. The order of adding is the order of the grid's
        // strategy columns, and everything is stored in the comparison before the form receives
        // it.
        for (int j = 0; j < n; ++j) comparison->AddStrategy(keys[static_cast<std::size_t>(j)]);
        comparison->SetPropValue(kv3dom::compBaseStrategyKey, Variant(withBase ? keys[0] : std::string()));
        comparison->SetPropValue(kv3dom::compConstantConstructionTime, Variant(commonTime));
        form.setColStrategies(project->colStrategies());
        form.setClsComparison(comparison);
    }
    std::shared_ptr<kv3dom::clsComparisonEAJPCP> object() const {
        return std::dynamic_pointer_cast<kv3dom::clsComparisonEAJPCP>(comparison->clsComparisonEAJPCPObject());
    }
    // Row 0 holds the headings, so hour h is in row h + 1. Columns 0 and 1 are the hour and the
    // time of day, and keys[j] is in column j + 2.
    std::string cell(int r, int c) const { return form.grdAnalysis().flex().TextMatrix(r, c); }
    bool enabled(const char* name, int index = -1) const { return form.controlWidget(name, index)->isEnabled(); }
    void chooseKind(int32_t kind) {
        // The entry is found by its item data and not by its position. A kind that is not in the
        // list leaves the choice as it was.
        auto* combo = form.control<ComboBox>("cboComparisonType");
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemDataAt(i) == kind) combo->setCurrentIndex(i);
    }
    // A mouse move onto point (hour, value) of the first chart group.
    void moveTo(double hour, double value, double offsetPixels = 0) {
        // The chart gives pixels but the handler takes twips. The offset is in pixels and sideways
        // only, so it is added before the scaling: pixel 100 with offset 3 becomes 1545 twips.
        const QPointF pixel = form.chartAnalysis()->chart()->group(1).toPixel(QPointF(hour, value));
        form.chartAnalysis_MouseMove(0, 0, (pixel.x() + offsetPixels) * 15, pixel.y() * 15);
    }

    frm_CompAnalysisEAJPCP form;
    std::shared_ptr<kv3dom::clsComparison> comparison;
    std::vector<std::string> keys;
};

TEST_F(CompAnalysisEAJPCPForm, ACommonHourShowsTimesOfDayAndTheValues) {
    bind(2);
    EXPECT_EQ(form.commonConstructionHour(), 7);
    EXPECT_TRUE(enabled("Frame5"));
    EXPECT_TRUE(form.control<OptionButton>("optUnitsX", 1)->value());
    auto& grid = form.grdAnalysis();
    EXPECT_EQ(grid.flex().Rows(), 74);
    EXPECT_EQ(grid.flex().Cols(), 4);
    EXPECT_EQ(cell(0, 0), "Hour");
    EXPECT_EQ(cell(0, 1), "Time");
    EXPECT_EQ(cell(0, 2), "      JPCP 1");
    EXPECT_EQ(cell(0, 3), "      JPCP 2");
    EXPECT_GT(grid.ColWidth(1), 0);
    EXPECT_EQ(cell(1, 1), "7 AM");
    // Row 6 is hour 5, and 7 + 5 is noon. Row 18 is hour 17, and 7 + 17 = 24 is midnight.
    EXPECT_EQ(cell(6, 1), "12 PM");
    EXPECT_EQ(cell(18, 1), "12 AM");
    EXPECT_EQ(cell(1, 0), "0");
    EXPECT_EQ(cell(73, 0), "72");
    // Strength, the default kind, in the base's unit.
    EXPECT_EQ(cell(1, 2), "300.00");
    // Row 2 is hour 1 of the second strategy: 350 + 1.
    EXPECT_EQ(cell(2, 3), "351.00");
    EXPECT_EQ(form.chartAnalysis()->chart()->group(1).data().NumSeries(), 2);
}

TEST_F(CompAnalysisEAJPCPForm, DifferentConstructionTimesShowElapsedHoursOnly) {
    // Must come before bind. Hours 7 and 9 leave no common hour, which the form reports as 0.
    setConstructionHour(keys[1], 9);
    bind(2, true, false);
    EXPECT_EQ(form.commonConstructionHour(), 0);
    EXPECT_FALSE(enabled("Frame5"));
    EXPECT_FALSE(enabled("optUnitsX", 1));
    EXPECT_TRUE(form.control<OptionButton>("optUnitsX", 0)->value());
    // The time column is still there but has no width, so the strategy columns keep their indexes.
    EXPECT_EQ(form.grdAnalysis().ColWidth(1), 0);
}

TEST_F(CompAnalysisEAJPCPForm, WithoutABaseNothingIsPlottedButTheGridKeepsItsFrame) {
    bind(3, false);
    EXPECT_EQ(form.chartAnalysis()->chart()->group(1).data().NumSeries(), 0);
    EXPECT_EQ(form.grdAnalysis().flex().Cols(), 5);
    EXPECT_EQ(cell(0, 4), "      JPCP 3");
    EXPECT_EQ(cell(1, 0), "0");
    EXPECT_FALSE(cell(1, 1).empty());
    // The strategy has results (300 at hour 0), but without a base its cells stay empty, while the
    // hour and time columns are filled.
    EXPECT_EQ(cell(1, 2), "");
}

TEST_F(CompAnalysisEAJPCPForm, TheRatioHasNoUnitAndItsTipEndsInPercent) {
    bind(2);
    form.show();
    chooseKind(4);
    EXPECT_EQ(object()->GetPropValue(kv3dom::jpcpCompAnalysis).toLong(), 4);
    EXPECT_FALSE(enabled("Frame1"));
    EXPECT_FALSE(enabled("optUnitsY", 0));
    EXPECT_EQ(cell(1, 2), "50.00");  // 150 of 300
    // At hour 0 JPCP 2 has 150 / 350, about 42.86 percent, so a tip at 50 belongs to JPCP 1.
    moveTo(0, 50);
    ASSERT_NE(form.tip(), nullptr);
    EXPECT_EQ(form.tip()->sTitle(), "JPCP 1");
    EXPECT_EQ(form.tip()->sTipText(), "X: 7 AM\r\nY: 50.00 %");
    // Back to a kind with a unit: the options come back.
    chooseKind(2);
    EXPECT_TRUE(enabled("Frame1"));
    EXPECT_TRUE(enabled("optUnitsY", 1));
}

TEST_F(CompAnalysisEAJPCPForm, TheTipNamesTheCurveWithinFivePixels) {
    bind(2);
    form.show();
    // Elapsed hours are chosen because the common hour would otherwise make the tip show a time of
    // day.
    form.control<OptionButton>("optUnitsX", 0)->setValue(true);
    moveTo(10, 360, 3);
    ASSERT_NE(form.tip(), nullptr);
    EXPECT_EQ(form.tip()->sTitle(), "JPCP 2");
    EXPECT_EQ(form.tip()->sTipText(), "X: 10 hours\r\nY: 360.00 psi");
    form.control<OptionButton>("optUnitsY", 1)->setValue(true);
    EXPECT_NE(cell(11, 3), "360.00");
    // The expected value is taken from the grid, so the test needs no conversion factor of its
    // own. Row 11 is hour 10.
    const double kPa = std::stod(cell(11, 3));
    // The chart's values are now in kPa too, so the pointer is placed by the converted value.
    moveTo(10, kPa);
    EXPECT_EQ(form.tip()->sTipText(), "X: 10 hours\r\nY: " + cell(11, 3) + " kPa");
    // Too far from the curve: the tip object remains, but its text is emptied.
    moveTo(10, kPa, 40);
    EXPECT_EQ(form.tip()->sTipText(), "");
}

TEST_F(CompAnalysisEAJPCPForm, AHoleIsAnEmptyCell) {
    // Overwrites the strength that SetUp stored for hour 5, which is row 6. Hour 6 in the next row
    // still shows 350 + 6.
    analysisOf(keys[1])->AddPoint(kv3dom::eajpcpYDataPCCStrength, 5, -9999.0f);
    bind(2);
    EXPECT_EQ(cell(6, 3), "");
    EXPECT_EQ(cell(7, 3), "356.00");
}

TEST_F(CompAnalysisEAJPCPForm, PicturesWithTwoAndFourStrategies) {
    const auto folder = ovtest::freshFolder("CompAnalysisEAJPCPPictures");
    for (int compared : {2, 4}) {
        for (int points : {0, 14}) {
            // Declared before the page, so the page is destroyed first and lives wholly under this
            // font.
            platform::forms::testing::ApplicationFontPoints font(points);
            // The comparison is shared by the four rounds, so the strategies of the round before
            // are taken out first.
            const kv3dom::tArray stored = comparison->GetArrayUDT(kv3dom::compSelectedStrategies);
            for (int32_t i = stored.iNumElements - 1; i >= 0; --i)
                comparison->RemoveStrategy(stored.sString[static_cast<std::size_t>(i)]);
            frm_CompAnalysisEAJPCP page;
            page.Load();
            for (int j = 0; j < compared; ++j) comparison->AddStrategy(keys[static_cast<std::size_t>(j)]);
            comparison->SetPropValue(kv3dom::compBaseStrategyKey, Variant(keys[0]));
            comparison->SetPropValue(kv3dom::compConstantConstructionTime, Variant(true));
            page.setColStrategies(project->colStrategies());
            page.setClsComparison(comparison);
            // The width is the page's minimum in pixels, and the height follows in the proportion
            // 6492 to 8544. Rounding up keeps the page from falling below its minimum: a minimum
            // of 8544 twips gives 570 by 433 pixels.
            page.resize(static_cast<int>(std::ceil(8544.0 * page.xMinWidth() / 8544 / 15)),
                        static_cast<int>(std::ceil(6492.0 * page.xMinWidth() / 8544 / 15)));
            page.show();
            const std::string name =
                "frm_CompAnalysisEAJPCP_" + std::to_string(compared) + "_" + std::to_string(points) + ".png";
            const QPixmap shot = page.grab();
            ASSERT_TRUE(shot.save(QString::fromStdString((folder / name).string())));
            // KV3_PICTURES names a folder for an extra copy. The result of this save is not
            // checked, unlike the one above.
            if (const char* keep = std::getenv("KV3_PICTURES"))
                shot.save(QDir(keep).filePath(QString::fromStdString(name)));
        }
    }
}

}  // namespace
}  // namespace kestravo3
