#include "platform/xml/detail/XmlWriter.h"

#include <libxml/globals.h>
#include <libxml/parserInternals.h>

#include <array>
#include <cstring>
#include <string_view>

#include "platform/system/Utf8Text.h"
#include "platform/xml/XmlText.h"

namespace platform::xml::detail {

namespace {

// What a byte of a text or attribute value asks of the writer.
enum ByteClass : unsigned char {
    kPlain,     // copied as it is
    kEnd,       // the terminating zero
    kEscaped,   // written as a reference
    kNonAscii,  // the lead of a multi-byte sequence (or a stray byte)
    kLeftOver,  // a control character: left to libxml2
};

// libxml2 escapes "<", ">", "&" and carriage returns in texts; in attribute values also the
// double quote, tab and line feed.
constexpr std::array<ByteClass, 256> byteClasses(bool attribute) {
    std::array<ByteClass, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[c] = c >= 0x80 ? kNonAscii : c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? kLeftOver : kPlain;
    classes[0] = kEnd;
    for (const unsigned char c : {'<', '>', '&', '\r'}) classes[c] = kEscaped;
    if (attribute)
        for (const unsigned char c : {'"', '\t', '\n'}) classes[c] = kEscaped;
    return classes;
}

constexpr std::array<ByteClass, 256> kTextClasses = byteClasses(false);
constexpr std::array<ByteClass, 256> kAttributeClasses = byteClasses(true);

std::string_view reference(unsigned char c) {
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\r': return "&#13;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    default: return "&#10;";
    }
}

// "&#x" and the code point in upper-case hexadecimal without leading zeros, as libxml2 writes a
// character it cannot leave as it is.
void appendHexReference(std::string& out, char32_t c) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[c & 0xF];
        c >>= 4;
    } while (c != 0);
    out += "&#x";
    while (n > 0) out += digits[--n];
    out += ';';
}

// Appends a zero-terminated text escaped by `classes`; a non-ASCII character is copied, or with
// hexReferences written as a reference. False at anything left to libxml2.
bool appendEscaped(std::string& out, const xmlChar* text, const std::array<ByteClass, 256>& classes,
                   bool hexReferences) {
    const xmlChar* run = text;
    for (const xmlChar* p = text;; ++p) {
        const ByteClass kind = classes[*p];
        if (kind == kPlain) continue;
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        switch (kind) {
        case kEnd: return true;
        case kEscaped: out += reference(*p); break;
        case kNonAscii: {
            // The bytes up to four, or up to the terminating zero.
            std::size_t available = 1;
            while (available < 4 && p[available] != 0) ++available;
            char32_t codePoint = 0;
            const std::size_t length = platform::system::utf8Sequence(
                std::string_view(reinterpret_cast<const char*>(p), available), codePoint);
            if (length == 0 || !isXmlCharacter(codePoint)) return false;
            if (hexReferences) appendHexReference(out, codePoint);
            else out.append(reinterpret_cast<const char*>(p), length);
            p += length - 1;
            break;
        }
        default: return false;
        }
        run = p + 1;
    }
}

bool isXmlNamespace(const xmlNs* ns) {
    return ns->prefix && xmlStrEqual(ns->prefix, BAD_CAST "xml") && xmlStrEqual(ns->href, XML_XML_NAMESPACE);
}

class Writer {
public:
    // encodedDoc: the document that xmlSaveDoc is writing (it counts as declaring an encoding
    // while it is written), or nullptr for xmlSaveTree.
    Writer(std::string& out, const xmlDoc* encodedDoc) : out_(out), encodedDoc_(encodedDoc) {}

    // The node and its subtree, in document order without recursion (trees may be deep).
    bool write(const xmlNode* top) {
        const xmlNode* node = top;
        for (;;) {
            if (node->type == XML_ELEMENT_NODE) {
                if (!startTag(node)) return false;
                if (node->children) {
                    if (node->children->parent != node) return false;
                    out_ += '>';
                    node = node->children;
                    continue;
                }
                out_ += "/>";
            } else if (node->type == XML_TEXT_NODE) {
                if (!text(node)) return false;
            } else {
                return false;
            }
            // On to the next sibling, closing the elements whose last child this was.
            for (;;) {
                if (node == top) return true;
                if (node->next) {
                    node = node->next;
                    break;
                }
                node = node->parent;
                out_ += "</";
                out_ += reinterpret_cast<const char*>(node->name);
                out_ += '>';
            }
        }
    }

private:
    bool startTag(const xmlNode* element) {
        if (element->ns || element->nsDef || !element->name) return false;
        out_ += '<';
        out_ += reinterpret_cast<const char*>(element->name);
        for (const xmlAttr* a = element->properties; a; a = a->next)
            if (!attribute(a)) return false;
        return true;
    }

    bool attribute(const xmlAttr* a) {
        if (a->type != XML_ATTRIBUTE_NODE || !a->name || (a->ns && !isXmlNamespace(a->ns))) return false;
        out_ += ' ';
        if (a->ns) out_ += "xml:";
        out_ += reinterpret_cast<const char*>(a->name);
        out_ += "=\"";
        // Non-ASCII characters become references in a document that names no encoding.
        const bool hexReferences = !a->doc || (a->doc != encodedDoc_ && !a->doc->encoding);
        for (const xmlNode* part = a->children; part; part = part->next) {
            if (part->type != XML_TEXT_NODE) return false;
            if (part->content && !appendEscaped(out_, part->content, kAttributeClasses, hexReferences)) return false;
        }
        out_ += '"';
        return true;
    }

    bool text(const xmlNode* node) {
        // A text marked to be written without escaping is libxml2's to write.
        if (node->name == xmlStringTextNoenc) return false;
        return !node->content || appendEscaped(out_, node->content, kTextClasses, false);
    }

    std::string& out_;
    const xmlDoc* encodedDoc_;
};

// Runs a write; on failure the string goes back to what it was. Empty elements are written as
// "<name/>", libxml2's default; a thread that asked libxml2 for no empty tags is left to it.
template <class Write>
bool appendOrRestore(std::string& out, Write write) {
    if (xmlSaveNoEmptyTags) return false;
    const std::size_t start = out.size();
    if (write()) return true;
    out.resize(start);
    return false;
}

}  // namespace

bool appendNodeXml(std::string& out, const xmlNode* node) {
    // A node of an HTML document is written as HTML.
    if (!node || (node->doc && node->doc->type == XML_HTML_DOCUMENT_NODE)) return false;
    return appendOrRestore(out, [&] { return Writer(out, nullptr).write(node); });
}

bool appendDocumentXml(std::string& out, const xmlDoc* doc, const char* encoding) {
    if (!doc || doc->type != XML_DOCUMENT_NODE || doc->intSubset || doc->extSubset || !encoding ||
        std::strchr(encoding, '"') || (doc->version && xmlStrchr(doc->version, '"')))
        return false;
    return appendOrRestore(out, [&] {
        out += "<?xml version=\"";
        out += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
        out += "\" encoding=\"";
        out += encoding;
        out += '"';
        if (doc->standalone == 0) out += " standalone=\"no\"";
        else if (doc->standalone == 1) out += " standalone=\"yes\"";
        out += "?>\n";
        Writer writer(out, doc);
        for (const xmlNode* child = doc->children; child; child = child->next) {
            if (!writer.write(child)) return false;
            out += '\n';
        }
        return true;
    });
}

}  // namespace platform::xml::detail
