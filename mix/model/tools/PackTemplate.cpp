// Packs the mix project template: PackTemplate <table.tsv> <Default.xml>.
#include <iostream>

#include "mix/model/tools/TemplateTable.h"
#include "shared/utility/CompressedContainer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ovvantodom_pack <table.tsv> <Default.xml>\n";
        return 2;
    }
    try {
        const std::string xml = ovvantodom::templateXml(ovvantodom::readTemplateTable(argv[1]));
        ovutillib::clsOVzlib zlib;
        int32_t zlibResult = 0;
        if (!ovutillib::writeContainer(argv[2], xml, zlib, zlibResult)) {
            std::cerr << argv[2] << ": cannot be written (zlib " << zlibResult << ")\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
