// Build tool: writes the pavement program's installed reference files from the tables of data/,
// with the document model's container writer.
//   kv3dom_pack definitions <definitions.tsv> <units.tsv> <target definitions.xml>
//   kv3dom_pack language <strings.tsv> <language id> <name> <target language file> [more strings.tsv ...]
// Further string tables (id, text) are merged in by id: the template project's captions.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "model/core/tools/InstalledData.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kv3dom_pack definitions <definitions.tsv> <units.tsv> <target>\n"
                 "       kv3dom_pack language <strings.tsv> <language id> <name> <target> [more strings.tsv ...]\n");
    return 2;
}

int write(const std::shared_ptr<platform::xml::Document>& document, const std::string& target) {
    return kv3dom::writeInstalledDocument(document, target) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string kind = argv[1];
    try {
        if (kind == "definitions" && argc == 5)
            return write(kv3dom::definitionsDocument(kv3dom::readDataTable(argv[2]), kv3dom::readDataTable(argv[3])),
                         argv[4]);
        if (kind == "language" && argc >= 6) {
            std::vector<kv3dom::DataTable> more;
            for (int i = 6; i < argc; ++i) more.push_back(kv3dom::readDataTable(argv[i]));
            const auto strings = kv3dom::mergeStrings(kv3dom::readDataTable(argv[2]), more);
            return write(kv3dom::languageDocument(strings, std::atoi(argv[3]), argv[4]), argv[5]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv3dom_pack: %s\n", e.what());
        return 1;
    }
    return usage();
}
