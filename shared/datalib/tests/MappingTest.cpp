// The XML object reader: one fixture document fills a tree of objects exactly, and each kind of
// failure logs its event and lets the read go on where it should.
#include <gtest/gtest.h>

#include "MappingClasses.h"
#include "TestSupport.h"
#include "shared/datalib/clsXMLFunctions.h"

using namespace datalib_test;
using ovdatlib::clsXMLFunctions;

namespace {

// Feeds XML to the reader and compares the object tree it fills, and the events it logs, with
// exact expected values. The fixture builds a reader, an event log and an empty project for each
// test; text goes through LoadXMLData and then ReadFromDOM on the held root, while files go to
// ReadFromDOM directly. The failure cases are a table run by one parameterized test, which splits
// each logged description on CRLF and compares it line by line. The last tests call the node
// services and OVCallByName on the reader without a project read.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty pieces are kept, so "a\r\n\r\nb" gives "a", "" and "b". The expected descriptions rely
    // on this, as a blank line in an event counts as a line.
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    // The rest after the last separator is always added: text without a CRLF gives one element,
    // and empty text gives one empty string.
    out.push_back(text.substr(start));
    return out;
}

class MappingTest : public DataLibTest {
protected:
    void SetUp() override {
        // The base step has to come first, as it registers the parser classes and creates the log
        // that is handed to the reader below.
        DataLibTest::SetUp();
        xml = std::make_shared<clsXMLFunctions>();
        xml->setClsEventLog(log);
    }
    // Reads XML text into the project through the reader (the path a project file takes).
    bool read(const std::string& text) {
        Variant data(text);
        // A non-fatal check, because the fatal ASSERT macros return void and cannot be used in a
        // function that returns bool.
        EXPECT_TRUE(xml->LoadXMLData(data));
        platform::xml::Node root = xml->clsXMLDOM()->document()->documentElement();
        // No file is given, so the node pointer serves as input here; in the fixture file test the
        // same argument is an output that receives the root.
        return xml->ReadFromDOM(project, {}, &root);
    }

    std::shared_ptr<clsXMLFunctions> xml;
    std::shared_ptr<TestProject> project = std::make_shared<TestProject>();
};

// Expected dates go through the Variant's own text conversion, so the tests compare like with like
// and need no hand-computed date numbers.
double dateOf(const char* text) { return Variant(text).toDate(); }

}  // namespace

TEST_F(MappingTest, TheFixtureFillsEveryObjectTypeExactly) {
    platform::xml::Node node;
    ASSERT_TRUE(xml->ReadFromDOM(project, fixture("mapping.xml").string(), &node));
    // This also covers the values below that stay Empty and the method with seven children: none
    // of them counts as a failure worth an event.
    EXPECT_TRUE(eventsOf(*log).empty());
    EXPECT_EQ(node.baseName(), "clsProject");  // the caller receives the file's root element

    // Typed properties of a class.
    EXPECT_EQ(project->sName, "Route 9 overlay");
    // Under this rule 2.5 becomes 2 and 3.5 becomes 4, where rounding halves up would give 3 and
    // 4.
    EXPECT_EQ(project->iCount, 2);  // halves go to the even neighbour
    EXPECT_EQ(project->iRounded, 4);
    EXPECT_TRUE(project->vNotNumeric.isEmpty());
    EXPECT_TRUE(project->bActive);
    EXPECT_TRUE(project->vEmptyBool.isEmpty());
    EXPECT_FLOAT_EQ(project->fDepth, 254.5f);
    EXPECT_DOUBLE_EQ(project->dStart, dateOf("3/1/2026"));
    EXPECT_TRUE(project->vNoType.isEmpty());  // no DataType: Empty
    EXPECT_EQ(project->iFromEmpty, 0);        // ... which the target converts to 0

    // An array property: one indexed let per child, in document order.
    EXPECT_EQ(project->layers,
              (std::vector<std::pair<int32_t, std::string>>{{0, "PCC"}, {1, "Base"}, {2, "Subgrade"}}));

    // Methods: four texts, six typed values, seven children call nothing, none without children.
    EXPECT_EQ(project->fourArgs, (std::vector<std::string>{"1", "two", "3.5", "True"}));
    // Fatal, because the lines below index the vector up to element 5.
    ASSERT_EQ(project->sixArgs.size(), 6u);
    // The type is checked apart from the value, since a Variant converts on request: text would
    // pass a value check even if DataType had been ignored.
    EXPECT_EQ(project->sixArgs[0].type(), VarType::Long);
    EXPECT_EQ(project->sixArgs[0].toLong(), 7);
    EXPECT_EQ(project->sixArgs[1].toString(), "x");
    EXPECT_EQ(project->sixArgs[2].type(), VarType::Boolean);
    EXPECT_FALSE(project->sixArgs[2].toBoolean());
    EXPECT_EQ(project->sixArgs[3].type(), VarType::Single);
    EXPECT_FLOAT_EQ(project->sixArgs[3].toSingle(), 1.5f);
    EXPECT_EQ(project->sixArgs[4].type(), VarType::Date);
    EXPECT_DOUBLE_EQ(project->sixArgs[4].toDate(), dateOf("1/2/2026"));
    EXPECT_TRUE(project->sixArgs[5].isEmpty());
    // Seven is one more than the longest argument list a call takes, so the method is skipped
    // silently instead of being called with the first six.
    EXPECT_FALSE(project->sevenCalled);
    EXPECT_EQ(project->resetCalls, 1);

    // A sub-object fetched by its property and read as a class.
    EXPECT_EQ(project->env->sClimate, "Humid");
    EXPECT_EQ(project->env->iYears, 20);

    // A collection with saved keys: every item (the template too) under its key, in order;
    // its own properties are plain text and its arrays indexed lets.
    const auto& stations = *project->stations;
    // keysGiven shows what the reader passed and in which order, while the lookups below show that
    // each item was then filled under its own key.
    EXPECT_EQ(stations.keysGiven, (std::vector<std::string>{"WS14739", "WS94846", "TEMPLATE"}));
    EXPECT_EQ(stations.items.Item("WS14739")->sName, "Boston");
    EXPECT_FLOAT_EQ(stations.items.Item("WS14739")->fLat, 42.36f);
    EXPECT_EQ(stations.items.Item("WS14739")->location->sCounty, "Suffolk");
    EXPECT_EQ(stations.items.Item("WS94846")->sName, "Chicago");
    EXPECT_EQ(stations.items.Item("TEMPLATE")->sName, "");
    // The leading zeros show that the text was not turned into a number on the way, which would
    // have left 7.
    EXPECT_EQ(stations.sTitle, "007");
    // The indexes are compared as text here, unlike the numeric indexes of the project's layers.
    EXPECT_EQ(stations.weights, (std::map<std::string, std::string>{{"1", "0.75"}, {"2", "0.25"}}));

    // Without saved keys every Add receives the empty text.
    const auto& unkeyed = *project->unkeyed;
    EXPECT_EQ(unkeyed.keysGiven, (std::vector<std::string>{"", ""}));
    // With empty keys the items are looked up by position, which counts from 1.
    EXPECT_EQ(unkeyed.items.Item(1)->sName, "first");
    EXPECT_EQ(unkeyed.items.Item(2)->sName, "second");
}

TEST_F(MappingTest, TheReaderIsReachableByName) {
    // The cast makes the Variant hold the project as a Dispatch object, the form in which an
    // object travels through a call by name.
    Variant target(std::static_pointer_cast<Dispatch>(project));
    // The node argument is left out, so this also covers a call by name with a trailing optional
    // argument missing.
    Variant result = xml->invoke("ReadFromDOM", CallKind::Method, {Arg(target), Arg(fixture("mapping.xml").string())});
    EXPECT_TRUE(result.toBoolean());
    EXPECT_EQ(project->env->sClimate, "Humid");
}

// Each failure: the document, the events it logs (sources and description lines; "*" stands
// for the error's own text) and what the read still did.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Placed before a final sName element on the project's own level, so whether "after" arrives
    // tells if that level was read to its end.
    const char* body;  // inside <P ObjectType="Class">
    // In logging order; each pair is the event's source and its description split at CRLF.
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
    // Runs after the event checks and looks only at what the read left in the project.
    std::function<void(const TestProject&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MappingFailureTest : public MappingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MappingFailureTest, LogsItsEventAndGoesOnAsFarAsItShould) {
    const FailureCase& c = GetParam();
    // The result is false for each case in the table, even where the read went on to the end: it
    // tells that something was logged, not that reading stopped.
    EXPECT_FALSE(read(std::string("<P ObjectType=\"Class\">") + c.body +
                      "<sName ObjectType=\"Property\" DataType=\"String\">after</sName></P>"));
    const auto events = eventsOf(*log);
    // Fatal, as is the line count check below, because the loops index the expected lists by the
    // position in the actual ones.
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].source, c.events[i].first) << i;
        EXPECT_EQ(events[i].type, 48);
        auto got = lines(events[i].description);
        const auto& want = c.events[i].second;
        ASSERT_EQ(got.size(), want.size()) << events[i].description;
        for (std::size_t l = 0; l < got.size(); ++l) {
            // Only the presence of a text is required here, so the wording of that error may
            // change without breaking the case.
            if (want[l] == "*") EXPECT_FALSE(got[l].empty());
            else EXPECT_EQ(got[l], want[l]) << "event " << i << " line " << l;
        }
    }
    c.check(*project);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MappingFailureTest,
    ::testing::Values(
        FailureCase{"CollectionWithoutUseSavedKeys",
                    R"(<colStations ObjectType="Collection"><Item ObjectType="CollectionItem" Key="K"/></colStations>)",
                    {{"DataLibrary.ReadNextNode", {"Type mismatch", "TestCollection.", "File: "}}},
                    [](const TestProject& p) {
                        // The collection fails before its first item is added; the event names the
                        // class with nothing after the dot, as no member was being called.
                        EXPECT_TRUE(p.stations->keysGiven.empty());
                        EXPECT_EQ(p.sName, "after");  // the parent level goes on
                    }},
        FailureCase{"BooleanWordStopsTheLevel",
                    R"(<Env ObjectType="Class"><iYears ObjectType="Property" DataType="Long">3</iYears>)"
                    R"(<sClimate ObjectType="Property" DataType="Boolean">maybe</sClimate>)"
                    R"(<iYears ObjectType="Property" DataType="Long">9</iYears></Env>)",
                    {{"DataLibrary.ReadNextNode", {"Type mismatch", "TestEnv.sClimate", "File: "}}},
                    [](const TestProject& p) {
                        // The 3 was set before the bad Boolean. Had the level gone on, the last
                        // element would have made it 9.
                        EXPECT_EQ(p.env->iYears, 3);  // the rest of that level is skipped
                        EXPECT_EQ(p.sName, "after");
                    }},
        FailureCase{"LongOutOfRange",
                    R"(<iCount ObjectType="Property" DataType="Long">3000000000</iCount>)",
                    {{"DataLibrary.ReadNextNode", {"Overflow", "TestProject.iCount", "File: "}}},
                    [](const TestProject& p) {
                        // 3000000000 is above 2147483647, the largest 32-bit value, so the
                        // conversion fails before the property is called and the old value stays.
                        EXPECT_EQ(p.iCount, -1);
                        EXPECT_EQ(p.sName, "");  // the failing level was the project's own
                    }},
        FailureCase{"UnknownMemberIsAnEventAndTheReadGoesOn",
                    R"(<sBogus ObjectType="Property" DataType="String">v</sBogus>)"
                    R"(<Explode ObjectType="Method"><a>1</a><b>2</b></Explode>)",
                    {{"DataLibrary.OVCallByName",
                      {"Object doesn't support this property or method", "CallByName", "TestProject.sBogus",
                       "CallType: 4", "v"}},
                     {"DataLibrary.OVCallByName",
                      {"Object doesn't support this property or method", "CallByName", "TestProject.Explode",
                       "CallType: 1", "1\t2"}}},
                    [](const TestProject& p) { EXPECT_EQ(p.sName, "after"); }},
        FailureCase{"SubObjectThatCannotBeFetched",
                    R"(<Broken ObjectType="Class"><sName ObjectType="Property" DataType="String">x</sName>)"
                    R"(<iCount ObjectType="Property" DataType="Long">1</iCount></Broken>)",
                    {{"DataLibrary.OVCallByNameObject", {"CallByNameObject", "TestProject.Broken"}},
                     {"DataLibrary.OVCallByName", {"*", "CallByName", "Nothing.sName", "CallType: 4", "x"}},
                     {"DataLibrary.OVCallByName", {"*", "CallByName", "Nothing.iCount", "CallType: 4", "1"}}},
                    [](const TestProject& p) {
                        // The children are still tried, each against Nothing and each with its own
                        // event. The 1 meant for the sub-object must not land in the project's
                        // property of the same name.
                        EXPECT_EQ(p.iCount, -1);
                        EXPECT_EQ(p.sName, "after");
                    }},
        FailureCase{
            "DuplicateKeyStopsTheCollection",
            R"(<colStations ObjectType="Collection" UseSavedKeys="True">)"
            R"(<Item ObjectType="CollectionItem" Key="K1"/><Item ObjectType="CollectionItem" Key="K1"/>)"
            R"(<Item ObjectType="CollectionItem" Key="K2"/></colStations>)",
            {{"DataLibrary.ReadNextNode",
              {"This key is already associated with an element of this collection", "TestCollection.Item", "File: "}}},
            [](const TestProject& p) {
                // The second K1 ends the collection, so K2 is never reached, although it would
                // have been a valid key.
                EXPECT_EQ(p.stations->keysGiven, std::vector<std::string>{"K1"});
                EXPECT_EQ(p.sName, "after");
            }},
        FailureCase{
            "ArrayChildWithoutIndex",
            R"(<Layers ObjectType="Array"><L Index="0">a</L><L>b</L><L Index="2">c</L></Layers>)",
            {{"DataLibrary.OVCallByName", {"Type mismatch", "CallByName", "TestProject.Layers", "CallType: 4", "\tb"}}},
            [](const TestProject& p) {
                // Only the call without an index is lost. Unlike a duplicate key in a collection,
                // it does not end the array, so index 2 still arrives. The event's last line shows
                // the empty index, a tab and the value.
                EXPECT_EQ(p.layers, (std::vector<std::pair<int32_t, std::string>>{{0, "a"}, {2, "c"}}));
                EXPECT_EQ(p.sName, "after");
            }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(MappingTest, AFileThatFailsToLoadReadsNothing) {
    const std::string path = fixture("malformed.xml").string();
    // The parse failure must stop the read before any member of the project is called, which the
    // untouched name below confirms.
    EXPECT_FALSE(xml->ReadFromDOM(project, path));
    EXPECT_EQ(project->sName, "");
    const auto events = eventsOf(*log);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, "clsXMLFunctions.LoadXMLData");
    const auto parts = lines(events[0].description);
    ASSERT_EQ(parts.size(), 4u) << events[0].description;
    EXPECT_FALSE(parts[0].empty());  // the parser's reason
    EXPECT_EQ(parts[1], "File: " + path);
    // rfind with position 0 can match only at the start, so this is a prefix test; the number
    // after it is left open.
    EXPECT_EQ(parts[2].rfind("Line: ", 0), 0u);
    EXPECT_EQ(parts[3].rfind("Column: ", 0), 0u);
    EXPECT_NE(events[0].number, 0);  // the parse error's code
}

TEST_F(MappingTest, WithoutFileOrNodeItReadsNothingAndReturnsTheMarker) {
    // Nothing was read, yet the result is true because the log has no event so far.
    EXPECT_TRUE(xml->ReadFromDOM(project));
    log->AddEvent(std::nullopt, "Elsewhere");
    // The result follows the log and not this call: an event added by other code makes a read that
    // did nothing return false. A caller sharing one log between steps has to reckon with that.
    EXPECT_FALSE(xml->ReadFromDOM(project));  // ReadFromDOM never sets bClear itself
    EXPECT_EQ(eventsOf(*log).size(), 1u);
}

TEST_F(MappingTest, NodeServices) {
    Variant data("<Root a=\"1\"><Child>text</Child><Other/></Root>");
    ASSERT_TRUE(xml->LoadXMLData(data));
    const auto root = xml->SelectNode("/Root");
    ASSERT_TRUE(root);
    // A missing attribute, a node that cannot have attributes and an empty node all give empty
    // text, so the result alone cannot tell them from an attribute that is present but empty.
    EXPECT_EQ(xml->GetAttribute(root, "a"), "1");
    EXPECT_EQ(xml->GetAttribute(root, "missing"), "");
    EXPECT_EQ(xml->GetAttribute(xml->SelectNode("/Root/Child/text()"), "a"), "");  // a text node
    EXPECT_EQ(xml->GetAttribute({}, "a"), "");

    xml->SetAttribute(root, "b", "2");  // missing, not created
    EXPECT_EQ(xml->GetAttribute(root, "b"), "");
    xml->SetAttribute(root, "b", "2", true);
    EXPECT_EQ(xml->GetAttribute(root, "b"), "2");
    xml->SetAttribute(root, "a", "changed");
    EXPECT_EQ(xml->GetAttribute(root, "a"), "changed");

    // An attribute for a node of another document still comes from the held document.
    auto other = platform::xml::Document::create();
    ASSERT_TRUE(other->loadXML("<X/>"));
    // The reader holds the Root document while the node belongs to X. The new attribute must be
    // attached to the node given, not to the held tree.
    xml->SetAttribute(other->documentElement(), "k", "v", true);
    EXPECT_EQ(other->documentElement().getAttribute("k").value_or(""), "v");

    EXPECT_EQ(xml->SelectNodes("/Root/*")->length(), 2);
    EXPECT_TRUE(xml->RemoveNode("/Root/Other"));
    // The first call removed the node, so the same path now matches nothing. That gives false but
    // no event, as the empty log below shows.
    EXPECT_FALSE(xml->RemoveNode("/Root/Other"));
    EXPECT_FALSE(xml->RemoveNode("/"));  // the document node has no parent
    EXPECT_TRUE(eventsOf(*log).empty());

    // An expression that cannot be evaluated differs from one that matches nothing: both return no
    // node, but only this one logs.
    EXPECT_FALSE(xml->SelectNode("/Root["));  // a bad expression is logged
    EXPECT_FALSE(xml->SelectNodes("///").has_value());
    EXPECT_EQ(sourcesOf(eventsOf(*log)),
              (std::vector<std::string>{"DataLibrary.SelectNode", "DataLibrary.SelectNodes"}));
}

TEST_F(MappingTest, WithoutADocumentSelectionsFailAndLog) {
    EXPECT_FALSE(xml->SelectNode("/a"));
    // Logs a single event under its own name, not a second one from SelectNode.
    EXPECT_FALSE(xml->RemoveNode("/a"));
    auto other = platform::xml::Document::create();
    ASSERT_TRUE(other->loadXML("<X/>"));
    // The node itself is valid, but creating an attribute needs the reader's own document, and
    // none has been loaded. The event's source carries the attribute name.
    xml->SetAttribute(other->documentElement(), "k", "v", true);
    EXPECT_EQ(sourcesOf(eventsOf(*log)),
              (std::vector<std::string>{"DataLibrary.SelectNode", "clsXMLFunctions.RemoveNode",
                                        "DataLibrary.SetAttribute - k"}));
    // Not a parse error: the error's text, the (empty) description and the last file.
    EXPECT_EQ(lines(eventsOf(*log)[0].description),
              (std::vector<std::string>{"Object variable or With block variable not set", "", "File: "}));
}

TEST_F(MappingTest, OVCallByNamePassesArgumentsByReference) {
    auto collection = std::make_shared<TestCollection>();
    SafeArray args = SafeArray::ofVariants({Variant("K9")}, 1);
    // 1 is the call type for a method, as in the CallType line of the Explode event above;
    // property lets use 4.
    Variant item = xml->OVCallByName(collection, "Add", 1, &args);
    EXPECT_TRUE(item.isObject());
    EXPECT_EQ(collection->keysGiven, std::vector<std::string>{"K9"});

    SafeArray seven = SafeArray::ofVariants(std::vector<Variant>(7, Variant("x")));
    EXPECT_TRUE(xml->OVCallByName(collection, "Add", 1, &seven).isEmpty());  // more than six: no call
    EXPECT_TRUE(xml->OVCallByName(collection, "Add", 3, &args).isEmpty());   // not a call type
    // Neither refused call reached Add, so the key from the first call is still the only one.
    EXPECT_EQ(collection->keysGiven.size(), 1u);
    // Two calls were refused but there is one event, so a refused call can return Empty without
    // leaving a trace in the log.
    EXPECT_EQ(sourcesOf(eventsOf(*log)), std::vector<std::string>{"DataLibrary.OVCallByName"});
}
