/*
 * Builds a clsProjectInfo from fixed rows: they are written out as one Class element, parsed, and
 * its Property nodes handed to LoadProperties. Each call makes a new object, or returns null when
 * the text does not parse.
 */
#pragma once
// A sample project's information object, with the table the document model loads for it.
#include <memory>
#include <string>

#include "model/core/clsProjectInfo.h"
#include "platform/xml/Document.h"

namespace kestravo3::testing {

inline std::shared_ptr<kv3dom::clsProjectInfo> sampleProjectInfo() {
    struct Row {
        const char* name;
        int type;
        const char* value;
    } rows[] = {
        {"sProjectName", 8, "I-35 Reconstruction"},
        {"sProjectID", 8, "TX-0335-07"},
        {"sSectionName", 8, "Northbound mainlanes"},
        {"sBeginStation", 8, "1180+00"},
        {"sEndStation", 8, "1250+00"},
        {"sComments", 8, "Two lanes each way.&#10;Widened shoulders.&#10;Sample project"},
        {"iProjectType", 3, "3"},
        {"iView", 3, "1"},
        {"sActiveStrategyEA", 8, "S1"},
        {"sActiveStrategyLT", 8, ""},
    };
    std::string xml = "<Class sName=\"clsProjectInfo\">";
    // The id is the row's position, 1 for sProjectName up to 10 for sActiveStrategyLT, so
    // inserting or moving a row renumbers those after it.
    int id = 1;
    for (const auto& r : rows) {
        // Values go in unescaped, so a row must already hold valid XML text; a bare ampersand
        // would make loadXML fail.
        xml += "<Property iID=\"" + std::to_string(id++) + "\" sName=\"" + r.name + "\"><iDataType>" +
               std::to_string(r.type) + "</iDataType><vValue>" + r.value + "</vValue></Property>";
    }
    xml += "</Class>";
    auto doc = platform::xml::Document::create();
    if (!doc->loadXML(xml)) return nullptr;
    auto info = std::make_shared<kv3dom::clsProjectInfo>();
    info->LoadProperties(doc->documentElement().selectNodes("Property"), true);
    return info;
}

}  // namespace kestravo3::testing
