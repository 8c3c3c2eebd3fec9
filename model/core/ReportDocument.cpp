/*
 * Prepares the report document and turns it into the HTML page. The two Keep functions cut out
 * what the report does not show, the Append functions add lookup tables and the list of failed
 * pictures, and WriteReportPage applies the sheet that ReportStyleSheet names. The transform reads
 * the document as it stands, so cutting and appending have to be done before it.
 */
#include "model/core/ReportDocument.h"

#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "platform/automation/ComError.h"
#include "platform/system/SystemPath.h"
#include "platform/xml/XPathLiteral.h"

namespace kv3dom::report {

using platform::automation::ComError;
using platform::automation::Variant;
using platform::xml::Node;

namespace {

constexpr int32_t kEarlyAgeJPCP = 3, kLongTermJPCP = 5;

// Each node is removed through its own parent, so the selection may reach to any depth below
// context.
void removeAll(const Node& context, const std::string& selection) {
    for (const Node& n : context.selectNodes(selection)) n.parentNode().removeChild(n);
}

// A strategy without a stored type yields 0, which the long-term filter treats as another type and
// keeps.
int32_t storedType(const Node& strategy) {
    const Node v = strategy.selectSingleNode("Property[@sName='iStrategyType']/vValue");
    return v ? Variant(v.text()).toLong() : 0;
}

}  // namespace

void KeepReportStrategies(const Node& project, const std::optional<StrategyFilter>& filter) {
    if (!filter) {
        removeAll(project, "colStrategies");
        return;
    }
    if (filter->iStrategyType != kLongTermJPCP) {
        // In XPath, != is false for an absent attribute, so a strategy without a Key is not
        // selected here and stays.
        removeAll(project, "colStrategies/clsStrategy[@Key != " + platform::xml::xpathLiteral(filter->sKey) + "]");
        return;
    }
    const platform::xml::NodeList list = project.selectNodes("colStrategies/clsStrategy");
    // Walking backwards keeps the indexes still to be visited valid when an element is removed.
    for (int32_t i = list.length() - 1; i >= 0; --i) {
        const Node e = list.item(i);
        // A missing Key is read as empty text and then compared like any other key.
        const std::string key = e.getAttribute("Key").value_or("");
        bool keep = true;
        switch (storedType(e)) {
        case kEarlyAgeJPCP: keep = key == filter->sEAStrategyKeyBase || key == filter->sEAStrategyKeyComparison; break;
        case kLongTermJPCP: keep = key == filter->sKey; break;
        default: break;
        }
        if (!keep) e.parentNode().removeChild(e);
    }
}

void KeepReportComparison(const Node& project, const std::optional<std::string>& sKey) {
    if (!sKey) {
        removeAll(project, "colComparisons");
        return;
    }
    removeAll(project, "colComparisons/clsComparison[@Key != " + platform::xml::xpathLiteral(*sKey) + "]");
}

void AppendReportTables(ovdatlib::clsXMLFunctions& work, const Node& projectElement, const std::string& dataFolder) {
    Node project = projectElement;
    using platform::system::toSystemPath;
    // The file names are joined on directly, so dataFolder must end with a separator. The table is
    // appended before work is used to open the next file.
    if (OpenXMLCompressed(work, toSystemPath(dataFolder + "Languages\\English.xml")))
        if (const Node table = work.SelectNode("clsLanguage/sStringTable")) project.appendChild(table);
    if (OpenXMLCompressed(work, toSystemPath(dataFolder + "definitions.xml")))
        if (const Node definitions = work.SelectNode("clsDefinitions")) project.appendChild(definitions);
}

void AppendUnwrittenPictures(const Node& projectElement, const std::vector<std::string>& files) {
    if (files.empty()) return;
    Node project = projectElement;
    const auto document = project.ownerDocument();
    // The nodes are created by the document that owns project, and the pictures keep the order of
    // files.
    Node list = project.appendChild(document->createElement("UnwrittenPictures"));
    for (const std::string& file : files) {
        Node picture = list.appendChild(document->createElement("Picture"));
        picture.setAttribute("sFile", file);
    }
}

std::string ReportStyleSheet(std::optional<int32_t> strategyType, std::optional<int32_t> comparisonType) {
    // A strategy type wins even when it has no sheet: strategy type 2 with comparison type 1 gives
    // empty text, not the CRCP sheet. A caller has to handle the empty result.
    const std::optional<int32_t> type = strategyType ? strategyType : comparisonType;
    if (!type) return "Reports\\Report - Project.xsl";
    switch (*type) {
    case 1: return "Reports\\Report - EA CRCP.xsl";
    case kEarlyAgeJPCP: return "Reports\\Report - EA JPCP.xsl";
    case kLongTermJPCP: return "Reports\\Report - LT JPCP.xsl";
    default: return {};
    }
}

void WriteReportPage(ovdatlib::clsXMLFunctions& work, const Node& reportDocument, const std::string& sSheetFile,
                     const std::string& sHtmlFile) {
    SharedState& state = sharedState();
    // The old page goes first, so a later failure cannot leave an outdated page that looks like
    // the new one.
    state.fileLibrary().OVDeleteFile(sHtmlFile, true);
    if (!state.fileLibrary().FileExists(platform::system::toSystemPath(sSheetFile)))
        throw ComError(53, "", "File not found: the report style sheet " + sSheetFile);
    Variant sheet(platform::system::toSystemPath(sSheetFile));
    if (!work.LoadXMLData(sheet)) throw ComError(53, "", "The report style sheet does not load: " + sSheetFile);
    // The page is built completely in memory, so a transform that raises writes no file.
    const std::string page = reportDocument.transformNode(Node(work.clsXMLDOM()->document()->node()));
    WriteOutputFile(sHtmlFile, page);
}

}  // namespace kv3dom::report
