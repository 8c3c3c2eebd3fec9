/*
 * Passes a station's selection on to the two places that depend on it. A real change of the flag
 * goes first to the owning collection, which keeps the count of selected stations and raises the
 * event, and then, when selecting, to the shared climate cache. The identifier is brought to a
 * fixed form on the way in, and that form is what the cache is keyed by. The member table offers
 * the same accessors to late-bound callers by name.
 */
#include "model/inputs/clsWeatherStation.h"

#include "model/core/SharedState.h"
#include "model/inputs/colWSData.h"
#include "model/inputs/colWeatherStations.h"
#include "platform/automation/Format.h"

namespace kv3dom {

using namespace platform::automation;

// Returning early on an equal value keeps the collection's count right, since each report moves it
// by one. The flag is stored before the report, so handlers already read the new state.
void clsWeatherStation::setBSelected(bool v) {
    if (v == bSelected_) return;
    bSelected_ = v;
    ReportChange("bSelected", Variant(v));
    // The cache files the station under the identifier held at this moment, so the identifier must
    // be set before the station is selected. Deselecting leaves the cache alone.
    if (v && sharedState().wsData) sharedState().wsData->Add(sStationID_, "");
}

void clsWeatherStation::setSStationID(const Variant& v) {
    // The number 123 is stored as "00123". The station's key is not touched, so the two can differ
    // in their zeros.
    std::string text = Format(v, "00000");
    if (text != sStationID_) sStationID_ = std::move(text);
}

void clsWeatherStation::ReportChange(const std::string& PropertyName, const Variant& vData) {
    // A station without a living collection changes silently. The indexes need a named variable
    // because the collection takes them by non-const reference.
    if (const auto owner = collection()) {
        Variant indexes = Variant(std::shared_ptr<Dispatch>());
        owner->OnStationChange(PropertyName, vData, indexes, sKey_);
    }
}

const MemberTable& clsWeatherStation::memberTable() const {
    static const MemberTable table("clsWeatherStation",
                                   {
                                       getter<&clsWeatherStation::xWeight>("xWeight"),
                                       letter<&clsWeatherStation::setXWeight>("xWeight"),
                                       getter<&clsWeatherStation::sWSDataKey>("sWSDataKey"),
                                       letter<&clsWeatherStation::setSWSDataKey>("sWSDataKey"),
                                       getter<&clsWeatherStation::bSelected>("bSelected"),
                                       letter<&clsWeatherStation::setBSelected>("bSelected"),
                                       getter<&clsWeatherStation::sLatitude>("sLatitude"),
                                       letter<&clsWeatherStation::setSLatitude>("sLatitude"),
                                       getter<&clsWeatherStation::sLongitude>("sLongitude"),
                                       letter<&clsWeatherStation::setSLongitude>("sLongitude"),
                                       getter<&clsWeatherStation::sElevation>("sElevation"),
                                       letter<&clsWeatherStation::setSElevation>("sElevation"),
                                       getter<&clsWeatherStation::sDistance>("sDistance"),
                                       letter<&clsWeatherStation::setSDistance>("sDistance"),
                                       getter<&clsWeatherStation::sDescription>("sDescription"),
                                       letter<&clsWeatherStation::setSDescription>("sDescription"),
                                       getter<&clsWeatherStation::sStationID>("sStationID"),
                                       letter<&clsWeatherStation::setSStationID>("sStationID"),
                                       getter<&clsWeatherStation::sKey>("sKey"),
                                       letter<&clsWeatherStation::setSKey>("sKey"),
                                       getter<&clsWeatherStation::bAllowEvents>("bAllowEvents"),
                                       letter<&clsWeatherStation::setBAllowEvents>("bAllowEvents"),
                                       getter<&clsWeatherStation::iThornwaite>("iThornwaite"),
                                       letter<&clsWeatherStation::setIThornwaite>("iThornwaite"),
                                       getter<&clsWeatherStation::collection>("colWeatherStations"),
                                       setter<&clsWeatherStation::setCollection>("colWeatherStations"),
                                   });
    return table;
}

}  // namespace kv3dom
