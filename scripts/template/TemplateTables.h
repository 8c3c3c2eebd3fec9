#pragma once
// The readable tables of the template project (data/template): one table per class, a row per
// property with its definition, its caption and a value per template; the array elements of
// the array properties; the couplings between classes. Reading a table set checks every rule
// the installed template must keep and raises std::runtime_error naming the table, the
// property and the broken rule.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/core/PropertyRecords.h"
#include "model/core/tools/DataTable.h"

namespace kv3template {

// A template value that marks a property absent from that template.
inline constexpr const char* kAbsent = "-";
// The value of an array property present in a template (its elements are in the arrays table).
inline constexpr const char* kArrayPresent = "*";

struct ElementRow {
    int32_t index = 0;
    int32_t iStringID = 0;
    std::map<std::string, std::string> values;  // by template column; "-" absent
};

struct PropertyRow {
    int32_t iID = 0;
    std::string sName;
    kv3dom::tProperty definition;               // every field but vValue
    std::string caption;                        // text of iStringID, into the language table ("" none)
    std::map<std::string, std::string> values;  // by template column
    std::string source;
    std::vector<ElementRow> elements;  // array properties only, in index order

    bool presentIn(const std::string& column) const;
    // The elements of one template, in index order (rows marked absent left out).
    std::vector<const ElementRow*> elementsIn(const std::string& column) const;
};

struct ClassTable {
    std::string name;                  // the class's sName
    std::vector<std::string> columns;  // the template columns, in table order
    std::vector<PropertyRow> rows;     // in id order

    const PropertyRow* find(int32_t id) const;
    const PropertyRow* find(const std::string& name) const;
    std::vector<const PropertyRow*> rowsIn(const std::string& column) const;
};

// A rule between two classes of one strategy template: when any of `ids` of `cls` is present
// ("requires") every id of `otherIds` of `otherClass` is present too, ("excludes") none of them
// is; ("length") the arrays `ids` of `cls` hold as many elements as the value of `otherIds`
// (one id) of `otherClass`.
struct Coupling {
    std::string kind;
    std::string cls;
    std::vector<int32_t> ids;
    std::string otherClass;
    std::vector<int32_t> otherIds;
    std::string why;
};

// What the tables are checked against.
struct References {
    std::map<int32_t, std::string> strings;            // the language table, by id
    std::map<int32_t, std::set<int32_t>> lookupLists;  // list id -> data values
    std::set<int32_t> units;                           // unit ids of the unit table
};

// Unit ids no property may offer: the model means other quantities by them than the unit
// table converts.
inline const std::set<int32_t> kForbiddenUnits = {15, 41, 63, 67, 68};

struct TemplateTables {
    std::map<std::string, ClassTable> classes;  // by class name
    std::vector<Coupling> couplings;

    const ClassTable& at(const std::string& cls) const;
};

References readReferences(const std::string& languageTable, const std::string& definitionsTable,
                          const std::string& unitsTable);

// The tables as read, before any check: per class its table and its arrays table (empty when
// the class has none), and the couplings.
struct TemplateSources {
    std::map<std::string, std::pair<kv3dom::DataTable, kv3dom::DataTable>> classes;
    kv3dom::DataTable couplings;
};

// Reads the class tables named in `folder`/classes.tsv (with their arrays tables) and
// couplings.tsv.
TemplateSources readTemplateSources(const std::string& folder);
// Builds and checks every class (classFromTables), then the rules between them (checkTables).
TemplateTables templateTables(const TemplateSources& sources, const References& refs);
// Both of them.
TemplateTables readTemplateTables(const std::string& folder, const References& refs);

// Builds one class from its two tables (arrays may be empty), checking the class's own rules.
ClassTable classFromTables(const std::string& name, const kv3dom::DataTable& properties,
                           const kv3dom::DataTable& arrays, const References& refs);

// The rules between classes: string ids used twice with two captions, the couplings.
void checkTables(const TemplateTables& tables, const References& refs);

// The language rows the tables add: iStringID -> caption, for every row with a caption.
std::map<int32_t, std::string> captionsOf(const TemplateTables& tables);

// The record the loader must make of a row in a template (vValue read as the table gives it).
kv3dom::tProperty expectedRecord(const PropertyRow& row, const std::string& column);

}  // namespace kv3template
