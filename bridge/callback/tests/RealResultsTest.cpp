// The callback object forwarding engine rows to the real result objects of the document model,
// by member name, as during an analysis.
#include <gtest/gtest.h>

#include "bridge/callback/Wrapper.h"
#include "model/results/tests/ResultFixtures.h"

namespace KV3CalcWrapper {
namespace {

using kv3dom::testing::ResultTest;
using platform::automation::Variant;

// The base SetUp runs first, then the wrapper gets the fixture's strategy and log. No project is
// set, so tests here cannot query bCanceled, which raises without one.
class CallbackToResults : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        wrapper->Strategy(strategy);
        // Forwarding members swallow their failures and log them only when a log is set; without
        // this line the checks for empty events() would prove nothing.
        wrapper->clsEventLog(kv3dom::sharedState().eventLog);
    }
    std::shared_ptr<Wrapper> wrapper = std::make_shared<Wrapper>();
};

TEST_F(CallbackToResults, EarlyAgeRowsReachTheSeriesConvertedAndDrawn) {
    auto& results = *strategy->eajpcp;
    load(results, "clsAnalysisEAJPCP", kv3dom::testing::eajpcpTemplate(19));
    auto stress = newChart(), dowel = newChart();
    results.Chart(stress);
    results.ChartDowel(dowel);
    results.InitAnalysisChart(false);
    results.InitAnalysisChartDowel();
    results.InitData();
    int32_t raised = 0;
    // Subscribed after the charts and InitData, so the count covers only what the row itself
    // changes.
    results.DataChange.advise([&](int32_t, const Variant&, const Variant&) { ++raised; });

    auto& ea = wrapper->EAJPCPPlotArray();
    // Row 6 carries index 5: plot rows and chart points count from 1, property values from 0, so
    // all three name the same point.
    for (std::size_t c = 1; c <= 7; ++c) ea.at(c, 6) = {5, 5.0f, 100.0f * static_cast<float>(c), 0};
    wrapper->AddPointsEAJPCP(6, 1);
    // With the dowel flag set all seven columns go over, one change each.
    EXPECT_EQ(raised, 7);
    EXPECT_TRUE(events().empty());
    // Column 1 is the strength (id 2), held in kPa.
    EXPECT_NEAR(results.GetPropValue(2, 5).toSingle(), 689.48f, 0.05f);
    // 100 psi is 689.48 kPa, so the chart shows the converted value, not the engine's.
    EXPECT_NEAR(stress->group(1).Data()->Y(1, 6), 689.48, 0.05);
    EXPECT_NE(results.GetPropValue(14, 5).toSingle(), -9999.0f);
    // Property 14 takes column 7. It is compared with the stored value, so this checks that chart
    // and property agree, not the conversion.
    EXPECT_EQ(dowel->group(1).Data()->Y(3, 6), results.GetPropValue(14, 5).toSingle());
}

TEST_F(CallbackToResults, LongTermRowsOfBothRuns) {
    auto& lt = *strategy->ltjpcp;
    load(lt, "clsAnalysisLTJPCP", kv3dom::testing::ltjpcpTemplate());
    auto chart = newChart();
    lt.Chart(chart);
    lt.InitAnalysisChart();
    lt.InitData();
    auto& rows = wrapper->LTJPCPPlotArray();
    for (std::size_t c = 1; c <= 9; ++c) rows.at(c, 3) = {2, 0.5f, 0.01f * static_cast<float>(c), 0};
    wrapper->LTJCPBaseCase(true);
    wrapper->AddPointsLTJPCP(3);
    wrapper->LTJCPBaseCase(false);
    // The same row goes over twice; only the flag set before each call decides which series
    // receives it.
    wrapper->AddPointsLTJPCP(3);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(lt.GetPropValue(2, 2).toSingle(), 0.01f);
    EXPECT_EQ(lt.GetPropValue(16, 2).toSingle(), 0.01f);
    // Column 2 is not sent, so columns 3 to 7 land on ids 3 to 7 and, for the comparison run, 14
    // higher: column 7 gives 0.07 to ids 7 and 21.
    EXPECT_EQ(lt.GetPropValue(7, 2).toSingle(), 0.07f);
    EXPECT_EQ(lt.GetPropValue(21, 2).toSingle(), 0.07f);
    EXPECT_EQ(chart->group(1).Data()->Y(2, 3), static_cast<double>(0.01f));  // faulting is on the chart
}

TEST_F(CallbackToResults, CrackDistributionSummariesAndProgress) {
    auto& crcp = *strategy->eacrcp;
    for (int32_t d = 0; d < 5; ++d)
        load(*crcp.clsAnalysisEACRCPDataAt(d), "clsAnalysisEACRCPData", kv3dom::testing::eacrcpDataTemplate(7));
    std::vector<float> progress;
    crcp.DataChange.advise([&](int32_t id, const Variant& v, const Variant&) {
        // Progress arrives as a DataChange with id -1; notifications with other ids are ignored
        // here.
        if (id == -1) progress.push_back(v.toSingle());
    });
    auto& points = wrapper->EACRCPPlotArray();
    for (std::size_t p = 1; p <= 12; ++p) {
        points.at(1, p) = {static_cast<int32_t>(p), static_cast<float>(p), 2.0f, 0};
        points.at(2, p) = {static_cast<int32_t>(p), static_cast<float>(p), 2.0f * static_cast<float>(p), 0};
    }
    wrapper->SetDataArrayEACRCP(2, 12);
    wrapper->SetSummaryEACRCP(2, 10.5f, 1.0f, 0.02f, 40.0f, 12.0f);
    wrapper->UpdateProgress(50);
    EXPECT_TRUE(events().empty());
    const auto set = crcp.clsAnalysisEACRCPDataAt(2);
    EXPECT_EQ(set->GetArrayUDT(1).iNumElements, 12);
    // Array 3 holds the second values of row 2; index 11 is point 12, so 2 * 12 = 24.
    EXPECT_EQ(set->GetPropValue(3, 11).toSingle(), 24.0f);
    // 10.5 ft * 0.3048 = 3.2004 m.
    EXPECT_NEAR(set->GetPropValue(4).toSingle(), 3.2004f, 1e-3f);  // feet into metres
    EXPECT_EQ(set->GetPropValue(8).toSingle(), 12.0f);
    EXPECT_EQ(progress, std::vector<float>{50.0f});
}

TEST_F(CallbackToResults, EvaporationTableReachesTheEvaporationObject) {
    auto evap = strategy->eajpcp->clsAnalysisEvapObject();
    load(*evap, "clsAnalysisEvap", kv3dom::testing::evapTemplate());
    int32_t raised = 0;
    evap->DataChange.advise([&](int32_t, const Variant&) { ++raised; });
    for (int32_t i = 1; i <= 3; ++i) {
        const float f = static_cast<float>(i);
        // Point i of 3: the call with i = 3 completes the table and sends it.
        wrapper->AddPointsEAEvapor(7, 3, i, f, 0.1f * f, 0.2f * f, 0.3f * f, 0.4f * f, 0.5f * f, 0.6f * f, 0.7f * f, f);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(evap->iNumProperties(), 11);
    // One change for each array: hours, wind speeds, seven components and the actual rate make
    // ten.
    EXPECT_EQ(raised, 10);
    EXPECT_EQ(evap->GetPropValue(2, 6).toSingle(), 30.0f);
    EXPECT_EQ(evap->GetPropValue(1, 2).toSingle(), 3.0f);
    EXPECT_EQ(evap->GetPropValue(3, 1).toSingle(), 2.0f);
    // Component 7 is property 11; at the third point it is 0.7 * 3 = 2.1.
    EXPECT_NEAR(evap->GetPropValue(11, 2).toSingle(), 2.1f, 1e-6f);
}

}  // namespace
}  // namespace KV3CalcWrapper
