#pragma once
// The environment module: the call into the station-picking library and the split of a site
// coordinate into whole degrees and minutes through its packed whole number.
#include <cstdint>
#include <vector>

#include "numeric/stationpick/orf_wsp.h"

namespace kv3dom {

// The coordinate (decimal degrees, as a Single) times 1,000,000 on its decimal text, rounded to
// the nearest whole number: 30.1 packs to exactly 30,100,000.
int64_t PackCoordinate(float xCoordinate);
// Whole degrees of a packed coordinate, toward zero, with the coordinate's sign (-97.5: -97).
float PackedToDegrees(int64_t P);
// Minutes from the packed coordinate's fraction (-97.5: 30). A coordinate above -1 and below 0
// has no sign on its degrees, so its minutes carry it (-0.5: -30), as the picker reads them.
float PackedToMinutes(int64_t P);

// Calls Wspickn_Wrapper of the picking library (bound by its full path at the first call) with
// the record and the stations (entries 1..n of a 1-based array, element 0 unused). True exactly
// when the library returns 1; a missing library or export, or a fault, is the event
// "CallWSPICKN" (type 48) and false.
bool CallWSPICKN(tStationPick& pick, std::vector<tStationLocation>& stations);

}  // namespace kv3dom
