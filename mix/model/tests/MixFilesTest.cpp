// The compressed XML files and the node helpers of the mix document model.
#include <gtest/gtest.h>

#include <filesystem>

#include "mix/model/mo_XML.h"
#include "mix/model/mod_XML.h"
#include "mix/model/tests/MixTestSupport.h"
#include "platform/xml/Document.h"
#include "testsupport/TestSupport.h"

namespace ovvantodom {
namespace {

using testing::TestApplication;

// Checks that a mix document survives compression to a file and back, that bad files and failed
// saves are reported without damage, and that the node helpers size, read and write child
// elements. holderOf parses a literal into a document holder, which the tests then save or take
// the root node from. The file tests share one pattern: TestApplication supplies a private folder
// and log, the call is made, and then the log is compared and the local folder must be empty,
// since staging files pass through it.
std::shared_ptr<ovdatlib::clsOVXML2> holderOf(const std::string& xml) {
    auto holder = std::make_shared<ovdatlib::clsOVXML2>();
    platform::automation::Variant text(xml);
    EXPECT_TRUE(holder->OVLoadXMLData(text));
    return holder;
}

// Reads the first four bytes with the lowest first, so 10 00 00 00 in hex is 16. The uint8_t casts
// stop a negative char from spreading its sign bit, and the top byte is widened to uint32_t
// because shifting it as an int could reach the sign bit. The caller must make sure that four
// bytes exist.
uint32_t lengthWord(const std::string& bytes) {
    return uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]) << 16 | uint32_t(uint8_t(bytes[3])) << 24;
}

TEST(MixFiles, ASavedDocumentReadsBackAsTheSameXmlAndLeavesNoStagingFile) {
    TestApplication app(false);
    // The escaped ampersand makes the round trip cover markup characters as well as plain text.
    const auto holder = holderOf("<Project><Property iID=\"1\"><vValue>3.5 &amp; more</vValue></Property></Project>");
    const std::string file = app.appPath + "Mix.vto";
    ASSERT_TRUE(SaveXMLCompressed(app, *holder, file));
    EXPECT_TRUE(app.localFiles().empty());

    const std::string bytes = ovtest::readFile(file);
    ASSERT_GT(bytes.size(), 4u);
    const std::string saved = holder->XMLDOMDocument()->xml();
    // The length word is that of the text as the XML library writes it to a file.
    holder->XMLDOMDocument()->save(app.appPath + "plain.xml");
    EXPECT_EQ(lengthWord(bytes), ovtest::readFile(app.appPath + "plain.xml").size());

    // A second holder is used, so the comparison cannot be met by the document still in memory.
    ovdatlib::clsOVXML2 reread;
    ASSERT_TRUE(OpenXMLCompressed(app, reread, file));
    EXPECT_EQ(reread.XMLDOMDocument()->xml(), saved);
    EXPECT_TRUE(app.localFiles().empty());
    EXPECT_TRUE(app.events().empty());
}

TEST(MixFiles, ShortDamagedAndMissingFilesFailWithTheirPathLogged) {
    TestApplication app(false);
    const std::string file = app.appPath + "Bad.vto";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The strings are built with explicit lengths because they contain zero bytes. The words,
    // lowest byte first, are 16 with no stream after it, 2147483647 with 8 bytes after it, and
    // 268435456 with 16 bytes after it.
    const Case cases[] = {
        {"four bytes", std::string("\x10\0\0\0", 4)},
        {"a length word beyond any stream", std::string("\xff\xff\xff\x7f", 4) + std::string(8, 'x')},
        {"a length word above the limit for its stream", std::string("\x00\x00\x00\x10", 4) + std::string(16, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ovtest::writeFile(file, c.bytes);
        // The log keeps growing over the cases, so each one is measured from its own starting
        // count.
        const auto before = app.events().size();
        ovdatlib::clsOVXML2 holder;
        EXPECT_FALSE(OpenXMLCompressed(app, holder, file));
        const auto events = app.events();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().source, "mo_XML.OpenXMLCompressed");
        EXPECT_EQ(events.back().description, "Error opening file: " + file);
        EXPECT_EQ(events.back().type, 48);  // type -1: the log's warning
        EXPECT_TRUE(app.localFiles().empty());
    }
    ovdatlib::clsOVXML2 holder;
    // A file that does not exist gives the same message as a damaged one.
    EXPECT_FALSE(OpenXMLCompressed(app, holder, app.appPath + "none.vto"));
    EXPECT_EQ(app.events().back().description, "Error opening file: " + app.appPath + "none.vto");
}

TEST(MixFiles, AStreamThatDoesNotUnpackFailsWithoutAnEvent) {
    TestApplication app(false);
    const std::string file = app.appPath + "Garbage.vto";
    // The length word of 32 is plausible for the 40 bytes that follow, so the failure comes from
    // unpacking. Unlike a bad length, it returns false and logs nothing.
    ovtest::writeFile(file, std::string("\x20\0\0\0", 4) + std::string(40, 'z'));
    ovdatlib::clsOVXML2 holder;
    EXPECT_FALSE(OpenXMLCompressed(app, holder, file));
    EXPECT_TRUE(app.events().empty());
    EXPECT_TRUE(app.localFiles().empty());
}

TEST(MixFiles, AFailedSaveKeepsThePreviousFile) {
    TestApplication app(false);
    const std::string file = app.appPath + "Keep.vto";
    ovtest::writeFile(file, "previous");
    // The failure comes from the source and not from the path, yet the event carries the same
    // "Error opening file" text.
    ovdatlib::clsOVXML2 empty;  // no document
    EXPECT_FALSE(SaveXMLCompressed(app, empty, file));
    // The old content must be intact, so the target may not be opened for writing before the new
    // data is ready.
    EXPECT_EQ(ovtest::readFile(file), "previous");
    ASSERT_EQ(app.events().size(), 1u);
    EXPECT_EQ(app.events()[0].source, "mo_XML.SaveXMLCompressed");
    EXPECT_EQ(app.events()[0].description, "Error opening file: " + file);
    const auto holder = holderOf("<Project/>");
    // Here the document is good and the target folder is missing, which must leave no staging file
    // behind either.
    EXPECT_FALSE(SaveXMLCompressed(app, *holder, app.appPath + "no/such/folder/X.vto"));
    EXPECT_EQ(app.events().back().description, "Error opening file: " + app.appPath + "no/such/folder/X.vto");
    EXPECT_TRUE(app.localFiles().empty());
}

TEST(MixNodes, CreateXMLArrayElementsSizesTheChildren) {
    TestApplication app(false);
    struct Case {
        int start;
        int n;
    };
    // The cases create all 29 elements, add 26 to 3, remove 11 from 40, and remove all 5.
    for (const Case c : {Case{0, 29}, Case{3, 29}, Case{40, 29}, Case{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.n));
        std::string xml = "<Property>";
        for (int i = 1; i <= c.start; ++i) xml += "<ArrayElement>" + std::to_string(i) + "</ArrayElement>";
        // A sibling of another name follows the elements, to show that resizing touches
        // ArrayElement children alone.
        xml += "<vValue>kept</vValue></Property>";
        const auto holder = holderOf(xml);
        const auto root = holder->XMLDOMDocument()->document()->documentElement();
        CreateXMLArrayElements(app, root, c.n);
        const auto elements = root.selectNodes("ArrayElement").toVector();
        ASSERT_EQ(static_cast<int>(elements.size()), c.n);
        // Elements that were there before keep their numbers, so going from 40 to 29 must drop 30
        // to 40 and not the first ones.
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(elements[static_cast<std::size_t>(i)].text(), i < c.start ? std::to_string(i + 1) : "");
        EXPECT_EQ(root.selectSingleNode("vValue").text(), "kept");
    }
    CreateXMLArrayElements(app, platform::xml::Node(), 3);  // no node: nothing
    EXPECT_TRUE(app.events().empty());
}

TEST(MixNodes, ChildValuesAndTexts) {
    const auto holder = holderOf("<Property><iUnit>13</iUnit><bIsArray>True</bIsArray></Property>");
    const auto root = holder->XMLDOMDocument()->document()->documentElement();
    platform::automation::Variant value;
    EXPECT_TRUE(GetNodeValue(root, "iUnit", 3, value));
    EXPECT_EQ(value.toLong(), 13);
    // A missing child and a null node are both reported by the return value, not by an exception.
    EXPECT_FALSE(GetNodeValue(root, "iNumSigDigits", 3, value));
    EXPECT_FALSE(GetNodeValue(platform::xml::Node(), "iUnit", 3, value));
    EXPECT_TRUE(GetChildValue(root, "bIsArray", 11).toBoolean());
    // GetChildValue has no success flag, so a missing child shows as an empty Variant.
    EXPECT_TRUE(GetChildValue(root, "vValue", 8).isEmpty());
    SetNodeText(root, "iUnit", "11");
    SetNodeText(root, "vValue", "x");  // no such child: nothing
    EXPECT_EQ(root.selectSingleNode("iUnit").text(), "11");
    // SetNodeText changes existing children and does not create one.
    EXPECT_FALSE(root.selectSingleNode("vValue"));
}

}  // namespace
}  // namespace ovvantodom
