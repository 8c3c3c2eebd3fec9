#pragma once
// The sample station data the programs read: the station list wstation.mdb, one climate file
// <id>.envdb per station (an SQLite database in the compressed container) and the station and
// county map layers, all generated from the tables of data/stations.
#include <string>
#include <vector>

#include "data/stations/generator/ClimateModel.h"

namespace stations {

struct Station {
    std::string id;    // five digits, in table order from 00001
    std::string name;  // with " (sample)"
    std::string state;
    std::string code;  // the source list's own code
    Site site;
    int32_t thornthwaite = 0;  // from the station's sample climate
};

struct County {
    std::string name, state, fips;
    double latitude = 0, longitude = 0;
};

// The stations of stations.tsv (radians turned into degrees, elevation by the relief rule,
// the Thornthwaite index of the sample climate).
std::vector<Station> readStations(const std::string& table);
std::vector<County> readCounties(const std::string& table);

// Whole degrees (the sign of the coordinate) and minutes (never negative).
void degreesAndMinutes(double coordinate, int& degrees, double& minutes);

// Writers; each raises std::runtime_error (or the layers' errors) when it cannot.
void writeStationList(const std::vector<Station>& stations, const std::string& file);
void writeClimateFile(const Station& station, const std::string& file);
void writeStationLayer(const std::vector<Station>& stations, const std::string& basePath);
void writeCountyLayer(const std::vector<County>& counties, const std::string& basePath);
// Sample outlines of the states and a few interstate lines, sketched from the stations and
// counties (SampleOutlines.cpp).
void writeStateLayer(const std::vector<Station>& stations, const std::vector<County>& counties,
                     const std::string& basePath);
void writeInterstateLayer(const std::vector<Station>& stations, const std::vector<County>& counties,
                          const std::string& basePath);

}  // namespace stations
