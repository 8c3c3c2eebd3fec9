// The station list: packing the site, loading the sample list, and picks through the real
// picking library.
#include <cmath>

#include "EnvironmentTestSupport.h"
#include "model/inputs/mod_Environment.h"

namespace kv3dom::testing {
namespace {

struct PackCase {
    float coordinate;
    float degrees;
    float minutes;
};

TEST(Packing, SplitsIntoWholeDegreesTowardZeroAndSignedMinutesBelowOneDegree) {
    const PackCase cases[] = {
        {30.1f, 30, 6}, {-97.5f, -97, 30}, {-0.5f, 0, -30}, {0.05f, 0, 3},
        {0.0f, 0, 0},   {-1.25f, -1, 15},  {45.0f, 45, 0},  {-0.05f, 0, -3},
    };
    for (const PackCase& c : cases) {
        clsWSList list;
        list.UpdateWSConstr(c.coordinate, c.coordinate);
        const tStationPick pick = list.GetPickRecord();
        EXPECT_FLOAT_EQ(pick.x_site_lat[0], c.degrees) << c.coordinate;
        EXPECT_NEAR(pick.x_site_lat[1], c.minutes, 1e-4) << c.coordinate;
        EXPECT_EQ(pick.x_site_lat[2], 0.0f);
        EXPECT_FLOAT_EQ(pick.x_site_lon[0], c.degrees);
        EXPECT_NEAR(pick.x_site_lon[1], c.minutes, 1e-4);
    }
    EXPECT_EQ(PackCoordinate(30.1f), 30100000);  // on the decimal text, not the binary value
}

TEST(StationListRecord, IsConstructedWithThePickingInputs) {
    clsWSList list;
    const tStationPick pick = list.GetPickRecord();
    EXPECT_EQ(pick.i_num_stations, 0);
    EXPECT_EQ(pick.i_dist_unit, 4);
    EXPECT_EQ(pick.i_elev_unit, 7);
    EXPECT_EQ(pick.i_usecv, 1);
    EXPECT_FLOAT_EQ(pick.x_tolerance, 0.2f);
    EXPECT_EQ(pick.i_max_stations, 10);
    EXPECT_THROW(list.sStationID(1), platform::automation::ComError);
}

class StationList : public EnvironmentTest {};

TEST_F(StationList, LoadsTheSampleQueryByColumnPosition) {
    loadSampleStations();
    clsWSList& list = *sharedState().wsList;
    ASSERT_GT(list.iNumStations(), 100);
    EXPECT_EQ(list.sStationID(1), "00001");
    EXPECT_NE(list.sDescription(1).find("(sample)"), std::string::npos);
    EXPECT_EQ(list.sState(1).size(), 2u);
    EXPECT_EQ(list.xLatitude(1, 3), 0.0f);
    EXPECT_LT(list.xLongitude(1, 1), 0.0f);  // western longitudes negative
    EXPECT_GE(list.xLongitude(1, 2), 0.0f);
    EXPECT_EQ(list.GetElevationValue(1).type(), platform::automation::VarType::Single);
    EXPECT_EQ(list.FindStationIndex("00002"), 2);
    EXPECT_THROW(list.sDescription(list.iNumStations() + 1), platform::automation::ComError);
}

TEST_F(StationList, FindStationIndexComparesExactly) {
    clsWSList list;
    list.LoadStationRows(stationRows({{"A1X", 1, 1, 1}, {"a1x", 1, 1, 1}, {"00007", 1, 1, 1}}));
    EXPECT_EQ(list.FindStationIndex("a1x"), 2);
    EXPECT_EQ(list.FindStationIndex("A1x"), -1);
    EXPECT_EQ(list.FindStationIndex("7"), -1);
    EXPECT_EQ(list.iThornwaite(3), 2);
}

TEST_F(StationList, ARealPickWeightsToOneAndUpdateZeroesTheWeights) {
    loadSampleStations();
    clsWSList& list = *sharedState().wsList;
    list.UpdateWSConstr(30.1f, -97.5f);  // central Texas
    ASSERT_TRUE(list.FindWeatherStations());
    const tStationPick pick = list.GetPickRecord();
    ASSERT_GT(pick.i_num_selected, 0);
    ASSERT_LE(pick.i_num_selected, 10);
    double sum = 0;
    for (int k = 0; k < pick.i_num_selected; ++k) {
        sum += pick.x_weights[k];
        EXPECT_FLOAT_EQ(list.xStationWeight(pick.i_selected_indexes[k]), pick.x_weights[k]);
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_EQ(list.sState(pick.i_selected_indexes[0]), "TX");
    EXPECT_FALSE(list.sElevation().empty());
    // A station far away was not picked.
    int32_t unpicked = 1;
    while (list.xStationWeight(unpicked) != 0.0f) ++unpicked;
    EXPECT_EQ(list.xStationWeight(unpicked), 0.0f);
    const int32_t first = pick.i_selected_indexes[0];
    list.UpdateWSConstr(30.1f, -97.5f);
    EXPECT_EQ(list.xStationWeight(first), 0.0f);
    EXPECT_EQ(list.GetPickRecord().i_num_selected, pick.i_num_selected);  // kept until the next pick
    EXPECT_TRUE(events().empty());
}

TEST_F(StationList, APickNearTheZeroMeridianMeasuresFromMinusHalfADegree) {
    // Two stations on the equator at -0.5 and +0.5 degrees, ten far to the north: a site at
    // -0.5 is on the first.
    clsWSList& list = *sharedState().wsList;
    std::vector<Row> rows = {{"1", 0, -30, 0}, {"2", 0, 30, 0}};
    for (int i = 0; i < 10; ++i) rows.push_back({"far", static_cast<float>(i), 0, 40});
    list.LoadStationRows(stationRows(rows));
    list.UpdateWSConstr(0.0f, -0.5f);
    ASSERT_TRUE(list.FindWeatherStations());
    const tStationPick pick = list.GetPickRecord();
    ASSERT_GE(pick.i_num_selected, 1);
    EXPECT_EQ(pick.i_selected_indexes[0], 1);
    // The library writes each station's distance to the site into the spare field: the station at
    // -0.5 is at distance 0, the one at +0.5 about 69 miles away.
    EXPECT_NEAR(list.GetStationRecord(1).x_spare, 0.0f, 0.01f);
    EXPECT_NEAR(list.GetStationRecord(2).x_spare, 69.1f, 0.5f);
}

TEST_F(StationList, AFailedPickLogsOnlyWithAnErrorRecord) {
    // No stations at all: the library fails and hands back its error record.
    clsWSList& list = *sharedState().wsList;
    list.UpdateWSConstr(30.1f, -97.5f);
    EXPECT_FALSE(list.FindWeatherStations());
    ASSERT_GT(list.GetPickRecord().ptr_error_record, 0);
    auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "clsWSList.FindWeatherStations");
    EXPECT_EQ(logged[0].description, "Error finding weather stations.");
    EXPECT_EQ(logged[0].type, 48);

    // A missing library: CallWSPICKN logs, the list (error record 0) adds nothing.
    clearEvents();
    auto fresh = std::make_shared<clsWSList>();
    sharedState().stationPickLibrary.setPath(path("liborf_wsp.so"));
    EXPECT_FALSE(fresh->FindWeatherStations());
    logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "CallWSPICKN");
    EXPECT_EQ(logged[0].type, 48);
    EXPECT_EQ(logged[0].number, 53);
}

}  // namespace
}  // namespace kv3dom::testing
