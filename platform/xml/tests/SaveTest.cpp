// Saving and the xml text: declaration, encoding, replacing files, round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/system/tests/InterruptedSave.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::readAll;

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

// A copy of a tree is the document that loading its text gives: the same text, file and white
// space handling; trees that would not copy so are refused, and the target keeps its content.
TEST(Save, CopiesOfATreeLoadAsItsText) {
    const auto dir = testing::tempDir();
    std::ofstream((dir / "source.xml").string(), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Project Version=\"1\">\n  <a k=\"1\">t\xE9</a>\n"
           "  <b/>\n</Project>\n";
    auto parsedFile = Document::create();
    ASSERT_TRUE(parsedFile->Load((dir / "source.xml").string()));
    auto spaced = testing::parse(
        "<?xml version='1.0' standalone='yes'?><r><a>  </a><b> x </b>\n<c xml:space='preserve'> <d> </d></c></r>",
        true);
    auto built = Document::create();
    Node root = built->node().appendChild(built->createElement("r"));
    root.setAttribute("k", "a \"quoted\" <value>\twith\r\nbreaks & \xC3\xA9");
    root.appendChild(built->createElement("e")).setText("line\r\nnext ]]> &amp; \xF0\x9F\x98\x80");
    root.appendChild(built->createElement("e")).appendChild(built->createElement("f"));
    for (const auto& [source, what] : {std::pair{parsedFile, "a loaded file"}, std::pair{spaced, "white space"},
                                       std::pair{built, "a tree built in memory"}}) {
        for (const bool preserve : {false, true}) {
            SCOPED_TRACE(std::string(what) + (preserve ? ", white space kept" : ""));
            auto copied = Document::create();
            auto loaded = Document::create();
            copied->setPreserveWhiteSpace(preserve);
            loaded->setPreserveWhiteSpace(preserve);
            ASSERT_TRUE(copied->loadCopyOf(*source));
            ASSERT_TRUE(loaded->loadXML(source->xml()));
            EXPECT_EQ(copied->xml(), loaded->xml());
            EXPECT_EQ(copied->documentElement().text(), loaded->documentElement().text());
            EXPECT_EQ(copied->documentElement().childNodes().length(), loaded->documentElement().childNodes().length());
            copied->save((dir / "copied.xml").string());
            loaded->save((dir / "loaded.xml").string());
            EXPECT_EQ(readAll(dir / "copied.xml"), readAll(dir / "loaded.xml"));
            // The copy is a tree of its own.
            copied->documentElement().setAttribute("changed", "1");
            EXPECT_FALSE(source->documentElement().getAttribute("changed"));
        }
    }

    auto sideBySide = testing::parse("<r><a>x</a></r>");
    Node a = sideBySide->selectSingleNode("/r/a");
    a.appendChild(sideBySide->createTextNode("y"));
    for (const auto& [source, what] :
         {std::pair{testing::parse("<r xmlns='urn:x'/>"), "a namespace"},
          std::pair{testing::parse("<r><!--c--></r>"), "a comment"},
          std::pair{testing::parse("<r><![CDATA[x]]></r>"), "a CDATA section"},
          std::pair{testing::parse("<?p x?><r/>"), "a processing instruction"},
          std::pair{testing::parse("<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY e 'x'>]><r>&e;</r>"), "a DTD"},
          std::pair{Document::create(), "no root element"}, std::pair{sideBySide, "two texts side by side"}}) {
        SCOPED_TRACE(what);
        auto target = testing::parse("<kept/>");
        EXPECT_FALSE(target->loadCopyOf(*source));
        EXPECT_EQ(target->documentElement().nodeName(), "kept");
    }
}

// A copy can leave out the children of chosen elements, and take elements of another document
// in their place.
TEST(Save, CopiesLeaveOutChosenChildrenAndTakeElementsOfOtherDocuments) {
    auto source = testing::parse("<P><s><m k='1'><v>a</v></m><m k='2' xml:space='preserve'> <v/></m></s><i>x</i></P>");
    const Node models = source->selectSingleNode("/P/s");
    auto copy = Document::create();
    ASSERT_TRUE(copy->loadCopyOf(*source, {models}));
    EXPECT_EQ(copy->xml(), "<P><s/><i>x</i></P>\n");
    Node s = copy->selectSingleNode("/P/s");
    for (const char* key : {"2", "1", "2"}) {
        Node item = copy->importNode(models.selectSingleNode(std::string("m[@k='") + key + "']"));
        s.appendChild(item);
        item.setAttribute("k", item.getAttribute("k").value_or("") + "'");
    }
    EXPECT_EQ(copy->xml(),
              "<P><s><m k=\"2'\" xml:space=\"preserve\"> <v/></m><m k=\"1'\"><v>a</v></m>"
              "<m k=\"2'\" xml:space=\"preserve\"> <v/></m></s><i>x</i></P>\n");
    EXPECT_EQ(copy->selectSingleNode("/P/s/m").text(), " ") << "still in the preserved scope";
    EXPECT_EQ(source->selectNodes("/P/s/m[@k='1']").length(), 1) << "the source is unchanged";
    EXPECT_THROW(copy->importNode(source->selectSingleNode("/P/s/m/@k")), XmlError);
}

// A copied tree keeps its texts in its own dictionary: texts set, replaced, copied in, changed
// in place, removed and taken out again read and save as in a parsed tree, and removed texts
// held by handles keep their text after the tree is gone.
TEST(Save, TextsOfACopiedTreeBehaveAsInAParsedOne) {
    const std::string text = "<P><a>1</a><b><c>old</c><c>old</c></b><m><v>x</v><v/></m></P>";
    auto source = testing::parse(text);
    auto copied = Document::create();
    ASSERT_TRUE(copied->loadCopyOf(*source));
    Node removedText;
    for (const auto& [doc, what] : {std::pair{testing::parse(text), "parsed"}, std::pair{copied, "copied"}}) {
        SCOPED_TRACE(what);
        Node a = doc->selectSingleNode("/P/a");
        Node old = a.firstChild();
        for (const char* value : {"2", "2", "a longer text than the rest", "", "3"}) a.setText(value);
        EXPECT_EQ(old.text(), "1") << "a replaced text keeps its own";
        for (Node c : doc->selectNodes("/P/b/c")) c.setText("new & <same>");
        Node m = doc->selectSingleNode("/P/m");
        doc->selectSingleNode("/P/b").appendChild(doc->importNode(m));
        doc->selectSingleNode("/P/b").appendChild(doc->importNode(source->selectSingleNode("/P/m")));
        Node v = doc->selectSingleNode("/P/m/v");
        v.firstChild().setText("changed in place");
        removedText = v.removeChild(v.firstChild());
        EXPECT_EQ(doc->selectSingleNode("/P/b/m/v").text(), "x") << "the import is a copy";
        EXPECT_EQ(doc->xml(),
                  "<P><a>3</a><b><c>new &amp; &lt;same&gt;</c><c>new &amp; &lt;same&gt;</c>"
                  "<m><v>x</v><v/></m><m><v>x</v><v/></m></b><m><v/><v/></m></P>\n");
    }
    copied.reset();
    EXPECT_EQ(removedText.text(), "changed in place");
}

// A copied tree makes its copies and texts in the layer: texts of every length set over one
// another (one of up to 15 bytes is kept inside its node), with and without a handle on the
// old one, and shallow and deep clones read and write as in a parsed tree.
TEST(Save, TextsAndClonesOfACopiedTreeMatchAParsedOne) {
    const std::string text =
        "<P><m k='1' xml:space='preserve' long='an attribute value past sixteen bytes'> <v>x</v><w/></m></P>";
    auto source = testing::parse(text);
    auto copied = Document::create();
    ASSERT_TRUE(copied->loadCopyOf(*source));
    const std::vector<std::string> values{"123456789012345", "1234567890123456", "y",
                                          "a much longer text than a node holds", "another long text, as long",
                                          "", "z", "0.000123456789"};
    std::vector<std::string> written;
    for (const auto& [doc, what] : {std::pair{testing::parse(text), "parsed"}, std::pair{copied, "copied"}}) {
        SCOPED_TRACE(what);
        Node m = doc->selectSingleNode("/P/m");
        Node v = m.selectSingleNode("v");
        for (const std::string& value : values) {
            v.setText(value);
            EXPECT_EQ(v.text(), value);
        }
        Node held = v.firstChild();
        v.setText("set with a handle on the old text");
        v.setText("1234567890123456");
        EXPECT_EQ(held.text(), "0.000123456789") << "a text a handle holds keeps its own";
        Node root = doc->documentElement();
        Node shallow = root.appendChild(m.cloneNode(false));
        Node deep = root.appendChild(m.cloneNode(true));
        deep.selectSingleNode("v").setText("changed in the clone");
        shallow.setAttribute("k", "2");
        EXPECT_EQ(m.getAttribute("k"), "1");
        EXPECT_EQ(v.text(), "1234567890123456") << "the clone is a copy";
        EXPECT_EQ(deep.text(), " changed in the clone") << "the clone is in its own preserved scope";
        written.push_back(doc->xml());
    }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(written[1],
              "<P><m k=\"1\" xml:space=\"preserve\" long=\"an attribute value past sixteen bytes\"> "
              "<v>1234567890123456</v><w/></m>"
              "<m k=\"2\" xml:space=\"preserve\" long=\"an attribute value past sixteen bytes\"/>"
              "<m k=\"1\" xml:space=\"preserve\" long=\"an attribute value past sixteen bytes\"> "
              "<v>changed in the clone</v><w/></m></P>\n");
}

// An import into a copied tree takes each name from the tree's dictionary, also when the
// subtree has more names than the copy keeps at hand.
TEST(Save, ImportsIntoACopiedTreeKeepEveryName) {
    std::string many = "<r>";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        many += "<e" + n + " a" + n + "=\"" + n + "\" b=\"x\"><e" + n + ">t" + n + "</e" + n + "></e" + n + ">";
    }
    many += "</r>";
    auto source = testing::parse(many);
    auto copied = Document::create();
    ASSERT_TRUE(copied->loadCopyOf(*testing::parse("<P/>")));
    for (int round = 0; round < 2; ++round) copied->documentElement().appendChild(copied->importNode(source->documentElement()));
    EXPECT_EQ(copied->xml(), "<P>" + many + many + "</P>\n");
}

// A copied tree has no namespaces; ones that come in later, made here, imported or moved from
// another document, are declared and escaped as in any tree: the text loads back the same.
TEST(Save, NamespacesThatComeIntoACopiedTreeAreWrittenAsInAnyOther) {
    auto source = testing::parse("<P><a/></P>");
    auto other = testing::parse("<o xmlns:q='urn:q'><q:e q:k='1'/></o>");
    struct Case {
        const char* what;
        std::function<void(Document&, Node&)> add;
        const char* expected;
        const char* uri;  // of the element that came in, as its text loads back ("&" read as "&#38;")
    };
    const Case cases[] = {
        {"an element made with a namespace",
         [](Document& d, Node& a) { a.appendChild(d.createNode(NodeType::Element, "p:x", "urn:a&b")); },
         "<P><a><p:x xmlns:p=\"urn:a&amp;b\"/></a></P>\n", "urn:a&#38;b"},
        {"an element of another document imported",
         [&](Document& d, Node& a) { a.appendChild(d.importNode(other->selectSingleNode("/o/*"))); },
         "<P><a><q:e xmlns:q=\"urn:q\" q:k=\"1\"/></a></P>\n", "urn:q"},
        {"an element of another document moved in",
         [&](Document&, Node& a) {
             a.appendChild(testing::parse("<o xmlns:q='urn:q'><q:e/></o>")->selectSingleNode("/o/*"));
         },
         "<P><a><q:e xmlns:q=\"urn:q\"/></a></P>\n", "urn:q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto copy = Document::create();
        ASSERT_TRUE(copy->loadCopyOf(*source));
        Node a = copy->selectSingleNode("/P/a");
        c.add(*copy, a);
        EXPECT_EQ(copy->xml(), c.expected);
        EXPECT_EQ(testing::parse(copy->xml())->selectSingleNode("/P/a/*").namespaceURI(), c.uri);
    }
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
