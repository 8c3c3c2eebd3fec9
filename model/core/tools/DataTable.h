#pragma once
// The readable tables of data/ (tab-separated: lines starting with "#" are comments, the first
// other line names the columns), read by the generator of installed files and by the tests
// that check what it installs.
#include <map>
#include <string>
#include <vector>

namespace kv3dom {

struct DataTable {
    std::vector<std::string> columns;
    std::vector<std::map<std::string, std::string>> rows;  // by column name
};

// Reads a table; a missing file, a row with another number of fields than the header, or an
// empty header raises std::runtime_error naming the file and line.
DataTable readDataTable(const std::string& path);

}  // namespace kv3dom
