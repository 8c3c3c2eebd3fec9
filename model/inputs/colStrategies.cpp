/*
 * Keeps the strategies in an ordered, keyed collection and manages the links between each
 * strategy, its children and the collection. Adding links a new strategy to its parent before it
 * is stored and announced; removing takes those links apart before the strategy leaves. Clearing
 * goes through the same removal, so its unlinking and events apply there too. A separate pass
 * finds the long-term strategies that depend on a given key and resets their results.
 */
#include "model/inputs/colStrategies.h"

#include <vector>

#include "model/inputs/clsStrategyInfo.h"

namespace kv3dom {

using namespace platform::automation;
using SC = StrategyChild;

bool colStrategies::Exists(const Variant& sKey) const { return KeyExists(items_, sKey.toString()); }

std::shared_ptr<clsStrategy> colStrategies::Item(const Variant& vntIndexKey) const { return items_.Item(vntIndexKey); }

// The second argument is accepted but not used. The parent link comes from shared_from_this, which
// needs a collection held by a shared_ptr; create() provides one.
std::shared_ptr<clsStrategy> colStrategies::Add(std::optional<std::string> sKey, std::optional<std::string>) {
    try {
        std::string key = sKey.value_or("");
        if (key.empty()) key = GetUniqueKey(items_, "KV3ST");
        auto strategy = clsStrategy::create();
        strategy->setSKey(key);
        strategy->setParentCollection(std::static_pointer_cast<colStrategies>(shared_from_this()));
        items_.Add(strategy, key);
        // Raised after the strategy is stored, so a handler can already look it up by the key it
        // receives.
        if (bAllowEvents_) DataChange.raise(EventColAdd, Variant(key), Variant(std::shared_ptr<Dispatch>()));
        return strategy;
    } catch (...) {
        return nullptr;
    }
}

void colStrategies::Remove(const Variant& vntIndexKey) {
    // This reference keeps the strategy alive until the method ends, even after the collection has
    // dropped it. A missing key raises here, before any link is changed.
    const std::shared_ptr<clsStrategy> strategy = items_.Item(vntIndexKey);
    // Skips a child that is not there, and a child class that has no parent setter.
    auto unlink = [&](SC which) {
        const auto& object = strategy->child(which);
        const auto& setParent = strategyChildClass(which).setParent;
        if (object && setParent) setParent(*object, nullptr);
    };
    // Must run while the environment is still linked to its strategy; the loop below cuts that
    // link.
    if (const auto& env = strategy->child(SC::EAEnvironment))
        if (const auto& clear = strategyChildClass(SC::EAEnvironment).clearProjectEnv) clear(*env);
    for (SC which : {SC::EAConstruction, SC::EAEnvironment, SC::Geometry, SC::PCC, SC::Steel, SC::StrategyInfo,
                     SC::TrafficLoading, SC::AnalysisEACRCP, SC::AnalysisEAJPCP, SC::AnalysisLTJPCP})
        unlink(which);
    strategy->setParentCollection(nullptr);
    items_.Remove(vntIndexKey);
    if (bAllowEvents_) DataChange.raise(EventColRemove, vntIndexKey, Variant(std::shared_ptr<Dispatch>()));
}

// Copies the references into an array first, so adding or removing strategies during a For Each
// does not disturb the running loop.
Variant colStrategies::NewEnum() const {
    std::vector<Variant> items;
    items.reserve(static_cast<std::size_t>(Count()));
    for (const auto& strategy : items_) items.emplace_back(std::static_pointer_cast<Dispatch>(strategy));
    return Variant(SafeArray::ofVariants(std::move(items), 1));
}

void colStrategies::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    for (const auto& strategy : items_) strategy->setBAllowEvents(value);
}

void colStrategies::Clear() {
    // Going from the last position down keeps the remaining positions valid: with three strategies
    // it removes 3, 2, 1. Counting up would skip entries as they move forward. Each event carries
    // the position as its data.
    for (int32_t i = Count(); i >= 1; --i) Remove(Variant(i));
}

void colStrategies::InvalidateLongTerm(const std::string& sKey, bool bEstimateTraffic) {
    // A copy: the steps below may run code that changes the collection.
    std::vector<std::shared_ptr<clsStrategy>> strategies(items_.begin(), items_.end());
    for (const auto& strategy : strategies) {
        // A strategy whose table is not loaded yet has no type.
        if (strategy->iNumProperties() < iStrategyType) continue;
        if (compare(strategy->GetPropValue(iStrategyType), Variant(int32_t{LT_JPCP})) != Ordering::Equal) continue;
        const clsStrategy::DispatchPtr info = strategy->child(SC::StrategyInfo);
        const std::string base =
            info->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{sEAStrategyKeyBase})}).toString();
        const std::string comparison =
            info->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{sEAStrategyKeyComparison})}).toString();
        // Either reference is enough. With sKey "KV3ST2", a strategy with base "KV3ST1" and
        // comparison "KV3ST2" is reset, while one naming only "KV3ST1" and "KV3ST3" is left alone.
        if (sKey != base && sKey != comparison) continue;
        strategy->SetPropValue(iStatus, Variant(int32_t{StatusModified}));
        // The results are reset before the traffic is estimated. An error from any of these calls
        // leaves the loop, with the strategies handled so far already changed.
        strategy->child(SC::AnalysisLTJPCP)->invoke("InitData", CallKind::Method);
        if (bEstimateTraffic) strategy->child(SC::TrafficLoading)->invoke("EstimateTraffic", CallKind::Method);
    }
}

// Clear and InvalidateLongTerm are left out of the table, so late-bound callers cannot reach them
// by name. The Value and NewEnum ids serve default-member access and For Each.
const MemberTable& colStrategies::memberTable() const {
    using C = colStrategies;
    static const MemberTable table("colStrategies", {
                                                        method<&C::Exists>("Exists"),
                                                        getter<&C::Item>("Item", dispids::Value),
                                                        method<&C::Remove>("Remove"),
                                                        method<&C::Add>("Add"),
                                                        getter<&C::Count>("Count"),
                                                        getter<&C::NewEnum>("NewEnum", dispids::NewEnum),
                                                        getter<&C::bAllowEvents>("bAllowEvents"),
                                                        letter<&C::setBAllowEvents>("bAllowEvents"),
                                                    });
    return table;
}

}  // namespace kv3dom
