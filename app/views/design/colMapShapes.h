#pragma once
// The map shapes of the selected weather stations, keyed by station id, in insertion order.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/map/MapGeometry.h"

namespace kestravo3 {

class colMapShapes {
public:
    using Shape = std::shared_ptr<const platform::map::MapShape>;

    // Adds the shape under the key and returns it; adds nothing and returns nullptr when the
    // shape is missing, the id empty or the key already present.
    Shape Add(Shape shape, const std::string& sStationID);
    // True when an item with the key exists and holds a shape.
    bool Exists(const std::string& key) const;
    // By 1-based position or by key; nullptr for none.
    Shape Item(int index) const;
    Shape Item(const std::string& key) const;
    // Removes by 1-based position or key; nothing for none.
    void Remove(int index);
    void Remove(const std::string& key);
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    int find(const std::string& key) const;
    std::vector<std::pair<std::string, Shape>> items_;
};

}  // namespace kestravo3
