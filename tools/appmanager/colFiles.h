#pragma once
// The file checker's list: clsFile items in the order they were added, each under a key
// "FILE"n that Add chooses (the lowest free number; the counter is 16-bit, so a list holds at
// most 32,767 files). Reached by the XML reader through its member table.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/KeyedCollection.h"
#include "tools/appmanager/clsFile.h"

namespace appdesk {

class colFiles : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    // True when an item is held under the key; never raises.
    bool Exists(const Variant& sKey) const noexcept;
    // The item at a 1-based position or under a key; a missing one raises (9 or 5).
    std::shared_ptr<clsFile> Item(const Variant& vntIndexKey) const;
    void Remove(const Variant& vntIndexKey);
    // A new item at the end under NextKey; past 32,767 files raises Overflow (6).
    std::shared_ptr<clsFile> Add();
    int32_t Count() const noexcept { return files_.Count(); }
    // The items in order, for For Each (a Variant array of objects).
    Variant NewEnum() const;

    auto begin() const { return files_.begin(); }
    auto end() const { return files_.end(); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string NextKey() const;

    platform::automation::KeyedCollection<std::shared_ptr<clsFile>> files_;
    std::set<int32_t> freed_;  // numbers below next_ whose keys Remove gave back
    int32_t next_ = 1;         // every number below it is in use or in freed_
};

}  // namespace appdesk
