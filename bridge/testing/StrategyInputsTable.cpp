// Every input the marshaller's fill steps read, with values of a plausible pavement: the table
// the fake strategies of the bridge's tests and benchmarks are filled from.
#include "bridge/testing/StrategyInputsTable.h"

#include <string>

#include "platform/automation/OleDate.h"

namespace bridge::testing {

using platform::automation::Variant;

namespace {

// Scalar inputs: class getter, property id, value, unit.
struct Input {
    // Passed to FakeObject::child as the key, so it must match the member name spelled out in
    // FakeObjects.h.
    const char* object;
    int32_t id;
    // The Variant's type matters as well as its value: most numbers are texts, flags are Booleans,
    // small whole-number codes are 16-bit integers, and one row holds a Single.
    Variant value;
    // Zero is also what FakeObject::set takes when no unit is given.
    int32_t unit;
};

// Builds a new vector on each call. Rows of one object need not stand together, since each row
// names its own object: clsStrategyInfo 18 comes after the traffic rows.
std::vector<Input> scalarInputs() {
    const Variant yes(true), no(false);
    return {
        {"clsStrategyInfo", 3, Variant("90"), 0},
        {"clsStrategyInfo", 6, Variant("20"), 0},
        {"clsStrategyInfo", 11, Variant("3.81"), 5},
        {"clsStrategyInfo", 13, Variant("10"), 98},
        {"clsStrategyInfo", 14, Variant("15"), 98},
        {"clsStrategyInfo", 15, Variant("12"), 98},
        {"clsStrategyInfo", 16, Variant("172"), 56},
        {"clsStrategyInfo", 17, Variant("2.5"), 0},
        {"clsStrategyInfo", 19, no, 0},
        {"clsGeometry", 1, Variant("12"), 2},
        {"clsGeometry", 2, Variant("254"), 5},
        {"clsGeometry", 3, Variant("15"), 2},
        {"clsGeometry", 10, Variant(int16_t{7}), 0},
        {"clsGeometry", 11, Variant("0.2"), 0},
        {"clsGeometry", 12, Variant("29000000"), 16},
        {"clsGeometry", 13, Variant("1500000"), 161},
        {"clsGeometry", 14, no, 0},
        {"clsSlabSupport", 1, Variant(int16_t{8}), 0},
        {"clsSlabSupport", 2, yes, 0},
        {"clsSlabSupport", 3, no, 0},
        {"clsSlabSupport", 4, Variant("200"), 161},
        {"clsSlabSupport", 5, Variant("15000"), 16},
        {"clsSlabSupport", 6, yes, 0},
        {"clsSlabSupport", 7, no, 0},
        {"clsSlabSupport", 8, no, 0},
        {"clsSlabSupport", 10, Variant("5"), 16},
        {"clsSlabSupport", 11, Variant("0.02"), 1},
        {"clsSlabSupport", 12, Variant("1"), 0},
        {"clsSlabSupport", 13, Variant("6"), 1},
        {"clsSlabSupport", 14, Variant("30000"), 16},
        {"clsLTDesign", 5, Variant(int16_t{2}), 0},
        {"clsLTDesign", 9, Variant(int16_t{7}), 0},
        {"clsLTDesign", 10, Variant("12"), 1},
        {"clsLTDesign", 13, Variant("29000000"), 16},
        {"clsSteel", 1, Variant("6"), 1},
        {"clsSteel", 2, Variant(int16_t{3}), 0},
        {"clsSteel", 3, Variant("1"), 0},
        {"clsSteel", 6, Variant("60"), 0},
        {"clsSteel", 7, Variant("29000"), 60},
        {"clsSteel", 8, Variant("6.5"), 50},
        {"clsCement", 1, Variant(int16_t{1}), 0},
        {"clsCement", 2, yes, 0},
        {"clsCement", 3, no, 0},
        {"clsCement", 4, Variant("350"), 92},
        {"clsCement", 5, yes, 0},
        {"clsCement", 6, no, 0},
        {"clsCement", 7, no, 0},
        {"clsPCC", 5, Variant(int16_t{3}), 0},
        {"clsPCC", 6, Variant("4000"), 16},
        {"clsPCC", 7, yes, 0},
        {"clsPCC", 9, Variant("4000000"), 16},
        {"clsPCC", 10, yes, 0},
        {"clsPCC", 11, no, 0},
        {"clsPCC", 12, Variant("10"), 51},
        {"clsPCC", 13, yes, 0},
        {"clsPCC", 15, Variant("700"), 0},
        {"clsPCC", 17, no, 0},
        {"clsPCC", 18, no, 0},
        {"clsPCC", 20, Variant("3"), 0},
        {"clsPCC", 21, Variant(int16_t{3}), 0},
        {"clsPCC", 22, Variant("-10"), 33},
        {"clsPCC", 27, Variant("0.45"), 0},
        {"clsPCC", 28, Variant("0.4"), 0},
        {"clsPCC", 35, Variant("42000"), 85},
        {"clsPCC", 36, Variant(int16_t{1}), 0},
        {"clsPCC", 37, Variant(int16_t{1}), 0},
        {"clsPCC", 38, Variant("0.472"), 0},
        {"clsPCC", 39, Variant("1.5"), 0},
        {"clsPCC", 40, Variant("2.0"), 0},
        {"clsPCC", 41, Variant("1.1"), 0},
        {"clsPCC", 44, Variant(int16_t{1}), 0},
        {"clsPCC", 45, no, 0},
        {"clsPCC", 46, Variant("5.5"), 51},
        {"clsPCC", 47, Variant("0.12"), 0},
        {"clsTrafficLoading", 1, no, 0},
        {"clsTrafficLoading", 2, yes, 0},
        {"clsTrafficLoading", 3, Variant("250000"), 0},
        {"clsTrafficLoading", 4, Variant("827.37"), 19},
        {"clsTrafficLoading", 7, Variant(int16_t{2}), 0},
        {"clsTrafficLoading", 9, Variant("3"), 0},
        {"clsTrafficLoading", 10, Variant("5000"), 0},
        {"clsTrafficLoading", 11, Variant("10"), 0},
        {"clsAnalysisEAJPCP", 10, Variant(0.9f), 0},
        {"clsStrategyInfo", 18, Variant("63"), 56},
        {"clsLTDesign", 14, Variant("63.5"), 5},
        {"clsEAConstruction", 2, Variant("70"), 35},
        {"clsEAConstruction", 3, Variant("60"), 35},
        {"clsEAConstruction", 4, Variant(int16_t{2}), 0},
        {"clsEAConstruction", 5, Variant("2"), 38},
        {"clsEAConstruction", 6, Variant("72"), 38},
        {"clsEAConstruction", 7, yes, 0},
        {"clsEAConstruction", 8, no, 0},
        {"clsEAConstruction", 9, yes, 0},
        {"clsEAConstruction", 10, Variant("6"), 38},
        {"clsEAConstruction", 11, Variant(int16_t{3}), 0},
        {"clsEAConstruction", 12, Variant("10"), 38},
        {"clsEAConstruction", 13, yes, 0},
        {"clsEAConstruction", 14, Variant("3"), 0},
        {"clsEAConstruction", 15, Variant("9000"), 21},
        {"clsEAConstruction", 16, Variant("6"), 1},
        {"clsEAConstruction", 17, no, 0},
        {"clsEAEnvironment", 6, Variant("28"), 0},
        {"clsEAEnvironment", 7, Variant("40"), 35},
        {"clsEAEnvironment", 8, Variant("90"), 35},
        {"clsEAEnvironment", 10, Variant("20"), 35},
        {"clsEAEnvironment", 11, Variant("100"), 35},
        {"clsEAEnvironment", 12, no, 0},
        {"clsEAEnvironment", 16, Variant(int16_t{8}), 0},
    };
}

}  // namespace

// Works on a strategy that has no children yet, because child creates each input object when it is
// first asked for. The scalar table goes in first, then the developer inputs, arrays and dates
// that the table leaves out.
void populateStrategy(FakeObject& strategy) {
    for (const Input& in : scalarInputs()) strategy.child(in.object)->set(in.id, in.value, in.unit);
    // Developer inputs: each id's value is the id itself (flags as Longs), unless given below.
    const auto dev = strategy.child("clsDevInputs");
    // This must run before the lines below, or it would put ids 1, 6, 33 and 110 back to their own
    // numbers. Ids that get an array further down receive a scalar here too.
    for (int32_t id = 1; id <= 134; ++id) dev->set(id, Variant(int32_t{id}));
    dev->set(1, Variant(int32_t{2}));  // simple debug files
    dev->set(6, Variant("0.15"));
    dev->set(33, Variant("120"));
    dev->set(110, Variant("1000000"), 161);
    dev->setSingles(14, {1.0f, 2.0f, 3.0f});
    dev->setSingles(46, {0.5f, 0.6f});
    dev->setSingles(134, {0.1f, 0.2f});
    // The tens tell the three arrays apart and the units give the place: 13 can only be the third
    // element of id 24, and 23 the third of id 25.
    dev->setSingles(23, {1, 2, 3, 4, 5, 6, 7});
    dev->setSingles(24, {11, 12, 13, 14, 15, 16, 17});
    dev->setSingles(25, {21, 22, 23, 24, 25, 26, 27});
    const auto pcc = strategy.child("clsPCC");
    // Ids 23 to 25 hold three texts each; id 26 holds seven, the last three being zero. They are
    // texts, unlike the cement arrays below, which are Singles.
    pcc->setTexts(23, {"24", "72", "168"}, 38);
    pcc->setTexts(24, {"600", "1800", "4200"}, 95);
    pcc->setTexts(25, {"1000", "2500", "4000"}, 16);
    pcc->setTexts(26, {"1100", "700", "150", "350", "0", "0", "0"}, 13);
    const auto cement = strategy.child("clsCement");
    // The two arrays differ in length on purpose of the ids they fill: seven elements for id 8 and
    // eight for id 9.
    cement->setSingles(8, {60, 20, 5, 3, 2, 3, 1});
    cement->setSingles(9, {55, 20, 8, 9, 2, 3, 1, 2});
    const auto traffic = strategy.child("clsTrafficLoading");
    // Six columns of 45 bins go to ids 13 to 18. Column 2, bin 7 is 207 and lands in id 15; as
    // bins stay below 100, no value occurs in two columns.
    for (int32_t column = 0; column < 6; ++column) {
        std::vector<float> spectrum(45);
        for (int32_t bin = 0; bin < 45; ++bin) spectrum[static_cast<std::size_t>(bin)] = float(100 * column + bin);
        traffic->setSingles(13 + column, spectrum);
    }
    // Construction at 8:00 on 10 March 2009; the early-age hours are 100 + i (temperature),
    // 200 + i (wind), 300 + i (humidity) and 400 + i (overcast).
    const auto env = strategy.child("clsEAEnvironment");
    // An OLE date counts days, so adding a whole number moves it by that many days: + 60 is 9 May
    // 2009 and + 400 is 14 April 2010. The date itself carries no time of day.
    const double construction = platform::automation::DateSerial(2009, 3, 10);
    env->set(15, Variant::fromDate(construction));
    env->set(9, Variant::fromDate(construction + 60));
    env->set(14, Variant::fromDate(construction + 400));
    std::vector<std::string> temps, winds;
    std::vector<float> humidity, overcast;
    // Indexes 0 to 72 give 73 samples, both ends of a 72-hour span included. The four series cover
    // 100 to 172, 200 to 272, 300 to 372 and 400 to 472, so a value shows which series it came
    // from.
    for (int32_t i = 0; i < 73; ++i) {
        temps.push_back(std::to_string(100 + i));
        winds.push_back(std::to_string(200 + i));
        humidity.push_back(float(300 + i));
        overcast.push_back(float(400 + i));
    }
    // Temperature and wind are stored as texts with a unit, humidity and overcast as Singles with
    // the default unit 0. A reader has to cope with both element types.
    env->setTexts(1, temps, 33);
    env->setTexts(2, winds, 27);
    env->setSingles(3, humidity);
    env->setSingles(4, overcast);
    const auto results = strategy.child("clsAnalysisEAJPCP");
    // Ten elements each: element i is 30 + i in id 6 and 5 + i in id 7, counting i from 0.
    results->setSingles(6, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
    results->setSingles(7, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
}

// The cache is only returned, not attached to the project, so the caller must pass it on to
// whatever looks up climate data. The stations, in contrast, are reached through the project's
// clsProjectEnv.
std::shared_ptr<FakeWSCache> populateProject(FakeObject& project) {
    const auto env = project.child("clsProjectEnv");
    env->set(1, Variant(int16_t{45}));
    // Twelve values rising by 0.1, so element i is 1.1 + 0.1 x i, counting i from 0.
    env->setSingles(6, {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.2f}, 1);
    auto stations = std::make_shared<FakeStations>();
    stations->stations.push_back(std::make_shared<FakeStation>("WS1", true, 1.0f));
    // GetcolWeatherStations returns this field of the clsProjectEnv object, so the collection is
    // set there and not on the project itself.
    env->weatherStations = stations;
    auto cache = std::make_shared<FakeWSCache>();
    // The key must equal the station's sWSDataKey, or looking the data up by that key would raise.
    // The lambda leaves the offset at its default 0: index 3, hour 10 gives 3010.
    cache->entries["WS1"] = std::make_shared<FakeWSData>([](int32_t k, int32_t h) { return stationValue(k, h); });
    return cache;
}

}  // namespace bridge::testing
