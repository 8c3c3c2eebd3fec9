// The evaporation rate page bound to a template strategy's evaporation results: the result and
// legend grids, the units, the tip over the curves, clearing, and a picture of it.
#include <cmath>

#include "ResultFormTestSupport.h"
#include "app/views/results/frm_AnalysisEvap.h"
#include "model/results/ResultSupport.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3 {
namespace {

using kv3dom::Variant;
using platform::forms::OptionButton;

class AnalysisEvapFormTest : public testing::ResultFormTest {
protected:
    void SetUp() override {
        ResultFormTest::SetUp();
        evap = analysis->clsAnalysisEvapObject();
    }
    void bindForm() {
        form.Load();
        form.resize(8208 / 15, 6504 / 15);
        evap->Chart(std::static_pointer_cast<platform::automation::Dispatch>(form.chartAnalysis()->chart()));
        form.setClsAnalysisEvap(evap);
    }
    // A run's evaporation results as the engine delivers them: winds, hours, a curve per wind,
    // the predicted rate last. Hours 0, 0.5 ... for n points.
    void deliver(int32_t n) const {
        evap->InitializeProperties(7, n);
        Variant winds = kv3dom::results::singleVector({0, 5, 10, 15, 20, 25, 30});
        evap->SetPropArray(kv3dom::evapWindSpeeds, winds);
        std::vector<float> t(static_cast<std::size_t>(n)), rate(static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i) t[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i);
        Variant times = kv3dom::results::singleVector(t);
        evap->SetPropArray(kv3dom::evapXData, times);
        for (int32_t j = 1; j <= 7; ++j) {
            for (int32_t i = 0; i < n; ++i)
                rate[static_cast<std::size_t>(i)] =
                    0.02f * static_cast<float>(j) * (1.0f + 0.3f * std::sin(0.4f * static_cast<float>(i)));
            Variant r = kv3dom::results::singleVector(rate);
            evap->SetPropArray(evap->GetPropValue(kv3dom::evapYDataIDs, j - 1).toLong(), r);
        }
        for (int32_t i = 0; i < n; ++i) rate[static_cast<std::size_t>(i)] = 0.05f + 0.001f * static_cast<float>(i);
        Variant predicted = kv3dom::results::singleVector(rate);
        evap->SetPropArray(kv3dom::evapYDataMain, predicted);
    }
    std::string cell(int r, int c) const { return form.grdAnalysis().flex().TextMatrix(r, c); }
    std::string legend(int r, int c) const { return form.grdWind().flex().TextMatrix(r, c); }
    std::shared_ptr<kv3dom::clsAnalysisEvap> evap;
    frm_AnalysisEvap form;
};

TEST_F(AnalysisEvapFormTest, TheLastPropertyOfARunFillsBothGrids) {
    bindForm();
    deliver(12);
    EXPECT_EQ(form.grdAnalysis().Rows(), 13);
    EXPECT_EQ(cell(0, 2), "Predicted Evaporation Rate");
    EXPECT_EQ(cell(6, 0), "2.5");
    EXPECT_EQ(cell(6, 1), "9:30 AM");  // 7 AM plus 2.5 hours
    EXPECT_EQ(cell(1, 2), "0.05");
    // Seven winds: heading, seven rows, "Predicted".
    EXPECT_EQ(form.grdWind().Rows(), 9);
    EXPECT_EQ(legend(0, 0), "Legend");
    EXPECT_EQ(legend(3, 1), "10");
    EXPECT_EQ(legend(8, 1), "Predicted");
}

TEST_F(AnalysisEvapFormTest, TheTipNamesTheWindAndThePredictedCurve) {
    bindForm();
    form.show();
    deliver(12);
    form.control<OptionButton>("optUnitsX", 0)->click();
    auto& group = form.chartAnalysis()->chart()->group(1);
    const auto& data = *group.Data();
    const QPointF predicted = group.toPixel(QPointF(data.X(8, 4), data.Y(8, 4)));
    form.chartAnalysis_MouseMove(0, 0, predicted.x() * 15, predicted.y() * 15);
    EXPECT_EQ(form.tip()->sTitle(), "Wind Speed: Predicted");
    EXPECT_EQ(form.tip()->sTipText().substr(0, 24), "Elapsed Time: 1.5 hours\r");
    const QPointF windy = group.toPixel(QPointF(data.X(7, 10), data.Y(7, 10)));
    form.chartAnalysis_MouseMove(0, 0, windy.x() * 15, windy.y() * 15);
    EXPECT_EQ(form.tip()->sTitle(), "Wind Speed: 30 mph");
    // Farther than 3 pixels from every curve.
    form.chartAnalysis_MouseMove(0, 0, windy.x() * 15, (windy.y() - 40) * 15);
    EXPECT_EQ(form.tip()->sTipText(), "");
}

TEST_F(AnalysisEvapFormTest, MetricResultsOpenInMetricAndClearingEmptiesBothGrids) {
    evap->SetUnit(kv3dom::evapYDataMain, 160, false);
    bindForm();
    EXPECT_TRUE(form.control<OptionButton>("optUnitsY", 1)->value());
    EXPECT_EQ(evap->GetPropUDT(kv3dom::evapYDataMain).iUnit, 160);
    deliver(4);
    form.ClearGrids();
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(legend(0, 0), "");
    // No points and no winds: headings only, and the "Predicted" row of the legend.
    evap->InitializeProperties(0, 0);
    Variant none = kv3dom::results::singleVector({});
    evap->SetPropArray(kv3dom::evapYDataMain, none);
    form.LoadAllData();
    form.setClsAnalysisEvap(evap);
    EXPECT_EQ(form.grdAnalysis().Rows(), 1);
    EXPECT_EQ(form.grdWind().Rows(), 2);
}

TEST_F(AnalysisEvapFormTest, AtFourteenPointsTheGridsKeepClearOfTheGrownFramesAndTheNoteIsWhole) {
    // The unit frame grows with "U.S. Customary (lb/ft²/hr)"; the result grid beside it moves
    // right of it, and the legend grid right of the result grid.
    platform::forms::testing::ApplicationFontPoints font(14);
    bindForm();
    deliver(24);
    form.show();
    QCoreApplication::processEvents();
    const QRect grid = form.grdAnalysis().widget()->geometry(), wind = form.grdWind().widget()->geometry();
    EXPECT_FALSE(grid.intersects(wind));
    int frames = 0;
    for (const auto& c : form.Controls()) {
        if (c.typeName != "Frame" || !c.widget) continue;
        ++frames;
        EXPECT_FALSE(c.widget->geometry().intersects(grid)) << c.name;
        EXPECT_FALSE(c.widget->geometry().intersects(wind)) << c.name;
    }
    EXPECT_EQ(frames, 2);
    // The note under the units shows its whole text.
    const auto* note = form.control<platform::forms::TextBox>("Text1");
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()));
    savePicture(form, "frm_AnalysisEvap-14pt.png");
}

TEST_F(AnalysisEvapFormTest, ThePageDrawn) {
    bindForm();
    deliver(24);
    form.show();
    savePicture(form, "frm_AnalysisEvap.png");
}

}  // namespace
}  // namespace kestravo3
