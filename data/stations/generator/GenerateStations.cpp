// Build tool: the sample station list, climate files and map layers from data/stations.
//   kv3_stations <stations.tsv> <counties.tsv> <program folder> <environment data folder>
// writes <program folder>/wstation.mdb, <environment data folder>/Weather Data/<id>.envdb and
// <environment data folder>/Layers/ws/wstation.*, Layers/counties/counties.*,
// Layers/states/states.* and Layers/interstates/InterstateSystem.*.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "data/stations/generator/StationFiles.h"

// Runs the whole build in one pass and reports the outcome in the exit code: 0 when everything was
// written, 1 when a step raised an exception, 2 for a wrong argument count. Nothing is rolled
// back, so files written before a failure stay on disk.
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
        // Read before any folder is made, so a bad station table stops the run with nothing
        // written.
        const auto list = stations::readStations(argv[1]);
        // Folders that exist already are no error, so the tool can run again over its own output.
        fs::create_directories(program);
        fs::create_directories(env / "Weather Data");
        fs::create_directories(env / "Layers" / "ws");
        for (const char* layer : {"counties", "states", "interstates"}) fs::create_directories(env / "Layers" / layer);
        stations::writeStationList(list, (program / "wstation.mdb").string());
        // The id links the list to the file: station 00001 has its climate in 00001.envdb.
        for (const auto& s : list) stations::writeClimateFile(s, (env / "Weather Data" / (s.id + ".envdb")).string());
        stations::writeStationLayer(list, (env / "Layers" / "ws" / "wstation").string());
        // Both lists are needed to the end, since the state and interstate layers are sketched
        // from the two together.
        const auto counties = stations::readCounties(argv[2]);
        stations::writeCountyLayer(counties, (env / "Layers" / "counties" / "counties").string());
        stations::writeStateLayer(list, counties, (env / "Layers" / "states" / "states").string());
        stations::writeInterstateLayer(list, counties, (env / "Layers" / "interstates" / "InterstateSystem").string());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("kv3_stations: %zu stations written in %.1f s\n", list.size(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv3_stations: %s\n", e.what());
        return 1;
    }
    return 0;
}
