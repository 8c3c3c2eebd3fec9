// The report's pictures, drawn by the model's own input and result classes on the hidden chart
// for the strategies of the installed template: which files each kind of strategy writes, the
// CRCP and long-term view settings put back, the lent charts given back, and a result class
// without a drawing member failing the report.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "ReportTestSupport.h"
#include "model/core/ReportPictures.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;

// Calls the report's drawing functions directly and judges them by what they leave behind. A test
// fetches a strategy by key, may set view values or lend a chart first, then draws and compares
// the complete set of PNG names in the test folder. It then reads back view settings, bound charts
// and the logged events. The drawing shares one hidden chart in the shared state, so the height
// read after a call is the one its last sizing left, and the order of calls matters.
class ReportPicturesTest : public TemplateProjectTest {
protected:
    // OV_REPORT_PREVIEW names a folder that receives the pictures (for looking at them).
    void TearDown() override {
        // An unset or empty variable skips the copy. The folder must already exist, because
        // copy_file throws otherwise. Tests that write the same name, such as analysisevap.png,
        // overwrite each other there. Copying comes before the base TearDown so that it does not
        // depend on what that leaves in the test folder.
        if (const char* folder = std::getenv("OV_REPORT_PREVIEW"); folder && *folder)
            for (const std::string& n : pictures())
                std::filesystem::copy_file(path(n), std::filesystem::path(folder) / n,
                                           std::filesystem::copy_options::overwrite_existing);
        TemplateProjectTest::TearDown();
    }
    // Hides the base fixture's overload taking a std::string; the lookup by key is the same.
    std::shared_ptr<clsStrategy> strategy(const char* key) const {
        return project->colStrategies()->Item(Variant(key));
    }
    // A set makes the comparisons independent of folder order, and one extra or missing picture
    // fails them. The suffix test is case-sensitive.
    std::set<std::string> pictures() const {
        std::set<std::string> names;
        for (const std::string& n : filesInFolder())
            if (n.ends_with(".png")) names.insert(n);
        return names;
    }
};

TEST_F(ReportPicturesTest, TheMonthlyRainfallIsTheProjectsOnePicture) {
    // This test sizes the shared chart itself; the tests below make no such call before drawing.
    report::SizeHiddenChart(4, 4);
    report::DrawMonthlyRainfall(project->clsProjectEnv());
    EXPECT_EQ(pictures(), std::set<std::string>{"monthlyrain.png"});
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportPicturesTest, AnEarlyAgeJPCPStrategyWritesItsInputAndAnalysisPictures) {
    const auto s = strategy("KV3ST2");
    const auto analysis = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(s->analysisEAJPCP());
    ASSERT_NE(analysis, nullptr);
    // A chart separate from the shared hidden one, so finding it bound after the drawing shows
    // that it was put back.
    const auto own = CreateHiddenChart();
    analysis->Chart(own);
    report::DrawInputPictures(*s);
    // Checked between the two calls because the analysis pictures resize the same chart, from 3
    // here to 5 below.
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->Height(), 3);
    report::DrawAnalysisPictures(*s, true);
    EXPECT_EQ(pictures(), (std::set<std::string>{"slabsupport.png", "strengthgain.png", "hourlytemp.png",
                                                 "hourlywind.png", "hourlyhumidity.png", "hourlyovercast.png",
                                                 "analysiseajpcp.png", "dowelanalysis.png", "analysisevap.png"}));
    EXPECT_EQ(analysis->GetChart(), own);  // its own chart is back
    // No dowel chart was set beforehand, so the state to return to is null.
    EXPECT_EQ(analysis->GetChartDowel(), nullptr);
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->Height(), 5);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportPicturesTest, ACRCPStrategyWritesTenAnalysisPicturesAndKeepsItsView) {
    const auto s = strategy("KV3ST1");
    const auto analysis = std::dynamic_pointer_cast<clsAnalysisEACRCP>(s->analysisEACRCP());
    ASSERT_NE(analysis, nullptr);
    const auto own = CreateHiddenChart();  // the view's chart, which follows the view settings
    analysis->Chart(own);
    analysis->InitAnalysisChart();
    // Set before drawing, so that reading 4 and 3 afterwards shows the drawing left no values of
    // its own behind.
    analysis->SetPropValue(eacrcpCRCPTimePeriod, Variant(int32_t{4}));
    analysis->SetPropValue(eacrcpPlotType, Variant(int32_t{3}));
    report::DrawAnalysisPictures(*s, true);
    std::set<std::string> expected = {"analysisevap.png"};
    // Five numbers with two names each give ten files, from analysiseacrcpIncr1.png to
    // analysiseacrcpCumul5.png; with analysisevap.png the set holds eleven.
    for (int n = 1; n <= 5; ++n) {
        expected.insert("analysiseacrcpIncr" + std::to_string(n) + ".png");
        expected.insert("analysiseacrcpCumul" + std::to_string(n) + ".png");
    }
    EXPECT_EQ(pictures(), expected);
    EXPECT_EQ(analysis->GetPropValue(eacrcpCRCPTimePeriod).toLong(), 4);
    EXPECT_EQ(analysis->GetPropValue(eacrcpPlotType).toLong(), 3);
    EXPECT_EQ(analysis->GetChart(), own);
    EXPECT_TRUE(analysis->bAllowEvents());
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->Height(), 3);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportPicturesTest, ALongTermStrategyWritesItsTrafficAndEighteenDistressPictures) {
    const auto s = strategy("KV3ST3");
    const auto analysis = std::dynamic_pointer_cast<clsAnalysisLTJPCP>(s->analysisLTJPCP());
    ASSERT_NE(analysis, nullptr);
    analysis->SetPropValue(ltLTPlotType, Variant(int32_t{5}));
    analysis->SetPropValue(ltLTPlotType2, Variant(int32_t{2}));
    report::DrawInputPictures(*s);
    report::DrawAnalysisPictures(*s, false);
    std::set<std::string> expected = {"TLGrowthAnnual.png", "TLGrowthCumulative.png", "singletotal.png",
                                      "tandemtotal.png", "tridemtotal.png"};
    // Six values of n times three of m give the eighteen names, analysisltjpcp21.png to
    // analysisltjpcp73.png; with the five traffic pictures the set holds 23.
    for (int n = 2; n <= 7; ++n)
        for (int m = 1; m <= 3; ++m) expected.insert("analysisltjpcp" + std::to_string(n) + std::to_string(m) + ".png");
    EXPECT_EQ(pictures(), expected);
    EXPECT_EQ(analysis->GetPropValue(ltLTPlotType).toLong(), 5);
    EXPECT_EQ(analysis->GetPropValue(ltLTPlotType2).toLong(), 2);
    EXPECT_EQ(analysis->GetChart(), sharedState().hiddenChart);  // stays bound: it cannot be read back
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->Height(), 3.8);
    EXPECT_EQ(eventsText(), "");
}

// A recording stand-in of a CRCP result class that has no drawing member yet: it records what
// the report calls and keeps its table.
class clsRecordingCRCP : public PropertyTableObject {
public:
    std::vector<std::string> calls;
    void InitAnalysisChart() { calls.push_back("InitAnalysisChart"); }
    // A null pointer is logged differently, so the log tells lending a chart from taking it away.
    void Chart(const DispatchPtr& chart) { calls.push_back(chart ? "Chart=chart" : "Chart=nothing"); }
    const platform::automation::MemberTable& memberTable() const override {
        using C = clsRecordingCRCP;
        // Callers reach members by name through this table. It offers the property and event
        // members that saving and restoring the view need, but no Plot entry, which is what makes
        // the drawing raise an error.
        static const platform::automation::MemberTable table(
            "clsRecordingCRCP", {
                                    propertyMembers::GetPropValue,
                                    propertyMembers::SetPropValue,
                                    propertyMembers::bAllowEventsGet,
                                    propertyMembers::bAllowEventsLet,
                                    platform::automation::method<&C::InitAnalysisChart>("InitAnalysisChart"),
                                    platform::automation::setter<&C::Chart>("Chart"),
                                });
        return table;
    }
};

TEST_F(ReportPicturesTest, AMissingDrawingMemberRaisesAndPutsTheViewBack) {
    // Registration must precede Add, which creates the strategy's children from the registered
    // classes. The reset follows at once, ahead of the assertion, so an early return cannot leave
    // the recording class registered for later tests.
    registerStrategyChild(StrategyChild::AnalysisEACRCP, {[] { return std::make_shared<clsRecordingCRCP>(); }, {}, {}});
    const auto s = project->colStrategies()->Add(std::string("NOPLOT"));
    resetStrategyChildClasses();
    ASSERT_NE(s, nullptr);
    project->LoadStrategy(true, *s,
                          sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST1']"));
    const auto analysis = std::dynamic_pointer_cast<clsRecordingCRCP>(s->child(StrategyChild::AnalysisEACRCP));
    ASSERT_NE(analysis, nullptr);
    ASSERT_EQ(s->GetPropValue(3).toLong(), 1);
    analysis->SetPropValue(eacrcpCRCPTimePeriod, Variant(int32_t{2}));
    // Read back before drawing, so the later check compares with what the table really stored.
    const Variant period = analysis->GetPropValue(eacrcpCRCPTimePeriod);
    try {
        report::DrawAnalysisPictures(*s, true);
        ADD_FAILURE() << "a missing Plot member must fail the report";
    } catch (const platform::automation::ComError& e) {
        // 438 is the Automation error for an object that does not support a property or method.
        EXPECT_EQ(e.number(), 438) << e.description();
    }
    EXPECT_EQ(analysis->GetPropValue(eacrcpCRCPTimePeriod).toLong(), period.toLong());
    EXPECT_TRUE(analysis->bAllowEvents());
    // The last entry shows that the chart is released even when drawing throws after
    // InitAnalysisChart.
    EXPECT_EQ(analysis->calls, (std::vector<std::string>{"Chart=chart", "InitAnalysisChart", "Chart=nothing"}));
    // The error comes before the first file is written, so not even analysisevap.png exists.
    EXPECT_TRUE(pictures().empty());
}

}  // namespace
}  // namespace kv3dom::testing
