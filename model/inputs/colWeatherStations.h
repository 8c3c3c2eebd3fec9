#pragma once
// A project's weather stations, keyed "WS" + station id (or the key the project file stored),
// with the count of selected stations. Every change is raised as DataChange (property name,
// value, indexes, station key), whatever bAllowEvents is.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/core/mod_ColFunctions.h"
#include "model/inputs/clsWeatherStation.h"
#include "platform/automation/Events.h"

namespace kv3dom {

class colWeatherStations : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    // DataChange (PropertyName, vData, vIndexes, sKey).
    using DataChangeEvent =
        platform::automation::Event<const std::string&, const Variant&, Variant&, const std::string&>;
    DataChangeEvent DataChange;

    colWeatherStations() = default;
    ~colWeatherStations() override;

    void ClearSelections();
    bool Exists(const std::string& sKey) const;
    // By key or 1-based position; one not present raises.
    std::shared_ptr<clsWeatherStation> Item(const Variant& vntIndexKey) const;
    // Lowers iNumSelected first when the station is selected, then raises "Remove".
    void Remove(const Variant& vntIndexKey);
    // With a key (the project file reader): a new, unselected station under it ("Add"); a key
    // that is present raises and leaves everything as it was. Without one: the station "WS" +
    // sStationID, selected, added when it is not present (evicting the first unselected one
    // when iLimit is reached, after one yield to the message loop).
    std::shared_ptr<clsWeatherStation> Add(const std::string& sKey = {}, const std::string& sStationID = {});
    // Add as late-bound callers (the project file reader) call it, both arguments optional.
    std::shared_ptr<clsWeatherStation> AddOptional(std::optional<std::string> sKey,
                                                   std::optional<std::string> sStationID) {
        return Add(sKey.value_or(""), sStationID.value_or(""));
    }
    int32_t Count() const noexcept { return items_.Count(); }
    // The key of the last station whose id equals sStationID, case ignored; "" when none.
    std::string FindStationID(const std::string& sStationID) const;
    int32_t iNumSelected() const noexcept { return iNumSelected_; }
    // Stores the value (negative as 0) and raises "iNumSelected" with the value passed in.
    void setINumSelected(int32_t value);
    int32_t iLimit() const noexcept { return iLimit_; }
    void setILimit(int32_t value) noexcept { iLimit_ = value < 0 ? 0 : value; }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    // Stored and handed to every station.
    void setBAllowEvents(bool value);

    // For the model: removes every station without events and sets iNumSelected to 0.
    void Clear();
    // Called by the stations.
    void OnStationChange(const std::string& PropertyName, const Variant& vData, Variant& vIndexes,
                         const std::string& sKey);
    // The stations in collection order (For Each).
    const ObjectCollection<clsWeatherStation>& stations() const noexcept { return items_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string NewKey(const std::string& sStationID) const;
    void raise(const std::string& PropertyName, const Variant& vData, const std::string& sKey = {});

    ObjectCollection<clsWeatherStation> items_;
    int32_t iNumSelected_ = 0;
    int32_t iLimit_ = 0;
    bool bAllowEvents_ = false;
    bool adding_ = false;
};

}  // namespace kv3dom
