/*
 * Works directly on libxml2 trees: reads names and text from nodes, strips blank texts, writes
 * nodes and documents as XML, and creates or copies nodes. Single nodes are written through
 * appendSerialized, which tries appendNodeXml and falls back on libxml2's writer in saveNodes. A
 * copy runs from copySubtree through copyNode, with names from CopiedNames and texts from newText.
 * The content of a text made here lies inside its node, in the document's dictionary or on the
 * heap; storeContent picks the place and replaceContent must recognise it again before freeing.
 * Reading and stripping both take xml:space from ownSpace.
 */
#include "platform/xml/detail/Tree.h"

#include "platform/xml/detail/DocumentLimits.h"
#include "platform/xml/detail/XmlWriter.h"

#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/xml/XmlError.h"
#include "platform/xml/XmlText.h"

namespace platform::xml::detail {

namespace {
const xmlChar* const kXslNamespace = BAD_CAST "http://www.w3.org/1999/XSL/Transform";

// Matches by namespace URI, so the prefix a style sheet has chosen does not matter.
// stripWhiteSpace uses it to keep blank texts directly inside such an element.
bool isXslText(const xmlNode* node) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, kXslNamespace) &&
           xmlStrEqual(node->name, BAD_CAST "text");
}

// xml:space of this element alone: 1 preserve, 0 default, -1 not said.
int ownSpace(const xmlNode* element) {
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        if (!a->ns || !xmlStrEqual(a->ns->prefix, BAD_CAST "xml") || !xmlStrEqual(a->name, BAD_CAST "space")) continue;
        // The value is a fresh copy that has to be freed here, and null for an attribute without
        // content. xmlStrEqual takes null as unequal to either word, so an empty or unknown value
        // counts as -1.
        xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
        const int result = xmlStrEqual(value, BAD_CAST "preserve")  ? 1
                           : xmlStrEqual(value, BAD_CAST "default") ? 0
                                                                    : -1;
        xmlFree(value);
        return result;
    }
    return -1;
}

// Owns a libxml2 buffer for the length of one save, so that it is freed also when the save throws.
// text() copies by length and leaves the buffer as it is.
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

// An attribute node is written here as name="value", with entity references in its value already
// resolved by xmlNodeGetContent and the result escaped anew.
std::string attributeXml(xmlNodePtr attribute) {
    xmlChar* value = xmlNodeGetContent(attribute);
    const std::string text = qualifiedName(attribute) + "=\"" +
                             escapedAttributeText(value ? reinterpret_cast<const char*>(value) : "") + "\"";
    xmlFree(value);
    return text;
}

// With html set, first must be a document, as it is cast to one unasked. Otherwise documents and
// single nodes go to different libxml2 calls, chosen by the type of first.
std::string saveNodes(xmlNodePtr first, int options, bool html, bool namespaceFree = false) {
    Buffer out;
    if (html) {
        xmlOutputBufferPtr output = xmlOutputBufferCreateBuffer(out.buffer, xmlFindCharEncodingHandler("UTF-8"));
        htmlDocContentDumpFormatOutput(output, reinterpret_cast<xmlDocPtr>(first), "UTF-8", 0);
        // Closing flushes what the output still holds into out.buffer and frees the output, so the
        // text can be read only after it.
        xmlOutputBufferClose(output);
        return out.text();
    }
    // This object has to stay in scope until the save is closed. It gets null instead of the node
    // when the caller says that the tree is free of namespaces.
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

// Tab, line feed and carriage return become character references because a parser turns them into
// spaces when it normalises a literal attribute value. With keepNumericAmpersands, an ampersand
// that already begins the reference for character 38 is left alone: the five characters &#38; come
// out unchanged, while without the flag they become &amp;#38;.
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

// Folds libxml2's finer types into the DOM's: HTML and XML documents are both Document, and both
// entity kinds are Entity. Null and types without a DOM counterpart, such as element declarations,
// give Invalid.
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
        // libxml2 keeps the prefix on the namespace, so it is put back in front here. A name
        // without a namespace is returned as stored: one stored as "a:b" gives "a:b" here and "b"
        // from localName.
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
        // The nearest element that says anything decides: 1 or 0 ends the walk, -1 goes on to the
        // parent. A "default" inside a "preserve" therefore counts as default.
        const int space = ownSpace(n);
        if (space >= 0) return space == 1;
    }
    return false;
}

bool isXmlWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only the four XML white space characters are cut, so a no-break space stays. A text of nothing
// but white space ends with begin equal to end and gives an empty string.
std::string trimmedWhite(const std::string& text) {
    std::string::size_type begin = 0, end = text.size();
    while (begin < end && isXmlWhite(text[begin])) ++begin;
    while (end > begin && isXmlWhite(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A document reads as its root element, and as empty without one. Other nodes give their content,
// trimmed at both ends unless white space is to be kept; the checks run from cheap to costly, with
// the walk up the ancestors last.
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

// The flag preserve speaks for the direct children of node; each child element works out its own
// before the recursion. Only plain texts are removed, so a blank CDATA section stays.
void stripWhiteSpace(xmlNodePtr node, bool preserve) {
    xmlNodePtr child = node->children;
    while (child) {
        // Taken before the child may be freed, as its next pointer is gone afterwards.
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && !preserve && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            const int space = ownSpace(child);
            // The element's own word beats the inherited one. Under preserve = true, a child with
            // xml:space="default" gets space 0 and keep false, while one that says nothing gets -1
            // and keep true.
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

// Appends to out without clearing it. The fallback writes the whole node, so appendNodeXml must
// leave out as it was when it returns false, or part of the node would appear twice.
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

// The declaration names no encoding here, unlike the one documentFile writes. Each top-level node,
// the last one included, ends with a line feed.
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
    // The field is lent a string literal for the save and gets its old pointer back on both ways
    // out. Left in place, the literal would be handed to the deallocator when the document is
    // freed, and the document would have lost its declared encoding.
    const xmlChar* declared = state.doc->encoding;
    state.doc->encoding = BAD_CAST "UTF-8";
    try {
        // Assigned rather than appended, so whatever appendDocumentXml may have put into text
        // before it declined is dropped.
        text = saveNodes(reinterpret_cast<xmlNodePtr>(state.doc), 0, false, state.namespaceFree);
    } catch (...) {
        state.doc->encoding = declared;
        throw;
    }
    state.doc->encoding = declared;
    return text;
}

namespace {

// Where a text shorter than two pointers is kept inside its own node, as libxml2's compact parse
// keeps it: the `properties` and `nsDef` fields, which a text does not use. libxml2 tells such a
// text by its address wherever it changes, copies or frees one.
static_assert(offsetof(xmlNode, nsDef) == offsetof(xmlNode, properties) + sizeof(void*));
// Counts the closing zero too: with 8-byte pointers the room is 16 bytes, so a text of up to 15
// bytes fits.
constexpr std::size_t kInsideRoom = 2 * sizeof(void*);

// The address has to be exactly that of the properties field, as this is what libxml2 compares
// content with to see that there is nothing to free.
xmlChar* insideRoom(xmlNodePtr text) {
    return reinterpret_cast<xmlChar*>(reinterpret_cast<unsigned char*>(text) + offsetof(xmlNode, properties));
}

// Gives a text node, which holds no content, its content: inside the node when it is short,
// else in the document's dictionary (interned) or in a copy of its own.
void storeContent(xmlNodePtr text, const xmlChar* content, bool interned) {
    // Clears the room before anything is read from content, so content must not point into this
    // same node. Clearing also leaves both fields null when the new text is stored elsewhere.
    text->content = nullptr;
    text->properties = nullptr;
    text->nsDef = nullptr;
    if (!content) return;
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(content));
    if (length < kInsideRoom) {
        xmlChar* inside = insideRoom(text);
        std::memcpy(inside, content, length + 1);
        text->content = inside;
        return;
    }
    const xmlDocPtr doc = text->doc;
    // An interned text belongs to the dictionary and is shared by equal texts, so it must not be
    // changed in place or freed with the node. The other branch gives the node a heap copy of its
    // own.
    text->content = interned && doc && doc->dict
                        ? const_cast<xmlChar*>(xmlDictLookup(doc->dict, content, static_cast<int>(length)))
                        : xmlStrndup(content, static_cast<int>(length));
    if (!text->content) throw std::bad_alloc();
}

// Element and attribute names of a copy in the target document's dictionary, by the source's
// name: a subtree has few names, each looked up once. A name the dictionary holds already (a copy
// within the document) is taken as it is. Valid while the source is unchanged.
class CopiedNames {
public:
    explicit CopiedNames(xmlDictPtr dict) : dict_(dict) {}
    xmlChar* operator()(const xmlChar* name) {
        // Until the table exists, a name the dictionary owns is returned without being stored.
        // After the first foreign name, names go through the table instead; one that the
        // dictionary owns still comes back as the same pointer, since lookups are interned.
        if (!slots_) {
            if (xmlDictOwns(dict_, name) == 1) return const_cast<xmlChar*>(name);
            slots_ = std::make_unique<Slots>();
        }
        // Open addressing from the address's Fibonacci hash; a name that finds no slot free (a
        // subtree of very many names) is looked up each time.
        const std::uint64_t at = reinterpret_cast<std::uintptr_t>(name);
        // Shifting 64 bits by 57 leaves 7, an index from 0 to 127 for the 128 slots. The shift has
        // to change with the size of the table.
        std::size_t i = (at * 0x9E3779B97F4A7C15ull) >> 57;
        for (std::size_t probes = 0; probes < kProbes; ++probes, i = (i + 1) % slots_->size()) {
            Slot& slot = (*slots_)[i];
            // Slots are keyed by address, not by spelling. Equal names at two addresses take two
            // slots, but both lead to the one pointer in the dictionary.
            if (slot.from == name) return const_cast<xmlChar*>(slot.to);
            if (!slot.from) {
                slot = {name, lookUp(name)};
                return const_cast<xmlChar*>(slot.to);
            }
        }
        return const_cast<xmlChar*>(lookUp(name));
    }

private:
    struct Slot {
        const xmlChar* from = nullptr;
        const xmlChar* to = nullptr;
    };
    using Slots = std::array<Slot, 128>;
    static constexpr std::size_t kProbes = 16;

    const xmlChar* lookUp(const xmlChar* name) const {
        const xmlChar* to = xmlDictLookup(dict_, name, -1);
        if (!to) throw std::bad_alloc();
        return to;
    }

    xmlDictPtr dict_;
    // Made at the first name the dictionary does not hold: a copy from another document.
    std::unique_ptr<Slots> slots_;
};

// Links by hand because xmlAddChild would merge a text into a text before it and free the added
// node. The child must be new or unlinked, with a null next pointer, since its old place is not
// repaired.
void appendLinked(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->prev = parent->last;
    if (parent->last) parent->last->next = child;
    else parent->children = child;
    parent->last = child;
}

// Whether an attribute copies as a plain name and texts: no namespace, not an ID, texts only.
bool copiesPlainly(const xmlAttr* attribute) {
    if (attribute->ns || attribute->atype == XML_ATTRIBUTE_ID) return false;
    for (const xmlNode* t = attribute->children; t; t = t->next)
        if (t->type != XML_TEXT_NODE) return false;
    return true;
}

// The attributes of element, copied onto copy in their order. A plain one gets its name from
// `names` and its texts as newText keeps them; the others (the xml: ones) are copied by
// libxml2, which gives them their namespace in the target.
void copyAttributes(xmlNodePtr copy, const xmlNode* element, CopiedNames& names) {
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (copiesPlainly(a)) {
            // Takes the name pointer as it is, without a copy, which is right only because the
            // name lies in the target's dictionary. The call also links the attribute at the end
            // of copy's list, so no linking follows here.
            xmlAttrPtr attribute = xmlNewNsPropEatName(copy, nullptr, names(a->name), nullptr);
            if (!attribute) throw std::bad_alloc();
            for (const xmlNode* t = a->children; t; t = t->next)
                appendLinked(reinterpret_cast<xmlNodePtr>(attribute), newText(copy->doc, t->content, true, t->name));
            continue;
        }
        // xmlCopyProp returns the attribute without entering it in copy's list, so it is linked at
        // the end below. That keeps the source's order among plain and other attributes.
        xmlAttrPtr attribute = xmlCopyProp(copy, const_cast<xmlAttrPtr>(a));
        if (!attribute) throw std::bad_alloc();
        if (!copy->properties) {
            copy->properties = attribute;
            continue;
        }
        xmlAttrPtr last = copy->properties;
        while (last->next) last = last->next;
        last->next = attribute;
        attribute->prev = last;
    }
}

// Returns null when the subtree holds anything but texts and elements without namespaces, for
// example a comment deep inside; what was built so far is freed first. An element listed in
// emptied, compared by address, is copied with its attributes but without its children.
xmlNodePtr copyNode(xmlDocPtr doc, const xmlNode* node, std::span<const xmlNode* const> emptied,
                    CopiedNames& names) {
    if (node->type == XML_TEXT_NODE) return newText(doc, node->content, true, node->name);
    if (node->type != XML_ELEMENT_NODE || usesNamespaces(node)) return nullptr;
    xmlNodePtr copy = xmlNewDocNodeEatName(doc, nullptr, names(node->name), nullptr);
    if (!copy) throw std::bad_alloc();
    try {
        copy->line = node->line;
        copyAttributes(copy, node, names);
        if (std::find(emptied.begin(), emptied.end(), node) != emptied.end()) return copy;
        for (const xmlNode* child = node->children; child; child = child->next) {
            xmlNodePtr c = copyNode(doc, child, emptied, names);
            if (!c) {
                // Frees the children linked so far along with the element. The child that could
                // not be copied has already cleaned up after itself.
                xmlFreeNode(copy);
                return nullptr;
            }
            appendLinked(copy, c);
        }
    } catch (...) {
        xmlFreeNode(copy);
        throw;
    }
    return copy;
}

}  // namespace

// Returns a text without a parent, owned by the caller. The document is set before the content is
// stored, because storeContent finds the dictionary through it.
xmlNodePtr newText(xmlDocPtr doc, const xmlChar* content, bool interned, const xmlChar* name) {
    xmlNodePtr text = xmlNewDocText(doc, nullptr);
    if (!text) throw std::bad_alloc();
    try {
        storeContent(text, content, interned);
    } catch (...) {
        xmlFreeNode(text);
        throw;
    }
    // The pointer itself is kept, not a copy: libxml2 tells a text that is written unescaped from
    // an ordinary one by the address of its name.
    if (name) text->name = name;
    return text;
}

// The old content is released before the new one is read, so content must not point into the
// text's present content.
void replaceContent(xmlNodePtr text, const xmlChar* content, bool interned) {
    xmlChar* old = text->content;
    // Only a heap copy may be freed. Content inside the node is part of the node's own memory, and
    // interned content belongs to the dictionary.
    const bool owned = old && old != insideRoom(text) &&
                       !(text->doc && text->doc->dict && xmlDictOwns(text->doc->dict, old));
    text->content = nullptr;
    if (owned) xmlFree(old);
    storeContent(text, content, interned);
}

// Looks at this element and its attributes, not at its descendants; copyNode asks again for each
// element. Attributes of the xml namespace do not count, since that namespace is predefined and
// needs no declaration.
bool usesNamespaces(const xmlNode* element) {
    if (element->ns || element->nsDef) return true;
    for (const xmlAttr* a = element->properties; a; a = a->next)
        if (a->ns && !(a->ns->prefix && xmlStrEqual(a->ns->prefix, BAD_CAST "xml") &&
                       xmlStrEqual(a->ns->href, XML_XML_NAMESPACE)))
            return true;
    return false;
}

// Without a dictionary there is no place for the names to live, so the answer is null, as it is
// for a subtree copyNode cannot copy. The copy has no parent, and the caller owns it.
xmlNodePtr copySubtree(xmlDocPtr doc, const xmlNode* node, std::span<const xmlNode* const> emptied) {
    if (!doc->dict) return nullptr;
    CopiedNames names(doc->dict);
    return copyNode(doc, node, emptied, names);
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
    // The xml prefix becomes a real namespace: "xml:space" is stored as "space" with the xml
    // namespace, which is how ownSpace finds it. Other prefixed names keep their colon and get no
    // namespace.
    if (name.rfind("xml:", 0) == 0) {
        xmlNsPtr ns = xmlSearchNs(state.doc, reinterpret_cast<xmlNodePtr>(state.doc), BAD_CAST "xml");
        attribute = xmlNewDocProp(state.doc, BAD_CAST name.c_str() + 4, nullptr);
        if (attribute) attribute->ns = ns;
    } else {
        attribute = xmlNewDocProp(state.doc, BAD_CAST name.c_str(), nullptr);
    }
    if (!attribute) throw std::bad_alloc();
    // Parked before the value is set, so that the attribute already has an owner if storing the
    // value throws.
    state.park(reinterpret_cast<xmlNodePtr>(attribute));
    setAttributeValue(attribute, value);
    return attribute;
}

// Frees the old value's nodes and puts a single text in their place. An empty value leaves the
// attribute without children.
void setAttributeValue(xmlAttrPtr attribute, const std::string& value) {
    xmlFreeNodeList(attribute->children);
    attribute->children = attribute->last = nullptr;
    if (value.empty()) return;
    // The string from storableText lives until the end of this statement, which is long enough
    // because newText copies the characters.
    xmlNodePtr text = newText(attribute->doc, BAD_CAST storableText(value).c_str(), false);
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    attribute->children = attribute->last = text;
}

// A node counts as its own ancestor here. The walk follows parent pointers to the top, and a null
// node gives false.
bool isAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) {
    for (const xmlNode* n = node; n; n = n->parent)
        if (n == candidate) return true;
    return false;
}

}  // namespace platform::xml::detail
