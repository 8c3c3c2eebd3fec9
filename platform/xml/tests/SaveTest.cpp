// Saving and the xml text: declaration, encoding, replacing files, round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/system/tests/InterruptedSave.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A save killed half-way leaves the old file; the next save removes the temporary file it left.
// Under a file-size limit the save is a clear failure and the process lives on.
TEST(Save, InterruptedOrTooLargeSavesLeaveTheOldFileAndNothingElse) {
    const auto dir = testing::tempDir();
    const auto file = dir / "project.xml";
    // About 6 MB of project: large enough for the kill to land while the file is written.
    auto big = Document::create();
    Node project = big->node().appendChild(big->createElement("Project"));
    const std::string value(200, 'p');
    for (int i = 0; i < 30000; ++i) project.appendChild(big->createElement("Property")).setText(value);
    auto small = testing::parse("<Project>saved</Project>");
    small->save(file.string());
    const std::string old = readAll(file);

    bool caught = false;
    // Each attempt starts from the old file: one whose save finished before the kill wrote it.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        small->save(file.string());
        caught = ovtest::killDuringSave(file, [&] { big->save(file.string()); });
    }
    ASSERT_TRUE(caught) << "the kill never landed during the save";
    EXPECT_EQ(readAll(file), old);
    small->save(file.string());
    EXPECT_EQ(readAll(file), old);
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());

    const int result = ovtest::runUnderFileSizeLimit(1 << 20, [&] {
        try {
            big->save(file.string());
            return 1;
        } catch (const XmlError& error) {
            return std::string(error.what()).find("File too large") != std::string::npos ? 0 : 2;
        }
    });
    EXPECT_EQ(result, 0) << (result < 0 ? "the save ended the process" : "no clear failure");
    EXPECT_EQ(readAll(file), old);
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
}

TEST(Save, WritesUtf8AndDeclaresWhatItWrites) {
    const auto dir = testing::tempDir();
    const auto source = dir / "latin1.xml";
    std::ofstream(source, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a t=\"caf\xE9\">\xB0"
                                               "C</a>";
    auto doc = Document::create();
    ASSERT_TRUE(doc->Load(source.string())) << doc->parseError().reason;
    EXPECT_EQ(doc->documentElement().text(),
              "\xC2\xB0"
              "C");
    EXPECT_EQ(doc->xml(),
              "<?xml version=\"1.0\"?>\n<a t=\"caf\xC3\xA9\">\xC2\xB0"
              "C</a>\n");

    const auto target = dir / "saved.xml";
    doc->save(target.string());
    EXPECT_EQ(readAll(target),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a t=\"caf\xC3\xA9\">\xC2\xB0"
              "C</a>\n");
}

TEST(Save, DocumentsWithoutADeclarationAreWrittenWithoutOne) {
    const auto dir = testing::tempDir();
    auto doc = Document::create();
    doc->node().appendChild(doc->createElement("Section")).setAttribute("sName", "Main \"page\"");
    EXPECT_EQ(doc->xml(), "<Section sName=\"Main &quot;page&quot;\"/>\n");
    doc->save((dir / "built.xml").string());
    EXPECT_EQ(readAll(dir / "built.xml"), "<Section sName=\"Main &quot;page&quot;\"/>\n");

    ASSERT_TRUE(doc->loadXML("<!-- note --><r>\xC3\xA9</r>"));
    EXPECT_EQ(doc->xml(), "<!-- note -->\n<r>\xC3\xA9</r>\n");
}

TEST(Save, TextGivenAsAStringIsUtf8WhateverItsDeclarationSays) {
    auto doc = Document::create();
    ASSERT_TRUE(doc->loadXML("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>"));
    EXPECT_EQ(doc->documentElement().text(), "\xC3\xA9");
}

TEST(Save, RoundTripKeepsTheDocument) {
    const auto dir = testing::tempDir();
    auto doc = testing::loadFixture("project.xml");
    const std::string path = (dir / "project.xml").string();
    doc->save(path);
    auto again = Document::create();
    ASSERT_TRUE(again->Load(path));
    EXPECT_EQ(again->xml(), doc->xml());
    again->save(path);
    EXPECT_EQ(readAll(path), readAll(dir / "project.xml"));

    // loadXML of another document's xml gives the same document.
    auto copy = Document::create();
    ASSERT_TRUE(copy->loadXML(doc->xml()));
    EXPECT_EQ(copy->xml(), doc->xml());
}

TEST(Save, ReplacesAnExistingFileAndKeepsItWhenWritingFails) {
    const auto dir = testing::tempDir();
    const auto path = dir / "target.xml";
    std::ofstream(path) << "old";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    auto doc = testing::parse("<new/>");
    doc->save(path.string());
    EXPECT_EQ(readAll(path), "<new/>\n");

    EXPECT_THROW(doc->save((dir / "no such folder" / "x.xml").string()), XmlError);
    EXPECT_THROW(doc->save("http://localhost/x.xml"), XmlError);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace platform::xml
