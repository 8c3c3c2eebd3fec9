#pragma once
// The strategies of a project, by key (KV3ST and the smallest free number) and position.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/core/mod_ColFunctions.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Events.h"

namespace kv3dom {

inline constexpr int32_t EventColAdd = 1;
inline constexpr int32_t EventColRemove = 2;

class colStrategies : public platform::automation::Dispatch {
public:
    // DataChange (iPropID, vData, vIndexes).
    platform::automation::Event<int32_t, const Variant&, const Variant&> DataChange;

    static std::shared_ptr<colStrategies> create() { return std::shared_ptr<colStrategies>(new colStrategies()); }

    bool Exists(const Variant& sKey) const;
    // By key or 1-based position; a missing one raises.
    std::shared_ptr<clsStrategy> Item(const Variant& vntIndexKey) const;
    // Unlinks the strategy's children, removes it and raises EventColRemove with vntIndexKey
    // as given; a missing one raises.
    void Remove(const Variant& vntIndexKey);
    // A new strategy under sKey (the first free key when empty), raising EventColAdd; none,
    // with nothing raised or logged, when anything fails (a key in use above all).
    std::shared_ptr<clsStrategy> Add(std::optional<std::string> sKey = std::nullopt,
                                     std::optional<std::string> sTitle = std::nullopt);
    int32_t Count() const { return items_.Count(); }
    Variant NewEnum() const;
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    // Stores the flag and sets it on every strategy in order.
    void setBAllowEvents(bool value);

    // For the model: removes every strategy through Remove, last first.
    void Clear();
    // Every long-term strategy naming sKey as its base or comparison becomes modified, its
    // long-term results are reset and, with bEstimateTraffic, its traffic estimated again.
    void InvalidateLongTerm(const std::string& sKey, bool bEstimateTraffic);

    const platform::automation::MemberTable& memberTable() const override;

private:
    colStrategies() = default;
    ObjectCollection<clsStrategy> items_;
    bool bAllowEvents_ = false;
};

}  // namespace kv3dom
