// The project environment: the pick and what follows it, the blends, the weights, the
// property and unit rules, the climate loader and the rainfall chart.
#include <chrono>
#include <filesystem>

#include "ProjectEnvFixture.h"
#include "platform/database/DatabaseBuilder.h"
#include "shared/utility/CompressedContainer.h"
#include "testsupport/PeakMemory.h"

namespace kv3dom::testing {
namespace {

using platform::automation::SingleText;
using platform::automation::Val;

std::vector<float> filled(std::size_t n, float v) { return std::vector<float>(n, v); }

// The latitude is still the empty text from the table, so the pick stops before it touches the
// station collection, the cache or any property. The busy flag must also be down after this early
// return.
TEST_F(ProjectEnvTest, ASiteThatIsNotNumericChangesNothing) {
    loadSampleStations();
    env->SetPropValue(sLongitude, Variant("-97.5"));
    changes.clear();
    EXPECT_FALSE(env->FindWeatherStations());
    EXPECT_FALSE(env->bCalculating());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(env->colWeatherStations()->Count(), 0);
    EXPECT_EQ(sharedState().wsData->Count(), 0);
}

TEST_F(ProjectEnvTest, APickInFeetStoresTheElevationInFeet) {
    loadTable(*env, projectEnvTable(1, 2));
    // Stations of 100 m; the site sits on the first.
    std::vector<Row> rows = {{"90001", 0, -30, 0}, {"90002", 0, 30, 0}};
    for (int i = 0; i < 10; ++i) rows.push_back({"90009", static_cast<float>(i), 0, 40});
    sharedState().wsList->LoadStationRows(stationRows(rows));
    env->SetPropValue(sLatitude, Variant("0"));
    env->SetPropValue(sLongitude, Variant("-0.5"));
    EXPECT_TRUE(env->FindWeatherStations());
    EXPECT_FALSE(env->bCalculating());
    // 100 m / 0.3048 = 328.08 ft: the station list gives metres and the pick converts to the unit
    // the property currently has.
    EXPECT_EQ(env->GetPropValue(sElevation).toString(), "328.08");
    // A site lying on a station takes that station alone, with no neighbours blended in.
    ASSERT_EQ(env->colWeatherStations()->Count(), 1);
    EXPECT_EQ(env->GetPropValue(sClosestWSKey).toString(), "WS90001");
    // No climate file for the made-up station: its entry stays unloaded.
    EXPECT_FALSE(sharedState().wsData->Item(Variant("WSDAT90001"))->bDataLoaded());
}

TEST_F(ProjectEnvTest, APickOnTheSampleDataLoadsThePickedEntries) {
    loadSampleStations();
    // The project flag and the estimate are both set before the pick, so that the pick also fills
    // the monthly rainfall checked further down.
    env->setBJPCPProject(true);
    env->SetPropValue(bEstimateWeatherData, Variant(true));
    env->SetPropValue(sLatitude, Variant("30.1"));
    env->SetPropValue(sLongitude, Variant("-97.5"));
    ASSERT_TRUE(env->FindWeatherStations());
    const auto& stations = *env->colWeatherStations();
    ASSERT_GT(stations.iNumSelected(), 0);
    float sum = 0;
    for (const auto& station : stations.stations()) {
        ASSERT_TRUE(station->bSelected());
        sum += station->xWeight();
        // A picked station and its climate data are separate objects. The station stores the key
        // of its cache entry, and several checks here compare the two sides.
        const auto entry = sharedState().wsData->Item(Variant(station->sWSDataKey()));
        EXPECT_TRUE(entry->bDataLoaded()) << entry->Key();
        // 8784 is 366 x 24: the climate files hold a leap year of hourly rows.
        EXPECT_EQ(entry->hourlyRowCount(), 8784);
        // The path is a plain concatenation, so the database path has to end with a separator.
        EXPECT_EQ(entry->sFile(), sharedState().sEnvDatabasePath() + station->sStationID() + ".envdb");
        EXPECT_EQ(station->sDescription(), entry->sDescription());
        EXPECT_GT(entry->MonthlyRainfall(0), 0.0f);
    }
    // The weights are single precision fractions of one whole, hence the small tolerance on their
    // sum.
    EXPECT_NEAR(sum, 1.0f, 1e-5);
    EXPECT_TRUE(stations.Exists(env->GetPropValue(sClosestWSKey).toString()));
    EXPECT_GT(Val(env->GetPropValue(sMonthlyAvgRainfall, 0).toString()), 0.0);  // blended for JPCP
    // The daily temperatures are blended whenever they are read, in a project of any type: a
    // CRCP strategy may be added to any project.
    const auto lows = env->DailyMinTemps(), highs = env->DailyMaxTemps();
    EXPECT_GT(highs[180], highs[10]);  // July is warmer than January
    EXPECT_GE(highs[180], lows[180]);
    // No decompressed copies are left behind.
    for (const auto& name : filesInFolder()) EXPECT_EQ(name.find(".envdb"), std::string::npos) << name;
    EXPECT_TRUE(events().empty());
}

// The Thornthwaite index is the plain mean of the selected stations, not a weighted one: 10 and 25
// give 17.5, rounded to 18, where weights of 0.6 and 0.4 would give 16. Halves go to the even
// number, so 12.5 becomes 12 and 3.5 becomes 4.
TEST_F(ProjectEnvTest, RecalcWeightsRoundsHalvesToEvenAndNamesTheFirstLargest) {
    struct Case {
        float w1, w2;
        int32_t t1, t2, thornthwaite;
    };
    for (const Case c : {Case{0.6f, 0.4f, 10, 25, 18}, Case{0.5f, 0.5f, 10, 15, 12}, Case{0.2f, 0.8f, 3, 4, 4}}) {
        auto& stations = *env->colWeatherStations();
        stations.Clear();
        auto a = stations.Add("", "00001");
        auto b = stations.Add("", "00002");
        a->setXWeight(c.w1);
        b->setXWeight(c.w2);
        a->setIThornwaite(c.t1);
        b->setIThornwaite(c.t2);
        // Emptied so that the key read below can only come from RecalcWeights and not from the
        // previous round.
        env->SetPropValue(sClosestWSKey, Variant(""));
        env->RecalcWeights();
        EXPECT_EQ(env->GetPropValue(iThornwaite).toLong(), c.thornthwaite);
        EXPECT_FLOAT_EQ(a->xWeight(), c.w1);
        EXPECT_FLOAT_EQ(b->xWeight(), c.w2);
        // The station with the larger weight is named; at 0.5 each the one added first wins.
        EXPECT_EQ(env->GetPropValue(sClosestWSKey).toString(), c.w2 > c.w1 ? "WS00002" : "WS00001");
    }
    // Weights that do not sum to 1 are scaled; none selected gives 0.
    auto& stations = *env->colWeatherStations();
    // The two stations of the last round are still in the collection, addressed by position from
    // 1. Weights 1 and 3 sum to 4, so the second becomes 3 / 4 = 0.75.
    stations.Item(Variant(int32_t{1}))->setXWeight(1.0f);
    stations.Item(Variant(int32_t{2}))->setXWeight(3.0f);
    env->RecalcWeights();
    EXPECT_FLOAT_EQ(stations.Item(Variant(int32_t{2}))->xWeight(), 0.75f);
    stations.ClearSelections();
    env->RecalcWeights();
    EXPECT_EQ(env->GetPropValue(iThornwaite).toLong(), 0);
}

TEST_F(ProjectEnvTest, MonthlyRainfallIsBlendedIntoTheUnitOfTheProperty) {
    loadTable(*env, projectEnvTable(5));  // millimetres
    std::vector<float> rain = filled(12, 1.0f);
    // January differs from the other months, so a blend that mixed up the months would show.
    rain[0] = 2.0f;
    cachedEntry(
        "00001", [](int32_t) { return 0.0f; }, rain, filled(366, 0), filled(366, 0));
    auto station = env->colWeatherStations()->Add("", "00001");
    station->setSWSDataKey("WSDAT00001");
    station->setXWeight(1.0f);
    // A selected station without a cache entry is left out.
    env->colWeatherStations()->Add("", "00002")->setSWSDataKey("WSDATmissing");
    changes.clear();
    // The cache holds inches: 2 x 25.4 = 50.8 and 1 x 25.4 = 25.4. The blend announces itself with
    // one MonthlyData event instead of an event for each month.
    env->CalcMonthlyData();
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 0).toString(), "50.8");
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 1).toString(), "25.4");
    EXPECT_EQ(env->GetPropUDT(sMonthlyAvgRainfall).iUnit, 5);
    EXPECT_EQ(changes, (std::vector<int32_t>{MonthlyData}));

    loadTable(*env, projectEnvTable(1));  // inches: as summed
    env->CalcMonthlyData();
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 0).toString(), "2");
}

TEST_F(ProjectEnvTest, SetPropValueRaisesOnEveryCallAndFollowsUp) {
    // The plot needs its twelve points before a rainfall value can be mirrored into it; the month
    // index is the same on both sides.
    env->clsMonthlyDataPlot()->setINumPoints(12);
    env->SetPropValue(sMonthlyAvgRainfall, Variant("3.5"), 2);
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 2).toString(), "3.5");
    EXPECT_FLOAT_EQ(env->clsMonthlyDataPlot()->xYData(2), 3.5f);
    env->SetPropValue(sLatitude, Variant("30"));
    env->SetPropValue(sLatitude, Variant("30"));  // unchanged: raised again
    ASSERT_EQ(changes, (std::vector<int32_t>{sMonthlyAvgRainfall, sLatitude, sLatitude}));
    EXPECT_EQ(indexes_[0].toLong(), 2);
    // Setting a property without an index reports -1, which tells listeners that no single element
    // is meant.
    EXPECT_EQ(indexes_[1].toLong(), -1);

    // Turning the estimate on blends the rainfall before its own event.
    cachedEntry(
        "00001", [](int32_t) { return 0.0f; }, filled(12, 4.0f), filled(366, 0), filled(366, 0));
    auto station = env->colWeatherStations()->Add("", "00001");
    station->setSWSDataKey("WSDAT00001");
    station->setXWeight(1.0f);
    changes.clear();
    // The flag goes from off to on, which triggers the blend. Listeners therefore hear MonthlyData
    // first and can read the new rainfall when the flag's own event arrives.
    env->SetPropValue(bEstimateWeatherData, Variant(true));
    EXPECT_EQ(changes, (std::vector<int32_t>{MonthlyData, bEstimateWeatherData}));
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 11).toString(), "4");
    changes.clear();
    env->SetPropValue(bEstimateWeatherData, Variant(true));  // no change: no blend
    EXPECT_EQ(changes, (std::vector<int32_t>{bEstimateWeatherData}));
}

TEST_F(ProjectEnvTest, SetUnitRaisesOnlyWhenConverting) {
    env->SetPropValue(sElevation, Variant("100"));
    changes.clear();
    // Without conversion only the unit label changes: 100 stays 100 but now means feet. The
    // following call converts from there, 100 x 0.3048 = 30.48 m.
    env->SetUnit(sElevation, 2, false);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(env->GetPropUDT(sElevation).iUnit, 2);
    EXPECT_EQ(env->GetPropValue(sElevation).toString(), "100");
    env->SetUnit(sElevation, 7, true);
    EXPECT_EQ(env->GetPropValue(sElevation).toString(), "30.48");
    env->SetPropValue(sMonthlyAvgRainfall, Variant("1"), 0);  // before the chart is set up
    // The elevation conversion has raised an event as well, so only the last entry is looked at.
    EXPECT_EQ(changes.back(), sMonthlyAvgRainfall);
    changes.clear();
    data_.clear();
    indexes_.clear();
    env->SetUnit(sMonthlyAvgRainfall, 5, true);
    EXPECT_EQ(env->GetPropValue(sMonthlyAvgRainfall, 0).toString(), "25.4");
    // Converting the whole array raises one event with data 0 and index -1, not twelve events with
    // a month each.
    ASSERT_EQ(changes, (std::vector<int32_t>{sMonthlyAvgRainfall}));
    EXPECT_EQ(data_[0].toLong(), 0);
    EXPECT_EQ(indexes_[0].toLong(), -1);
}

TEST_F(ProjectEnvTest, CrcpProjectsBlendTheDailyTemperatures) {
    setProjectType(CRCP);
    std::vector<float> low = filled(366, 2.0f), high = filled(366, 12.0f);
    // One day stands apart from the flat series to show that the blend works day by day.
    low[59] = -3.0f;
    cachedEntry(
        "00001", [](int32_t) { return 0.0f; }, filled(12, 1), low, high);
    cachedEntry(
        "00002", [](int32_t) { return 0.0f; }, filled(12, 1), filled(366, 4.0f), filled(366, 20.0f));
    auto a = env->colWeatherStations()->Add("", "00001");
    auto b = env->colWeatherStations()->Add("", "00002");
    a->setSWSDataKey("WSDAT00001");
    b->setSWSDataKey("WSDAT00002");
    a->setXWeight(0.25f);
    b->setXWeight(0.75f);
    changes.clear();
    env->CalcDailyData();
    // Each day is the weighted sum of the stations: 0.25 x 2 + 0.75 x 4 = 3.5. The odd day gives
    // 0.25 x -3 + 0.75 x 4 = 2.25, and the highs 0.25 x 12 + 0.75 x 20 = 18.
    EXPECT_FLOAT_EQ(env->DailyMinTemps()[0], 3.5f);
    EXPECT_FLOAT_EQ(env->DailyMinTemps()[59], 2.25f);
    EXPECT_FLOAT_EQ(env->DailyMaxTemps()[365], 18.0f);
    // The daily blend raises no event, unlike the monthly one, so listeners cannot wait for it.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ProjectEnvTest, OnlyPlainStationIdsBecomeFileNames) {
    auto& cache = *sharedState().wsData;
    // An id with path characters would point outside the database folder once joined to it. The
    // entry stays in the cache, but gets no file name and no data.
    cache.Add("../00001");
    cache.Add("00001");
    // One refused entry does not fail the whole load: the call returns true, the other entry is
    // loaded and a single event is logged.
    ASSERT_TRUE(env->LoadEnvData());
    EXPECT_FALSE(cache.Item(Variant("WSDAT../00001"))->bDataLoaded());
    EXPECT_EQ(cache.Item(Variant("WSDAT../00001"))->sFile(), "");
    EXPECT_TRUE(cache.Item(Variant("WSDAT00001"))->bDataLoaded());
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "LoadEnvData");
    EXPECT_EQ(logged[0].type, 48);
    // Without the data library the load fails with its event.
    platform::automation::registerClass("projOVDataLibrary.clsDBFunctions",
                                        []() -> std::shared_ptr<platform::automation::Dispatch> { return nullptr; });
    clearEvents();
    // The factory registered above yields null, so no library object can be had. That fails the
    // call as a whole, in contrast to a single bad entry.
    EXPECT_FALSE(env->LoadEnvData());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "LoadEnvData");
}

// A climate file whose hourly table is an endless recursive view, or any view, is refused at
// once: only tables of the columns read are read. The hostile file once loaded for ever with its
// memory growing without bound.
TEST_F(ProjectEnvTest, AClimateFileWithAViewInPlaceOfATableIsRefusedAtOnce) {
    const std::filesystem::path folder = ovtest::freshFolder("hostile-climate");
    // Writes a plain database with the given hourly definition, packs it as the .envdb container
    // the loader expects and deletes the plain copy. The builder lives in its own block so that it
    // is gone before the file is read back. An ASSERT inside this lambda leaves only the lambda,
    // not the test.
    const auto climateFile = [&](const std::string& id, const std::string& hourly) {
        const std::string plain = (folder / (id + ".db")).string();
        {
            platform::database::DatabaseBuilder db(plain);
            db.execute("CREATE TABLE tbl_Monthly (fPrecipAVMN REAL)");
            db.execute("CREATE TABLE tbl_Daily (fDryBulbTempLOMN REAL, fDryBulbTempHIMN REAL)");
            db.execute(hourly);
            db.finish();
        }
        int32_t zlibResult = 0;
        ASSERT_TRUE(ovutillib::writeContainer((folder / (id + ".envdb")).string(), ovtest::readFile(plain),
                                              *sharedState().zlib, zlibResult));
        std::filesystem::remove(plain);
    };
    climateFile("90001",
                "CREATE VIEW tbl_Hourly AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                "SELECT i AS fDryBulbTempAVMN, i AS iGlobalHzRadAVMN, i AS iRelHumidityAVMN, i AS fWindSpeedAVMN, "
                "i AS iTotalSkyCoverAVMN, i AS iStationPressureAVMN, i AS fGlobalHzRadAVSD FROM n");
    climateFile("90002", "CREATE TABLE tbl_Hourly (fDryBulbTempAVMN REAL)");  // columns missing
    // The trailing slash matters because file names are appended directly to this path.
    sharedState().setEnvDatabasePath(folder.string() + "/");
    auto& cache = *sharedState().wsData;
    for (const char* id : {"90001", "90002"}) {
        cache.Add(id);
        clearEvents();
        // Measuring starts before the load so that the growth covers it; the limit of 100 << 20 is
        // 100 MiB.
        const ovtest::PeakMemory memory;
        const auto start = std::chrono::steady_clock::now();
        // A refused file is reported through the log and the entry's state, while the call itself
        // still returns true.
        EXPECT_TRUE(env->LoadEnvData());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << id;
        EXPECT_LT(memory.growthBytes(), 100 << 20) << id;
        const auto entry = cache.Item(Variant(std::string("WSDAT") + id));
        EXPECT_FALSE(entry->bDataLoaded()) << id;
        EXPECT_THROW(entry->HourlyRows(), platform::automation::ComError);
        ASSERT_EQ(events().size(), 1u) << id;
        // The message has to name both the table and the station, so that a user can find the
        // faulty file.
        EXPECT_NE(events()[0].description.find("tbl_Hourly"), std::string::npos) << events()[0].description;
        EXPECT_NE(events()[0].description.find(id), std::string::npos);
        // Leaves the next round with one entry only, so its event count speaks for its own file.
        cache.Remove(Variant(std::string("WSDAT") + id));
    }
    // No decompressed copy is left behind.
    for (const auto& name : filesInFolder()) EXPECT_EQ(name.find(".envdb"), std::string::npos) << name;
}

TEST_F(ProjectEnvTest, ReselectStationsSelectsTheStoredStationsInTheCache) {
    auto& cache = *sharedState().wsData;
    cache.Add("00009");
    auto stored = env->colWeatherStations()->Add("WS00001", "");
    stored->setSStationID(Variant("00001"));
    stored->setBSelected(true);
    env->colWeatherStations()->Add("WS00002", "")->setSStationID(Variant("00002"));
    // Works from the stored stations towards the cache. Station 00001 is selected and gets a cache
    // entry although none existed, 00002 is not selected and gets none, and 00009 has no stored
    // station and ends up unselected.
    env->ReselectStations();
    EXPECT_FALSE(cache.Item(Variant("WSDAT00009"))->bSelected());
    EXPECT_TRUE(cache.Item(Variant("WSDAT00001"))->bSelected());
    EXPECT_FALSE(cache.Exists(Variant("WSDAT00002")));
}

TEST_F(ProjectEnvTest, TheRainfallChartIsSavedForTheReport) {
    prepareCharts();
    const float rain[] = {1.9f, 2.4f, 2.1f, 2.6f, 4.8f, 4.3f, 1.9f, 2.3f, 3.1f, 3.9f, 2.6f, 2.5f};
    // The plot is set up before the values are stored, because each assignment then also feeds the
    // plot data.
    env->InitPlot();
    for (int32_t m = 0; m < 12; ++m) env->SetPropValue(sMonthlyAvgRainfall, Variant(SingleText(rain[m])), m);
    EXPECT_TRUE(env->PlotWeatherData(sMonthlyAvgRainfall));
    const std::string image = path("monthlyrain.png");
    ASSERT_TRUE(std::filesystem::exists(image));
    const auto& chart = *sharedState().hiddenChart;
    EXPECT_EQ(chart.axis(platform::chart::AxisId::Y).Title()->Text(), "Rainfall (in)");
    EXPECT_EQ(chart.axis(platform::chart::AxisId::X).ValueLabels()->Item(1)->Text(), "Jan");
    // Point 5 is month index 4, May. The value is compared as a float literal because 4.8f widened
    // to double is not equal to 4.8.
    EXPECT_DOUBLE_EQ(chart.group(1).Data()->Y(1, 5), 4.8f);
    if (const char* keep = std::getenv("OV_KEEP_PICTURES"))
        std::filesystem::copy_file(image, std::string(keep) + "/monthlyrain.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom::testing
