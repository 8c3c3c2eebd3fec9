/*
 * Turns rows of data tables into the XML texts of the definitions and language files. Definition
 * entries are grouped by list id, while units and strings are placed by position: a gap in the ids
 * becomes an empty element, so that element k always belongs to id k. The strings pass through
 * readStringTable first, which rejects bad ids before any XML is built.
 */
#include "mix/model/tools/InstalledTables.h"

#include <stdexcept>

#include "model/core/tools/DataTable.h"
#include "platform/xml/Document.h"

namespace ovvantodom {

using platform::xml::Document;
using platform::xml::Node;

std::string definitionsXml(const std::string& definitionsTable, const std::string& unitsTable) {
    auto document = Document::create();
    Node root = document->node().appendChild(document->createElement("Definitions"));
    std::map<int32_t, Node> lists;
    for (const auto& row : kv3dom::readDataTable(definitionsTable).rows) {
        const int32_t id = std::stoi(row.at("list"));
        auto found = lists.find(id);
        // The first row of a list creates its element and supplies sName. Later rows with that id
        // are added to it even when they are not adjacent, and their sName is not looked at.
        if (found == lists.end()) {
            Node list = root.appendChild(document->createElement("Definition"));
            list.setAttribute("iID", std::to_string(id));
            list.setAttribute("sName", row.at("sName"));
            found = lists.emplace(id, list).first;
        }
        Node entry = found->second.appendChild(document->createElement("Item"));
        entry.setAttribute("iData", row.at("iData"));
        entry.setText(row.at("text"));
    }
    std::map<int32_t, std::string> units;
    for (const auto& row : kv3dom::readDataTable(unitsTable).rows) units[std::stoi(row.at("id"))] = row.at("text");
    // The map is sorted, so its first key is the lowest id. The empty check has to come first, as
    // begin() could not be read otherwise.
    if (units.empty() || units.begin()->first < 1) throw std::runtime_error(unitsTable + ": unit ids start at 1");
    Node unitList = root.appendChild(document->createElement("Units"));
    // Ids 1 and 3 alone give three Unit elements, the second one empty.
    for (int32_t id = 1; id <= units.rbegin()->first; ++id) {
        const auto text = units.find(id);
        unitList.appendChild(document->createElement("Unit"))
            .setText(text == units.end() ? std::string() : text->second);
    }
    return document->xml();
}

std::map<int32_t, std::string> readStringTable(const std::string& stringsTable) {
    std::map<int32_t, std::string> strings;
    for (const auto& row : kv3dom::readDataTable(stringsTable).rows) {
        const int32_t id = std::stoi(row.at("id"));
        // emplace leaves an existing entry alone and reports false, which is how a repeated id is
        // noticed.
        if (id < 1 || !strings.emplace(id, row.at("text")).second)
            throw std::runtime_error(stringsTable + ": string id " + row.at("id") + " is below 1 or repeated");
    }
    return strings;
}

std::string languageXml(const std::string& stringsTable) {
    const auto strings = readStringTable(stringsTable);
    auto document = Document::create();
    Node root = document->node().appendChild(document->createElement("Language"));
    Node table = root.appendChild(document->createElement("sStringTable"));
    // An empty table gives 0, so the loop does not run and sStringTable stays empty.
    const int32_t last = strings.empty() ? 0 : strings.rbegin()->first;
    for (int32_t id = 1; id <= last; ++id) {
        const auto text = strings.find(id);
        table.appendChild(document->createElement("ArrayElement"))
            .setText(text == strings.end() ? std::string() : text->second);
    }
    return document->xml();
}

}  // namespace ovvantodom
