#pragma once
// The template project default.xml built from the template tables: the project information,
// the environment with its one weather station at the default site, the three template
// strategies (types 1, 3, 5) and the two template comparisons (types 1, 3).
#include <memory>
#include <string>
#include <vector>

#include "data/stations/generator/StationFiles.h"
#include "platform/xml/Document.h"
#include "scripts/template/TemplateTables.h"

namespace kv3template {

inline constexpr const char* kTemplateVersion = "1.023";

// A template strategy or comparison: its template column, key and type.
struct TemplateEntry {
    const char* column;
    const char* key;
    int32_t type;
};
inline const std::vector<TemplateEntry> kTemplateStrategies = {
    {"S1", "KV3ST1", 1}, {"S3", "KV3ST2", 3}, {"S5", "KV3ST3", 5}};
inline const std::vector<TemplateEntry> kTemplateComparisons = {{"C1", "COMP1", 1}, {"C3", "COMP2", 3}};

// The classes of a strategy element, in the order of its Class elements.
inline const std::vector<std::string> kStrategyClasses = {"clsStrategyInfo",
                                                          "clsSlabSupport",
                                                          "clsGeometry",
                                                          "clsEAConstruction",
                                                          "clsLTDesign",
                                                          "clsCement",
                                                          "clsPCC",
                                                          "clsEAEnvironment",
                                                          "clsTrafficLoading",
                                                          "clsSteel",
                                                          "clsAnalysisEAJPCP",
                                                          "clsAnalysisEACRCP",
                                                          "clsAnalysisLTJPCP",
                                                          "clsDevInputs"};
inline constexpr int32_t kCRCPResultSets = 5;

// The comparison object class of a comparison type, and the lookup list naming its views.
std::string comparisonClass(int32_t type);
int32_t comparisonViewList(int32_t type);

// The station of the default site: the row of `code` in the station list (raises when absent).
stations::Station siteStation(const std::vector<stations::Station>& list, const std::string& code);

std::shared_ptr<platform::xml::Document> templateDocument(const TemplateTables& tables, const References& refs,
                                                          const stations::Station& site);

}  // namespace kv3template
