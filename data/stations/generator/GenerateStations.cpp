// Build tool: the sample station list, climate files and map layers from data/stations.
//   kv3_stations <stations.tsv> <counties.tsv> <program folder> <environment data folder>
// writes <program folder>/wstation.mdb, <environment data folder>/Weather Data/<id>.envdb and
// <environment data folder>/Layers/ws/wstation.* and Layers/counties/counties.*.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "data/stations/generator/StationFiles.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: kv3_stations <stations.tsv> <counties.tsv> <program folder> <environment data folder>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        namespace fs = std::filesystem;
        const fs::path program = argv[3], env = argv[4];
        const auto list = stations::readStations(argv[1]);
        fs::create_directories(program);
        fs::create_directories(env / "Weather Data");
        fs::create_directories(env / "Layers" / "ws");
        fs::create_directories(env / "Layers" / "counties");
        stations::writeStationList(list, (program / "wstation.mdb").string());
        for (const auto& s : list) stations::writeClimateFile(s, (env / "Weather Data" / (s.id + ".envdb")).string());
        stations::writeStationLayer(list, (env / "Layers" / "ws" / "wstation").string());
        stations::writeCountyLayer(stations::readCounties(argv[2]),
                                   (env / "Layers" / "counties" / "counties").string());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("kv3_stations: %zu stations written in %.1f s\n", list.size(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv3_stations: %s\n", e.what());
        return 1;
    }
    return 0;
}
