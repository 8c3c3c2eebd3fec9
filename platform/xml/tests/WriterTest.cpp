// The layer's own XML writer against libxml2's serialiser: for a table of small trees, every
// node and the whole document are written byte for byte as xmlSaveTree and xmlSaveDoc write
// them, and the trees the writer leaves to libxml2 are refused without a byte written and still
// saved as libxml2 saves them.
#include <gtest/gtest.h>

#include <libxml/HTMLtree.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/xml/Document.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/XmlWriter.h"
#include "platform/xml/tests/Libxml2Text.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

xmlDocPtr rawDoc(const std::shared_ptr<Document>& doc) { return doc->state()->doc; }

// Every element and text of the tree, in document order.
void forEachNode(xmlNodePtr node, const std::function<void(xmlNodePtr)>& visit) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE || node->type == XML_TEXT_NODE) visit(node);
        forEachNode(node->children, visit);
    }
}

// A tree built in a new document (no declaration, no encoding named), or in a parsed one with
// a declaration.
std::shared_ptr<Document> built(const std::function<void(Document&, Node&)>& fill, bool declaration = false) {
    auto doc = declaration ? testing::parse("<?xml version='1.0'?><r/>") : Document::create();
    Node root = declaration ? doc->documentElement() : doc->node().appendChild(doc->createElement("r"));
    fill(*doc, root);
    return doc;
}

// Changes the first text of the root behind the layer's back (the DOM only stores XML text).
std::shared_ptr<Document> withRawText(const char* text, const xmlChar* name = xmlStringText) {
    auto doc = testing::parse("<r><t>x</t></r>");
    xmlNodePtr t = doc->documentElement().firstChild().firstChild().raw();
    xmlNodeSetContent(t, BAD_CAST text);
    t->name = name;
    return doc;
}

struct Case {
    const char* what;
    std::function<std::shared_ptr<Document>()> make;
    bool written;                    // the root by the writer (else left to libxml2)
    const char* expected = nullptr;  // the root's text, where the case shows a rule
    bool documentWritten = written;  // the whole document by the writer
};

const std::string kAwkward = "& < > \" ' \t \r \n ]]> &amp; \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xEF\xBF\xBD";

const Case kCases[] = {
    {"an empty element", [] { return testing::parse("<r></r>"); }, true, "<r/>"},
    {"an element with an empty text",
     [] { return built([](Document& d, Node& r) { r.appendChild(d.createTextNode("")); }); }, true, "<r></r>"},
    {"an element whose text was set empty", [] { return built([](Document&, Node& r) { r.setText(""); }); }, true},
    {"awkward text, white space kept",
     [] { return testing::parse("<r>&amp; &lt; &gt; \" ' \t &#13;&#10; ]]&gt; \xC3\xA9</r>", true); }, true,
     "<r>&amp; &lt; &gt; \" ' \t &#13;\n ]]&gt; \xC3\xA9</r>"},
    {"awkward attribute values",
     [] { return testing::parse("<r a=\"&amp;&lt;&gt;&quot;'&#9;&#10;&#13;\" b='\"' c='' xml:space='preserve'/>"); },
     true, "<r a=\"&amp;&lt;&gt;&quot;'&#9;&#10;&#13;\" b=\"&quot;\" c=\"\" xml:space=\"preserve\"/>"},
    {"awkward texts and values set through the DOM",
     [] {
         return built([](Document& d, Node& r) {
             r.setAttribute("k", kAwkward);
             r.setAttribute("empty", "");
             r.appendChild(d.createElement("e")).setText(kAwkward);
             r.appendChild(d.createTextNode(kAwkward));
             r.appendChild(d.createElement("f")).appendChild(d.createElement("g"));
         });
     },
     true},
    {"non-ASCII attributes of a document that names no encoding (character references)",
     [] {
         return built([](Document&, Node& r) { r.setAttribute("k", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\x80"); });
     },
     true, "<r k=\"&#xE9;&#x20AC;&#x1F600;&#x80;\"/>"},
    {"non-ASCII attributes of a document that declares its encoding",
     [] { return testing::parse("<?xml version='1.0' encoding='UTF-8'?><r k='\xC3\xA9'>\xC3\xA9</r>"); }, true,
     "<r k=\"\xC3\xA9\">\xC3\xA9</r>"},
    {"mixed content", [] { return testing::parse("<r>a<b x='1' y='2'>c<d/>e</b>f<g></g></r>", true); }, true},
    {"a document with a declaration, standalone",
     [] { return testing::parse("<?xml version='1.0' standalone='yes'?>\n<r><a>1</a></r>"); }, true},
    {"a document with a declaration, not standalone",
     [] { return testing::parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?><r/>"); }, true},
    {"a document built with a declaration",
     [] { return built([](Document& d, Node& r) { r.appendChild(d.createElement("a")).setText("1"); }, true); },
     true},
    {"deep nesting",
     [] {
         return built([](Document& d, Node& r) {
             Node at = r;
             for (int i = 0; i < 1000; ++i) at = at.appendChild(d.createElement(i % 2 ? "a" : "b"));
             at.setText("deep");
         });
     },
     true},
    {"a copied tree", [] {
         auto copy = Document::create();
         EXPECT_TRUE(copy->loadCopyOf(*testing::parse("<?xml version='1.0'?><P v='1'><a>t</a><b/></P>")));
         return copy;
     }, true},
    // What the writer leaves to libxml2.
    {"a comment", [] { return testing::parse("<r><!-- c --></r>"); }, false},
    {"a comment before the root", [] { return testing::parse("<?xml version='1.0'?><!-- c --><r/>"); }, true,
     "<r/>", false},
    {"a processing instruction", [] { return testing::parse("<r><?p x?></r>"); }, false},
    {"a CDATA section", [] { return testing::parse("<r><![CDATA[<x>]]></r>"); }, false},
    {"an entity reference",
     [] {
         return testing::parse("<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA #IMPLIED>"
                               "<!ENTITY e 'x'>]><r a='&e;'>&e;</r>");
     },
     false},
    {"a default namespace", [] { return testing::parse("<r xmlns='urn:a'><b/></r>"); }, false},
    {"a prefixed namespace", [] { return testing::parse("<p:r xmlns:p='urn:a'/>"); }, false},
    {"a namespaced attribute", [] { return testing::parse("<r xmlns:p='urn:a'><b p:k='1'/></r>"); }, false},
    {"text that is not UTF-8", [] { return withRawText("caf\xE9"); }, false},
    {"text cut in a UTF-8 sequence", [] { return withRawText("\xE2\x82"); }, false},
    {"an overlong UTF-8 form", [] { return withRawText("\xC0\xAF"); }, false},
    {"a control character", [] { return withRawText("a\x01z"); }, false},
    {"a character XML cannot hold", [] { return withRawText("\xEF\xBF\xBE"); }, false},
    {"a text written without escaping", [] { return withRawText("<b/>", xmlStringTextNoenc); }, false},
};

TEST(Writer, WritesWhatLibxml2WritesOrLeavesItToLibxml2) {
    const auto dir = testing::tempDir();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto doc = c.make();
        const xmlDocPtr raw = rawDoc(doc);
        xmlNodePtr root = xmlDocGetRootElement(raw);
        ASSERT_TRUE(root);

        // Anything already in the string stays; a refusal writes nothing.
        std::string text = "kept";
        EXPECT_EQ(detail::appendNodeXml(text, root), c.written);
        EXPECT_EQ(text, c.written ? "kept" + testing::libxml2Text(root) : "kept");
        if (c.expected) {
            EXPECT_EQ(text, std::string("kept") + c.expected);
        }
        forEachNode(root, [&](xmlNodePtr node) {
            std::string own;
            if (detail::appendNodeXml(own, node)) {
                EXPECT_EQ(own, testing::libxml2Text(node));
            }
        });

        std::string file = "kept";
        const bool wholeDocument = detail::appendDocumentXml(file, raw, "UTF-8");
        EXPECT_EQ(wholeDocument, c.documentWritten);
        EXPECT_EQ(file, wholeDocument ? "kept" + testing::libxml2Text(reinterpret_cast<xmlNodePtr>(raw)) : "kept");

        // Whoever writes it, the document's text and file are libxml2's.
        const bool declared = doc->state()->hasDeclaration;
        std::string xml = declared ? "<?xml version=\"1.0\"?>\n" : "";
        for (xmlNodePtr top = raw->children; top; top = top->next) xml += testing::libxml2Text(top) + "\n";
        EXPECT_EQ(doc->xml(), xml);
        doc->save((dir / "saved.xml").string());
        EXPECT_EQ(readAll(dir / "saved.xml"), declared ? testing::libxml2Text(reinterpret_cast<xmlNodePtr>(raw)) : xml);
    }
}

// Nodes and documents of other kinds than the layer's trees, and empty elements when libxml2 was
// asked for no empty tags, are libxml2's.
TEST(Writer, LeavesHtmlDocumentTypesAndNoEmptyTagsToLibxml2) {
    htmlDocPtr html = htmlNewDoc(nullptr, nullptr);
    xmlNodePtr body = xmlNewDocNode(html, nullptr, BAD_CAST "br", nullptr);
    xmlDocSetRootElement(html, body);
    std::string text;
    EXPECT_FALSE(detail::appendNodeXml(text, body));
    EXPECT_FALSE(detail::appendDocumentXml(text, html, "UTF-8"));
    xmlFreeDoc(html);

    const auto typed = testing::parse("<!DOCTYPE r><r/>");
    EXPECT_TRUE(detail::appendNodeXml(text, xmlDocGetRootElement(rawDoc(typed))));
    EXPECT_FALSE(detail::appendDocumentXml(text, rawDoc(typed), "UTF-8"));
    EXPECT_FALSE(detail::appendDocumentXml(text, rawDoc(testing::parse("<r/>")), "U\"TF-8"));
    EXPECT_EQ(text, "<r/>");

    // Asked for no empty tags, libxml2 writes "<r></r>".
    const auto empty = testing::parse("<r/>");
    xmlSaveNoEmptyTags = 1;
    EXPECT_FALSE(detail::appendNodeXml(text, xmlDocGetRootElement(rawDoc(empty))));
    EXPECT_EQ(empty->xml(), "<r></r>\n");
    xmlSaveNoEmptyTags = 0;
    EXPECT_EQ(text, "<r/>");
}

}  // namespace
}  // namespace platform::xml
