// Every XPath form the document model, the mix model, the application manager and the
// reference viewer select with, evaluated on small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/xml/Document.h"
#include "platform/xml/XPathLiteral.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::loadFixture;
using testing::parse;

// One row of the table that drives the parameterised selection test. The test loads the fixture,
// goes from the document to the context node, evaluates the expression from there, and holds the
// result against the count and the first node. Rows are independent of one another, so a new XPath
// form needs only a new row.
struct SelectionCase {
    const char* fixture;
    const char* context;  // an XPath from the document to the context node; "" is the document
    const char* expression;
    // Also decides what selectSingleNode must give: with 0 it has to return an empty node, with
    // anything above 0 the first node of the list.
    int count;
    // An empty string is not the same as nullptr: it is compared too. The row for
    // Record[ID=13]/Authors uses this to demand an element that is found and has no text.
    const char* first;  // the first node's Key attribute, else its text; nullptr: not checked
};

// Paths of context nodes that many rows share. The Key predicate matters because the fixture holds
// three strategies, and without it the context would simply be the first of them.
constexpr const char* kStrategy1 = "/Project/colStrategies/clsStrategy[@Key='KV3ST1']";
// The parent step is needed: a Class named clsAnalysisEvap also sits under clsAnalysisEAJPCP in
// the same strategy, so the name of the inner Class alone would not tell the two apart.
constexpr const char* kEvapCRCP =
    "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsAnalysisEACRCP']/"
    "Class[@sName='clsAnalysisEvap']";
constexpr const char* kComparison1 = "/Project/colComparisons/clsComparison[@Key='COMP1']";
// Ends in a step without a predicate, so if there were several rows the context would be the first
// of them in document order.
constexpr const char* kDifferenceRow = "/Project/colComparisons/clsComparison[@Key='COMP1']/Differences/Row";

// Rows with an empty context use relative paths such as "Project/colStrategies", which work
// because the document node is the parent of the root element. The position() rows show how count
// and first fit together: of four ArrayElement nodes, position()>2 leaves two and starts at the
// third, "7"; position()>0 keeps all four from "1"; position()>4 leaves none. A row's index
// becomes part of its test name, so inserting a row renames the tests after it.
const SelectionCase kCases[] = {
    // Reading and saving a project: paths from the document.
    {"project.xml", "", "/Project/Class[@sName='clsProjectInfo']/Property", 3, "Sample project"},
    {"project.xml", "", "/Project/Class[@sName='clsProjectEnv']/Property", 2, "Austin"},
    {"project.xml", "", "/Project/Class[@sName='clsProjectEnv']/colWeatherStations", 1, nullptr},
    {"project.xml", "", "Project/colStrategies/clsStrategy", 3, "KV3ST1"},
    {"project.xml", "", "Project/colComparisons/clsComparison", 2, "COMP1"},
    {"project.xml", "", "Project/colStrategies", 1, nullptr},
    {"project.xml", "", "Project/colComparisons", 1, nullptr},
    // Template elements by type (creation, copying, defaults); " 3 " compares as the number 3.
    {"project.xml", "", "Project/colStrategies/clsStrategy[Property[@iID=3]/vValue = 3]", 1, "KV3ST2"},
    {"project.xml", "", "Project/colComparisons/clsComparison[Property[@iID=3]/vValue = 1]", 1, "COMP1"},
    {"project.xml", "", "Project/colStrategies/clsStrategy[Property[@sName='iStrategyType']/vValue=5]", 1, "KV3ST3"},
    {"project.xml", "", "Project/Class[@sName='clsProjectInfo']", 1, nullptr},
    {"project.xml", "", "//Property[@sName='sComments']", 1, nullptr},
    {"project.xml", "/Project/colStrategies", "clsStrategy[Property[@iID=3]/vValue = 1]", 1, "KV3ST1"},
    {"project.xml", "/Project/colStrategies", "clsStrategy[Property[@iID=3]/vValue = 2]", 0, nullptr},
    {"project.xml", "/Project/colComparisons", "clsComparison[Property[@iID=3]/vValue = 3]", 1, "COMP2"},
    // Loading and writing one strategy, relative to its element.
    {"project.xml", kStrategy1, "Property", 3, "Early-life CRCP"},
    {"project.xml", kStrategy1, "Class[@sName='clsStrategyInfo']/Property", 3, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsSlabSupport']/Property", 1, "1"},
    {"project.xml", kStrategy1, "Class[@sName='clsGeometry']/Property", 2, "0.02"},
    {"project.xml", kStrategy1, "Class[@sName='clsEAConstruction']/Property", 2, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsLTDesign']/Property", 2, "18"},
    {"project.xml", kStrategy1, "Class[@sName='clsCement']/Property", 1, "1"},
    {"project.xml", kStrategy1, "Class[@sName='clsPCC']/Property", 3, "2.5"},
    {"project.xml", kStrategy1, "Class[@sName='clsEAEnvironment']/Property", 1, "14"},
    {"project.xml", kStrategy1, "Class[@sName='clsTrafficLoading']/Property", 1, "5000"},
    {"project.xml", kStrategy1, "Class[@sName='clsSteel']/Property", 1, "5"},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEAJPCP']/Property", 1, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEACRCP']/Property", 2, "1"},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisLTJPCP']/Property", 1, "63"},
    {"project.xml", kStrategy1, "Class[@sName='clsDevInputs']/Property", 3, "0.15"},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']/Property", 1,
     nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEvap']/Property", 2,
     nullptr},
    {"project.xml", kStrategy1,
     "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=1)]/Property", 1, "1"},
    {"project.xml", kStrategy1,
     "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=2)]/Property", 1, "2"},
    {"project.xml", kStrategy1,
     "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=3)]/Property", 1, "3"},
    {"project.xml", kStrategy1,
     "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=4)]/Property", 1, "4"},
    {"project.xml", kStrategy1,
     "Class[@sName='clsAnalysisEACRCP']/Class[(@sName='clsAnalysisEACRCPData') and (@iID=5)]/Property", 1, "5"},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']", 1, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEvap']", 1, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsDevInputs']", 1, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsStrategyInfo']/Property[@sName='sEAStrategyKeyBase']/vValue", 1,
     "KV3ST2"},
    {"project.xml", kStrategy1, "Class[@sName='clsStrategyInfo']/Property[@sName='sEAStrategyKeyComparison']/vValue", 1,
     "KV3ST2"},
    // The report: types of the strategy elements, and cutting the document down.
    {"project.xml", kStrategy1, "Property[@sName='iStrategyType']/vValue", 1, "1"},
    {"project.xml", "/Project/colStrategies", "clsStrategy[@Key!='KV3ST1']", 2, "KV3ST2"},
    {"project.xml", "/Project", "colComparisons/clsComparison[@Key!='COMP1']", 1, "COMP2"},
    {"project.xml", kComparison1, "Property", 2, "CRCP comparison"},
    {"project.xml", kComparison1, "Class/Property", 1, "1"},
    {"project.xml", kComparison1, "Class/ComparisonData", 2, nullptr},
    {"project.xml", kDifferenceRow, "Property[@sName='sSection']/vValue", 1, "Geometry"},
    {"project.xml", kDifferenceRow, "Property[@sName='sPropString']/vValue", 1, "Slab thickness"},
    {"project.xml", kDifferenceRow, "Property[@sName='sUnits']/vValue", 1, "in"},
    {"project.xml", kDifferenceRow, "Property[@sName='sValues']/iLookupID", 1, "0"},
    {"project.xml", kDifferenceRow, "Property[@sName='bConverted']", 1, "False"},
    {"project.xml", kDifferenceRow, "Property[@sName='sNames']", 1, "Early-life CRCP"},
    {"project.xml", kDifferenceRow, "Property[@sName='sValues']", 1, nullptr},
    {"language.xml", "", "clsLanguage/sStringTable", 1, "YesNo"},
    {"definitions.xml", "", "clsDefinitions", 1, nullptr},
    // Upgrade steps: paths from the root element Project.
    {"project.xml", "/Project", "colStrategies/clsStrategy/Class[@sName='clsLTDesign']/Property[@sName='sDowelLength']",
     1, "18"},
    {"project.xml", "/Project",
     "colStrategies/clsStrategy/Class[@sName='clsStrategyInfo']/Property[@sName='dConstructionDate']", 1, ""},
    {"project.xml", "/Project", "//Property[@sName='sComments']", 1, nullptr},
    {"project.xml", "/Project", "colStrategies/clsStrategy/Class[@sName='clsLTConstruction']", 1, nullptr},
    {"project.xml", "/Project",
     "colStrategies/clsStrategy/Class[@sName='clsLTConstruction']/Property[@sName='sInitialIRI']", 1, "63"},
    {"project.xml", "/Project", "colStrategies/clsStrategy/Class[@sName='clsAggregate']", 1, nullptr},
    {"project.xml", "/Project", "colStrategies/clsStrategy/Class[@sName='clsPCC']/Property[@sName='iAggType']", 0,
     nullptr},
    {"project.xml", "/Project", "Class[@sName='clsProjectInfo']", 1, nullptr},
    {"project.xml", "/Project", "colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=1]]", 1, "KV3ST1"},
    {"project.xml", "/Project", "colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=3]]", 1, "KV3ST2"},
    {"project.xml", "/Project", "colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=5]]", 1, "KV3ST3"},
    {"project.xml", "/Project",
     "colStrategies/clsStrategy/Class[@sName='clsDevInputs']/Property[@iID=95]/ArrayElement[.=17]", 1, "17"},
    {"project.xml",
     "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsLTConstruction']/"
     "Property[@sName='sInitialIRI']",
     "../../Class[@sName='clsStrategyInfo']", 1, nullptr},
    {"project.xml",
     "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsAggregate']/Property[@sName='iAggType']",
     "../../Class[@sName='clsPCC']", 1, nullptr},
    {"project.xml", kStrategy1, "Class[@sName='clsDevInputs']/Property[@iID=133]/vValue", 1, "1"},
    {"project.xml", "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsEAConstruction']",
     "Property[@sName='sUserDefinedSawing']/vValue", 1, "4"},
    {"project.xml", kStrategy1, "Class[@sName='clsGeometry']/Property[@sName='sCrackWidthMax']/vValue", 1, "0.04"},
    {"project.xml", kStrategy1, "Class[@sName='clsDevInputs']/Property[@iID=6]/vValue", 1, "0.15"},
    {"project.xml", kStrategy1, "Class[@sName='clsPCC']/Property[@iID=47]/vValue", 1, "0.1"},
    {"project.xml", kStrategy1, "Class[@sName='clsAnalysisEACRCP']/Property[@iID=8]/vValue", 1, "1"},
    {"project.xml", "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsPCC']",
     "Property[@iID=23]/ArrayElement[position()>2]", 2, "7"},
    {"project.xml", "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsPCC']",
     "Property[@iID=23]/ArrayElement[position()>0]", 4, "1"},
    {"project.xml", "/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Class[@sName='clsPCC']",
     "Property[@iID=23]/ArrayElement[position()>4]", 0, nullptr},
    // Evaporation results: properties by iID written as a quoted text, and their children.
    {"project.xml", kEvapCRCP, "Property[@iID='1']", 1, nullptr},
    {"project.xml", kEvapCRCP, "Property[@iID='2']", 0, nullptr},
    {"project.xml", kEvapCRCP, "Property[@iID='3']", 1, nullptr},
    {"project.xml", kEvapCRCP, "Property[@iID='3']/bIsArray", 1, "True"},
    {"project.xml", kEvapCRCP, "Property[@iID='3']/iUnit", 1, "159"},
    {"project.xml", kEvapCRCP, "Property[@iID='1']/ArrayElement", 1, "0.00"},
    {"project.xml", kEvapCRCP, "Property[@iID='1']/vValue", 0, nullptr},
    // Mix project chart actions.
    {"mix.xml", "", "Project/Property[@iID=12]", 1, nullptr},
    {"mix.xml", "", "Project/Property[@iID=13]", 1, "0100"},
    // Application manager file list.
    {"appdesk.xml", "", "Application/FileChecker/colFiles", 1, nullptr},
    // Reference database: numeric ID comparison (so "013" matches 13) and categories.
    {"ovrefdb.xml", "", "ovrefdb/tbl_References/Record[ID=12]/Authors", 1, "12"},
    {"ovrefdb.xml", "", "ovrefdb/tbl_References/Record[ID=12]/SuperCategories", 1, "3"},
    {"ovrefdb.xml", "", "ovrefdb/tbl_References/Record[ID=13]/Authors", 1, ""},
    {"ovrefdb.xml", "", "ovrefdb/tbl_References/Record[ID=14]/Authors", 0, nullptr},
    {"ovrefdb.xml", "/ovrefdb", "tbl_SuperCategory/Record[ID=3]", 1, "3Curing"},
    {"ovrefdb.xml", "/ovrefdb", "tbl_SuperCategory/Record[ID=4]", 0, nullptr},
};

// Turns a node into the short text a row can name. A strategy answers with its Key, such as
// "KV3ST1"; a node without a Key answers with its whole text, so the Record with ID 3 reads
// "3Curing", the texts of its children run together.
std::string describe(const Node& node) {
    if (auto key = node.getAttribute("Key")) return *key;
    return node.text();
}

// Supplies the parsed fixtures to the tests made from the table. The tests share these documents,
// so a test body here must only read them: a change to a tree would show up in whichever tests run
// later in the same process.
class SuiteSelections : public ::testing::TestWithParam<SelectionCase> {
protected:
    // Parses each fixture once per process, at the first request for its name. A load that fails
    // is reported by the test that asked first; the document is kept even so, and later tests get
    // it without another report.
    static std::shared_ptr<Document> fixture(const std::string& name) {
        // Being static, the map keeps a reference to each document until the process ends, so
        // nodes taken from one never outlive it.
        static std::map<std::string, std::shared_ptr<Document>> loaded;
        // A reference into the map: an unknown name inserts a null pointer here, and the
        // assignment below fills that same entry.
        auto& doc = loaded[name];
        if (!doc) doc = loadFixture(name);
        return doc;
    }
};

// Evaluates one row twice, as a list and as a single node, and checks that both answers agree with
// the row and with each other.
TEST_P(SuiteSelections, SelectsTheExpectedNodes) {
    const SelectionCase& c = GetParam();
    auto doc = fixture(c.fixture);
    // The first character of "" is the terminating zero, which picks the document node. The empty
    // text cannot go through selectSingleNode, since an empty expression raises an XmlError.
    Node context = *c.context ? doc->selectSingleNode(c.context) : doc->node();
    // Fatal on purpose: a context path that finds nothing would otherwise let rows expecting 0
    // nodes be judged from an empty context.
    ASSERT_TRUE(context) << "context " << c.context;

    NodeList nodes = context.selectNodes(c.expression);
    EXPECT_EQ(nodes.length(), c.count) << c.expression;
    Node single = context.selectSingleNode(c.expression);
    EXPECT_EQ(static_cast<bool>(single), c.count > 0) << c.expression;
    // Rows that expect nothing stop here, as there is no first item to compare or describe.
    if (c.count > 0) {
        EXPECT_TRUE(single == nodes.item(0)) << "selectSingleNode takes the first in document order";
        if (c.first) {
            EXPECT_EQ(describe(single), c.first) << c.expression;
        }
    }
}

// Builds the readable part of each test name. GoogleTest allows only letters, digits and
// underscores in it and wants it unique, so the file extension is cut off and the row index added:
// row 0 on "project.xml" becomes "project_0".
INSTANTIATE_TEST_SUITE_P(Suite, SuiteSelections, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.fixture;
    // Without a dot, find returns npos and substr keeps the whole name.
    name = name.substr(0, name.find('.'));
    return name + "_" + std::to_string(info.index);
});

// Results must follow the tree as it is now, not the order in which the elements were parsed.
TEST(XPath, ResultsComeInDocumentOrderAfterTreeChanges) {
    auto doc = parse("<r><a n='1'/><a n='2'/><a n='3'/></r>");
    Node root = doc->documentElement();
    // Inserting a node that is already in the tree moves it, so the root still has three children
    // afterwards.
    root.insertBefore(root.lastChild(), root.firstChild());  // 3, 1, 2
    NodeList nodes = doc->selectNodes("/r/a");
    ASSERT_EQ(nodes.length(), 3);
    EXPECT_EQ(*nodes.item(0).getAttribute("n"), "3");
    EXPECT_EQ(*nodes.item(2).getAttribute("n"), "2");
    // Both 3 and 2 satisfy the predicate. The moved element now stands before the other, so it is
    // the one returned, though it was parsed last.
    EXPECT_EQ(*doc->selectSingleNode("/r/a[@n > 1]").getAttribute("n"), "3");
}

// XPath can select more than elements: attributes and the document node come back as ordinary
// nodes with their own types.
TEST(XPath, SelectsAttributesAndTheDocument) {
    auto doc = parse("<r xml:space='preserve' k='v'><a/></r>");
    Node attribute = doc->selectSingleNode("/r/@k");
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute.nodeType(), NodeType::Attribute);
    EXPECT_EQ(attribute.text(), "v");
    // The xml prefix is bound by the XML namespaces standard, so it works in an expression without
    // being declared in the document or registered by the caller.
    EXPECT_EQ(doc->selectSingleNode("/r/@xml:space").text(), "preserve");
    // An absolute path starts at the document whatever the context is, and "/" alone means the
    // document node, not the root element.
    EXPECT_EQ(doc->documentElement().firstChild().selectSingleNode("/").nodeType(), NodeType::Document);
}

TEST(XPath, ExpressionsThatSelectNoNodesOrAreInvalidRaise) {
    auto doc = parse("<r><a/></r>");
    // The first two are valid XPath but yield a number and a string, which have no nodes to
    // return. The others cannot be compiled or evaluated. Both kinds must raise, so that a caller
    // can tell a wrong expression from one that matched nothing.
    for (const char* expression : {"count(/r/a)", "'text'", "/r/a[", "unknown-function()", "/r/@@a", ""}) {
        EXPECT_THROW(doc->selectNodes(expression), XmlError) << expression;
        EXPECT_THROW(doc->selectSingleNode(expression), XmlError) << expression;
    }
    // Namespace nodes are not handed out as DOM nodes.
    EXPECT_EQ(doc->selectNodes("/r/namespace::*").length(), 0);
}

// An XPath 1.0 string literal has no escape for its own quote character, so a text holding both
// kinds of quote cannot be written as one literal. The texts cover no quotes, either kind, both
// kinds, and a lone quote.
TEST(XPath, LiteralsCarryAnyTextAsAString) {
    // The six texts all differ, so each query below must find exactly one element.
    auto doc = parse(R"(<r><k>plain</k><k>it's</k><k>say "hi"</k><k>both ' and "</k><k>'</k><k>x' or '1'='1</k></r>)");
    // The last text shows why quoting matters. Simply put between single quotes it would give the
    // predicate . = 'x' or '1'='1', which is true for all six elements, so the count would be 6
    // instead of 1.
    for (const char* text : {"plain", "it's", "say \"hi\"", "both ' and \"", "'", "x' or '1'='1"}) {
        NodeList nodes = doc->selectNodes("/r/k[. = " + xpathLiteral(text) + "]");
        ASSERT_EQ(nodes.length(), 1) << text << " as " << xpathLiteral(text);
        EXPECT_EQ(nodes.item(0).text(), text);
    }
    // A text found nowhere must give 0, which rules out a literal that turns the predicate into
    // something always true.
    EXPECT_EQ(doc->selectNodes("/r/k[. = " + xpathLiteral("nothing") + "]").length(), 0);
}

// A text read as a number the way a comparison of an attribute with a number reads it.
TEST(XPath, NumbersOfTextsAreThoseAComparisonWithANumberSees) {
    // Mixes forms XPath reads as numbers, with surrounding white space, leading zeros or a bare
    // decimal point, with forms it does not, such as a plus sign or trailing letters.
    const char* const texts[] = {"3", " 3 ", "3.0", "03", "\t3\n", "-3", ".5", "3.", "3a", "+3", "", " ", "3 3", "0x3"};
    for (const char* text : texts) {
        // The text goes into the attribute unescaped, so the parser normalises the tab and line
        // feed of "\t3\n" to spaces, while xpathNumber gets them as they are. Both must still come
        // out as 3.
        auto doc = parse("<r><c iID=\"" + std::string(text) + "\"/></r>");
        // With 3 alone, "-3" would only ever be tested as a mismatch; the second id gives it a
        // match.
        for (const int id : {3, -3}) {
            const bool selected = doc->selectNodes("/r/c[@iID=" + std::to_string(id) + "]").length() == 1;
            // NaN equals no id, so a text that is not a number must agree with a query that
            // selects nothing: for "3a" both sides are false.
            EXPECT_EQ(xpathNumber(text) == id, selected) << '"' << text << "\" against " << id;
        }
    }
    // Fixed values, because the loop compares only with 3 and -3: a wrong value for ".5" would
    // pass there, as 0.5 and NaN both differ from either id.
    EXPECT_EQ(xpathNumber(" 3 "), 3.0);
    EXPECT_EQ(xpathNumber(".5"), 0.5);
    // NaN is not equal even to itself, so these need isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(xpathNumber("3a")));
    EXPECT_TRUE(std::isnan(xpathNumber("+3")));
    EXPECT_TRUE(std::isnan(xpathNumber("")));
}

// An expression's result must depend on the context node and the present tree, never on an earlier
// answer to the same text.
TEST(XPath, OneExpressionServesEveryContextNodeAndEveryChangeOfTheTree) {
    auto doc = parse("<r><s k='1'><v>a</v><v>b</v></s><s k='2'><v>c</v></s></r>");
    const NodeList groups = doc->selectNodes("/r/s");
    ASSERT_EQ(groups.length(), 2);
    // The same text, asked again and again from other context nodes, answers for each of them.
    for (int round = 0; round < 3; ++round) {
        // The same "v" gives 2, 1 and 0 nodes in one round. The document gives 0 because its only
        // element child is r, and a relative name looks no deeper than the children.
        EXPECT_EQ(groups.item(0).selectNodes("v").length(), 2);
        EXPECT_EQ(groups.item(1).selectNodes("v").length(), 1);
        EXPECT_EQ(groups.item(1).selectSingleNode("v").text(), "c");
        EXPECT_EQ(doc->selectNodes("v").length(), 0);
        // Here last() is the size of this context's own list, 2, so the second text is picked.
        EXPECT_EQ(groups.item(0).selectSingleNode("v[position() = last()]").text(), "b");
    }
    // A node added after the expression was first used is found by it.
    Node added = doc->createElement("v");
    // The new element belongs to the document but is not yet in its tree; only the append below
    // makes it visible to a query.
    added.setText("d");
    groups.item(1).appendChild(added);
    // One parsed element and the added one. The handle to the group was taken before the change
    // and still sees it.
    EXPECT_EQ(groups.item(1).selectNodes("v").length(), 2);
    // An invalid expression raises every time it is asked.
    for (int round = 0; round < 2; ++round) EXPECT_THROW(doc->selectNodes("/r/s["), XmlError);
    // More distinct expressions than are kept compiled still answer right, old ones too.
    for (int k = 0; k < 1200; ++k)
        ASSERT_EQ(doc->selectNodes("/r/s[@k = " + xpathLiteral(std::to_string(k % 3)) + "]").length(),
                  k % 3 == 0 ? 0 : 1)
            << k;
    EXPECT_EQ(groups.item(0).selectNodes("v").length(), 2);
}

// Plain name paths are answered by a walk of the children: the same nodes, in the same order, as
// XPath's own evaluation of the spelled-out path, whatever else the tree holds (namespaced and
// prefixed names, text, comments, nested elements of the same name, trees changed after loading).
TEST(XPath, PlainNamePathsSelectWhatTheSpelledOutPathSelects) {
    // Each part is a trap for a walk by name: a nested b, an a with a prefix, an a in a default
    // namespace whose b inherits it, text and a comment between elements, and aa, which merely
    // begins like a. The n values are all different, so they identify the elements.
    auto doc = parse(R"(<r xmlns:p='urn:p'><a n='1'><b n='1.1'/>text<!--c--><b n='1.2'><b n='1.2.1'/></b></a>)"
                     R"(<p:a n='p'><b n='p.1'/></p:a><a xmlns='urn:d' n='d'><b n='d.1'/></a><a n='2'/>)"
                     R"(<a n='3'><c/><b n='3.1'/><b-c.d_e n='3.x'/></a><aa n='4'/></r>)");
    Node root = doc->documentElement();
    // Moves aa to the front, so that the order of the children is no longer the order of parsing.
    root.insertBefore(root.lastChild(), root.firstChild());
    Node added = doc->createElement("b");
    added.setAttribute("n", "2.1");
    // An unprefixed name in XPath 1.0 matches only elements in no namespace, so /r/a gives 1, 2
    // and 3, and item 1 is the one with n='2'.
    doc->selectNodes("/r/a").item(1).appendChild(added);
    // Besides paths that match, the list has names that could be mistaken for something else: "p"
    // is only a prefix here, "text" is an element name and not the text() test, and the hyphen and
    // dot in "b-c.d_e" belong to the name. "a/c/b" finds nothing, because c and b are siblings.
    const std::pair<const char*, const char*> paths[] = {
        {"a", "child::a"},
        {"a/b", "child::a/child::b"},
        {"a/b/b", "child::a/child::b/child::b"},
        {"r/a/b", "child::r/child::a/child::b"},
        {"aa", "child::aa"},
        {"a/b-c.d_e", "child::a/child::b-c.d_e"},
        {"b", "child::b"},
        {"a/c/b", "child::a/child::c/child::b"},
        {"p", "child::p"},
        {"text", "child::text"},
    };
    // Joins the n values in list order, so that one string comparison covers the count, the nodes
    // and their order. An element without n would show as "-".
    auto keys = [](const NodeList& nodes) {
        std::string out;
        for (int32_t i = 0; i < nodes.length(); ++i) out += nodes.item(i).getAttribute("n").value_or("-") + " ";
        return out;
    };
    // Different contexts make different paths match: "r/a/b" needs the document, "a/b" the root,
    // and "b" alone the first a.
    for (const Node& context : {doc->node(), root, doc->selectSingleNode("/r/a[@n='1']")}) {
        for (const auto& [plain, spelled] : paths) {
            SCOPED_TRACE(std::string(plain) + " from " + context.nodeName());
            EXPECT_EQ(keys(context.selectNodes(plain)), keys(context.selectNodes(spelled)));
            // Many pairs match nothing, so this also requires two empty nodes to compare equal.
            EXPECT_TRUE(context.selectSingleNode(plain) == context.selectSingleNode(spelled));
        }
    }
    // A fixed answer, since the comparisons above would also hold if both forms were wrong in the
    // same way. 1.2.1 is missing because it lies one level deeper, p.1 and d.1 because their
    // parents are in a namespace.
    EXPECT_EQ(keys(root.selectNodes("a/b")), "1.1 1.2 2.1 3.1 ");
    // An attribute has no children; paths that are not plain go on being XPath's, errors too.
    Node attribute = root.selectSingleNode("a/@n");
    // Makes sure the 0 below comes from an attribute that was found, not from an empty context.
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute.selectNodes("b").length(), 0);
    // The double slash also reaches descendants, so 1.2.1 now appears, in its place in document
    // order.
    EXPECT_EQ(keys(root.selectNodes("a//b")), "1.1 1.2 1.2.1 2.1 3.1 ");
    // XPath allows spaces around the slash, so this must give the same nodes as "a/b".
    EXPECT_EQ(keys(root.selectNodes("a / b")), "1.1 1.2 2.1 3.1 ");
    EXPECT_EQ(root.selectNodes("/").item(0).nodeType(), NodeType::Document);
    // These resemble plain paths but end in a slash or put two names side by side. They must
    // raise, not be taken as "a" or give an empty list.
    for (const char* invalid : {"a/", "a//", "a b", "/a/"}) EXPECT_THROW(root.selectNodes(invalid), XmlError) << invalid;
}

// Two documents are asked the same text in turn, so an answer or state left over from one would
// show as a wrong count in the other.
TEST(XPath, DocumentsAnswerEachForItself) {
    auto first = parse("<r><a/><a/></r>");
    auto second = parse("<r><a/></r>");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first->selectNodes("/r/a").length(), 2);
        EXPECT_EQ(second->selectNodes("/r/a").length(), 1);
    }
    // Drops this test's only reference to the first document; the second must go on answering the
    // shared expression without it.
    first.reset();
    EXPECT_EQ(second->selectNodes("/r/a").length(), 1);
}

}  // namespace
}  // namespace platform::xml
