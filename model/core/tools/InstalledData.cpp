/*
 * Builds the XML documents that get installed, the definitions and the string tables, from
 * readable tables and writes them out compressed. Strings and units are identified by their
 * position in the document, so the builders check the order of the ids and throw before a list
 * could shift. mergeStrings joins several string tables into the rising id order that
 * languageDocument requires. writeInstalledDocument then takes a finished document and reports
 * failure through its result and stderr.
 */
#include "model/core/tools/InstalledData.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "model/core/SharedState.h"
#include "model/core/mod_XML.h"

namespace kv3dom {

using platform::xml::Document;
using platform::xml::Node;

namespace {

Node appendElement(Document& doc, Node parent, const std::string& name, const std::string& text = {}) {
    Node element = doc.createElement(name);
    if (!text.empty()) element.setText(text);
    return parent.appendChild(element);
}

int number(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    if (it == row.end() || it->second.empty()) throw std::runtime_error(std::string("a row has no ") + column);
    std::size_t used = 0;
    const int n = std::stoi(it->second, &used);
    // stoi stops at the first character that is no digit, so "12a" would pass as 12 without this
    // comparison. Text with no number at all already throws inside stoi.
    if (used != it->second.size())
        throw std::runtime_error(std::string(column) + " \"" + it->second + "\" is not a number");
    return n;
}

std::shared_ptr<Document> documentWithRoot(const std::string& root) {
    auto doc = Document::create();
    if (!doc->loadXML("<" + root + "/>")) throw std::runtime_error("cannot start the " + root + " document");
    return doc;
}

}  // namespace

std::shared_ptr<Document> definitionsDocument(const DataTable& lists, const DataTable& units) {
    auto doc = documentWithRoot("clsDefinitions");
    Node root = doc->documentElement();
    Node list;
    int current = 0;
    for (const auto& row : lists.rows) {
        const int id = number(row, "list");
        // The rows of a list must stand together and the list ids must run 1, 2, 3 without a gap.
        // The sequence 1, 1, 2 is accepted, while 1, 3 and 1, 2, 1 both throw.
        if (id != current) {
            if (id != current + 1)
                throw std::runtime_error("list " + std::to_string(id) + " follows list " + std::to_string(current));
            current = id;
            list = appendElement(*doc, root, "Definition");
            list.setAttribute("iID", std::to_string(id));
            // The name is taken from the first row of a list; names in its later rows are not
            // read.
            list.setAttribute("sName", row.at("name"));
        }
        Node item = appendElement(*doc, list, "Item", row.at("text"));
        item.setAttribute("iData", std::to_string(number(row, "data")));
    }
    Node unitsElement = appendElement(*doc, root, "Units");
    int expected = 1;
    for (const auto& row : units.rows) {
        // A Unit element carries no id of its own, so its place, counted from 1, has to equal the
        // id in the table.
        if (number(row, "id") != expected)
            throw std::runtime_error("unit " + row.at("id") + " where " + std::to_string(expected) + " belongs");
        appendElement(*doc, unitsElement, "Unit", row.at("text"));
        ++expected;
    }
    return doc;
}

std::shared_ptr<Document> languageDocument(const DataTable& strings, int32_t languageId, const std::string& name) {
    auto doc = documentWithRoot("clsLanguage");
    Node root = doc->documentElement();
    appendElement(*doc, root, "iLanguageID", std::to_string(languageId));
    appendElement(*doc, root, "sName", name);
    Node table = appendElement(*doc, root, "sStringTable");
    int next = 0;
    for (const auto& row : strings.rows) {
        const int id = number(row, "id");
        // next is one past the last id written, so this rejects a repeated id as well as a falling
        // one.
        if (id < next) throw std::runtime_error("string id " + std::to_string(id) + " is out of order");
        // Gaps are filled with empty elements to keep position and id equal, counted from 0: ids 0
        // and 3 give four elements, the middle two empty.
        for (; next < id; ++next) appendElement(*doc, table, "ArrayElement");
        appendElement(*doc, table, "ArrayElement", row.at("text"));
        next = id + 1;
    }
    return doc;
}

DataTable mergeStrings(DataTable strings, const std::vector<DataTable>& more) {
    std::map<int, std::map<std::string, std::string>> byId;
    for (auto& row : strings.rows) byId[number(row, "id")] = row;
    for (const DataTable& table : more)
        for (const auto& row : table.rows) {
            const int id = number(row, "id");
            const auto it = byId.find(id);
            // An id may occur again if its text is the same or the earlier text is empty. An empty
            // text after a filled one counts as a difference and throws.
            if (it != byId.end() && !it->second.at("text").empty() && it->second.at("text") != row.at("text"))
                throw std::runtime_error("string id " + std::to_string(id) + " is \"" + it->second.at("text") +
                                         "\" and \"" + row.at("text") + "\"");
            auto merged = row;
            for (const auto& column : strings.columns)
                if (!merged.count(column)) merged[column] = "";
            byId[id] = merged;
        }
    strings.rows.clear();
    // The map is ordered by id, so the rows come out rising and without duplicates.
    for (auto& [id, row] : byId) strings.rows.push_back(std::move(row));
    return strings;
}

bool writeInstalledDocument(const std::shared_ptr<Document>& document, const std::string& target) {
    // The event log, the zlib object and the local data folder of the shared state are replaced
    // here and not put back, so a caller cannot rely on its earlier settings afterwards.
    SharedState& state = sharedState();
    state.eventLog = std::make_shared<ovevent::clsEventLog>();
    state.zlib = std::make_shared<ovutillib::clsOVzlib>();
    // Made absolute first, because a bare file name has no parent folder to create.
    const auto folder = std::filesystem::absolute(target).parent_path();
    std::filesystem::create_directories(folder);
    state.setLocalAppDataPath(folder.string());  // where the writer's temporary file goes
    ovdatlib::clsXMLFunctions x;
    x.setClsEventLog(state.eventLog);
    platform::automation::Variant text(document->xml());
    if (x.LoadXMLData(text) && SaveXMLCompressed(x, target)) return true;
    const auto& events = state.eventLog->colEvents();
    // The event collection counts from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= events->Count(); ++i)
        std::fprintf(stderr, "%s: %s\n", events->Item(i)->sSource().c_str(), events->Item(i)->sDescription().c_str());
    std::fprintf(stderr, "%s could not be written\n", target.c_str());
    return false;
}

}  // namespace kv3dom
