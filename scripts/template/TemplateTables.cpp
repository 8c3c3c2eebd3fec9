/*
 * Turns the text tables of the template into typed property records and refuses a row that breaks
 * a rule by throwing an error that names the place and the reason. The references have to be read
 * first, because string ids, lookup codes and units are checked against them. templateTables then
 * converts the classes one by one through classFromTables, adds the couplings, and runs
 * checkTables last, since its rules span classes and need them all loaded. The query methods hand
 * out pointers into the tables, so these must outlive the results and must not be changed while
 * they are in use.
 */
#include "scripts/template/TemplateTables.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "model/core/mod_Utility.h"
#include "platform/automation/Variant.h"

namespace kv3template {

using kv3dom::DataTable;
using kv3dom::tProperty;
using platform::automation::Variant;

namespace {

// The columns every class table has; the others (before "source") are template columns.
const std::vector<std::string> kDefinitionColumns = {"iID",
                                                     "sName",
                                                     "iDataType",
                                                     "iStoredDataType",
                                                     "iStringID",
                                                     "caption",
                                                     "bHasRange",
                                                     "iRangeUnit",
                                                     "vMin",
                                                     "vMax",
                                                     "iLookupID",
                                                     "bHasUnits",
                                                     "iUnit",
                                                     "iDefaultUnitMetric",
                                                     "iDefaultUnitUSCS",
                                                     "iUnitList",
                                                     "bIsArray"};

// The noreturn mark lets callers such as flag end in a refusal without returning a value.
[[noreturn]] void refuse(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// An empty cell counts as 0, which the tables use for "none" in string, lookup and unit ids. The
// whole text must be consumed: for "12x" the parse stops after 2 of 3 characters and the cell is
// refused.
int32_t integer(const std::string& text, const std::string& where, const std::string& what) {
    if (text.empty()) return 0;
    std::size_t used = 0;
    long n = 0;
    try {
        n = std::stol(text, &used);
    } catch (const std::exception&) {
        // The text is not empty here, so 0 can never equal its length and the test below refuses a
        // failed parse with the same message.
        used = 0;
    }
    if (used != text.size()) refuse(where, what + " \"" + text + "\" is not a whole number");
    return static_cast<int32_t>(n);
}

// Empty reads as False, and spelling is exact: "true" is refused.
bool flag(const std::string& text, const std::string& where, const std::string& what) {
    if (text == "True") return true;
    if (text == "False" || text.empty()) return false;
    refuse(where, what + " \"" + text + "\" is neither True nor False");
}

// Reports failure by its result, so each caller can choose its own message or skip a check. Text
// such as "nan" or "inf" parses but is rejected as not finite. Use the value only when the result
// is true, since "12x" stores 12 and still returns false.
bool number(const std::string& text, double& value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && std::isfinite(value);
}

// Accepts single ids and ranges, so "1,3-5" gives 1, 3, 4, 5. Empty text gives an empty list.
std::vector<int32_t> idList(const std::string& text, const std::string& where) {
    std::vector<int32_t> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        // A dash in first position is a minus sign, not a range, so "-4" goes to integer as one
        // number.
        if (dash != std::string::npos && dash > 0) {
            const int32_t from = integer(part.substr(0, dash), where, "id"),
                          to = integer(part.substr(dash + 1), where, "id");
            for (int32_t i = from; i <= to; ++i) ids.push_back(i);
        } else {
            ids.push_back(integer(part, where, "id"));
        }
    }
    return ids;
}

std::string rowName(const std::string& cls, int32_t id, const std::string& name) {
    return cls + ".tsv: id " + std::to_string(id) + " (" + name + ")";
}

// The data type a property's name asks for, by its first letter (0: no rule).
int32_t typeByPrefix(const std::string& name) {
    // An empty name is switched on as a blank, which falls to the default and avoids reading the
    // first character of nothing.
    switch (name.empty() ? ' ' : name[0]) {
    case 'b': return kv3dom::DataTypeBoolean;
    case 'i': return kv3dom::DataTypeLong;
    case 'd': return kv3dom::DataTypeDate;
    case 'x': return kv3dom::DataTypeSingle;
    case 's': return kv3dom::DataTypeString;
    default: return 0;
    }
}

void checkDataType(const std::string& cls, const PropertyRow& row, const std::string& where) {
    const tProperty& p = row.definition;
    // For this class the id decides the type rule, not the first letter of the name: ids 91 to 106
    // must be Long arrays, the other ids must be text with a numeric stored type. The return below
    // keeps the prefix rule from being applied as well.
    if (cls == "clsDevInputs") {
        if (row.iID >= 91 && row.iID <= 106) {
            if (p.iDataType != kv3dom::DataTypeLong || !p.bIsArray) refuse(where, "a category list is a Long array");
        } else if (p.iDataType != kv3dom::DataTypeString ||
                   (p.iStoredDataType != kv3dom::DataTypeLong && p.iStoredDataType != kv3dom::DataTypeSingle)) {
            refuse(where, "a developer input is text with stored type 3 (flags, indices) or 4");
        }
        return;
    }
    const int32_t wanted = typeByPrefix(row.sName);
    // A name with none of the known first letters passes without a type check.
    if (wanted == 0) return;
    if (p.iDataType != wanted)
        refuse(where,
               "data type " + std::to_string(p.iDataType) + " where the name asks for " + std::to_string(wanted));
    // Stored type 0 means none was given. A text property may hold a number as Single, while for
    // the other prefixes the stored type can only repeat the data type.
    if (wanted == kv3dom::DataTypeString && p.iStoredDataType != 0 && p.iStoredDataType != kv3dom::DataTypeSingle)
        refuse(where, "a text property's stored type is 4 (a number) or none");
    if (wanted != kv3dom::DataTypeString && p.iStoredDataType != 0 && p.iStoredDataType != wanted)
        refuse(where, "stored type " + std::to_string(p.iStoredDataType) + " differs from the data type");
}

// A value of the table in the property's type: parses, and lies within the range.
void checkValue(const PropertyRow& row, const std::string& value, const std::string& where, const References& refs) {
    const tProperty& p = row.definition;
    // An empty cell is a present property without a default, so it passes for every data type.
    if (value.empty() || value.rfind("=station.", 0) == 0) return;  // the default site's values come from its station
    const int32_t type = p.iDataType;
    double n = 0;
    if (type == kv3dom::DataTypeBoolean) {
        // Called only for its refusal; the parsed result is dropped, as it is for the whole
        // numbers below.
        flag(value, where, "value");
    } else if (type == kv3dom::DataTypeLong || type == kv3dom::DataTypeInteger || type == kv3dom::DataTypeByte) {
        integer(value, where, "value");
    } else if (type == kv3dom::DataTypeSingle || type == kv3dom::DataTypeDouble) {
        if (!number(value, n)) refuse(where, "value \"" + value + "\" is not a number");
    } else if (type == kv3dom::DataTypeDate) {
        // A conversion that throws is turned into a refusal that names the row.
        try {
            (void)Variant(value).toDate();
        } catch (const std::exception&) {
            refuse(where, "value \"" + value + "\" is not a date");
        }
    } else if (type == kv3dom::DataTypeString && p.iStoredDataType != 0 && !number(value, n) && value != "N/A") {
        // Text with a stored type must be a number or exactly "N/A". Text without a stored type is
        // free and never gets here.
        refuse(where, "value \"" + value + "\" of a numeric text is not a number");
    }
    // Arrays are left out, so their elements are not compared with the codes. The at() finds its
    // list because classFromTables has already refused unknown lookup ids.
    if (p.iLookupID > 0 && !p.bIsArray) {
        const auto& codes = refs.lookupLists.at(p.iLookupID);
        if (!codes.count(integer(value, where, "value")))
            refuse(where, "value " + value + " is no entry of lookup list " + std::to_string(p.iLookupID));
    }
    // The second parse skips the range test for "N/A". Both limits are included: with a range of 0
    // to 10 the default 10 passes and 10.5 is refused.
    if (p.bHasRange && number(value, n)) {
        const double lo = p.vMin.toDouble(), hi = p.vMax.toDouble();
        if (n < lo || n > hi)
            refuse(where,
                   "default " + value + " lies outside its range " + p.vMin.toString() + " to " + p.vMax.toString());
    }
}

void checkUnits(const tProperty& p, const std::string& where, const References& refs) {
    // Collects every unit the record mentions, so the two tests in the loop cover the list, the
    // value unit, both defaults and the range unit alike.
    std::vector<int32_t> used = p.iUnitList;
    used.insert(used.end(), {p.iUnit, p.iDefaultUnitMetric, p.iDefaultUnitUSCS});
    if (p.bHasRange) used.push_back(p.iRangeUnit);
    for (const int32_t u : used) {
        // Tested before the unit table, so that a forbidden unit gets the message with the real
        // reason even if the table lists it. Unit 0 stands for none and need not be in the table.
        if (kForbiddenUnits.count(u))
            refuse(where,
                   "unit " + std::to_string(u) + " is not offered: it converts another quantity than the model means");
        if (u != 0 && !refs.units.count(u))
            refuse(where, "unit " + std::to_string(u) + " is no unit of the unit table");
    }
    // Without bHasUnits the record may not carry units that appendProperty would silently leave
    // out. The range unit is not part of this test, because it is written with the range.
    if (!p.bHasUnits) {
        if (!p.iUnitList.empty() || p.iUnit || p.iDefaultUnitMetric || p.iDefaultUnitUSCS)
            refuse(where, "units given without bHasUnits");
        return;
    }
    if (p.iUnitList.empty()) refuse(where, "a property with units needs a unit list");
    const auto offers = [&](int32_t u) {
        return std::find(p.iUnitList.begin(), p.iUnitList.end(), u) != p.iUnitList.end();
    };
    // Both defaults must be among the units offered. A default left at 0 is therefore refused too,
    // unless the list itself holds 0.
    if (!offers(p.iDefaultUnitMetric) || !offers(p.iDefaultUnitUSCS))
        refuse(where, "the unit list lacks a default unit (metric " + std::to_string(p.iDefaultUnitMetric) + ", US " +
                          std::to_string(p.iDefaultUnitUSCS) + ")");
    // With metric default 1 and US default 2, iUnit has to be 2: the cells of all template columns
    // are read in the US unit.
    if (p.iUnit != p.iDefaultUnitUSCS)
        refuse(where, "values are given in the US unit " + std::to_string(p.iDefaultUnitUSCS));
    // checkValue compares a default with its limits without converting, which only works if both
    // are in one unit. A range unit of 0 is accepted as not given.
    if (p.bHasRange && p.iRangeUnit != 0 && p.iRangeUnit != p.iUnit)
        refuse(where, "the range is given in the unit of the values");
}

// An id without a caption must already have text in the language table. An id with a caption may
// be new, in which case captionsOf supplies its text, but if the table knows the id the two texts
// must be equal.
void checkStringId(int32_t id, const std::string& caption, const std::string& where, const References& refs) {
    if (id < 0) refuse(where, "negative string id");
    if (id == 0) {
        if (!caption.empty()) refuse(where, "a caption without a string id");
        return;
    }
    const auto known = refs.strings.find(id);
    if (caption.empty()) {
        if (known == refs.strings.end() || known->second.empty())
            refuse(where, "unknown string id " + std::to_string(id));
    } else if (known != refs.strings.end() && known->second != caption) {
        refuse(where, "string id " + std::to_string(id) + " is \"" + known->second +
                          "\" in the language table, not \"" + caption + "\"");
    }
}

}  // namespace

// False both when the class has no such column and when the cell is marked absent. An empty cell
// counts as present.
bool PropertyRow::presentIn(const std::string& column) const {
    const auto it = values.find(column);
    return it != values.end() && it->second != kAbsent;
}

// Keeps index order and returns pointers into this row. Unlike presentIn, it raises for a column
// the elements do not have.
std::vector<const ElementRow*> PropertyRow::elementsIn(const std::string& column) const {
    std::vector<const ElementRow*> out;
    for (const ElementRow& e : elements)
        if (e.values.at(column) != kAbsent) out.push_back(&e);
    return out;
}

// Gives nullptr when no row has the id, which callers must test. Ids are unique because
// classFromTables demands that they ascend.
const PropertyRow* ClassTable::find(int32_t id) const {
    for (const auto& r : rows)
        if (r.iID == id) return &r;
    return nullptr;
}

const PropertyRow* ClassTable::find(const std::string& n) const {
    for (const auto& r : rows)
        if (r.sName == n) return &r;
    return nullptr;
}

// Keeps table order, so the result ascends by id. An unknown column gives an empty list, not an
// error.
std::vector<const PropertyRow*> ClassTable::rowsIn(const std::string& column) const {
    std::vector<const PropertyRow*> out;
    for (const auto& r : rows)
        if (r.presentIn(column)) out.push_back(&r);
    return out;
}

// Raises for an unknown class, so a misspelled class name in a coupling or in the strategy list
// stops the run.
const ClassTable& TemplateTables::at(const std::string& cls) const {
    const auto it = classes.find(cls);
    if (it == classes.end()) throw std::runtime_error("no table for the class " + cls);
    return it->second;
}

References readReferences(const std::string& languageTable, const std::string& definitionsTable,
                          const std::string& unitsTable) {
    References refs;
    // If an id occurs twice, the text of the later row stands.
    for (const auto& row : kv3dom::readDataTable(languageTable).rows)
        refs.strings[integer(row.at("id"), languageTable, "id")] = row.at("text");
    // Indexing creates a list at its first code, and each further row with the same list number
    // adds to it.
    for (const auto& row : kv3dom::readDataTable(definitionsTable).rows)
        refs.lookupLists[integer(row.at("list"), definitionsTable, "list")].insert(
            integer(row.at("data"), definitionsTable, "data"));
    for (const auto& row : kv3dom::readDataTable(unitsTable).rows)
        refs.units.insert(integer(row.at("id"), unitsTable, "id"));
    return refs;
}

// Works in three passes: the property rows with their definition checks, then the array elements
// attached to those rows, then the values of every template column. Values have to wait for the
// last pass because array cells can be judged only once all elements are in place.
ClassTable classFromTables(const std::string& name, const DataTable& properties, const DataTable& arrays,
                           const References& refs) {
    ClassTable table;
    table.name = name;
    const auto& cols = properties.columns;
    // Compares by position, so order matters as well as names. The size test comes first, so a
    // header that is too short is refused before it is indexed.
    for (std::size_t i = 0; i < kDefinitionColumns.size(); ++i)
        if (i >= cols.size() || cols[i] != kDefinitionColumns[i])
            refuse(name + ".tsv", "column " + std::to_string(i + 1) + " must be " + kDefinitionColumns[i]);
    // With the 17 definition columns fixed in front, this also proves an 18th column exists, so
    // the range below cannot run backwards. A header ending in "P", "source" leaves the single
    // template column P.
    if (cols.back() != "source") refuse(name + ".tsv", "the last column must be source");
    table.columns.assign(cols.begin() + static_cast<std::ptrdiff_t>(kDefinitionColumns.size()), cols.end() - 1);
    if (table.columns.empty()) refuse(name + ".tsv", "no template column");

    int32_t last = 0;
    std::set<std::string> names;
    for (const auto& r : properties.rows) {
        PropertyRow row;
        row.iID = integer(r.at("iID"), name + ".tsv", "iID");
        row.sName = r.at("sName");
        const std::string where = rowName(name, row.iID, row.sName);
        // Starting from 0 makes 1 the lowest id allowed, and the strict order rules out
        // duplicates.
        if (row.iID <= last) refuse(where, "ids must ascend (after id " + std::to_string(last) + ")");
        last = row.iID;
        if (row.sName.empty() || !names.insert(row.sName).second) refuse(where, "a name is given once");
        tProperty& p = row.definition;
        p.iDataType = integer(r.at("iDataType"), where, "iDataType");
        p.iStoredDataType = integer(r.at("iStoredDataType"), where, "iStoredDataType");
        p.iStringID = integer(r.at("iStringID"), where, "iStringID");
        row.caption = r.at("caption");
        p.bHasRange = flag(r.at("bHasRange"), where, "bHasRange");
        if (p.bHasRange) {
            p.iRangeUnit = integer(r.at("iRangeUnit"), where, "iRangeUnit");
            double lo = 0, hi = 0;
            if (!number(r.at("vMin"), lo) || !number(r.at("vMax"), hi) || lo > hi)
                refuse(where, "a range needs vMin <= vMax");
            // The stored type decides when there is one, so a text property that stores a Single
            // can have a numeric range. Without one the data type itself must be Long or Single.
            const int32_t rangeType = p.iStoredDataType != 0 ? p.iStoredDataType : p.iDataType;
            if (rangeType != kv3dom::DataTypeLong && rangeType != kv3dom::DataTypeSingle)
                refuse(where, "a range is given for Long or Single values only");
            p.vMin = Variant(r.at("vMin"))
                         .convertTo(rangeType == kv3dom::DataTypeLong ? platform::automation::VarType::Long
                                                                      : platform::automation::VarType::Single);
            p.vMax = Variant(r.at("vMax"))
                         .convertTo(rangeType == kv3dom::DataTypeLong ? platform::automation::VarType::Long
                                                                      : platform::automation::VarType::Single);
        } else if (!r.at("vMin").empty() || !r.at("vMax").empty() || !r.at("iRangeUnit").empty()) {
            // Limits without the flag would be dropped without notice, so the row is refused.
            refuse(where, "range fields without bHasRange");
        }
        p.iLookupID = integer(r.at("iLookupID"), where, "iLookupID");
        if (p.iLookupID != 0 && !refs.lookupLists.count(p.iLookupID))
            refuse(where, "unknown lookup list " + std::to_string(p.iLookupID));
        p.bHasUnits = flag(r.at("bHasUnits"), where, "bHasUnits");
        p.iUnit = integer(r.at("iUnit"), where, "iUnit");
        p.iDefaultUnitMetric = integer(r.at("iDefaultUnitMetric"), where, "iDefaultUnitMetric");
        p.iDefaultUnitUSCS = integer(r.at("iDefaultUnitUSCS"), where, "iDefaultUnitUSCS");
        // The cell may use ranges: "3-5" is kept as 3, 4, 5 and later written out as "3,4,5".
        if (!r.at("iUnitList").empty())
            for (const int32_t u : idList(r.at("iUnitList"), where)) p.iUnitList.push_back(u);
        p.bIsArray = flag(r.at("bIsArray"), where, "bIsArray");
        // Stores the raw cell text for now; it is checked in the last pass.
        for (const auto& c : table.columns) row.values[c] = r.at(c);
        row.source = r.at("source");
        if (row.source.empty()) refuse(where, "every row names its source");
        // "engine default" says only that someone else chose the value: a row names where it
        // comes from or why it is sound.
        if (row.source == "engine default" || row.source == "default")
            refuse(where, "the source \"" + row.source + "\" gives no reason for the value");
        checkDataType(name, row, where);
        checkUnits(p, where, refs);
        checkStringId(p.iStringID, row.caption, where, refs);
        table.rows.push_back(std::move(row));
    }

    // The pointer found for a row stays valid while its element is added, because no rows are
    // added to the table in this loop.
    for (const auto& r : arrays.rows) {
        const int32_t id = integer(r.at("iID"), name + ".arrays.tsv", "iID");
        PropertyRow* row = nullptr;
        for (auto& candidate : table.rows)
            if (candidate.iID == id) row = &candidate;
        const std::string where = name + ".arrays.tsv: id " + std::to_string(id);
        if (!row || !row->definition.bIsArray) refuse(where, "no array property of that id");
        ElementRow e;
        e.index = integer(r.at("index"), where, "index");
        // The index must equal the number of elements already attached, so the third row of an id
        // must carry 2. Rows of different ids may alternate.
        if (e.index != static_cast<int32_t>(row->elements.size()))
            refuse(where, "elements are numbered 0, 1, 2 ... in order");
        e.iStringID = integer(r.at("iStringID"), where, "iStringID");
        // The empty caption means an element can only use a string id the language table already
        // has; it cannot introduce new text.
        if (e.iStringID != 0) checkStringId(e.iStringID, "", where + " element " + std::to_string(e.index), refs);
        for (const auto& c : table.columns) {
            const auto it = r.find(c);
            if (it == r.end()) refuse(where, "no column " + c);
            e.values[c] = it->second;
        }
        row->elements.push_back(std::move(e));
    }

    for (const auto& row : table.rows) {
        const std::string where = rowName(name, row.iID, row.sName);
        for (const auto& c : table.columns) {
            const std::string& v = row.values.at(c);
            if (v == kAbsent) continue;
            if (row.definition.bIsArray) {
                // The cell of an array only marks presence, since the values themselves stand in
                // the arrays table.
                if (v != kArrayPresent) refuse(where, "an array property's value is \"*\" or \"-\"");
                bool ended = false;
                for (const ElementRow& e : row.elements) {
                    const std::string& ev = e.values.at(c);
                    // Columns may use fewer elements than the table has, but only by leaving out
                    // the last ones: 4, 7, absent passes, while 4, absent, 7 is refused.
                    // appendProperty skips absent elements, so a gap would move the later ones to
                    // a lower position.
                    if (ev == kAbsent) {
                        ended = true;
                        continue;
                    }
                    if (ended) refuse(where, "the elements of " + c + " leave a gap");
                    checkValue(row, ev, where + " element " + std::to_string(e.index) + " of " + c, refs);
                }
            } else {
                if (v == kArrayPresent) refuse(where, "a scalar has no elements");
                checkValue(row, v, where + " in " + c, refs);
            }
        }
    }
    return table;
}

void checkTables(const TemplateTables& tables, const References& refs) {
    (void)refs;
    std::map<int32_t, std::pair<std::string, std::string>> captions;  // id -> caption, where
    for (const auto& [name, table] : tables.classes)
        for (const auto& row : table.rows) {
            if (row.caption.empty()) continue;
            // The first row to use an id registers its caption; later rows may share the id only
            // with the same text. That is why captionsOf can overwrite entries without losing any.
            const auto [it, fresh] =
                captions.emplace(row.definition.iStringID, std::make_pair(row.caption, name + "." + row.sName));
            if (!fresh && it->second.first != row.caption)
                refuse(rowName(name, row.iID, row.sName), "string id " + std::to_string(row.definition.iStringID) +
                                                              " is already \"" + it->second.first + "\" (" +
                                                              it->second.second + ")");
        }
    for (const Coupling& c : tables.couplings) {
        const ClassTable& a = tables.at(c.cls);
        const ClassTable& b = tables.at(c.otherClass);
        for (const auto& column : a.columns) {
            // A coupling is applied only in template columns that both classes have.
            if (std::find(b.columns.begin(), b.columns.end(), column) == b.columns.end()) continue;
            const std::string where = "couplings.tsv (" + c.why + ") in " + column;
            if (c.kind == "requires") {
                // One present id from the first list is enough to make all ids of the second list
                // mandatory. An id missing from the first class's table is refused as an error in
                // the coupling itself.
                bool any = false;
                for (const int32_t id : c.ids) {
                    const PropertyRow* r = a.find(id);
                    if (!r) refuse(where, c.cls + " has no id " + std::to_string(id));
                    any = any || r->presentIn(column);
                }
                if (!any) continue;
                for (const int32_t id : c.otherIds) {
                    const PropertyRow* r = b.find(id);
                    if (!r || !r->presentIn(column))
                        refuse(where,
                               c.otherClass + " id " + std::to_string(id) + " is missing where " + c.cls + " holds it");
                }
            } else if (c.kind == "excludes") {
                // If any id of the first list is present, none of the second may be. Ids without a
                // row simply count as not present.
                bool any = false;
                for (const int32_t id : c.ids) {
                    const PropertyRow* r = a.find(id);
                    any = any || (r && r->presentIn(column));
                }
                if (!any) continue;
                for (const int32_t id : c.otherIds) {
                    const PropertyRow* r = b.find(id);
                    if (r && r->presentIn(column))
                        refuse(where, c.otherClass + " id " + std::to_string(id) + " is present where " + c.cls +
                                          " holds its counterpart");
                }
            } else if (c.kind == "length") {
                // Only the first id of the second list is used; its value is the expected element
                // count. With a count of 3, each array of the first list present in the column
                // must hold exactly 3 elements there. If the count is not present, the column is
                // skipped.
                const PropertyRow* count = b.find(c.otherIds.at(0));
                if (!count || !count->presentIn(column)) continue;
                double n = 0;
                if (!number(count->values.at(column), n)) refuse(where, "the element count is no number");
                for (const int32_t id : c.ids) {
                    const PropertyRow* r = a.find(id);
                    if (!r || !r->presentIn(column)) continue;
                    if (static_cast<double>(r->elementsIn(column).size()) != n)
                        refuse(where, c.cls + " id " + std::to_string(id) + " holds " +
                                          std::to_string(r->elementsIn(column).size()) + " elements, not " +
                                          count->values.at(column));
                }
            } else {
                refuse("couplings.tsv", "unknown kind " + c.kind);
            }
        }
    }
}

// Only loads the tables named in classes.tsv; templateTables does the checking.
TemplateSources readTemplateSources(const std::string& folder) {
    TemplateSources sources;
    for (const auto& row : kv3dom::readDataTable(folder + "/classes.tsv").rows) {
        const std::string name = row.at("class");
        // Stays empty for a class without arrays, so classFromTables gets no element rows to
        // attach.
        DataTable arrays;
        if (row.at("arrays") == "True") arrays = kv3dom::readDataTable(folder + "/" + name + ".arrays.tsv");
        sources.classes[name] = {kv3dom::readDataTable(folder + "/" + name + ".tsv"), arrays};
    }
    sources.couplings = kv3dom::readDataTable(folder + "/couplings.tsv");
    return sources;
}

TemplateTables templateTables(const TemplateSources& sources, const References& refs) {
    TemplateTables tables;
    for (const auto& [name, data] : sources.classes)
        tables.classes[name] = classFromTables(name, data.first, data.second, refs);
    for (const auto& row : sources.couplings.rows)
        tables.couplings.push_back({row.at("kind"), row.at("class"), idList(row.at("ids"), "couplings.tsv"),
                                    row.at("otherClass"), idList(row.at("otherIds"), "couplings.tsv"), row.at("why")});
    // Runs once all classes and couplings are loaded, because couplings look up both of their
    // classes.
    checkTables(tables, refs);
    return tables;
}

TemplateTables readTemplateTables(const std::string& folder, const References& refs) {
    return templateTables(readTemplateSources(folder), refs);
}

// Collects one text per string id, in ascending id order. An entry never has id 0, because
// checkStringId refuses a caption without an id.
std::map<int32_t, std::string> captionsOf(const TemplateTables& tables) {
    std::map<int32_t, std::string> out;
    for (const auto& [name, table] : tables.classes)
        for (const auto& row : table.rows)
            if (!row.caption.empty()) out[row.definition.iStringID] = row.caption;
    return out;
}

// Copies the definition and adds the converted value for scalars only; arrays and station markers
// leave vValue as the definition has it. The cell is converted as it stands, so the row should be
// present in the column, and a column the table lacks raises.
tProperty expectedRecord(const PropertyRow& row, const std::string& column) {
    tProperty p = row.definition;
    if (!p.bIsArray) {
        const std::string& v = row.values.at(column);
        // As the loader reads the vValue child: its text in the data type. The default site's
        // values are the station's, known only when the document is built.
        if (v.rfind("=station.", 0) != 0) p.vValue = kv3dom::ConvertToDataType(p.iDataType, Variant(v));
    }
    return p;
}

}  // namespace kv3template
