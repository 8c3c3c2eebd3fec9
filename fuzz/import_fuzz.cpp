// The older sequential project files (.kvo of version 2.4, .k25 of version 2.5) from outside,
// imported into a strategy of a project made from the template, as the program imports them.
// The first byte chooses the format.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelFuzzSupport.h"
#include "model/core/import/ImportOlderFiles.h"
#include "model/inputs/clsStrategy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("project.kvo");
    static ovfuzz::ModelSetup model(file.folder());
    // One strategy of the template's early-age JPCP type takes every input in turn: made
    // once, as making it is far slower than an import.
    static const auto project = [] {
        auto p = model.projects->Add();
        p->LoadProjectData(true);
        return p;
    }();
    static const auto strategy = [] {
        auto s = project->colStrategies()->Add();
        const auto element = kv3dom::sharedState().xmlTemplate->SelectNode(
            "/Project/colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=3]]");
        project->LoadStrategy(true, *s, element);
        return s;
    }();
    if (size == 0) return 0;
    file.write(data + 1, size - 1);
    model.clearEvents();
    if (data[0] & 1) kv3dom::ImportKV25File(*project, *strategy, file.path());
    else kv3dom::ImportKV24File(*project, *strategy, file.path());
    return 0;
}
