// The ranges of the template tables: every numeric input property (a number the user types or a
// file brings, not a flag, a choice from a list, a date or a text) has a range, and every range
// names the reason its limits hold in ranges.tsv.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/core/tools/DataTable.h"

namespace {

std::string table(const std::string& name) { return std::string(KV3_DATA_SOURCE) + "/template/" + name + ".tsv"; }

// The classes whose properties are inputs of a project or a strategy.
const std::vector<std::string> kInputClasses = {
    "clsProjectInfo", "clsProjectEnv", "clsStrategyInfo", "clsSlabSupport", "clsGeometry",    "clsEAConstruction",
    "clsLTDesign",    "clsCement",     "clsPCC",          "clsEAEnvironment", "clsTrafficLoading", "clsSteel",
    "clsDevInputs"};

// Numbers the model computes from other inputs (shown, never typed).
const std::set<std::pair<std::string, std::string>> kComputed = {
    {"clsPCC", "sTensileStrength"},  {"clsPCC", "sCompStrength"},  {"clsPCC", "sWaterCementRatio"},
    {"clsPCC", "sWaterCementitousRatio"}, {"clsPCC", "sContentsTotal"}};

// The developer inputs hold the engine's switches, methods and material classes as whole
// numbers: those are choices, not quantities; two whole numbers are quantities.
const std::set<std::string> kDevCounts = {"ThicknessCorrection", "CRCPMCNumRuns"};
// Developer inputs stored as decimals that are switches ("0: off") or fitted constants of a
// model (used only with the method that takes them), with no physical limit of their own.
const std::set<std::string> kDevSwitchesAndConstants = {
    "ShrinkCalFactors",          "UserDefinedCoeffHOH",          "OnePeakHydrationParam",
    "TwoPeakHydrationParam1",    "TwoPeakHydrationParam2",       "ThermalUserConstEAPCC",
    "ThermConductUserConstExistPCC", "ThermalUserConstExistPCC", "InsulationLayerProperties",
    "PCCEvapParamNumerator",     "PCCEvapParamExponent",         "UserDefinedCoeffDegHydr"};

// Whether a numeric property is a choice, a flag or a display setting rather than a quantity.
bool choiceOrFlag(const std::string& c, const std::map<std::string, std::string>& row) {
    const std::string& name = row.at("sName");
    if (name.starts_with("b") || name.starts_with("d")) return true;
    if (!row.at("iLookupID").empty() && row.at("iLookupID") != "0") return true;
    if (c != "clsDevInputs") return false;
    if (name.starts_with("Category") || name == "iCategoryList") return true;  // the page's order of inputs
    if (row.at("iStoredDataType") == "3") return !kDevCounts.contains(name);
    return kDevSwitchesAndConstants.contains(name);
}

bool numeric(const std::string& type) { return type == "2" || type == "3" || type == "4" || type == "5"; }

TEST(TemplateRanges, EveryNumericInputHasARange) {
    std::vector<std::string> missing;
    for (const std::string& c : kInputClasses)
        for (const auto& row : kv3dom::readDataTable(table(c)).rows) {
            const std::string& name = row.at("sName");
            const bool number = numeric(row.at("iDataType")) || numeric(row.at("iStoredDataType"));
            if (!number || choiceOrFlag(c, row) || kComputed.contains({c, name})) continue;
            if (row.at("bHasRange") != "True") missing.push_back(c + "." + name);
        }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(TemplateRanges, EveryRangeNamesItsSource) {
    std::set<std::pair<std::string, std::string>> ranged;
    for (const auto& c : kv3dom::readDataTable(table("classes")).rows)
        for (const auto& row : kv3dom::readDataTable(table(c.at("class"))).rows)
            if (row.at("bHasRange") == "True") ranged.insert({c.at("class"), row.at("iID")});
    std::set<std::pair<std::string, std::string>> sourced;
    for (const auto& row : kv3dom::readDataTable(table("ranges")).rows) {
        EXPECT_FALSE(row.at("source").empty()) << row.at("class") << "." << row.at("sName");
        EXPECT_TRUE(ranged.contains({row.at("class"), row.at("iID")}))
            << row.at("class") << "." << row.at("sName") << " has no range";
        sourced.insert({row.at("class"), row.at("iID")});
    }
    for (const auto& [c, id] : ranged) EXPECT_TRUE(sourced.contains({c, id})) << c << " id " << id << " has no source";
}

}  // namespace
