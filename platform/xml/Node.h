#pragma once
// Nodes of a DOM document, their child and selection lists and attribute maps.
// A Node is a handle: copying it copies the reference, an empty handle is "nothing".
// Handles keep their document's tree alive, also after the document object has loaded
// other content or has been released; nodes removed from a tree stay valid while handled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _xmlNode;

namespace platform::xml {

namespace detail {
struct DocState;
}

class Document;
class NodeList;
class NamedNodeMap;

// Node types, numbered as the DOM numbers them.
enum class NodeType : int32_t {
    Invalid = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CDataSection = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Notation = 12,
};

class Node {
public:
    Node() = default;
    // Each handle counts itself on its node, so that a subtree no handle reaches into can be
    // freed at once (releaseChildren). The handles of one document are used by one thread at a
    // time, as its tree is.
    Node(const Node& other);
    Node(Node&& other) noexcept;
    Node& operator=(const Node& other);
    Node& operator=(Node&& other) noexcept;
    ~Node();

    explicit operator bool() const noexcept { return node_ != nullptr; }
    bool operator==(const Node& other) const noexcept { return node_ == other.node_; }

    NodeType nodeType() const;
    // Qualified name ("prefix:local"), or "#text", "#comment", "#cdata-section", "#document".
    std::string nodeName() const;
    // Local name without a namespace prefix; empty for nodes without a name.
    std::string baseName() const;
    std::string namespaceURI() const;

    // Concatenated text of the node and its descendants (see Document for white space).
    std::string text() const;
    // Replaces the node's content by one text (elements lose their children).
    void setText(const std::string& value);
    // The node serialised as XML text (UTF-8, no declaration except for documents).
    std::string xml() const;

    Node parentNode() const;
    Node firstChild() const;
    Node lastChild() const;
    Node previousSibling() const;
    Node nextSibling() const;
    bool hasChildNodes() const;
    // Live list of the children: it follows later changes of the tree.
    NodeList childNodes() const;
    // The attribute map of an element; an empty map for every other node.
    NamedNodeMap attributes() const;
    // The document object the node belongs to; none for the document node itself.
    std::shared_ptr<Document> ownerDocument() const;
    // The document object of the node, also for the document node itself.
    std::shared_ptr<Document> document() const;

    // Tree edits. A node that is already in a tree moves; a node of another document is
    // copied into this one and removed from its own, and the copy is what is returned.
    Node appendChild(const Node& newChild);
    Node insertBefore(const Node& newChild, const Node& refChild);
    Node removeChild(const Node& oldChild);
    // Takes every child out of an element. A child that no handle reaches (neither it nor anything
    // in it) is freed at once; the others stay valid, as removeChild leaves them. For a loader
    // that is done with a part of a large document while that part is still in the cache.
    void releaseChildren();
    Node replaceChild(const Node& newChild, const Node& oldChild);
    // A copy that belongs to no parent; deep copies all descendants, shallow only attributes.
    Node cloneNode(bool deep) const;

    // Attributes of an element by qualified name.
    std::optional<std::string> getAttribute(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);

    // XPath 1.0 selections with this node as context node.
    NodeList selectNodes(const std::string& expression) const;
    Node selectSingleNode(const std::string& expression) const;

    // Transforms this node (a document or a subtree) with a style sheet node and returns the
    // serialised result as UTF-8 text.
    std::string transformNode(const Node& stylesheet) const;

    // For the layer itself.
    Node(std::shared_ptr<detail::DocState> state, _xmlNode* node);
    _xmlNode* raw() const noexcept { return node_; }
    const std::shared_ptr<detail::DocState>& state() const noexcept { return state_; }

private:
    void requireNode() const;
    std::shared_ptr<detail::DocState> state_;
    _xmlNode* node_ = nullptr;
};

// A list of nodes: a snapshot (selections) or the live children of a node.
class NodeList {
public:
    NodeList() = default;
    explicit NodeList(std::vector<Node> nodes);
    static NodeList childrenOf(const Node& parent);

    int32_t length() const;
    // The node at index (from 0); an empty handle outside the list.
    Node item(int32_t index) const;
    // Removes every node of the list from its parent.
    void removeAll();
    std::vector<Node> toVector() const;

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    std::vector<Node> nodes_;
    Node parent_;  // set for a live child list
    bool live_ = false;
};

class NodeList::const_iterator {
public:
    const_iterator(const NodeList* list, int32_t index) : list_(list), index_(index) {}
    Node operator*() const { return list_->item(index_); }
    const_iterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

private:
    const NodeList* list_;
    int32_t index_;
};

// The attributes of one element, by qualified name.
class NamedNodeMap {
public:
    NamedNodeMap() = default;
    explicit NamedNodeMap(Node element) : element_(std::move(element)) {}

    // False for the map of a node that has no attributes (not an element).
    explicit operator bool() const noexcept { return static_cast<bool>(element_); }
    int32_t length() const;
    Node item(int32_t index) const;
    Node getNamedItem(const std::string& name) const;
    // Adds an attribute node; returns the attribute of the same name it replaced, if any.
    Node setNamedItem(const Node& attribute);
    // Removes the named attribute and returns it; an empty handle when there was none.
    Node removeNamedItem(const std::string& name);

private:
    Node element_;
};

}  // namespace platform::xml
