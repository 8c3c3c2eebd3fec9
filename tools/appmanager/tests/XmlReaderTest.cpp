// The manager's XML object reader: loading, selecting, the element kinds it reads and the
// events of each failure.
#include <gtest/gtest.h>

#include "ReaderTargets.h"
#include "TestSupport.h"
#include "tools/appmanager/clsXMLFunctions.h"

using namespace appdesk_test;
using appdesk::clsXMLFunctions;
using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

class XmlReaderTest : public AppDeskTest {
protected:
    // The base set-up runs first; the reader is then given the log in state, so that its failures
    // can be checked as events.
    void SetUp() override {
        AppDeskTest::SetUp();
        reader.clsEventLog(state->eventLog);
    }
    // Loads the text and reads its root element into the target.
    bool read(const std::string& text, const std::shared_ptr<platform::automation::Dispatch>& into) {
        // A failed load is noted without ending the helper, and the result is that of ReadFromDOM
        // alone. The file argument stays empty because the root node is passed directly.
        EXPECT_TRUE(reader.LoadXMLData(Variant(text)));
        platform::xml::Node root = reader.clsXMLDOM()->document()->documentElement();
        return reader.ReadFromDOM(into, {}, &root);
    }
    bool read(const std::string& text) { return read(text, target); }

    clsXMLFunctions reader;
    std::shared_ptr<TestTarget> target = std::make_shared<TestTarget>();
};

// The text after the last CR LF, which the text must contain:
// "Overflow\r\nTestTarget.iCount\r\nFile: " gives "File: ".
std::string lastLine(const std::string& text) { return text.substr(text.rfind("\r\n") + 2); }

}  // namespace

// One argument takes three forms: XML text, the path of a file, or a document object. Each load
// replaces what SelectNode sees, which is why the same path "a/b" gives "text" first and "file"
// next.
TEST_F(XmlReaderTest, TextPathAndObjectLoads) {
    EXPECT_TRUE(reader.LoadXMLData(Variant("<a><b>text</b></a>")));
    EXPECT_EQ(reader.SelectNode("a/b").text(), "text");

    const auto path = writeFile("doc.xml", "<a><b>file</b></a>");
    EXPECT_TRUE(reader.LoadXMLData(Variant(path.string())));
    EXPECT_EQ(reader.SelectNode("a/b").text(), "file");

    auto own = std::make_shared<platform::xml::DOMDocumentObject>();
    ASSERT_TRUE(own->loadXML("<own/>"));
    EXPECT_TRUE(reader.LoadXMLData(Variant(std::static_pointer_cast<platform::automation::Dispatch>(own))));
    EXPECT_EQ(reader.clsXMLDOM(), own);  // the object itself, not a copy
    EXPECT_TRUE(events().empty());
}

// The file exists and is well formed, so the load fails only because the "<" in its name makes the
// path itself be parsed as XML.
TEST_F(XmlReaderTest, APathHoldingALessThanSignIsTakenForXmlText) {
    const auto path = writeFile("a<b.xml", "<a/>");
    EXPECT_FALSE(reader.LoadXMLData(Variant(path.string())));
    ASSERT_EQ(sources(), std::vector<std::string>{"AppManager.LoadXMLData"});
    EXPECT_EQ(events()[0].type, 48);
    EXPECT_NE(events()[0].number, 0);  // the parse error's code
}

// The reader refills the document it already has. A pointer to the document taken before the
// second load therefore still shows the current content, while a node taken before it is not the
// node selected afterwards.
TEST_F(XmlReaderTest, ASecondLoadReusesTheDocument) {
    ASSERT_TRUE(reader.LoadXMLData(Variant("<a><b>first</b></a>")));
    const auto document = reader.clsXMLDOM();
    const auto firstNode = reader.SelectNode("a/b");
    ASSERT_TRUE(reader.LoadXMLData(Variant("<a><b>second</b></a>")));
    EXPECT_EQ(reader.clsXMLDOM(), document);
    EXPECT_FALSE(reader.SelectNode("a/b") == firstNode);
    EXPECT_EQ(reader.SelectNode("a/b").text(), "second");
}

TEST_F(XmlReaderTest, AParseErrorOnAKnownLineNamesFileLineAndColumn) {
    const auto path = writeFile("broken.xml", "<a>\n<b>\n</a>\n");
    EXPECT_FALSE(reader.LoadXMLData(Variant(path.string())));
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    const std::string& text = logged[0].description;
    EXPECT_NE(text.find("\r\nFile: " + path.string() + "\r\nLine: 3\r\nColumn: "), std::string::npos) << text;
    EXPECT_NE(logged[0].number, 0);
    // Reading the failed file through ReadFromDOM gives False as well.
    EXPECT_FALSE(reader.ReadFromDOM(target, path.string()));
}

// The result reflects the log and not just the read itself: the second read has nothing wrong with
// it, yet gives False because an unrelated event was added after bClear was set.
TEST_F(XmlReaderTest, ReadFromDOMIsTrueOnlyWithoutEventsSinceBClearWasSet) {
    log->bClear(true);
    EXPECT_TRUE(read("<t ObjectType=\"Class\"><sName ObjectType=\"Property\" DataType=\"String\">x</sName></t>"));
    log->AddEvent(std::nullopt, "elsewhere", "an event meanwhile");
    EXPECT_FALSE(read("<t ObjectType=\"Class\"/>"));
    // With a file, bClear is set first: only the read's own events count.
    const auto path = writeFile("t.xml", "<t ObjectType=\"Class\"><sName ObjectType=\"Property\">y</sName></t>");
    // The third argument is filled by a read from a file: it receives the root element, here "t".
    // In the helper read() the same argument supplies the node to start from.
    platform::xml::Node node;
    EXPECT_TRUE(reader.ReadFromDOM(target, path.string(), &node));
    EXPECT_EQ(node.baseName(), "t");
}

// UseSavedKeys and the Key attributes have no effect here. The second item has no children and
// still causes an Add, so the items keep their document order and items[2] is the one written with
// K3.
TEST_F(XmlReaderTest, CollectionItemsAreAddedWithoutArgumentsAndTheirKeysIgnored) {
    auto collection = std::make_shared<TestCollection>();
    read(
        "<c ObjectType=\"Collection\" UseSavedKeys=\"True\">"
        "<i ObjectType=\"CollectionItem\" Key=\"K1\"><sName ObjectType=\"Property\" DataType=\"String\">one</sName></i>"
        "<i ObjectType=\"CollectionItem\" Key=\"K2\"/>"
        "<i ObjectType=\"CollectionItem\" Key=\"K3\"><sName ObjectType=\"Property\">three</sName></i>"
        "<sTitle ObjectType=\"Property\" DataType=\"Long\">12abc</sTitle>"
        "</c>",
        collection);
    EXPECT_EQ(collection->addCalls, 3);
    EXPECT_EQ(collection->items[0]->sName, "one");
    EXPECT_EQ(collection->items[2]->sName, "");  // an untyped property gets the empty value
    EXPECT_EQ(collection->sTitle, "12abc");      // a collection's own properties are raw texts
    EXPECT_TRUE(events().empty());
}

// The number of child elements decides how a method is called. Four Record elements make three
// calls: six children give typed arguments, five give plain strings whatever their DataType, seven
// are passed over, and none gives a call without arguments.
TEST_F(XmlReaderTest, SixMethodArgumentsAreTypedFewerAreTextsMoreMakeNoCall) {
    const std::string six =
        "<Record ObjectType=\"Method\"><a DataType=\"String\">s</a><b DataType=\"Long\">12</b>"
        "<c DataType=\"Boolean\">True</c><d DataType=\"Date\">2001-05-01</d>"
        "<e DataType=\"String\">t</e><f DataType=\"Long\">x</f></Record>";
    const std::string five =
        "<Record ObjectType=\"Method\"><a DataType=\"String\">s</a><b DataType=\"Long\">12</b>"
        "<c DataType=\"Boolean\">True</c><d DataType=\"Date\">2001-05-01</d>"
        "<e DataType=\"String\">t</e></Record>";
    const std::string seven = "<Record ObjectType=\"Method\"><a/><b/><c/><d/><e/><f/><g/></Record>";
    read("<t ObjectType=\"Class\">" + six + five + seven + "<Record ObjectType=\"Method\"/></t>");
    ASSERT_EQ(target->calls.size(), 3u);
    const auto& typed = target->calls[0];
    ASSERT_EQ(typed.size(), 6u);
    EXPECT_EQ(typed[0].type(), VarType::String);
    EXPECT_EQ(typed[1].type(), VarType::Long);
    EXPECT_EQ(typed[1].toLong(), 12);
    EXPECT_EQ(typed[2].type(), VarType::Boolean);
    EXPECT_EQ(typed[3].type(), VarType::Date);
    // The ISO text in the element and the month-first text here must come to the same day, 1 May
    // 2001.
    EXPECT_DOUBLE_EQ(typed[3].toDate(), Variant("5/1/2001").toDate());
    // "x" can't be read as a Long, so the sixth argument arrives empty; the call is still made.
    EXPECT_TRUE(typed[5].isEmpty());
    const auto& texts = target->calls[1];
    ASSERT_EQ(texts.size(), 5u);
    for (const auto& v : texts) EXPECT_EQ(v.type(), VarType::String);
    EXPECT_EQ(texts[1].toString(), "12");
    EXPECT_TRUE(target->calls[2].empty());  // no children: a call without arguments
    EXPECT_TRUE(events().empty());          // seven children: no call and no event
}

// Texts that don't fit their type give a default and no event: "abc" as a Long ends as 0 and "not
// a date" as 0.0. A Single and an empty Boolean leave the variant empty, while "-1" counts as
// True.
TEST_F(XmlReaderTest, TypedPropertyValues) {
    struct Case {
        std::string element;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"<iCount ObjectType=\"Property\" DataType=\"Long\">abc</iCount>", [&] { EXPECT_EQ(target->iCount, 0); }},
        {"<iCount ObjectType=\"Property\" DataType=\"Long\">42</iCount>", [&] { EXPECT_EQ(target->iCount, 42); }},
        {"<vAny ObjectType=\"Property\" DataType=\"Single\">2.5</vAny>", [&] { EXPECT_TRUE(target->vAny.isEmpty()); }},
        {"<vAny ObjectType=\"Property\" DataType=\"Boolean\"></vAny>", [&] { EXPECT_TRUE(target->vAny.isEmpty()); }},
        {"<bFlag ObjectType=\"Property\" DataType=\"Boolean\">-1</bFlag>", [&] { EXPECT_TRUE(target->bFlag); }},
        {"<dWhen ObjectType=\"Property\" DataType=\"Date\">12/31/2026 2:00:00 PM</dWhen>",
         [&] { EXPECT_DOUBLE_EQ(target->dWhen, Variant("2026-12-31 14:00").toDate()); }},
        {"<dWhen ObjectType=\"Property\" DataType=\"Date\">not a date</dWhen>",
         [&] { EXPECT_DOUBLE_EQ(target->dWhen, 0.0); }},
    };
    for (const auto& c : cases) {
        // A new target for each case keeps an earlier value from passing for the current one. The
        // checks read the fixture's target when they run, so they see this new object.
        target = std::make_shared<TestTarget>();
        read("<t ObjectType=\"Class\">" + c.element + "</t>");
        SCOPED_TRACE(c.element);
        c.check();
        EXPECT_TRUE(events().empty());
    }
}

// The index comes from the Index attribute and not from the position, and the calls follow
// document order: index 2 with "7" comes before index 0 with "x".
TEST_F(XmlReaderTest, AnArrayLetsItsOwnNameIndexFirst) {
    read(
        "<t ObjectType=\"Class\"><sValues ObjectType=\"Array\"><v Index=\"2\">7</v><v Index=\"0\">x</v></sValues></t>");
    EXPECT_EQ(target->indexedLets, (std::vector<std::pair<std::string, std::string>>{{"2", "7"}, {"0", "x"}}));
}

// The kind "none" doesn't make the reader skip the element. It asks the target for an object named
// vAbsent, logs error 438 when there is none, and goes on to the next sibling.
TEST_F(XmlReaderTest, AChildOfKindNoneIsAChildObjectThatIsMissing) {
    read(
        "<t ObjectType=\"Class\"><vAbsent ObjectType=\"none\"/>"
        "<sName ObjectType=\"Property\" DataType=\"String\">after</sName></t>");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "AppManager.OVCallByNameObject");
    EXPECT_EQ(logged[0].description, "CallByNameObject\r\nTestTarget.vAbsent");
    EXPECT_EQ(logged[0].number, 438);
    EXPECT_EQ(target->sName, "after");
}

// The reader still walks the children of an object it couldn't get. Fetching oMissing logs the
// first event, then the lets of sName and iCount on nothing log one each, three in all; colItems
// after it is read as usual.
TEST_F(XmlReaderTest, InsideAMissingChildObjectEachCallIsLogged) {
    read(
        "<t ObjectType=\"Class\"><oMissing ObjectType=\"Class\">"
        "<sName ObjectType=\"Property\" DataType=\"String\">a</sName>"
        "<iCount ObjectType=\"Property\" DataType=\"Long\">1</iCount></oMissing>"
        "<colItems ObjectType=\"Collection\"><i ObjectType=\"CollectionItem\"/></colItems></t>");
    EXPECT_EQ(sources(), (std::vector<std::string>{"AppManager.OVCallByNameObject", "AppManager.OVCallByName",
                                                   "AppManager.OVCallByName"}));
    // The description gives the error, the calling function, object and member, the call type and
    // last the value; "Nothing" stands where the object's type name would be.
    EXPECT_EQ(events()[1].description,
              "Object variable or With block variable not set\r\nCallByName\r\nNothing.sName\r\nCallType: 4\r\na");
    EXPECT_EQ(target->colItems->addCalls, 1);  // a child object found by name is read into
}

// An unknown member costs only its own element: the event ends with the value that could not be
// set, and the following sName is still read.
TEST_F(XmlReaderTest, AMissingMemberIsOneEventAndTheReadGoesOn) {
    read(
        "<t ObjectType=\"Class\"><sNoSuch ObjectType=\"Property\" DataType=\"String\">v</sNoSuch>"
        "<sName ObjectType=\"Property\" DataType=\"String\">kept</sName></t>");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "AppManager.OVCallByName");
    EXPECT_EQ(logged[0].number, 438);
    EXPECT_EQ(lastLine(logged[0].description), "v");
    EXPECT_NE(logged[0].description.find("\r\nCallByName\r\nTestTarget.sNoSuch\r\nCallType: 4\r\n"), std::string::npos);
    EXPECT_EQ(target->sName, "kept");
}

// 99999999999 is beyond the 32-bit maximum of 2147483647, so the conversion raises error 6. Unlike
// a missing member, this leaves the loop over the siblings, and sName stays empty. "File: " has
// nothing after it because the read started from a node.
TEST_F(XmlReaderTest, ARunTimeErrorEndsTheElementsLoopWithOneEvent) {
    read(
        "<t ObjectType=\"Class\"><iCount ObjectType=\"Property\" DataType=\"Long\">99999999999</iCount>"
        "<sName ObjectType=\"Property\" DataType=\"String\">skipped</sName></t>");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "AppManager.ReadNextNode");
    EXPECT_EQ(logged[0].number, 6);
    EXPECT_EQ(logged[0].description, "Overflow\r\nTestTarget.iCount\r\nFile: ");
    EXPECT_EQ(target->sName, "");
}

// The array runs from 1 to 3, yet its elements arrive as arguments 0 to 2: the lower bound only
// tells where to start reading.
TEST_F(XmlReaderTest, CallsByNameTakeUpToSixArgumentsFromAnyLowerBound) {
    SafeArray args(VarType::Variant, {{1, 3}});
    args.set({1}, Variant("a"));
    args.set({2}, Variant(int32_t{2}));
    args.set({3}, Variant(true));
    reader.OVCallByName(target, "Record", 1, &args);
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0][0].toString(), "a");
    EXPECT_EQ(target->calls[0][2].toBoolean(), true);

    // Bounds 0 to 6 make seven arguments, one too many: the result is empty, the number of calls
    // stays at 1 and no event is logged.
    SafeArray seven(VarType::Variant, {{0, 6}});
    EXPECT_TRUE(reader.OVCallByName(target, "Record", 1, &seven).isEmpty());
    EXPECT_EQ(target->calls.size(), 1u);
    EXPECT_TRUE(events().empty());

    reader.OVCallByName(target, "Record", 4, &args);  // no let of that name
    ASSERT_EQ(events().size(), 1u);
    // The arguments of a failed call are logged on the last line, joined by tabs in their order.
    EXPECT_EQ(lastLine(events()[0].description), "a\t2\tTrue");
}

// Only two of these failures are logged: selecting before a document is loaded, and the expression
// "a[" with its unclosed bracket. An absent attribute and an empty node both give an empty text
// without an event.
TEST_F(XmlReaderTest, SelectionAndAttributeFailures) {
    EXPECT_FALSE(reader.SelectNode("a"));  // no document yet
    ASSERT_TRUE(reader.LoadXMLData(Variant("<a x=\"1\"/>")));
    EXPECT_FALSE(reader.SelectNodes("a[").has_value());
    EXPECT_EQ(reader.GetAttribute(reader.SelectNode("a"), "x"), "1");
    EXPECT_EQ(reader.GetAttribute(reader.SelectNode("a"), "y"), "");
    EXPECT_EQ(reader.GetAttribute({}, "x"), "");
    EXPECT_EQ(sources(), (std::vector<std::string>{"AppManager.SelectNode", "AppManager.SelectNodes"}));
}
