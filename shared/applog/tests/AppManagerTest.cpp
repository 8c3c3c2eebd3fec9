// The mix-side application log: numbering, the texts of an event, clearing, the node routines,
// and files that are missing, damaged or lack parts of their template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/ComponentRegistration.h"
#include "platform/system/RegionalSettings.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"
#include "shared/applog/clsOVAppManager.h"
#include "shared/applog/mod_Utility.h"
#include "testsupport/TestSupport.h"

namespace OVAppManager {
namespace {

using platform::automation::Arg;
using platform::automation::CallKind;
using platform::automation::Variant;
using platform::xml::Document;
using platform::xml::Node;

// Gives each test its own folder and a path to an appdesk.xml in it, which does not exist until
// the test writes it. The helpers read results back from the disk, so a test sees what was saved
// and not merely what the log holds in memory.
class AppManagerLog : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateXMLDOM gets its document from the object factory, so the XML classes must be
        // registered before a log is given a path.
        platform::xml::registerXmlClasses();
        dir_ = ovtest::freshTestFolder();
        file_ = (dir_ / "appdesk.xml").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not report a failed removal by an exception, so
        // cleaning up cannot fail a test that way.
        std::filesystem::remove_all(dir_, ec);
    }
    static std::string read(const std::string& p) {
        // Binary mode keeps the bytes as they are for exact comparison; a file that cannot be
        // opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a log loads it.
    void write(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }
    void writeFixture() const {
        // The folder of the sample file comes from the environment, or is the working directory
        // when the variable is not set.
        const char* dir = std::getenv("OV_APPLOG_FIXTURES");
        write(read(std::string(dir ? dir : ".") + "/appdesk.xml"));
    }
    // The file as it is on disk now.
    std::shared_ptr<Document> onDisk() const {
        auto document = Document::create();
        // A file that does not parse fails the test here and its content is printed, but the test
        // goes on with the document.
        EXPECT_TRUE(document->Load(file_)) << read(file_);
        return document;
    }
    static std::string child(const Node& event, const std::string& name) {
        const Node node = event.selectSingleNode(name);
        // The marker tells a child that is absent from one that is present but empty.
        return node ? node.text() : "<missing>";
    }
    static Node lastEvent(const Document& document) {
        // New events are appended at the end, so the last one is the newest; in a log without
        // events this is the template.
        return document.selectSingleNode("AppManager/EventLog/Event[last()]");
    }

    std::filesystem::path dir_;
    std::string file_;
};

// The sample file has to carry iNextID 7 and an Options element with Units="US", since the
// expected numbers and the text search depend on them.
TEST_F(AppManagerLog, EventsAreNumberedFromiNextIDAndSavedAtOnce) {
    writeFixture();
    clsOVAppManager log;
    log.sAppDeskFile(file_);
    ASSERT_NE(log.XMLDOMAppManager(), nullptr);
    ErrObject error(53, "Project.OpenFile", "File not found");
    // Source and description are empty and the number is left at 0, so all three come from the
    // error, while type 16 is given.
    EXPECT_EQ(log.EventLogAdd(error, "", "", 16), "");
    auto disk = onDisk();
    Node event = lastEvent(*disk);
    EXPECT_EQ(event.getAttribute("iID").value_or(""), "7");
    // The copy must not keep the template's mark.
    EXPECT_FALSE(event.getAttribute("original"));
    EXPECT_EQ(disk->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), "8");
    EXPECT_EQ(child(event, "sDescription"), "File not found");
    EXPECT_EQ(child(event, "sSource"), "Project.OpenFile");
    EXPECT_EQ(child(event, "iNumber"), "53");
    EXPECT_EQ(child(event, "iType"), "16");
    // Only checks that the date can be parsed, as its value depends on the time of the run.
    EXPECT_TRUE(platform::system::RegionalSettings::parseDateTime(child(event, "dDate")));
    // A part of the document that the log does not touch must survive the save.
    EXPECT_NE(read(file_).find("<Options Units=\"US\"/>"), std::string::npos);

    // After a clear numbering starts again at 1.
    EXPECT_TRUE(log.EventLogClear());
    log.EventLogAdd(std::nullopt, "Again");
    disk = onDisk();
    EXPECT_EQ(lastEvent(*disk).getAttribute("iID").value_or(""), "1");
    EXPECT_EQ(disk->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), "2");
}

TEST_F(AppManagerLog, TextsOfAnEvent) {
    // Each row gives the arguments of one add and the four child texts expected from it. In "given
    // texts win" the texts are kept, number 0 gives way to the error's 53, and type 0 stays 0
    // because only -1 becomes 48.
    const struct {
        const char* name;
        bool withError;
        const char* source;
        const char* description;
        int32_t type, number;
        const char *wantSource, *wantDescription, *wantNumber, *wantType;
    } cases[] = {
        {"defaults", false, "", "", -1, 0, "", "", "0", "48"},
        {"given texts", false, "Project.Run", "Engine stopped", 64, 12, "Project.Run", "Engine stopped", "12", "64"},
        {"error fills what is empty", true, "", "", -1, 0, "Project.OpenFile", "File not found", "53", "48"},
        {"given texts win", true, "Mine", "My text", 0, 0, "Mine", "My text", "53", "0"},
        {"given number wins", true, "", "", 16, 5, "Project.OpenFile", "File not found", "5", "16"},
        {"negative number takes the error's", true, "", "", 16, -3, "Project.OpenFile", "File not found", "53", "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the file for each row, so that no row sees events of the one before.
        writeFixture();
        clsOVAppManager log;
        log.sAppDeskFile(file_);
        std::optional<ErrObject> error;
        if (c.withError) error = ErrObject(53, "Project.OpenFile", "File not found");
        log.EventLogAdd(error, c.source, c.description, c.type, c.number);
        const Node event = lastEvent(*onDisk());
        EXPECT_EQ(child(event, "sSource"), c.wantSource);
        EXPECT_EQ(child(event, "sDescription"), c.wantDescription);
        EXPECT_EQ(child(event, "iNumber"), c.wantNumber);
        EXPECT_EQ(child(event, "iType"), c.wantType);
    }
}

TEST_F(AppManagerLog, NumberingFollowsWhatTheFileCarries) {
    // Two events are added per row, so the second shows whether the counter was written back.
    // "12abc" gives 12 to the first and 13 to the second, and leaves 14. "abc" reads as 0, giving
    // 0 and 1 and leaving 2. Without iNextID both events get 0 and the attribute stays absent. A
    // template without iID yields events without one, yet the counter still moves from 3 to 5.
    const struct {
        const char* name;
        const char* eventLog;  // the EventLog start tag
        const char* templateAttributes;
        const char *wantId, *wantNext;  // of the second event; "" : attribute absent
    } cases[] = {
        {"no iNextID", "<EventLog>", " iID=\"9\"", "0", ""},
        {"template without iID", "<EventLog iNextID=\"3\">", "", "", "5"},
        {"number at the start", "<EventLog iNextID=\"12abc\">", " iID=\"\"", "13", "14"},
        {"no number", "<EventLog iNextID=\"abc\">", " iID=\"\"", "1", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(std::string("<AppManager>") + c.eventLog + "<Event original=\"True\"" + c.templateAttributes +
              "><sDescription/><sSource/><iNumber/><dDate/><iType/></Event></EventLog></AppManager>");
        clsOVAppManager log;
        log.sAppDeskFile(file_);
        log.EventLogAdd(std::nullopt, "s");
        log.EventLogAdd(std::nullopt, "t");
        const auto disk = onDisk();
        // Both events must be there even when they share a number or have none.
        EXPECT_EQ(disk->selectNodes("AppManager/EventLog/Event[not(@original)]").length(), 2);
        EXPECT_EQ(lastEvent(*disk).getAttribute("iID").value_or(""), c.wantId);
        EXPECT_EQ(disk->selectSingleNode("AppManager/EventLog").getAttribute("iNextID").value_or(""), c.wantNext);
    }
}

// One odd message (a control character, a byte that is not UTF-8) must not make the file
// unreadable, which would end the log for good at the next start.
TEST_F(AppManagerLog, OddTextsNeverMakeTheFileUnreadable) {
    writeFixture();
    {
        clsOVAppManager log;
        log.sAppDeskFile(file_);
        // The first text is split so that the E of Engine is not read as part of the hex escape.
        // The second is given its length, 18 bytes, because it holds a zero byte at which a plain
        // C string would end.
        log.EventLogAdd(std::nullopt,
                        "Mix\x01"
                        "Engine",
                        std::string("batch\0failed: caf\xE9", 18));
    }
    const auto disk = onDisk();
    const Node event = lastEvent(*disk);
    // The control character comes back as U+FFFD, which is EF BF BD in UTF-8; below, the zero byte
    // and the lone E9 byte do too.
    EXPECT_EQ(child(event, "sSource"),
              "Mix\xEF\xBF\xBD"
              "Engine");
    EXPECT_EQ(child(event, "sDescription"),
              "batch\xEF\xBF\xBD"
              "failed: caf\xEF\xBF\xBD");

    // A second log on the same file stands for the next program start: it can add an event only if
    // the saved file still loads.
    clsOVAppManager again;
    again.sAppDeskFile(file_);
    again.EventLogAdd(std::nullopt, "Next start");
    EXPECT_EQ(child(lastEvent(*onDisk()), "sSource"), "Next start");
}

TEST_F(AppManagerLog, MissingTemplateChildIsSkipped) {
    // This template has no dDate child, so the date has nowhere to go; the other texts must be
    // written all the same.
    write(
        "<AppManager><EventLog iNextID=\"1\"><Event original=\"True\" iID=\"\"><sDescription/><sSource/>"
        "<iNumber/><iType/></Event></EventLog></AppManager>");
    clsOVAppManager log;
    log.sAppDeskFile(file_);
    log.EventLogAdd(std::nullopt, "Src", "Desc");
    const Node event = lastEvent(*onDisk());
    EXPECT_EQ(event.getAttribute("iID").value_or(""), "1");
    EXPECT_EQ(child(event, "sSource"), "Src");
    // The child is not created in the copy either.
    EXPECT_EQ(child(event, "dDate"), "<missing>");
}

TEST_F(AppManagerLog, ClearKeepsTheTemplateAndTheRestOfTheDocument) {
    writeFixture();
    clsOVAppManager log;
    log.sAppDeskFile(file_);
    log.EventLogAdd(std::nullopt, "one");
    EXPECT_TRUE(log.EventLogClear());
    const auto disk = onDisk();
    const Node eventLog = disk->selectSingleNode("AppManager/EventLog");
    // Only the template is left: white space between the events went with them.
    ASSERT_EQ(eventLog.childNodes().length(), 1);
    EXPECT_EQ(eventLog.firstChild().getAttribute("original").value_or(""), "True");
    EXPECT_EQ(eventLog.getAttribute("iNextID").value_or(""), "1");
    // Options lies outside EventLog, where the clear removes nothing.
    EXPECT_TRUE(disk->selectSingleNode("AppManager/Options"));
}

TEST_F(AppManagerLog, MissingOrDamagedFileIsNeverWritten) {
    // A document that did not load has neither template nor EventLog, so the add returns before
    // saving and the clear fails before saving. The row "other layout" loads but lacks both
    // elements, so there only the release writes.
    const struct {
        const char* name;
        const char* bytes;  // nullptr: no file
        bool loads;
    } cases[] = {
        {"missing", nullptr, false},
        {"truncated", "<AppManager><EventLog iNextID=\"3\"><Event original=\"True\" iID=\"\"><sDescr", false},
        {"other layout", "<Application><clsEventLog><colEvents/></clsEventLog></Application>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one path, so a file left by the row before must go first.
        std::filesystem::remove(file_);
        if (c.bytes) write(c.bytes);
        {
            // The inner scope ends the log before the checks, so the write its destructor might
            // make is covered too.
            clsOVAppManager log;
            log.sAppDeskFile(file_);
            EXPECT_EQ(log.EventLogAdd(std::nullopt, "s", "d"), "");
            // The missing EventLog element raises inside the clear, which catches it and answers
            // false.
            EXPECT_FALSE(log.EventLogClear());
        }
        if (!c.bytes) {
            // Neither a call nor the release may create a file that was not there.
            EXPECT_FALSE(std::filesystem::exists(file_));
        } else if (c.loads) {
            // A document that loaded is written back on release, its content unchanged.
            EXPECT_EQ(onDisk()->documentElement().xml(), c.bytes);
        } else {
            // A file that could not be parsed has to stay the same byte for byte, so its content
            // is not lost.
            EXPECT_EQ(read(file_), c.bytes);
        }
    }
}

TEST_F(AppManagerLog, ReleaseWritesTheLoadedDocumentOnlyToItsOwnFile) {
    writeFixture();
    {
        clsOVAppManager log;
        log.sAppDeskFile(file_);
        // A change made behind the log's back reaches the file when the log is released.
        log.XMLDOMAppManager()->document()->selectSingleNode("AppManager/Options").setAttribute("Units", "SI");
    }
    // No event was added, so only the destructor can have saved the change.
    EXPECT_NE(read(file_).find("Units=\"SI\""), std::string::npos);

    writeFixture();
    // Taken from the restored file, since the first half of the test has changed it.
    const std::string before = read(file_);
    {
        clsOVAppManager log;
        log.sAppDeskFile(file_);
        log.sAppDeskFile("");  // keeps the document, stores the empty path
        EXPECT_EQ(log.sAppDeskFile(), "");
        ASSERT_NE(log.XMLDOMAppManager(), nullptr);
        log.XMLDOMAppManager()->document()->selectSingleNode("AppManager/Options").setAttribute("Units", "SI");
        // The add still changes the document in memory, but the path to save to is now empty.
        log.EventLogAdd(std::nullopt, "nowhere to save");
    }
    // On release the empty path differs from the one loaded from, so the changed Units and the
    // event stay out of the file.
    EXPECT_EQ(read(file_), before);
}

TEST_F(AppManagerLog, AttributeRoutines) {
    auto document = Document::create();
    // One element with an attribute, a child element and a text node, enough to reach each result
    // but kXmlFailure.
    ASSERT_TRUE(document->loadXML("<a x=\"1\"><b/>text</a>"));
    const Node a = document->documentElement();
    const Node text = a.lastChild();
    std::string value;
    EXPECT_EQ(GetAttributeText(a, "x", value), kXmlDone);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(GetAttributeText(a, "y", value), kXmlMissing);
    // A text node and an empty Node answer like an element that lacks the attribute, so callers
    // need no check of their own.
    EXPECT_EQ(GetAttributeText(text, "x", value), kXmlMissing);
    EXPECT_EQ(GetAttributeText(Node(), "x", value), kXmlMissing);

    EXPECT_EQ(SetAttributeText(a, "x", "2", false), kXmlDone);
    // Without the create flag a missing attribute is reported and not made, which the next check
    // confirms.
    EXPECT_EQ(SetAttributeText(a, "y", "3", false), kXmlMissing);
    EXPECT_FALSE(a.getAttribute("y"));
    EXPECT_EQ(SetAttributeText(a, "y", "3", true), kXmlDone);
    EXPECT_EQ(a.getAttribute("y").value_or(""), "3");
    // The create flag does not help on a node that cannot have attributes.
    EXPECT_EQ(SetAttributeText(text, "x", "1", true), kXmlMissing);
    EXPECT_EQ(SetAttributeText(document->node(), "x", "1", true), kXmlMissing);

    EXPECT_EQ(RemoveAttribute(a, "x"), kXmlDone);
    EXPECT_EQ(RemoveAttribute(a, "x"), kXmlDone);  // already gone: still done
    EXPECT_FALSE(a.getAttribute("x"));
    EXPECT_EQ(RemoveAttribute(text, "x"), kXmlMissing);

    SetChildText(a, "b", "inner");
    SetChildText(a, "c", "ignored");
    SetChildText(Node(), "b", "ignored");
    // One comparison covers all the changes: x is gone, y was made, b holds its text, and no
    // element c was added.
    EXPECT_EQ(a.xml(), "<a y=\"3\"><b>inner</b>text</a>");
}

TEST_F(AppManagerLog, LateBoundMembersOfTheRegisteredClass) {
    writeFixture();
    const auto classes = platform::automation::componentClasses(OVAPPMANAGER_LIBRARY);
    // The library is expected to register exactly one class; the test stops here otherwise,
    // because the first entry is used below.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].progId, "projOVAppManager.clsOVAppManager");
    auto log = classes[0].create();
    // Before a path is set there is no document, and the property answers with an empty object
    // instead of raising.
    EXPECT_EQ(log->invoke("XMLDOMAppManager", CallKind::PropertyGet).toObject(), nullptr);
    log->invoke("sAppDeskFile", CallKind::PropertyLet, {Arg(file_)});
    // Late-bound callers hand over an error as an object, so the values are wrapped in a dispatch
    // object that EventLogAddValue turns back into an ErrObject.
    auto error = std::make_shared<ovevent::ErrObjectDispatch>(ErrObject(9, "Grid.Cell", "Subscript out of range"));
    // Only the error is passed; the arguments left out take their defaults, so the source checked
    // below has to come from the error.
    const Variant result = log->invoke("EventLogAdd", CallKind::Method,
                                       {Arg(Variant(std::static_pointer_cast<platform::automation::Dispatch>(error)))});
    EXPECT_EQ(result.toString(), "");
    const auto documentObject = std::dynamic_pointer_cast<platform::xml::DOMDocumentObject>(
        log->invoke("XMLDOMAppManager", CallKind::PropertyGet).toObject());
    ASSERT_NE(documentObject, nullptr);
    // Shows that the options chosen in sAppDeskFile reached the document: white space kept, no
    // validation.
    EXPECT_TRUE(documentObject->preserveWhiteSpace());
    EXPECT_FALSE(documentObject->validateOnParse());
    EXPECT_EQ(child(lastEvent(*onDisk()), "sSource"), "Grid.Cell");
    EXPECT_TRUE(log->invoke("EventLogClear", CallKind::Method).toBoolean());
}

}  // namespace
}  // namespace OVAppManager
