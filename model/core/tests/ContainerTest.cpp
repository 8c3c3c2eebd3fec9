/*
 * Saves an XML document to a compressed container, opens it again with two readers, and compares
 * documents, bytes and logged events. The container checked here is a four-byte length, lowest
 * byte first, followed by a zlib stream. Saving and opening both use a temporary file in the
 * staging folder, named after the target file, so the tests also look at what remains there. The
 * event list is shared state that grows with each reported failure, so the tests that index it
 * depend on the order of their calls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/core/PropertyRecords.h"
#include "model/core/mod_XML.h"
#include "ModelTestSupport.h"
#include "platform/system/StagingFolder.h"
#include "platform/xml/Document.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using platform::xml::Node;
using testing::ModelTest;

// The literal is split after \xBC because a hex escape takes in all hex digits that follow: joined
// to "ckbau", it would swallow the "c" and no longer be the second UTF-8 byte of the letter.
constexpr const char* kXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Version=\"3.0\"><Name>R\xC3\xBC"
    "ckbau &amp; Co</Name><List><Item a=\"1\"/><Item a=\"2\"/></List></Project>\n";

class Container : public ModelTest {
protected:
    // Loading is checked with EXPECT because the ASSERT macros need a function that returns void.
    // A failed load is therefore reported, but the test goes on with the object.
    std::shared_ptr<ovdatlib::clsXMLFunctions> xmlObject(const std::string& text = kXml) {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(sharedState().eventLog);
        Variant data(text);
        EXPECT_TRUE(x->LoadXMLData(data));
        return x;
    }
    // An object with no document loaded. It is the target of the open calls, and also the case of
    // a save that has nothing to write.
    std::shared_ptr<ovdatlib::clsXMLFunctions> emptyXmlObject() {
        auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
        x->setClsEventLog(sharedState().eventLog);
        return x;
    }
    // Ends in a slash so that callers can append a file name directly. Calling it again is
    // harmless, since create_directories accepts a folder that exists.
    std::string otherFolder() {
        const std::string folder = path("installed");
        std::filesystem::create_directories(folder);
        return folder + "/";
    }
};

TEST_F(Container, WrittenAndReadBackGivesAnEqualDocument) {
    auto x = xmlObject();
    const std::string file = otherFolder() + "project.kv3";
    ASSERT_TRUE(SaveXMLCompressed(*x, file));
    // What the parser's save writes is what the container holds.
    const std::string saved = path("direct.xml");
    // Saved directly, without the container, to give the exact bytes that the stored length must
    // count.
    x->clsXMLDOM()->document()->save(saved);
    const std::string xml = read(saved);
    const std::string bytes = read(file);
    // Bytes 0 to 5 are indexed below, so a shorter file has to stop the test here.
    ASSERT_GT(bytes.size(), 6u);
    // Each byte passes through uint8_t because char may be signed and would then fill the upper
    // bits with ones. The last byte is widened before its shift by 24 so that it cannot reach the
    // sign bit of an int. Bytes 10 01 00 00 in hex give 16 + 256 = 272.
    const uint32_t length =
        uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]) << 16 | uint32_t(uint8_t(bytes[3])) << 24;
    EXPECT_EQ(length, xml.size());
    EXPECT_EQ(uint8_t(bytes[4]), 0x78);  // a zlib header
    // The zlib format makes its first two bytes, read high byte first, a multiple of 31: 0x78 0x9C
    // is 30876, or 31 * 996.
    EXPECT_EQ((uint8_t(bytes[4]) * 256 + uint8_t(bytes[5])) % 31, 0);

    auto back = emptyXmlObject();
    ASSERT_TRUE(OpenXMLCompressed(*back, file));
    EXPECT_EQ(back->clsXMLDOM()->document()->xml(), x->clsXMLDOM()->document()->xml());
    // The second reader fills another class but must produce the same document from the same file.
    ovdatlib::clsOVXML second;
    second.setClsEventLog(sharedState().eventLog);
    ASSERT_TRUE(OpenXMLCompressed2(second, file));
    EXPECT_EQ(second.XMLDOMDocument()->document()->xml(), x->clsXMLDOM()->document()->xml());
    EXPECT_TRUE(events().empty());
}

TEST_F(Container, MissingShortOrOversizedFilesFailWithTheirPath) {
    const std::string missing = path("missing.kv3");
    // The explicit length 4 is needed because the text holds zero bytes, which would otherwise end
    // the string after its first byte.
    const std::string four = write("four.kv3", std::string("\x10\x00\x00\x00", 4));
    // The length field reads 0x40000000, or 1073741824, while only four bytes of stream follow.
    const std::string huge = write("huge.kv3", std::string("\x00\x00\x00\x40", 4) + "\x78\x9c\x03\x00");
    auto x = emptyXmlObject();
    // This object is given no event log, yet its failed open is still among the four events
    // counted below.
    ovdatlib::clsOVXML second;
    EXPECT_FALSE(OpenXMLCompressed(*x, missing));
    EXPECT_FALSE(OpenXMLCompressed(*x, four));
    EXPECT_FALSE(OpenXMLCompressed2(second, four));
    EXPECT_FALSE(OpenXMLCompressed(*x, huge));
    const auto logged = events();
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0].source, "mo_XML.OpenXMLCompressed");
    // The path, then the reason.
    EXPECT_EQ(logged[0].description, "Error opening file: " + missing + " (the file cannot be found)");
    EXPECT_EQ(logged[1].description, "Error opening file: " + four +
                                         " (the file is too short to be a compressed container)");
    EXPECT_EQ(logged[2].source, "mo_XML.OpenXMLCompressed2");
    // rfind with position 0 is a prefix test. The text after "the stored length" is left open.
    EXPECT_EQ(logged[3].description.rfind("Error opening file: " + huge + " (the stored length ", 0), 0u)
        << logged[3].description;
    EXPECT_EQ(filesInFolder().size(), 3u);  // the two files and the staging folder
    for (const auto& e : std::filesystem::directory_iterator(platform::system::stagingFolder(path(""))))
        EXPECT_EQ(e.path().filename().string().rfind(".", 0), 0u) << e.path();  // no temporary file left
}

TEST_F(Container, AFileLargerThanAnyContainerIsRefusedUnread) {
    const std::string huge = write("huge.kv3", std::string("\x10\x00\x00\x00", 4));
    // One byte above the limit. The stored length is only 16, so the refusal expected here comes
    // from the size of the file itself.
    std::filesystem::resize_file(huge, static_cast<uintmax_t>(ovutillib::clsOVzlib::kMaxOrigSize) + 1);  // sparse
    auto x = emptyXmlObject();
    EXPECT_FALSE(OpenXMLCompressed(*x, huge));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].description,
              "Error opening file: " + huge + " (the file is larger than any container the suite writes)");
}

TEST_F(Container, ADamagedStreamIsFalseWithoutAnEvent) {
    auto x = xmlObject();
    const std::string file = otherFolder() + "damaged.kv3";
    ASSERT_TRUE(SaveXMLCompressed(*x, file));
    std::string bytes = read(file);
    // Starts at byte 8 so that the length and the zlib header stay valid and the fault lies inside
    // the stream. XOR with a value other than zero changes each byte it touches.
    for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    write("installed/damaged.kv3", bytes);
    auto back = emptyXmlObject();
    EXPECT_FALSE(OpenXMLCompressed(*back, file));
    EXPECT_TRUE(events().empty());
}

TEST_F(Container, TheTemporaryFileIsInThePrivateStagingFolderAndGoesAway) {
    auto x = xmlObject();
    const std::string file = otherFolder() + "default.xml";
    // In the process's private staging folder of the local data folder.
    const std::string staging = platform::system::stagingFolder(sharedState().sLocalAppDataPath());
    EXPECT_EQ(staging.rfind(sharedState().sLocalAppDataPath() + "staging.", 0), 0u) << staging;
    struct stat st {};
    ASSERT_EQ(::stat(staging.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions, which must give access to the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(containerTempFile(file), staging + "default.xml1");
    ASSERT_TRUE(SaveXMLCompressed(*x, file));
    auto back = emptyXmlObject();
    ASSERT_TRUE(OpenXMLCompressed(*back, file));
    EXPECT_FALSE(std::filesystem::exists(staging + "default.xml1"));
    // The name is really used: a folder in its way makes both operations fail.
    std::filesystem::create_directories(staging + "default.xml1/x");
    // The child "x" keeps the blocking folder from being empty, so a plain remove cannot clear it
    // out of the way.
    EXPECT_FALSE(OpenXMLCompressed(*back, file));
    EXPECT_FALSE(SaveXMLCompressed(*x, file));
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1].source, "mo_XML.SaveXMLCompressed");
}

TEST_F(Container, AFailedSaveLeavesThePreviousFileWhole) {
    auto x = xmlObject();
    const std::string file = otherFolder() + "project.kv3";
    ASSERT_TRUE(SaveXMLCompressed(*x, file));
    const std::string before = read(file);
    auto changed = xmlObject("<Project Version=\"3.1\"/>");
    // Must follow the first save, which needs the compressor to produce the file that has to
    // survive.
    sharedState().zlib.reset();  // compression cannot run
    EXPECT_FALSE(SaveXMLCompressed(*changed, file));
    EXPECT_EQ(read(file), before);
    EXPECT_FALSE(SaveXMLCompressed(*emptyXmlObject(), file));  // no document at all
    EXPECT_EQ(read(file), before);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].description.rfind("Error opening file: " + file + " (", 0), 0u) << logged[0].description;
    EXPECT_FALSE(std::filesystem::exists(path("project.kv31")));
}

TEST_F(Container, ChildValuesAreTyped) {
    auto x = xmlObject("<P><n>12</n><t>letters</t><s>2.5</s></P>");
    const Node root = x->clsXMLDOM()->document()->documentElement();
    EXPECT_EQ(GetChildValue(root, "n", DataTypeLong, x.get()).type(), VarType::Long);
    EXPECT_EQ(GetChildValue(root, "n", DataTypeLong, x.get()).toLong(), 12);
    // Without the fourth argument, text that is no number gives an Integer instead of the
    // requested Long; its value is 0.
    EXPECT_EQ(GetChildValue(root, "t", DataTypeLong).type(),
              VarType::Integer);  // no object: the template's, or the node
    EXPECT_EQ(GetChildValue(root, "t", DataTypeLong).toLong(), 0);
    EXPECT_TRUE(GetChildValue(root, "missing", DataTypeLong, x.get()).isEmpty());
    EXPECT_EQ(GetNodeValue(root, "s", DataTypeSingle).toSingle(), 2.5f);
    EXPECT_TRUE(GetNodeValue(Node(), "s", DataTypeSingle).isEmpty());
    EXPECT_TRUE(events().empty());
}

TEST_F(Container, DefinitionListsFromTheirElements) {
    auto x = xmlObject(
        "<D><Definition><a iData=\"1\">One</a><b iData=\"2.5\">Two</b><c iData=\"3.5x\">Three</c></Definition>"
        "<Definition><a iData=\"1\">One</a><b>No data</b><c iData=\"3\">Three</c></Definition></D>");
    const auto lists = x->clsXMLDOM()->document()->documentElement().selectNodes("Definition");
    tDefinition d;
    DefineDefinitionDetails(lists.item(0), d);
    EXPECT_EQ(d.iNumber, 3);
    EXPECT_EQ(d.sName, (std::vector<std::string>{"One", "Two", "Three"}));
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The letter after 3.5 is
    // ignored.
    EXPECT_EQ(d.iData, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(events().empty());
    tDefinition broken;
    // The second entry has no iData. Its name is already stored when the failure ends the reading,
    // and the count of 3 was set before, so the third name remains empty.
    DefineDefinitionDetails(lists.item(1), broken);
    EXPECT_EQ(broken.iNumber, 3);
    EXPECT_EQ(broken.sName, (std::vector<std::string>{"One", "No data", ""}));  // later entries stay empty
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "DefineDefinitionDetails");
}

TEST_F(Container, ArrayElementChildrenAreBroughtToACount) {
    auto x = xmlObject(
        "<C><Property iID=\"1\"/>"
        "<Property iID=\"2\"><ArrayElement>1</ArrayElement><ArrayElement>2</ArrayElement><ArrayElement>3</ArrayElement>"
        "<ArrayElement>4</ArrayElement><ArrayElement>5</ArrayElement></Property>"
        "<Property iID=\"3\"><ArrayElement>a</ArrayElement><ArrayElement>b</ArrayElement></Property>"
        // An element below another child is counted, but only children are removed.
        "<Property iID=\"4\"><vValue><ArrayElement>x</ArrayElement></vValue><ArrayElement>1</ArrayElement>"
        "<ArrayElement>2</ArrayElement></Property>"
        "<Property "
        "iID=\"5\"><vValue><ArrayElement>x</ArrayElement></vValue><ArrayElement>1</ArrayElement></Property></C>");
    const auto props = x->clsXMLDOM()->document()->documentElement().selectNodes("Property");
    const auto texts = [](const Node& n) {
        std::vector<std::string> out;
        for (const Node e : n.selectNodes("ArrayElement")) out.push_back(e.text());
        return out;
    };
    CreateXMLArrayElements(props.item(0), 3);
    CreateXMLArrayElements(props.item(1), 3);
    CreateXMLArrayElements(props.item(2), 3);
    CreateXMLArrayElements(Node(), 3);
    EXPECT_EQ(texts(props.item(0)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(texts(props.item(1)), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(texts(props.item(2)), (std::vector<std::string>{"a", "b", ""}));
    CreateXMLArrayElements(props.item(2), 3);
    EXPECT_EQ(texts(props.item(2)).size(), 3u);
    // Three elements are counted, one of them inside vValue, so one is surplus. The last direct
    // child "2" goes, leaving "1" and the nested one.
    CreateXMLArrayElements(props.item(3), 2);
    EXPECT_EQ(texts(props.item(3)), (std::vector<std::string>{"1"}));
    EXPECT_EQ(props.item(3).selectNodes(".//ArrayElement").length(), 2);
    // Two elements are counted, so two empty ones are added to reach four. Only three of the four
    // are direct children.
    CreateXMLArrayElements(props.item(4), 4);
    EXPECT_EQ(texts(props.item(4)), (std::vector<std::string>{"1", "", ""}));
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace kv3dom
