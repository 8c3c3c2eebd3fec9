// Parser creation with its fallback chains, the document classes of both logs, attribute
// accessors, failure logging and the style sheet classes.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/automation/ComponentRegistration.h"
#include "platform/xml/XslTemplate.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsOVXML2.h"
#include "shared/datalib/clsOVXMLFunctions.h"
#include "shared/datalib/clsOVXSLTemplate.h"
#include "shared/datalib/clsOVXSLTemplate2.h"
#include "shared/datalib/clsXMLFunctions.h"
#include "shared/datalib/mod_XML.h"

using namespace datalib_test;
using namespace ovdatlib;

namespace {

// Controls which parser ProgIDs exist in the process and checks what the library creates, loads
// and logs under each set. ParserChain replaces the registrations and records the last ProgID that
// produced an object, which makes the fallback order visible. One family of classes reports to
// clsEventLog and the other to an application manager, here a recorder, so several tests feed the
// same input to both and compare the wording. Other tests cover attribute status codes, style
// sheet templates and the classes the built library registers.
const std::vector<std::string_view> kAllParserIds(platform::xml::xmlClassProgIds().begin(),
                                                  platform::xml::xmlClassProgIds().end());

// Registers only the given parser classes, each noting its ProgID when it creates an object.
class ParserChain {
public:
    // Starts from nothing, which drops the database classes as well. Clean-up also goes through
    // unregisterAll, so a ProgID outside the lists it walks would stay registered for later tests.
    void only(const std::vector<std::string_view>& progIds) {
        unregisterAll();
        for (std::string_view id : progIds) {
            // An owned copy for the factory below, which outlives this loop; a string_view would
            // depend on the caller's storage.
            const std::string progId(id);
            // The kind of object follows from the ProgID text:
            // "MSXML2.FreeThreadedDOMDocument.4.0" gives a free-threaded document and
            // "MSXML2.DOMDocument.4.0" a plain one.
            const bool freeThreaded = progId.find("FreeThreaded") != std::string::npos;
            const bool isTemplate = progId.find("XSLTemplate") != std::string::npos;
            // The factory keeps a pointer to this chain, so it must be unregistered before the
            // chain is destroyed. The fixture's TearDown does that while its members still exist.
            registerClass(progId, [this, progId, freeThreaded, isTemplate]() -> std::shared_ptr<Dispatch> {
                // Set only when an object is really made, so ProgIDs that were tried but not
                // registered leave no trace.
                created = progId;
                if (isTemplate) return std::make_shared<platform::xml::XSLTemplateObject>();
                return std::make_shared<platform::xml::DOMDocumentObject>(freeThreaded);
            });
        }
    }
    // Not reset by only(); a test that expects no creation has to clear it first.
    std::string created;
};

// Searches from the end, so "a\r\nb" gives "b". Text without a line break is returned whole, and
// text ending in one gives an empty string.
std::string lastLine(const std::string& text) {
    const auto pos = text.rfind("\r\n");
    return pos == std::string::npos ? text : text.substr(pos + 2);
}

class XmlServicesTest : public DataLibTest {
protected:
    ParserChain chain;
    std::shared_ptr<RecordingAppManager> appManager = std::make_shared<RecordingAppManager>();
};

}  // namespace

TEST_F(XmlServicesTest, DocumentFallbackChains) {
    struct Case {
        bool freeThreaded, crossThreaded;
        std::vector<std::string_view> registered;
        // Doubles as the expected result: CreateXMLDOM must return true exactly when this is not
        // empty.
        std::string expected;  // empty: none can be created
    };
    // A free-threaded request never falls back to a plain document, so with only
    // "MSXML2.DOMDocument.4.0" registered it fails. A cross-threaded one still prefers a versioned
    // plain parser, and turns to the free-threaded class when only unversioned ones are left.
    const std::vector<Case> cases = {
        {false, false, kAllParserIds, "MSXML2.DOMDocument.4.0"},
        {false, false, {"MSXML2.DOMDocument.3.0", "MSXML2.DOMDocument", "MSXML.DOMDocument"}, "MSXML2.DOMDocument.3.0"},
        {false, false, {"MSXML.DOMDocument", "MSXML2.FreeThreadedDOMDocument"}, "MSXML.DOMDocument"},
        {false, true, {"MSXML2.DOMDocument.3.0", "MSXML2.FreeThreadedDOMDocument"}, "MSXML2.DOMDocument.3.0"},
        // Only the unversioned parser: cross-threaded compatible takes the free-threaded one.
        {false,
         true,
         {"MSXML2.DOMDocument", "MSXML2.FreeThreadedDOMDocument", "MSXML.FreeThreadedDOMDocument"},
         "MSXML2.FreeThreadedDOMDocument"},
        {false, false, {"MSXML2.DOMDocument", "MSXML2.FreeThreadedDOMDocument"}, "MSXML2.DOMDocument"},
        {true, false, kAllParserIds, "MSXML2.FreeThreadedDOMDocument.4.0"},
        {true, true, {"MSXML2.DOMDocument.4.0", "MSXML.FreeThreadedDOMDocument"}, "MSXML.FreeThreadedDOMDocument"},
        {true, false, {"MSXML2.DOMDocument.4.0"}, ""},
        {false, false, {}, ""},
    };
    for (const Case& c : cases) {
        chain.only(c.registered);
        // Without this a case that creates nothing would still show the ProgID of the case before
        // it.
        chain.created.clear();
        // The pointer starts non-null so that the check below proves a failed creation resets it,
        // rather than leaving the caller with an old document.
        DOMDocumentPtr document = std::make_shared<platform::xml::DOMDocumentObject>();  // overwritten
        const bool made = CreateXMLDOM(document, false, c.freeThreaded, c.crossThreaded);
        EXPECT_EQ(made, !c.expected.empty()) << c.expected;
        EXPECT_EQ(static_cast<bool>(document), made);
        EXPECT_EQ(chain.created, c.expected);
    }
}

TEST_F(XmlServicesTest, CreateXMLDOMSetsTheFourOptions) {
    DOMDocumentPtr document;
    // The first true is async and the two false values are the threading choices; the last three
    // set the remaining options.
    ASSERT_TRUE(CreateXMLDOM(document, true, false, false, true, true, true));
    EXPECT_TRUE(document->async());
    EXPECT_TRUE(document->validateOnParse());
    EXPECT_TRUE(document->resolveExternals());
    EXPECT_TRUE(document->preserveWhiteSpace());
    // The same pointer is used again, so these checks also show that the options of the first
    // document do not carry over to the next one.
    ASSERT_TRUE(CreateXMLDOM(document));
    EXPECT_FALSE(document->async());
    EXPECT_FALSE(document->validateOnParse());
    EXPECT_FALSE(document->preserveWhiteSpace());
}

TEST_F(XmlServicesTest, TemplateFallbackChain) {
    XSLTemplatePtr xslTemplate;
    chain.only({"MSXML2.XSLTemplate"});
    ASSERT_TRUE(CreateXSLTemplate(xslTemplate));
    EXPECT_EQ(chain.created, "MSXML2.XSLTemplate");
    // With both present the versioned class wins. The expected ProgID differs from the one
    // recorded before, so a stale value could not pass.
    chain.only({"MSXML2.XSLTemplate.3.0", "MSXML2.XSLTemplate"});
    ASSERT_TRUE(CreateXSLTemplate(xslTemplate));
    EXPECT_EQ(chain.created, "MSXML2.XSLTemplate.3.0");
    chain.only({});
    EXPECT_FALSE(CreateXSLTemplate(xslTemplate));
    // The pointer held a template from the call before; failure has to clear it.
    EXPECT_FALSE(xslTemplate);
}

TEST_F(XmlServicesTest, WithoutAnyParserTheClassesLogAndFail) {
    chain.only({});
    clsOVXML doc;
    doc.setClsEventLog(log);
    Variant text("<a/>");
    // Each of the two calls on this object logs one event, and their texts differ only in the
    // final full stop, which the checks below pin.
    EXPECT_FALSE(doc.OVLoadXMLData(text));
    EXPECT_FALSE(doc.OVCreateXMLDOM());
    clsXMLFunctions functions;
    functions.setClsEventLog(log);
    // Adds two events, one for the missing parser and one for the failed load, which is why three
    // calls make four events.
    EXPECT_FALSE(functions.LoadXMLData(text));
    clsOVXSLTemplate2 sheet;
    sheet.setClsOVAppManager(appManager);
    EXPECT_FALSE(sheet.LoadStylesheet(text));

    const auto events = eventsOf(*log);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].source, "clsOVXML.OVLoadXMLData");
    // The leading line break is an empty first line, the place where an error's text would stand.
    EXPECT_EQ(events[0].description, "\r\nCould not create XML Document.");
    EXPECT_EQ(events[1].source, "clsOVXML.OVCreateXMLDOM");
    EXPECT_EQ(events[1].description, "\r\nCould not create XML Document");
    EXPECT_EQ(events[2].source, "clsXMLFunctions.LoadXMLData");
    EXPECT_EQ(events[2].description, "Could not create XML Document");
    EXPECT_EQ(events[3].source, "clsXMLFunctions.LoadXMLData");  // then the event of a false load
    ASSERT_EQ(appManager->entries.size(), 1u);
    EXPECT_EQ(appManager->entries[0].source, "clsOVXSLTemplate2.LoadStylesheet");
    // Only the last line is pinned, so the text before it may vary.
    EXPECT_EQ(lastLine(appManager->entries[0].description), "Could not create XSL Template.");
}

TEST_F(XmlServicesTest, MalformedTextOnBothLogs) {
    Variant text("<Root><Open></Root>");
    clsOVXML doc;
    doc.setClsEventLog(log);
    EXPECT_FALSE(doc.OVLoadXMLData(text));
    const auto events = eventsOf(*log);
    ASSERT_EQ(events.size(), 1u);
    // The document stays reachable after a failed load, and its parse error gives the expected
    // values. The test is thus not tied to the parser's own wording or numbers.
    const platform::xml::ParseError& error = doc.XMLDOMDocument()->document()->parseError();
    // The logged text lacks the last two characters of the parser's reason, so they are cut before
    // the position lines are appended.
    std::string reason = error.reason.substr(0, error.reason.size() - 2);
    const std::string lines =
        "\r\nLine: " + std::to_string(error.Line) + "\r\nColumn: " + std::to_string(error.linepos);
    EXPECT_EQ(events[0].source, "clsOVXML.OVLoadXMLData");
    EXPECT_EQ(events[0].description, reason + lines);  // without "Could not load XML Document."
    EXPECT_EQ(events[0].type, 48);
    EXPECT_EQ(events[0].number, error.errorCode);

    clsOVXML2 doc2;
    doc2.setClsOVAppManager(appManager);
    EXPECT_FALSE(doc2.OVLoadXMLData(text));
    ASSERT_EQ(appManager->entries.size(), 1u);
    EXPECT_EQ(appManager->entries[0].source, "clsOVXML2.OVLoadXMLData");
    // The same reason and position as on the event log, followed by one more line that the first
    // class leaves out.
    EXPECT_EQ(appManager->entries[0].description, reason + lines + "\r\nCould not load XML Document.");
    EXPECT_EQ(appManager->entries[0].number, error.errorCode);
    // The recorder stores -1 when no type is passed, so this class leaves the type to the
    // application manager.
    EXPECT_EQ(appManager->entries[0].type, -1);
}

TEST_F(XmlServicesTest, FileLoadsNameTheFileOnTheApplicationManagerLog) {
    const fs::path folder = testFolder();
    // The file is never created, so the load fails on opening and not on parsing.
    const std::string missing = (folder / "missing.xml").string();
    clsOVXML2 doc2;
    doc2.setClsOVAppManager(appManager);
    Variant path(missing);
    EXPECT_FALSE(doc2.OVLoadXMLData(path));
    ASSERT_EQ(appManager->entries.size(), 1u);
    EXPECT_EQ(lastLine(appManager->entries[0].description), "File: " + missing);

    Variant good(fixture("mapping.xml").string());
    // The object that has just failed is used again: a failed load must not prevent a later one.
    EXPECT_TRUE(doc2.OVLoadXMLData(good));
    EXPECT_EQ(doc2.XMLDOMDocument()->document()->documentElement().baseName(), "clsProject");

    // The suite's "\" separators are honoured for local files.
    std::string backslashed = fixture("mapping.xml").string();
    // On systems where "/" is the separator, a backslash is an ordinary character in a file name.
    // Unless the loader converts it, the altered path names no existing file.
    for (char& ch : backslashed)
        if (ch == '/') ch = '\\';
    Variant windowsPath(backslashed);
    clsOVXML doc;
    doc.setClsEventLog(log);
    EXPECT_TRUE(doc.OVLoadXMLData(windowsPath));
}

TEST_F(XmlServicesTest, LoadsTextFilesAndDocumentsButNoUrls) {
    clsOVXML doc;
    doc.setClsEventLog(log);
    auto other = std::make_shared<platform::xml::DOMDocumentObject>();
    ASSERT_TRUE(other->loadXML("<FromObject/>"));
    Variant object(std::static_pointer_cast<Dispatch>(other));
    ASSERT_TRUE(doc.OVLoadXMLData(object));
    EXPECT_EQ(doc.XMLDOMDocument()->document()->documentElement().baseName(), "FromObject");
    // The content was taken over but not the object, so the caller's document and the held one are
    // separate.
    EXPECT_NE(doc.XMLDOMDocument(), other);  // a new document of its own

    for (const char* url : {"http://127.0.0.1:9/stations.xml", "https://example.com/x.xml", "res://ovdatlib/x.xsl"}) {
        Variant address(url);
        // Refused whatever the scheme, and the test needs no network for it.
        EXPECT_FALSE(doc.OVLoadXMLData(address)) << url;
    }
    // One event for each refused address and none from the successful object load.
    EXPECT_EQ(eventsOf(*log).size(), 3u);
}

TEST_F(XmlServicesTest, AttributeAccessors) {
    auto document = platform::xml::Document::create();
    ASSERT_TRUE(document->loadXML("<AppManager><EventLog iNextID=\"7\">text</EventLog></AppManager>"));
    const auto eventLog = document->selectSingleNode("/AppManager/EventLog");
    const auto textNode = eventLog.firstChild();
    clsOVXMLFunctions f;
    // A value left from before, so the checks can tell an output that was written from one that
    // was not touched.
    std::string value = "stale";

    EXPECT_EQ(f.OVXMLGetAttribute(eventLog, "iNextID", value), OVSuccess);
    EXPECT_EQ(value, "7");
    EXPECT_EQ(f.OVXMLGetAttribute({}, "iNextID", value), OVNodeNothing);
    // A failed read clears the output; code that ignores the status gets empty text and not the
    // previous attribute's value.
    EXPECT_EQ(value, "");
    // A text node cannot carry attributes and is reported just like a missing node.
    EXPECT_EQ(f.OVXMLGetAttribute(textNode, "iNextID", value), OVNodeNothing);
    EXPECT_EQ(f.OVXMLGetAttribute2(eventLog, "missing", value, nullptr, appManager), OVAttributeNothing);

    EXPECT_EQ(f.OVXMLSetAttribute(eventLog, "iNextID", "8", log), OVSuccess);
    EXPECT_EQ(eventLog.getAttribute("iNextID").value_or(""), "8");
    // Without the create argument a missing attribute is reported and left missing.
    EXPECT_EQ(f.OVXMLSetAttribute(eventLog, "sNew", "v", log), OVAttributeNothing);
    EXPECT_FALSE(eventLog.getAttribute("sNew"));
    // The status tells what was found before the call, so OVAttributeNothing does not mean the
    // write failed. Callers that ask for creation must not treat it as an error.
    EXPECT_EQ(f.OVXMLSetAttribute2(eventLog, "sNew", "v", appManager, true), OVAttributeNothing);
    EXPECT_EQ(eventLog.getAttribute("sNew").value_or(""), "v");  // created, and still 3
    // Asking for creation does not help here, since the node cannot hold an attribute.
    EXPECT_EQ(f.OVXMLSetAttribute(textNode, "a", "b", log, true), OVNodeNothing);

    // Removing what is not there counts as success, so callers need no check beforehand.
    EXPECT_EQ(f.OVXMLRemoveAttribute(eventLog, "neverThere", appManager), OVSuccess);
    EXPECT_EQ(f.OVXMLRemoveAttribute(eventLog, "sNew", appManager), OVSuccess);
    EXPECT_FALSE(eventLog.getAttribute("sNew"));
    EXPECT_EQ(f.OVXMLRemoveAttribute({}, "sNew"), OVNodeNothing);
    // The outcomes above are told by the return value alone; although the logs were passed in,
    // nothing is written to them.
    EXPECT_TRUE(eventsOf(*log).empty());
    EXPECT_TRUE(appManager->entries.empty());
}

TEST_F(XmlServicesTest, LoggingWithoutANodeOrParseError) {
    clsOVXMLFunctions f;
    // Passes 16 as the type, which the check below shows is replaced by 48.
    f.OVLogXMLEvent(log, ovevent::ErrObject(5, "Src", "Failed"), {}, "Caller.Step", "what was done", 16);
    auto document = platform::xml::Document::create();
    ASSERT_TRUE(document->loadXML("<ok/>"));
    f.OVLogXMLEvent(log, std::nullopt, document->documentElement(), "Caller.Other", "given");  // no parse error
    f.OVLogXMLEvent(nullptr, std::nullopt, {}, "Nowhere");  // no log: nothing, no failure
    const auto events = eventsOf(*log);
    ASSERT_EQ(events.size(), 2u);
    // The error's text comes first, then the caller's description, joined by CRLF.
    EXPECT_EQ(events[0].description, "Failed\r\nwhat was done");
    EXPECT_EQ(events[0].type, 48);  // whatever the type argument says
    EXPECT_EQ(events[0].number, 5);
    // With neither an error nor a parse error the first line stays empty, so the caller's text is
    // still on the second line.
    EXPECT_EQ(events[1].description, "\r\ngiven");

    // Takes both logs, the application manager first. With no event log given, the entry goes to
    // the manager alone.
    f.OVLogXMLEvent2(appManager, nullptr, ovevent::ErrObject(5, "Src", "Failed"), {}, "Mix.Step", "done");
    ASSERT_EQ(appManager->entries.size(), 1u);
    EXPECT_EQ(appManager->entries[0].description, "Failed\r\ndone");
    EXPECT_EQ(appManager->entries[0].type, 48);
    // The error object itself is handed on besides the composed text, and the recorder reads its
    // Description by name during the call.
    EXPECT_TRUE(appManager->entries[0].hasError);
    EXPECT_EQ(appManager->entries[0].errorDescription, "Failed");
}

TEST_F(XmlServicesTest, StyleSheetTemplates) {
    const std::string sheet = readText(fixture("stations.xsl"));
    clsOVXSLTemplate one;
    one.setClsEventLog(log);
    Variant text(sheet);
    ASSERT_TRUE(one.LoadStylesheet(text));
    // Keeps the first template for the identity checks below, which compare objects and not
    // content.
    const auto first = one.XSLTemplate();
    ASSERT_TRUE(one.LoadStylesheet(text));
    EXPECT_EQ(one.XSLTemplate(), first);  // kept for text sources
    Variant file(fixture("stations.xsl").string());
    ASSERT_TRUE(one.LoadStylesheet(file));
    // A file counts as a text source too, so the template object is kept and only its style sheet
    // is loaded again.
    EXPECT_EQ(one.XSLTemplate(), first);

    auto input = platform::xml::Document::create();
    ASSERT_TRUE(input->loadXML("<Stations><Station id=\"00101\"/><Station id=\"00102\"/></Stations>"));
    auto processor = one.XSLTemplate()->xslTemplate()->createProcessor();
    processor->setInput(input->node());
    ASSERT_TRUE(processor->transform());
    // Running the sheet shows that the kept template is usable after three loads. Each id is
    // followed by a semicolon and keeps its leading zeros.
    EXPECT_EQ(processor->outputText(), "00101;00102;");

    // A document object: a new template.
    auto sheetDocument = std::make_shared<platform::xml::DOMDocumentObject>();
    ASSERT_TRUE(sheetDocument->loadXML(sheet));
    Variant object(std::static_pointer_cast<Dispatch>(sheetDocument));
    ASSERT_TRUE(one.LoadStylesheet(object));
    EXPECT_NE(one.XSLTemplate(), first);

    clsOVXSLTemplate2 two;
    two.setClsOVAppManager(appManager);
    // The same text is loaded twice, as for the first class, to show that the two classes differ:
    // callers must not hold on to this one's template across loads.
    ASSERT_TRUE(two.LoadStylesheet(text));
    const auto firstOfTwo = two.XSLTemplate();
    ASSERT_TRUE(two.LoadStylesheet(text));
    EXPECT_NE(two.XSLTemplate(), firstOfTwo);  // a new one on every call
    EXPECT_TRUE(eventsOf(*log).empty());
    EXPECT_TRUE(appManager->entries.empty());
}

TEST_F(XmlServicesTest, StyleSheetFailures) {
    clsOVXSLTemplate one;
    one.setClsEventLog(log);
    Variant notASheet("<NotAStyleSheet/>");
    // Well-formed XML passes the document load and fails only when it is taken as a style sheet,
    // so the event comes from that later step.
    EXPECT_FALSE(one.LoadStylesheet(notASheet));
    Variant malformed("<xsl:stylesheet");
    // This text is not well-formed, so it fails in the load itself. One event is logged, not a
    // second one for the style sheet step.
    EXPECT_FALSE(one.LoadStylesheet(malformed));
    EXPECT_EQ(sourcesOf(eventsOf(*log)),
              (std::vector<std::string>{"clsOVXML.LoadStylesheet", "clsOVXML.OVLoadXMLData"}));

    clsOVXSLTemplate2 two;
    two.setClsOVAppManager(appManager);
    EXPECT_FALSE(two.LoadStylesheet(notASheet));
    ASSERT_EQ(appManager->entries.size(), 1u);
    EXPECT_EQ(appManager->entries[0].source, "clsOVXSLTemplate2.LoadStylesheet");
}

TEST_F(XmlServicesTest, TheLibraryRegistersItsClasses) {
    std::set<std::string> progIds;
    for (const auto& info : componentClasses(OVDATLIB_PATH)) {
        progIds.insert(info.progId);
        // Each listed class must also be creatable, not just named; the ProgID is printed to show
        // which one failed.
        EXPECT_TRUE(info.create()) << info.progId;
    }
    // Comparing whole sets catches an extra class as well as a missing one, while the order of
    // registration does not matter.
    EXPECT_EQ(progIds,
              (std::set<std::string>{"projOVDataLibrary.clsXMLFunctions", "projOVDataLibrary.clsDBFunctions",
                                     "projOVDataLibrary.clsOVXML", "projOVDataLibrary.clsOVXML2",
                                     "projOVDataLibrary.clsOVXMLFunctions", "projOVDataLibrary.clsOVXSLTemplate",
                                     "projOVDataLibrary.clsOVXSLTemplate2"}));
}
