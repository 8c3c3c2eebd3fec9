/*
 * Reads the rows of the template table into TemplateProperty records and writes such records out
 * as a Project document. The two halves meet only in the vector of properties, whose order is the
 * row order and becomes the element order. The reader checks what the writer relies on: a scalar
 * has exactly one value.
 */
#include "mix/model/tools/TemplateTable.h"

#include <stdexcept>

#include "model/core/tools/DataTable.h"
#include "platform/xml/Document.h"

namespace ovvantodom {

namespace {

// Splits at semicolons and keeps empty parts: "0.05;0.03" gives two values and "1;" gives "1" and
// an empty one. An empty text gives no values at all, not one empty value.
std::vector<std::string> splitValues(const std::string& text) {
    std::vector<std::string> values;
    if (text.empty()) return values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        values.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return values;
        start = end + 1;
    }
}

}  // namespace

std::vector<TemplateProperty> readTemplateTable(const std::string& path) {
    const kv3dom::DataTable table = kv3dom::readDataTable(path);
    std::vector<TemplateProperty> properties;
    for (const auto& row : table.rows) {
        TemplateProperty p;
        p.id = std::stoi(row.at("id"));
        p.sName = row.at("sName");
        const std::string& isArray = row.at("bIsArray");
        // Only the exact spellings pass, so a typing error stops the build and does not quietly
        // become a scalar.
        if (isArray != "True" && isArray != "False") throw std::runtime_error(path + ": bIsArray of " + p.sName);
        p.bIsArray = isArray == "True";
        p.iUnit = row.at("iUnit");
        p.iUnitDefaultMetric = row.at("iUnitDefaultMetric");
        p.iUnitDefaultUSCS = row.at("iUnitDefaultUSCS");
        p.iStringID = row.at("iStringID");
        p.iNumSigDigits = row.at("iNumSigDigits");
        p.values = splitValues(row.at("values"));
        if (!p.bIsArray && p.values.size() != 1)
            throw std::runtime_error(path + ": the scalar " + p.sName + " needs one value");
        properties.push_back(std::move(p));
    }
    return properties;
}

std::string templateXml(const std::vector<TemplateProperty>& properties) {
    auto document = platform::xml::Document::create();
    platform::xml::Node root = document->node().appendChild(document->createElement("Project"));
    for (const TemplateProperty& p : properties) {
        platform::xml::Node property = root.appendChild(document->createElement("Property"));
        property.setAttribute("iID", std::to_string(p.id));
        property.setAttribute("sName", p.sName);
        // Leaves out an element whose text is empty, so a property without a unit has no iUnit
        // child at all.
        const auto child = [&](const char* name, const std::string& text) {
            if (text.empty()) return;
            property.appendChild(document->createElement(name)).setText(text);
        };
        child("bIsArray", p.bIsArray ? "True" : "False");
        child("iUnit", p.iUnit);
        child("iUnitDefaultMetric", p.iUnitDefaultMetric);
        child("iUnitDefaultUSCS", p.iUnitDefaultUSCS);
        child("iStringID", p.iStringID);
        child("iNumSigDigits", p.iNumSigDigits);
        if (p.bIsArray) {
            // Does not go through child, because an empty value must keep its element or the
            // positions after it would shift.
            for (const std::string& value : p.values)
                property.appendChild(document->createElement("ArrayElement")).setText(value);
        } else {
            // front() needs at least one value, so records not made by readTemplateTable must keep
            // that rule too.
            child("vValue", p.values.front());
        }
    }
    return document->xml();
}

}  // namespace ovvantodom
