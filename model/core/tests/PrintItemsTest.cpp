// Project.PrintItems2 on the opened template project: the report of the project, of each kind
// of strategy and of a comparison, written as Report.html with its pictures; the missing sheet
// of the overlay types, a read-only page and a key holding a quote.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "ReportTestSupport.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/results/clsComparison.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;
using platform::xml::Node;

// Each test prints the template project into its own folder and then judges the result from
// outside: by the files that exist, the text of the page, the names of the pictures and the logged
// events. The helpers read the folder afresh on every call, so a test can print twice and look
// again.
class PrintItemsTest : public TemplateProjectTest {
protected:
    // The base set-up runs first, so these two paths are the ones that hold during the test,
    // whatever it has put in the shared state.
    void SetUp() override {
        TemplateProjectTest::SetUp();
        sharedState().stationDatabasePath = (kProgramFolder / "wstation.mdb").string();
        sharedState().traffic.library.setPath(AXLECONV_PATH);
    }
    // OV_REPORT_PREVIEW names a folder that receives each report page with its pictures.
    void TearDown() override {
        // The tests in which no page was written copy nothing. The pointer is tested before it is
        // read, because getenv returns null for an unset variable; an empty value counts as unset
        // too. The copy comes before the base TearDown, so it does not depend on what that leaves
        // of the test's folder.
        if (const char* folder = std::getenv("OV_REPORT_PREVIEW"); folder && *folder && exists("Report.html")) {
            // Each test gets a subfolder with its own name, since all of them write the same
            // Report.html.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const auto target = std::filesystem::path(folder) / info->name();
            std::filesystem::create_directories(target);
            for (const std::string& n : filesInFolder())
                std::filesystem::copy_file(path(n), target / n, std::filesystem::copy_options::overwrite_existing);
            // The style sheet and the logo are taken from the program's Reports folder, so that
            // the copied folder can be viewed on its own.
            for (const char* n : {"styles.css", "header-logo.gif"})
                std::filesystem::copy_file(kProgramFolder / "Reports" / n, target / n,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        TemplateProjectTest::TearDown();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    std::string page() const { return read(path("Report.html")); }
    // A set makes the comparison independent of the order in which the folder lists its files.
    std::set<std::string> pictures() const {
        std::set<std::string> names;
        for (const std::string& n : filesInFolder())
            if (n.ends_with(".png")) names.insert(n);
        return names;
    }
    // Counts occurrences that do not overlap: the search goes on behind the last match, so "aa" is
    // found twice in "aaaa", at 0 and at 2. The searched text must not be empty, because the
    // position would then stand still and the loop would not end.
    static std::size_t count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
};

// With neither a strategy nor a comparison given, the report is that of the project.
TEST_F(PrintItemsTest, AProjectReportUsesTheProjectSheetAndDrawsOnlyTheRainfall) {
    ASSERT_TRUE(project->PrintItems2(nullptr, nullptr, true)) << eventsText();
    // The whole set is compared, so one picture too many fails the test as well as a missing one.
    EXPECT_EQ(pictures(), std::set<std::string>{"monthlyrain.png"});
    const std::string html = page();
    EXPECT_NE(html.find("<title>Project report</title>"), std::string::npos);
    // The strategy headings read like "Early-age JPCP strategy: " with the title behind, so this
    // short piece rules out those of every type checked in these tests.
    EXPECT_EQ(html.find("strategy:"), std::string::npos);
    EXPECT_EQ(html.find("Comparison:"), std::string::npos);
    EXPECT_FALSE(exists("Report.xml"));
    EXPECT_TRUE(project->bAllowEvents());
    EXPECT_EQ(eventsText(), "");
}

// A picture the chart cannot write (a folder holds its name) is named in the event log, and the
// page shows a text in its place instead of a broken picture.
TEST_F(PrintItemsTest, APictureThatCannotBeWrittenIsLoggedAndReplacedByAText) {
    // The folder needs an entry of its own: std::filesystem::remove deletes an empty folder just
    // like a file, and the name would then be free for the picture.
    std::filesystem::create_directories(path("monthlyrain.png") + "/blocked");
    // A lost picture does not make the report fail; the call still returns true and only the event
    // log and the page tell of it.
    ASSERT_TRUE(project->PrintItems2(nullptr, nullptr, true)) << eventsText();
    EXPECT_NE(eventsText().find("monthlyrain.png could not be written"), std::string::npos) << eventsText();
    const std::string html = page();
    EXPECT_NE(html.find("The picture could not be drawn (monthlyrain.png)."), std::string::npos);
    EXPECT_EQ(html.find("src=\"monthlyrain.png\""), std::string::npos);
    // The next report, with the picture written, shows it again.
    std::filesystem::remove_all(path("monthlyrain.png"));
    // Without this the message of the first report would still be in the log at the last check.
    clearEvents();
    ASSERT_TRUE(project->PrintItems2(nullptr, nullptr, true)) << eventsText();
    EXPECT_NE(page().find("src=\"monthlyrain.png\""), std::string::npos);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(PrintItemsTest, AnEarlyAgeJPCPReportKeepsOneStrategyAndWritesItsAnalysisPictures) {
    // The second strategy of the same type is there to be left out; with one alone the filter
    // would prove nothing.
    copyOf("KV3ST2", "KV3ST7", "Second JPCP");
    ASSERT_TRUE(project->PrintItems2(strategy("KV3ST2"), nullptr, false)) << eventsText();
    // Only the presence of these pictures is checked, so further ones would not fail the test.
    for (const char* p : {"analysiseajpcp.png", "dowelanalysis.png", "analysisevap.png", "slabsupport.png",
                          "strengthgain.png", "hourlytemp.png", "monthlyrain.png"})
        EXPECT_TRUE(pictures().count(p)) << p;
    const std::string html = page();
    // The count shows that one strategy is left, and the next check that it is the one asked for.
    EXPECT_EQ(count(html, "Early-age JPCP strategy: "), 1u);
    EXPECT_NE(html.find("Early-age JPCP strategy: Early-Age JPCP"), std::string::npos);
    EXPECT_EQ(html.find("Second JPCP"), std::string::npos);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(PrintItemsTest, ALongTermReportKeepsItselfAndItsTwoEarlyAgeStrategiesAndWrites18Pictures) {
    // Two of the copies are referred to by the long-term strategy below, while the third is a
    // long-term strategy that must vanish from the page.
    copyOf("KV3ST2", "EA-BASE", "Base case");
    copyOf("KV3ST2", "EA-COMP", "Comparison case");
    copyOf("KV3ST3", "LT-OTHER", "Other long-term");
    const auto info =
        std::dynamic_pointer_cast<PropertyTableObject>(strategy("KV3ST3")->child(StrategyChild::StrategyInfo));
    // Ids 9 and 10 hold the keys of the early-age strategies for the base and the comparison case;
    // the report follows them to decide what stays.
    info->SetPropValue(9, Variant("EA-BASE"));
    info->SetPropValue(10, Variant("EA-COMP"));
    ASSERT_TRUE(project->PrintItems2(strategy("KV3ST3"), nullptr, true)) << eventsText();
    int distress = 0;
    // The comparison gives 1 for a match and 0 otherwise, so the sum is the number of distress
    // pictures; pictures with other names do not count.
    for (const std::string& p : pictures()) distress += p.starts_with("analysisltjpcp");
    EXPECT_EQ(distress, 18);
    const std::string html = page();
    // The early-age CRCP strategy is expected on the page too, although neither of the two keys
    // names it.
    for (const char* kept : {"Long-term JPCP strategy: Long-Term JPCP", "Base case", "Comparison case",
                             "Early-age CRCP strategy: Early-Age CRCP", "The base case of the long-term analysis."})
        EXPECT_NE(html.find(kept), std::string::npos) << kept;
    // The early-age JPCP strategy is looked for with its heading, since it is the source of the
    // copies and goes although they stay.
    for (const char* gone : {"Other long-term", "strategy: Early-Age JPCP"})
        EXPECT_EQ(html.find(gone), std::string::npos) << gone;
    EXPECT_EQ(eventsText(), "");
}

TEST_F(PrintItemsTest, ACRCPReportWritesTenPicturesAndTheEvaporationAndKeepsTheView) {
    const auto s = strategy("KV3ST1");
    const auto analysis = std::dynamic_pointer_cast<clsAnalysisEACRCP>(s->analysisEACRCP());
    const auto view = CreateHiddenChart();  // the view's chart, which follows the view settings
    analysis->Chart(view);
    analysis->InitAnalysisChart();
    // The report has to draw other periods and plot types for its ten pictures, so the view gets
    // settings of its own whose loss would show afterwards.
    analysis->SetPropValue(eacrcpCRCPTimePeriod, Variant(int32_t{5}));
    analysis->SetPropValue(eacrcpPlotType, Variant(int32_t{3}));
    ASSERT_TRUE(project->PrintItems2(s, nullptr, true)) << eventsText();
    int crcp = 0;
    for (const std::string& p : pictures()) crcp += p.starts_with("analysiseacrcp");
    EXPECT_EQ(crcp, 10);
    EXPECT_TRUE(pictures().count("analysisevap.png"));
    // Period, plot type and chart must be back as they were; the chart is compared by pointer, so
    // an equal chart in its place would fail.
    EXPECT_EQ(analysis->GetPropValue(eacrcpCRCPTimePeriod).toLong(), 5);
    EXPECT_EQ(analysis->GetPropValue(eacrcpPlotType).toLong(), 3);
    EXPECT_EQ(analysis->GetChart(), view);
    EXPECT_NE(page().find("Early-life CRCP report"), std::string::npos);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(PrintItemsTest, AComparisonReportOfThreeViewsWritesThreePicturesAndItsTables) {
    // The user's template holds three views for the early-age JPCP comparison.
    const auto views = sharedState().xmlTemplate->SelectNodes(
        "/Project/colComparisons/clsComparison[Property[@iID=3]/vValue = 3]/Class/ComparisonData");
    // The list counts from zero, so item 3 is the fourth view, and removing it leaves three. The
    // assertion stops the test if the template no longer holds four.
    ASSERT_EQ(views->length(), 4);
    views->item(3).parentNode().removeChild(views->item(3));
    copyOf("KV3ST2", "KV3ST7", "Thicker slab");
    // This change gives the comparison a difference to list; without one the page would say that
    // the inputs do not differ.
    std::dynamic_pointer_cast<PropertyTableObject>(strategy("KV3ST7")->child(StrategyChild::Geometry))
        ->SetPropValue(2, Variant("12"));
    const auto c = project->colComparisons()->Item(Variant("COMP2"));
    c->AddStrategy("KV3ST2");
    c->AddStrategy("KV3ST7");
    // The strategy named here is one of the two already added to the comparison.
    c->SetPropValue(5, Variant("KV3ST2"));
    ASSERT_TRUE(project->PrintItems2(nullptr, c, true)) << eventsText();
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(exists("compare" + std::to_string(k) + ".png")) << k;
    // Three views give the pictures compare1 to compare3, and a fourth would mean that the removed
    // view was still drawn.
    EXPECT_FALSE(exists("compare4.png"));
    const std::string html = page();
    // Neither strategy has been analysed here, so the page must say so in words and still count as
    // a success.
    for (const char* t : {"Early-age JPCP report", "Comparison: New Comparison", "New Slab Thickness", "Thicker slab",
                          "no results: the strategy has not been analysed"})
        EXPECT_NE(html.find(t), std::string::npos) << t;
    EXPECT_EQ(html.find("-9999"), std::string::npos);       // holes are never shown as numbers
    EXPECT_EQ(html.find("strategy: "), std::string::npos);  // no strategy of its own
    EXPECT_EQ(eventsText(), "");
}

TEST_F(PrintItemsTest, AComparisonWithoutDifferencesSaysSo) {
    const auto c = project->colComparisons()->Item(Variant("COMP2"));
    c->AddStrategy("KV3ST2");
    // The only strategy in the comparison is also the one named here, so there is nothing it could
    // differ from.
    c->SetPropValue(5, Variant("KV3ST2"));
    ASSERT_TRUE(project->PrintItems2(nullptr, c, true)) << eventsText();
    EXPECT_NE(page().find("The compared strategies do not differ in their inputs."), std::string::npos);
}

TEST_F(PrintItemsTest, OverlayTypesHaveNoSheetAndTheReportFails) {
    for (const int type : {2, 4}) {
        // The user's template holds a strategy of the type, so that the save writes it.
        Node extra =
            sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST2']").cloneNode(true);
        // The clone gets the overlay type and, below, a key with the type in it, so that it
        // clashes neither with its source nor with the clone of the other pass.
        extra.selectSingleNode("Property[@iID='3']/vValue").setText(std::to_string(type));
        extra.setAttribute("Key", "TEMPLATE" + std::to_string(type));
        sharedState().xmlTemplate->SelectNode("/Project/colStrategies").appendChild(extra);
        const auto s = copyOf("KV3ST2", "BCO" + std::to_string(type), "Overlay");
        s->SetPropValue(3, Variant(int32_t{type}));
        // An old page must not outlive a failed report, where it could be taken for the new one;
        // the check below expects it gone.
        write("Report.html", "an old report");
        // The copying above and the pass before may have logged something, and exactly one event
        // is expected from the report.
        clearEvents();
        EXPECT_FALSE(project->PrintItems2(s, nullptr, true)) << type;
        const auto logged = events();
        ASSERT_EQ(logged.size(), 1u) << eventsText();
        EXPECT_EQ(logged[0].source, "Project.PrintItems2");
        EXPECT_NE(logged[0].description.find("no report style sheet"), std::string::npos) << logged[0].description;
        EXPECT_FALSE(exists("Report.html"));
        // The failing way out must switch the project's events on again, just as the successful
        // one does.
        EXPECT_TRUE(project->bAllowEvents());
    }
}

TEST_F(PrintItemsTest, AReadOnlyPageIsReplaced) {
    const std::string html = write("Report.html", "an old report");
    // An ordinary user cannot open this file for writing, but POSIX lets a file be deleted or
    // replaced when its folder is writable, whatever the file's own mode.
    ASSERT_EQ(::chmod(html.c_str(), 0444), 0);
    ASSERT_TRUE(project->PrintItems2(nullptr, nullptr, true)) << eventsText();
    EXPECT_NE(page().find("Project report"), std::string::npos);
}

TEST_F(PrintItemsTest, AKeyHoldingAQuoteFiltersCorrectly) {
    // The key holds both kinds of quote, and an XPath 1.0 literal cannot escape either, so putting
    // the key between one pair of quotes is not enough.
    copyOf("KV3ST2", "it's \"mine\"", "Quoted key");
    // This strategy is not asked for. Its key reads like a piece of a filter, and it must be left
    // out like any other strategy.
    copyOf("KV3ST2", "x' or '1'='1", "Injected key");
    ASSERT_TRUE(project->PrintItems2(strategy("it's \"mine\""), nullptr, true)) << eventsText();
    const std::string html = page();
    EXPECT_EQ(count(html, "Early-age JPCP strategy: "), 1u);
    EXPECT_NE(html.find("Early-age JPCP strategy: Quoted key"), std::string::npos);
    EXPECT_EQ(html.find("Injected key"), std::string::npos);
}

}  // namespace
}  // namespace kv3dom::testing
