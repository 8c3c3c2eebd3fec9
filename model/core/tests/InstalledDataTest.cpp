// The installed definitions.xml and Languages/English.xml, as the build packed them into the
// program folder, read through the model's containers and loaders and checked against the
// tables of data/ they came from and against the codes the reading parts of the suite accept.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_XML.h"
#include "model/core/tools/DataTable.h"
#include "model/core/tools/InstalledData.h"
#include "ModelTestSupport.h"

namespace kv3dom {
namespace {

using testing::ModelTest;

// Loads the packed XML files into the model's containers and compares these with the tab-separated
// tables in the source tree. The fixture's load opens a file and hands its document node to the
// loaders, while xml_ holds on to the opened document for the rest of the test. The definitions
// are checked twice, once by rules for their codes and once row by row, and the language file is
// checked against the merged string tables. The last test covers that merge on its own with small
// tables.
class InstalledData : public ModelTest {
protected:
    platform::xml::Node load(const std::string& file) {
        xml_ = std::make_shared<ovdatlib::clsOVXML>();
        xml_->setClsEventLog(sharedState().eventLog);
        EXPECT_TRUE(OpenXMLCompressed2(*xml_, std::string(KV3_PROGRAM_FOLDER) + "/" + file)) << file;
        // Goes from the root element up to its parent, because the loaders are given the document
        // node and not the root element.
        return xml_->XMLDOMDocument()->document()->documentElement().parentNode();
    }
    std::shared_ptr<ovdatlib::clsOVXML> xml_;
};

// Both ends are included: range(2, 7) holds six codes, and a start above the end gives an empty
// set.
std::set<int32_t> range(int32_t from, int32_t to) {
    std::set<int32_t> s;
    for (int32_t i = from; i <= to; ++i) s.insert(i);
    return s;
}

// The data values the reading code accepts, list by list, for the lists whose codes are fixed.
const std::map<int32_t, std::set<int32_t>> kAcceptedCodes = {
    {sBaseTypes, range(1, 8)},
    {sAggTypes, range(1, 6)},
    {sCementTypes, {1, 2, 3, 4, 5, 7}},
    {sStrengthTypes, range(1, 4)},
    {sCuringMethods, range(1, 7)},
    {sAnalysisLevels, range(1, 3)},
    {sShoulderTypes, range(1, 4)},
    {sLTDevices, range(1, 4)},
    {sTrafficGrowthFunctions, range(1, 3)},
    {sTrafficGrowthPlotTypes, range(1, 2)},
    {sBCOSurfacePreps, range(1, 5)},
    {sBCOBondingAgents, range(1, 4)},
    {sHours, range(1, 24)},
    {sEAEnvData, range(1, 4)},
    {sComparisonEAJPCP, range(1, 4)},
    {sProjectTypes, range(1, 4)},
    {sLongTermPlots, range(2, 7)},
    {sLongTermPlots2, range(1, 3)},
    {FlyAsh, range(1, 4)},
    {Admixtures, range(1, 6)},
    {CRCPTimePeriods, range(1, 5)},
};

TEST_F(InstalledData, DefinitionsHoldEveryListWithCodesTheirReadersAccept) {
    clsDefinitions d;
    ASSERT_TRUE(LoadDefinitionsDocument(d, load("definitions.xml")));
    EXPECT_EQ(d.iNumDefinitions(), 35);
    EXPECT_EQ(d.iNumUnits(), 176);
    for (int32_t id = 1; id <= 35; ++id) {
        const tDefinition list = d.GetDefinition(id);
        // Stops at an empty list, because the smallest code is read from the set below and an
        // empty set has none.
        ASSERT_GT(list.iNumber, 0) << "list " << id;
        // A set drops repeated codes, so a size smaller than the list's reveals a duplicate.
        const std::set<int32_t> codes(list.iData.begin(), list.iData.end());
        EXPECT_EQ(codes.size(), list.iData.size()) << "list " << id << " repeats a code";
        const auto fixed = kAcceptedCodes.find(id);
        if (fixed != kAcceptedCodes.end()) {
            EXPECT_EQ(codes, fixed->second) << "list " << id;
        } else {
            // Sets are sorted, so a first code above 0 means that all codes of the list are. Lists
            // without a fixed set of codes need only be positive and free of repeats.
            EXPECT_GT(*codes.begin(), 0) << "list " << id;
        }
    }
    // English and metric bar lists hold the same bars (the same data value k, diameter (k + 3) / 8 in).
    for (auto [english, metric] :
         {std::pair{sTieBarSizesEnglish, sTieBarSizesMetric}, std::pair{sDowelSizesEnglish, sDowelSizesMetric},
          std::pair{sCRCPLongBarSizesEnglish, sCRCPLongBarSizesMetric}})
        EXPECT_EQ(d.GetDefinition(english).iData, d.GetDefinition(metric).iData) << english;
    EXPECT_EQ(d.GetNameByData(sDowelSizesEnglish, 5), "1 in");  // (5 + 3) / 8
    // The same rule for data value 1: (1 + 3) / 8 is 1/2 in.
    EXPECT_EQ(d.GetNameByData(sTieBarSizesEnglish, 1), "#4 (1/2 in)");
    EXPECT_EQ(d.GetNameByData(sCuringMethods, 1), "None");
    // Units are numbered from 1 but indexed from 0, so unit 16 is read at index 15.
    EXPECT_EQ(d.sUnitText(16 - 1), "psi");
    // The text is split because a hexadecimal escape takes in every hex digit that follows, and
    // the C would become part of it.
    EXPECT_EQ(d.sUnitText(33 - 1),
              "\xC2\xB0"
              "C");
    // With 176 units the last index is 175. One past it gives an empty text and, as checked next,
    // logs no event.
    EXPECT_EQ(d.sUnitText(176), "");
    EXPECT_TRUE(events().empty());
}

TEST_F(InstalledData, DefinitionsAreTheTablesOfData) {
    clsDefinitions d;
    ASSERT_TRUE(LoadDefinitionsDocument(d, load("definitions.xml")));
    const DataTable lists = readDataTable(std::string(KV3_DATA_SOURCE) + "/definitions/definitions.tsv");
    std::map<int32_t, int32_t> counts;
    for (const auto& row : lists.rows) {
        const int32_t id = std::stoi(row.at("list"));
        EXPECT_EQ(d.GetNameByData(id, std::stoi(row.at("data"))), row.at("text"));
        // Looking up each row shows only that nothing is missing. Counting the rows per list also
        // finds entries that the installed file has in excess.
        ++counts[id];
    }
    for (auto [id, n] : counts) EXPECT_EQ(d.GetDefinition(id).iNumber, n) << id;
    const DataTable units = readDataTable(std::string(KV3_DATA_SOURCE) + "/definitions/units.tsv");
    ASSERT_EQ(units.rows.size(), 176u);
    for (const auto& row : units.rows) EXPECT_EQ(d.sUnitText(std::stoi(row.at("id")) - 1), row.at("text"));
}

TEST_F(InstalledData, TheLanguageFileIsTheStringTable) {
    clsLanguage l;
    ASSERT_TRUE(LoadLanguageDocument(l, load("Languages/English.xml")));
    EXPECT_EQ(l.iLanguageID(), 1033);
    EXPECT_EQ(l.sName(), "English");
    // The string table with the captions the template project's tables add.
    const DataTable strings = mergeStrings(readDataTable(std::string(KV3_DATA_SOURCE) + "/languages/English.tsv"),
                                           {readDataTable(KV3_TEMPLATE_CAPTIONS)});
    std::map<int32_t, std::string> byId;
    for (const auto& row : strings.rows) byId[std::stoi(row.at("id"))] = row.at("text");
    // The highest id is read from the end of the map next, which is not allowed on an empty map.
    ASSERT_FALSE(byId.empty());
    // The id is the index into the string table, counted from 0, so a highest id of 5 would mean
    // six strings. Ids without a row must read as empty text.
    EXPECT_EQ(l.iNumStrings(), byId.rbegin()->first + 1);
    for (int32_t id = 0; id < l.iNumStrings(); ++id) {
        const auto it = byId.find(id);
        EXPECT_EQ(l.sStringTable(id), it == byId.end() ? std::string() : it->second) << id;
    }
    for (int32_t id : {125, 390, 418, 442}) EXPECT_FALSE(l.sStringTable(id).empty()) << id;
    EXPECT_EQ(l.sStringTable(442), "User-Defined PCC CTE");
    for (int32_t month = 1; month <= 12; ++month) EXPECT_GE(l.sStringTable(month).size(), 3u);
    EXPECT_EQ(l.sStringTable(1).substr(0, 3), "Jan");
    EXPECT_TRUE(events().empty());
}

// An id found in both tables is accepted when the texts agree, as January does, or when the base
// text is empty, as for id 5, which takes Poisson. Id 3 is new and comes between 1 and 5, so three
// rows result.
TEST(MergeStrings, AddsRowsByIdAndRefusesAnIdOfTwoTexts) {
    DataTable base{{"id", "text", "use"},
                   {{{"id", "1"}, {"text", "January"}, {"use", "m"}}, {{"id", "5"}, {"text", ""}, {"use", ""}}}};
    DataTable more{{"id", "text", "use"},
                   {{{"id", "3"}, {"text", "Lane Width"}, {"use", "c"}},
                    {{"id", "5"}, {"text", "Poisson"}, {"use", "c"}},
                    {{"id", "1"}, {"text", "January"}, {"use", "c"}}}};
    const DataTable merged = mergeStrings(base, {more});
    ASSERT_EQ(merged.rows.size(), 3u);
    EXPECT_EQ(merged.rows[0].at("text"), "January");
    EXPECT_EQ(merged.rows[1].at("id"), "3");
    EXPECT_EQ(merged.rows[2].at("text"), "Poisson");
    // Lane Width now claims id 1, which already stands for January. Two different texts for one id
    // must throw, not let one replace the other.
    more.rows[0]["id"] = "1";
    EXPECT_THROW(mergeStrings(base, {more}), std::runtime_error);
}

}  // namespace
}  // namespace kv3dom
