#include "platform/xml/detail/Tree.h"

#include "platform/xml/detail/DocumentLimits.h"
#include "platform/xml/detail/XmlWriter.h"

#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>

#include <new>

#include "platform/xml/XmlError.h"
#include "platform/xml/XmlText.h"

namespace platform::xml::detail {

namespace {
const xmlChar* const kXslNamespace = BAD_CAST "http://www.w3.org/1999/XSL/Transform";

bool isXslText(const xmlNode* node) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, kXslNamespace) &&
           xmlStrEqual(node->name, BAD_CAST "text");
}

// xml:space of this element alone: 1 preserve, 0 default, -1 not said.
int ownSpace(const xmlNode* element) {
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        if (!a->ns || !xmlStrEqual(a->ns->prefix, BAD_CAST "xml") || !xmlStrEqual(a->name, BAD_CAST "space")) continue;
        xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
        const int result = xmlStrEqual(value, BAD_CAST "preserve")  ? 1
                           : xmlStrEqual(value, BAD_CAST "default") ? 0
                                                                    : -1;
        xmlFree(value);
        return result;
    }
    return -1;
}

struct Buffer {
    Buffer() : buffer(xmlBufferCreate()) {
        if (!buffer) throw std::bad_alloc();
        // Grown by doubling: libxml2's default grows it by what each write adds, which copies
        // the text written so far again and again in a large document.
        xmlBufferSetAllocationScheme(buffer, XML_BUFFER_ALLOC_DOUBLEIT);
    }
    ~Buffer() { xmlBufferFree(buffer); }
    std::string text() const {
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferPtr buffer;
};

std::string attributeXml(xmlNodePtr attribute) {
    xmlChar* value = xmlNodeGetContent(attribute);
    const std::string text = qualifiedName(attribute) + "=\"" +
                             escapedAttributeText(value ? reinterpret_cast<const char*>(value) : "") + "\"";
    xmlFree(value);
    return text;
}

std::string saveNodes(xmlNodePtr first, int options, bool html, bool namespaceFree = false) {
    Buffer out;
    if (html) {
        xmlOutputBufferPtr output = xmlOutputBufferCreateBuffer(out.buffer, xmlFindCharEncodingHandler("UTF-8"));
        htmlDocContentDumpFormatOutput(output, reinterpret_cast<xmlDocPtr>(first), "UTF-8", 0);
        xmlOutputBufferClose(output);
        return out.text();
    }
    const EscapedNamespaceNames escaped(namespaceFree ? nullptr : first);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(out.buffer, "UTF-8", options);
    if (!save) throw std::bad_alloc();
    if (first->type == XML_DOCUMENT_NODE || first->type == XML_HTML_DOCUMENT_NODE)
        xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(first));
    else xmlSaveTree(save, first);
    xmlSaveClose(save);
    return out.text();
}
}  // namespace

std::string escapedAttributeText(std::string_view text, bool keepNumericAmpersands) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (const char c = text[i]) {
        case '&': out += keepNumericAmpersands && text.substr(i, 5) == "&#38;" ? "&" : "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string toString(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : std::string(); }

NodeType typeOf(const xmlNode* node) {
    if (!node) return NodeType::Invalid;
    switch (node->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CDataSection;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NodeType::Entity;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return NodeType::DocumentFragment;
    case XML_NOTATION_NODE: return NodeType::Notation;
    default: return NodeType::Invalid;
    }
}

std::string localName(const xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        const std::string name = toString(node->name);
        // A name created with a prefix but without a namespace keeps its colon.
        const auto colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_DTD_NODE: return toString(node->name);
    default: return {};
    }
}

std::string qualifiedName(const xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        if (node->ns && node->ns->prefix) return toString(node->ns->prefix) + ":" + toString(node->name);
        return toString(node->name);
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return toString(node->name);
    }
}

bool inPreserveScope(const xmlNode* node) {
    for (const xmlNode* n = node; n; n = n->parent) {
        if (n->type == XML_ATTRIBUTE_NODE) continue;
        if (n->type != XML_ELEMENT_NODE) break;
        const int space = ownSpace(n);
        if (space >= 0) return space == 1;
    }
    return false;
}

bool isXmlWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string trimmedWhite(const std::string& text) {
    std::string::size_type begin = 0, end = text.size();
    while (begin < end && isXmlWhite(text[begin])) ++begin;
    while (end > begin && isXmlWhite(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string textOf(const DocState& state, const xmlNode* node) {
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) {
        const xmlNode* root = xmlDocGetRootElement(reinterpret_cast<const xmlDoc*>(node));
        return root ? textOf(state, root) : std::string();
    }
    std::string text;
    const xmlNode* only = node->children;
    if (node->type == XML_ELEMENT_NODE && (!only || (only == node->last && only->type == XML_TEXT_NODE))) {
        // Most elements hold one text or nothing: its content, without building a copy first.
        if (only) text = toString(only->content);
    } else {
        xmlChar* content = xmlNodeGetContent(node);
        text = toString(content);
        xmlFree(content);
    }
    // A text with no white space at either end reads the same trimmed or not: most texts
    // (numbers, names) need no look at the xml:space of their ancestors.
    if (text.empty() || (!isXmlWhite(text.front()) && !isXmlWhite(text.back()))) return text;
    if (state.preserveWhiteSpace || node->type == XML_ATTRIBUTE_NODE || inPreserveScope(node)) return text;
    return trimmedWhite(text);
}

void stripWhiteSpace(xmlNodePtr node, bool preserve) {
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && !preserve && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            const int space = ownSpace(child);
            const bool keep = space == 1 || (space == -1 && preserve) || isXslText(child);
            stripWhiteSpace(child, keep);
        }
        child = next;
    }
}

std::string serialize(xmlNodePtr node, bool namespaceFree) {
    std::string text;
    appendSerialized(text, node, namespaceFree);
    return text;
}

void appendSerialized(std::string& out, xmlNodePtr node, bool namespaceFree) {
    if (node->type == XML_ATTRIBUTE_NODE) out += attributeXml(node);
    else if (!appendNodeXml(out, node)) out += saveNodes(node, XML_SAVE_NO_DECL, false, namespaceFree);
}

namespace {
// The top-level nodes, each and a line feed.
void appendTopLevel(std::string& out, const DocState& state) {
    for (xmlNodePtr child = state.doc->children; child; child = child->next) {
        appendSerialized(out, child, state.namespaceFree);
        out += '\n';
    }
}
}  // namespace

std::string documentXml(const DocState& state) {
    std::string text;
    if (state.hasDeclaration) text = "<?xml version=\"1.0\"?>\n";
    appendTopLevel(text, state);
    return text;
}

std::string documentFile(const DocState& state) {
    if (state.doc->type == XML_HTML_DOCUMENT_NODE) return saveNodes(reinterpret_cast<xmlNodePtr>(state.doc), 0, true);
    std::string text;
    if (!state.hasDeclaration) {
        appendTopLevel(text, state);
        return text;
    }
    // The declaration names the encoding actually written.
    if (appendDocumentXml(text, state.doc, "UTF-8")) return text;
    const xmlChar* declared = state.doc->encoding;
    state.doc->encoding = BAD_CAST "UTF-8";
    try {
        text = saveNodes(reinterpret_cast<xmlNodePtr>(state.doc), 0, false, state.namespaceFree);
    } catch (...) {
        state.doc->encoding = declared;
        throw;
    }
    state.doc->encoding = declared;
    return text;
}

xmlNodePtr newText(xmlDocPtr doc, const xmlChar* content, bool interned, const xmlChar* name) {
    const bool inDictionary = interned && doc && doc->dict && content;
    xmlNodePtr text = xmlNewDocText(doc, inDictionary ? nullptr : content);
    if (!text) throw std::bad_alloc();
    if (inDictionary) {
        text->content = const_cast<xmlChar*>(xmlDictLookup(doc->dict, content, -1));
        if (!text->content) {
            xmlFreeNode(text);
            throw std::bad_alloc();
        }
    }
    if (name) text->name = name;
    return text;
}

xmlAttrPtr findAttribute(xmlNodePtr element, const std::string& name) {
    if (!element || element->type != XML_ELEMENT_NODE) return nullptr;
    for (xmlAttrPtr a = element->properties; a; a = a->next)
        if (qualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) return a;
    return nullptr;
}

xmlAttrPtr newAttribute(DocState& state, const std::string& name, const std::string& value) {
    if (name.empty() || xmlValidateQName(BAD_CAST name.c_str(), 0) != 0)
        throw XmlError("The name \"" + name + "\" is not a valid attribute name", errors::InvalidArgument);
    xmlAttrPtr attribute;
    if (name.rfind("xml:", 0) == 0) {
        xmlNsPtr ns = xmlSearchNs(state.doc, reinterpret_cast<xmlNodePtr>(state.doc), BAD_CAST "xml");
        attribute = xmlNewDocProp(state.doc, BAD_CAST name.c_str() + 4, nullptr);
        if (attribute) attribute->ns = ns;
    } else {
        attribute = xmlNewDocProp(state.doc, BAD_CAST name.c_str(), nullptr);
    }
    if (!attribute) throw std::bad_alloc();
    if (!value.empty()) {
        xmlNodePtr text = xmlNewDocText(state.doc, BAD_CAST storableText(value).c_str());
        attribute->children = attribute->last = text;
        text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    }
    state.park(reinterpret_cast<xmlNodePtr>(attribute));
    return attribute;
}

bool isAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) {
    for (const xmlNode* n = node; n; n = n->parent)
        if (n == candidate) return true;
    return false;
}

}  // namespace platform::xml::detail
