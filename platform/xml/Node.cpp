/*
 * Gives callers a DOM-like view of libxml2 trees through handles, each a node pointer together
 * with shared ownership of the state behind its tree. Reading methods wrap a neighbouring pointer
 * in a new handle. Inserting methods check their arguments, bring a node of another tree into this
 * one, link it and repair its namespaces. Child lists and attribute maps hold a handle to their
 * node and read the tree afresh on each call, while a list built from a vector stays fixed.
 */
#include "platform/xml/Node.h"

#include <libxml/parserInternals.h>

#include <utility>

#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/Tree.h"

namespace platform::xml {

using namespace detail;

namespace {

bool isDocument(const xmlNode* node) { return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE; }

// Other types must not be walked through their children field: in libxml2 an attribute's children
// are the pieces of its value, and those of an entity reference lead to the entity's declaration.
bool canHaveChildren(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE || isDocument(node) || node->type == XML_DOCUMENT_FRAG_NODE;
}

// Attributes are refused because they live in a separate list of the element and go in through
// NamedNodeMap. Documents and fragments are refused as well.
bool canBeChild(const xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE: return true;
    default: return false;
    }
}

Node wrap(const std::shared_ptr<DocState>& state, xmlNodePtr node) { return node ? Node(state, node) : Node(); }

// A free copy of an attribute in the given document, keeping its qualified name.
xmlAttrPtr copyAttribute(DocState& target, xmlNodePtr attribute) {
    // xmlNodeGetContent expands entity references and returns a buffer that the caller must free,
    // so the copy is made from plain text.
    xmlChar* value = xmlNodeGetContent(attribute);
    const std::string text = toString(value);
    xmlFree(value);
    return newAttribute(target, qualifiedName(attribute), text);
}

}  // namespace

// Each handle with a node holds one count on it, taken here or in the copy constructor and given
// back by the destructor or by an assignment. A move passes the count on and leaves the source
// empty.
Node::Node(std::shared_ptr<DocState> state, _xmlNode* node) : state_(std::move(state)), node_(node) {
    if (node_) retainHandle(node_);
}

Node::Node(const Node& other) : state_(other.state_), node_(other.node_) {
    if (node_) retainHandle(node_);
}

Node::Node(Node&& other) noexcept : state_(std::move(other.state_)), node_(std::exchange(other.node_, nullptr)) {}

Node& Node::operator=(const Node& other) {
    // The temporary takes its count on the new node before the move assignment gives up the old
    // one.
    if (this != &other) *this = Node(other);
    return *this;
}

Node& Node::operator=(Node&& other) noexcept {
    // Without this check a self-move would release the node and leave the handle empty.
    if (this == &other) return *this;
    if (node_) releaseHandle(node_);
    // The node goes before the state that may be the last to hold its tree.
    node_ = std::exchange(other.node_, nullptr);
    state_ = std::move(other.state_);
    return *this;
}

Node::~Node() {
    // The members are destroyed after this body, so state_ still holds the tree while the count is
    // given back.
    if (node_) releaseHandle(node_);
}

void Node::requireNode() const {
    if (!node_) throw XmlError("Object required: the node is nothing", errors::InvalidArgument);
}

NodeType Node::nodeType() const {
    requireNode();
    return typeOf(node_);
}

std::string Node::nodeName() const {
    requireNode();
    return qualifiedName(node_);
}

std::string Node::baseName() const {
    requireNode();
    return localName(node_);
}

std::string Node::namespaceURI() const {
    requireNode();
    // A document shares only the leading fields of xmlNode and has other data where ns would be,
    // so the type is tested before ns is read.
    if ((node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE) && node_->ns)
        return toString(node_->ns->href);
    return {};
}

std::string Node::text() const {
    requireNode();
    return textOf(*state_, node_);
}

// Replaces the content of an element with one text, or the value of the other types. Documents and
// entity references end in the default case and throw.
void Node::setText(const std::string& given) {
    requireNode();
    const std::string value = storableText(given);
    switch (node_->type) {
    case XML_ELEMENT_NODE: {
        // An element's one text, which no handle reaches, takes the new text itself: no node is
        // unlinked, parked or made. A text written without escaping is replaced.
        xmlNodePtr only = node_->children;
        if (!value.empty() && only && only == node_->last && only->type == XML_TEXT_NODE &&
            only->name == xmlStringText && !only->_private) {
            replaceContent(only, BAD_CAST value.c_str(), state_->selfContained);
            break;
        }
        while (node_->children) detach(*state_, node_->children);
        // An empty value adds no node, so the element ends up without children.
        if (!value.empty()) {
            xmlNodePtr text = newText(state_->doc, BAD_CAST value.c_str(), state_->selfContained);
            linkChild(*state_, node_, text, nullptr);
        }
        break;
    }
    case XML_ATTRIBUTE_NODE: setAttributeValue(reinterpret_cast<xmlAttrPtr>(node_), value); break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    // For these types libxml2 stores the string literally, whereas for an element it would parse
    // references in it.
    case XML_PI_NODE: xmlNodeSetContent(node_, BAD_CAST value.c_str()); break;
    default: throw XmlError("The text of this node cannot be set", errors::Fail);
    }
}

std::string Node::xml() const {
    requireNode();
    if (isDocument(node_)) return documentXml(*state_);
    return serialize(node_, state_->namespaceFree);
}

Node Node::parentNode() const {
    requireNode();
    // libxml2 links an attribute to its element and to the neighbouring attributes, but in the DOM
    // it has neither parent nor siblings; the sibling methods hide those links in the same way.
    if (node_->type == XML_ATTRIBUTE_NODE) return {};
    return wrap(state_, node_->parent);
}

Node Node::firstChild() const {
    requireNode();
    if (!canHaveChildren(node_)) return {};
    return wrap(state_, node_->children);
}

Node Node::lastChild() const {
    requireNode();
    if (!canHaveChildren(node_)) return {};
    return wrap(state_, node_->last);
}

Node Node::previousSibling() const {
    requireNode();
    if (node_->type == XML_ATTRIBUTE_NODE) return {};
    return wrap(state_, node_->prev);
}

Node Node::nextSibling() const {
    requireNode();
    if (node_->type == XML_ATTRIBUTE_NODE) return {};
    return wrap(state_, node_->next);
}

bool Node::hasChildNodes() const {
    requireNode();
    return canHaveChildren(node_) && node_->children != nullptr;
}

NodeList Node::childNodes() const {
    requireNode();
    return NodeList::childrenOf(*this);
}

NamedNodeMap Node::attributes() const {
    requireNode();
    // Other types get a map without an element, which reads as empty and throws on changes.
    if (node_->type != XML_ELEMENT_NODE) return NamedNodeMap();
    return NamedNodeMap(*this);
}

// A document has no owner and gives null, unlike document(), which accepts it. Both also give null
// once the owning Document is gone, because the state refers to it without keeping it alive.
std::shared_ptr<Document> Node::ownerDocument() const {
    requireNode();
    if (isDocument(node_)) return nullptr;
    return state_->owner.lock();
}

std::shared_ptr<Document> Node::document() const {
    requireNode();
    return state_->owner.lock();
}

namespace {

// The node to link into `target`: the node itself when it belongs to the same tree, else a
// deep copy made in the target's document (the original leaves its own tree).
Node prepareForInsert(const Node& target, const Node& newChild) {
    if (!newChild) throw XmlError("Object required: the new child is nothing", errors::InvalidArgument);
    xmlNodePtr parent = target.raw();
    xmlNodePtr node = newChild.raw();
    if (!canHaveChildren(parent)) throw XmlError("This node cannot have children", errors::Fail);
    if (!canBeChild(node)) throw XmlError("This type of node cannot be inserted here", errors::Fail);
    if (newChild.state() == target.state()) {
        // Linking a node below itself would make a cycle that no walk could leave. A node of
        // another tree cannot be an ancestor, so the test is needed only here.
        if (isAncestorOrSelf(node, parent)) throw XmlError("A node cannot be inserted below itself", errors::Fail);
        return newChild;
    }
    // The copy is parked at once so that the target's state owns it until it is linked. It may
    // bring namespaces along, so the target no longer counts as namespace-free. The caller's
    // handle stays on the original; only the returned one refers to the copy.
    xmlNodePtr copy = xmlDocCopyNode(node, target.state()->doc, 1);
    if (!copy) throw std::bad_alloc();
    target.state()->namespaceFree = false;
    target.state()->park(copy);
    if (node->parent) detach(*newChild.state(), node);
    return Node(target.state(), copy);
}

// Keeps a document to a single root element and without text at its top level. The present root
// may be moved within the document, and one about to be replaced does not count; comments and
// processing instructions pass.
void checkDocumentChild(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr replaced) {
    if (!isDocument(parent)) return;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_ENTITY_REF_NODE)
        throw XmlError("Text cannot be a child of the document", errors::Fail);
    if (node->type == XML_ELEMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
        if (root && root != node && root != replaced)
            throw XmlError("The document already has a root element", errors::Fail);
    }
}

// Links the node before ref, or last when ref is null. The node must already belong to the
// target's state, as prepareForInsert ensures.
void insert(const Node& target, const Node& node, xmlNodePtr ref) {
    DocState& state = *target.state();
    xmlNodePtr raw = node.raw();
    // A node placed before itself is already where it should be; unlinking it would take the
    // reference point away.
    if (raw == ref) return;
    if (raw->parent || raw->prev || raw->next) xmlUnlinkNode(raw);
    linkChild(state, target.raw(), raw, ref);
    // A moved element may still point to namespace declarations on its former ancestors.
    // xmlReconciliateNs finds or adds matching ones at the new place.
    if (raw->type == XML_ELEMENT_NODE && !state.namespaceFree) xmlReconciliateNs(state.doc, raw);
}

}  // namespace

// The result must be used for further work on the child, since for a node from another tree it is
// a copy and not newChild.
Node Node::appendChild(const Node& newChild) {
    requireNode();
    Node child = prepareForInsert(*this, newChild);
    checkDocumentChild(node_, child.raw(), nullptr);
    insert(*this, child, nullptr);
    return child;
}

Node Node::insertBefore(const Node& newChild, const Node& refChild) {
    requireNode();
    if (!refChild) return appendChild(newChild);
    // Checked before prepareForInsert, which may already take the new child out of its own tree.
    // An attribute's parent is also its element, so the parent test alone would accept one as a
    // reference.
    if (refChild.state_ != state_ || refChild.node_->parent != node_ || refChild.node_->type == XML_ATTRIBUTE_NODE)
        throw XmlError("The reference node is not a child of this node", errors::InvalidArgument);
    Node child = prepareForInsert(*this, newChild);
    checkDocumentChild(node_, child.raw(), nullptr);
    insert(*this, child, refChild.node_);
    return child;
}

Node Node::removeChild(const Node& oldChild) {
    requireNode();
    if (!oldChild) throw XmlError("Object required: the child is nothing", errors::InvalidArgument);
    if (oldChild.state_ != state_ || oldChild.node_->parent != node_ || oldChild.node_->type == XML_ATTRIBUTE_NODE)
        throw XmlError("The node to remove is not a child of this node", errors::InvalidArgument);
    detach(*state_, oldChild.node_);
    return oldChild;
}

// Takes the first child again and again, so it relies on release to unlink what it is given.
// Unlike removeChild it hands nothing back.
void Node::releaseChildren() {
    requireNode();
    if (node_->type != XML_ELEMENT_NODE) throw XmlError("Only an element's children can be released", errors::Fail);
    while (xmlNodePtr child = node_->children) release(*state_, child);
}

Node Node::replaceChild(const Node& newChild, const Node& oldChild) {
    requireNode();
    if (!oldChild || oldChild.state_ != state_ || oldChild.node_->parent != node_ ||
        oldChild.node_->type == XML_ATTRIBUTE_NODE)
        throw XmlError("The node to replace is not a child of this node", errors::InvalidArgument);
    Node child = prepareForInsert(*this, newChild);
    if (child.raw() == oldChild.node_) return oldChild;
    checkDocumentChild(node_, child.raw(), oldChild.node_);
    // The new node goes in before the old one, which then leaves, so the position needs no
    // bookkeeping. With children A, B, C, replacing A by C gives C, A, B and then C, B.
    insert(*this, child, oldChild.node_);
    detach(*state_, oldChild.node_);
    return oldChild;
}

Node Node::cloneNode(bool deep) const {
    requireNode();
    if (isDocument(node_)) throw XmlError("A document cannot be cloned as a node", errors::Fail);
    if (node_->type == XML_ATTRIBUTE_NODE)
        return Node(state_, reinterpret_cast<xmlNodePtr>(copyAttribute(*state_, node_)));
    // In a tree of its own, elements and texts are copied by the layer (see copySubtree).
    const xmlNode* const self = node_;
    xmlNodePtr copy = state_->selfContained
                          ? copySubtree(state_->doc, node_, deep ? std::span<const xmlNode* const>() : std::span(&self, 1))
                          : nullptr;
    // Also the way out when copySubtree returns null. Mode 2 copies attributes and namespaces but
    // no children, so a shallow clone of <a x="1"><b/></a> is <a x="1"/>.
    if (!copy) copy = xmlDocCopyNode(node_, state_->doc, deep ? 1 : 2);
    if (!copy) throw std::bad_alloc();
    // The copy has no parent, so the state has to own it until it is inserted.
    state_->park(copy);
    return Node(state_, copy);
}

// A missing attribute gives nullopt, which keeps it apart from one whose value is empty.
std::optional<std::string> Node::getAttribute(const std::string& name) const {
    requireNode();
    xmlAttrPtr attribute = findAttribute(node_, name);
    if (!attribute) return std::nullopt;
    return textOf(*state_, reinterpret_cast<xmlNodePtr>(attribute));
}

void Node::setAttribute(const std::string& name, const std::string& value) {
    requireNode();
    if (node_->type != XML_ELEMENT_NODE) throw XmlError("Only elements have attributes", errors::Fail);
    // An existing attribute keeps its node and place and only changes its value, so handles to it
    // show the new one.
    if (xmlAttrPtr existing = findAttribute(node_, name)) {
        setAttributeValue(existing, value);
        return;
    }
    attributes().setNamedItem(Node(state_, reinterpret_cast<xmlNodePtr>(newAttribute(*state_, name, value))));
}

// ---------------------------------------------------------------------------------------

NodeList::NodeList(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}

// The list stores the parent's handle and no children, so later changes to the tree show up in it
// and the tree stays alive with it.
NodeList NodeList::childrenOf(const Node& parent) {
    NodeList list;
    list.parent_ = parent;
    list.live_ = true;
    return list;
}

int32_t NodeList::length() const {
    if (!live_) return static_cast<int32_t>(nodes_.size());
    xmlNodePtr parent = parent_.raw();
    if (!canHaveChildren(parent)) return 0;
    int32_t count = 0;
    for (xmlNodePtr child = parent->children; child; child = child->next) ++count;
    return count;
}

// An index outside the list gives an empty node. A live list walks from the first child on each
// call, so a loop over all indexes takes quadratic time.
Node NodeList::item(int32_t index) const {
    if (index < 0) return {};
    if (!live_) return index < static_cast<int32_t>(nodes_.size()) ? nodes_[static_cast<size_t>(index)] : Node();
    xmlNodePtr parent = parent_.raw();
    if (!canHaveChildren(parent)) return {};
    xmlNodePtr child = parent->children;
    for (int32_t i = 0; child && i < index; ++i) child = child->next;
    return wrap(parent_.state(), child);
}

std::vector<Node> NodeList::toVector() const {
    if (!live_) return nodes_;
    std::vector<Node> nodes;
    for (Node n : *this) nodes.push_back(n);
    return nodes;
}

// Works on a snapshot, because removal shifts the positions of a live list: after A leaves A, B,
// C, index 1 is C and B would be skipped. Nodes without a parent are passed over.
void NodeList::removeAll() {
    for (const Node& node : toVector()) {
        if (node.raw()->type == XML_ATTRIBUTE_NODE) {
            if (node.raw()->parent) detach(*node.state(), node.raw());
        } else if (node.raw()->parent) {
            detach(*node.state(), node.raw());
        }
    }
}

NodeList::const_iterator NodeList::begin() const { return const_iterator(this, 0); }
// The end is counted when this is called, so adding or removing children during a loop leaves it
// out of date.
NodeList::const_iterator NodeList::end() const { return const_iterator(this, length()); }

// ---------------------------------------------------------------------------------------

int32_t NamedNodeMap::length() const {
    if (!element_) return 0;
    int32_t count = 0;
    for (xmlAttrPtr a = element_.raw()->properties; a; a = a->next) ++count;
    return count;
}

Node NamedNodeMap::item(int32_t index) const {
    if (!element_ || index < 0) return {};
    xmlAttrPtr a = element_.raw()->properties;
    for (int32_t i = 0; a && i < index; ++i) a = a->next;
    return wrap(element_.state(), reinterpret_cast<xmlNodePtr>(a));
}

Node NamedNodeMap::getNamedItem(const std::string& name) const {
    if (!element_) return {};
    return wrap(element_.state(), reinterpret_cast<xmlNodePtr>(findAttribute(element_.raw(), name)));
}

// Returns the attribute that had the same qualified name, or an empty node if there was none. An
// attribute already on this element changes nothing and also gives an empty node.
Node NamedNodeMap::setNamedItem(const Node& attribute) {
    if (!element_) throw XmlError("This node has no attributes", errors::Fail);
    if (!attribute || attribute.raw()->type != XML_ATTRIBUTE_NODE)
        throw XmlError("Only an attribute can be added to an attribute map", errors::InvalidArgument);
    DocState& state = *element_.state();
    xmlNodePtr element = element_.raw();
    xmlAttrPtr attr = reinterpret_cast<xmlAttrPtr>(attribute.raw());
    if (attribute.state() != element_.state()) {
        // From another document: copied in, and it leaves its own element.
        attr = copyAttribute(state, attribute.raw());
        if (attribute.raw()->parent) detach(*attribute.state(), attribute.raw());
    } else if (attr->parent == element) {
        return {};
    } else if (attr->parent) {
        throw XmlError("The attribute belongs to another element", errors::Fail);
    }
    Node replaced = getNamedItem(qualifiedName(reinterpret_cast<xmlNodePtr>(attr)));
    xmlAttrPtr before = nullptr;
    if (replaced) {
        // The successor is read before detach breaks the links. Replacing b in a, b, c remembers c
        // and puts the new attribute before it; if the replaced one was last, this is null and the
        // new one is appended.
        before = reinterpret_cast<xmlAttrPtr>(replaced.raw())->next;
        detach(state, replaced.raw());
    }
    // Link the attribute into the element's list, where the replaced one stood or last.
    state.unpark(reinterpret_cast<xmlNodePtr>(attr));
    // The list is linked by hand, so the links in both directions and the element's properties
    // head must all be set here.
    attr->parent = element;
    attr->doc = state.doc;
    if (before) {
        attr->next = before;
        attr->prev = before->prev;
        if (before->prev) before->prev->next = attr;
        else element->properties = attr;
        before->prev = attr;
    } else {
        attr->next = nullptr;
        attr->prev = nullptr;
        if (!element->properties) {
            element->properties = attr;
        } else {
            xmlAttrPtr last = element->properties;
            while (last->next) last = last->next;
            last->next = attr;
            attr->prev = last;
        }
    }
    // The xml prefix is predefined and needs no declaration. With another namespace the element
    // must have a matching declaration in scope, and the tree is no longer namespace-free.
    if (attr->ns && attr->ns != xmlSearchNs(state.doc, reinterpret_cast<xmlNodePtr>(state.doc), BAD_CAST "xml")) {
        state.namespaceFree = false;
        xmlReconciliateNs(state.doc, element);
    }
    return replaced;
}

// A name that is not present gives an empty node, whereas a map without an element throws.
Node NamedNodeMap::removeNamedItem(const std::string& name) {
    if (!element_) throw XmlError("This node has no attributes", errors::Fail);
    Node attribute = getNamedItem(name);
    if (attribute) detach(*element_.state(), attribute.raw());
    return attribute;
}

}  // namespace platform::xml
