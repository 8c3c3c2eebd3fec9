// Climate files from outside: a station's database (packed into the compressed container the
// program reads), loaded into the climate cache by the project environment as the program loads
// it: the table checks, the row and time bounds, the three tables.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelFuzzSupport.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/colWSData.h"
#include "shared/utility/CompressedContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("90001.envdb");
    static ovfuzz::ModelSetup model(file.folder());
    static const bool ready = [] {
        kv3dom::SharedState& s = kv3dom::sharedState();
        s.wsData = std::make_shared<kv3dom::colWSData>();
        s.wsData->setICacheLimit(20);
        s.setEnvDatabasePath(file.folder() + "/");
        return true;
    }();
    (void)ready;
    int32_t zlibResult = 0;
    if (!ovutillib::writeContainer(file.path(), ovfuzz::text(data, size), *kv3dom::sharedState().zlib, zlibResult))
        return 0;
    model.clearEvents();
    auto& cache = *kv3dom::sharedState().wsData;
    cache.Add("90001");
    kv3dom::clsProjectEnv env;
    env.LoadEnvData();
    cache.Remove(platform::automation::Variant("WSDAT90001"));
    return 0;
}
