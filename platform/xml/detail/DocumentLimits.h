#pragma once
// What the layer refuses in a parsed document, and what it escapes when it writes one, so that
// a hostile file cannot blow up memory or time and whatever is saved loads again.
#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::xml::detail {

// Entities are kept as references (the parser does not substitute them), and expand when text
// is read. A document whose references would expand to more than this many times its own size
// (and more than kEntityExpansionFloor bytes) is refused.
inline constexpr std::size_t kEntityExpansionFactor = 10;
inline constexpr std::size_t kEntityExpansionFloor = std::size_t{1} << 20;

// Why the parsed document must be refused (empty when it may be kept): its entity references
// would expand beyond the bound for a source of inputSize bytes, or an entity refers to itself.
std::string refusalOf(xmlDocPtr doc, std::size_t inputSize);

// While it lives, the namespace names declared in the subtree at node hold the text the
// serialiser must write for them (libxml2 writes them without escaping "&", "<" and quotes);
// the names come back when it goes.
class EscapedNamespaceNames {
public:
    explicit EscapedNamespaceNames(xmlNodePtr node);
    ~EscapedNamespaceNames();
    EscapedNamespaceNames(const EscapedNamespaceNames&) = delete;
    EscapedNamespaceNames& operator=(const EscapedNamespaceNames&) = delete;

private:
    struct Swapped {
        xmlNsPtr ns;
        const xmlChar* original;
    };
    std::vector<Swapped> swapped_;
};

}  // namespace platform::xml::detail
