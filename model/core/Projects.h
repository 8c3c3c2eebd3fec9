#pragma once
// The open project documents, keyed "KV3DOC" and a number; the most recently added one is the
// document model's current project.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/core/Project.h"
#include "model/core/mod_ColFunctions.h"

namespace kv3dom {

class Projects : public platform::automation::Dispatch {
public:
    // DataChange (PropertyName, vData, vIndexes): "Add" and "Remove", whatever bAllowEvents says.
    platform::automation::Event<const std::string&, const Variant&, const Variant&> DataChange;

    static std::shared_ptr<Projects> create() { return std::shared_ptr<Projects>(new Projects()); }

    bool Exists(const Variant& sKey) const { return KeyExists(items_, sKey.toString()); }
    // By key or 1-based position; a missing one raises.
    std::shared_ptr<Project> Item(const Variant& vntIndexKey) const { return items_.Item(vntIndexKey); }
    // Clears the current project, unlinks and removes the project; a missing one raises.
    void Remove(const Variant& vntIndexKey);
    // A new project under Key (the first free "KV3DOC" key when empty), events on, made the
    // current project; none when the key is taken.
    std::shared_ptr<Project> Add(std::optional<std::string> Key = std::nullopt);
    int32_t Count() const { return items_.Count(); }
    Variant NewEnum() const;
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool value);

    const platform::automation::MemberTable& memberTable() const override;

private:
    Projects() = default;
    ObjectCollection<Project> items_;
    bool bAllowEvents_ = false;
};

}  // namespace kv3dom
