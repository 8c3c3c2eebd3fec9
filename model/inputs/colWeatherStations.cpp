/*
 * Keeps a project's stations and a running count of the selected ones, and turns their changes
 * into events for listeners. A station reports a change of selection back to this collection,
 * which adjusts the count and passes the event on. While a station is being added, the adding flag
 * stops that report from raising the count, because Add raises it itself. The count therefore has
 * to be changed in exactly one of the two places for each selection.
 */
#include "model/inputs/colWeatherStations.h"

#include "platform/automation/ComError.h"
#include "platform/system/YieldHook.h"

namespace kv3dom {

using namespace platform::automation;

namespace {
constexpr const char* kKeyPrefix = "WS";

// The adding flag, on for the whole of Add, whichever way it ends.
class AddingFlag {
public:
    explicit AddingFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~AddingFlag() { flag_ = old_; }
    AddingFlag(const AddingFlag&) = delete;
    AddingFlag& operator=(const AddingFlag&) = delete;

private:
    bool& flag_;
    bool old_;
};

Variant nothing() { return Variant(std::shared_ptr<Dispatch>()); }
}  // namespace

colWeatherStations::~colWeatherStations() = default;

void colWeatherStations::raise(const std::string& PropertyName, const Variant& vData, const std::string& sKey) {
    Variant indexes = nothing();
    DataChange.raise(PropertyName, vData, indexes, sKey);
}

void colWeatherStations::ClearSelections() {
    // Each station that was selected reports back through OnStationChange, which lowers the count
    // by one and raises the events. Stations already unselected return early and raise nothing.
    for (const auto& station : items_) station->setBSelected(false);
}

bool colWeatherStations::Exists(const std::string& sKey) const { return KeyExists(items_, sKey); }

std::shared_ptr<clsWeatherStation> colWeatherStations::Item(const Variant& vntIndexKey) const {
    return items_.Item(vntIndexKey);
}

void colWeatherStations::Remove(const Variant& vntIndexKey) {
    const auto station = items_.Item(vntIndexKey);
    // The count is lowered here directly because the station's own flag is not changed, so no
    // report will come from it.
    if (station->bSelected()) setINumSelected(iNumSelected_ - 1);
    items_.Remove(vntIndexKey);
    raise("Remove", vntIndexKey);
}

std::string colWeatherStations::NewKey(const std::string& sStationID) const {
    std::string key = kKeyPrefix + sStationID;
    return items_.Exists(key) ? std::string() : key;
}

std::shared_ptr<clsWeatherStation> colWeatherStations::Add(const std::string& sKey, const std::string& sStationID) {
    AddingFlag adding(adding_);
    // Besides giving the station its link, this reference keeps the collection alive while the
    // yield below runs other code.
    auto self = std::static_pointer_cast<colWeatherStations>(shared_from_this());
    // The limit, the yield and the selection count play no part on this path. The duplicate test
    // comes before anything is created.
    if (!sKey.empty()) {
        if (items_.Exists(sKey))
            throw ComError(errors::DuplicateKey, "kv3dom",
                           "This key is already associated with an element of this collection");
        auto station = std::make_shared<clsWeatherStation>();
        station->setCollection(self);
        station->setSKey(sKey);
        items_.Add(station, sKey);
        raise("Add", Variant(sKey));
        return station;
    }
    const std::string key = NewKey(sStationID);
    if (key.empty()) {
        auto station = items_.Item(kKeyPrefix + sStationID);
        // The report from the station does not count while the adding flag is on, so the count is
        // raised here, and only if the station was not selected before.
        if (!station->bSelected()) {
            station->setBSelected(true);
            setINumSelected(iNumSelected_ + 1);
        }
        return station;
    }
    // A limit of 0 means no limit. With a limit of 3 and only the first station selected, the
    // second is removed and the third moves to position 2, which is why the loop stops after one
    // removal. The count stays as it is, since the removed station was unselected.
    if (iLimit_ > 0 && Count() == iLimit_) {
        for (int32_t i = 1; i <= Count(); ++i) {
            if (!items_.Item(i)->bSelected()) {
                Remove(Variant(i));
                break;
            }
        }
    }
    platform::system::yieldEvents();
    auto station = std::make_shared<clsWeatherStation>();
    station->setCollection(self);
    station->setSKey(key);
    // The key keeps the text as passed while the identifier is formatted: "123" gives the key
    // "WS123" and the identifier "00123".
    station->setSStationID(Variant(sStationID));
    items_.Add(station, key);
    // Has to follow the key, the identifier and the insertion: the report carries the key, the
    // climate cache files the station by its identifier, and handlers can find the station.
    // Listeners get "bSelected", then "iNumSelected", then "Add".
    station->setBSelected(true);
    setINumSelected(iNumSelected_ + 1);
    raise("Add", Variant(key));
    return station;
}

// The argument is not padded here, so it should have the stored form, "00123" and not "123". The
// loop runs on after a match, which lets the last one win.
std::string colWeatherStations::FindStationID(const std::string& sStationID) const {
    try {
        std::string key;
        for (const auto& station : items_)
            if (compare(Variant(station->sStationID()), Variant(sStationID), true) == Ordering::Equal)
                key = station->sKey();
        return key;
    } catch (...) {
        return {};
    }
}

void colWeatherStations::setINumSelected(int32_t value) {
    iNumSelected_ = value < 0 ? 0 : value;
    raise("iNumSelected", Variant(value));
}

void colWeatherStations::setBAllowEvents(bool value) {
    bAllowEvents_ = value;
    for (const auto& station : items_) station->setBAllowEvents(value);
}

void colWeatherStations::Clear() {
    // Calls the inner collection's Remove, not this class's own, which would raise an event and
    // adjust the count for each station.
    for (int32_t i = Count(); i >= 1; --i) items_.Remove(i);
    iNumSelected_ = 0;
}

void colWeatherStations::OnStationChange(const std::string& PropertyName, const Variant& vData, Variant& vIndexes,
                                         const std::string& sKey) {
    // The count is updated before the station's own event goes out, so a "bSelected" handler
    // already reads the new number. Deselecting lowers it whether or not an Add is running.
    if (PropertyName == "bSelected") {
        if (!vData.toBoolean()) setINumSelected(iNumSelected_ - 1);
        else if (!adding_) setINumSelected(iNumSelected_ + 1);
    }
    DataChange.raise(PropertyName, vData, vIndexes, sKey);
}

// "Add" is bound to AddOptional, so late-bound callers may leave out either argument. Clear and
// OnStationChange are not offered by name.
const MemberTable& colWeatherStations::memberTable() const {
    static const MemberTable table("colWeatherStations",
                                   {
                                       method<&colWeatherStations::ClearSelections>("ClearSelections"),
                                       method<&colWeatherStations::Exists>("Exists"),
                                       getter<&colWeatherStations::Item>("Item", dispids::Value),
                                       method<&colWeatherStations::Remove>("Remove"),
                                       method<&colWeatherStations::AddOptional>("Add"),
                                       getter<&colWeatherStations::Count>("Count"),
                                       method<&colWeatherStations::FindStationID>("FindStationID"),
                                       getter<&colWeatherStations::iNumSelected>("iNumSelected"),
                                       letter<&colWeatherStations::setINumSelected>("iNumSelected"),
                                       getter<&colWeatherStations::iLimit>("iLimit"),
                                       letter<&colWeatherStations::setILimit>("iLimit"),
                                       getter<&colWeatherStations::bAllowEvents>("bAllowEvents"),
                                       letter<&colWeatherStations::setBAllowEvents>("bAllowEvents"),
                                   });
    return table;
}

}  // namespace kv3dom
