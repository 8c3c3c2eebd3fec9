#pragma once
// Reading and changing libxml2 nodes the way the DOM layer needs it (internal to the layer).
#include <libxml/tree.h>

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

// A new text node of doc, not yet in its tree. With `interned`, for a document whose dictionary
// is its own (see DocState::selfContained), the text is kept in that dictionary: a tree of many
// texts then costs one allocation a text less, and each repeated text is held once (libxml2
// frees a node's text only when the dictionary does not hold it). A copy passes the name of the
// text it copies (libxml2 names a text written without escaping otherwise).
xmlNodePtr newText(xmlDocPtr doc, const xmlChar* content, bool interned, const xmlChar* name = nullptr);

bool isAncestorOrSelf(const xmlNode* candidate, const xmlNode* node);

}  // namespace platform::xml::detail
