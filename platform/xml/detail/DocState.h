#pragma once
// The libxml2 tree behind Document and Node handles (internal to the layer).
// One DocState owns one xmlDoc. Nodes taken out of the tree are parked here rather than
// freed, so that a handle never points at freed memory; everything goes with the state.
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/xml/detail/NodeSet.h"

namespace platform::xml {
class Document;
}

namespace platform::xml::detail {

struct DocState {
    explicit DocState(xmlDocPtr doc);
    ~DocState();
    DocState(const DocState&) = delete;
    DocState& operator=(const DocState&) = delete;

    static std::shared_ptr<DocState> createEmpty();

    // A node that left its parent (or never had one) is kept until the state ends.
    void park(xmlNodePtr node);
    // A parked node that got a parent again.
    void unpark(xmlNodePtr node);

    // The document's one XPath context, made on first use, set to `node` as the context node
    // and to the context size and position of a fresh context.
    xmlXPathContextPtr xpathContext(xmlNodePtr node);
    // The compiled form of an expression, compiled once and kept by its text (a bounded number
    // of them); nullptr when it does not compile (the errors go to the current capture).
    xmlXPathCompExprPtr compiledXPath(const std::string& expression);

    xmlDocPtr doc;
    std::weak_ptr<Document> owner;
    bool hasDeclaration = false;
    bool preserveWhiteSpace = false;
    // The tree has a dictionary of names of its own and shares no node with another tree.
    bool selfContained = false;
    // No node of the tree has a namespace but xml: (a tree made by loadCopyOf, until a node that
    // may have one comes in): its namespaces then need neither reconciling nor escaping.
    bool namespaceFree = false;

private:
    NodeSet parked_;
    xmlXPathContextPtr xpath_ = nullptr;
    int freshContextSize_ = -1, freshProximityPosition_ = -1;
    std::unordered_map<std::string, xmlXPathCompExprPtr> compiled_;
};

// Unlinks a node from its parent and siblings (elements, text, attributes ...) and parks it.
void detach(DocState& state, xmlNodePtr node);
// Unlinks a child from its parent and frees it with all it holds when no handle reaches into
// it; parks it otherwise.
void release(DocState& state, xmlNodePtr node);

// The count of Node handles on a node, kept in its application field (libxml2 leaves that to
// its user and starts it at null; every kind of node a handle can hold has it first).
inline void retainHandle(xmlNodePtr node) {
    node->_private = reinterpret_cast<void*>(reinterpret_cast<std::intptr_t>(node->_private) + 1);
}
inline void releaseHandle(xmlNodePtr node) {
    node->_private = reinterpret_cast<void*>(reinterpret_cast<std::intptr_t>(node->_private) - 1);
}
// Links a node of the same document, which has no parent, before ref (or last when ref is null).
// Adjacent text nodes are never merged, so handles stay valid.
void linkChild(DocState& state, xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref);

}  // namespace platform::xml::detail
