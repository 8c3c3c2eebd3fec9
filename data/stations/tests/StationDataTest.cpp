// The generated sample station data as the programs read them: the station list through the
// database layer, every climate file through the model's compressed-database opener, the map
// layers through the map layer; and the climate model's physical behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "data/stations/generator/ClimateModel.h"
#include "data/stations/generator/StationFiles.h"
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/database/AdoObjects.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/map/ShapeFiles.h"
#include "testsupport/TestSupport.h"

namespace stations {
namespace {

namespace fs = std::filesystem;
using namespace platform::database;
using platform::automation::SafeArray;

// Set by the build. The tests read files generated beforehand in this folder, so the generator
// must have run with it as the program folder and its EnvData as the environment data folder.
const fs::path kProgram = KV3_PROGRAM_FOLDER;
const fs::path kEnv = fs::path(KV3_PROGRAM_FOLDER) / "EnvData";

// Reads a whole table, view or SELECT into an array indexed column first, then row, both from 0.
// Dimension 1 is therefore the columns and dimension 2 the rows, and a row count is upperBound(2)
// + 1. Callers work on the array alone and can delete the database afterwards.
SafeArray query(const fs::path& database, const std::string& source, CommandType type) {
    auto connection = std::make_shared<Connection>();
    connection->setMode(1);
    connection->open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database.string());
    Recordset rs;
    rs.open(source, connection, CursorType::ForwardOnly, LockType::ReadOnly, type);
    return rs.getRows();
}

// Compares the stored list with a fresh reading of the source table, row by row, so it fails when
// the table has changed since the files were generated.
TEST(StationList, TheQueryGivesNineColumnsInOrderAndStableIds) {
    Connection c;
    const SafeArray rows = query(kProgram / "wstation.mdb", "qry_WeatherStations", CommandType::StoredProc);
    ASSERT_EQ(rows.upperBound(1), 8);  // nine columns
    const auto list = readStations(std::string(KV3_DATA_SOURCE) + "/stations/stations.tsv");
    ASSERT_EQ(rows.upperBound(2) + 1, static_cast<int32_t>(list.size()));
    std::set<std::string> ids;
    std::set<std::string> states;
    for (int32_t r = 0; r <= rows.upperBound(2); ++r) {
        const std::string name = rows.get({0, r}).toString();
        const std::string id = rows.get({1, r}).toString();
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9]{5}"))) << id;
        // The set drops duplicates, so its size equals the list's size at the end only if the ids
        // are unique.
        ids.insert(id);
        EXPECT_EQ(id, list[static_cast<std::size_t>(r)].id);  // table order: a rebuild keeps them
        EXPECT_NE(name.find("(sample)"), std::string::npos);
        EXPECT_GE(rows.get({2, r}).toDouble(), 0.0);
        const int32_t lonDeg = rows.get({3, r}).toLong(), latDeg = rows.get({5, r}).toLong();
        EXPECT_LT(lonDeg, 0) << name;  // western longitudes are negative
        EXPECT_GT(latDeg, 0) << name;
        // Columns 4 and 6 are the minutes of longitude and latitude; the sign is carried by the
        // degrees alone.
        for (int col : {4, 6}) {
            const double minutes = rows.get({col, r}).toDouble();
            EXPECT_GE(minutes, 0.0) << name;
            EXPECT_LT(minutes, 60.0) << name;
        }
        // The minutes are subtracted because the longitude is negative: -97 degrees and 30 minutes
        // is -97.5, while adding them would give -96.5.
        const double lon = lonDeg - rows.get({4, r}).toDouble() / 60.0;
        EXPECT_NEAR(lon, list[static_cast<std::size_t>(r)].site.longitude, 1e-6);
        states.insert(rows.get({7, r}).toString());
        EXPECT_EQ(rows.get({8, r}).type(), platform::automation::VarType::Long);  // a whole number
    }
    EXPECT_EQ(ids.size(), list.size());
    EXPECT_GE(states.size(), 50u);
    EXPECT_EQ(ids.count("00001"), 1u);
}

// Gives each climate file test the shared state the model's database opener works with, and clears
// it afterwards.
class ClimateFiles : public ::testing::Test {
protected:
    // The ADO classes are registered by name so that model code asking for them by name gets these
    // implementations. The shared state is reset before it is filled, since a later reset would
    // drop the event log and zlib object again. A fresh test folder takes the place of the user's
    // local application data.
    void SetUp() override {
        platform::automation::registerClass("ADODB.Connection", [] { return std::make_shared<AdoConnection>(); });
        platform::automation::registerClass("ADODB.Recordset", [] { return std::make_shared<AdoRecordset>(); });
        kv3dom::resetSharedState();
        auto& s = kv3dom::sharedState();
        s.eventLog = std::make_shared<ovevent::clsEventLog>();
        s.zlib = std::make_shared<ovutillib::clsOVzlib>();
        folder_ = ovtest::freshTestFolder();
        s.setLocalAppDataPath(folder_.string());
    }
    // Keeps the event log and the folder path from reaching the next test.
    void TearDown() override { kv3dom::resetSharedState(); }
    fs::path folder_;
};

// Takes every station through the same opener the model uses, then checks the row counts, the
// stored order and the leap day slot of the unpacked database.
TEST_F(ClimateFiles, EveryStationsFileOpensWithItsThreeTablesInStoredOrder) {
    const auto list = readStations(std::string(KV3_DATA_SOURCE) + "/stations/stations.tsv");
    for (const Station& station : list) {
        const fs::path file = kEnv / "Weather Data" / (station.id + ".envdb");
        ovdatlib::clsDBFunctions db;
        db.setClsEventLog(kv3dom::sharedState().eventLog);
        std::string temp;
        // Unpacks the file and puts the path of the plain database in temp, which the queries
        // below open themselves; the opener's own connection is closed first.
        ASSERT_TRUE(kv3dom::OpenDBCompressed(db, file.string(), temp)) << file;
        db.CloseConnection();
        // These queries have no ORDER BY, as in the programs, so the rows come in the order they
        // were inserted and the checks below cover that order.
        const SafeArray monthly = query(temp, "SELECT [fPrecipAVMN] FROM [tbl_Monthly]", CommandType::Text);
        const SafeArray hourly =
            query(temp,
                  "SELECT [fDryBulbTempAVMN], [iGlobalHzRadAVMN], [iRelHumidityAVMN], [fWindSpeedAVMN], "
                  "[iTotalSkyCoverAVMN], [iStationPressureAVMN], [fGlobalHzRadAVSD] FROM [tbl_Hourly]",
                  CommandType::Text);
        const SafeArray daily =
            query(temp, "SELECT [fDryBulbTempLOMN], [fDryBulbTempHIMN] FROM [tbl_Daily]", CommandType::Text);
        // Removed before the assertions, because a failed ASSERT leaves the test at once and would
        // leave the unpacked copy behind.
        fs::remove(temp);
        ASSERT_EQ(monthly.upperBound(2) + 1, 12);
        ASSERT_EQ(hourly.upperBound(2) + 1, kHours);
        ASSERT_EQ(daily.upperBound(2) + 1, kDays);
        // The stored order is the reader's order: row r is the hour ending r + 1.
        if (&station - list.data() < 5) {
            // The address difference gives the station's index, which works because the loop
            // variable refers to the vector's own element. Only the first five stations are
            // compared, as each needs a whole year computed again.
            const Climate expected = climateOf(station.site);
            // The first hour, an early one, one in mid-year and the last, row 8783: a shifted or
            // reordered table would show up in these.
            for (int32_t r : {0, 12, 4000, kHours - 1})
                EXPECT_FLOAT_EQ(hourly.get({0, r}).toSingle(),
                                expected.hourly[static_cast<std::size_t>(r)].temperature);
        }
        // Row 1416 is 59 * 24, the first hour of the 29 February slot, and row 1440 is 60 * 24,
        // the first hour of 1 March. All seven columns must repeat.
        for (int32_t r = 0; r < 24; ++r)
            for (int32_t c = 0; c < 7; ++c)
                EXPECT_TRUE(hourly.get({c, 1416 + r}) == hourly.get({c, 1440 + r})) << station.id << " hour " << r;
        // The same rule for the daily table: day 59 repeats day 60 in both the low and the high.
        EXPECT_TRUE(daily.get({0, 59}) == daily.get({0, 60}));
        EXPECT_TRUE(daily.get({1, 59}) == daily.get({1, 60}));
        EXPECT_EQ(hourly.get({1, 0}).type(), platform::automation::VarType::Long);  // i columns whole
    }
    // Opening all the files must not have logged a single event.
    EXPECT_EQ(kv3dom::sharedState().eventLog->colEvents()->Count(), 0);
}

// Readers find the layer's fields by position, so this pins positions 10, 12 and 13 and the order
// of the features, which is the order of the station table.
TEST(StationLayer, FieldTwelveIsTheStationIdOfEveryStation) {
    platform::map::LayerFile layer;
    std::string error;
    ASSERT_TRUE(platform::map::readLayer((kEnv / "Layers" / "ws" / "wstation").string(), layer, error)) << error;
    const auto list = readStations(std::string(KV3_DATA_SOURCE) + "/stations/stations.tsv");
    ASSERT_EQ(layer.features.size(), list.size());
    // Stops here if there are fewer fields, because attribute 13 is read below.
    ASSERT_GE(layer.fields.size(), 14u);
    EXPECT_EQ(layer.fields[12].name, "STATIONID");
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(layer.features[i].attributes[12], list[i].id);
        EXPECT_EQ(layer.features[i].attributes[10], list[i].name);
        EXPECT_EQ(layer.features[i].attributes[13], list[i].state);
        // The tolerance is finer than the six decimals of the LATITUDE and LONGITUDE attributes,
        // so it is the geometry that must keep the full precision.
        EXPECT_NEAR(layer.features[i].vertices[0].first, list[i].site.longitude, 1e-9);
        EXPECT_NEAR(layer.features[i].vertices[0].second, list[i].site.latitude, 1e-9);
    }
    platform::map::LayerFile counties;
    ASSERT_TRUE(platform::map::readLayer((kEnv / "Layers" / "counties" / "counties").string(), counties, error))
        << error;
    EXPECT_EQ(counties.kind, platform::map::ShapeKind::Polygon);
    EXPECT_GE(counties.features.size(), 50u);
    EXPECT_TRUE(fs::exists(kEnv / "Layers" / "counties" / "counties.dbf"));
}

// Checks the two sketched layers against the station table they were made from.
TEST(StationLayer, StateOutlinesHoldTheirStationsAndInterstatesAreLines) {
    std::string error;
    const auto list = readStations(std::string(KV3_DATA_SOURCE) + "/stations/stations.tsv");
    platform::map::LayerFile states;
    ASSERT_TRUE(platform::map::readLayer((kEnv / "Layers" / "states" / "states").string(), states, error)) << error;
    EXPECT_EQ(states.kind, platform::map::ShapeKind::Polygon);
    // Collects the vertices under the two-letter state, attribute 1. This relies on one outline
    // per state, since the points of several would run together into one ring.
    std::map<std::string, std::vector<platform::map::MapPoint>> outline;
    for (const auto& f : states.features) {
        EXPECT_NE(f.attributes[0].find("(sample outline)"), std::string::npos);
        for (const auto& [x, y] : f.vertices) outline[f.attributes[1]].push_back({x, y});
    }
    // One entry for each of the fifty states; a state without any station or county would be
    // absent.
    EXPECT_EQ(outline.size(), 50u);
    // One piece west of Greenwich: nothing past 180 degrees east.
    for (const auto& [state, ring] : outline)
        for (const auto& p : ring) EXPECT_TRUE(p.x > -190 && p.x < -60) << state << " " << p.x;
    // Holds by construction: the hull is drawn around a square reaching 0.5 degrees to each side
    // of every station. A state without an outline would get an empty ring from the map here.
    for (const Station& s : list)
        EXPECT_TRUE(platform::map::ringContains(outline[s.state], {s.site.longitude, s.site.latitude})) << s.name;

    platform::map::LayerFile roads;
    ASSERT_TRUE(platform::map::readLayer((kEnv / "Layers" / "interstates" / "InterstateSystem").string(), roads, error))
        << error;
    EXPECT_EQ(roads.kind, platform::map::ShapeKind::Line);
    // One line for each entry of the route table. The shortest route, I-5, crosses three states,
    // so the check for three vertices also shows that none of its states was missing.
    ASSERT_EQ(roads.features.size(), 7u);
    for (const auto& f : roads.features) EXPECT_GE(f.vertices.size(), 3u) << f.attributes[0];
}

// Stations at different latitudes and heights (degrees, metres).
struct Place {
    // Used only in the messages of failed checks.
    const char* name;
    Site site;
};
// The last number of each site is its seed. The climate test picks places by index (0 Miami, 1
// Kansas City, 2 Denver, 3 Minneapolis, 5 Fairbanks), so new places belong at the end.
const Place kPlaces[] = {
    {"Miami", {25.8, -80.3, 5, 1}},      {"Kansas City", {39.1, -94.6, 300, 2}},
    {"Denver", {39.7, -104.9, 1650, 3}}, {"Minneapolis", {44.9, -93.2, 260, 4}},
    {"Seattle", {47.5, -122.3, 60, 5}},  {"Fairbanks", {64.8, -147.9, 130, 6}},
};

// First checks limits that hold for every place, day by day and hour by hour, then compares places
// with each other. The margins are wide, so the model can be tuned without breaking the test as
// long as its behaviour stays plausible.
TEST(ClimateModel, BehavesPhysically) {
    for (const Place& p : kPlaces) {
        const Climate c = climateOf(p.site);
        double julyMean = 0, januaryMean = 0;
        for (int d = 0; d < kDays; ++d) {
            EXPECT_LE(c.dailyLow[static_cast<std::size_t>(d)], c.dailyHigh[static_cast<std::size_t>(d)]) << p.name;
            // Starting at -1 lets hour 0 replace it even with no radiation. The strict comparison
            // keeps the earlier hour when two are equal.
            int peakHour = 0, peak = -1;
            for (int h = 0; h < 24; ++h) {
                const HourlyValues& v = c.hourly[static_cast<std::size_t>(d * 24 + h)];
                if (v.radiation > peak) {
                    peak = v.radiation;
                    peakHour = h;
                }
                EXPECT_GE(v.humidity, 0);
                EXPECT_LE(v.humidity, 100);
                EXPECT_GE(v.cloud, 0);
                EXPECT_LE(v.cloud, 100);
                EXPECT_GT(v.wind, 0.0f);
                // The daily table must enclose the hourly one exactly, with no tolerance, so both
                // have to come from the same values.
                EXPECT_GE(v.temperature, c.dailyLow[static_cast<std::size_t>(d)]);
                EXPECT_LE(v.temperature, c.dailyHigh[static_cast<std::size_t>(d)]);
            }
            // Night has no sun; the peak lies near solar noon (local standard time, 10 to 14 h).
            EXPECT_EQ(c.hourly[static_cast<std::size_t>(d * 24 + 1)].radiation, 0) << p.name << " day " << d;
            // A day with zero radiation in every hour leaves peakHour at 0, which would fail the
            // range although nothing is wrong.
            if (peak > 0) {
                EXPECT_GE(peakHour, 10) << p.name;
                EXPECT_LE(peakHour, 14) << p.name;
            }
        }
        for (int d = 181; d < 212; ++d)
            julyMean += (c.dailyLow[static_cast<std::size_t>(d)] + c.dailyHigh[static_cast<std::size_t>(d)]) / 62.0;
        // Low plus high over 31 days is 62 values, so dividing each sum by 62 gives the mean of
        // the month.
        for (int d = 0; d < 31; ++d)
            januaryMean += (c.dailyLow[static_cast<std::size_t>(d)] + c.dailyHigh[static_cast<std::size_t>(d)]) / 62.0;
        EXPECT_GT(julyMean, januaryMean + 3) << p.name;
        for (float rain : c.monthlyRain) EXPECT_GT(rain, 0.0f) << p.name;
    }
    // Height: Denver is cooler than Kansas City at about the same latitude, and its pressure lower.
    const Climate kc = climateOf(kPlaces[1].site), denver = climateOf(kPlaces[2].site),
                  miami = climateOf(kPlaces[0].site);
    // The mean over all hours, the leap day slot included, which is why it divides by kHours.
    auto annualMean = [](const Climate& c) {
        double sum = 0;
        for (const HourlyValues& v : c.hourly) sum += v.temperature;
        return sum / kHours;
    };
    EXPECT_LT(annualMean(denver), annualMean(kc) - 5);
    EXPECT_NEAR(miami.hourly[100].pressure, 1013, 5);  // sea level
    // Denver lies 1350 m above Kansas City in the table, enough for a gap of more than 100 mbar.
    EXPECT_LT(denver.hourly[100].pressure, kc.hourly[100].pressure - 100);
    EXPECT_LT(annualMean(climateOf(kPlaces[5].site)), annualMean(miami) - 15);  // cooler with latitude
    // The daily minimum comes near sunrise, the maximum in the afternoon.
    const int julyFirst = 182;
    // The months before July have 31 + 29 + 31 + 30 + 31 + 30 = 182 days, so its first hour is row
    // 182 * 24 = 4368. Both searches start at hour 0 and keep the earlier hour on a tie.
    int coldest = 0, warmest = 0;
    for (int h = 0; h < 24; ++h) {
        if (kc.hourly[static_cast<std::size_t>(julyFirst * 24 + h)].temperature <
            kc.hourly[static_cast<std::size_t>(julyFirst * 24 + coldest)].temperature)
            coldest = h;
        if (kc.hourly[static_cast<std::size_t>(julyFirst * 24 + h)].temperature >
            kc.hourly[static_cast<std::size_t>(julyFirst * 24 + warmest)].temperature)
            warmest = h;
    }
    EXPECT_GE(coldest, 3);
    EXPECT_LE(coldest, 7);
    EXPECT_GE(warmest, 13);
    EXPECT_LE(warmest, 17);
    // Deterministic: the same station gives the same values.
    EXPECT_EQ(climateOf(kPlaces[3].site).hourly[5000].wind, climateOf(kPlaces[3].site).hourly[5000].wind);
    EXPECT_EQ(climateOf(kPlaces[3].site).thornthwaite, climateOf(kPlaces[3].site).thornthwaite);
    // Wetter east, drier west: the index says so.
    EXPECT_GT(miami.thornthwaite, denver.thornthwaite);
}

// Covers a western and a northern coordinate. -97.5 is exact in binary and is compared as such,
// while 30.1 is not and needs a tolerance.
TEST(StationFiles, DegreesAndMinutesNeverNegativeMinutes) {
    int d = 0;
    double m = 0;
    degreesAndMinutes(-97.5, d, m);
    EXPECT_EQ(d, -97);
    EXPECT_DOUBLE_EQ(m, 30.0);
    degreesAndMinutes(30.1, d, m);
    EXPECT_EQ(d, 30);
    EXPECT_NEAR(m, 6.0, 1e-9);
}

}  // namespace
}  // namespace stations
