#include "platform/xml/detail/NodeSet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace platform::xml::detail {

std::size_t NodeSet::home(NodeSet::NodePtr node) const noexcept {
    // Fibonacci hashing of the address; the low bits of heap addresses are alike.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
}

void NodeSet::grow() {
    std::vector<NodeSet::NodePtr> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    size_ = 0;
    for (NodeSet::NodePtr node : old)
        if (node) insert(node);
}

void NodeSet::insert(NodeSet::NodePtr node) {
    if (!node) return;
    // At most half full, so probe runs stay short.
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(node);; i = (i + 1) & mask) {
        if (slots_[i] == node) return;
        if (!slots_[i]) {
            slots_[i] = node;
            ++size_;
            return;
        }
    }
}

bool NodeSet::contains(NodeSet::NodePtr node) const {
    if (!node || slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(node); slots_[i]; i = (i + 1) & mask)
        if (slots_[i] == node) return true;
    return false;
}

void NodeSet::erase(NodeSet::NodePtr node) {
    if (!node || slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = home(node);
    while (slots_[hole] != node) {
        if (!slots_[hole]) return;
        hole = (hole + 1) & mask;
    }
    slots_[hole] = nullptr;
    --size_;
    // Members after the hole that could sit in it move back, so that no probe run is broken.
    for (std::size_t j = (hole + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        const std::size_t want = home(slots_[j]);
        // slots_[j] stays where it is when its home lies cyclically in (hole, j].
        const bool stays = hole <= j ? (hole < want && want <= j) : (hole < want || want <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        slots_[j] = nullptr;
        hole = j;
    }
}

std::vector<NodeSet::NodePtr> NodeSet::members() const {
    std::vector<NodeSet::NodePtr> out;
    out.reserve(size_);
    for (NodeSet::NodePtr node : slots_)
        if (node) out.push_back(node);
    return out;
}

std::vector<NodeSet::NodePtr> NodeSet::membersInAddressOrder() const {
    std::vector<NodeSet::NodePtr> out = members();
    if (out.size() < 2) return out;
    // A radix sort of the addresses above the lowest, 11 bits a pass and as many passes as their
    // spread needs: on addresses in hash order a comparison sort mispredicts half its branches.
    const auto address = [](NodeSet::NodePtr node) { return reinterpret_cast<std::uintptr_t>(node); };
    const auto [lowest, highest] = std::minmax_element(out.begin(), out.end(), [&](NodePtr a, NodePtr b) {
        return address(a) < address(b);
    });
    const std::uintptr_t low = address(*lowest), spread = address(*highest) - low;
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::vector<NodeSet::NodePtr> other(out.size());
    for (int shift = 0; shift < 64 && (spread >> shift) != 0; shift += kBits) {
        const auto bucket = [&](NodeSet::NodePtr node) { return ((address(node) - low) >> shift) & (kBuckets - 1); };
        std::array<std::size_t, kBuckets> start{};
        for (NodeSet::NodePtr node : out) ++start[bucket(node)];
        std::size_t at = 0;
        for (std::size_t& s : start) at += std::exchange(s, at);
        for (NodeSet::NodePtr node : out) other[start[bucket(node)]++] = node;
        out.swap(other);
    }
    return out;
}

}  // namespace platform::xml::detail
