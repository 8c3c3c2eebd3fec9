/*
 * Keeps one hive as a tree of KeyNode and shows two such trees as one, an overlay on top of a
 * base. splitPath cuts a path into components, and resolve walks both trees side by side to the
 * node visible on each. readKey merges the two nodes. Changes go through ensureOver into the
 * overlay alone, so deleting something the base has leaves a mark there, which resolve and readKey
 * must honour. changed_ records whether there is anything to store.
 */
#include "platform/registry/KeyTree.h"

#include <algorithm>
#include <stdexcept>

#include "platform/system/AsciiText.h"

namespace platform::registry::detail {

namespace {}  // namespace

// Both sides are folded to upper case, so neither "Software" nor "SOFTWARE" is less than the other
// and a map holds them as one key.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return system::upperAscii(x) < system::upperAscii(y); });
}

KeyNode::~KeyNode() {
    std::vector<std::map<std::string, KeyNode, NoCaseLess>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty()) {
        std::map<std::string, KeyNode, NoCaseLess> level = std::move(pending.back());
        pending.pop_back();
        // The maps below are lifted out before this level dies, so each node destroyed with it has
        // no children and its own destructor call ends at once.
        for (auto& entry : level)
            if (!entry.second.children.empty()) pending.push_back(std::move(entry.second.children));
        // level goes here: its keys have no children left.
    }
}

const KeyNode* KeyNode::child(std::string_view n) const {
    auto it = children.find(n);
    return it == children.end() ? nullptr : &it->second;
}

KeyNode* KeyNode::child(std::string_view n) {
    auto it = children.find(n);
    return it == children.end() ? nullptr : &it->second;
}

KeyNode& KeyNode::ensureChild(std::string_view n) {
    auto it = children.find(n);
    if (it == children.end()) {
        it = children.emplace(std::string(n), KeyNode{}).first;
        it->second.name = std::string(n);
    }
    return it->second;
}

const Value* KeyNode::value(std::string_view n) const {
    for (const Value& v : values)
        if (system::equalsNoCase(v.name, n)) return &v;
    return nullptr;
}

bool KeyNode::eraseValue(std::string_view n) {
    auto it =
        std::find_if(values.begin(), values.end(), [&](const Value& v) { return system::equalsNoCase(v.name, n); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

bool KeyNode::isDeletedValue(std::string_view n) const {
    return std::any_of(deletedValues.begin(), deletedValues.end(),
                       [&](const std::string& d) { return system::equalsNoCase(d, n); });
}

std::vector<std::string> splitPath(std::string_view path) {
    if (path.size() > kMaxKeyPathLength)
        throw RegistryError(RegistryError::Kind::InvalidName, "registry key path longer than 32767 characters");
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The last pass, at start == size, adds nothing for an empty path or after a trailing
    // backslash. A doubled backslash gives end == start and is skipped the same way.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            if (end - start > kMaxKeyNameLength)
                throw RegistryError(RegistryError::Kind::InvalidName, "registry key name longer than 255 characters");
            // Checked before the append, so 512 components pass and the 513th throws.
            if (parts.size() == kMaxKeyDepth)
                throw RegistryError(RegistryError::Kind::InvalidName, "registry key path deeper than 512 levels");
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// An empty path skips the loop and yields the root, which therefore exists even in an empty hive.
// For A\B with B in the base only, the walk ends with base at B and over null.
MergedHive::Resolved MergedHive::resolve(const std::vector<std::string>& parts) const {
    Resolved r;
    r.base = base_;
    r.over = over_;
    if (r.over->hidesBase) r.base = nullptr;
    for (const std::string& part : parts) {
        r.base = r.base ? r.base->child(part) : nullptr;
        r.over = r.over ? r.over->child(part) : nullptr;
        if (r.over && r.over->deleted) return Resolved{};
        // A null base stays null for the rest of the walk, so the mark hides the whole subtree and
        // not just this key's values.
        if (r.over && r.over->hidesBase) r.base = nullptr;
        if (!r.base && !r.over) return Resolved{};
    }
    r.exists = true;
    return r;
}

std::optional<KeyContents> MergedHive::readKey(std::string_view path) const {
    Resolved r = resolve(splitPath(path));
    if (!r.exists) return std::nullopt;
    KeyContents out;
    if (r.base) {
        // Base values keep their order and an overlay value takes the place of the one it
        // replaces: base a, b with overlay b, c reads as a, b (the overlay's), c.
        for (const Value& v : r.base->values) {
            if (r.over && r.over->isDeletedValue(v.name)) continue;
            const Value* replaced = r.over ? r.over->value(v.name) : nullptr;
            out.values.push_back(replaced ? *replaced : v);
        }
    }
    if (r.over) {
        // Leaves out what the loop above already put in as a replacement. A value whose base
        // namesake is marked deleted was skipped there, so it is added here.
        for (const Value& v : r.over->values)
            if (!(r.base && r.base->value(v.name) && !r.over->isDeletedValue(v.name))) out.values.push_back(v);
    }
    // Sub-keys: the union of both sides, in name order, without deleted ones.
    std::map<std::string, bool, NoCaseLess> names;
    // emplace leaves an existing entry alone, so a sub-key found on both sides is listed once, in
    // the base's spelling.
    if (r.base)
        for (const auto& [name, node] : r.base->children) names.emplace(node.name, true);
    if (r.over)
        for (const auto& [name, node] : r.over->children) {
            if (node.deleted) names.erase(name);
            else names.emplace(node.name, true);
        }
    for (const auto& [name, unused] : names) out.subKeys.push_back(name);
    return out;
}

// Adds every missing overlay node on the path without asking whether the key exists. The delete
// methods therefore call resolve first, or a failed delete would leave new keys behind.
KeyNode& MergedHive::ensureOver(const std::vector<std::string>& parts) {
    if (!writable_) throw std::logic_error("a read-only registry view was asked to change");
    KeyNode* node = writable_;
    for (const std::string& part : parts) {
        KeyNode& next = node->ensureChild(part);
        if (next.deleted) {  // made again: what the install had below stays hidden
            next.deleted = false;
            next.hidesBase = true;
        }
        node = &next;
    }
    return *node;
}

KeyDisposition MergedHive::createKey(std::string_view path) {
    auto parts = splitPath(path);
    if (resolve(parts).exists) return KeyDisposition::Existed;
    ensureOver(parts);
    changed_ = true;
    return KeyDisposition::Created;
}

void MergedHive::setValue(std::string_view path, const Value& value) {
    KeyNode& node = ensureOver(splitPath(path));
    auto it = std::find_if(node.values.begin(), node.values.end(),
                           [&](const Value& v) { return system::equalsNoCase(v.name, value.name); });
    if (it != node.values.end()) {
        Value replaced = value;
        replaced.name = it->name;  // the name keeps the case it was created with
        *it = std::move(replaced);
    } else {
        node.values.push_back(value);
    }
    // With the deletion mark gone, the new value reads in the base value's place instead of after
    // the others.
    std::erase_if(node.deletedValues, [&](const std::string& d) { return system::equalsNoCase(d, value.name); });
    changed_ = true;
}

bool MergedHive::deleteValue(std::string_view path, std::string_view name) {
    auto parts = splitPath(path);
    Resolved r = resolve(parts);
    if (!r.exists) return false;
    // A base value already marked deleted does not count, so deleting it twice adds no second
    // mark.
    const bool inBase = r.base && r.base->value(name) && !(r.over && r.over->isDeletedValue(name));
    const bool inOver = r.over && r.over->value(name);
    if (!inBase && !inOver) return false;
    KeyNode& node = ensureOver(parts);
    node.eraseValue(name);
    if (inBase) node.deletedValues.emplace_back(name);
    changed_ = true;
    return true;
}

bool MergedHive::deleteKey(std::string_view path) {
    auto parts = splitPath(path);
    if (parts.empty()) throw RegistryError(RegistryError::Kind::InvalidName, "the root key cannot be deleted");
    Resolved r = resolve(parts);
    if (!r.exists) return false;
    const std::string name = parts.back();
    parts.pop_back();
    KeyNode& parent = ensureOver(parts);
    if (r.base) {
        // The base's key cannot be removed, so an emptied overlay node stands for its deletion. It
        // must be emptied because ensureOver may revive this same node, and old contents would
        // come back with it.
        KeyNode& tomb = parent.ensureChild(name);
        tomb.values.clear();
        tomb.children.clear();
        tomb.deletedValues.clear();
        tomb.hidesBase = false;
        tomb.deleted = true;
    } else {
        parent.children.erase(name);
    }
    changed_ = true;
    return true;
}

}  // namespace platform::registry::detail
