// The climate cache: entries, hits and eviction; an entry's description, tables and the hourly
// wrap; loading a sample climate file.
#include "EnvironmentTestSupport.h"
#include "shared/datalib/clsDBFunctions.h"

namespace kv3dom::testing {
namespace {

using platform::automation::SafeArray;
using platform::automation::VarType;

// Runs the cache against the sample station list. The member cache is a second pointer to
// sharedState().wsData, so a test that replaces the shared object has to take the pointer again,
// as resetCache does.
class ClimateCache : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        loadSampleStations();
        cache = sharedState().wsData;
    }
    void resetCache() {
        sharedState().wsData = std::make_shared<colWSData>();
        sharedState().wsData->setICacheLimit(20);
        cache = sharedState().wsData;
    }
    // Fills the cache with 20 stations "1".."20", all selected, with the given hits.
    void fill() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        for (int i = 1; i <= 20; ++i) ASSERT_TRUE(cache->Add(std::to_string(i)));
    }
    std::shared_ptr<colWSData> cache;
};

TEST_F(ClimateCache, AddingAPresentEntrySelectsAndCountsAndReturnsNothing) {
    auto entry = cache->Add("00005");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Key(), "WSDAT00005");
    EXPECT_TRUE(entry->bSelected());
    EXPECT_EQ(entry->iHits(), 1);
    EXPECT_EQ(entry->iStationIndex(), 5);
    EXPECT_EQ(entry->sDescription(), sharedState().wsList->sDescription(5));
    const clsWSList& list = *sharedState().wsList;
    // The second argument of the list picks the part: 1 for degrees, 2 for minutes. The entry
    // holds decimal degrees, so the minutes are divided by 60.
    EXPECT_FLOAT_EQ(entry->xLatitude(), list.xLatitude(5, 1) + list.xLatitude(5, 2) / 60.0f);
    EXPECT_FLOAT_EQ(entry->xLongitude(), list.xLongitude(5, 1) + list.xLongitude(5, 2) / 60.0f);
    EXPECT_FLOAT_EQ(entry->xElevation(), list.GetElevationValue(5).toSingle());

    entry->setBSelected(false);
    // A null result does not mean that nothing happened: the entry already present is selected
    // again and its hits go from 1 to 2, while the count stays at 1.
    EXPECT_EQ(cache->Add("00005"), nullptr);
    EXPECT_TRUE(entry->bSelected());
    EXPECT_EQ(entry->iHits(), 2);
    EXPECT_EQ(cache->Count(), 1);
}

// An unknown station still gets an entry; index -1 marks it, and its text and coordinates stay
// empty and zero.
TEST_F(ClimateCache, AStationMissingFromTheListHasNoDescription) {
    auto entry = cache->Add("99999");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->iStationIndex(), -1);
    EXPECT_EQ(entry->sDescription(), "");
    EXPECT_EQ(entry->xLatitude(), 0.0f);
    EXPECT_EQ(entry->xLongitude(), 0.0f);
}

// Hits given to the entries at positions 2, 5 and 20, and the position, counted from 1, of the
// entry that must go.
struct EvictionCase {
    int32_t hits2, hits5, hits20;
    int32_t evicted;
};

TEST_F(ClimateCache, AFullCacheEvictsTheUnselectedEntryWithFewestHits) {
    // Ties go to the highest position: with hits 3, 1, 1 entry 20 leaves, not 5. With 3, 1, 2
    // entry 5 has the fewest, and with 1, 2, 2 it is entry 2.
    const EvictionCase cases[] = {{3, 1, 1, 20}, {3, 1, 2, 5}, {1, 1, 1, 20}, {1, 2, 2, 2}};
    for (const EvictionCase& c : cases) {
        resetCache();
        fill();
        const int32_t positions[] = {2, 5, 20};
        const int32_t hits[] = {c.hits2, c.hits5, c.hits20};
        for (int k = 0; k < 3; ++k) {
            auto e = cache->Item(Variant(positions[k]));
            // The other 17 entries stay selected with the one hit from their add, so a low count
            // alone does not get an entry evicted.
            e->setBSelected(false);
            e->setIHits(hits[k]);
        }
        // The key is read before the add, because after an eviction the same position can belong
        // to another entry.
        const std::string gone = cache->Item(Variant(c.evicted))->Key();
        ASSERT_TRUE(cache->Add("new"));
        EXPECT_EQ(cache->Count(), 20);
        EXPECT_FALSE(cache->Exists(Variant(gone))) << c.hits2 << c.hits5 << c.hits20;
        EXPECT_TRUE(cache->Exists(Variant("WSDATnew")));
    }
}

TEST_F(ClimateCache, AFullCacheOfSelectedEntriesAddsNothing) {
    fill();
    std::vector<std::string> before;
    // Key and hits are joined in one text, so the comparison notices a removed or moved entry as
    // well as a changed hit count.
    for (const auto& e : cache->entries()) before.push_back(e->Key() + std::to_string(e->iHits()));
    EXPECT_EQ(cache->Add("new"), nullptr);
    std::vector<std::string> after;
    for (const auto& e : cache->entries()) after.push_back(e->Key() + std::to_string(e->iHits()));
    EXPECT_EQ(before, after);
    // Without a station list any add fails quietly.
    sharedState().wsList.reset();
    cache->ClearSelections();
    EXPECT_EQ(cache->Add("1"), nullptr);
    EXPECT_TRUE(events().empty());
}

TEST_F(ClimateCache, HourlyRowsWrapOnceAroundTheTable) {
    clsWSData entry;
    EXPECT_THROW(entry.vHourlyData(0, 0), platform::automation::ComError);  // never read
    EXPECT_THROW(entry.HourlyRows(), platform::automation::ComError);
    // Dimensions are column first, then row: 7 columns by 8784 rows, which is 366 days of 24
    // hours. Only column 0 is given row numbers.
    SafeArray rows(VarType::Variant, {{0, 6}, {0, 8783}});
    for (int32_t r = 0; r < 8784; ++r) rows.set({0, r}, Variant(static_cast<float>(r)));
    // A Null cell does not stop the load; it fails only when that one value is read.
    rows.set({3, 5}, Variant::null());
    entry.LoadHourlyRows(rows);
    // One table length is added or taken off at most once: 8790 reads row 6 and -1 reads row 8783.
    // Valid indexes therefore run from -8784 to 17567, and the two just outside throw.
    const std::pair<int32_t, float> cases[] = {{0, 0},     {8783, 8783}, {8784, 0},    {8790, 6},
                                               {-1, 8783}, {-8784, 0},   {17567, 8783}};
    for (const auto& [index, row] : cases) EXPECT_EQ(entry.vHourlyData(0, index), row) << index;
    for (int32_t index : {17568, -8785}) EXPECT_THROW(entry.vHourlyData(0, index), platform::automation::ComError);
    EXPECT_ANY_THROW(entry.vHourlyData(3, 5));  // not a number
    EXPECT_THROW(entry.MonthlyRainfall(12), platform::automation::ComError);
    EXPECT_THROW(entry.DailyMinTemp(-1), platform::automation::ComError);
}

TEST_F(ClimateCache, ASampleClimateFileLoadsItsThreeTablesInStoredOrder) {
    ovdatlib::clsDBFunctions db;
    db.setClsEventLog(sharedState().eventLog);
    std::string temp;
    ASSERT_TRUE(OpenDBCompressed(db, (kClimateFolder / "00001.envdb").string(), temp));
    clsWSData entry;
    auto query = [&](const std::string& sql) {
        std::shared_ptr<platform::automation::Dispatch> rs;
        EXPECT_TRUE(db.OpenRecordSet(rs, sql, 0, 1, 1, 50));
        return rs;
    };
    auto monthly = query("SELECT [fPrecipAVMN] FROM [tbl_Monthly]");
    // The order of the selected fields fixes the column numbers 0 to 6 used to read the entry, so
    // it must not be rearranged.
    auto hourly = query(
        "SELECT [fDryBulbTempAVMN], [iGlobalHzRadAVMN], [iRelHumidityAVMN], [fWindSpeedAVMN], "
        "[iTotalSkyCoverAVMN], [iStationPressureAVMN], [fGlobalHzRadAVSD] FROM [tbl_Hourly]");
    auto daily = query("SELECT [fDryBulbTempLOMN], [fDryBulbTempHIMN] FROM [tbl_Daily]");
    entry.LoadMonthlyRows(monthly);
    entry.LoadHourlyRows(hourly);
    entry.LoadDailyRows(daily);
    db.CloseRecordSet(monthly);
    db.CloseRecordSet(hourly);
    db.CloseRecordSet(daily);
    db.CloseConnection();
    // The temporary database goes only after the recordsets and the connection are closed. The
    // checks below then read from the entry alone, which shows that it keeps its own copy of the
    // rows.
    std::filesystem::remove(temp);
    EXPECT_EQ(entry.hourlyRowCount(), 8784);
    for (int32_t m = 0; m < 12; ++m) EXPECT_GT(entry.MonthlyRainfall(m), 0.0f);
    for (int32_t d = 0; d < 366; ++d) EXPECT_LE(entry.DailyMinTemp(d), entry.DailyMaxTemp(d));
    // Stored order: the 29 February slot repeats 1 March, night hours have no sun.
    EXPECT_EQ(entry.DailyMinTemp(59), entry.DailyMinTemp(60));
    EXPECT_EQ(entry.vHourlyData(AvgHourlyTemp, 1416), entry.vHourlyData(AvgHourlyTemp, 1440));
    EXPECT_EQ(entry.vHourlyData(AvgHourlyRadiation, 1), 0.0f);
    EXPECT_GT(entry.vHourlyData(AvgHourlyAtmPressure, 100), 500.0f);
    // The whole table in one read holds what the late-bound member gives for every value.
    const std::vector<HourlyRow> rows = entry.HourlyRows();
    ASSERT_EQ(rows.size(), 8784u);
    // Differences are counted over 8784 * 7 values and checked once, so a mismatch gives one
    // failure instead of thousands.
    int32_t differing = 0;
    for (int32_t r = 0; r < 8784; ++r)
        for (int32_t k = 0; k < 7; ++k) {
            std::vector<platform::automation::Arg> args{platform::automation::Arg(k), platform::automation::Arg(r)};
            // Goes through the member's name, the way a late-bound caller reads it, and not
            // through the direct C++ call.
            const float v = entry.invoke("vHourlyData", platform::automation::CallKind::PropertyGet, args).toSingle();
            if (v != rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace kv3dom::testing
