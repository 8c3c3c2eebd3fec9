// Packs the mix program's installed data files into the suite's container:
//   ovvantodom_pack template <Default.tsv> <Default.xml>
//   ovvantodom_pack definitions <definitions.tsv> <units.tsv> <Definitions.xml>
//   ovvantodom_pack language <strings.tsv> <English.xml>
#include <filesystem>
#include <iostream>
#include <string>

#include "mix/model/tools/InstalledTables.h"
#include "mix/model/tools/TemplateTable.h"
#include "shared/utility/CompressedContainer.h"

namespace {

// Returns 2, so a build can tell a wrong call from a failed run, which returns 1.
int usage() {
    std::cerr << "usage: ovvantodom_pack template <table.tsv> <Default.xml>\n"
                 "       ovvantodom_pack definitions <definitions.tsv> <units.tsv> <Definitions.xml>\n"
                 "       ovvantodom_pack language <strings.tsv> <English.xml>\n";
    return 2;
}

}  // namespace

// The first argument chooses the builder and the last one names the target. The XML is complete
// before anything on disk is touched, so a malformed table leaves an existing target as it was.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    try {
        std::string xml;
        std::string target;
        // argc includes the program name, so 4 means the mode and two paths. A known mode with the
        // wrong number of arguments ends in the usage text.
        if (mode == "template" && argc == 4) {
            xml = ovvantodom::templateXml(ovvantodom::readTemplateTable(argv[2]));
            target = argv[3];
        } else if (mode == "definitions" && argc == 5) {
            xml = ovvantodom::definitionsXml(argv[2], argv[3]);
            target = argv[4];
        } else if (mode == "language" && argc == 4) {
            xml = ovvantodom::languageXml(argv[2]);
            target = argv[3];
        } else {
            return usage();
        }
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        ovutillib::clsOVzlib zlib;
        int32_t zlibResult = 0;
        // A failed write is reported by the return value together with the zlib result, not by an
        // exception.
        if (!ovutillib::writeContainer(target, xml, zlib, zlibResult)) {
            std::cerr << target << ": cannot be written (zlib " << zlibResult << ")\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
