#pragma once
// The keyed collection behind every col class: items in order, each with an optional text key
// (compared without regard to case). `Item` takes a key or a 1-based position; a duplicate key
// raises 457, a missing key 5 and a position out of range 9, as the platform's collection does.
#include <concepts>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/ObjectErrors.h"
#include "platform/automation/Variant.h"

namespace platform::automation {

namespace detail {
std::string collectionKey(std::string_view key);  // the key's upper-case form
[[noreturn]] void raiseDuplicateKey();
[[noreturn]] void raiseMissingKey();
[[noreturn]] void raiseBadPosition();
}  // namespace detail

template <class T>
class KeyedCollection {
public:
    struct Entry {
        std::string key;  // as given; empty for an item without a key
        T item;
    };

    int32_t Count() const noexcept { return static_cast<int32_t>(entries_.size()); }
    bool Exists(std::string_view key) const { return !key.empty() && index_.count(detail::collectionKey(key)) > 0; }

    // Appends the item, or puts it before the item at a 1-based position (1 .. Count).
    void Add(T item, std::string key = {}, int32_t before = 0) {
        if (before != 0 && (before < 1 || before > Count())) detail::raiseBadPosition();
        if (!key.empty() && Exists(key)) detail::raiseDuplicateKey();
        const std::size_t at = before ? static_cast<std::size_t>(before - 1) : entries_.size();
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::move(key), std::move(item)});
        reindexFrom(at);
    }

    T& Item(std::string_view key) { return entries_[positionOf(key)].item; }
    const T& Item(std::string_view key) const { return entries_[positionOf(key)].item; }
    T& Item(int32_t position) { return entries_[checked(position)].item; }
    const T& Item(int32_t position) const { return entries_[checked(position)].item; }
    // A text index is a key; a number (or numeric kind) a position.
    template <std::same_as<Variant> V>
    T& Item(const V& index) {
        return entries_[positionOf(index)].item;
    }
    template <std::same_as<Variant> V>
    const T& Item(const V& index) const {
        return entries_[positionOf(index)].item;
    }

    void Remove(std::string_view key) { removeAt(positionOf(key)); }
    void Remove(int32_t position) { removeAt(checked(position)); }
    template <std::same_as<Variant> V>
    void Remove(const V& index) {
        removeAt(positionOf(index));
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    // The key of the item at a 1-based position.
    const std::string& KeyAt(int32_t position) const { return entries_[checked(position)].key; }

    // Enumeration in order (For Each).
    auto begin() { return ItemIterator<typename std::vector<Entry>::iterator, T>{entries_.begin()}; }
    auto end() { return ItemIterator<typename std::vector<Entry>::iterator, T>{entries_.end()}; }
    auto begin() const { return ItemIterator<typename std::vector<Entry>::const_iterator, const T>{entries_.begin()}; }
    auto end() const { return ItemIterator<typename std::vector<Entry>::const_iterator, const T>{entries_.end()}; }
    const std::vector<Entry>& entries() const noexcept { return entries_; }

private:
    template <class It, class V>
    struct ItemIterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        It it;
        V& operator*() const { return it->item; }
        V* operator->() const { return &it->item; }
        ItemIterator& operator++() {
            ++it;
            return *this;
        }
        ItemIterator operator++(int) {
            ItemIterator old = *this;
            ++it;
            return old;
        }
        bool operator==(const ItemIterator& o) const { return it == o.it; }
    };

    std::size_t checked(int32_t position) const {
        if (position < 1 || position > Count()) detail::raiseBadPosition();
        return static_cast<std::size_t>(position - 1);
    }
    std::size_t positionOf(std::string_view key) const {
        auto it = key.empty() ? index_.end() : index_.find(detail::collectionKey(key));
        if (it == index_.end()) detail::raiseMissingKey();
        return it->second;
    }
    std::size_t positionOf(const Variant& index) const {  // a Variant, never a text made into one
        if (index.isString()) return positionOf(std::string_view(index.text()));
        return checked(index.toLong());
    }
    void removeAt(std::size_t at) {
        if (!entries_[at].key.empty()) index_.erase(detail::collectionKey(entries_[at].key));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        reindexFrom(at);
    }
    void reindexFrom(std::size_t from) {
        for (std::size_t i = from; i < entries_.size(); ++i)
            if (!entries_[i].key.empty()) index_[detail::collectionKey(entries_[i].key)] = i;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace platform::automation
