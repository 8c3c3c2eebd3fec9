#pragma once
// The document steps of the project report: cutting the saved report document down to the
// strategies and comparison of the report, appending the string table and the lookup lists,
// choosing the style sheet and writing Report.html. Keys read from the document are compared in
// code or quoted as XPath literals, never spliced into the expression as syntax.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/Node.h"
#include "shared/datalib/clsXMLFunctions.h"

namespace kv3dom::report {

// What the strategy of the report keeps of the document's strategies.
struct StrategyFilter {
    std::string sKey;
    int32_t iStrategyType = 0;
    // A long-term strategy's two early-age JPCP strategies (its information's ids 9 and 10).
    std::string sEAStrategyKeyBase, sEAStrategyKeyComparison;
};

// Without a filter the whole colStrategies element goes. A long-term strategy keeps itself, the
// early-age JPCP strategies it names and the strategies of other types; any other strategy
// keeps only itself.
void KeepReportStrategies(const platform::xml::Node& project, const std::optional<StrategyFilter>& filter);
// Without a key the colComparisons element (when there is one) goes; otherwise every other
// comparison.
void KeepReportComparison(const platform::xml::Node& project, const std::optional<std::string>& sKey);

// Appends the sStringTable of "Languages\English.xml" and the clsDefinitions element of
// "definitions.xml" of dataFolder to project, each read into work; a file that does not open
// is skipped.
void AppendReportTables(ovdatlib::clsXMLFunctions& work, const platform::xml::Node& project,
                        const std::string& dataFolder);

// Appends UnwrittenPictures with one Picture element per file name (sFile) to project: the
// pictures whose export failed, which the page replaces with a text. Nothing when there are none.
void AppendUnwrittenPictures(const platform::xml::Node& project, const std::vector<std::string>& files);

// The style sheet of a report (its path under the data folder, "Reports\..."): by the strategy's
// type when there is a strategy, else by the comparison's, else the project sheet. Types 2 and
// 4 have none (empty).
std::string ReportStyleSheet(std::optional<int32_t> strategyType, std::optional<int32_t> comparisonType);

// Loads the style sheet file into work, transforms the report document with it and writes the
// result with CR LF as the new sHtmlFile (deleted first, read-only or not). Raises on a missing
// sheet or a failed transform.
void WriteReportPage(ovdatlib::clsXMLFunctions& work, const platform::xml::Node& reportDocument,
                     const std::string& sSheetFile, const std::string& sHtmlFile);

}  // namespace kv3dom::report
