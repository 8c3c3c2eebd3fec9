#pragma once
// One weather station of a project: identifier, name, position and elevation as texts, its
// weight in the blend, Thornthwaite index, selection and the key of its climate cache entry.
// Changes are reported through its collection, with the station's key.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"

namespace kv3dom {

class colWeatherStations;

class clsWeatherStation : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    // Setters store only a value that differs from the stored one.
    float xWeight() const noexcept { return xWeight_; }
    void setXWeight(float v) noexcept {
        if (v != xWeight_) xWeight_ = v;
    }
    std::string sWSDataKey() const { return sWSDataKey_; }
    void setSWSDataKey(std::string v) { store(sWSDataKey_, std::move(v)); }
    bool bSelected() const noexcept { return bSelected_; }
    // A change is reported ("bSelected"); selecting takes the station into the application's
    // climate cache (or selects its entry there).
    void setBSelected(bool v);
    std::string sLatitude() const { return sLatitude_; }
    void setSLatitude(std::string v) { store(sLatitude_, std::move(v)); }
    std::string sLongitude() const { return sLongitude_; }
    void setSLongitude(std::string v) { store(sLongitude_, std::move(v)); }
    std::string sElevation() const { return sElevation_; }
    void setSElevation(std::string v) { store(sElevation_, std::move(v)); }
    std::string sDistance() const { return sDistance_; }
    void setSDistance(std::string v) { store(sDistance_, std::move(v)); }
    std::string sDescription() const { return sDescription_; }
    void setSDescription(std::string v) { store(sDescription_, std::move(v)); }
    std::string sStationID() const { return sStationID_; }
    // Stored formatted "00000": a numeric identifier gets leading zeros, other text stays.
    void setSStationID(const Variant& v);
    std::string sKey() const { return sKey_; }
    void setSKey(std::string v) { store(sKey_, std::move(v)); }
    bool bAllowEvents() const noexcept { return bAllowEvents_; }
    void setBAllowEvents(bool v) noexcept { bAllowEvents_ = v; }
    int32_t iThornwaite() const noexcept { return iThornwaite_; }
    void setIThornwaite(int32_t v) noexcept { iThornwaite_ = v; }
    // The collection, not owned (none once it is gone).
    std::shared_ptr<colWeatherStations> collection() const { return collection_.lock(); }
    void setCollection(const std::shared_ptr<colWeatherStations>& c) { collection_ = c; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    static void store(std::string& field, std::string value) {
        if (field != value) field = std::move(value);
    }
    void ReportChange(const std::string& PropertyName, const Variant& vData);

    float xWeight_ = 0;
    std::string sWSDataKey_, sLatitude_, sLongitude_, sElevation_, sDistance_, sDescription_, sStationID_, sKey_;
    bool bSelected_ = false, bAllowEvents_ = false;
    int32_t iThornwaite_ = 0;
    std::weak_ptr<colWeatherStations> collection_;
};

}  // namespace kv3dom
