#include "platform/xml/detail/DocumentLimits.h"

#include "platform/xml/detail/Tree.h"

#include <libxml/entities.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace platform::xml::detail {

namespace {

// Expanded sizes of entities, capped just above the limit so that nothing overflows.
class ExpansionMeter {
public:
    ExpansionMeter(xmlDocPtr doc, std::size_t limit) : doc_(doc), limit_(limit) {}

    bool looped() const { return looped_; }

    std::size_t capped(std::size_t n) const { return std::min(n, limit_ + 1); }

    // The length of an entity's replacement text with every reference in it expanded.
    std::size_t expanded(xmlEntityPtr entity) {
        if (entity == nullptr) return 0;
        if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) return 1;
        if (entity->etype != XML_INTERNAL_GENERAL_ENTITY) return 0;  // external ones are never loaded
        if (const auto known = sizes_.find(entity); known != sizes_.end()) return known->second;
        if (!open_.insert(entity).second) {
            looped_ = true;
            return limit_ + 1;
        }
        const std::size_t size = capped(textSize(entity->content));
        open_.erase(entity);
        sizes_[entity] = size;
        return size;
    }

private:
    // A replacement text's expanded length: characters, character references (one each) and
    // entity references (their expansion).
    std::size_t textSize(const xmlChar* content) {
        if (content == nullptr) return 0;
        const std::string_view text(reinterpret_cast<const char*>(content));
        std::size_t size = 0;
        for (std::size_t i = 0; i < text.size() && size <= limit_; ++i) {
            const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
            if (end == std::string_view::npos) {
                ++size;
                continue;
            }
            const std::string name(text.substr(i + 1, end - i - 1));
            size += name.empty() || name[0] == '#' ? 1 : expanded(xmlGetDocEntity(doc_, BAD_CAST name.c_str()));
            i = end;
        }
        return size;
    }

    xmlDocPtr doc_;
    std::size_t limit_;
    bool looped_ = false;
    std::map<xmlEntityPtr, std::size_t> sizes_;
    std::set<xmlEntityPtr> open_;
};

// The next node of a walk over the document's content in document order, without descending
// into the document type or into the content of entity references (the entity's, not the node's).
xmlNodePtr nextNode(xmlNodePtr node, xmlNodePtr top) {
    const bool descend =
        node->type != XML_ENTITY_REF_NODE && node->type != XML_DTD_NODE && node->type != XML_ATTRIBUTE_NODE;
    if (descend && node->children) return node->children;
    while (node != top) {
        if (node->next) return node->next;
        node = node->parent;
        if (node == nullptr) return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string refusalOf(xmlDocPtr doc, std::size_t inputSize) {
    if (doc == nullptr || doc->intSubset == nullptr || doc->intSubset->entities == nullptr) return {};
    const std::size_t limit = std::max(kEntityExpansionFloor, inputSize * kEntityExpansionFactor);
    ExpansionMeter meter(doc, limit);
    std::size_t total = 0;
    const xmlNodePtr top = reinterpret_cast<xmlNodePtr>(doc);
    for (xmlNodePtr node = doc->children; node != nullptr && total <= limit; node = nextNode(node, top)) {
        if (node->type == XML_ENTITY_REF_NODE) total += meter.expanded(xmlGetDocEntity(doc, node->name));
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr && total <= limit;
             attribute = attribute->next)
            for (xmlNodePtr part = attribute->children; part != nullptr; part = part->next)
                if (part->type == XML_ENTITY_REF_NODE) total += meter.expanded(xmlGetDocEntity(doc, part->name));
        total = meter.capped(total);
    }
    if (meter.looped()) return "An entity of the document refers to itself";
    if (total > limit)
        return "The document's entities would expand to more than " + std::to_string(limit) +
               " characters, too many for a document of " + std::to_string(inputSize) + " bytes";
    return {};
}

EscapedNamespaceNames::EscapedNamespaceNames(xmlNodePtr node) {
    if (node == nullptr) return;
    const xmlNodePtr top = node;
    for (xmlNodePtr n = node; n != nullptr; n = nextNode(n, top)) {
        if (n->type != XML_ELEMENT_NODE) continue;
        for (xmlNsPtr ns = n->nsDef; ns != nullptr; ns = ns->next) {
            if (ns->href == nullptr) continue;
            const char* href = reinterpret_cast<const char*>(ns->href);
            // A name read from a file keeps each "&" as "&#38;", which libxml2 writes back as it is.
            const std::string escaped = escapedAttributeText(href, true);
            if (escaped == href) continue;
            swapped_.push_back({ns, ns->href});
            ns->href = xmlStrdup(BAD_CAST escaped.c_str());
        }
    }
}

EscapedNamespaceNames::~EscapedNamespaceNames() {
    for (const Swapped& s : swapped_) {
        xmlFree(const_cast<xmlChar*>(s.ns->href));
        s.ns->href = s.original;
    }
}

}  // namespace platform::xml::detail
