#include "platform/xml/detail/DocState.h"

#include "platform/xml/detail/Library.h"

namespace platform::xml::detail {

DocState::DocState(xmlDocPtr d) : doc(d) {}

DocState::~DocState() {
    for (auto& [text, compiled] : compiled_) xmlXPathFreeCompExpr(compiled);
    if (xpath_) xmlXPathFreeContext(xpath_);
    // Parked subtrees use the document's dictionary: free them before the document. In address
    // order: in the set's own (hash) order, blocks freed all over the heap cost a cache miss
    // each, here and again when the allocator merges the freed blocks (it walks them in the
    // order they were freed).
    for (xmlNodePtr node : parked_.membersInAddressOrder()) {
        if (node->type == XML_ATTRIBUTE_NODE) xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
        else xmlFreeNode(node);
    }
    if (doc) xmlFreeDoc(doc);
}

std::shared_ptr<DocState> DocState::createEmpty() {
    ensureInitialized();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) throw std::bad_alloc();
    return std::make_shared<DocState>(doc);
}

xmlXPathContextPtr DocState::xpathContext(xmlNodePtr node) {
    if (!xpath_) {
        xpath_ = xmlXPathNewContext(doc);
        if (!xpath_) throw std::bad_alloc();
        freshContextSize_ = xpath_->contextSize;
        freshProximityPosition_ = xpath_->proximityPosition;
    }
    xpath_->node = node;
    xpath_->contextSize = freshContextSize_;
    xpath_->proximityPosition = freshProximityPosition_;
    return xpath_;
}

xmlXPathCompExprPtr DocState::compiledXPath(const std::string& expression) {
    // Expressions that embed outside text as literals are many: the cache starts again when full.
    constexpr std::size_t kMostCompiled = 512;
    if (const auto it = compiled_.find(expression); it != compiled_.end()) return it->second;
    xmlXPathCompExprPtr compiled = xmlXPathCtxtCompile(xpath_, BAD_CAST expression.c_str());
    if (!compiled) return nullptr;
    if (compiled_.size() >= kMostCompiled) {
        for (auto& [text, old] : compiled_) xmlXPathFreeCompExpr(old);
        compiled_.clear();
    }
    compiled_.emplace(expression, compiled);
    return compiled;
}

void DocState::park(xmlNodePtr node) { parked_.insert(node); }

void DocState::unpark(xmlNodePtr node) { parked_.erase(node); }

void detach(DocState& state, xmlNodePtr node) {
    if (node->parent == nullptr && node->prev == nullptr && node->next == nullptr) {
        state.park(node);
        return;
    }
    xmlUnlinkNode(node);
    state.park(node);
}

namespace {

// Whether a handle is on the node, on anything below it or on one of their attributes. The
// content of an entity reference is the entity's own and is not walked.
bool reachedByHandle(const xmlNode* top) {
    const xmlNode* node = top;
    while (node) {
        if (node->_private) return true;
        if (node->type == XML_ELEMENT_NODE)
            for (const xmlAttr* a = node->properties; a; a = a->next) {
                if (a->_private) return true;
                for (const xmlNode* text = a->children; text; text = text->next)
                    if (text->_private) return true;
            }
        if (node->children && node->type != XML_ENTITY_REF_NODE) {
            node = node->children;
            continue;
        }
        while (node != top && !node->next) node = node->parent;
        node = node == top ? nullptr : node->next;
    }
    return false;
}

}  // namespace

void release(DocState& state, xmlNodePtr node) {
    xmlUnlinkNode(node);
    if (reachedByHandle(node)) state.park(node);
    else xmlFreeNode(node);
}

void linkChild(DocState& state, xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref) {
    state.unpark(node);
    node->parent = parent;
    if (ref == nullptr) {
        node->prev = parent->last;
        node->next = nullptr;
        if (parent->last) parent->last->next = node;
        else parent->children = node;
        parent->last = node;
    } else {
        node->next = ref;
        node->prev = ref->prev;
        if (ref->prev) ref->prev->next = node;
        else parent->children = node;
        ref->prev = node;
    }
}

}  // namespace platform::xml::detail
