// The project's weather stations: keys, selection count, eviction by iLimit and the events.
#include "EnvironmentTestSupport.h"
#include "model/inputs/colWeatherStations.h"
#include "platform/system/YieldHook.h"

namespace kv3dom::testing {
namespace {

// Records the collection's events in three lists, one entry per event. The yield hook of the first
// test writes to log alone, so there keys[0] belongs to log[1].
class WeatherStations : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        loadSampleStations();
        stations = std::make_shared<colWeatherStations>();
        stations->DataChange.advise(
            [this](const std::string& name, const Variant& data, Variant&, const std::string& key) {
                log.push_back(name);
                data_.push_back(data);
                keys.push_back(key);
            });
    }
    std::shared_ptr<colWeatherStations> stations;
    std::vector<std::string> log, keys;
    std::vector<Variant> data_;
};

TEST_F(WeatherStations, AddingByIdSelectsAndRaisesInOrderAndAgainIsQuiet) {
    // The hook is global and captures this test's variables by reference, so the old one is put
    // back as soon as Add has returned.
    platform::system::YieldHook old = platform::system::setYieldHook([&] {
        log.push_back("yield");
        return 0;
    });
    auto station = stations->Add("", "00003");
    platform::system::setYieldHook(old);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->sKey(), "WS00003");
    EXPECT_TRUE(station->bSelected());
    EXPECT_EQ(stations->Count(), 1);
    EXPECT_EQ(stations->iNumSelected(), 1);
    // The station is selected and counted before Add is reported, so a listener to Add already
    // finds the final count.
    EXPECT_EQ(log, (std::vector<std::string>{"yield", "bSelected", "iNumSelected", "Add"}));
    EXPECT_EQ(keys[0], "WS00003");  // the station's key travels with its own changes
    EXPECT_EQ(keys[2], "");
    // Selecting took the station into the application's cache.
    EXPECT_TRUE(sharedState().wsData->Exists(Variant("WSDAT00003")));

    log.clear();
    // The second call returns the same object and raises nothing.
    EXPECT_EQ(stations->Add("", "00003"), station);
    EXPECT_EQ(stations->Count(), 1);
    EXPECT_EQ(stations->iNumSelected(), 1);
    EXPECT_TRUE(log.empty());

    // An unselected station added again by id is selected and counted, without "Add".
    station->setBSelected(false);
    EXPECT_EQ(stations->iNumSelected(), 0);
    log.clear();
    EXPECT_EQ(stations->Add("", "00003"), station);
    EXPECT_EQ(stations->iNumSelected(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"bSelected", "iNumSelected"}));
}

TEST_F(WeatherStations, AddingByKeyIsUnselectedAndADuplicateKeyChangesNothing) {
    // A station added by key alone starts unselected, so Add is the only event.
    auto station = stations->Add("WSX", "");
    EXPECT_FALSE(station->bSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"Add"}));
    EXPECT_EQ(data_[0].toString(), "WSX");
    // Keys are compared without regard to case, so wsx collides with WSX.
    EXPECT_THROW(stations->Add("wsx", ""), platform::automation::ComError);
    EXPECT_EQ(stations->Count(), 1);
    // The adding flag is off again: a later selection counts.
    station->setBSelected(true);
    EXPECT_EQ(stations->iNumSelected(), 1);
}

// Removing a selected station lowers the count first, so a listener to Remove already sees the new
// number.
TEST_F(WeatherStations, RemoveLowersTheCountBeforeItsEvent) {
    stations->Add("", "00001");
    stations->Add("", "00002");
    log.clear();
    data_.clear();
    stations->Remove(Variant("WS00001"));
    EXPECT_EQ(log, (std::vector<std::string>{"iNumSelected", "Remove"}));
    EXPECT_EQ(stations->iNumSelected(), 1);
    EXPECT_EQ(data_[1].toString(), "WS00001");
    // A key already removed and a position past the end both throw instead of giving null.
    EXPECT_THROW(stations->Remove(Variant("WS00001")), platform::automation::ComError);
    EXPECT_THROW(stations->Item(Variant(int32_t{5})), platform::automation::ComError);
}

TEST_F(WeatherStations, TheLimitEvictsTheFirstUnselectedStation) {
    stations->setILimit(3);
    stations->Add("", "00001");
    stations->Add("", "00002");
    stations->Add("", "00003");
    // Positions count from 1, so this deselects WS00002 and makes it the only one that can be
    // evicted.
    stations->Item(Variant(int32_t{2}))->setBSelected(false);
    stations->Add("", "00004");
    ASSERT_EQ(stations->Count(), 3);
    EXPECT_FALSE(stations->Exists("WS00002"));
    EXPECT_TRUE(stations->Exists("WS00004"));
    // Two selected stations were kept and the new one is selected too, which makes 3.
    EXPECT_EQ(stations->iNumSelected(), 3);
    // Every station selected: nothing is evicted and the limit is passed.
    stations->Add("", "00005");
    EXPECT_EQ(stations->Count(), 4);

    // With no limit set, the twelve unselected stations all stay when the thirteenth arrives.
    auto unlimited = std::make_shared<colWeatherStations>();
    // Pads the ids to five digits, 00001 to 00012.
    for (int i = 1; i <= 12; ++i) unlimited->Add("", "000" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (int i = 1; i <= 12; ++i) unlimited->Item(Variant(int32_t{i}))->setBSelected(false);
    unlimited->Add("", "00013");
    EXPECT_EQ(unlimited->Count(), 13);
}

TEST_F(WeatherStations, CountAndIdSettersAndSearch) {
    // The stored count is held at 0 or above, but the event carries the -2 that was passed in.
    stations->setINumSelected(-2);
    EXPECT_EQ(stations->iNumSelected(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(data_[0].toLong(), -2);
    stations->setILimit(-1);
    EXPECT_EQ(stations->iLimit(), 0);

    auto a = stations->Add("K1", "");
    auto b = stations->Add("K2", "");
    // A number becomes a five-digit id, while text is kept as given.
    a->setSStationID(Variant(int32_t{12}));
    EXPECT_EQ(a->sStationID(), "00012");
    a->setSStationID(Variant("abc"));
    b->setSStationID(Variant("ABC"));
    EXPECT_EQ(stations->FindStationID("aBc"), "K2");  // case ignored, the last match
    EXPECT_EQ(stations->FindStationID("zzz"), "");

    // The setting is handed on to the stations already in the collection.
    stations->setBAllowEvents(true);
    EXPECT_TRUE(b->bAllowEvents());
    log.clear();
    a->setBSelected(true);
    stations->Clear();
    EXPECT_EQ(stations->Count(), 0);
    EXPECT_EQ(stations->iNumSelected(), 0);
    // The count changes before the station's own event; Clear raised nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"iNumSelected", "bSelected"}));
}

TEST_F(WeatherStations, ClearSelectionsReportsEachSelectedStation) {
    stations->Add("", "00001");
    stations->Add("", "00002");
    stations->Add("K", "");
    log.clear();
    stations->ClearSelections();
    EXPECT_EQ(stations->iNumSelected(), 0);
    // Two pairs for three stations: the one added by key was not selected and stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"iNumSelected", "bSelected", "iNumSelected", "bSelected"}));
}

TEST_F(WeatherStations, AStationOutlivingItsCollectionReportsNowhere) {
    auto station = stations->Add("", "00001");
    // The test still owns the station, while the station does not keep its collection alive.
    stations.reset();
    station->setBSelected(false);  // no collection to report to
    EXPECT_FALSE(station->bSelected());
    EXPECT_EQ(station->collection(), nullptr);
}

}  // namespace
}  // namespace kv3dom::testing
