// The dowel analysis page bound to a template strategy's results: its grid and formats, the
// units it opens in and switches to, the point tip, and a picture of it.
#include "ResultFormTestSupport.h"
#include "app/views/results/frm_AnalysisDowel.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {
namespace {

using kv3dom::Variant;
using platform::forms::OptionButton;

class AnalysisDowelFormTest : public testing::ResultFormTest {
protected:
    void bindForm() {
        form.Load();
        form.resize(8424 / 15, 6504 / 15);
        form.setClsEAConstruction(construction());
        analysis->ChartDowel(std::static_pointer_cast<platform::automation::Dispatch>(form.chartAnalysis()->chart()));
        // As at the start of a run: every hourly series sized, the stress chart of the JPCP page
        // bound too.
        analysis->Chart(std::static_pointer_cast<platform::automation::Dispatch>(stressChart.chart()));
        analysis->InitAnalysisChart(true);
        analysis->InitData();
        form.setClsAnalysisEAJPCP(analysis);
    }
    std::string cell(int r, int c) const { return form.grdAnalysis().flex().TextMatrix(r, c); }
    platform::chart::ChartWidget stressChart;
    frm_AnalysisDowel form;
};

TEST_F(AnalysisDowelFormTest, TheGridShowsBearingStrengthWholeAndStressesWithOneDecimal) {
    bindForm();
    EXPECT_EQ(form.grdAnalysis().Rows(), 74);
    EXPECT_EQ(cell(0, 2), "      Bearing Strength");
    EXPECT_EQ(cell(0, 4), "      Flat-Curl Stress");
    EXPECT_EQ(cell(1, 1), "7 AM");
    EXPECT_EQ(cell(18, 1), "12 AM");
    analysis->AddPoint(kv3dom::eajpcpYDataBearingStrength, 2, 1234.6f);
    analysis->AddPoint(kv3dom::eajpcpYDataBearingStress, 2, 88.06f);
    analysis->AddPoint(kv3dom::eajpcpYDataFlatCurlStress, 2, 41.25f);
    analysis->AddPoint(kv3dom::eajpcpYDataPCCStrength, 2, 7.0f);  // not this form's
    EXPECT_EQ(cell(3, 2), "1235");
    EXPECT_EQ(cell(3, 3), "88.1");
    EXPECT_EQ(cell(3, 4), "41.3");
    EXPECT_EQ(form.grdAnalysis().Cols(), 5);
}

TEST_F(AnalysisDowelFormTest, KilopascalResultsOpenInMetricAndPsiConvertsTheSeries) {
    for (int32_t id : {12, 8, 14}) analysis->SetUnit(id, kUnitKiloPa, false);
    bindForm();
    analysis->AddPoint(kv3dom::eajpcpYDataBearingStress, 0, 100.0f);  // psi in, kPa stored
    const double stored = analysis->GetPropValue(kv3dom::eajpcpYDataBearingStress, 0).toDouble();
    form.LoadAllData();
    EXPECT_TRUE(form.control<OptionButton>("optUnitsY", 1)->value());
    EXPECT_EQ(analysis->GetPropValue(kv3dom::eajpcpYDataBearingStress, 0).toDouble(), stored);
    form.control<OptionButton>("optUnitsY", 0)->click();
    EXPECT_EQ(analysis->GetPropUDT(kv3dom::eajpcpYDataBearingStress).iUnit, kUnitPSI);
    EXPECT_EQ(cell(1, 3), "100.0");
}

TEST_F(AnalysisDowelFormTest, TheTipNamesTheCurveAndEmptiesFartherThanFivePixels) {
    bindForm();
    form.show();
    form.control<OptionButton>("optUnitsX", 0)->click();  // elapsed time, on any click
    for (int32_t hour = 0; hour < 73; ++hour) {
        analysis->AddPoint(kv3dom::eajpcpYDataBearingStrength, hour, 3000.0f);
        analysis->AddPoint(kv3dom::eajpcpYDataBearingStress, hour, 500.0f + 10.0f * static_cast<float>(hour));
        analysis->AddPoint(kv3dom::eajpcpYDataFlatCurlStress, hour, 200.0f);
    }
    form.FillResultsGrid();
    analysis->PlotAllDowel();
    auto& group = form.chartAnalysis()->chart()->group(1);
    const QPointF at = group.toPixel(QPointF(10.0, 600.0));
    form.chartAnalysis_MouseMove(0, 0, at.x() * 15, at.y() * 15);
    EXPECT_EQ(form.tip()->sTitle(), "Curl-Curl Stress");
    EXPECT_EQ(form.tip()->sTipText(), "10 hours\r\n600.0 psi");
    // Ten pixels below the curve: no point is near enough.
    form.chartAnalysis_MouseMove(0, 0, at.x() * 15, (at.y() + 10) * 15);
    EXPECT_EQ(form.tip()->sTipText(), "");
}

TEST_F(AnalysisDowelFormTest, ThePageDrawn) {
    setDowels(true);
    bindForm();
    feed(511);
    form.FillResultsGrid();
    analysis->PlotAllDowel();
    form.show();
    savePicture(form, "frm_AnalysisDowel.png");
}

}  // namespace
}  // namespace kestravo3
