// The upgrade of stored project documents: the version comparison, the steps on an old project
// of version 1.000 (fixtures/project-1000.xml), the final fix-up and the failures.
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "model/core/convert/Convert30File.h"
#include "model/inputs/clsDevInputs.h"

namespace kv3dom::testing {
namespace {

using platform::xml::Document;
using platform::xml::Node;

const std::filesystem::path kFixtures = KV3_MODEL_FIXTURES;

// The template is loaded before each test, and some tests then change its version or remove
// properties from it to steer the upgrade.
class Convert30FileTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        templ = loadTemplate();
    }
    // The old project, at the version given (the fixture's own without one).
    static std::shared_ptr<Document> oldProject(const std::string& version = {}) {
        // Parses the fixture again on each call, so a test can edit its project without touching
        // the one another call returned.
        auto doc = Document::create();
        EXPECT_TRUE(doc->Load((kFixtures / "project-1000.xml").string()));
        if (!version.empty()) doc->documentElement().setAttribute("Version", version);
        return doc;
    }
    static std::shared_ptr<Document> parse(const std::string& xml) {
        auto doc = Document::create();
        EXPECT_TRUE(doc->loadXML(xml)) << xml;
        return doc;
    }
    Document& templateDocument() const { return *templ->clsXMLDOM()->document(); }
    static int32_t count(const Document& doc, const std::string& path) {
        // Paths are relative to the root element, so they begin below Project.
        return doc.documentElement().selectNodes(path).length();
    }
    static std::string text(const Document& doc, const std::string& path) {
        const Node n = doc.documentElement().selectSingleNode(path);
        // The marker keeps a missing node apart from a node whose text is empty.
        return n ? n.text() : "<none>";
    }
    static std::string version(const Document& doc) {
        // A missing Version attribute reads as an empty string here.
        return doc.documentElement().getAttribute("Version").value_or("");
    }

    std::shared_ptr<ovdatlib::clsXMLFunctions> templ;
};

// The prefixes select one strategy by its key and end in a slash, so that a path below the
// strategy can follow directly.
constexpr const char* kSt1 = "colStrategies/clsStrategy[@Key='KV3ST1']/";
constexpr const char* kSt2 = "colStrategies/clsStrategy[@Key='KV3ST2']/";
constexpr const char* kSt3 = "colStrategies/clsStrategy[@Key='KV3ST3']/";

std::string at(const char* strategy, const std::string& rest) { return strategy + rest; }

TEST_F(Convert30FileTest, TheVersionsDecideWhatRuns) {
    const std::string period = at(kSt1, "Class[@sName='clsAnalysisEACRCP']/Property[@iID=8]/vValue");
    const std::string bearing = at(kSt2, "Class[@sName='clsAnalysisEAJPCP']/Property[@sName='xYDataCompStrength']");
    const std::string crackMax = at(kSt1, "Class[@sName='clsGeometry']/Property[@sName='sCrackWidthMax']");
    const std::string cv47 = at(kSt1, "Class[@sName='clsPCC']/Property[@iID=47]");
    // Each number is the trace of one step, so a row shows which steps ran. The period shows
    // whether the final fix-up ran, which also happens when no step does.
    struct Case {
        const char* version;
        bool newer;
        const char* versionAfter;
        const char* period;  // the final fix-up turns "1" into "3"
        int aggregates;      // classes left by step 1.003
        int compStrength;    // properties left by step 1.010
        int crackWidthMax;   // added by step 1.011
        int pccCV;           // added by step 1.012 (kept for type 1)
    };
    // The template stands at 1.023. Project 1.0235 is 0.0005 away, which counts as equal, so its
    // version is not rewritten. Project 1.0125 lies above 1.012, so the crack width and strength
    // variation of steps 1.011 and 1.012 are not added, but the later steps still bring it to
    // 1.023.
    const Case cases[] = {
        {"1.023", false, "1.023", "3", 2, 1, 0, 0},    // equal: only the fix-up
        {"1.0235", false, "1.0235", "3", 2, 1, 0, 0},  // less than 0.0009 apart counts as equal
        {"1.024", true, "1.024", "1", 2, 1, 0, 0},     // newer: untouched
        {"1.010", false, "1.023", "3", 2, 1, 1, 1},    // 1.011 onwards, not 1.010 itself
        {"1.0125", false, "1.023", "3", 2, 1, 0, 0},   // 1.013 onwards
        {"1.000", false, "1.023", "3", 0, 0, 1, 1},    // every step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto doc = oldProject(c.version);
        // Kept as text so that a newer project can be compared as a whole, and not just at the
        // probed nodes.
        const std::string before = doc->xml();
        bool bNewer = false;
        EXPECT_TRUE(Convert30File(*doc, templateDocument(), bNewer));
        EXPECT_EQ(bNewer, c.newer);
        EXPECT_EQ(version(*doc), c.versionAfter);
        EXPECT_EQ(text(*doc, period), c.period);
        EXPECT_EQ(count(*doc, "colStrategies/clsStrategy/Class[@sName='clsAggregate']"), c.aggregates);
        EXPECT_EQ(count(*doc, bearing), c.compStrength);
        EXPECT_EQ(count(*doc, crackMax), c.crackWidthMax);
        EXPECT_EQ(count(*doc, cv47), c.pccCV);
        if (c.newer) {
            EXPECT_EQ(doc->xml(), before);
        }
    }
    EXPECT_EQ(eventsText(), "");
    // An equal document keeps the flag its caller passed.
    bool bNewer = true;
    // The temporary project lives until the end of this statement, so the reference passed is
    // valid for the whole call.
    EXPECT_TRUE(Convert30File(*oldProject("1.023"), templateDocument(), bNewer));
    EXPECT_TRUE(bNewer);
}

TEST_F(Convert30FileTest, StepsAboveATemplateOfAnOlderVersionStillRun) {
    // Lowers only the version in the template and leaves its content alone. The project at 1.010
    // is still older, so the upgrade starts, and it then runs past 1.015 to the last step.
    templ->SetAttribute(templ->SelectNode("/Project"), "Version", "1.015");
    auto doc = oldProject("1.010");
    bool bNewer = true;
    ASSERT_TRUE(Convert30File(*doc, templateDocument(), bNewer)) << eventsText();
    // The flag went in as true. Unlike the equal case, a project that is older has it set to
    // false.
    EXPECT_FALSE(bNewer);
    EXPECT_EQ(version(*doc), "1.023");
    EXPECT_EQ(count(*doc, at(kSt2, "Class[@sName='clsEAConstruction']/Property[@iID=20]")), 1);    // step 1.020
    EXPECT_EQ(count(*doc, at(kSt2, "Class[@sName='clsPCC']/Property[@iID=23]/ArrayElement")), 3);  // step 1.023
}

TEST_F(Convert30FileTest, AProjectOfVersion1000IsBroughtUpToDate) {
    auto doc = oldProject();
    bool bNewer = false;
    ASSERT_TRUE(Convert30File(*doc, templateDocument(), bNewer)) << eventsText();
    EXPECT_EQ(version(*doc), "1.023");
    const std::string dev1 = at(kSt1, "Class[@sName='clsDevInputs']/");
    struct Expect {
        std::string path;
        std::string value;  // the text, or "#n" for the number of nodes
    };
    // The rows are read after the last step, so a value may be the work of several steps, and the
    // ids are the final ones. Paths ending in an attribute return its text, which is how the order
    // of properties is checked: Property[last()]/@iID names the one at the end. A path without a
    // strategy key counts over all strategies, so "#3" there can mean one node in each.
    const std::vector<Expect> expected = {
        // 1.001: removed, moved with new ids, blanks kept, stored type.
        {"colStrategies/clsStrategy/Class/Property[@sName='dConstructionDate']", "#0"},
        {"colStrategies/clsStrategy/Class[@sName='clsLTDesign']/Property[@sName='sDowelLength']", "#0"},
        {"colStrategies/clsStrategy/Class[@sName='clsLTConstruction']", "#0"},
        {at(kSt3, "Class[@sName='clsStrategyInfo']/Property[@iID=18]/vValue"), "63"},
        {at(kSt3, "Class[@sName='clsLTDesign']/Property[last()]/@sName"), "sTransverseSawcutDepth"},
        {at(kSt3, "Class[@sName='clsLTDesign']/Property[@iID=14]/vValue"), "0.33"},
        {"colStrategies/clsStrategy/Class/Property[@sName='sComments'][@xml:space='preserve']", "#3"},
        {dev1 + "Property[@sName='PCCEvapUsed']/iStoredDataType", "3"},
        // 1.002: the project information's view and active strategies.
        {"Class[@sName='clsProjectInfo']/Property[last()]/@sName", "sActiveStrategyLT"},
        {"Class[@sName='clsProjectInfo']/Property", "#5"},
        // 1.003: the aggregate's properties in the concrete, ids 44 to 46 in this order.
        {at(kSt2, "Class[@sName='clsPCC']/Property[@iID=44]/vValue"), "3"},
        {at(kSt1, "Class[@sName='clsPCC']/Property[@iID=45]/vValue"), "True"},
        {at(kSt1, "Class[@sName='clsPCC']/Property[@iID=46]/preceding-sibling::Property[1]/@iID"), "45"},
        {at(kSt1, "Class[@sName='clsPCC']/Property[@sName='bUserDefinedPCCCTE']/iStringID"), "442"},
        // 1.004, 1.016, 1.017: retired developer inputs and their category entries.
        {dev1 + "Property[@iID=17 or @iID=18 or @iID=19]", "#0"},
        {dev1 + "Property[@iID=95]/ArrayElement", "#3"},
        {dev1 + "Property[@iID=95]/ArrayElement[3]", "134"},
        {"colStrategies/clsStrategy/Class[@sName='clsDevInputs']/Property[@iID=134]", "#3"},
        // 1.005: the long-term curling switch from developer input 133.
        {at(kSt3, "Class[@sName='clsStrategyInfo']/Property[@iID=19]/vValue"), "True"},
        {"colStrategies/clsStrategy/Class[@sName='clsDevInputs']/Property[@iID=133]", "#0"},
        {at(kSt3, "Class[@sName='clsDevInputs']/Property[@iID=93]/ArrayElement"), "#1"},
        // 1.006 to 1.008.
        {at(kSt2, "Class[@sName='clsPCC']/Property[@sName='iAggType']/vMax"), "6"},
        {at(kSt1, "Class[@sName='clsEAEnvironment']/Property[@sName='sHourlyAvgWindSpeed']/iUnitList"), "26,27,28"},
        {at(kSt2, "Class[@sName='clsEAConstruction']/Property[@sName='sTiming']/vMin"), "4"},
        {at(kSt2, "Class[@sName='clsEAConstruction']/Property[@sName='sTiming']/vMax"), "73"},
        // 1.009, 1.010, 1.013, 1.019: the early-age JPCP results in id order.
        {at(kSt2, "Class[@sName='clsAnalysisEAJPCP']/Property[@iID=12]/ArrayElement[2]"), "200"},
        {at(kSt2, "Class[@sName='clsAnalysisEAJPCP']/Property[last()]/@iID"), "14"},
        // 1.011: the crack width limit follows the geometry.
        {at(kSt1, "Class[@sName='clsAnalysisEACRCP']/Property[@sName='sLimitCrackWidth']/vValue"), "0.04"},
        // 1.012, 1.014: the strength variation stays a developer input for type 3.
        {at(kSt1, "Class[@sName='clsPCC']/Property[@iID=47]/vValue"), "0.2"},
        {at(kSt2, "Class[@sName='clsPCC']/Property[@iID=47]"), "#0"},
        {at(kSt1, "Class[@sName='clsEAEnvironment']/Property[@sName='sHourlyAvgTemp']/vMin"), "-10"},
        // 1.013, 1.018, 1.020: the opening strength, two copies of 19, the display flag last.
        {at(kSt2, "Class[@sName='clsEAConstruction']/Property[@iID=19]"), "#2"},
        {at(kSt2, "Class[@sName='clsEAConstruction']/Property[last()]/@iID"), "20"},
        // 1.015: "6" before the 7 of the early-age analysis category.
        {at(kSt2, "Class[@sName='clsDevInputs']/Property[@iID=94]/ArrayElement[1]"), "6"},
        {at(kSt2, "Class[@sName='clsDevInputs']/Property[@iID=94]/ArrayElement"), "#3"},
        // 1.021, 1.022, 1.023.
        {at(kSt1, "Class[@sName='clsPCC']/Property[@sName='sMaturityStrengths']/iDefaultUnitMetric"), "19"},
        {at(kSt1, "Class[@sName='clsPCC']/Property[@iID=22]/vMax"), "41"},
        {at(kSt1, "Class[@sName='clsPCC']/Property[@iID=25]/ArrayElement"), "#2"},
        {at(kSt3, "Class[@sName='clsPCC']/Property[@iID=24]/ArrayElement"), "#0"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.path);
        // "#3" asks for three matching nodes: the part after the sign is converted and compared
        // with the count. This way "#0" can state that something is gone, while other values are
        // compared as text.
        if (e.value.starts_with("#")) {
            EXPECT_EQ(count(*doc, e.path), std::stoi(e.value.substr(1)));
        } else {
            EXPECT_EQ(text(*doc, e.path), e.value);
        }
    }
    // 1.019: the template's flat curling stress with one "0" per bearing stress element.
    const int32_t templateElements =
        templ->SelectNodes("/Project/colStrategies/clsStrategy/Class[@sName='clsAnalysisEAJPCP']/Property[@iID=14]")
            ->item(0)
            .selectNodes("ArrayElement")
            .length();
    // The 3 is the number of bearing stress elements in the old project, each of which adds a "0"
    // after the copied ones.
    EXPECT_EQ(count(*doc, at(kSt2, "Class[@sName='clsAnalysisEAJPCP']/Property[@iID=14]/ArrayElement")),
              templateElements + 3);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(Convert30FileTest, TheFinalFixUpRaisesEarlyCRCPPeriodsToTheCriticalOne) {
    // What is below 3 becomes "3", including the fraction 2.9 and an empty value. Values of 3 and
    // above keep their text, so "4" stays "4".
    const std::pair<const char*, const char*> cases[] = {{"0", "3"}, {"1", "3"}, {"2", "3"}, {"2.9", "3"},
                                                         {"", "3"},  {"4", "4"}, {"3", "3"}};
    for (const auto& [stored, expected] : cases) {
        // This version equals the template's, so no step runs and the result comes from the fix-up
        // alone.
        auto doc = oldProject("1.023");
        doc->documentElement()
            .selectSingleNode(at(kSt1, "Class[@sName='clsAnalysisEACRCP']/Property[@iID=8]/vValue"))
            .setText(stored);
        bool bNewer = false;
        ASSERT_TRUE(Convert30File(*doc, templateDocument(), bNewer));
        EXPECT_EQ(text(*doc, at(kSt1, "Class[@sName='clsAnalysisEACRCP']/Property[@iID=8]/vValue")), expected)
            << stored;
    }
}

TEST_F(Convert30FileTest, MaturityListsKeepAsManyElementsAsPoints) {
    // The %d is only a marker that the lambda below replaces with an id; no formatting function
    // reads it. The seven elements carry their own position as text, so the test can tell which
    // ones were kept.
    const std::string pcc =
        "<Property iID='%d'><ArrayElement>1</ArrayElement><ArrayElement>2</ArrayElement>"
        "<ArrayElement>3</ArrayElement><ArrayElement>4</ArrayElement><ArrayElement>5</ArrayElement>"
        "<ArrayElement>6</ArrayElement><ArrayElement>7</ArrayElement></Property>";
    auto lists = [&] {
        std::string out;
        for (const char* id : {"23", "24", "25"}) {
            std::string p = pcc;
            p.replace(p.find("%d"), 2, id);
            out += p;
        }
        return out;
    };
    // Halves round to the even neighbour: 2.5 points keep two elements and 3.5 keep four. With 9
    // points the seven elements stay as they are and none are added, and with 0 the list is
    // emptied.
    const std::pair<const char*, int> cases[] = {{"5", 5}, {"0", 0}, {"2.5", 2}, {"3.5", 4}, {"9", 7}};
    for (const auto& [points, kept] : cases) {
        auto doc = parse(
            "<Project Version='1.022'><colStrategies><clsStrategy><Class sName='clsPCC'>"
            "<Property iID='20'><vValue>" +
            std::string(points) + "</vValue></Property>" + lists() +
            "</Class></clsStrategy></colStrategies></Project>");
        // The step is called directly, so neither the version comparison nor the final fix-up
        // plays a part.
        ASSERT_TRUE(ConvertTo1023(*doc, templateDocument()));
        for (const char* id : {"23", "24", "25"}) {
            const std::string list =
                "colStrategies/clsStrategy/Class/Property[@iID=" + std::string(id) + "]/ArrayElement";
            EXPECT_EQ(count(*doc, list), kept) << points << " " << id;
            if (kept > 0) {
                // If the last remaining element carries the kept count as its text, the surplus
                // was taken from the end. With none kept there is no last element to read.
                EXPECT_EQ(text(*doc, list + "[last()]"), std::to_string(kept)) << points;
            }
        }
    }
}

TEST_F(Convert30FileTest, BearingStressElementsGiveAsManyZeros) {
    std::string stress;
    // The elements are numbered 0 to 72, so a step that copied their values instead of writing
    // zeros would be noticed.
    for (int i = 0; i < 73; ++i) stress += "<ArrayElement>" + std::to_string(i) + "</ArrayElement>";
    // The smallest project the step can work on: one strategy with its type and the class that
    // holds the bearing stress list. The strategy type is given because the added property belongs
    // to early-age JPCP strategies.
    auto doc = parse(
        "<Project Version='1.018'><colStrategies><clsStrategy>"
        "<Property sName='iStrategyType'><vValue>3</vValue></Property><Class sName='clsAnalysisEAJPCP'>"
        "<Property iID='5' sName='xYDataBearingStress'>" +
        stress + "</Property></Class></clsStrategy></colStrategies></Project>");
    ASSERT_TRUE(ConvertTo1019(*doc, templateDocument()));
    // The old list has id 5 and the new property has id 14, so finding id 14 shows that the step
    // added it.
    const Node added = doc->documentElement().selectSingleNode("colStrategies/clsStrategy/Class/Property[@iID=14]");
    ASSERT_TRUE(added);
    const int32_t templateElements =
        templ->SelectNodes("/Project/colStrategies/clsStrategy/Class[@sName='clsAnalysisEAJPCP']/Property[@iID=14]")
            ->item(0)
            .selectNodes("ArrayElement")
            .length();
    const auto elements = added.selectNodes("ArrayElement").toVector();
    // A wrong total has to stop the test, because the loop below takes the first part to be the
    // template's elements.
    ASSERT_EQ(elements.size(), static_cast<std::size_t>(templateElements + 73));
    // The template's own elements come first and are skipped. Only the 73 behind them must be "0".
    for (std::size_t i = static_cast<std::size_t>(templateElements); i < elements.size(); ++i)
        EXPECT_EQ(elements[i].text(), "0");
}

TEST_F(Convert30FileTest, DeveloperInputSixGoesBeforeTheHigherIdsSoEveryInputLoads) {
    auto doc = oldProject("1.013");
    // A type 3 strategy of 1.013 keeps its strength variation in the concrete.
    Node devInputs = doc->documentElement().selectSingleNode(at(kSt2, "Class[@sName='clsDevInputs']"));
    // Removing input 6 here and adding property 47 to the concrete below builds the state that
    // step 1.015 has to turn round.
    devInputs.removeChild(devInputs.selectSingleNode("Property[@iID=6]"));
    Node pcc = doc->documentElement().selectSingleNode(at(kSt2, "Class[@sName='clsPCC']"));
    // The property is parsed as the root of a small document of its own and then appended to the
    // concrete of the project.
    Node cv = parse(
                  "<Property iID='47' sName='sPCCStrengthCV'><iDataType>8</iDataType><iStoredDataType>4"
                  "</iStoredDataType><vValue>0.25</vValue></Property>")
                  ->documentElement();
    pcc.appendChild(cv);
    bool bNewer = false;
    ASSERT_TRUE(Convert30File(*doc, templateDocument(), bNewer)) << eventsText();
    // Position 1 matters as much as the id: the input has to stand before those with higher ids
    // for the load below to take all of them.
    EXPECT_EQ(text(*doc, at(kSt2, "Class[@sName='clsDevInputs']/Property[1]/@iID")), "6");
    EXPECT_EQ(count(*doc, at(kSt2, "Class[@sName='clsPCC']/Property[@iID=47]")), 0);
    clsDevInputs inputs;
    // The handle was taken before the upgrade and now shows its result, because the conversion
    // edits the nodes of the project in place.
    inputs.LoadProperties(devInputs.selectNodes("Property"), true);
    EXPECT_EQ(inputs.iNumProperties(), 94);
    // The 0.25 started as property 47 of the concrete. Reading it as input 6 shows that the value
    // moved with the property.
    EXPECT_EQ(inputs.GetPropValue(6).toString(), "0.25");
    EXPECT_EQ(inputs.GetPropUDT(94).iDataType, DataTypeLong);
    EXPECT_EQ(inputs.GetArrayUDT(94).iNumElements, 3);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(Convert30FileTest, AFailureEndsTheUpgradeWithOneEventAndKeepsTheEditsSoFar) {
    // Without a version the first step cannot write its own.
    auto unversioned = oldProject();
    // Only the attribute is removed; the content of the project is still that of version 1.000.
    unversioned->documentElement().attributes().removeNamedItem("Version");
    bool bNewer = true;
    EXPECT_FALSE(Convert30File(*unversioned, templateDocument(), bNewer));
    // The flag was true before the call, so a failed upgrade has reset it.
    EXPECT_FALSE(bNewer);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mod_Convert30File.Convert30File");
    EXPECT_EQ(events()[0].number, 91);
    // Each of the following cases expects exactly one event, so the list must be emptied between
    // them.
    clearEvents();
    // A template without the developer input step 1.004 copies: 1.001 to 1.003 stay done.
    templ->SelectNodes("/Project/colStrategies/clsStrategy/Class[@sName='clsDevInputs']/Property[@iID=134]")
        ->removeAll();
    auto doc = oldProject();
    EXPECT_FALSE(Convert30File(*doc, templateDocument(), bNewer));
    // A step writes its version before it makes its edits: 1.004 failed, yet its number is already
    // in the document. The version alone therefore does not tell that its step was completed.
    EXPECT_EQ(version(*doc), "1.004");
    // The aggregate classes were removed by step 1.003, and that edit is not taken back when the
    // next step fails.
    EXPECT_EQ(count(*doc, "colStrategies/clsStrategy/Class[@sName='clsAggregate']"), 0);
    EXPECT_EQ(events().size(), 1u);
    clearEvents();
    // A number of points that is no number.
    auto points = oldProject("1.022");
    // Starting at 1.022 leaves only step 1.023 to run, which is the one that reads this number.
    points->documentElement()
        .selectSingleNode(at(kSt1, "Class[@sName='clsPCC']/Property[@iID=20]/vValue"))
        .setText("many");
    EXPECT_FALSE(Convert30File(*points, templateDocument(), bNewer));
    EXPECT_EQ(events().size(), 1u);
    clearEvents();
    // No template loaded at all.
    sharedState().xmlTemplate.reset();
    // This overload takes no template argument and depends on the one in the shared state. The
    // fixture's own template is still loaded but is not used here.
    EXPECT_FALSE(Convert30File(*oldProject(), bNewer));
    EXPECT_EQ(events().size(), 1u);
}

}  // namespace
}  // namespace kv3dom::testing
