// The report document: cutting it to the report's strategies and comparison (keys that hold
// quotes included), appending the string table and lookup lists, choosing the style sheet, and
// the installed sheets turning a document made from the installed template into Report.html.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DocumentTestSupport.h"
#include "model/core/ReportDocument.h"

namespace kv3dom::testing {
namespace {

using platform::xml::Node;
using report::StrategyFilter;

// The trailing slash is needed because file names such as the style sheet's are appended directly
// to this string.
const std::string kDataFolder = kProgramFolder.string() + "/";

// Returns the keys in document order. An element without a Key attribute appears as an empty
// string and is not dropped, so a comparison of the lists still notices it.
std::vector<std::string> keysOf(const Node& project, const std::string& selection) {
    std::vector<std::string> keys;
    for (const Node& e : project.selectNodes(selection)) keys.push_back(e.getAttribute("Key").value_or(""));
    return keys;
}

class ReportDocumentTest : public DocumentTest {
protected:
    // Tests also call this themselves to start again from an uncut template, since the functions
    // under test remove elements from the document.
    void SetUp() override {
        DocumentTest::SetUp();
        doc = templateCopy();
        // This is a node inside doc and not a copy, so cutting project changes what doc later
        // hands to the style sheet.
        project = doc->SelectNode("/Project");
        ASSERT_TRUE(project);
    }
    // Adds a copy of the template strategy of type `type` under `key`.
    void addStrategy(int type, const std::string& key) {
        // The type of a strategy is the value of its property 3, so the template is found by that
        // value and not by its key.
        const Node templ = doc->SelectNode(
            "/Project/colStrategies/clsStrategy[Property[@iID=3]/vValue = " + std::to_string(type) + "]");
        ASSERT_TRUE(templ) << type;
        Node copy = templ.cloneNode(true);
        // The deep copy still carries the key of the template strategy. Without this line two
        // strategies would share one key and a filter by key would keep both.
        doc->SetAttribute(copy, "Key", key, true);
        // Copies go to the end, so the expected lists below name the template's strategies first
        // and then the added ones in the order of the calls.
        doc->SelectNode("/Project/colStrategies").appendChild(copy);
    }
    std::vector<std::string> strategyKeys() const { return keysOf(project, "colStrategies/clsStrategy"); }

    std::shared_ptr<ovdatlib::clsXMLFunctions> doc;
    Node project;
};

TEST_F(ReportDocumentTest, TheStrategyFilterKeepsWhatEachKindOfReportNeeds) {
    // The template holds KV3ST1 (type 1), KV3ST2 (3) and KV3ST3 (5); more of types 3 and 5 join.
    addStrategy(3, "EA-A");
    addStrategy(3, "EA-B");
    addStrategy(5, "LT-2");
    struct Case {
        const char* name;
        // A filter holds the key and type of the reported strategy, then the keys of the two
        // early-age strategies that a long-term one may name.
        std::optional<StrategyFilter> filter;
        std::vector<std::string> kept;
    };
    // Take the filter for LT-2, with six strategies present. KV3ST3 goes because it has the same
    // type 5 but another key, and EA-A goes because it is of type 3 and not named. KV3ST1 stays,
    // being neither type 3 nor type 5. For a report of type 1 or 3 only the strategy itself is
    // left.
    const std::vector<Case> cases = {
        {"an early-age JPCP strategy keeps itself", StrategyFilter{"EA-A", 3, {}, {}}, {"EA-A"}},
        {"a CRCP strategy keeps itself", StrategyFilter{"KV3ST1", 1, {}, {}}, {"KV3ST1"}},
        {"a long-term strategy keeps itself, the two it names and other types",
         StrategyFilter{"LT-2", 5, "EA-B", "KV3ST2"},
         {"KV3ST1", "KV3ST2", "EA-B", "LT-2"}},
        {"a long-term strategy naming one strategy twice",
         StrategyFilter{"KV3ST3", 5, "EA-A", "EA-A"},
         {"KV3ST1", "KV3ST3", "EA-A"}},
    };
    for (const Case& c : cases) {
        // The filter deletes elements, so each case needs a new copy of the template and the same
        // three additions.
        SetUp();
        addStrategy(3, "EA-A");
        addStrategy(3, "EA-B");
        addStrategy(5, "LT-2");
        report::KeepReportStrategies(project, c.filter);
        EXPECT_EQ(strategyKeys(), c.kept) << c.name;
    }
    SetUp();
    report::KeepReportStrategies(project, std::nullopt);
    // Without a strategy the colStrategies element itself is removed and not just emptied.
    EXPECT_FALSE(project.selectSingleNode("colStrategies"));
}

TEST_F(ReportDocumentTest, KeysHoldingQuotesSelectOnlyTheirOwnElement) {
    // An XPath 1.0 string literal has no escape for its own quote, so a key with both kinds cannot
    // be written as one literal. The last two keys would close a single-quoted literal and turn
    // the rest of the predicate into a condition, or a second path, that also matches other
    // elements.
    const std::vector<std::string> keys = {"it's", "say \"hi\"", "both ' and \"", "x' or '1'='1", "x'] | //*[@Key='"};
    for (const std::string& key : keys) {
        SetUp();
        addStrategy(3, key);
        // A second strategy of the same type has to disappear, which shows that the selection
        // picked one key and did not match them all.
        addStrategy(3, "other");
        report::KeepReportStrategies(project, StrategyFilter{key, 3, {}, {}});
        EXPECT_EQ(strategyKeys(), std::vector<std::string>{key}) << key;

        // The second comparison of the template takes the key, so a selection that simply kept the
        // first one would fail.
        doc->SetAttribute(doc->SelectNode("/Project/colComparisons/clsComparison[2]"), "Key", key, true);
        report::KeepReportComparison(project, key);
        EXPECT_EQ(keysOf(project, "colComparisons/clsComparison"), std::vector<std::string>{key}) << key;
    }
    SetUp();
    report::KeepReportComparison(project, std::nullopt);
    EXPECT_FALSE(project.selectSingleNode("colComparisons"));
    report::KeepReportComparison(project, std::nullopt);  // none left: nothing to remove
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportDocumentTest, TheSheetFollowsTheStrategyElseTheComparisonElseTheProject) {
    struct Case {
        // These are the type of the reported strategy and the type of the comparison. Either may
        // be absent, which is different from a type that has no sheet.
        std::optional<int32_t> strategy, comparison;
        std::string sheet;
    };
    // With both types given the strategy decides, so 5 and 3 give the LT JPCP sheet. With neither,
    // the project sheet is used. Types 2 and 4 have no sheet and yield an empty name, without
    // falling back to the project sheet.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "Reports\\Report - Project.xsl"},
        {1, std::nullopt, "Reports\\Report - EA CRCP.xsl"},
        {3, std::nullopt, "Reports\\Report - EA JPCP.xsl"},
        {5, std::nullopt, "Reports\\Report - LT JPCP.xsl"},
        {std::nullopt, 1, "Reports\\Report - EA CRCP.xsl"},
        {std::nullopt, 3, "Reports\\Report - EA JPCP.xsl"},
        {5, 3, "Reports\\Report - LT JPCP.xsl"},
        {2, std::nullopt, ""},
        {4, std::nullopt, ""},
        {std::nullopt, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::ReportStyleSheet(c.strategy, c.comparison), c.sheet)
            << c.strategy.value_or(0) << "/" << c.comparison.value_or(0);
}

TEST_F(ReportDocumentTest, TheStringTableAndLookupListsAreAppendedAtTheEnd) {
    // A second XML object serves as workspace for reading the table files, so doc is not replaced
    // by them.
    auto work = std::make_shared<ovdatlib::clsXMLFunctions>();
    work->setClsEventLog(sharedState().eventLog);
    report::AppendReportTables(*work, project, kDataFolder);
    const auto children = project.selectNodes("*");
    ASSERT_GE(children.length(), 2);
    // The two elements come last in a fixed order, the strings before the definitions, behind all
    // the children the project had already.
    EXPECT_EQ(children.item(children.length() - 2).nodeName(), "sStringTable");
    EXPECT_EQ(children.item(children.length() - 1).nodeName(), "clsDefinitions");
    EXPECT_GT(project.selectNodes("sStringTable/ArrayElement").length(), 500);
    // One known entry is looked up to show that the lists arrive with their content and not just
    // as an empty element.
    EXPECT_TRUE(project.selectSingleNode("clsDefinitions/Definition[@iID='1']/*[@iData='1']"));
    EXPECT_EQ(eventsText(), "");

    // A folder without the files: nothing appended beyond the events of the failed reads.
    SetUp();
    // The reset before this call removed the tables appended above; otherwise they would still be
    // found here. The workspace object is the same one, so it also must not hand out what it read
    // the first time.
    report::AppendReportTables(*work, project, path("nowhere") + "/");
    EXPECT_FALSE(project.selectSingleNode("sStringTable"));
    EXPECT_FALSE(project.selectSingleNode("clsDefinitions"));
}

// The installed sheets on documents cut from the installed template, as the report makes them.
class ReportSheetsTest : public ReportDocumentTest {
protected:
    std::string page(const std::optional<StrategyFilter>& strategy, const std::optional<std::string>& comparison,
                     std::optional<int32_t> comparisonType = std::nullopt) {
        // The steps follow the making of a report: cut the document, append the tables, choose the
        // sheet, then transform. The tables have to be in the document before the transformation,
        // because the sheet sees only what is there at that moment.
        report::KeepReportStrategies(project, strategy);
        report::KeepReportComparison(project, comparison);
        auto work = std::make_shared<ovdatlib::clsXMLFunctions>();
        work->setClsEventLog(sharedState().eventLog);
        report::AppendReportTables(*work, project, kDataFolder);
        // The strategy type comes from the filter, whereas the comparison type is passed in by the
        // caller and not read from the document. A comparison page called without it would get the
        // project sheet.
        const std::string sheet = report::ReportStyleSheet(
            strategy ? std::optional<int32_t>(strategy->iStrategyType) : std::nullopt, comparisonType);
        const std::string html = path("Report.html");
        // The whole document is transformed and not just the project element, as the sheet is
        // applied from the document node.
        report::WriteReportPage(*work, doc->clsXMLDOM()->document()->node(), kDataFolder + sheet, html);
        keepForViewing(html);
        return read(html);
    }
    // OV_REPORT_PREVIEW names a folder that receives a copy of each page (for looking at it).
    void keepForViewing(const std::string& html) const {
        const char* folder = std::getenv("OV_REPORT_PREVIEW");
        // An unset and an empty variable both mean that no copy is wanted, so normal test runs
        // write only to the test folder.
        if (!folder || !*folder) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each page is named after its test, so pages do not replace one another within a run.
        // Overwriting is needed for the next run, since copy_file otherwise reports an existing
        // file as an error. The folder itself has to exist.
        std::filesystem::copy_file(html, std::filesystem::path(folder) / (std::string(info->name()) + ".html"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void expectAll(const std::string& html, const std::vector<std::string>& texts) {
        // EXPECT and not ASSERT, so that one run lists all the missing texts.
        for (const std::string& t : texts) EXPECT_NE(html.find(t), std::string::npos) << "missing: " << t;
    }
    static void expectNone(const std::string& html, const std::vector<std::string>& texts) {
        for (const std::string& t : texts) EXPECT_EQ(html.find(t), std::string::npos) << "found: " << t;
    }
    // What no page may show: raw keys, ids, unit systems and Booleans, unresolved numbers.
    static void expectNothingRaw(const std::string& html) {
        // The angle brackets limit a match to text that fills a whole element. The word True
        // within a sentence is allowed, a table cell that holds nothing else is not.
        expectNone(html,
                   {">True<", ">False<", "NaN", "-9999", "KV3ST", "COMP1", "iStringID", "sEAStrategyKey", ">US<"});
    }
};

TEST_F(ReportSheetsTest, TheProjectPageShowsTheProjectSiteStationsAndRainfall) {
    // With neither a strategy nor a comparison both collections are removed from the document and
    // the project sheet is chosen.
    const std::string html = page(std::nullopt, std::nullopt);
    expectAll(html, {"<link rel=\"stylesheet\" type=\"text/css\" href=\"styles.css\">", "src=\"header-logo.gif\"",
                     "Project report", "Project information", "Project Name", "New Project", "Project Type", "JPCP",
                     "Hamilton Municipal Airport (sample)", "generated sample data", "src=\"monthlyrain.png\"",
                     "Elevation", "ft"});
    // The first two texts would show that a strategy or comparison heading was printed, the other
    // two that internal properties had reached the page.
    expectNone(html, {"strategy:", "Comparison:", "Active Strategy", "Closest WS Key"});
    expectNothingRaw(html);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportSheetsTest, TheEarlyAgeJPCPPageShowsInputsLookupsUnitsAndPictures) {
    // The filter leaves just this one strategy in the document, so the texts below cannot come
    // from another one.
    const std::string html = page(StrategyFilter{"KV3ST2", 3, {}, {}}, std::nullopt);
    expectAll(html, {"Early-age JPCP report",
                     "Early-age JPCP strategy: ",
                     "New Slab Thickness",
                     "Base Type",
                     "Asphalt concrete, rough",
                     "Curing Method",
                     "Yes",
                     "No",
                     "in.",
                     "psi",
                     "Coarse aggregate: ",
                     "src=\"slabsupport.png\"",
                     "src=\"strengthgain.png\"",
                     "src=\"hourlytemp.png\"",
                     "src=\"hourlywind.png\"",
                     "src=\"hourlyhumidity.png\"",
                     "src=\"hourlyovercast.png\"",
                     "src=\"analysiseajpcp.png\"",
                     "src=\"dowelanalysis.png\"",
                     "src=\"analysisevap.png\"",
                     "Warnings",
                     "Opening to traffic",
                     "has not been analysed yet"});
    expectNothingRaw(html);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportSheetsTest, TheCRCPPageShowsTheFivePeriodsAndTheirTenPictures) {
    const std::string html = page(StrategyFilter{"KV3ST1", 1, {}, {}}, std::nullopt);
    expectAll(html, {"Early-life CRCP report", "Long Bar Spacing", "Day 1", "Critical day", "First year",
                     "Crack Spacing Average", "Limit Crack Width", "src=\"analysisevap.png\""});
    // Five periods with an incremental and a cumulative picture each make the ten pictures.
    for (int n = 1; n <= 5; ++n)
        expectAll(html, {"src=\"analysiseacrcpIncr" + std::to_string(n) + ".png\"",
                         "src=\"analysiseacrcpCumul" + std::to_string(n) + ".png\""});
    expectNothingRaw(html);
}

TEST_F(ReportSheetsTest, TheLongTermPageShowsTrafficTheEarlyAgeStrategiesAndEighteenPictures) {
    // The long-term template strategy names the early-age template strategy as both of its cases.
    doc->SelectNode(
           "/Project/colStrategies/clsStrategy[@Key='KV3ST3']/Class[@sName='clsStrategyInfo']"
           "/Property[@sName='sEAStrategyKeyBase']/vValue")
        .setText("KV3ST2");
    // The base case is named in the filter, so KV3ST2 stays in the document and the page can show
    // its title, "Early-Age JPCP", in place of its key.
    const std::string html = page(StrategyFilter{"KV3ST3", 5, "KV3ST2", {}}, std::nullopt);
    expectAll(html, {"Long-term JPCP report", "Traffic loading", "Growth Function", "src=\"TLGrowthAnnual.png\"",
                     "src=\"TLGrowthCumulative.png\"", "src=\"singletotal.png\"", "src=\"tandemtotal.png\"",
                     "src=\"tridemtotal.png\"", "The base case of the long-term analysis.", "Joint faulting",
                     "Change in percent", "Year at which each distress reaches its limit", "Early-Age JPCP"});
    // Six values of n with three of m make eighteen pictures, from analysisltjpcp21.png to
    // analysisltjpcp73.png.
    for (int n = 2; n <= 7; ++n)
        for (int m = 1; m <= 3; ++m)
            expectAll(html, {"src=\"analysisltjpcp" + std::to_string(n) + std::to_string(m) + ".png\""});
    // The filter keeps strategies of other types, so the CRCP strategy is still in the document.
    // It is the sheet that has to leave it out.
    expectNone(html, {"src=\"slabsupport.png\"", "Early-Age CRCP strategy"});
    expectNothingRaw(html);
}

TEST_F(ReportSheetsTest, AComparisonPageShowsItsDifferencesAndSeries) {
    // The early-age JPCP template comparison of two strategies, with one filled difference row and
    // one filled series, as WriteComparisonData leaves them.
    const Node c = doc->SelectNode("/Project/colComparisons/clsComparison[@Key='COMP2']");
    ASSERT_TRUE(c);
    Node selected = c.selectSingleNode("Property[@sName='sSelectedStrategies']");
    // The comparison names its strategies by key only. No strategy element remains on a comparison
    // page, so the sheet has to find their titles elsewhere.
    for (const char* key : {"KV3ST2", "EA-B"}) {
        Node e = doc->clsXMLDOM()->document()->createElement("ArrayElement");
        e.setText(key);
        selected.appendChild(e);
    }
    // The base is the second strategy and not the first, so a sheet that simply took the first
    // title would name the wrong one.
    c.selectSingleNode("Property[@sName='sBaseStrategyKey']/vValue").setText("EA-B");
    const Node row = doc->SelectNode("/Project/colComparisons/clsComparison[@Key='COMP2']/Differences/Difference");
    row.selectSingleNode("Property[@sName='sSection']/vValue").setText("Geometry");
    row.selectSingleNode("Property[@sName='sPropString']/vValue").setText("Slab Thickness New");
    row.selectSingleNode("Property[@sName='sUnits']/vValue").setText("in.");
    // The model row has one element per list, and two strategies need two. The copies have to
    // exist before setList runs, since it writes to items 0 and 1.
    for (const char* list : {"sValues", "bConverted", "sNames"}) {
        Node p = row.selectSingleNode(std::string("Property[@sName='") + list + "']");
        p.appendChild(p.selectSingleNode("ArrayElement").cloneNode(true));
    }
    const auto setList = [&](const char* list, const char* a, const char* b) {
        const auto items = row.selectNodes(std::string("Property[@sName='") + list + "']/ArrayElement");
        items.item(0).setText(a);
        items.item(1).setText(b);
    };
    // The three lists belong together by position: item 1 is the strategy "Thicker slab" with the
    // value 25.4, and its True under bConverted puts the asterisk behind that value, "25.4 *", on
    // the page.
    setList("sValues", "10", "25.4");
    setList("bConverted", "False", "True");
    setList("sNames", "Base case", "Thicker slab");
    // Only the first view gets data. The other views stay as the template has them and still have
    // to show their pictures, up to compare4.png.
    Node series =
        doc->SelectNode("/Project/colComparisons/clsComparison[@Key='COMP2']/Class/ComparisonData[1]/Property");
    series.setAttribute("iID", "1");
    series.selectSingleNode("sTitle").setText("Base case");
    series.selectSingleNode("iUnit").setText("16");
    series.selectSingleNode("ArrayElement").setText("123.5");

    // No strategy is given, so type 3 of the comparison selects the sheet. All changes to doc have
    // to be made before this call.
    const std::string html = page(std::nullopt, std::string("COMP2"), 3);
    expectAll(html, {"Comparison: New Comparison", "Differences of the inputs", "Slab Thickness New", "Thicker slab",
                     "25.4 *", "converted into the base strategy", "PCC strength", "src=\"compare1.png\"",
                     "src=\"compare4.png\"", "123.5", "psi", "Strength minus critical stress", "Selected Strategies"});
    // The base strategy is named by its title from the comparison's own tables.
    expectNone(html, {"not shown in this report", "EA-B"});
    expectNothingRaw(html);
}

TEST_F(ReportSheetsTest, AReadOnlyPageIsReplacedAndAMissingSheetRaises) {
    const std::string html = write("Report.html", "old page");
    // A file without write permission cannot normally be opened for overwriting, so the page has
    // to be replaced by deleting it first.
    ASSERT_EQ(::chmod(html.c_str(), 0444), 0);
    auto work = std::make_shared<ovdatlib::clsXMLFunctions>();
    work->setClsEventLog(sharedState().eventLog);
    // The sheet is named with a backslash, as ReportStyleSheet returns it, so the path has to be
    // resolved on a system that separates folders with a slash.
    report::WriteReportPage(*work, doc->clsXMLDOM()->document()->node(), kDataFolder + "Reports\\Report - Project.xsl",
                            html);
    EXPECT_NE(read(html).find("Project report"), std::string::npos);
    EXPECT_THROW(report::WriteReportPage(*work, doc->clsXMLDOM()->document()->node(),
                                         kDataFolder + "Reports/Report - None.xsl", html),
                 platform::automation::ComError);
    // After a failure no page is left, so an older report cannot be taken for the result of this
    // call.
    EXPECT_FALSE(std::filesystem::exists(html));  // deleted before the sheet was looked for
}

}  // namespace
}  // namespace kv3dom::testing
