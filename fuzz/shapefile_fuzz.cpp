// Map layers from outside (the environment data folder is the user's): a shape file, its index
// and its dBASE table, opened as a layer and searched and looked up as the map does. The input
// holds the three files: two 32-bit little-endian lengths (of the .shp and .shx parts), then
// the parts, the rest being the .dbf.
#include "fuzz/FuzzSupport.h"
#include "platform/map/MapLayer.h"

namespace {

uint32_t lengthAt(const uint8_t* data) {
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile shp("layer.shp");
    static const std::string base = shp.folder() + "/layer";
    if (size < 8) return 0;
    const std::size_t a = lengthAt(data), b = lengthAt(data + 4);
    if (a > size - 8 || b > size - 8 - a) return 0;
    shp.write(data + 8, a);
    ovfuzz::writeFile(base + ".shx", data + 8 + a, b);
    ovfuzz::writeFile(base + ".dbf", data + 8 + a + b, size - 8 - a - b);
    std::string error;
    const auto layer = platform::map::MapLayer::open(base + ".dbf", error);
    if (!layer) return 0;
    for (const platform::map::MapPoint at :
         {platform::map::MapPoint{0, 0}, platform::map::MapPoint{-97, 31}, platform::map::MapPoint{-0.5, -0.5}}) {
        const platform::map::MapRecordset found = layer->SearchByDistance(at, 1.0);
        for (int record : found.records()) (void)layer->field(record, 0);
    }
    (void)layer->FindEqual("STATIONID", "00001");
    (void)layer->Extent();
    return 0;
}
