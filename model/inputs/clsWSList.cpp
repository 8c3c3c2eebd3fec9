/*
 * Holds the station list in parallel arrays, together with the record that carries a site into the
 * picking library and the chosen stations and weights back. The list is loaded first, then
 * UpdateWSConstr sets the site, FindWeatherStations runs the pick, and xStationWeight and
 * sElevation read its result from the same record. One index, counted from 1, addresses a station
 * in all the arrays and in the pick, so the arrays must keep equal length and order.
 */
#include "model/inputs/clsWSList.h"

#include "model/core/ModelEvents.h"
#include "model/inputs/mod_Environment.h"
#include "model/inputs/EnvironmentErrors.h"

namespace kv3dom {

using namespace platform::automation;

namespace {
constexpr int32_t UnitMiles = 4;
constexpr int32_t UnitMeters = 7;
constexpr int32_t kTypeWarning = 48;

// Field Col - 1 of a degrees, minutes, seconds triple.
float triple(const float (&values)[3], int32_t Col) {
    if (Col < 1 || Col > 3) raiseSubscriptOutOfRange();
    return values[Col - 1];
}
}  // namespace

// Neither LoadStationRows nor UpdateWSConstr writes these five inputs, so they carry over when the
// list is reloaded or the site changes.
clsWSList::clsWSList() {
    pick_.i_dist_unit = UnitMiles;
    pick_.i_elev_unit = UnitMeters;
    pick_.i_usecv = 1;
    pick_.x_tolerance = 0.2f;
    pick_.i_max_stations = 10;
}

std::size_t clsWSList::checked(int32_t index) const {
    // The test comes before the cast, since a negative index would turn into a huge unsigned one.
    // Index 0 is refused although the arrays have an entry there, and an empty list refuses every
    // index.
    if (index < 1 || index > iNumStations()) raiseSubscriptOutOfRange();
    return static_cast<std::size_t>(index);
}

std::string clsWSList::sStationID(int32_t Index) const { return ids_[checked(Index)]; }
std::string clsWSList::sDescription(int32_t Index) const { return names_[checked(Index)]; }
std::string clsWSList::sState(int32_t Index) const { return states_[checked(Index)]; }
int32_t clsWSList::iThornwaite(int32_t Index) const { return thornthwaite_[checked(Index)]; }
tStationLocation clsWSList::GetStationRecord(int32_t Index) const { return stations_[checked(Index)]; }
Variant clsWSList::GetElevationValue(int32_t Index) const { return Variant(stations_[checked(Index)].x_elevation); }

float clsWSList::xLongitude(int32_t WSIndex, int32_t Col) const {
    const tStationLocation& s = stations_[checked(WSIndex)];
    // The three parts are copied into an array so that triple can choose one by number.
    // LoadStationRows fills only degrees and minutes, so column 3 does not come from the record
    // set.
    const float values[3] = {s.x_lon_deg, s.x_lon_min, s.x_lon_sec};
    return triple(values, Col);
}

float clsWSList::xLatitude(int32_t WSIndex, int32_t Col) const {
    const tStationLocation& s = stations_[checked(WSIndex)];
    const float values[3] = {s.x_lat_deg, s.x_lat_min, s.x_lat_sec};
    return triple(values, Col);
}

void clsWSList::UpdateWSConstr(float xLatitude, float xLongitude) {
    // The decimal coordinate is packed into one integer, and degrees and minutes are both taken
    // from it, so the two parts agree with each other.
    const int64_t lat = PackCoordinate(xLatitude);
    const int64_t lon = PackCoordinate(xLongitude);
    pick_.x_site_lat[0] = PackedToDegrees(lat);
    pick_.x_site_lat[1] = PackedToMinutes(lat);
    pick_.x_site_lat[2] = 0;
    pick_.x_site_lon[0] = PackedToDegrees(lon);
    pick_.x_site_lon[1] = PackedToMinutes(lon);
    pick_.x_site_lon[2] = 0;
    // The number of selected stations is not reset here, so xStationWeight may still scan these
    // slots. With the indexes and weights at 0 it finds no station from the old pick and returns
    // 0.
    for (int k = 0; k < WSP_MAX_SELECTED; ++k) {
        pick_.i_selected_indexes[k] = 0;
        pick_.x_weights[k] = 0;
    }
}

std::string clsWSList::sElevation() const { return SingleText(pick_.x_elevation); }

int16_t clsWSList::FindStationIndex(const std::string& sStationID) const {
    // A linear search from the first station, so of duplicate identifiers the lowest index wins.
    // The cast to 16 bits cannot overflow, because LoadStationRows refuses more than 32767
    // stations.
    for (int32_t i = 1; i <= iNumStations(); ++i)
        if (ids_[static_cast<std::size_t>(i)] == sStationID) return static_cast<int16_t>(i);
    return -1;
}

float clsWSList::xStationWeight(int32_t iStationIndex) const {
    // The count comes from the picking record, so it is capped at the size of the two arrays
    // before it limits the loop.
    const int32_t n = std::min(pick_.i_num_selected, WSP_MAX_SELECTED);
    // Slot k of both arrays belongs to the same station: if the picked indexes are 12 and 40, the
    // weight of station 40 is x_weights[1].
    for (int32_t k = 0; k < n; ++k)
        if (pick_.i_selected_indexes[k] == iStationIndex) return pick_.x_weights[k];
    return 0;
}

void clsWSList::LoadStations(const DispatchPtr& recordset) {
    if (!recordset) raiseObjectNotSet();
    const Variant rows = recordset->invoke("GetRows", CallKind::Method);
    LoadStationRows(rows.array());
}

void clsWSList::LoadStationRows(const SafeArray& rows) {
    // The second dimension holds the stations: bounds 0 to 299 give 300. An array without two
    // dimensions gives 0, which skips the reading loop and leaves an empty list.
    const int32_t n = rows.dims() == 2 ? rows.upperBound(2) - rows.lowerBound(2) + 1 : 0;
    const int32_t first = rows.dims() == 2 ? rows.lowerBound(2) : 0;
    const int32_t c = rows.dims() == 2 ? rows.lowerBound(1) : 0;
    if (n > kMaxStations)
        throw ComError(9, "clsWSList",
                       "The station list holds " + std::to_string(n) + " stations; at most " +
                           std::to_string(kMaxStations) + " are kept.");
    // Read into new arrays first: a field that does not convert leaves the list as it was.
    std::vector<tStationLocation> stations(static_cast<std::size_t>(n) + 1);
    // Each array has one entry more than there are rows, 301 for 300 stations, because entry 0 is
    // unused.
    std::vector<std::string> names(stations.size()), ids(stations.size()), states(stations.size());
    std::vector<int32_t> thornthwaite(stations.size());
    for (int32_t i = 0; i < n; ++i) {
        // The source row follows the array's own lower bound while the target starts at 1, so the
        // first row goes to entry 1 for either base.
        const int32_t r = first + i;
        const auto at = static_cast<std::size_t>(i + 1);
        names[at] = rows.get({c + 0, r}).toString();
        ids[at] = rows.get({c + 1, r}).toString();
        tStationLocation& s = stations[at];
        s.x_elevation = rows.get({c + 2, r}).toSingle();
        s.x_lon_deg = rows.get({c + 3, r}).toSingle();
        s.x_lon_min = rows.get({c + 4, r}).toSingle();
        s.x_lat_deg = rows.get({c + 5, r}).toSingle();
        s.x_lat_min = rows.get({c + 6, r}).toSingle();
        states[at] = rows.get({c + 7, r}).toString();
        thornthwaite[at] = rows.get({c + 8, r}).toLong();
    }
    // Reached only when every field has converted. The arrays and the count change together, which
    // keeps the range test in checked in line with the array sizes.
    stations_ = std::move(stations);
    names_ = std::move(names);
    ids_ = std::move(ids);
    states_ = std::move(states);
    thornthwaite_ = std::move(thornthwaite);
    pick_.i_num_stations = n;
}

// UpdateWSConstr must have set the site beforehand. A failed pick without an error record returns
// false with no log entry, and so does an exception, including one thrown while logging.
bool clsWSList::FindWeatherStations() {
    try {
        if (CallWSPICKN(pick_, stations_)) return true;
        if (pick_.ptr_error_record > 0)
            logEvent(std::nullopt, "clsWSList.FindWeatherStations", "Error finding weather stations.", kTypeWarning);
    } catch (...) {
    }
    return false;
}

const MemberTable& clsWSList::memberTable() const {
    // Loading, picking and the whole-record readers are left out of this table, so callers that go
    // by name can set the site and read results but cannot fill the list or start a pick.
    static const MemberTable table("clsWSList", {
                                                    getter<&clsWSList::sStationID>("sStationID"),
                                                    getter<&clsWSList::xLongitude>("xLongitude"),
                                                    getter<&clsWSList::xLatitude>("xLatitude"),
                                                    getter<&clsWSList::iNumStations>("iNumStations"),
                                                    method<&clsWSList::UpdateWSConstr>("UpdateWSConstr"),
                                                    getter<&clsWSList::sElevation>("sElevation"),
                                                    getter<&clsWSList::sDescription>("sDescription"),
                                                    method<&clsWSList::FindStationIndex>("FindStationIndex"),
                                                    getter<&clsWSList::xStationWeight>("xStationWeight"),
                                                    getter<&clsWSList::sState>("sState"),
                                                    getter<&clsWSList::iThornwaite>("iThornwaite"),
                                                });
    return table;
}

}  // namespace kv3dom
