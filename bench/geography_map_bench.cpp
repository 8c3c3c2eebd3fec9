// The searches of one mouse move over the geography map, on the sample layers of the build:
// the station layer within 100 control units of the mouse and, away from a station, the county
// layer within 10, at points spread over the whole map at its design size (6912 x 3972 twips).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "platform/map/MapControl.h"

namespace {

using platform::map::MapControl;
using platform::map::MapLayer;

struct SampleMap {
    SampleMap() {
        const std::string folder = std::string(KV3_PROGRAM_FOLDER) + "/EnvData/Layers/";
        std::string error;
        for (const char* file : {"counties/counties.dbf", "ws/wstation.dbf"}) {
            auto layer = MapLayer::open(folder + file, error);
            if (!layer) throw std::runtime_error(error);
            map.Layers().Add(layer);
        }
        map.resize(6912 / 15, 3972 / 15);
        map.setExtent(map.FullExtent());
    }
    MapControl map;
};

void BM_MouseMoveSearches(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "geography_map_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static SampleMap sample;
    MapControl& map = sample.map;
    const auto stations = map.Layers().Item(0);
    const auto counties = map.Layers().Item(1);
    int x = 0, y = 0, found = 0;
    for (auto _ : state) {
        x = (x + 97) % 6912;
        y = (y + 61) % 3972;
        const auto point = map.ToMapPoint(x, y);
        const auto near = stations->SearchByDistance(point, map.ToMapDistance(100));
        if (near.Count() == 0) found += counties->SearchByDistance(point, map.ToMapDistance(10)).Count();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MouseMoveSearches);

}  // namespace

BENCHMARK_MAIN();
