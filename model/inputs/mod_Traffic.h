#pragma once
// The traffic conversion module: the default vehicle table, the cumulative axle-load
// distribution and one conversion between annual ESALs and axle-load spectra on the records of
// the shared state, through the traffic library's two exports.
#include <cstdint>

#include "model/core/TrafficRecords.h"

namespace kv3dom {

// Writes the five default vehicles of the shared state's table. A failure is the
// "mod_Traffic.InitTrafficVehicles2" event; the rest of the table stays as it was.
void InitTrafficVehicles2();

// F(x) = exp(-(a / x)^b), rounded to 3 decimals (halves to even); 0 with an "AcumAxleDistr"
// event on failure.
float AcumAxleDistr(float a, float b, float x);

// ESALs to spectra (ESAL2SPECTRA2) or spectra to ESALs (SPECTRA2ESAL) on the shared records;
// True on a result of 1. Another result is the "mod_Traffic.CallTrafficFunctions2" event
// ("True: -2"); a missing library or export the "CallTrafficFunctions2" event; False either way.
bool CallTrafficFunctions2(bool bESALToSpectra);

}  // namespace kv3dom
