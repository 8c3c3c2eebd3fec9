#pragma once
// The records of the traffic conversion library as the document model holds them, once per
// process: the distribution record, the table of five default vehicles and the conversion
// record (layouts shared with the library), and the binding of the library.
#include <array>
#include <string>

#include "engine/longterm/traffic/axleconv.h"
#include "platform/system/SharedLibrary.h"

namespace kv3dom {

using tTrafficDistribution = esalcv_parameters;
using tVehicleAxleLoads = esalcv_vehicle_axleloads;
using tTrafficConversion = esalcv_loading;  // iRIGIDFLEX is the surface type (iSurfaceType)

struct TrafficRecords {
    explicit TrafficRecords(std::string libraryPath) : library(std::move(libraryPath)) {}

    tTrafficDistribution distribution{};
    std::array<tVehicleAxleLoads, 5> vehicles{};
    tTrafficConversion conversion{};
    // libaxleconv.so in the folder of this library, bound by export name at the first call.
    platform::system::SharedLibrary library;
};

}  // namespace kv3dom
