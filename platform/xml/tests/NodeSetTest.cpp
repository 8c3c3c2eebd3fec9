// The layer's flat set of node pointers (the nodes a document keeps outside its tree): members
// added and removed in any order, through growth and removals in the middle of probe runs,
// always the members a plain set would hold, also in address order. The pointers are never
// followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/xml/detail/NodeSet.h"

namespace platform::xml::detail {
namespace {

NodeSet::NodePtr fake(std::uintptr_t n) { return reinterpret_cast<NodeSet::NodePtr>(n); }

void expectSameMembers(const NodeSet& set, const std::set<NodeSet::NodePtr>& oracle, const char* what) {
    std::vector<NodeSet::NodePtr> members = set.members();
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, std::vector<NodeSet::NodePtr>(oracle.begin(), oracle.end())) << what;
    EXPECT_EQ(set.membersInAddressOrder(), members) << what;
    EXPECT_EQ(set.size(), oracle.size()) << what;
}

TEST(NodeSet, HoldsWhatAPlainSetHoldsWhateverTheOrderOfAddsAndRemovals) {
    struct Case {
        const char* what;
        std::uintptr_t stride;  // between the addresses
        int count;
        int seed;  // 0: remove in the order added, else in a shuffled order with re-adds
    };
    const Case cases[] = {
        {"heap-like addresses, removed in order", 128, 5000, 0},
        {"heap-like addresses, shuffled with re-adds", 128, 5000, 7},
        {"packed addresses, shuffled", 8, 3000, 11},
        {"addresses a page apart, shuffled", 4096, 2000, 3},
        {"addresses all over the address space, shuffled", (std::uintptr_t{1} << 40) + 24, 120, 5},
    };
    for (const Case& c : cases) {
        NodeSet set;
        std::set<NodeSet::NodePtr> oracle;
        std::vector<NodeSet::NodePtr> nodes;
        for (int i = 0; i < c.count; ++i) nodes.push_back(fake(0x10000 + c.stride * static_cast<std::uintptr_t>(i)));
        for (NodeSet::NodePtr n : nodes) {
            set.insert(n);
            oracle.insert(n);
        }
        set.insert(nodes.front());  // a second add changes nothing
        expectSameMembers(set, oracle, c.what);
        std::mt19937 random(static_cast<unsigned>(c.seed));
        if (c.seed) std::shuffle(nodes.begin(), nodes.end(), random);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            set.erase(nodes[i]);
            oracle.erase(nodes[i]);
            // Now and then one comes back, as a node that is parked again.
            if (c.seed && i % 5 == 0) {
                const NodeSet::NodePtr back = nodes[random() % (i + 1)];
                set.insert(back);
                oracle.insert(back);
            }
            if (i % 97 == 0) {
                for (NodeSet::NodePtr n : nodes) ASSERT_EQ(set.contains(n), oracle.count(n) == 1) << c.what << " at " << i;
            }
        }
        expectSameMembers(set, oracle, c.what);
        for (NodeSet::NodePtr n : nodes) {
            set.erase(n);
            oracle.erase(n);
        }
        expectSameMembers(set, oracle, c.what);
        set.erase(fake(0x10000));  // removing what is not there changes nothing
        EXPECT_EQ(set.size(), 0u) << c.what;
    }
}

TEST(NodeSet, NothingIsNeverAMember) {
    NodeSet set;
    set.insert(nullptr);
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(nullptr));
    set.erase(nullptr);
    EXPECT_TRUE(set.members().empty());
}

}  // namespace
}  // namespace platform::xml::detail
