/*
 * Puts the shared state and the late-bound class registry into a known condition before each
 * station test, then offers helpers that feed it data. SetUp leaves the station list unloaded; a
 * test that needs the sample stations calls loadSampleStations, which opens the database through
 * stationRecordset and hands the open record set to the list. Climate data can bypass the files:
 * cachedEntry builds row arrays and passes them to the loaders of a cache entry. The arrays here
 * put the field in the first dimension and the row in the second, the layout of ADO's GetRows.
 */
#pragma once
// The fixture of the station tests: a fresh shared state with the built picking library, the
// ADO classes, the sample station list loaded from wstation.mdb and an empty climate cache of
// 20 entries; and reading a sample climate file into a cache entry.
#include <filesystem>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/core/mod_XML.h"
#include "shared/datalib/clsDBFunctions.h"
#include "shared/datalib/clsOVXML.h"
#include "model/inputs/clsWSList.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"

namespace kv3dom::testing {

inline const std::filesystem::path kProgramFolder = KV3_PROGRAM_FOLDER;
// Built from kProgramFolder, so it has to stay below it: these constants are initialised in the
// order they are defined.
inline const std::filesystem::path kClimateFolder = kProgramFolder / "EnvData" / "Weather Data";

// A station query's rows: id, longitude (degrees, minutes) and latitude degrees per station.
struct Row {
    const char* id;
    float lonDeg, lonMin, latDeg;
};
// Turns the short Row list into a nine-column array, filling the columns a Row does not carry with
// fixed values. The last column is the row's own position, so the second station gets 1 there. An
// empty list gives the row dimension the bounds 0 to -1.
inline platform::automation::SafeArray stationRows(const std::vector<Row>& list) {
    const auto n = static_cast<int32_t>(list.size());
    platform::automation::SafeArray rows(platform::automation::VarType::Variant, {{0, 8}, {0, n - 1}});
    for (int32_t r = 0; r < n; ++r) {
        const Row& row = list[static_cast<std::size_t>(r)];
        // The order here is the column order of the array: id in column 1, longitude in 3 and 4,
        // latitude degrees in 5. Moving an entry moves the column it is read from.
        const Variant fields[] = {Variant("Station"),  Variant(row.id),     Variant(100.0f),
                                  Variant(row.lonDeg), Variant(row.lonMin), Variant(row.latDeg),
                                  Variant(0.0f),       Variant("XX"),       Variant(int32_t{r})};
        for (int32_t c = 0; c < 9; ++c) rows.set({c, r}, fields[c]);
    }
    return rows;
}

class EnvironmentTest : public ModelTest {
protected:
    // The base SetUp runs first because everything below writes into the shared state it prepares.
    // The three class names are registered so that code creating these objects by name gets the
    // C++ classes.
    void SetUp() override {
        ModelTest::SetUp();
        using namespace platform::database;
        platform::automation::registerClass("ADODB.Connection", [] { return std::make_shared<AdoConnection>(); });
        platform::automation::registerClass("ADODB.Recordset", [] { return std::make_shared<AdoRecordset>(); });
        platform::automation::registerClass("projOVDataLibrary.clsDBFunctions",
                                            [] { return std::make_shared<ovdatlib::clsDBFunctions>(); });
        SharedState& s = sharedState();
        s.stationPickLibrary.setPath(ORF_WSP_PATH);
        s.wsList = std::make_shared<clsWSList>();
        s.wsData = std::make_shared<colWSData>();
        s.wsData->setICacheLimit(20);
        s.setEnvDatabasePath(kClimateFolder.string());
    }

    // The hidden chart, with the installed unit texts and strings, for the pictures.
    static void prepareCharts() {
        SharedState& s = sharedState();
        s.hiddenChart = CreateHiddenChart();
        // The lambda returns a value, so it can use EXPECT but not ASSERT, which needs a void
        // function. A file that fails to open is reported by name and the code carries on with the
        // unfilled document.
        auto load = [](const std::string& file) {
            auto xml = std::make_shared<ovdatlib::clsOVXML>();
            xml->setClsEventLog(sharedState().eventLog);
            EXPECT_TRUE(OpenXMLCompressed2(*xml, (kProgramFolder / file).string())) << file;
            return xml;
        };
        const auto definitions = load("definitions.xml");
        s.definitions = std::make_shared<clsDefinitions>();
        // The loader is given the document node, the parent of the root element, and not the root
        // element itself. The language file below is passed the same way.
        EXPECT_TRUE(LoadDefinitionsDocument(*s.definitions,
                                            definitions->XMLDOMDocument()->document()->documentElement().parentNode()));
        const auto language = load("Languages/English.xml");
        s.language = std::make_shared<clsLanguage>();
        EXPECT_TRUE(
            LoadLanguageDocument(*s.language, language->XMLDOMDocument()->document()->documentElement().parentNode()));
    }

    // A cache entry with the given tables (hourly value of every column = f(row)).
    template <class Hourly>
    static std::shared_ptr<clsWSData> cachedEntry(const std::string& id, Hourly hourly,
                                                  const std::vector<float>& monthly, const std::vector<float>& dailyMin,
                                                  const std::vector<float>& dailyMax) {
        using platform::automation::SafeArray;
        using platform::automation::VarType;
        auto& cache = *sharedState().wsData;
        // The cache is asked for entries under "WSDAT" plus the id, while Add takes the bare id. A
        // second call with the same id finds the existing entry and loads the new tables into it.
        if (!cache.Exists(Variant("WSDAT" + id))) cache.Add(id);
        auto entry = cache.Item(Variant("WSDAT" + id));
        // 8784 rows are the 24 hours of 366 days, so the tables cover a leap year. The function is
        // called once per column, seven times for each row, and should depend on the row number
        // alone.
        SafeArray rows(VarType::Variant, {{0, 6}, {0, 8783}});
        for (int32_t r = 0; r < 8784; ++r)
            for (int32_t c = 0; c < 7; ++c) rows.set({c, r}, Variant(hourly(r)));
        entry->LoadHourlyRows(rows);
        SafeArray m(VarType::Variant, {{0, 0}, {0, 11}});
        // The vectors are read without a range check: monthly needs at least 12 values, and
        // dailyMin and dailyMax at least 366 each.
        for (int32_t i = 0; i < 12; ++i) m.set({0, i}, Variant(monthly[static_cast<std::size_t>(i)]));
        entry->LoadMonthlyRows(m);
        SafeArray d(VarType::Variant, {{0, 1}, {0, 365}});
        for (int32_t i = 0; i < 366; ++i) {
            d.set({0, i}, Variant(dailyMin[static_cast<std::size_t>(i)]));
            d.set({1, i}, Variant(dailyMax[static_cast<std::size_t>(i)]));
        }
        entry->LoadDailyRows(d);
        // Set after the three tables are in, so the entry is marked as loaded once it has its
        // data.
        entry->setBDataLoaded(true);
        return entry;
    }

    // The station query's record set on the sample station database.
    static std::shared_ptr<platform::database::AdoRecordset> stationRecordset() {
        using namespace platform::database;
        auto connection = std::make_shared<AdoConnection>();
        // The mode comes before Open because ADO accepts it only while the connection is closed.
        connection->SetMode(1);
        connection->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (kProgramFolder / "wstation.mdb").string(),
                         std::nullopt, std::nullopt, std::nullopt);
        auto rs = std::make_shared<AdoRecordset>();
        rs->Open(Variant("qry_WeatherStations"),
                 Variant(std::static_pointer_cast<platform::automation::Dispatch>(connection)), 0, 1, 4);
        return rs;
    }
    static void loadSampleStations() { sharedState().wsList->LoadStations(stationRecordset()); }

    // Fills an object's property table from Property elements (a class element's text).
    static void loadTable(PropertyTableObject& object, const std::string& classXml) {
        auto doc = platform::xml::Document::create();
        // Text that does not parse ends this helper before the object is touched, but the calling
        // test runs on. Only Property elements directly below the root are picked up.
        ASSERT_TRUE(doc->loadXML(classXml)) << classXml;
        object.LoadProperties(doc->documentElement().selectNodes("Property"), true);
    }
};

}  // namespace kv3dom::testing
