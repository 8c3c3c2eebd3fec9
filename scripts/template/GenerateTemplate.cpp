// Build tool: writes the installed template project default.xml from the template tables of
// data/template, and the captions those tables add to the language table.
//   kv3_template <template folder> <strings.tsv> <definitions.tsv> <units.tsv> <stations.tsv>
//                <target default.xml> <target captions.tsv>
// A table that breaks a rule of the template is refused: nothing is written, the reason is
// printed and the tool fails.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "model/core/tools/DataTable.h"
#include "model/core/tools/InstalledData.h"
#include "scripts/template/TemplateDocument.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: kv3_template <template folder> <strings.tsv> <definitions.tsv> <units.tsv> <stations.tsv> "
                     "<target default.xml> <target captions.tsv>\n");
        return 2;
    }
    try {
        const std::string folder = argv[1];
        const auto refs = kv3template::readReferences(argv[2], argv[3], argv[4]);
        const auto tables = kv3template::readTemplateTables(folder, refs);
        const auto site = kv3dom::readDataTable(folder + "/site.tsv");
        if (site.rows.size() != 1) throw std::runtime_error("site.tsv names one station");
        const auto station = kv3template::siteStation(stations::readStations(argv[5]), site.rows[0].at("code"));
        const auto document = kv3template::templateDocument(tables, refs, station);

        const std::string captions = std::string(argv[7]) + ".part";
        {
            std::ofstream out(captions, std::ios::binary | std::ios::trunc);
            out << "id\ttext\tuse\n";
            for (const auto& [id, text] : kv3template::captionsOf(tables))
                out << id << '\t' << text << "\tcaption of the template project\n";
            if (!out) throw std::runtime_error(captions + " could not be written");
        }
        if (!kv3dom::writeInstalledDocument(document, argv[6])) return 1;
        std::rename(captions.c_str(), argv[7]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv3_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
