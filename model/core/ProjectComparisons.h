#pragma once
// The comparisons of a project until their own classes are in the model: each comparison is a
// property table "clsComparison" holding the table of its type's comparison object, keyed
// "COMP" and the first free number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/ProjectParts.h"
#include "model/core/mod_ColFunctions.h"

namespace kv3dom {

class ProjectComparison : public NamedPropertyTable {
public:
    ProjectComparison() : NamedPropertyTable("clsComparison") {}
    std::string sKey;
    // The comparison object of its type (early-age CRCP for type 1, early-age JPCP for type 3).
    std::shared_ptr<NamedPropertyTable> typeObject;
    // A removed strategy leaves the comparison: its base key is cleared, its selection loses it.
    void RemoveStrategy(const std::string& key);
};

class ProjectComparisons {
public:
    PropertyTableObject::DataChangeEvent DataChange;
    std::shared_ptr<ProjectComparison> Add();
    std::shared_ptr<ProjectComparison> Item(const platform::automation::Variant& indexKey) const {
        return items_.Item(indexKey);
    }
    int32_t Count() const { return items_.Count(); }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool value);
    const ObjectCollection<ProjectComparison>& items() const { return items_; }

private:
    ObjectCollection<ProjectComparison> items_;
    std::vector<PropertyTableObject::DataChangeEvent::Connection> relays_;
    bool bAllowEvents_ = false;
};

inline constexpr int32_t kComparisonSelectedStrategies = 4;
inline constexpr int32_t kComparisonBaseStrategyKey = 5;
inline constexpr int32_t kComparisonStrategyType = 3;

}  // namespace kv3dom
