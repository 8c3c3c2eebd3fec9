// DOM behaviour: white space and text, attributes, tree edits, node lists and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/AttributeAccess.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using testing::loadFixture;
using testing::parse;

// The tests build small documents from literals or fixtures, edit them through Node, NodeList and
// NamedNodeMap handles, and compare the serialised XML, the text or what the handles still reach.
// Documents drop blank text by default, so a child count depends on the white-space mode, which
// loadFixture's second argument switches. Each test makes its own documents, and the order of the
// tests does not matter. The handle tests also rely on memory checking: a wrong count on a node
// would show as a use after free. The two paths below select values in project.xml, one outside
// and one inside an xml:space="preserve" scope.
constexpr const char* kSiteName = "/Project/Class[@sName='clsProjectEnv']/Property[@sName='sSiteName']/vValue";
constexpr const char* kComments = "/Project/Class[@sName='clsProjectInfo']/Property[@sName='sComments']/vValue";

// Four outcomes are kept apart: the node cannot have attributes (an empty handle or a text), the
// attribute is missing, it was found, or it was created. Callers can therefore tell a wrong node
// from an absent value.
TEST(AttributeAccess, TellsANodeWithoutAttributesFromAMissingAttribute) {
    auto doc = parse("<r a='1'><c/></r>");
    const Node root = doc->documentElement();
    const Node text = doc->createTextNode("t");
    std::string value = "kept";
    EXPECT_EQ(readAttribute(Node(), "a", value), AttributeOutcome::NoAttributes);
    EXPECT_EQ(readAttribute(text, "a", value), AttributeOutcome::NoAttributes);
    EXPECT_EQ(readAttribute(root, "b", value), AttributeOutcome::Missing);
    // The three calls that found nothing left the caller's string alone, so a default put there
    // beforehand survives.
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(readAttribute(root, "a", value), AttributeOutcome::Found);
    EXPECT_EQ(value, "1");

    EXPECT_EQ(writeAttribute(root, "a", "2", false), AttributeOutcome::Found);
    // The last argument decides whether a missing attribute may be made. With false the call
    // reports Missing and the element stays as it was; with true the same call reports Created.
    EXPECT_EQ(writeAttribute(root, "b", "3", false), AttributeOutcome::Missing);
    EXPECT_FALSE(root.getAttribute("b"));
    EXPECT_EQ(writeAttribute(root, "b", "3", true), AttributeOutcome::Created);
    EXPECT_EQ(writeAttribute(text, "b", "3", true), AttributeOutcome::NoAttributes);
    EXPECT_EQ(root.getAttribute("a"), "2");
    EXPECT_EQ(root.getAttribute("b"), "3");

    EXPECT_EQ(removeAttribute(root, "a"), AttributeOutcome::Found);
    // For a removal, Found only says that the node can have attributes, so removing twice gives
    // the same outcome. The serialised text below is what proves that the attribute went.
    EXPECT_EQ(removeAttribute(root, "a"), AttributeOutcome::Found);  // already gone
    EXPECT_EQ(removeAttribute(Node(), "a"), AttributeOutcome::NoAttributes);
    EXPECT_EQ(doc->xml().find("a=\"2\""), std::string::npos);
}

// With blanks off, the site name loses its outer blanks ("  Austin  " reads as "Austin"), while
// the comments sit in a preserve scope and keep their indentation, line feed and trailing blanks.
TEST(WhiteSpace, OffDropsBlankTextAndTrimsTextOutsidePreserve) {
    auto doc = loadFixture("project.xml");
    EXPECT_EQ(doc->selectSingleNode(kSiteName).text(), "Austin");
    EXPECT_EQ(doc->selectSingleNode(kComments).text(), "  first line\n  second line  ");
    // Indentation between elements is gone: the class holds its three Property elements only.
    EXPECT_EQ(doc->selectSingleNode("/Project/Class[@sName='clsProjectInfo']").childNodes().length(), 3);
}

// The same fixture with blanks kept: the text is not trimmed, and the class that had 3 children
// now has 7, the first of them a run of indentation.
TEST(WhiteSpace, OnKeepsEverything) {
    auto doc = loadFixture("project.xml", true);
    EXPECT_EQ(doc->selectSingleNode(kSiteName).text(), "  Austin  ");
    Node info = doc->selectSingleNode("/Project/Class[@sName='clsProjectInfo']");
    EXPECT_EQ(info.childNodes().length(), 7);  // three elements and four runs of indentation
    EXPECT_EQ(info.firstChild().nodeType(), NodeType::Text);
}

// The nearest xml:space counts, not the outermost: q inherits preserve from p and keeps its two
// blanks, d switches back to default and loses them, and n has no xml:space above it at all.
TEST(WhiteSpace, NearestXmlSpaceDecidesAndXslTextKeepsItsBlanks) {
    auto doc = parse(
        "<r><p xml:space='preserve'>  <q>  </q><d xml:space='default'>  </d></p><n>  </n>"
        "<x:s xmlns:x='http://www.w3.org/1999/XSL/Transform'><x:text> </x:text></x:s></r>");
    // The three children are the blank text before q, then q and d. The blank directly inside p
    // stays because p itself says preserve.
    EXPECT_EQ(doc->selectSingleNode("/r/p").childNodes().length(), 3);
    EXPECT_EQ(doc->selectSingleNode("/r/p/q").text(), "  ");
    EXPECT_FALSE(doc->selectSingleNode("/r/p/d").hasChildNodes());
    EXPECT_FALSE(doc->selectSingleNode("/r/n").hasChildNodes());
    // The third element child of r is x:s. Its x:text keeps a single blank without any xml:space,
    // since in a style sheet that blank is output. The prefix is declared on x:s, so the child's
    // own XML does not repeat it.
    EXPECT_EQ(doc->selectSingleNode("/r/*[3]/*").xml(), "<x:text> </x:text>");
}

// The parser keeps short texts inside their nodes: changing, copying and freeing them must
// work as for any other text.
TEST(ParsedText, ShortTextsChangeCopyAndGoLikeOthers) {
    auto doc = parse("<r a='1'><b>x</b><c>short</c><d>0123456789abcdef-long</d>t</r>");
    Node root = doc->documentElement();
    // This text goes from one byte, short enough to be kept inside the node, to one that needs
    // storage of its own. Freeing the old content as if it had been allocated separately would
    // corrupt memory.
    root.selectSingleNode("b").firstChild().setText("now a text well beyond the sixteen bytes");
    // An empty text leaves c without visible content, so it is written as <c/> below.
    root.selectSingleNode("c").setText("");
    root.setAttribute("a", "a value that is longer than a node's pointers");
    Node copy = root.cloneNode(true);
    // This moves b out of the clone, not out of root: root then ends in a second b, and the clone
    // is left with c, d and t. Setting the last child to "u" must change only that moved b, not
    // the first one.
    root.appendChild(copy.selectSingleNode("b"));
    root.removeChild(root.selectSingleNode("d"));
    root.lastChild().setText("u");
    EXPECT_EQ(root.xml(),
              "<r a=\"a value that is longer than a node's pointers\"><b>now a text well beyond the sixteen bytes</b>"
              "<c/>t<b>u</b></r>");
    // The clone has its own d and t, so removing d from root and editing root's texts does not
    // reach them.
    EXPECT_EQ(copy.selectSingleNode("d").text(), "0123456789abcdef-long");
    EXPECT_EQ(copy.lastChild().text(), "t");
}

// The upgrade marks comment properties with xml:space="preserve" so that their blanks
// survive saving and loading with preserveWhiteSpace off.
TEST(WhiteSpace, PreserveAddedInMemorySurvivesSaveAndLoad) {
    auto doc = parse("<Project><Property sName='sComments'><vValue/></Property></Project>");
    Node property = doc->selectSingleNode("//Property[@sName='sComments']");
    Node space = doc->createAttribute("xml:space");
    space.setText("preserve");
    // setNamedItem returns the attribute it replaced. The property had no xml:space before, so the
    // handle is empty.
    EXPECT_FALSE(property.attributes().setNamedItem(space));
    property.selectSingleNode("vValue").setText("   indented\n\n");
    // The path matches only if the new attribute is really in the XML namespace; an attribute
    // merely named "xml:space" as plain text would not be found.
    EXPECT_EQ(doc->selectNodes("//Property[@xml:space='preserve']").length(), 1);

    const auto path = (testing::tempDir() / "comments.xml").string();
    doc->save(path);
    // The second document keeps the default mode, blanks off. Without the saved marker the leading
    // blanks and the line feeds would be trimmed from the text on reading.
    auto reread = Document::create();
    ASSERT_TRUE(reread->Load(path));
    EXPECT_EQ(reread->selectSingleNode("//Property/vValue").text(), "   indented\n\n");
    EXPECT_EQ(*reread->selectSingleNode("//Property").getAttribute("xml:space"), "preserve");
}

// Text is gathered from all descendants in document order: "x", "y" and the CDATA content "<z>"
// make "xy<z>", while the comment and the processing instruction add nothing. A text that is set
// is literal, so its markup characters are escaped on writing.
TEST(Text, ConcatenatesDescendantsAndSettingReplacesChildren) {
    auto doc = parse("<a>x<!-- c --><b>y<![CDATA[<z>]]></b><?pi data?></a>", true);
    Node a = doc->documentElement();
    EXPECT_EQ(a.text(), "xy<z>");
    EXPECT_EQ(doc->node().text(), "xy<z>");
    Node b = a.selectSingleNode("b");
    a.setText("new & <text>");
    EXPECT_EQ(a.childNodes().length(), 1);
    EXPECT_EQ(a.xml(), "<a>new &amp; &lt;text&gt;</a>");
    // Setting the text of a took b out of the tree, but the handle keeps b with its own children,
    // so it can still be read or placed again.
    EXPECT_FALSE(b.parentNode()) << "a removed child stays usable and parentless";
    EXPECT_EQ(b.text(), "y<z>");
}

// nodeName keeps the prefix and baseName drops it. Nodes without a name of their own, such as
// texts and documents, give fixed names starting with "#", and a text's base name is empty.
TEST(Names, NodeNameBaseNameAndNamespace) {
    auto doc = parse("<p:r xmlns:p='urn:p' a='1' p:b='2'><c/>t</p:r>");
    Node root = doc->documentElement();
    EXPECT_EQ(root.nodeName(), "p:r");
    EXPECT_EQ(root.baseName(), "r");
    EXPECT_EQ(root.namespaceURI(), "urn:p");
    EXPECT_EQ(root.attributes().getNamedItem("p:b").baseName(), "b");
    EXPECT_EQ(root.lastChild().nodeName(), "#text");
    EXPECT_EQ(root.lastChild().baseName(), "");
    EXPECT_EQ(doc->node().nodeName(), "#document");
    Node element = doc->createNode(NodeType::Element, "q:e", "urn:q");
    root.appendChild(element);
    EXPECT_EQ(element.baseName(), "e");
    // Nothing above the new element declares q, so the declaration has to be written on the
    // element itself for its XML to stand alone.
    EXPECT_EQ(element.xml(), "<q:e xmlns:q=\"urn:q\"/>");
}

// A map works on the element's own attributes, not on a copy: a text set through an item shows in
// getAttribute, and additions and removals show in length and in the element's XML.
TEST(Attributes, NamedItemsGetSetAndRemove) {
    auto doc = parse("<r iNextID='7'><t>text</t></r>");
    Node root = doc->documentElement();
    NamedNodeMap attributes = root.attributes();
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes.getNamedItem("iNextID").text(), "7");
    EXPECT_FALSE(attributes.getNamedItem("missing"));
    attributes.getNamedItem("iNextID").setText("8");
    EXPECT_EQ(*root.getAttribute("iNextID"), "8");

    Node created = doc->createAttribute("Key");
    created.setText("a \"quoted\" & <odd> value");
    attributes.setNamedItem(created);
    EXPECT_EQ(attributes.length(), 2);
    EXPECT_EQ(root.xml(), "<r iNextID=\"8\" Key=\"a &quot;quoted&quot; &amp; &lt;odd&gt; value\"><t>text</t></r>");

    Node replacement = doc->createAttribute("iNextID");
    replacement.setText("9");
    // A second attribute of the same name replaces the first. The old one comes back detached with
    // its value "8", and the new one takes its position, so the order of attributes in saved files
    // does not change.
    Node replaced = attributes.setNamedItem(replacement);
    EXPECT_EQ(replaced.text(), "8");
    EXPECT_EQ(attributes.item(0).text(), "9") << "the replacement takes the old place";

    EXPECT_EQ(attributes.removeNamedItem("Key").text(), "a \"quoted\" & <odd> value");
    EXPECT_FALSE(attributes.removeNamedItem("Key"));
    EXPECT_EQ(attributes.length(), 1);
    root.setAttribute("iNextID", "10");
    EXPECT_EQ(*root.getAttribute("iNextID"), "10");

    // Nodes without attributes: a text node has an empty map.
    Node text = root.selectSingleNode("t").firstChild();
    // The map of a text node tests as false and lookups in it simply find nothing, but adding to
    // it throws, because there is no element to hold the attribute.
    EXPECT_FALSE(text.attributes());
    EXPECT_FALSE(text.attributes().getNamedItem("x"));
    EXPECT_THROW(text.attributes().setNamedItem(doc->createAttribute("x")), XmlError);
    // An attribute that belongs to another element cannot be added again.
    EXPECT_THROW(root.selectSingleNode("t").attributes().setNamedItem(attributes.item(0)), XmlError);
}

TEST(Tree, AppendInsertRemoveAndMove) {
    auto doc = parse("<r><a/><b/><c/></r>");
    Node root = doc->documentElement();
    Node a = root.firstChild();
    Node c = root.lastChild();
    Node n = doc->createElement("n");
    EXPECT_FALSE(n.parentNode());
    EXPECT_TRUE(root.insertBefore(n, c) == n);
    EXPECT_EQ(root.xml(), "<r><a/><b/><n/><c/></r>");
    // Appending a node that already has a parent takes it out of its old place first, so a goes to
    // the end and is not duplicated.
    root.appendChild(a);  // moves
    EXPECT_EQ(root.xml(), "<r><b/><n/><c/><a/></r>");
    EXPECT_TRUE(root.removeChild(n) == n);
    EXPECT_EQ(root.xml(), "<r><b/><c/><a/></r>");
    // A removed node still belongs to its document, although it has no parent.
    EXPECT_TRUE(n.ownerDocument() == doc);
    // An empty reference node means "insert last". With b, c and a already there, the two texts
    // bring the count to 5.
    root.insertBefore(doc->createTextNode("x"), Node());
    root.appendChild(doc->createTextNode("y"));
    EXPECT_EQ(root.childNodes().length(), 5) << "adjacent text nodes stay separate nodes";
    EXPECT_EQ(root.text(), "xy");
    // The new node comes first and the one to replace second, and the replaced node is returned.
    // The order in which the two arguments are evaluated does not matter, since createElement
    // places nothing in the tree.
    Node old = root.replaceChild(doc->createElement("z"), root.firstChild());
    EXPECT_EQ(old.nodeName(), "b");
    EXPECT_EQ(root.xml(), "<r><z/><c/><a/>xy</r>");
}

// Refused here are cycles (a node under itself or its descendant), children and reference nodes
// that are not direct children, a second root element or text at document level, an attribute as a
// child, empty handles and invalid names. The checks must come before any unlinking: the final
// comparison shows that the tree is still whole.
TEST(Tree, InvalidEditsRaiseAndChangeNothing) {
    auto doc = parse("<r><a><b/></a></r>");
    Node root = doc->documentElement();
    Node a = root.firstChild();
    Node b = a.firstChild();
    EXPECT_THROW(b.appendChild(a), XmlError);
    EXPECT_THROW(a.appendChild(a), XmlError);
    EXPECT_THROW(root.removeChild(b), XmlError);
    EXPECT_THROW(root.insertBefore(doc->createElement("x"), b), XmlError);
    EXPECT_THROW(doc->node().appendChild(doc->createElement("second")), XmlError);
    EXPECT_THROW(doc->node().appendChild(doc->createTextNode("t")), XmlError);
    EXPECT_THROW(root.appendChild(doc->createAttribute("x")), XmlError);
    EXPECT_THROW(b.appendChild(Node()), XmlError);
    EXPECT_THROW(Node().text(), XmlError);
    EXPECT_THROW(doc->createElement("1bad"), XmlError);
    EXPECT_THROW(doc->createAttribute("bad name"), XmlError);
    EXPECT_EQ(doc->xml(), "<r><a><b/></a></r>\n");
}

// A shallow clone keeps the attributes and drops the children, and a deep one keeps both. Neither
// has a parent until it is placed, and changing the clone's Key leaves the original's at KV3ST1.
TEST(Tree, CloneIsDeepOrShallowAndBelongsToNoParent) {
    auto doc = parse("<r><clsStrategy Key='KV3ST1' xml:space='preserve'><p>1</p></clsStrategy></r>");
    Node strategy = doc->selectSingleNode("/r/clsStrategy");
    Node deep = strategy.cloneNode(true);
    Node shallow = strategy.cloneNode(false);
    EXPECT_FALSE(deep.parentNode());
    EXPECT_EQ(deep.xml(), strategy.xml());
    EXPECT_EQ(shallow.xml(), "<clsStrategy Key=\"KV3ST1\" xml:space=\"preserve\"/>");
    deep.setAttribute("Key", "KV3ST2");
    doc->documentElement().appendChild(deep);
    // Finding both elements by @xml:space shows that cloning kept the attribute's namespace and
    // not just its written name.
    EXPECT_EQ(doc->selectNodes("/r/clsStrategy[@xml:space='preserve']").length(), 2);
    EXPECT_EQ(*strategy.getAttribute("Key"), "KV3ST1");
    Node attribute = strategy.attributes().getNamedItem("xml:space").cloneNode(true);
    EXPECT_EQ(attribute.nodeName(), "xml:space");
}

TEST(Tree, NodesFromAnotherDocumentAreCopiedIn) {
    auto report = parse("<Project/>");
    auto language = loadFixture("language.xml");
    Node table = language->selectSingleNode("clsLanguage/sStringTable");
    // Code that goes on working with a node brought in from elsewhere should use the returned
    // handle, which is the one shown here to belong to the receiving document.
    Node added = report->documentElement().appendChild(table);
    EXPECT_TRUE(added.ownerDocument() == report);
    EXPECT_EQ(report->selectNodes("/Project/sStringTable/ArrayElement").length(), 2);
    EXPECT_FALSE(language->selectSingleNode("clsLanguage/sStringTable")) << "the node left its own document";
    Node attribute = language->documentElement().attributes().getNamedItem("sName");
    // The attribute is still on an element of the other document, and yet it is accepted. Within
    // one document the same call throws, as the attribute test shows.
    report->documentElement().attributes().setNamedItem(attribute);
    EXPECT_EQ(*report->documentElement().getAttribute("sName"), "English");
}

// childNodes reads the tree on each use, so it grows from 3 to 4 with the append. selectNodes
// keeps the two nodes found when it ran.
TEST(NodeLists, ChildListsAreLiveSelectionsAreSnapshots) {
    auto doc = parse("<r><a/><a/><b/></r>");
    Node root = doc->documentElement();
    NodeList children = root.childNodes();
    NodeList selection = doc->selectNodes("/r/a");
    root.appendChild(doc->createElement("a"));
    EXPECT_EQ(children.length(), 4);
    EXPECT_EQ(selection.length(), 2);
    // Valid positions are 0 to 3 here. A position past the end or below zero gives an empty handle
    // and does not throw.
    EXPECT_FALSE(children.item(4));
    EXPECT_FALSE(children.item(-1));
    int visited = 0;
    for (Node child : children) visited += child ? 1 : 0;
    EXPECT_EQ(visited, 4);

    selection.removeAll();
    EXPECT_EQ(root.xml(), "<r><b/><a/></r>");
    EXPECT_EQ(selection.length(), 2) << "the removed nodes stay in the list";
    // The live list shrinks while it is being emptied, so removal must not skip a node as the
    // later ones move up.
    children.removeAll();
    EXPECT_FALSE(root.hasChildNodes());
    // Attributes selected by a path are removed from their elements.
    auto other = parse("<r><p i='1'/><p i='2'/></r>");
    other->selectNodes("//@i").removeAll();
    EXPECT_EQ(other->xml(), "<r><p/><p/></r>\n");
}

// Loading again gives the document a new tree, while handles into the old one keep that tree
// alive, even after the Document itself is gone. Only ownerDocument then has nothing to return.
TEST(Handles, OutliveReloadsAndTheDocumentObject) {
    Node kept;
    Node removed;
    {
        auto doc = parse("<first><x>1</x><y>2</y></first>");
        kept = doc->selectSingleNode("/first/x");
        removed = doc->documentElement().removeChild(doc->selectSingleNode("/first/y"));
        EXPECT_TRUE(doc->loadXML("<second/>"));
        EXPECT_EQ(doc->documentElement().nodeName(), "second");
        EXPECT_FALSE(doc->selectSingleNode("/first")) << "the old nodes are not part of the new content";
        EXPECT_EQ(kept.parentNode().nodeName(), "first");
    }
    EXPECT_EQ(kept.text(), "1");
    EXPECT_EQ(removed.xml(), "<y>2</y>");
    EXPECT_FALSE(kept.ownerDocument()) << "the document object is gone";
    // Both nodes come from the same old tree, so they can still be joined without a Document.
    kept.appendChild(removed);
    EXPECT_EQ(kept.xml(), "<x>1<y>2</y></x>");
}

// Whatever a tree lost goes with its document, each node once (the sanitizers check): removed
// subtrees and nodes removed from them, replaced texts, removed attributes, nodes made and never
// placed, and nodes taken out and placed again, many of each and in every order.
TEST(Handles, EverythingATreeLostGoesWithItOnce) {
    // The second round repeats the same edits on a tree made by loadCopyOf instead of the parser,
    // so both kinds of tree are taken apart.
    for (const bool copied : {false, true}) {
        auto source = parse("<r/>");
        auto doc = source;
        if (copied) {
            doc = Document::create();
            ASSERT_TRUE(doc->loadCopyOf(*source));
        }
        Node root = doc->documentElement();
        std::vector<Node> removed;
        for (int i = 0; i < 300; ++i) {
            Node item = root.appendChild(doc->createElement("m"));
            item.setAttribute("k", std::to_string(i));
            item.appendChild(doc->createElement("v")).setText("a");
            item.appendChild(doc->createElement("v")).setText(std::to_string(i));
            item.firstChild().setText("b");  // the old text is set aside
            doc->createElement("unplaced").setText("t");
            // The three conditions overlap on purpose. For i = 105 the item is removed first, then
            // loses its attribute and its last child while already outside the tree, so parked
            // nodes lie within parked nodes.
            if (i % 3 == 0) removed.push_back(root.removeChild(item));
            if (i % 5 == 0) item.attributes().removeNamedItem("k");
            if (i % 7 == 0) item.removeChild(item.lastChild());  // within a removed subtree too
        }
        for (std::size_t i = 0; i < removed.size(); i += 2) root.appendChild(removed[i]);
        // Of 300 items, the 100 with i divisible by 3 were removed, and every second one of those
        // was put back: 200 + 50.
        EXPECT_EQ(doc->selectNodes("/r/m").length(), 200 + 50);
        removed.clear();
        // The handles must go before the documents for the tree to end within this round. Source
        // is reset as well, since in the first round it is the same document as doc.
        root = Node();
        source.reset();
        doc.reset();
    }
}

// Released children that no handle reaches are freed at once (the sanitizers check that
// nothing is used after it is freed, or freed twice); what a handle reaches stays valid.
TEST(Handles, ReleasedChildrenThatAHandleReachesStayValid) {
    auto doc = parse("<r><s><a k='1'><b>text</b></a><c>gone</c><d k='2'/></s><t/></r>");
    Node s = doc->selectSingleNode("/r/s");
    // These two handles decide what survives: one sits two levels below a, the other on an
    // attribute of d. Nothing reaches c, so c can be freed.
    Node text = s.selectSingleNode("a/b").firstChild();
    Node key = s.selectSingleNode("d").attributes().getNamedItem("k");
    s.releaseChildren();
    EXPECT_FALSE(s.hasChildNodes());
    EXPECT_EQ(doc->documentElement().xml(), "<r><s/><t/></r>");
    EXPECT_EQ(text.text(), "text");
    // The whole subtree of a is kept, not just the text that the handle holds, so walking up to a
    // and reading its attribute still works, as does placing a back in the tree.
    EXPECT_EQ(text.parentNode().parentNode().getAttribute("k"), "1");
    EXPECT_EQ(key.text(), "2");
    doc->documentElement().appendChild(text.parentNode().parentNode());
    EXPECT_EQ(doc->documentElement().xml(), "<r><s/><t/><a k=\"1\"><b>text</b></a></r>");
    s.releaseChildren();  // nothing left to release
    EXPECT_THROW(key.releaseChildren(), XmlError);
}

// Each handle counts once on its node, however it was copied, moved or assigned: here every
// node is left with one handle made in another way.
TEST(Handles, CopiedMovedAndAssignedHandlesEachKeepTheirNode) {
    auto doc = parse("<r><s><a>1</a><b>2</b><c>3</c><d>4</d><e>5</e></s></r>");
    Node s = doc->selectSingleNode("/r/s");
    Node a = s.selectSingleNode("a"), b = s.selectSingleNode("b"), c = s.selectSingleNode("c");
    Node d = s.selectSingleNode("d"), e = s.selectSingleNode("e");
    const std::vector<Node> copied{a};
    Node assignedCopy;
    assignedCopy = b;
    // Assigning a handle to itself must leave the count on b as it was. Dropping it first could
    // let b be freed below.
    assignedCopy = assignedCopy;
    Node moved(std::move(c));
    Node assigned = s.selectSingleNode("e");
    // The assigned handle gives up its count on e and takes over the one on d. A move must not
    // leave d counted twice or not at all.
    assigned = std::move(d);  // e is still held by e
    a = Node();
    b = Node();
    e = Node();  // the last handle on e
    // At this point a, b, c and d have one handle each and e has none, so only e may be freed. A
    // count that came out too low would make one of the reads below touch freed memory.
    s.releaseChildren();
    EXPECT_EQ(copied.front().text(), "1");
    EXPECT_EQ(assignedCopy.text(), "2");
    EXPECT_EQ(moved.text(), "3");
    EXPECT_EQ(assigned.text(), "4");
}

// A load that fails does not bring back the earlier content: after "<a/>" and then the unclosed
// "<a>", the document is empty and its XML is an empty string.
TEST(Documents, PropertiesAndFailedLoadsLeaveAnEmptyDocument) {
    auto doc = Document::create();
    EXPECT_FALSE(doc->preserveWhiteSpace());
    EXPECT_FALSE(doc->resolveExternals());
    doc->setAsync(false);
    doc->setValidateOnParse(false);
    EXPECT_FALSE(doc->async());
    EXPECT_FALSE(doc->validateOnParse());
    EXPECT_FALSE(doc->documentElement());
    EXPECT_TRUE(doc->loadXML("<a/>"));
    EXPECT_FALSE(doc->loadXML("<a>"));
    EXPECT_FALSE(doc->documentElement());
    EXPECT_EQ(doc->xml(), "");
    // The document node has no owner document, as in the DOM; document() is the way from it to the
    // Document object.
    EXPECT_FALSE(doc->node().ownerDocument());
    EXPECT_TRUE(doc->node().document() == doc);
}

// Validation is on unless switched off. The DTD asks for one a inside r, so r with b is well
// formed but invalid: it is refused first and then loads once checking is off.
TEST(Documents, ValidateOnParseChecksAnInternalDtd) {
    const std::string invalid = "<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]><r><b/></r>";
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXML(invalid));
    EXPECT_NE(doc->parseError().errorCode, 0);
    doc->setValidateOnParse(false);
    EXPECT_TRUE(doc->loadXML(invalid));
    doc->setValidateOnParse(true);
    EXPECT_TRUE(doc->loadXML("<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]><r><a/></r>"));
    EXPECT_EQ(doc->node().firstChild().nodeType(), NodeType::DocumentType);
}

}  // namespace
}  // namespace platform::xml
