#pragma once
// The in-memory tree of one hive file, and the merged view of an install hive with a per-user
// overlay. A hive without an install below it is an overlay over an empty tree.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform::registry::detail {

struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Limits of a key path, as the Windows registry has them: names of 255 characters at most, 512
// levels, and (ours) 32767 characters in all.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyPathLength = 32767;

struct KeyNode {
    KeyNode() = default;
    KeyNode(const KeyNode&) = default;
    KeyNode(KeyNode&&) noexcept = default;
    KeyNode& operator=(const KeyNode&) = default;
    KeyNode& operator=(KeyNode&&) noexcept = default;
    // Takes the tree apart level by level, so that no depth of keys can overflow the stack.
    ~KeyNode();

    std::string name;
    std::vector<Value> values;                            // creation order
    std::map<std::string, KeyNode, NoCaseLess> children;  // name order
    // Overlay marks: the install's contents below this key are hidden (the key was deleted and
    // made again), the key itself is deleted, install values of these names are deleted.
    bool hidesBase = false;
    bool deleted = false;
    std::vector<std::string> deletedValues;

    const KeyNode* child(std::string_view n) const;
    KeyNode* child(std::string_view n);
    KeyNode& ensureChild(std::string_view n);
    const Value* value(std::string_view n) const;
    bool eraseValue(std::string_view n);
    bool isDeletedValue(std::string_view n) const;
};

// "a\b\\c\" -> {"a", "b", "c"}; throws InvalidName for a component longer than 255 bytes, a
// path of more than 512 components or one longer than 32767 characters.
std::vector<std::string> splitPath(std::string_view path);

// The merged view of `base` (may be null) below `over`.
class MergedHive final : public Editor {
public:
    // A view for changes, and a view for reading only (its change members must not be called).
    MergedHive(const KeyNode* base, KeyNode& over) : base_(base), over_(&over), writable_(&over) {}
    MergedHive(const KeyNode* base, const KeyNode& over) : base_(base), over_(&over), writable_(nullptr) {}

    std::optional<KeyContents> readKey(std::string_view path) const override;
    KeyDisposition createKey(std::string_view path) override;
    void setValue(std::string_view path, const Value& value) override;
    bool deleteValue(std::string_view path, std::string_view name) override;
    bool deleteKey(std::string_view path) override;

    bool changed() const noexcept { return changed_; }

private:
    struct Resolved {
        bool exists = false;
        const KeyNode* base = nullptr;  // the install's key, when visible
        const KeyNode* over = nullptr;
    };
    Resolved resolve(const std::vector<std::string>& parts) const;
    KeyNode& ensureOver(const std::vector<std::string>& parts);

    const KeyNode* base_;
    const KeyNode* over_;
    KeyNode* writable_;
    bool changed_ = false;
};

}  // namespace platform::registry::detail
