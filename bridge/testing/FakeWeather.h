#pragma once
// Stand-ins for the project's weather stations and the climate cache the bridge reaches by
// member name: stations with their selection, cache key and weight, and cached station data
// whose hourly value is a function of station index and hour.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace bridge::testing {

class FakeStation : public platform::automation::Dispatch {
public:
    FakeStation(std::string key, bool selected, float weight)
        : key_(std::move(key)), selected_(selected), weight_(weight) {}
    bool bSelected() { return selected_; }
    std::string sWSDataKey() { return key_; }
    float xWeight() { return weight_; }
    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string key_;
    bool selected_;
    float weight_;
};

// colWeatherStations: items by 1-based position.
class FakeStations : public platform::automation::Dispatch {
public:
    std::vector<std::shared_ptr<FakeStation>> stations;
    int32_t Count() { return static_cast<int32_t>(stations.size()); }
    std::shared_ptr<platform::automation::Dispatch> Item(int32_t index);
    const platform::automation::MemberTable& memberTable() const override;
};

// clsWSData: vHourlyData(station index, hour).
class FakeWSData : public platform::automation::Dispatch {
public:
    explicit FakeWSData(std::function<float(int32_t, int32_t)> value) : value_(std::move(value)) {}
    float vHourlyData(int32_t index, int32_t hour);
    const platform::automation::MemberTable& memberTable() const override;

private:
    std::function<float(int32_t, int32_t)> value_;
};

// colWSData: entries by key.
class FakeWSCache : public platform::automation::Dispatch {
public:
    std::map<std::string, std::shared_ptr<FakeWSData>> entries;
    bool Exists(std::string key) { return entries.count(key) != 0; }
    std::shared_ptr<platform::automation::Dispatch> Item(std::string key);
    const platform::automation::MemberTable& memberTable() const override;
};

// The hourly value a station of the default cache holds: 1000 x index + hour + offset.
float stationValue(int32_t index, int32_t hour, float offset = 0.0f);

}  // namespace bridge::testing
