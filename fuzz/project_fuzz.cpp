// Pavement project files from outside: the compressed container and the project XML in it,
// opened into a project as the program opens them. A text that begins with "<" is packed into
// a container first, so the XML behind the container is reached as often as the container.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelFuzzSupport.h"
#include "shared/utility/CompressedContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("project.kv3");
    static ovfuzz::ModelSetup model(file.folder());
    std::string bytes = ovfuzz::text(data, size);
    if (!bytes.empty() && bytes[0] == '<') {
        int32_t zlibResult = 0;
        if (!ovutillib::writeContainer(file.path(), bytes, *kv3dom::sharedState().zlib, zlibResult)) return 0;
    } else {
        file.write(data, size);
    }
    model.clearEvents();
    const auto project = model.projects->Add();
    project->OpenFile(file.path());
    model.projects->Remove(platform::automation::Variant(project->sKey()));
    return 0;
}
