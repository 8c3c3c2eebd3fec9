#pragma once
// The mix program's installed Definitions.xml and Languages\English.xml, built from the readable
// tables of data/mix (and the pavement side's unit texts), which the build packs and the tests
// read.
#include <cstdint>
#include <map>
#include <string>

namespace ovvantodom {

// Definitions/Definition (iID, one child per entry with iData) and Definitions/Units (one Unit
// per unit id from 1, ids without text empty). Raises std::runtime_error for a malformed table.
std::string definitionsXml(const std::string& definitionsTable, const std::string& unitsTable);

// The strings by id from the string table.
std::map<int32_t, std::string> readStringTable(const std::string& stringsTable);
// Language/sStringTable: element k holds string k, 1 to the highest id.
std::string languageXml(const std::string& stringsTable);

}  // namespace ovvantodom
