// The reference database viewer on a database of 5000 references: opening the container file,
// and a search's work on its copy of the table (an author filter, a category filter and two
// title words).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/TempFiles.h"
#include "platform/xml/Document.h"
#include "shared/datalib/clsOVXML.h"
#include "tools/refdb/CompressedDatabase.h"
#include "tools/refdb/RefQueries.h"

namespace {

namespace fs = std::filesystem;
using platform::xml::Node;

// With 5000 references, record i carries authors i % 200 + 1 and (i * 7) % 200 + 1, so record 10
// names authors 11 and 71.
constexpr int References = 5000;
constexpr int Authors = 200;
constexpr int Categories = 20;

// Every value follows from the record number, so each run measures the same data. Titles of
// records divisible by 7 hold "slab curling", which is 714 of the 5000. Authors 10, 20 and so on
// up to 200 have names ending in "smith", which gives the author filter something to find.
std::string generatedDatabase() {
    std::string xml = "<ovrefdb><version>3</version><tbl_References>";
    for (int i = 1; i <= References; ++i) {
        xml += "<Record><ID>" + std::to_string(i) + "</ID><Title>Sample title " + std::to_string(i) +
               (i % 7 == 0 ? " slab curling" : " joint faulting") + "</Title><Authors><item>" +
               std::to_string(i % Authors + 1) + "</item><item>" + std::to_string((i * 7) % Authors + 1) +
               "</item></Authors><SuperCategories><item>" + std::to_string(i % Categories + 1) +
               "</item></SuperCategories><Keywords>sample words</Keywords></Record>";
    }
    xml += "</tbl_References><tbl_Authors>";
    for (int a = 1; a <= Authors; ++a)
        xml += "<Record><ID>" + std::to_string(a) + "</ID><FirstName>F</FirstName><LastName>Name" + std::to_string(a) +
               (a % 10 == 0 ? "smith" : "") + "</LastName></Record>";
    xml += "</tbl_Authors><tbl_Projects/><tbl_SuperCategory/><tbl_PubType/></ovrefdb>";
    return xml;
}

// The generated database, in a private temporary file removed when the program ends.
const std::string& databaseFile() {
    // The initialiser runs on the first call only; later calls return the path of the file already
    // written.
    static const std::string path = [] {
        const std::string p = platform::system::createTempFile("refdb_bench");
        auto document = platform::xml::Document::create();
        document->setPreserveWhiteSpace(false);
        document->loadXML(generatedDatabase());
        ovrefdb::SaveCompressedDatabase(*document, p);
        return p;
    }();
    // The handler is registered after path is built, so it runs before path is destroyed and can
    // still ask databaseFile() for it.
    static const bool removeAtExit = std::atexit([] { fs::remove(databaseFile()); }) == 0;
    (void)removeAtExit;
    return path;
}

void BM_OpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        ovdatlib::clsOVXML holder;
        benchmark::DoNotOptimize(ovrefdb::LoadCompressedDatabase(holder, databaseFile()));
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

// The two filters work on the records node itself, so each iteration parses a new copy from the
// text; that parsing is part of the time measured.
void BM_SearchOnACopy(benchmark::State& state) {
    ovdatlib::clsOVXML holder;
    ovrefdb::LoadCompressedDatabase(holder, databaseFile());
    const Node root = holder.XMLDOMDocument()->document()->documentElement();
    // Turned into text once, outside the timed loop.
    const std::string tableText = root.selectSingleNode("tbl_References").xml();
    for (auto _ : state) {
        auto copy = platform::xml::Document::create();
        copy->setPreserveWhiteSpace(false);
        copy->loadXML(tableText);
        const Node records = copy->documentElement();
        // Author names are looked up in the full database, since the copy holds the references
        // table alone.
        ovrefdb::FilterRecordsByItems(records, ovrefdb::AuthorIdsMatching(root, "Smith"), "Authors", {});
        ovrefdb::FilterRecordsByItems(records, {"1", "", "3", "7"}, "SuperCategories", {});
        benchmark::DoNotOptimize(ovrefdb::RecordsMeeting(records, ovrefdb::TextPredicates("SLAB curling", "")).size());
    }
}
BENCHMARK(BM_SearchOnACopy)->Unit(benchmark::kMillisecond);

}  // namespace
