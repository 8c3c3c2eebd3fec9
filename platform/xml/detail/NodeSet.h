#pragma once
// A set of node pointers in one flat table (internal to the layer): open addressing with linear
// probing and backward-shift removal, so adding and removing never allocate once the table has
// grown, and a tree with many replaced texts does not cost one allocation per text.
#include <cstddef>
#include <vector>

struct _xmlNode;  // libxml2's node

namespace platform::xml::detail {

class NodeSet {
public:
    using NodePtr = _xmlNode*;

    void insert(NodePtr node);
    void erase(NodePtr node);
    bool contains(NodePtr node) const;
    std::size_t size() const noexcept { return size_; }
    // The members, in no particular order.
    std::vector<NodePtr> members() const;
    // The members, lowest address first.
    std::vector<NodePtr> membersInAddressOrder() const;

private:
    std::size_t home(NodePtr node) const noexcept;
    void grow();

    std::vector<NodePtr> slots_;  // nullptr: empty; the size is 0 or a power of two
    std::size_t size_ = 0;
};

}  // namespace platform::xml::detail
