/*
 * Serves weather stations and cached hourly climate data to callers that look members up by name.
 * Each class binds its names to C++ methods in one static MemberTable shared by its instances. A
 * reader walks the stations by position, takes a station's cache key and asks the cache for the
 * data under that key. Positions, hours or keys outside the stored range raise an automation
 * error.
 */
#include "bridge/testing/FakeWeather.h"

#include "platform/automation/ComError.h"

namespace bridge::testing {

using namespace platform::automation;

const MemberTable& FakeStation::memberTable() const {
    using C = FakeStation;
    static const MemberTable table("FakeStation", {
                                                      getter<&C::bSelected>("bSelected"),
                                                      getter<&C::sWSDataKey>("sWSDataKey"),
                                                      getter<&C::xWeight>("xWeight"),
                                                  });
    return table;
}

std::shared_ptr<Dispatch> FakeStations::Item(int32_t index) {
    // Positions start at 1: with one station, index 1 gives stations[0], while 0 and 2 raise
    // before the vector is touched.
    if (index < 1 || index > Count())
        throw ComError(errors::SubscriptOutOfRange, "colWeatherStations", "Subscript out of range");
    return stations[static_cast<std::size_t>(index - 1)];
}

const MemberTable& FakeStations::memberTable() const {
    using C = FakeStations;
    static const MemberTable table("FakeStations", {
                                                       getter<&C::Count>("Count"),
                                                       getter<&C::Item>("Item"),
                                                   });
    return table;
}

float FakeWSData::vHourlyData(int32_t index, int32_t hour) {
    // Hours run from 0 to 8783, the 366 x 24 hours of a leap year. The value function is not
    // called outside these bounds.
    if (index < 0 || index > 6 || hour < 0 || hour >= 8784)
        throw ComError(errors::SubscriptOutOfRange, "clsWSData", "Subscript out of range");
    return value_(index, hour);
}

const MemberTable& FakeWSData::memberTable() const {
    static const MemberTable table("FakeWSData", {getter<&FakeWSData::vHourlyData>("vHourlyData")});
    return table;
}

std::shared_ptr<Dispatch> FakeWSCache::Item(std::string key) {
    // find leaves the map as it is; operator[] would insert a null entry and make Exists true for
    // a missing key.
    const auto e = entries.find(key);
    if (e == entries.end())
        throw ComError(errors::InvalidProcedureCall, "colWSData", "Invalid procedure call or argument");
    return e->second;
}

const MemberTable& FakeWSCache::memberTable() const {
    using C = FakeWSCache;
    static const MemberTable table("FakeWSCache", {
                                                      method<&C::Exists>("Exists"),
                                                      getter<&C::Item>("Item"),
                                                  });
    return table;
}

float stationValue(int32_t index, int32_t hour, float offset) {
    // Index 2, hour 5 and offset 0 give 2005. Index 1 at hour 1000 equals index 2 at hour 0, both
    // 2000.
    return 1000.0f * static_cast<float>(index) + static_cast<float>(hour) + offset;
}

}  // namespace bridge::testing
