// The environment and construction records on a fake strategy, project and climate cache.
#include "bridge/marshaller/tests/StrategyFixture.h"
#include "engine/calendar/Calendar.h"
#include "model/inputs/clsWSData.h"
#include "platform/automation/OleDate.h"

namespace KV3WrapperZEHA::testing {
namespace {

using bridge::testing::FakeStation;
using bridge::testing::FakeStations;
using bridge::testing::stationValue;
using platform::automation::Variant;

class EnvironmentTest : public StrategyFixture {
protected:
    // The hourly row r (0-based) column (1-based) the engine got.
    float hourly(std::size_t r, std::size_t column) const {
        float v;
        // The table lies row by row with eight 4-byte values each: row 10, column 8 starts at byte
        // (10 * 8 + 7) * 4 = 348. memcpy reads it from the byte buffer without relying on
        // alignment.
        std::memcpy(&v, fakeEngine().runs[0][ArgHourly].data() + (r * 8 + column - 1) * 4, 4);
        return v;
    }
    int32_t hourlyUnit(std::size_t column) const {
        int32_t v;
        std::memcpy(&v, fakeEngine().runs[0][ArgHourlyUnits].data() + (column - 1) * 4, 4);
        return v;
    }
    static void constructOn(const FakePtr& strategy, int y, int m, int d, int16_t hour) {
        // Properties 15 and 16 carry the construction date and hour; both are read during run(),
        // so a later change has no effect on it.
        strategy->child("clsEAEnvironment")->set(15, Variant::fromDate(platform::automation::DateSerial(y, m, d)));
        strategy->child("clsEAEnvironment")->set(16, Variant(hour));
    }
    // The cast is unchecked and holds only while the fixture's project carries a FakeStations.
    FakeStations& stations() { return static_cast<FakeStations&>(*project->child("clsProjectEnv")->weatherStations); }
    // The blended value a station row gives in a column (1-based), weight 1.
    static float station(std::size_t column, int32_t row) {
        switch (column) {
        // Table value 6 goes into column 2 with double weight and stands alone in column 8, while
        // column 7 stays 0. Every other column takes the table value one below its number: column
        // 4 takes value 3.
        case 2: return stationValue(1, row) + 2.0f * stationValue(6, row);
        case 7: return 0.0f;
        case 8: return stationValue(6, row);
        default: return stationValue(static_cast<int32_t>(column - 1), row);
        }
    }
};

TEST_F(EnvironmentTest, ACommonYearReadsFirstMarchPastTheLeapDayAndTheEarlyAgeHoursLieOver) {
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    EXPECT_TRUE(events().empty());
    const RecordView e = record(ArgEnvironment, "enviroment_info");
    // The flag is 2 for a common year and 1 for a leap year, not 0 and 1.
    EXPECT_EQ(e.i("i_leapyrflg"), 2);
    const RecordView g = record(ArgGeneral, "general");
    EXPECT_EQ(g.i("i_constrdate", 0), 2009);
    EXPECT_EQ(g.i("i_constrdate", 1), 3);
    EXPECT_EQ(g.i("i_constrdate", 2), 10);
    const RecordView k = record(ArgConstruction, "construction");
    EXPECT_EQ(k.i("i_cnstrhour"), 8);
    // 69 * 24 + 8 - 1 = 1663: the 69 whole days before 10 March are 31 + 29 + 9, so a 29 February
    // is counted although 2009 has none.
    EXPECT_EQ(k.i("i_cnstrhouryr"), 1663);
    const int32_t units[8] = {33, 81, 0, 27, 0, 88, 0, 81};
    for (std::size_t col = 1; col <= 8; ++col) EXPECT_EQ(hourlyUnit(col), units[col - 1]) << col;
    // Rows and the station rows they come from: 1 March (rows 1416-1439) 24 later, the rest the same.
    const std::pair<int32_t, int32_t> rows[] = {{0, 0},       {1415, 1415}, {1416, 1440}, {1439, 1463}, {1440, 1440},
                                                {1661, 1661}, {1735, 1735}, {8759, 8759}, {8760, 8760}, {8783, 8783}};
    // The station table has 366 * 24 = 8784 rows, and 29 February fills rows 1416 to 1439 (59 * 24
    // = 1416). In a common year those rows take 1 March from 24 rows on, and row 1440 reads its
    // own index again. Rows 1661 and 1735 lie just outside the early-age hours.
    for (const auto& [r, s] : rows)
        for (std::size_t col = 1; col <= 8; ++col)
            EXPECT_FLOAT_EQ(hourly(static_cast<std::size_t>(r), col), station(col, s)) << r << " " << col;
    // The early-age hours 0-72 from row 1662 on: temperature, humidity, wind, overcast.
    for (int32_t i = 0; i <= 72; ++i) {
        // The first early-age hour lies one row before i_cnstrhouryr: 1663 - 1 = 1662, and hour 72
        // ends at row 1734.
        const auto r = static_cast<std::size_t>(1662 + i);
        EXPECT_FLOAT_EQ(hourly(r, 1), 100.0f + static_cast<float>(i));
        // Each series starts at its own hundred, so a value shows which series it came from:
        // column 3 must hold the 300s and column 4 the 200s.
        EXPECT_FLOAT_EQ(hourly(r, 3), 300.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(hourly(r, 4), 200.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(hourly(r, 5), 400.0f + static_cast<float>(i));
        // Column 2 has no early-age series and keeps the blended station value even inside these
        // hours.
        EXPECT_FLOAT_EQ(hourly(r, 2), station(2, static_cast<int32_t>(r)));
    }
    // Rainfall in column 7, inches; no CRCP fields outside a CRCP run.
    const RecordView rain = record(ArgMonthly, "monthly_weatherdata");
    EXPECT_EQ(rain.i("i_unit", 6), 1);
    EXPECT_FLOAT_EQ(rain.r("x_data", 6), 1.1f);
    // Eight values per month: 11 * 8 + 6 = 94 is column 7 of the twelfth month.
    EXPECT_FLOAT_EQ(rain.r("x_data", 11 * 8 + 6), 2.2f);
    EXPECT_FLOAT_EQ(rain.r("x_data", 0), 0.0f);
    EXPECT_FLOAT_EQ(e.r("x_daytempmin"), 0.0f);
    EXPECT_FLOAT_EQ(e.r("x_airtmpmax_28to365"), 0.0f);
    // The unit is written in every early-age run, even where the temperature limits beside it stay
    // 0.
    EXPECT_EQ(e.i("i_crcptempunit"), 35);
    EXPECT_EQ(e.i("i_seasonbgn", 0), 0);
}

TEST_F(EnvironmentTest, ALeapYearReadsEveryRowOfTheSameIndexAndHour24IsHourZero) {
    const FakePtr strategy = earlyAge("EA", 3);
    constructOn(strategy, 2008, 3, 10, 24);
    EXPECT_EQ(run(strategy), 1);
    EXPECT_EQ(record(ArgEnvironment, "enviroment_info").i("i_leapyrflg"), 1);
    const RecordView k = record(ArgConstruction, "construction");
    EXPECT_EQ(k.i("i_cnstrhour"), 24);
    // i_cnstrhour keeps the 24 as entered, but the hour of the year counts it as 0 of the same
    // day: 69 * 24 + 0 - 1 = 1655. Counting it as 24 would place the early-age hours a day late.
    EXPECT_EQ(k.i("i_cnstrhouryr"), 69 * 24 - 1);
    // The same rows that are shifted in a common year; here 29 February exists and each row reads
    // its own index.
    for (const int32_t r : {1416, 1439, 8783})
        EXPECT_FLOAT_EQ(hourly(static_cast<std::size_t>(r), 1), station(1, r)) << r;
    EXPECT_FLOAT_EQ(hourly(69 * 24 - 2, 1), 100.0f);
}

TEST_F(EnvironmentTest, StationsBlendByTheirWeightsAndUnselectedOnesCountForNothing) {
    // The selected weights add up to 1. The unselected station has a weight of 5, so counting it
    // in would throw the result far off.
    stations().stations = {std::make_shared<FakeStation>("WS1", true, 0.25f),
                           std::make_shared<FakeStation>("GONE", false, 5.0f),
                           std::make_shared<FakeStation>("WS2", true, 0.75f)};
    weatherCache->entries["WS2"] =
        std::make_shared<bridge::testing::FakeWSData>([](int32_t k, int32_t h) { return stationValue(k, h, 8.0f); });
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    // 0.25 * v + 0.75 * (v + 8) = v + 6.
    EXPECT_FLOAT_EQ(hourly(10, 1), stationValue(0, 10) + 0.75f * 8.0f);
    EXPECT_FLOAT_EQ(hourly(10, 8), stationValue(6, 10) + 0.75f * 8.0f);
}

// A cache entry that also hands its table over whole, as the model's entries do. The offset
// shifts only the whole-table values, so a test sees which read the blend used.
class WholeTableEntry : public bridge::testing::FakeWSData, public kv3dom::HourlyTableSource {
public:
    // The base class answers single reads with unshifted values; offset_ reaches only
    // HourlyRows(). The row count is free so that a test can hand over a table that is too short.
    WholeTableEntry(float offset, std::size_t rows)
        : FakeWSData([](int32_t k, int32_t h) { return stationValue(k, h); }), offset_(offset), rows_(rows) {}
    std::vector<kv3dom::HourlyRow> HourlyRows() const override {
        std::vector<kv3dom::HourlyRow> rows(rows_);
        // Each row gets the seven table values 0 to 6; the engine's eighth column comes out of the
        // blend, not out of the table.
        for (std::size_t r = 0; r < rows_; ++r)
            for (std::size_t k = 0; k < 7; ++k)
                rows[r][k] = stationValue(static_cast<int32_t>(k), static_cast<int32_t>(r)) + offset_;
        return rows;
    }

private:
    float offset_;
    std::size_t rows_;
};

TEST_F(EnvironmentTest, AWholeTableReadGivesTheYearThatReadingValueByValueGives) {
    EXPECT_EQ(run(earlyAge("byvalue", 3)), 1);
    // Copied out first, because the next line throws away the recorded runs.
    const std::vector<unsigned char> byValue = fakeEngine().runs[0][ArgHourly];
    fakeEngine() = fake_engine::Engine{};
    weatherCache->entries["WS1"] = std::make_shared<WholeTableEntry>(0.0f, 8784);
    EXPECT_EQ(run(earlyAge("whole", 3)), 1);
    // Compares bytes, not rounded values: both ways of reading must give exactly the same floats
    // in all rows and columns.
    EXPECT_TRUE(fakeEngine().runs[0][ArgHourly] == byValue);
    EXPECT_TRUE(events().empty());

    // The whole table is what is read; a short one fails the step.
    fakeEngine() = fake_engine::Engine{};
    weatherCache->entries["WS1"] = std::make_shared<WholeTableEntry>(0.5f, 8784);
    EXPECT_EQ(run(earlyAge("shifted", 3)), 1);
    // Single reads carry no offset, so the extra 0.5 can only come from the whole table.
    EXPECT_FLOAT_EQ(hourly(10, 1), stationValue(0, 10) + 0.5f);
    fakeEngine() = fake_engine::Engine{};
    weatherCache->entries["WS1"] = std::make_shared<WholeTableEntry>(0.0f, 8783);
    // The default date lies in the common year 2009, yet a table one row short of 8784 still
    // fails: the full leap-year length is needed whatever the year.
    EXPECT_EQ(run(earlyAge("short", 3)), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events()[0].first, "InputEnvironment");
    EXPECT_NE(events()[0].second.find("hourly weather row of WS1"), std::string::npos) << events()[0].second;
}

TEST_F(EnvironmentTest, AMissingOrNoSelectedStationFailsTheStepAndNoEngineRuns) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<FakeStation>> stations;
        // Text that the logged description has to contain, so that each case fails for its own
        // reason.
        const char* mentions;
    };
    // In the first case WS1 is available with half the weight, but the run fails over WS9 instead
    // of going on with WS1 alone.
    const Case cases[] = {
        {"missing",
         {std::make_shared<FakeStation>("WS1", true, 0.5f), std::make_shared<FakeStation>("WS9", true, 0.5f)},
         "\"WS9\""},
        {"none selected", {std::make_shared<FakeStation>("WS1", false, 1.0f)}, "No weather station is selected"},
        {"none", {}, "No weather station is selected"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fakeEngine() = fake_engine::Engine{};
        // A new log for each case, so that the first event belongs to this run and not to an
        // earlier case.
        log = std::make_shared<ovevent::clsEventLog>();
        stations().stations = k.stations;
        EXPECT_EQ(run(earlyAge(k.name, 3)), 3);
        EXPECT_TRUE(fakeEngine().runs.empty());
        ASSERT_FALSE(events().empty());
        EXPECT_EQ(events()[0].first, "InputEnvironment");
        EXPECT_NE(events()[0].second.find(k.mentions), std::string::npos) << events()[0].second;
    }
}

TEST_F(EnvironmentTest, ACrcpRunGetsItsTemperatureLimitsAndAFarMinimumDateFails) {
    EXPECT_EQ(run(earlyAge("CR", 1)), 1);
    const RecordView e = record(ArgEnvironment, "enviroment_info");
    EXPECT_FLOAT_EQ(e.r("x_daysfullstrng"), 28.0f);
    EXPECT_FLOAT_EQ(e.r("x_daytempmin"), 60.0f);
    EXPECT_EQ(e.i("i_crcptempunit"), 35);
    EXPECT_FLOAT_EQ(e.r("x_airtmpmin_4to28"), 40.0f);
    EXPECT_FLOAT_EQ(e.r("x_airtmpmax_4to28"), 90.0f);
    EXPECT_FLOAT_EQ(e.r("x_airtmpmin_28to365"), 20.0f);
    EXPECT_FLOAT_EQ(e.r("x_airtmpmax_28to365"), 100.0f);

    // The estimated date lies 400 days on.
    fakeEngine() = fake_engine::Engine{};
    const FakePtr far = earlyAge("FAR", 1);
    // With property 12 set the estimated date is used, and its 400 days are over the limit of 365.
    // The step fails instead of cutting the value down to the limit.
    far->child("clsEAEnvironment")->set(12, Variant(true));
    EXPECT_EQ(run(far), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    // The log was not renewed after the first run, so finding this event at index 0 also shows
    // that the good run logged nothing.
    EXPECT_EQ(events()[0], (std::pair<std::string, std::string>{"InputEnvironment", "mt_env.x_daytempmin > 365#"}));
}

TEST_F(EnvironmentTest, ALongTermRunGetsTheSeasonsAndTheThornthwaiteIndex) {
    EXPECT_EQ(run(longTerm()), 1);
    const RecordView e = record(ArgEnvironment, "enviroment_info");
    EXPECT_EQ(e.i("i_thornthwaite"), 45);
    // The first season runs across the year end, from day 351 to day 60, so its end is smaller
    // than its begin. The four lengths cover one common year: 74 + 91 + 110 + 90 = 365.
    const int32_t begin[4] = {351, 61, 151, 261}, end[4] = {60, 150, 260, 350}, length[4] = {74, 91, 110, 90};
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(e.i("i_seasonbgn", s), begin[s]);
        EXPECT_EQ(e.i("i_seasonend", s), end[s]);
        EXPECT_EQ(e.i("i_seasonlen", s), length[s]);
    }
}

// Late-year and 1 January starts: every early-age hour lies at the row of the engine's own wrap
// of the hour of year (8760 in a common year and for hours up to 0), none overwrites another.
TEST_F(EnvironmentTest, EarlyAgeHoursLieWhereTheEngineReadsThemForLateAndNewYearStarts) {
    struct Start {
        int y, m, d;
        int16_t hour;
    };
    std::vector<Start> starts;
    // From 29 December on, hour 8 plus 72 hours falls in January, so part of the early-age hours
    // has to lie at the start of the table.
    for (const int y : {2009, 2008})
        for (int d = 28; d <= 31; ++d) starts.push_back({y, 12, d, 8});
    for (const int y : {2009, 2008}) {
        // On 1 January hour 1 gives hour of year 0 * 24 + 1 - 1 = 0, and hour 24, counted as 0,
        // gives -1. Both lie before the first row unless they are wrapped.
        starts.push_back({y, 1, 1, 1});
        starts.push_back({y, 1, 1, 24});
    }
    for (const Start& s : starts) {
        SCOPED_TRACE(std::to_string(s.y) + "-" + std::to_string(s.m) + "-" + std::to_string(s.d) + " " +
                     std::to_string(s.hour));
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = earlyAge("S", 3);
        constructOn(strategy, s.y, s.m, s.d, s.hour);
        EXPECT_EQ(run(strategy), 1);
        const RecordView k = record(ArgConstruction, "construction");
        const int32_t leapFlag = record(ArgEnvironment, "enviroment_info").i("i_leapyrflg");
        // Taken from the record the engine got, since the engine counts its hours from that
        // number.
        const int32_t h0 = k.i("i_cnstrhouryr");
        for (int32_t i = 0; i <= 72; ++i) {
            // The wrapped hour counts from 1 and table rows from 0, hence the - 1. Each hour has
            // its own value 100 + i, so if two hours shared a row, the check of the overwritten
            // one would fail.
            const int32_t row = orfkv3::calendar::CORRECT_HOUROFYEAR(leapFlag, h0 + i) - 1;
            EXPECT_FLOAT_EQ(hourly(static_cast<std::size_t>(row), 1), 100.0f + static_cast<float>(i)) << i;
        }
    }
}

// --- Construction ------------------------------------------------------------------------

TEST_F(EnvironmentTest, AnEarlyAgeRunBuildsItsConstructionRecord) {
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    const RecordView k = record(ArgConstruction, "construction");
    EXPECT_EQ(k.i("i_cnstrlyrtype"), 4);
    EXPECT_EQ(k.i("i_openhours"), 36);
    EXPECT_EQ(k.i("i_mixtempflg"), 1);
    EXPECT_FLOAT_EQ(k.r("x_mixtemp"), 70.0f);
    EXPECT_EQ(k.i("i_supptempflg"), 1);
    EXPECT_FLOAT_EQ(k.r("x_supptemp"), 60.0f);
    EXPECT_EQ(k.i("i_cnstrtempunit"), 35);
    EXPECT_EQ(k.i("i_curetype"), 2);
    EXPECT_EQ(k.i("i_insulyrpropflg"), 117);
    const RecordView insul = k.nested("t_insullyr", 1);
    EXPECT_FLOAT_EQ(insul.r("x_insulthick"), 39.0f);
    EXPECT_EQ(insul.i("i_insulthickunit"), 5);
    EXPECT_FLOAT_EQ(insul.r("x_insulcond"), 40.0f);
    EXPECT_EQ(insul.i("i_insulcondunit"), 75);
    EXPECT_FLOAT_EQ(k.r("x_cureon"), 2.0f);
    EXPECT_FLOAT_EQ(k.r("x_cureoff"), 72.0f);
    // Green saw-cutting with skip-sawing every third joint; the second instance is fixed.
    const int32_t flags[2] = {1, 1}, skip[2] = {1, 2}, joints[2] = {3, 0};
    const float ages[2] = {0.0f, 0.0f}, timing[2] = {10.0f, 0.0f};
    // The three joints and the timing of 10 belong to the first instance only, while both
    // instances share the saw depth of 25.
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(k.i("i_optsawcutflg", n), flags[n]);
        EXPECT_FLOAT_EQ(k.r("x_sawage", n), ages[n]);
        EXPECT_EQ(k.i("i_skipsawflg", n), skip[n]);
        EXPECT_FLOAT_EQ(k.r("x_skiptiming", n), timing[n]);
        EXPECT_EQ(k.i("i_skipjoints", n), joints[n]);
        EXPECT_FLOAT_EQ(k.r("x_sawdepth", n), 25.0f);
    }
    EXPECT_FLOAT_EQ(k.r("x_iri0"), 0.0f);
    EXPECT_EQ(k.i("i_iri0unit"), 56);
    // An early-age run carries x_psi0 and leaves x_iri0 at 0; a long-term run does the reverse.
    EXPECT_FLOAT_EQ(k.r("x_psi0"), 5.0f);
    const RecordView t = record(ArgTrafficParameters, "traffic_parameters");
    EXPECT_EQ(t.i("i_crcptrafflg"), 2);
    // Outside a CRCP run the load is 0, but its units are still filled in.
    EXPECT_FLOAT_EQ(t.r("x_wheelload"), 0.0f);
    EXPECT_EQ(t.i("i_wheelloadunit"), 21);
    EXPECT_EQ(t.i("i_wheelradunit"), 1);
    // The bond record is handed over all zero: this run has nothing to put in it.
    EXPECT_TRUE(record(ArgBond, "bco_bond").zeroFrom(0));
}

TEST_F(EnvironmentTest, TheSawCuttingChoiceSetsTheTimeIndexAndAge) {
    struct Case {
        bool green, user, none;
        int32_t index;
        float age;
    };
    // The choices are not exclusive in the model, so their order matters: none wins over user, and
    // user wins over green. With no choice set the index is 0, while green alone gives 1, as the
    // test above shows.
    const Case cases[] = {
        {false, false, false, 0, 0.0f}, {false, true, false, 2, 6.0f}, {false, false, true, 3, 999.0f},
        {true, true, true, 3, 999.0f},  {true, true, false, 2, 6.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.index));
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = earlyAge("S", 3);
        // Overrides the fixture's defaults, where green is set; all three are written so that no
        // default leaks into a case.
        const auto cons = strategy->child("clsEAConstruction");
        cons->set(7, Variant(k.green));
        cons->set(8, Variant(k.user));
        cons->set(17, Variant(k.none));
        EXPECT_EQ(run(strategy), 1);
        const RecordView r = record(ArgConstruction, "construction");
        EXPECT_EQ(r.i("i_optsawcutflg", 0), k.index);
        EXPECT_FLOAT_EQ(r.r("x_sawage", 0), k.age);
    }
}

TEST_F(EnvironmentTest, ACrcpRunHasNoSawCuttingButTheWheelLoad) {
    EXPECT_EQ(run(earlyAge("CR", 1)), 1);
    const RecordView k = record(ArgConstruction, "construction");
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(k.i("i_optsawcutflg", n), 0);
        EXPECT_FLOAT_EQ(k.r("x_sawage", n), 0.0f);
        EXPECT_EQ(k.i("i_skipsawflg", n), 0);
        EXPECT_EQ(k.i("i_skipjoints", n), 0);
    }
    EXPECT_FLOAT_EQ(k.r("x_sawdepth", 0), 25.0f);
    // Only the first instance keeps a saw depth in a CRCP run; an early-age JPCP run fills both.
    EXPECT_FLOAT_EQ(k.r("x_sawdepth", 1), 0.0f);
    const RecordView t = record(ArgTrafficParameters, "traffic_parameters");
    // The flag is 1 here and 2 in a run without the wheel load.
    EXPECT_EQ(t.i("i_crcptrafflg"), 1);
    EXPECT_FLOAT_EQ(t.r("x_daysbfload"), 3.0f);
    EXPECT_FLOAT_EQ(t.r("x_wheelload"), 9000.0f);
    EXPECT_FLOAT_EQ(t.r("x_wheelradius"), 6.0f);
    EXPECT_EQ(t.i("i_wheelradunit"), 1);
}

TEST_F(EnvironmentTest, ALongTermRunTakesTheSawCutDepthAsStoredAndTheInitialIRI) {
    EXPECT_EQ(run(longTerm()), 1);
    for (std::size_t r = 0; r < 2; ++r) {
        // A long-term run hands over two construction records, picked by the last argument, and
        // both must be filled alike.
        const RecordView k = record(ArgConstruction, "construction", r);
        EXPECT_FLOAT_EQ(k.r("x_sawdepth", 0), 63.5f);
        EXPECT_FLOAT_EQ(k.r("x_iri0"), 63.0f);
        EXPECT_EQ(k.i("i_iri0unit"), 56);
        EXPECT_FLOAT_EQ(k.r("x_psi0"), 0.0f);
    }
}

TEST_F(EnvironmentTest, AFailedConstructionInputIsLoggedUnderItsStep) {
    const FakePtr strategy = earlyAge("S", 3);
    // The fault is planted in a model object, deep below run(). It has to come out as status 3 and
    // a logged event, not as an exception, and before the engine is called.
    strategy->child("clsEAConstruction")->fail("GetPropUDT#2");
    EXPECT_EQ(run(strategy), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events()[0].first, "InputConstruction");
}

}  // namespace
}  // namespace KV3WrapperZEHA::testing
