/*
 * Reads a tab-separated table into rows keyed by column name. The first line that is neither blank
 * nor a comment becomes the header, and later lines must split into the same number of fields.
 */
#include "model/core/tools/DataTable.h"

#include <fstream>
#include <stdexcept>

namespace kv3dom {

namespace {

// Empty fields are kept, so a line that ends in a tab yields an empty last field.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

}  // namespace

DataTable readDataTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    DataTable table;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so an error gives the position in
        // the file.
        ++number;
        // Otherwise a CRLF file would leave the carriage return in its last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto values = fields(line);
        if (table.columns.empty()) {
            table.columns = std::move(values);
            continue;
        }
        if (values.size() != table.columns.size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + std::to_string(values.size()) +
                                     " fields where the header names " + std::to_string(table.columns.size()));
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < values.size(); ++i) row[table.columns[i]] = values[i];
        table.rows.push_back(std::move(row));
    }
    if (table.columns.empty()) throw std::runtime_error(path + ": no header line");
    return table;
}

}  // namespace kv3dom
