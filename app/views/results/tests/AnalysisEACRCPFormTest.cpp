// The early-life CRCP analysis page bound to the template's CRCP strategy: summary and
// distribution grids, class bounds, periods, plot types, units, progress, the hint, a picture.
#include <QPushButton>

#include "ResultFormTestSupport.h"
#include "app/views/results/frm_AnalysisEACRCP.h"
#include "model/results/ResultSupport.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"

namespace kestravo3 {
namespace {

using kv3dom::Variant;
using platform::forms::OptionButton;

class AnalysisEACRCPFormTest : public testing::ResultFormTest {
protected:
    void SetUp() override {
        ResultFormTest::SetUp();
        crcp = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(
            project->colStrategies()->Item(Variant("KV3ST1"))->analysisEACRCP());
        ASSERT_NE(crcp, nullptr);
    }
    void bindForm() {
        form.Load();
        form.resize(8592 / 15, 6516 / 15);
        crcp->Chart(std::static_pointer_cast<platform::automation::Dispatch>(form.chartAnalysis()->chart()));
        form.SetAnalysis(crcp);
    }
    // Crack-spacing classes of the shown period (x centres, incremental and cumulative percent).
    void classes(const std::vector<float>& x) const {
        const auto set = crcp->clsAnalysisEACRCPDataAt(crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong() - 1);
        std::vector<float> inc(x.size(), 10.0f), cum(x.size());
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

TEST_F(AnalysisEACRCPFormTest, ClassBoundsInFeetAndAFinishedRunRefillsBothGrids) {
    for (int32_t p = 0; p < 5; ++p) crcp->clsAnalysisEACRCPDataAt(p)->SetUnit(kv3dom::crcpXData, 2, false);
    bindForm();
    EXPECT_EQ(summary(0, 2), "Value");
    EXPECT_EQ(summary(2, 0), "Crack Spacing Standard Deviation");
    EXPECT_EQ(summary(2, 1), "N/A");
    classes({1.0f, 1.5f});
    crcp->UpdateProgress(50);
    EXPECT_EQ(form.grdDistribution().Rows(), 1);  // below 100 nothing changes
    crcp->UpdateProgress(100);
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

TEST_F(AnalysisEACRCPFormTest, MetricOpensInMetricAndTheSwitchConvertsEveryPeriod) {
    for (int32_t p = 0; p < 5; ++p) crcp->clsAnalysisEACRCPDataAt(p)->SetUnit(kv3dom::crcpXData, 7, false);
    classes({0.30f});
    bindForm();
    EXPECT_TRUE(form.control<OptionButton>("optUnits", 1)->value());
    EXPECT_EQ(distribution(0, 0), "Crack Spacing (m)");
    EXPECT_EQ(distribution(1, 0), "0.22 to 0.38");
    form.control<OptionButton>("optUnits", 0)->click();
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
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpPlotType).toLong(), 3);
    form.control<OptionButton>("optPlotType", 0)->click();
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpPlotType).toLong(), 2);
    hosts.popUp.calls.clear();
    form.control<QPushButton>("cmdWarnCrackWidth")->click();
    ASSERT_FALSE(hosts.popUp.calls.empty());
    EXPECT_EQ(hosts.popUp.calls.front(), "page 112");
}

TEST_F(AnalysisEACRCPFormTest, OnlyAnotherPeriodIsWritten) {
    bindForm();
    auto* combo = form.control<platform::forms::ComboBox>("cboPlotType");
    combo->clear();
    for (int32_t p = 1; p <= 5; ++p) combo->addItemWithData(QString("Period %1").arg(p), p);
    std::vector<int32_t> written;
    auto sink = crcp->DataChange.connect([&](int32_t id, const Variant& v, const Variant&) {
        if (id == kv3dom::eacrcpCRCPTimePeriod) written.push_back(v.toLong());
    });
    const int32_t stored = crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong();
    combo->setCurrentIndex(stored - 1);  // the stored period: nothing is written
    const int32_t other = stored == 5 ? 1 : stored + 1;
    combo->setCurrentIndex(other - 1);
    EXPECT_EQ(written, std::vector<int32_t>{other});
    EXPECT_EQ(crcp->GetPropValue(kv3dom::eacrcpCRCPTimePeriod).toLong(), other);
}

TEST_F(AnalysisEACRCPFormTest, ThePageDrawn) {
    classes({1.0f, 1.5f, 2.0f, 2.5f, 3.0f});
    bindForm();
    form.show();
    savePicture(form, "frm_AnalysisEACRCP.png");
}

}  // namespace
}  // namespace kestravo3
