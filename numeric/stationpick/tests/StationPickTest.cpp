/*
 * Checks station picking both through the exported Wspickn_Wrapper and through the module
 * functions behind it. The fixture's pick wraps a vector of rows in an array descriptor and calls
 * the export, so most scenarios run the whole path from record to results. Spread and walk rules
 * are also checked directly on ordered distances. Records and rows start with marker values, which
 * lets the tests tell an untouched slot from a written one. The last tests cover failures, bad
 * arguments and a memory fault, and read the library's event record afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/stationpick/orf_wsp.h"
#include "numeric/stationpick/orfwsp_mod.h"
#include "platform/automation/Handles.h"

namespace orf_wsp {
namespace {

// Degrees of arc for a great-circle distance in km, with the library's radius and pi.
float degrees_for_km(double km) { return static_cast<float>(km / kEarthRadiusKm * 180.0 / kPi); }

// A station due north (or, with east, due east along the equator) of a site at 0 N 0 E.
tStationLocation station(double km, float elevation = 100.0f, bool east = false) {
    // Minutes and seconds stay zero, so the whole distance is carried by the degrees. A negative
    // km puts the station south or west of the site.
    tStationLocation s{};
    (east ? s.x_lon_deg : s.x_lat_deg) = degrees_for_km(km);
    s.x_elevation = elevation;
    s.x_spare = -1.0f;
    return s;
}

// The outputs are preset to -9, a value that no successful pick in these tests produces, so a slot
// still holding it was not written.
tStationPick defaults() {
    tStationPick gen{};
    gen.i_dist_unit = 7;  // kilometres
    gen.i_elev_unit = 7;
    gen.i_usecv = 1;
    gen.x_tolerance = 0.2f;
    gen.i_max_stations = 10;
    for (int j = 0; j < WSP_MAX_SELECTED; ++j) {
        gen.i_selected_indexes[j] = -9;
        gen.x_weights[j] = -9.0f;
    }
    gen.x_elevation = -9.0f;
    gen.x_elevation_range = -9.0f;
    return gen;
}

class StationPick : public ::testing::Test {
protected:
    // The event record belongs to the error module and not to the fixture, so the module is
    // initialised again before each test.
    void SetUp() override { orfkv3::ERRHNDLR_INI(); }

    // The descriptor borrows the vector's memory, so distances written by the library appear
    // directly in rows. It describes eight floats by n rows, which matches the 32-byte struct
    // because that has no padding.
    int32_t pick(tStationPick& gen, std::vector<tStationLocation>& rows) {
        ov_safearray sa{};
        sa.dims = 2;
        sa.varType = 4;
        sa.elementSize = sizeof(float);
        sa.data = rows.data();
        sa.bounds[0] = {1, 8};
        sa.bounds[1] = {1, static_cast<uint32_t>(rows.size())};
        ov_safearray* ref = &sa;
        return Wspickn_Wrapper(&gen, &ref, static_cast<int32_t>(rows.size()));
    }
    static std::string event_message() { return std::string(orfkv3::trimmed(orfkv3::orf_event_record().message)); }
    static std::string event_source() { return std::string(orfkv3::trimmed(orfkv3::orf_event_record().source)); }
};

TEST_F(StationPick, SpreadJumpAtTheFourthStationPicksThree) {
    // Stored out of distance order: numbers 1..4 hold 30, 100, 10, 20 km.
    std::vector<tStationLocation> rows = {station(30, 300), station(100, 900), station(10, 100),
                                          station(20, 200, true)};
    // In order the distances are 10, 20, 30, 100. The spread jumps at the fourth, so k is 4 and
    // three are picked; the maximum of 10 does no harm because the loop ends before it wants a
    // fifth station.
    tStationPick gen = defaults();
    gen.i_dist_unit = kDistUnitMile;
    ASSERT_EQ(pick(gen, rows), kOk) << event_message();
    EXPECT_EQ(gen.i_num_selected, 3);
    EXPECT_EQ(gen.i_selected_indexes[0], 3);
    EXPECT_EQ(gen.i_selected_indexes[1], 4);
    EXPECT_EQ(gen.i_selected_indexes[2], 1);
    EXPECT_EQ(gen.i_selected_indexes[3], -9);  // beyond the picked count: untouched
    // The raw weights sum to 0.01361, which gives shares of about 0.735, 0.184 and 0.082 and a
    // weighted elevation near 134.7.
    const float raw[] = {1.0f / 100, 1.0f / 400, 1.0f / 900};
    const float sum = raw[0] + raw[1] + raw[2];
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(gen.x_weights[j], raw[j] / sum, 1e-4f);
    EXPECT_EQ(gen.x_weights[3], -9.0f);
    EXPECT_NEAR(gen.x_elevation, (raw[0] * 100 + raw[1] * 200 + raw[2] * 300) / sum, 0.05f);
    // The range is 300 - 100; the station at elevation 900 is not picked and must not widen it.
    EXPECT_FLOAT_EQ(gen.x_elevation_range, 200.0f);
    // Every row's distance, in miles.
    const double km[] = {30, 100, 10, 20};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rows[i].x_spare, km[i] * 0.6213712, 1e-3) << i;
}

TEST_F(StationPick, SpreadMeasuresFollowTheWorkedExample) {
    const std::vector<double> km = {10, 20, 30, 100};
    // The mean is 20 and the squares sum to 100 + 0 + 100 = 200.
    EXPECT_NEAR(CAL_SD_CV(km, 3, 1), std::sqrt(200.0) / 2, 1e-4);
    // The fourth distance moves the mean to 40, and the squares become 900 + 400 + 100 + 3600 =
    // 5000.
    EXPECT_NEAR(CAL_SD_CV(km, 4, 1), std::sqrt(5000.0) / 3, 1e-3);
    EXPECT_NEAR(CAL_SD_CV(km, 3, 2), std::sqrt(200.0) / 2 / 20, 1e-5);
    int32_t picked = 0;
    EXPECT_EQ(WS_SELECTION(km, 1, 0.2f, 10, picked), kOk);
    EXPECT_EQ(picked, 3);
}

// The distances must already be ascending, because they go to WS_SELECTION without the sort in
// wspickn_cal.
struct WalkCase {
    std::vector<double> km;
    int32_t maxCount;
    int32_t picked;
};

// With a spread that never stops the loop, k is the maximum count and the walk over the k - 1
// nearest stops at the first beyond 300 km; one at exactly 300 km is inside.
TEST_F(StationPick, TheWalkStopsAtTheFirstStationBeyond300Km) {
    // A maximum of 1 still gives 2, since k is never below 3 and k - 1 stations are walked. With
    // 301 first the walk passes none, and the minimum of one applies.
    const WalkCase cases[] = {
        {{10, 20, 300, 1000}, 4, 3}, {{10, 20, 300.001, 1000}, 4, 2}, {{10, 20, 30, 40}, 3, 2},
        {{10, 20, 30, 40}, 1, 2},    {{301, 400, 500, 600}, 4, 1},    {{10, 20, 30, 40, 50}, 5, 4},
    };
    for (const WalkCase& c : cases) {
        int32_t picked = 0;
        // A tolerance of 100 is far above the relative changes in these lists, so the maximum
        // count alone sets k.
        ASSERT_EQ(WS_SELECTION(c.km, 1, 100.0f, c.maxCount, picked), kOk);
        EXPECT_EQ(picked, c.picked) << c.km[2] << " max " << c.maxCount;
    }
}

TEST_F(StationPick, WeightFloorDropsTheFarthestAndReweights) {
    // The jump at 1000 km leaves three candidates. The one at 200 km weighs 0.0024, below the 0.01
    // floor, so two remain and share the weight again as 0.9615 and 0.0385.
    std::vector<tStationLocation> rows = {station(10), station(50), station(200), station(1000)};
    tStationPick gen = defaults();
    ASSERT_EQ(pick(gen, rows), kOk) << event_message();
    EXPECT_EQ(gen.i_num_selected, 2);
    EXPECT_NEAR(gen.x_weights[0], 0.9615f, 1e-4f);
    EXPECT_NEAR(gen.x_weights[1], 0.0385f, 1e-4f);
    // The third weight existed only in the working data; the record is filled after the floor has
    // been applied.
    EXPECT_EQ(gen.x_weights[2], -9.0f);
    EXPECT_NEAR(rows[3].x_spare, 1000.0f, 0.01f);  // kilometres with any other unit
}

TEST_F(StationPick, NineGoToTheFloorWhenTheSpreadNeverMoves) {
    // Evenly spaced stations: the spread changes by less than the tolerance up to ten.
    std::vector<tStationLocation> rows;
    for (int i = 1; i <= 12; ++i) rows.push_back(station(10.0 * i));
    std::vector<double> km(12);
    for (int i = 0; i < 12; ++i) km[i] = 10.0 * (i + 1);
    int32_t picked = 0;
    // At ten stations the spread is 10.09 against 7.07 for three, a change of 0.43, which stays
    // under 0.5. So k reaches 10 and nine pass the walk.
    ASSERT_EQ(WS_SELECTION(km, 1, 0.5f, 10, picked), kOk);
    EXPECT_EQ(picked, 9);
    tStationPick gen = defaults();
    gen.x_tolerance = 0.5f;
    ASSERT_EQ(pick(gen, rows), kOk) << event_message();
    // The ninth weighs 0.008 and is dropped; the eighth weighs 0.0102 and stays.
    EXPECT_EQ(gen.i_num_selected, 8);
    // The sum is still 1 because the weights are normalised again after the drop.
    EXPECT_NEAR(std::accumulate(gen.x_weights, gen.x_weights + 8, 0.0f), 1.0f, 1e-5f);
}

TEST_F(StationPick, NearestBeyond300KmIsPickedAloneWithWeightOne) {
    // The walk stops at once, as 350 km is already over the limit, and the minimum of one picks
    // the nearest. A single weight divided by itself is 1.
    std::vector<tStationLocation> rows = {station(350), station(400), station(450), station(2000)};
    tStationPick gen = defaults();
    ASSERT_EQ(pick(gen, rows), kOk) << event_message();
    EXPECT_EQ(gen.i_num_selected, 1);
    EXPECT_EQ(gen.i_selected_indexes[0], 1);
    EXPECT_EQ(gen.x_weights[0], 1.0f);
}

TEST_F(StationPick, AStationAtTheSiteTakesTheWholeWeight) {
    // Three stations pass the walk, but the infinite raw weight at distance 0 turns the weights
    // into 1, 0, 0. The floor then removes the two zeros, leaving a count of 1.
    std::vector<tStationLocation> rows = {station(10, 50), station(0, 20), station(20), station(100)};
    tStationPick gen = defaults();
    ASSERT_EQ(pick(gen, rows), kOk) << event_message();
    EXPECT_EQ(gen.i_num_selected, 1);
    EXPECT_EQ(gen.i_selected_indexes[0], 2);
    EXPECT_EQ(gen.x_weights[0], 1.0f);
    EXPECT_EQ(gen.x_elevation, 20.0f);
    EXPECT_EQ(rows[1].x_spare, 0.0f);
}

TEST_F(StationPick, StationsAllAtOneDistanceShareTheWeight) {
    std::vector<tStationLocation> rows = {station(50), station(50, 100, true), station(-50), station(-50, 100, true)};
    for (int32_t usecv : {1, 2}) {
        tStationPick gen = defaults();
        gen.i_usecv = usecv;
        // With four stations and a maximum of 4, k is 4 whether or not rounding shows up as a
        // change of spread. A higher maximum could ask for a fifth station and fail.
        gen.i_max_stations = 4;
        ASSERT_EQ(pick(gen, rows), kOk) << event_message();
        EXPECT_EQ(gen.i_num_selected, 3);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(gen.x_weights[j], 1.0f / 3, 1e-5f);
        // Equal distances keep the station order.
        EXPECT_EQ(gen.i_selected_indexes[0], 1);
        EXPECT_EQ(gen.i_selected_indexes[1], 2);
    }
    // Everything at the site: no spread, no mean, still one clean pick.
    std::vector<tStationLocation> atSite = {station(0), station(0), station(0), station(0)};
    tStationPick gen = defaults();
    // Measure 2 divides by the mean, which is 0 here, so this runs the zero-mean branch. Three
    // pass the walk, and the floor leaves the first.
    gen.i_usecv = 2;
    gen.i_max_stations = 4;
    ASSERT_EQ(pick(gen, atSite), kOk) << event_message();
    EXPECT_EQ(gen.i_num_selected, 1);
    EXPECT_EQ(gen.x_weights[0], 1.0f);
}

TEST_F(StationPick, FeetConvertBothElevationResults) {
    // The station at 100 km has elevation 0 and is not picked; if it were, the range would be 300
    // and not 200.
    std::vector<tStationLocation> rows = {station(10, 100), station(20, 200), station(30, 300), station(100, 0)};
    tStationPick gen = defaults();
    gen.i_elev_unit = kElevUnitFeet;
    ASSERT_EQ(pick(gen, rows), kOk);
    EXPECT_NEAR(gen.x_elevation_range, 200.0f * 3.2808399f, 1e-3f);
    tStationPick metres = defaults();
    // The rows can be used again because a pick changes only their distance slot, which it does
    // not read.
    ASSERT_EQ(pick(metres, rows), kOk);
    EXPECT_NEAR(gen.x_elevation, metres.x_elevation * 3.2808399f, 1e-3f);
}

// number and message are the values expected in the event record after the failed call.
struct FailureCase {
    const char* name;
    int stations;
    int32_t usecv;
    int32_t maxStations;
    int32_t number;
    std::string message;
};

TEST_F(StationPick, FailuresLeaveRecordAndRowsUntouched) {
    const FailureCase cases[] = {
        {"undefined spread measure", 5, 3, 10, 101, "undefined i_usecv"},
        {"two stations", 2, 1, 10, 101, "at least 3 weather stations are needed"},
        {"spread loop runs out of stations", 5, 1, 10, 101, "the spread loop needs more stations than were given"},
        {"more than ten picked", 13, 1, 13, 103, "i_num_selected > 10 and exceeds the size of i_selected_indexes(10)"},
    };
    for (const FailureCase& c : cases) {
        std::vector<tStationLocation> rows;
        // Even spacing keeps the change of spread well below the tolerance of 5. With 5 stations
        // the loop therefore goes on to ask for a sixth, and with 13 it ends at k = 13 and picks
        // 12, more than the record can hold.
        for (int i = 1; i <= c.stations; ++i) rows.push_back(station(10.0 * i));
        tStationPick gen = defaults();
        gen.i_usecv = c.usecv;
        gen.i_max_stations = c.maxStations;
        gen.x_tolerance = 5.0f;  // the spread never stops the loop
        tStationPick before = gen;
        const std::vector<tStationLocation> rowsBefore = rows;
        EXPECT_EQ(pick(gen, rows), kFail) << c.name;
        EXPECT_EQ(event_message(), c.message) << c.name;
        EXPECT_EQ(orfkv3::orf_event_record().number, c.number) << c.name;
        EXPECT_EQ(event_source(), "wspicknin orf_wsp.dll") << c.name;
        // Only the error reference changes, and it resolves to the event record.
        EXPECT_GE(gen.ptr_error_record, 1000) << c.name;
        EXPECT_EQ(platform::automation::resolveHandle<orfkv3::event_log_record>(gen.ptr_error_record).get(),
                  &orfkv3::orf_event_record());
        // The new handle is copied into the saved record so that the byte comparison covers all
        // the other fields.
        before.ptr_error_record = gen.ptr_error_record;
        EXPECT_EQ(std::memcmp(&before, &gen, sizeof gen), 0) << c.name;
        EXPECT_EQ(std::memcmp(rowsBefore.data(), rows.data(), rows.size() * sizeof(tStationLocation)), 0) << c.name;
    }
}

TEST_F(StationPick, MissingRecordOrArrayFails) {
    std::vector<tStationLocation> rows = {station(10), station(20), station(30), station(100)};
    ov_safearray sa{};
    sa.dims = 1;
    // This is the other accepted layout: one dimension whose elements are whole 32-byte rows.
    sa.elementSize = sizeof(tStationLocation);
    sa.data = rows.data();
    sa.bounds[0] = {1, 4};
    ov_safearray* ref = &sa;
    // Without a record there is nowhere to return a handle, so the failure is read from the event
    // record.
    EXPECT_EQ(Wspickn_Wrapper(nullptr, &ref, 4), kFail);
    EXPECT_EQ(event_message(), "possible invalid pointer: ptr_ws_gen");
    EXPECT_EQ(event_source(), "set_wsp_event_login orf_wsp.dll");
    EXPECT_EQ(orfkv3::orf_event_record().number, 101);

    tStationPick gen = defaults();
    EXPECT_EQ(Wspickn_Wrapper(&gen, nullptr, 4), kFail);
    // Zero is the value that defaults leaves here, so the count was not written.
    EXPECT_EQ(gen.i_num_selected, 0);
    // A count beyond the array's rows is refused instead of read past its end.
    EXPECT_EQ(Wspickn_Wrapper(&gen, &ref, 5), kFail);
    EXPECT_EQ(gen.x_elevation, -9.0f);
    // The same array of 32-byte records, with the right count, succeeds, and a success after
    // a failure is clean.
    EXPECT_EQ(Wspickn_Wrapper(&gen, &ref, 4), kOk);
    EXPECT_EQ(gen.i_num_selected, 3);
    EXPECT_EQ(orfkv3::orf_event_record().number, 1);
}

TEST_F(StationPick, AFaultInsideTheCallFailsWithTheExceptionEvent) {
    ov_safearray sa{};
    sa.dims = 1;
    sa.elementSize = sizeof(tStationLocation);
    // The descriptor itself is well formed and its count matches, so the argument checks have
    // nothing to refuse; the fault comes when the rows at this unmapped address are read.
    sa.data = reinterpret_cast<void*>(0x1000);
    sa.bounds[0] = {1, 4};
    ov_safearray* ref = &sa;
    tStationPick gen = defaults();
    // Whatever the call prints about the fault is captured and dropped, which keeps the test
    // output readable.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Wspickn_Wrapper(&gen, &ref, 4), kFail);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(orfkv3::orf_event_record().number, -11);
    EXPECT_EQ(orfkv3::orf_event_record().type, 16);
    EXPECT_EQ(event_source(), "windows standard exceptionsin orf_wsp.dll");
    EXPECT_GE(gen.ptr_error_record, 1000);
    EXPECT_EQ(gen.i_num_selected, 0);
}

}  // namespace
}  // namespace orf_wsp
