// Build tool: turns the readable reference database of data/refdb into the installed
// container file. ovrefdb_pack <source.xml> <target ovrefdb.xml>
#include <cstdio>
#include <string>

#include "platform/xml/Document.h"
#include "tools/refdb/CompressedDatabase.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ovrefdb_pack <source.xml> <target>\n");
        return 2;
    }
    auto document = platform::xml::Document::create();
    document->setPreserveWhiteSpace(false);
    if (!document->Load(argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], document->parseError().reason.c_str());
        return 1;
    }
    if (document->documentElement().nodeName() != "ovrefdb") {
        std::fprintf(stderr, "%s: the root element is not ovrefdb\n", argv[1]);
        return 1;
    }
    if (!ovrefdb::SaveCompressedDatabase(*document, argv[2])) {
        std::fprintf(stderr, "%s: could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
