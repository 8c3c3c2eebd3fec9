#pragma once
// Reading and changing libxml2 nodes the way the DOM layer needs it (internal to the layer).
#include <libxml/tree.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/xml/Node.h"
#include "platform/xml/detail/DocState.h"

namespace platform::xml::detail {

std::string toString(const xmlChar* text);
NodeType typeOf(const xmlNode* node);
std::string qualifiedName(const xmlNode* node);
std::string localName(const xmlNode* node);

// xml:space of the node or its nearest ancestor that says it.
bool inPreserveScope(const xmlNode* node);
bool isXmlWhite(char c);
std::string trimmedWhite(const std::string& text);

// The DOM `text` of a node in its document's white-space mode.
std::string textOf(const DocState& state, const xmlNode* node);

// Drops the white-space-only text nodes of a freshly parsed tree (preserveWhiteSpace off).
void stripWhiteSpace(xmlNodePtr node, bool preserve);

// Serialises one node as UTF-8 without a declaration (namespaceFree: of a tree that has no
// namespace declarations to escape, see DocState).
std::string serialize(xmlNodePtr node, bool namespaceFree = false);
// The same, appended to out.
void appendSerialized(std::string& out, xmlNodePtr node, bool namespaceFree = false);
// The document as the `xml` property gives it.
std::string documentXml(const DocState& state);
// The document as save writes it.
std::string documentFile(const DocState& state);

// An attribute value as it stands between double quotes: "&", "<", '"', tab, line feed and
// carriage return escaped. With keepNumericAmpersands, an "&#38;" stays as it is (libxml2's own
// form of "&" in the names it read).
std::string escapedAttributeText(std::string_view text, bool keepNumericAmpersands = false);

// Attributes by qualified name.
xmlAttrPtr findAttribute(xmlNodePtr element, const std::string& name);
// A new attribute of the document, not yet on any element; "xml:" names get the XML namespace.
xmlAttrPtr newAttribute(DocState& state, const std::string& name, const std::string& value);
// An attribute's value as literal text, in one text as newText keeps it (libxml2's own setter
// would read entity references in it). Its old texts are freed: no handle can hold an
// attribute's children (the child accessors and XPath give attributes none).
void setAttributeValue(xmlAttrPtr attribute, const std::string& value);

// A new text node of doc, not yet in its tree. A short text (shorter than two pointers, as most
// values of a project file) is kept inside the node, as libxml2's compact parse keeps it: an
// allocation less. A longer one with `interned`, for a document whose dictionary is its own (see
// DocState::selfContained), is kept in that dictionary, each repeated text held once (libxml2
// frees a node's text only when neither holds it). A copy passes the name of the text it copies
// (libxml2 names a text written without escaping otherwise).
xmlNodePtr newText(xmlDocPtr doc, const xmlChar* content, bool interned, const xmlChar* name = nullptr);
// Replaces the content of a text node, freeing the old one as libxml2 would and keeping the new
// one as newText does.
void replaceContent(xmlNodePtr text, const xmlChar* content, bool interned);

// Whether an element has a namespace or declares one (the xml: attributes aside).
bool usesNamespaces(const xmlNode* element);
// A copy for doc (a document with a dictionary of its own) of an element or text and its
// subtree, leaving out the children of the nodes in `emptied`; names are taken from doc's
// dictionary and texts kept as newText keeps them. Nothing for a subtree with a namespace or a
// node other than elements and texts (libxml2's deep copy, which places namespace declarations,
// copies those), and for a document without a dictionary.
xmlNodePtr copySubtree(xmlDocPtr doc, const xmlNode* node, std::span<const xmlNode* const> emptied);

bool isAncestorOrSelf(const xmlNode* candidate, const xmlNode* node);

}  // namespace platform::xml::detail
