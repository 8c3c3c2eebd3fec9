// Build tool: writes the pavement program's installed reference files from the tables of data/,
// with the document model's container writer.
//   kv3dom_pack definitions <definitions.tsv> <units.tsv> <target definitions.xml>
//   kv3dom_pack language <strings.tsv> <language id> <name> <target language file>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "model/core/SharedState.h"
#include "model/core/mod_XML.h"
#include "model/core/tools/InstalledData.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kv3dom_pack definitions <definitions.tsv> <units.tsv> <target>\n"
                 "       kv3dom_pack language <strings.tsv> <language id> <name> <target>\n");
    return 2;
}

int write(const std::shared_ptr<platform::xml::Document>& document, const std::string& target) {
    kv3dom::SharedState& state = kv3dom::sharedState();
    state.eventLog = std::make_shared<ovevent::clsEventLog>();
    state.zlib = std::make_shared<ovutillib::clsOVzlib>();
    const auto folder = std::filesystem::absolute(target).parent_path();
    std::filesystem::create_directories(folder);
    state.setLocalAppDataPath(folder.string());  // where the writer's temporary file goes
    ovdatlib::clsXMLFunctions x;
    x.setClsEventLog(state.eventLog);
    platform::automation::Variant text(document->xml());
    if (!x.LoadXMLData(text) || !kv3dom::SaveXMLCompressed(x, target)) {
        const auto& events = state.eventLog->colEvents();
        for (int32_t i = 1; i <= events->Count(); ++i)
            std::fprintf(stderr, "%s: %s\n", events->Item(i)->sSource().c_str(), events->Item(i)->sDescription().c_str());
        std::fprintf(stderr, "%s could not be written\n", target.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string kind = argv[1];
    try {
        if (kind == "definitions" && argc == 5)
            return write(kv3dom::definitionsDocument(kv3dom::readDataTable(argv[2]), kv3dom::readDataTable(argv[3])), argv[4]);
        if (kind == "language" && argc == 6)
            return write(kv3dom::languageDocument(kv3dom::readDataTable(argv[2]), std::atoi(argv[3]), argv[4]), argv[5]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv3dom_pack: %s\n", e.what());
        return 1;
    }
    return usage();
}
