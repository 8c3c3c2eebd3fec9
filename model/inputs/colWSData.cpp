/*
 * Holds climate entries for stations up to a limit and decides which one gives way when a new
 * station arrives. A request either selects the entry already there or creates one, evicting first
 * if the cache is full. Both paths then meet to refresh the station index and raise the hit count,
 * and those hits steer later evictions. Selected entries are never chosen for eviction, so
 * clearing the selections is what frees them.
 */
#include "model/inputs/colWSData.h"

#include "model/core/SharedState.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/EnvironmentErrors.h"

namespace kv3dom {

using namespace platform::automation;

namespace {
constexpr const char* kKeyPrefix = "WSDAT";
}

void colWSData::ClearSelections() {
    for (const auto& entry : items_) entry->setBSelected(false);
}

bool colWSData::Exists(const Variant& sKey) const { return KeyExists(items_, sKey.toString()); }

std::shared_ptr<clsWSData> colWSData::Item(const Variant& vntIndexKey) const { return items_.Item(vntIndexKey); }

void colWSData::Remove(const Variant& vntIndexKey) { items_.Remove(vntIndexKey); }

// An empty result means the key is taken. It cannot be mistaken for a real key, which has at least
// the prefix.
std::string colWSData::NewKey(const std::string& sStationID) const {
    std::string key = kKeyPrefix + sStationID;
    return items_.Exists(key) ? std::string() : key;
}

int32_t colWSData::evictionCandidate() const {
    const int32_t last = std::min<int32_t>(iCacheLimit_, Count());
    int32_t candidate = 0;
    // Starts from the last unselected entry, which gives the next loop something to compare with.
    for (int32_t i = last; i >= 1 && candidate == 0; --i)
        if (!items_.Item(i)->bSelected()) candidate = i;
    if (candidate == 0) return 0;
    for (int32_t i = 1; i <= last; ++i) {
        const auto& entry = items_.Item(i);
        // The strict comparison settles ties. With hits 3, 1, 1, all unselected, the start at
        // position 3 stands; with 1, 1, 4 the start at 3 loses to position 1, and position 2 does
        // not replace it.
        if (!entry->bSelected() && entry->iHits() < items_.Item(candidate)->iHits()) candidate = i;
    }
    return candidate;
}

std::shared_ptr<clsWSData> colWSData::Add(const std::string& sStationID, const std::string& sFile) {
    try {
        const std::string fresh = NewKey(sStationID);
        const std::string key = fresh.empty() ? kKeyPrefix + sStationID : fresh;
        std::shared_ptr<clsWSData> result;
        if (fresh.empty()) {
            items_.Item(key)->setBSelected(true);
        } else {
            // With a limit of 0, the initial value, an empty cache already counts as full and has
            // no candidate, so nothing is taken in until a limit is set.
            if (Count() == iCacheLimit_) {
                const int32_t candidate = evictionCandidate();
                if (candidate == 0) return nullptr;
                items_.Remove(candidate);
            }
            result = std::make_shared<clsWSData>();
            result->setKey(key);
            result->setSStationID(sStationID);
            result->setSFile(sFile);
            result->setBSelected(true);
            items_.Add(result, key);
        }
        // Looked up again by key because result stays empty when the entry was already present.
        const auto& entry = items_.Item(key);
        const auto& list = sharedState().wsList;
        if (!list) raiseObjectNotSet();
        entry->setIStationIndex(list->FindStationIndex(sStationID));
        entry->setIHits(entry->iHits() + 1);
        return result;
    } catch (...) {
        return nullptr;
    }
}

const MemberTable& colWSData::memberTable() const {
    static const MemberTable table("colWSData", {
                                                    method<&colWSData::ClearSelections>("ClearSelections"),
                                                    method<&colWSData::Exists>("Exists"),
                                                    getter<&colWSData::Item>("Item", dispids::Value),
                                                    method<&colWSData::Remove>("Remove"),
                                                    method<&colWSData::Add>("Add"),
                                                    getter<&colWSData::Count>("Count"),
                                                    getter<&colWSData::iCacheLimit>("iCacheLimit"),
                                                    letter<&colWSData::setICacheLimit>("iCacheLimit"),
                                                });
    return table;
}

}  // namespace kv3dom
