#pragma once
// The application's cache of station climate data: one clsWSData per station under the key
// "WSDAT" + station id, at most iCacheLimit entries; a full cache makes room by evicting the
// unselected entry asked for least often.
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/mod_ColFunctions.h"
#include "model/inputs/clsWSData.h"

namespace kv3dom {

class colWSData : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    // Sets bSelected false on every entry.
    void ClearSelections();
    bool Exists(const Variant& sKey) const;
    // By key or 1-based position; one not present raises.
    std::shared_ptr<clsWSData> Item(const Variant& vntIndexKey) const;
    void Remove(const Variant& vntIndexKey);
    // Takes the station in, selected (the new entry is the result), or selects its present entry
    // (the result is none); on either, sets iStationIndex from the station list and counts a hit.
    // Any failure gives none, nothing logged; a full cache of selected entries stays as it was.
    std::shared_ptr<clsWSData> Add(const std::string& sStationID, const std::string& sFile = {});
    int32_t Count() const noexcept { return items_.Count(); }
    int16_t iCacheLimit() const noexcept { return iCacheLimit_; }
    void setICacheLimit(int16_t value) noexcept { iCacheLimit_ = value; }

    // The entries in cache order (For Each).
    const ObjectCollection<clsWSData>& entries() const noexcept { return items_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string NewKey(const std::string& sStationID) const;
    // The position of the entry to evict from a full cache, or 0 when every entry is selected.
    int32_t evictionCandidate() const;

    ObjectCollection<clsWSData> items_;
    int16_t iCacheLimit_ = 0;
};

}  // namespace kv3dom
