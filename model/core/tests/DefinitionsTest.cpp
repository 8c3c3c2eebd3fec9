/*
 * Builds definition lists, unit texts and language strings as XML in memory, loads them and checks
 * the lookups at and beyond their limits. The helpers put the XML together, and the fixture parses
 * it and hands its document node to the loaders. Lists are found by id and their entries by data
 * value, while units and strings are found by position from zero. Bad input ends in one of several
 * ways, by an exception, a false result, a logged event or an empty text, and the tests fix which
 * one applies.
 */
#include <gtest/gtest.h>

#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "ModelTestSupport.h"
#include "platform/xml/Document.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

class Definitions : public ModelTest {
protected:
    platform::xml::Node documentOf(const std::string& xml) {
        doc_ = platform::xml::Document::create();
        EXPECT_TRUE(doc_->loadXML(xml));
        return doc_->documentElement().parentNode();  // the document node, as the loaders take it
    }
    // Holds the document behind the node that documentOf returned. A further call replaces it, so
    // a node from an earlier call should not be used afterwards.
    std::shared_ptr<platform::xml::Document> doc_;
};

std::string definitionXml(const std::string& id, const std::string& entries) {
    return "<Definition iID=\"" + id + "\">" + entries + "</Definition>";
}
std::string entry(const std::string& data, const std::string& text) {
    return "<Item iData=\"" + data + "\">" + text + "</Item>";
}

TEST_F(Definitions, ListsOneToThirtyFiveAndUnits) {
    std::string xml = "<clsDefinitions>";
    // The data value is ten times the id, so a mix-up of the two is noticed: list 7 answers to 70
    // with "list 7".
    for (int id = 1; id <= 35; ++id)
        xml += definitionXml(std::to_string(id), entry(std::to_string(id * 10), "list " + std::to_string(id)));
    xml += "<Units>";
    for (int u = 1; u <= 177; ++u) xml += "<U>unit " + std::to_string(u) + "</U>";
    xml += "</Units></clsDefinitions>";
    clsDefinitions d;
    EXPECT_TRUE(LoadDefinitionsDocument(d, documentOf(xml)));
    EXPECT_EQ(d.iNumDefinitions(), 35);
    for (int id = 1; id <= 35; ++id) EXPECT_EQ(d.GetNameByData(id, id * 10), "list " + std::to_string(id)) << id;
    EXPECT_EQ(d.iNumUnits(), 177);
    EXPECT_EQ(d.sUnitText(0), "unit 1");
    EXPECT_EQ(d.sUnitText(176), "unit 177");
    // The position equal to the count still gives an empty text. Only the one after it throws.
    EXPECT_EQ(d.sUnitText(177), "");
    EXPECT_THROW(d.sUnitText(178), ComError);
    EXPECT_THROW(d.sUnitText(-1), ComError);
    EXPECT_THROW(d.GetDefinition(36), ComError);
    EXPECT_THROW(d.GetNameByData(0, 1), ComError);  // a list the file did not define
    EXPECT_TRUE(events().empty());
}

TEST_F(Definitions, EntriesNamesAndDataValues) {
    clsDefinitions d;
    EXPECT_TRUE(LoadDefinitionsDocument(
        d, documentOf("<clsDefinitions>" +
                      definitionXml("1", entry("2.5", "A") + entry("3.5", "B") + entry("3.5x", "C") + entry("2", "D")) +
                      definitionXml("x", entry("1", "list zero")) + "<Units/></clsDefinitions>")));
    const tDefinition one = d.GetDefinition(1);
    EXPECT_EQ(one.iNumber, 4);
    // The data values are rounded to the even neighbour at a half, so 2.5 and 2 both become 2 and
    // collide in the lookup below.
    EXPECT_EQ(one.iData, (std::vector<int32_t>{2, 4, 4, 2}));
    EXPECT_EQ(d.GetNameByData(1, 2), "A");  // the first of two equal values
    EXPECT_EQ(d.GetNameByData(1, 4), "B");
    // A value that is not in the list gives an empty text, while a list that was not defined
    // throws.
    EXPECT_EQ(d.GetNameByData(1, 9), "");
    EXPECT_EQ(d.GetNameByData(0, 1), "list zero");  // no numeric iID: list 0
    EXPECT_EQ(d.iNumUnits(), 0);                    // an empty Units changes nothing
    // The call by name returns the list as a record inside a Variant, which recordAs unpacks
    // again.
    const Variant byName = d.invoke("GetDefinition", CallKind::Method, {Arg(int32_t{1})});
    EXPECT_EQ(TypeName(byName), "tDefinition");
    EXPECT_EQ(byName.recordAs<tDefinition>().sName[3], "D");
}

TEST_F(Definitions, TableSizeAndFailures) {
    clsDefinitions d;
    d.setINumDefinitions(3);
    // DefineDefinition takes the Definition element itself, not the document node that the loaders
    // get, hence firstChild.
    d.DefineDefinition(documentOf(definitionXml("2", entry("1", "a"))).firstChild());
    d.setINumDefinitions(0);  // ignored
    d.setINumDefinitions(-4);
    EXPECT_EQ(d.iNumDefinitions(), 3);
    EXPECT_EQ(d.GetNameByData(2, 1), "a");
    // A file with fewer Definition elements than its highest iID fails to load.
    EXPECT_THROW(LoadDefinitionsDocument(d, documentOf("<clsDefinitions>" + definitionXml("1", "") +
                                                       definitionXml("5", "") + "<Units/></clsDefinitions>")),
                 ComError);
    // An entry without iData is logged; the list keeps what was read.
    clsDefinitions e;
    e.setINumDefinitions(1);
    // The first entry is complete and the second lacks iData, so the failure comes after something
    // has been read.
    e.DefineDefinition(documentOf(definitionXml("1", entry("1", "a") + "<Item>b</Item>")).firstChild());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "DefineDefinitionDetails");
    EXPECT_EQ(e.GetNameByData(1, 1), "a");
    EXPECT_FALSE(LoadDefinitionsDocument(e, documentOf("<clsDefinitions/>")));  // no Units
}

TEST_F(Definitions, StringTable) {
    std::string xml = "<clsLanguage><iLanguageID>1033</iLanguageID><sName>English</sName><sStringTable>";
    for (int i = 0; i < 500; ++i) xml += "<ArrayElement>text " + std::to_string(i) + "</ArrayElement>";
    xml += "</sStringTable></clsLanguage>";
    clsLanguage l;
    EXPECT_TRUE(LoadLanguageDocument(l, documentOf(xml)));
    EXPECT_EQ(l.iLanguageID(), 1033);
    EXPECT_EQ(l.sName(), "English");
    EXPECT_EQ(l.iNumStrings(), 500);
    EXPECT_EQ(l.sStringTable(499), "text 499");
    EXPECT_EQ(l.sStringTable(500), "");
    EXPECT_EQ(l.sStringTable(100000), "");
    EXPECT_THROW(l.sStringTable(-1), ComError);
    l.setSStringTable(500, "spare");     // the one spare position
    EXPECT_EQ(l.sStringTable(500), "");  // still at or above iNumStrings
    EXPECT_THROW(l.setSStringTable(501, "x"), ComError);

    // Setting a count, even a smaller one, empties the table, so it must be set before the texts
    // are filled in.
    l.setINumStrings(2);
    EXPECT_EQ(l.sStringTable(0), "");  // texts discarded
    // Zero throws here and leaves the count alone, whereas the count of definitions ignores it
    // silently.
    EXPECT_THROW(l.setINumStrings(0), ComError);
    EXPECT_EQ(l.iNumStrings(), 2);
    EXPECT_FALSE(LoadLanguageDocument(l, documentOf("<Other/>")));
    // An empty table changes nothing.
    EXPECT_TRUE(LoadLanguageDocument(l, documentOf("<clsLanguage><sStringTable/></clsLanguage>")));
    EXPECT_EQ(l.iNumStrings(), 2);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace kv3dom
