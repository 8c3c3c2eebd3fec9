/*
 * Loads, builds, copies and saves a libxml2 tree that is owned by a DocState. A load builds a new
 * state and adopt swaps it in, so the tree of the old state is not edited. The preserveWhiteSpace
 * setting lives in the state and has to be carried across each swap. Nodes made here are parked in
 * the state, which frees them unless they are linked into a tree. Loads that fail to read or parse
 * report through parseError_, while saving and creating throw.
 */
#include "platform/xml/Document.h"

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/ReplaceFile.h"
#include "platform/system/ScratchFile.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/DocumentLimits.h"
#include "platform/xml/detail/Library.h"
#include "platform/xml/detail/Tree.h"

namespace platform::xml {

using namespace detail;

namespace {

// The text of line `line` (from 1) of the source, for parseError.srcText.
std::string sourceLine(const std::string& bytes, int line, int& lineStart) {
    lineStart = 0;
    if (line < 1) return {};
    std::string::size_type start = 0;
    for (int i = 1; i < line; ++i) {
        start = bytes.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    lineStart = static_cast<int>(start);
    auto end = bytes.find('\n', start);
    std::string text = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // In a file with CR LF line ends the CR is still attached here.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// Writes bytes to path through a temporary file in the same folder, so that the old file
// stays whole until the new one is complete.
void writeReplacing(const std::string& path, const std::string& bytes) {
    if (const int error = platform::system::replaceFileContent(path, bytes); error != 0) {
        throw XmlError("The file " + path + " could not be written: " + std::strerror(error));
    }
}

// Whether text holds XML characters only (what the parser accepts back from the serialiser).
bool isXmlCharacters(const xmlChar* text) {
    if (!text) return true;
    for (const xmlChar* p = text; *p;) {
        // ASCII is settled without the decoder: below 0x20 only tab, line feed and carriage return
        // are XML characters.
        if (*p < 0x80) {
            if (*p < 0x20 && *p != 0x9 && *p != 0xA && *p != 0xD) return false;
            ++p;
            continue;
        }
        // Goes in as the most bytes the decoder may use and comes back as the number it did use.
        // For E2 82 AC it returns 0x20AC with length 3, and p moves on by 3.
        int length = 4;
        const int c = xmlGetUTF8Char(p, &length);
        if (c < 0 || length <= 0) return false;
        if (!isXmlCharacter(static_cast<char32_t>(c))) return false;
        p += length;
    }
    return true;
}

// When text is parsed, a colon splits a name into prefix and local part, so a name holding one
// would not load again as the same plain name.
bool isPlainName(const xmlChar* name) { return name && !std::strchr(reinterpret_cast<const char*>(name), ':'); }

// Whether the nodes from first on (and their subtrees, but the children of the nodes in
// `emptied`) copy as their text would load again: see loadCopyOf.
bool copiesAsText(const xmlNode* first, const std::vector<const xmlNode*>& emptied) {
    for (const xmlNode* node = first; node; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
            // Neighbouring texts "ab" and "cd" would be written as "abcd" and load as one node,
            // and an empty text would not load at all. Both change the tree, so both refuse the
            // copy.
            if ((node->prev && node->prev->type == XML_TEXT_NODE) || !node->content || !*node->content ||
                !isXmlCharacters(node->content))
                return false;
            break;
        case XML_ELEMENT_NODE:
            if (node->ns || node->nsDef || !isPlainName(node->name)) return false;
            for (const xmlAttr* a = node->properties; a; a = a->next) {
                if (!isPlainName(a->name)) return false;
                // xml:space and the other xml: attributes are the one namespace allowed.
                if (a->ns && !(a->ns->prefix && xmlStrEqual(a->ns->prefix, BAD_CAST "xml") &&
                               xmlStrEqual(a->ns->href, XML_XML_NAMESPACE)))
                    return false;
                // An attribute keeps its value as child nodes. An entity reference among them is
                // not a text node and refuses the copy.
                for (const xmlNode* t = a->children; t; t = t->next)
                    if (t->type != XML_TEXT_NODE || !isXmlCharacters(t->content)) return false;
            }
            // Siblings are handled by the loop and depth by recursion. The children of an emptied
            // element are not checked, because they are left out of the copy: a comment below it
            // does not refuse the tree, one beside it does.
            if (std::find(emptied.begin(), emptied.end(), node) == emptied.end() &&
                !copiesAsText(node->children, emptied))
                return false;
            break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Document> Document::create() {
    std::shared_ptr<Document> document(new Document());
    // Set here and not in the constructor, where no shared_ptr holds the object yet. The state
    // keeps only a weak reference, so it does not keep the document alive.
    document->state_->owner = document;
    return document;
}

Document::Document() : state_(DocState::createEmpty()) {}

Document::~Document() = default;

bool Document::preserveWhiteSpace() const noexcept { return state_->preserveWhiteSpace; }

void Document::setPreserveWhiteSpace(bool value) { state_->preserveWhiteSpace = value; }

void Document::reset() {
    // Read before the state is replaced, because the setting goes with the old state.
    const bool preserve = state_->preserveWhiteSpace;
    state_ = DocState::createEmpty();
    state_->owner = weak_from_this();
    state_->preserveWhiteSpace = preserve;
    parseError_ = ParseError();
}

void Document::adopt(std::shared_ptr<DocState> state) {
    state->owner = weak_from_this();
    // The incoming state takes the setting of the outgoing one, so this has to come before the
    // move.
    state->preserveWhiteSpace = state_->preserveWhiteSpace;
    state_ = std::move(state);
    parseError_ = ParseError();
}

bool Document::Load(const std::string& path) {
    reset();
    // Set after reset, which clears the error report. Once parse runs, it puts the local path here
    // instead.
    parseError_.url = path;
    const std::string local = localPathOf(path);
    if (local.empty()) {
        parseError_.errorCode = XML_IO_NETWORK_ATTEMPT;
        parseError_.reason = "Only local files can be loaded: " + path + "\r\n";
        return false;
    }
    std::string bytes;
    if (!readFile(local, bytes)) {
        parseError_.errorCode = XML_IO_LOAD_ERROR;
        parseError_.reason = "The file could not be opened: " + path + "\r\n";
        return false;
    }
    return parse(bytes, local, false);
}

bool Document::loadXML(const std::string& text) {
    reset();
    return parse(text, {}, true);
}

bool Document::loadCopyOf(const Document& source, const std::vector<Node>& emptied) {
    const xmlDocPtr from = source.state_->doc;
    std::vector<const xmlNode*> left;
    // Empty handles and nodes of other trees are dropped, as they name nothing in the source. The
    // rest are compared by address.
    for (const Node& node : emptied)
        if (node && node.state() == source.state_) left.push_back(node.raw());
    // The tests for unsuitable trees come before this document is touched. The type test also
    // turns away an HTML tree, which has a document type of its own.
    if (from->type != XML_DOCUMENT_NODE || from->intSubset || from->extSubset || !xmlDocGetRootElement(from) ||
        !copiesAsText(from->children, left))
        return false;
    // What a load of the text gives: version 1.0, no URL, the UTF-8 the text is read as, a
    // declaration without standalone exactly when the text begins with one, and a dictionary of
    // the names, as the parser keeps them.
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) throw std::bad_alloc();
    // From here the state owns doc, so the throw and the early return below free the tree with it.
    const std::shared_ptr<DocState> copied = std::make_shared<DocState>(doc);
    doc->dict = xmlDictCreate();
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    if (!doc->dict || !doc->encoding) throw std::bad_alloc();
    // In libxml2, -1 means no declaration and -2 a declaration without standalone. parse relies on
    // the same -1 to set hasDeclaration.
    doc->standalone = source.state_->hasDeclaration ? -2 : -1;
    for (const xmlNode* top = from->children; top; top = top->next) {
        xmlNodePtr node = copySubtree(doc, top, left);
        if (!node) return false;  // not after the check above; the copy goes with its state
        // Appended by hand to the document's child list: the first copy becomes both children and
        // last, and each later one goes behind last, which keeps the source's order.
        node->parent = reinterpret_cast<xmlNodePtr>(doc);
        node->prev = doc->last;
        if (doc->last) doc->last->next = node;
        else doc->children = node;
        doc->last = node;
    }
    copied->hasDeclaration = source.state_->hasDeclaration;
    copied->selfContained = true;
    // Holds because copiesAsText let no namespace through but the xml: one. createNode and
    // importNode clear the flag when they may bring one in.
    copied->namespaceFree = true;
    // Done only when the copy is complete. Nothing below reads source, so a document can also load
    // a copy of itself.
    reset();
    if (!state_->preserveWhiteSpace) stripWhiteSpace(reinterpret_cast<xmlNodePtr>(doc), false);
    adopt(copied);
    return true;
}

bool Document::parse(const std::string& bytes, const std::string& url, bool fromText) {
    // Created before the parser, since the parser's errors are read from it after the parser is
    // freed.
    ErrorCapture capture;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) throw std::bad_alloc();
    // Text handed over as a string is UTF-8 whatever its declaration says. Texts shorter than
    // two pointers (most values of a project file) are kept inside their nodes: an allocation a
    // text less, and a smaller tree to read and free (libxml2 tells such a text by its address
    // when it changes or frees one).
    const int options = kSafeParseOptions | XML_PARSE_COMPACT | (fromText ? XML_PARSE_IGNORE_ENC : 0);
    // A file is given no encoding, so libxml2 works it out from the byte order mark or the
    // declaration.
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()),
                                      url.empty() ? nullptr : url.c_str(), fromText ? "UTF-8" : nullptr, options);
    xmlFreeParserCtxt(parser);

    if (doc) {
        // A non-empty refusal is the message to report. No DocState owns the tree yet, so it has
        // to be freed here.
        if (const std::string refusal = refusalOf(doc, bytes.size()); !refusal.empty()) {
            xmlFreeDoc(doc);
            parseError_.errorCode = XML_ERR_ENTITY_LOOP;
            parseError_.reason = refusal + "\r\n";
            parseError_.url = url;
            return false;
        }
    }
    // xmlValidateDocument fails a document without a DTD, so validation runs only when the
    // internal subset declares something. A bare <!DOCTYPE a> has no children there and loads
    // unvalidated.
    if (doc && validateOnParse_ && doc->intSubset && doc->intSubset->children) {
        xmlValidCtxtPtr valid = xmlNewValidCtxt();
        const bool isValid = valid && xmlValidateDocument(valid, doc) == 1;
        xmlFreeValidCtxt(valid);
        if (!isValid) {
            // Clearing doc sends an invalid document through the same error report as a malformed
            // one.
            xmlFreeDoc(doc);
            doc = nullptr;
        }
    }
    if (!doc) {
        parseError_.errorCode = capture.hasError() ? capture.code() : XML_ERR_INTERNAL_ERROR;
        // An errorCode of 0 means success to callers, so a failed load must not leave it at 0.
        if (parseError_.errorCode == 0) parseError_.errorCode = XML_ERR_INTERNAL_ERROR;
        parseError_.reason =
            (capture.hasError() ? capture.firstMessage() : "The document could not be parsed") + "\r\n";
        parseError_.Line = capture.line();
        parseError_.linepos = capture.column();
        int lineStart = 0;
        parseError_.srcText = sourceLine(bytes, parseError_.Line, lineStart);
        // linepos counts from 1 and filepos from 0: with the line starting at 4 and linepos 3,
        // filepos is 4 + 2 = 6. A column of 0 gives the start of the line, and an unknown line
        // gives 0.
        parseError_.filepos = parseError_.Line > 0 ? lineStart + std::max(parseError_.linepos - 1, 0) : 0;
        parseError_.url = url;
        return false;
    }

    auto state = std::make_shared<DocState>(doc);
    // libxml2 records standalone -1 exactly when the text had no declaration.
    state->hasDeclaration = doc->standalone != -1;
    // state_ is still the state made by reset, and the caller's setting is read from there. The
    // new state receives it only in adopt.
    if (!state_->preserveWhiteSpace) stripWhiteSpace(reinterpret_cast<xmlNodePtr>(doc), false);
    adopt(std::move(state));
    // Has to follow adopt, which clears the whole report.
    parseError_.url = url;
    return true;
}

void Document::save(const std::string& path) const {
    const std::string local = localPathOf(path);
    if (local.empty()) throw XmlError("Documents can only be saved to local files: " + path, errors::InvalidArgument);
    // The whole text is built before the file is touched, so a failure while building it leaves
    // the old file alone.
    writeReplacing(local, documentFile(*state_));
}

void Document::saveScratch(const std::string& path) const {
    const std::string local = localPathOf(path);
    if (local.empty()) throw XmlError("Documents can only be saved to local files: " + path, errors::InvalidArgument);
    if (const int error = platform::system::writeScratchFile(local, documentFile(*state_)); error != 0)
        throw XmlError("The file " + local + " could not be written: " + std::strerror(error));
}

std::string Document::xml() const { return documentXml(*state_); }

// The cast works because a libxml2 document begins with the same fields as a node, and its type
// field tells them apart.
Node Document::node() const { return Node(state_, reinterpret_cast<xmlNodePtr>(state_->doc)); }

Node Document::documentElement() const {
    xmlNodePtr root = xmlDocGetRootElement(state_->doc);
    return root ? Node(state_, root) : Node();
}

Node Document::createElement(const std::string& name) { return createNode(NodeType::Element, name); }

Node Document::createAttribute(const std::string& name) { return createNode(NodeType::Attribute, name); }

Node Document::createTextNode(const std::string& text) {
    Node node = createNode(NodeType::Text, {});
    node.setText(text);
    return node;
}

Node Document::importNode(const Node& node) {
    if (!node) throw XmlError("Object required: the node is nothing", errors::InvalidArgument);
    const xmlElementType type = node.raw()->type;
    if (type != XML_ELEMENT_NODE && type != XML_TEXT_NODE)
        throw XmlError("Only elements and texts are copied into a document", errors::InvalidArgument);
    // Into a tree of its own, a subtree without namespaces is copied with its texts in the
    // dictionary (the same tree, fewer allocations).
    xmlNodePtr copy = state_->selfContained ? copySubtree(state_->doc, node.raw(), {}) : nullptr;
    // Reached when the tree is not self-contained or copySubtree gave nothing. The 1 asks libxml2
    // for a deep copy with attributes and namespaces, so the tree can no longer count as namespace
    // free.
    if (!copy) {
        copy = xmlDocCopyNode(node.raw(), state_->doc, 1);
        if (!copy) throw std::bad_alloc();
        state_->namespaceFree = false;
    }
    // The copy hangs on no tree, so freeing the document would miss it; parked, it is freed by the
    // state.
    state_->park(copy);
    return Node(state_, copy);
}

Node Document::createNode(NodeType type, const std::string& name, const std::string& namespaceURI) {
    DocState& state = *state_;
    xmlNodePtr node = nullptr;
    switch (type) {
    case NodeType::Element: {
        // xmlValidateQName returns 0 for a valid name, and its own 0 argument allows no
        // surrounding spaces. One colon may stand inside: "a:b" passes, "a:b:c" does not.
        if (name.empty() || xmlValidateQName(BAD_CAST name.c_str(), 0) != 0)
            throw XmlError("The name \"" + name + "\" is not a valid element name", errors::InvalidArgument);
        // Without a namespace the name is kept whole, so "a:b" stays the element's name and no
        // prefix is looked up.
        if (namespaceURI.empty()) {
            node = xmlNewDocNode(state.doc, nullptr, BAD_CAST name.c_str(), nullptr);
            if (!node) throw std::bad_alloc();
        } else {
            // "xsl:if" splits at 3 into prefix "xsl" and local name "if". A name without a colon
            // makes the URI the element's default namespace.
            const auto colon = name.find(':');
            const std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
            const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
            // The element comes first without a namespace, because the declaration is stored on
            // the element itself and xmlSetNs then points to it.
            node = xmlNewDocNode(state.doc, nullptr, BAD_CAST local.c_str(), nullptr);
            if (!node) throw std::bad_alloc();
            xmlNsPtr ns =
                xmlNewNs(node, BAD_CAST namespaceURI.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
            xmlSetNs(node, ns);
            state.namespaceFree = false;
        }
        break;
    }
    case NodeType::Attribute:
        if (!namespaceURI.empty())
            throw XmlError("Attributes are created without a namespace", errors::InvalidArgument);
        return Node(state_, reinterpret_cast<xmlNodePtr>(newAttribute(state, name, {})));
    // Nodes without a name start empty; the name argument does not apply to them.
    case NodeType::Text: node = xmlNewDocText(state.doc, BAD_CAST ""); break;
    case NodeType::CDataSection: node = xmlNewCDataBlock(state.doc, BAD_CAST "", 0); break;
    case NodeType::Comment: node = xmlNewDocComment(state.doc, BAD_CAST ""); break;
    default: throw XmlError("This type of node cannot be created", errors::InvalidArgument);
    }
    if (!node) throw std::bad_alloc();
    // Until linkChild takes it out again, the parked node belongs to the state, which frees it if
    // it is never linked.
    state.park(node);
    return Node(state_, node);
}

}  // namespace platform::xml
