#pragma once
// The list of every weather station of the station database, and the station-picking record
// that crosses into the picking library with the station records. One list per running
// document model; the project environment picks its stations through it.
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/stationpick/orf_wsp.h"
#include "platform/automation/Dispatch.h"

namespace kv3dom {

class clsWSList : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Variant = platform::automation::Variant;

    // The most stations the list keeps: far above any station network (the installed list holds
    // a few hundred); a file with more is not a station list of ours.
    static constexpr int32_t kMaxStations = 32767;

    // The picking inputs 4 (miles), 7 (metres), 1, 0.2 and 10; the list is empty.
    clsWSList();

    // Accessors take a 1-based list index; one outside 1..iNumStations raises 9.
    std::string sStationID(int32_t Index) const;
    // Col 1 degrees, 2 minutes, 3 seconds.
    float xLongitude(int32_t WSIndex, int32_t Col) const;
    float xLatitude(int32_t WSIndex, int32_t Col) const;
    int32_t iNumStations() const noexcept { return pick_.i_num_stations; }
    // Puts the site into the picking record (degrees, minutes, seconds 0) and zeroes the ten
    // picked indexes and weights; the count, elevation and error record stay until the next pick.
    void UpdateWSConstr(float xLatitude, float xLongitude);
    // The weighted elevation of the last pick, in the general number format.
    std::string sElevation() const;
    std::string sDescription(int32_t Index) const;
    // The first list index whose identifier equals sStationID exactly, else -1.
    int16_t FindStationIndex(const std::string& sStationID) const;
    // The weight of the station in the last pick; 0 when it was not picked.
    float xStationWeight(int32_t iStationIndex) const;
    std::string sState(int32_t Index) const;
    int32_t iThornwaite(int32_t Index) const;

    // For the model. Fills the list from the station query's record set (its GetRows), by
    // column: 0 name, 1 id, 2 elevation (m), 3, 4 longitude degrees and minutes, 5, 6 latitude
    // degrees and minutes, 7 state, 8 Thornthwaite index. Traps nothing.
    void LoadStations(const DispatchPtr& recordset);
    void LoadStationRows(const platform::automation::SafeArray& rows);
    // Runs the picking; a failure with an error record is logged as
    // "Error finding weather stations.". Never raises.
    bool FindWeatherStations();
    tStationPick GetPickRecord() const { return pick_; }
    tStationLocation GetStationRecord(int32_t Index) const;
    // The station's elevation as a Single.
    Variant GetElevationValue(int32_t Index) const;

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::size_t checked(int32_t index) const;

    tStationPick pick_{};
    // Entries 1..iNumStations; entry 0 is unused.
    std::vector<tStationLocation> stations_{1};
    std::vector<std::string> names_{1}, ids_{1}, states_{1};
    std::vector<int32_t> thornthwaite_{1};
};

}  // namespace kv3dom
