/*
 * Builds the XML tree of the template project in memory from class tables that templateTables has
 * already checked. Control starts in templateDocument, which appends project information,
 * environment, strategies and comparisons in that order; each strategy or comparison entry names
 * the template column whose rows it takes. The helpers keep no state of their own: they pass the
 * Document and a parent node along, so the order of the append calls is the order of the elements.
 * Cell text is written as it stands, except for station markers, which are resolved here from the
 * one station.
 */
#include "scripts/template/TemplateDocument.h"

#include <cstdio>
#include <stdexcept>

namespace kv3template {

using platform::xml::Document;
using platform::xml::Node;

namespace {

// Empty text leaves the new element without content. The appended node is returned, so a call can
// serve as the parent of the next one.
Node append(Document& doc, Node parent, const std::string& name, const std::string& text = {}) {
    Node element = doc.createElement(name);
    if (!text.empty()) element.setText(text);
    return parent.appendChild(element);
}

std::string boolText(bool b) { return b ? "True" : "False"; }

// Rounds while printing: 41.98765 with 2 decimals gives "41.99".
std::string fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The separator goes before every unit but the first, so {3, 5} gives "3,5" and an empty list
// gives empty text.
std::string unitList(const std::vector<int32_t>& units) {
    std::string out;
    for (const int32_t u : units) out += (out.empty() ? "" : ",") + std::to_string(u);
    return out;
}

// A value of the table, or the default site's value for the "=station." markers.
std::string valueText(const std::string& value, const stations::Station& site) {
    if (value.rfind("=station.", 0) != 0) return value;
    // The marker is 9 characters long, so "=station.latitude" leaves "latitude".
    const std::string what = value.substr(9);
    if (what == "latitude") return fixed(site.site.latitude, 4);
    if (what == "longitude") return fixed(site.site.longitude, 4);
    // An elevation of 304.8 is written as "1000.00".
    if (what == "elevation") return fixed(site.site.elevation / 0.3048, 2);  // feet, the US unit
    if (what == "thornthwaite") return std::to_string(site.thornthwaite);
    // Must stay the same text as the Key attribute set in appendStation, or the property would
    // name a station the collection does not hold.
    if (what == "key") return "WS" + site.id;
    // checkValue lets any text with the marker prefix through, so a misspelled station value is
    // first noticed here, while the document is being built.
    throw std::runtime_error("unknown station value " + value);
}

void appendProperty(Document& doc, Node parent, const PropertyRow& row, const std::string& column,
                    const stations::Station& site) {
    const kv3dom::tProperty& p = row.definition;
    Node e = append(doc, parent, "Property");
    e.setAttribute("iID", std::to_string(row.iID));
    e.setAttribute("sName", row.sName);
    if (row.sName == "sComments") e.setAttribute("xml:space", "preserve");  // free text keeps its blanks
    append(doc, e, "iDataType", std::to_string(p.iDataType));
    append(doc, e, "iStoredDataType", std::to_string(p.iStoredDataType));
    append(doc, e, "iStringID", std::to_string(p.iStringID));
    append(doc, e, "bHasRange", boolText(p.bHasRange));
    // classFromTables fills the limits only for a row with bHasRange, so without the flag there is
    // nothing to write.
    if (p.bHasRange) {
        append(doc, e, "iRangeUnit", std::to_string(p.iRangeUnit));
        append(doc, e, "vMin", p.vMin.toString());
        append(doc, e, "vMax", p.vMax.toString());
    }
    append(doc, e, "iLookupID", std::to_string(p.iLookupID));
    append(doc, e, "bHasUnits", boolText(p.bHasUnits));
    if (p.bHasUnits) {
        append(doc, e, "iUnit", std::to_string(p.iUnit));
        append(doc, e, "iDefaultUnitMetric", std::to_string(p.iDefaultUnitMetric));
        append(doc, e, "iDefaultUnitUSCS", std::to_string(p.iDefaultUnitUSCS));
        append(doc, e, "iUnitList", unitList(p.iUnitList));
    }
    if (p.bIsArray) {
        append(doc, e, "bIsArray", "True");
        // An array has no vValue; its content is the elements present in this column, in index
        // order. An element with an empty cell is still written, so the ones after it keep their
        // positions.
        for (const ElementRow* element : row.elementsIn(column)) {
            Node a = append(doc, e, "ArrayElement", element->values.at(column));
            if (element->iStringID != 0) a.setAttribute("iStringID", std::to_string(element->iStringID));
        }
    } else {
        // The at() needs the column in the row's values; callers pass only rows returned by rowsIn
        // for the same column.
        append(doc, e, "vValue", valueText(row.values.at(column), site));
    }
}

// A Class element holding the rows of `cls` present in the template column (none when the
// class has no such column: a class the template does not use is empty).
Node appendClass(Document& doc, Node parent, const TemplateTables& tables, const std::string& cls,
                 const std::string& column, const stations::Station& site) {
    // The element is appended before its rows are looked up, so it appears even when no row is
    // present in the column. A class without a table raises instead.
    Node e = append(doc, parent, "Class");
    e.setAttribute("sName", cls);
    const ClassTable& table = tables.at(cls);
    for (const PropertyRow* row : table.rowsIn(column)) appendProperty(doc, e, *row, column, site);
    return e;
}

// Puts the rows directly under the parent, without a Class element around them: these are the
// strategy's or comparison's own properties.
void appendProperties(Document& doc, Node parent, const TemplateTables& tables, const std::string& cls,
                      const std::string& column, const stations::Station& site) {
    for (const PropertyRow* row : tables.at(cls).rowsIn(column)) appendProperty(doc, parent, *row, column, site);
}

void appendStation(Document& doc, Node stations, const stations::Station& site) {
    Node s = append(doc, stations, "clsWeatherStation");
    s.setAttribute("ObjectType", "CollectionItem");
    s.setAttribute("Key", "WS" + site.id);
    const auto property = [&](const std::string& name, const std::string& type, const std::string& value) {
        Node p = append(doc, s, name, value);
        p.setAttribute("ObjectType", "Property");
        p.setAttribute("DataType", type);
    };
    property("sStationID", "String", site.id);
    property("sDescription", "String", site.name);
    property("sLatitude", "String", fixed(site.site.latitude, 4));
    property("sLongitude", "String", fixed(site.site.longitude, 4));
    // Same conversion and decimals as in valueText, so a marked project property and the station
    // item show the same elevation.
    property("sElevation", "String", fixed(site.site.elevation / 0.3048, 2));
    property("sDistance", "String", "0.00");
    property("iThornwaite", "Long", std::to_string(site.thornthwaite));
    property("sWSDataKey", "String", "WSDAT" + site.id);  // the station's key in the climate cache
    property("xWeight", "Single", "1");
    property("bSelected", "Boolean", "True");
}

// The report's comparison tables in their template form: one model row and one model series.
void appendDifferencesModel(Document& doc, Node comparison) {
    // The inner call appends Differences to the comparison, the outer one appends its single
    // Difference row and returns that row.
    Node row = append(doc, append(doc, comparison, "Differences"), "Difference");
    for (const char* name : {"sSection", "sPropString", "sUnits"}) {
        Node p = append(doc, row, "Property");
        p.setAttribute("sName", name);
        append(doc, p, "vValue");
    }
    Node values = append(doc, row, "Property");
    values.setAttribute("sName", "sValues");
    append(doc, values, "iLookupID", "0");
    append(doc, values, "ArrayElement");
    for (const char* name : {"bConverted", "sNames"}) {
        Node p = append(doc, row, "Property");
        p.setAttribute("sName", name);
        append(doc, p, "ArrayElement");
    }
}

void appendComparisonDataModels(Document& doc, Node cls, int32_t views) {
    // iAnalysis counts from 1, so three views give elements 1, 2 and 3, and zero views give none.
    for (int32_t k = 1; k <= views; ++k) {
        Node data = append(doc, cls, "ComparisonData");
        data.setAttribute("iAnalysis", std::to_string(k));
        Node model = append(doc, data, "Property");
        model.setAttribute("iID", "0");
        append(doc, model, "sTitle");
        append(doc, model, "iUnit");
        append(doc, model, "ArrayElement");
    }
}

}  // namespace

// A strategy of type 5 exists in the template, but a comparison of that type has no class here and
// raises.
std::string comparisonClass(int32_t type) {
    if (type == 1) return "clsComparisonEACRCP";
    if (type == 3) return "clsComparisonEAJPCP";
    throw std::runtime_error("no comparison object for type " + std::to_string(type));
}

// Does not reject unknown types: everything but 1 gives list 26. templateDocument calls
// comparisonClass with the same type first, which raises for anything but 1 and 3.
int32_t comparisonViewList(int32_t type) { return type == 1 ? 30 : 26; }

// Returns a copy, so the result stays valid when the list was a temporary, as it is in the tool's
// main function. The code must match exactly, and the first match wins.
stations::Station siteStation(const std::vector<stations::Station>& list, const std::string& code) {
    for (const auto& s : list)
        if (s.code == code) return s;
    throw std::runtime_error("the default site " + code + " is no station of the list");
}

std::shared_ptr<Document> templateDocument(const TemplateTables& tables, const References& refs,
                                           const stations::Station& site) {
    auto doc = Document::create();
    // Gives the document its root element; everything below is appended to that root.
    if (!doc->loadXML("<Project/>")) throw std::runtime_error("cannot start the template document");
    Node root = doc->documentElement();
    root.setAttribute("Version", kTemplateVersion);

    appendClass(*doc, root, tables, "clsProjectInfo", "P", site);
    Node env = appendClass(*doc, root, tables, "clsProjectEnv", "P", site);
    Node stations = append(*doc, env, "colWeatherStations");
    stations.setAttribute("ObjectType", "Collection");
    stations.setAttribute("UseSavedKeys", "True");
    appendStation(*doc, stations, site);

    Node strategies = append(*doc, root, "colStrategies");
    for (const TemplateEntry& t : kTemplateStrategies) {
        Node s = append(*doc, strategies, "clsStrategy");
        s.setAttribute("Key", t.key);
        appendProperties(*doc, s, tables, "clsStrategy", t.column, site);
        for (const std::string& cls : kStrategyClasses) {
            Node c = appendClass(*doc, s, tables, cls, t.column, site);
            // The result sets inside a results class are filled only where that class is used.
            const std::string inner = tables.at(cls).rowsIn(t.column).empty() ? std::string() : std::string(t.column);
            // Result classes nest inside the Class element just written, not beside it. Where the
            // outer class has no rows in the column, the nested elements are still written, but
            // with no column name to select rows by.
            if (cls == "clsAnalysisEAJPCP") appendClass(*doc, c, tables, "clsAnalysisEvap", inner, site);
            if (cls == "clsAnalysisEACRCP") {
                appendClass(*doc, c, tables, "clsAnalysisEvap", inner, site);
                // Writes the same rows once per result set, told apart by iID 1 to 5.
                for (int32_t set = 1; set <= kCRCPResultSets; ++set)
                    appendClass(*doc, c, tables, "clsAnalysisEACRCPData", inner, site)
                        .setAttribute("iID", std::to_string(set));
            }
        }
    }

    Node comparisons = append(*doc, root, "colComparisons");
    for (const TemplateEntry& t : kTemplateComparisons) {
        Node c = append(*doc, comparisons, "clsComparison");
        c.setAttribute("Key", t.key);
        appendProperties(*doc, c, tables, "clsComparison", t.column, site);
        Node object = appendClass(*doc, c, tables, comparisonClass(t.type), t.column, site);
        // One ComparisonData element is made per code of the lookup list, so the list decides the
        // count. A list missing from the definitions table makes at() raise.
        appendComparisonDataModels(*doc, object,
                                   static_cast<int32_t>(refs.lookupLists.at(comparisonViewList(t.type)).size()));
        appendDifferencesModel(*doc, c);
    }
    return doc;
}

}  // namespace kv3template
