/*
 * Keeps a project's comparisons as property tables and passes each one's change event on as the
 * collection's own. The event switch runs from the collection down to each comparison and its type
 * object.
 */
#include "model/core/ProjectComparisons.h"

#include <sstream>

namespace kv3dom {

using namespace platform::automation;

void ProjectComparison::RemoveStrategy(const std::string& key) {
    // With fewer than five properties there is no base key (5) to clear, and the selection (4) is
    // then left alone too.
    if (iNumProperties() < kComparisonBaseStrategyKey) return;
    if (GetPropValue(kComparisonBaseStrategyKey).toString() == key)
        SetPropValue(kComparisonBaseStrategyKey, Variant(std::string()));
    // The selection is a comma-separated list of keys.
    std::stringstream in(GetPropValue(kComparisonSelectedStrategies).toString());
    std::string part, kept;
    bool removed = false;
    while (std::getline(in, part, ',')) {
        if (part == key) {
            removed = true;
            continue;
        }
        // The comma goes in only once something is kept: taking "B" out of "A,B,C" gives "A,C",
        // and out of "B" gives an empty selection.
        kept += (kept.empty() ? "" : ",") + part;
    }
    // A comparison that never selected the strategy keeps its selection unwritten.
    if (removed) SetPropValue(kComparisonSelectedStrategies, Variant(kept));
}

std::shared_ptr<ProjectComparison> ProjectComparisons::Add() {
    const std::string key = GetUniqueKey(items_, "COMP");
    auto comparison = std::make_shared<ProjectComparison>();
    comparison->sKey = key;
    // A comparison added while events are off stays quiet until setBAllowEvents turns them on.
    comparison->setBAllowEvents(bAllowEvents_);
    items_.Add(comparison, key);
    // A change of a comparison is a change of the collection.
    relays_.push_back(comparison->DataChange.connect(
        [this](int32_t id, const Variant& v, const Variant& ix) { DataChange.raise(id, v, ix); }));
    return comparison;
}

void ProjectComparisons::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    for (const auto& c : items_) {
        c->setBAllowEvents(value);
        // Add leaves typeObject null, so it is tested; one attached later takes the switch at the
        // next call.
        if (c->typeObject) c->typeObject->setBAllowEvents(value);
    }
}

}  // namespace kv3dom
