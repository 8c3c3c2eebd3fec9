// The early-age environment: the rows of the hourly window, the units of the sums, the design
// temperatures of early-age CRCP, the construction date rule and the hourly chart.
#include <filesystem>

#include "ProjectEnvFixture.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/StrategyChildren.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/OleDate.h"

namespace kv3dom::testing {
namespace {

using platform::automation::DateSerial;
using platform::automation::Val;

// Builds the complete property table, ids 1 to 16. The first parameter is the unit of the
// temperatures, the second the unit in which the hourly ranges are kept; the two can differ, which
// the chart test uses. Hourly arrays have 73 elements: three days of 24 hours plus the closing
// hour.
std::string eaTable(int32_t temperatureUnit = 33, int32_t rangeUnit = 0) {
    std::string hours;
    for (int i = 0; i < 73; ++i) hours += "<ArrayElement>0</ArrayElement>";
    auto hourly = [&](int id, int unit) {
        return prop(id, child("iDataType", "8") + child("bIsArray", "True") + child("bHasUnits", "True") +
                            child("iUnit", std::to_string(unit)) + child("bHasRange", "True") +
                            child("iRangeUnit", std::to_string(rangeUnit)) + child("vMin", "-10") +
                            child("vMax", "50") + hours);
    };
    auto temperature = [&](int id) {
        return prop(id, child("iDataType", "8") + child("bHasUnits", "True") +
                            child("iUnit", std::to_string(temperatureUnit)) + child("vValue", ""));
    };
    return "<C>" + hourly(1, temperatureUnit) + hourly(2, 27) + hourly(3, 0) + hourly(4, 0) +
           prop(5, child("iDataType", "2") + child("vValue", "1")) +
           prop(6, child("iDataType", "8") + child("vValue", "28")) + temperature(7) + temperature(8) +
           prop(9, child("iDataType", "7") + child("vValue", "1/1/2000")) + temperature(10) + temperature(11) +
           prop(12, child("iDataType", "11") + child("vValue", "False")) +
           prop(13, child("iDataType", "11") + child("vValue", "True")) +
           prop(14, child("iDataType", "7") + child("vValue", "1/1/2000")) +
           prop(15, child("iDataType", "7") + child("vValue", "1/1/2000")) +
           prop(16, child("iDataType", "3") + child("vValue", "1")) + "</C>";
}

// Joins an early-age environment to the project environment and to a strategy whose type the tests
// can change. The helpers plant climate tables with known values in the cache, so that an expected
// result can be worked out from row and day numbers.
class EAEnvironmentTest : public ProjectEnvTest {
protected:
    void SetUp() override {
        ProjectEnvTest::SetUp();
        ea = std::make_shared<clsEAEnvironment>();
        loadTable(*ea, eaTable());
        ea->ProjectEnv(project);
        strategy = clsStrategy::create();
        setStrategyType(EA_JPCP);
        ea->SetParent(strategy);
        // Subscribed last, so eaChanges starts without the events of the loading and linking
        // above.
        ea->DataChange.advise([this](int32_t id, const Variant&, const Variant&) { eaChanges.push_back(id); });
    }
    // One station of weight 1 whose hourly value in every column is its row number.
    void rowNumberStation() {
        // Because the value equals the row number, a value read back from the window tells which
        // row it was taken from.
        cachedEntry(
            "00001", [](int32_t r) { return static_cast<float>(r); }, std::vector<float>(12, 0),
            std::vector<float>(366, 0), std::vector<float>(366, 0));
        auto station = env->colWeatherStations()->Add("", "00001");
        station->setSWSDataKey("WSDAT00001");
        // With a single station of weight 1 the weighted sum is the station's own value.
        station->setXWeight(1.0f);
    }
    // The hours read for a construction date and hour.
    std::vector<int32_t> rowsFor(double date, int32_t hour) {
        // Date and hour have to be set before the load, which picks its rows from them. The texts
        // equal row numbers only while the temperature unit is the metric default of eaTable.
        ea->SetPropValue(dConstructionDate, Variant::fromDate(date));
        ea->SetPropValue(iConstructionTime, Variant(hour));
        ea->LoadHourlyData(sHourlyAvgTemp);
        std::vector<int32_t> rows;
        for (int32_t i = 0; i < 73; ++i)
            rows.push_back(static_cast<int32_t>(Val(ea->GetPropValue(sHourlyAvgTemp, i).toString())));
        return rows;
    }
    // The blended daily tables of the project: minimum and maximum by 366-day index.
    void dailyTables(const std::vector<float>& low, const std::vector<float>& high) {
        // Puts the tables into a cached station and blends them into the project's daily tables.
        // Tests that call this a second time clear the stations first, so that the blend again
        // holds one station of weight 1.
        cachedEntry(
            "00003", [](int32_t) { return 0.0f; }, std::vector<float>(12, 0), low, high);
        auto station = env->colWeatherStations()->Add("", "00003");
        station->setSWSDataKey("WSDAT00003");
        station->setXWeight(1.0f);
        env->CalcDailyData();
    }
    // The date is written last, so whatever its write sets off already finds the days and the
    // estimate flag in place.
    void construct(double date, int32_t days, bool estimate) {
        ea->SetPropValue(sDaysBeforeFullStrength, Variant(std::to_string(days)));
        ea->SetPropValue(bEstimateDate, Variant(estimate));
        ea->SetPropValue(dConstructionDate, Variant::fromDate(date));
    }
    std::string text(int32_t id) const { return ea->GetPropValue(id).toString(); }
    double date(int32_t id) const { return ea->GetPropValue(id).toDate(); }

    std::shared_ptr<clsEAEnvironment> ea;
    // Sets the type by loading a table with only that property, not through SetPropValue.
    void setStrategyType(int32_t type) {
        loadTable(*strategy, "<C>" + prop(3, child("iDataType", "3") + child("vValue", std::to_string(type))) + "</C>");
    }
    std::shared_ptr<clsStrategy> strategy;
    std::vector<int32_t> eaChanges;
};

TEST_F(EAEnvironmentTest, AStrategyOwnsAnEnvironmentThatNamesItsStrategy) {
    const auto owner = clsStrategy::create();
    const auto environment = std::dynamic_pointer_cast<clsEAEnvironment>(owner->eaEnvironment());
    ASSERT_TRUE(environment);
    EXPECT_EQ(environment->Parent(), owner);
    environment->ProjectEnv(project);
    // Cuts the link through the class table of the strategy's children. LoadHourlyData then throws
    // to its caller, whereas LoadDailyTemperatures logs the same lack as an event.
    strategyChildClass(StrategyChild::EAEnvironment).clearProjectEnv(*environment);
    // Without its project environment the hourly load fails to the caller.
    loadTable(*environment, eaTable());
    EXPECT_THROW(environment->LoadHourlyData(sHourlyAvgTemp), platform::automation::ComError);
}

TEST_F(EAEnvironmentTest, TheWindowStartsAtTheConstructionHourInTheLeapLayout) {
    rowNumberStation();
    // 10 March is day 31 + 29 + 9 = 69 counted from 0, in a common year too, because the layout
    // keeps a slot for 29 February. Hour 8 is the eighth row of the day: 69 * 24 + 7 = 1663.
    EXPECT_EQ(rowsFor(DateSerial(2009, 3, 10), 8)[0], 1663);
    EXPECT_EQ(rowsFor(DateSerial(2008, 3, 10), 8)[0], 1663);
    EXPECT_EQ(rowsFor(DateSerial(2009, 1, 1), 1)[0], 0);
    // Hour 24 counts as the start of the date, one row before hour 1. On 1 January that is row -1,
    // which wraps to the last row, 8783, and the next hour is row 0.
    const auto midnight = rowsFor(DateSerial(2009, 1, 1), 24);
    EXPECT_EQ(midnight[0], 8783);
    EXPECT_EQ(midnight[1], 0);
    // Through the 29 February slot of a common year: 1 March twice.
    const auto february = rowsFor(DateSerial(2009, 2, 28), 1);
    // Rows 1392, 1440 and 1464 are the starts of days 58, 60 and 61, that is 28 February, 1 March
    // and 2 March. The rows of 29 February itself, 1416 to 1439, are not read.
    for (int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(february[static_cast<std::size_t>(i)], 1392 + i);
        EXPECT_EQ(february[static_cast<std::size_t>(24 + i)], 1440 + i);
        EXPECT_EQ(february[static_cast<std::size_t>(48 + i)], 1440 + i);
    }
    EXPECT_EQ(february[72], 1464);
    // Past 31 December the window goes on at 1 January.
    const auto december = rowsFor(DateSerial(2009, 12, 31), 20);
    // 31 December is day 365, so hour 20 gives 365 * 24 + 19 = 8779. Four hours later the table
    // ends, and element 5 comes from row 0.
    EXPECT_EQ(december[0], 8779);
    EXPECT_EQ(december[4], 8783);
    EXPECT_EQ(december[5], 0);
    // The load ends with one event of its own kind, not with the id of the property that was
    // filled.
    EXPECT_EQ(eaChanges.back(), HourlyDataLoaded);
}

TEST_F(EAEnvironmentTest, UnitsAreSummedInMetricAndConvertedOnce) {
    rowNumberStation();
    loadTable(*ea, eaTable(35));
    // The construction hour is still the loaded 1, so from 1 January element i holds row i, a
    // value of i in metric units.
    ea->SetPropValue(dConstructionDate, Variant::fromDate(DateSerial(2009, 1, 1)));
    ea->LoadHourlyData(sHourlyAvgTemp);
    EXPECT_EQ(ea->GetPropValue(sHourlyAvgTemp, 0).toString(), "32");   // 0 C
    EXPECT_EQ(ea->GetPropValue(sHourlyAvgTemp, 10).toString(), "50");  // 10 C
    EXPECT_EQ(ea->GetPropUDT(sHourlyAvgTemp).iUnit, 35);
    EXPECT_EQ(ea->GetPropUDT(sHourlyAvgTemp).iDataType, DataTypeString);
    // With false as last argument only the unit changes here; the load afterwards writes the
    // values in that unit.
    ea->SetUnit(sHourlyAvgWindSpeed, 28, false);
    ea->LoadHourlyData(sHourlyAvgWindSpeed);
    EXPECT_NEAR(Val(ea->GetPropValue(sHourlyAvgWindSpeed, 1).toString()), 2.23694, 1e-4);  // 1 m/s
    EXPECT_EQ(ea->GetPropUDT(sHourlyAvgWindSpeed).iUnit, 28);
}

TEST_F(EAEnvironmentTest, WithoutStationsAllSeventyThreeValuesAreZeroAndAFailureKeepsTheTexts) {
    ea->LoadHourlyData(sHourlyOvercast);
    // No stations is not an error: the sum over nothing is 0 in each of the 73 elements.
    for (int32_t i = 0; i < 73; ++i) EXPECT_EQ(ea->GetPropValue(sHourlyOvercast, i).toString(), "0");
    // A selected station whose cache entry holds no hourly rows fails the load: the texts stay.
    ea->SetPropValue(sHourlyAvgTemp, Variant("7"), 0);
    loadTable(*ea, eaTable(35));
    ea->SetPropValue(sHourlyAvgTemp, Variant("7"), 0);
    // Adding a station to the cache creates the entry but reads no hourly table, which is the
    // state this case needs.
    sharedState().wsData->Add("00005");
    auto station = env->colWeatherStations()->Add("", "00005");
    station->setSWSDataKey("WSDAT00005");
    EXPECT_THROW(ea->LoadHourlyData(sHourlyAvgTemp), platform::automation::ComError);
    // Neither the text nor the unit has changed, so the failed load left no partial result behind.
    EXPECT_EQ(ea->GetPropValue(sHourlyAvgTemp, 0).toString(), "7");
    EXPECT_EQ(ea->GetPropUDT(sHourlyAvgTemp).iUnit, 35);
}

TEST_F(EAEnvironmentTest, TheCriticalWindowHoldsTheDaysBeforeFullStrength) {
    std::vector<float> low(366, 50.0f), high(366, 60.0f);
    // Day indexes count from 0 in the leap layout: 1 December is 335, so 19 December is 353, and
    // 16 January is 15.
    low[353] = 1.0f;  // 19 December: before construction
    low[15] = 10.0f;  // 16 January: the 28th day
    high[15] = 20.0f;
    low[16] = 5.0f;  // 17 January: after
    dailyTables(low, high);
    // The window includes the construction day: 12 days from 20 to 31 December and 16 in January
    // make 28. The colder values planted one day outside it on either side must not be picked up.
    construct(DateSerial(2009, 12, 20), 28, true);
    ea->LoadDailyTemperatures(false);
    EXPECT_EQ(text(sCriticalMinTemp), "10.00");
    // The maximum belongs to the coldest day; the other days of the window have a maximum of 60.
    EXPECT_EQ(text(sCriticalMaxTemp), "20.00");
}

TEST_F(EAEnvironmentTest, TheEstimatedDateIsTheColdestDayOfTheFirstYear) {
    std::vector<float> low(366, 50.0f), high(366, 60.0f);
    // Construction on 1 June puts the 28th day on 28 June, so the search starts on 29 June and
    // ends on 31 May of the next year. Both planted values of -10 fall outside it.
    low[179] = -10.0f;  // 28 June of a common year: before full strength
    low[152] = -10.0f;  // 1 June of the next common year: after the year
    low[349] = 0.0f;    // 15 December 2009
    high[349] = 9.0f;
    low[14] = 0.0f;  // 15 January 2010: a tie
    dailyTables(low, high);
    construct(DateSerial(2009, 6, 1), 28, true);
    ea->LoadDailyTemperatures(false);
    // On a tie the earlier day wins: 15 December 2009 comes before 15 January 2010 in the search,
    // although its index 349 is higher than 14.
    EXPECT_EQ(date(dMinTempDateEstimated), DateSerial(2009, 12, 15));
    EXPECT_EQ(text(sNonCriticalMinTemp), "0.00");
    EXPECT_EQ(text(sNonCriticalMaxTemp), "9.00");
    // Days 152 and 179 are the first and last of the 28 days before full strength, so their -10
    // shows up here and not in the non-critical value.
    EXPECT_EQ(text(sCriticalMinTemp), "-10.00");

    low[14] = -1.0f;  // now strictly lower in 2010
    // Without this the second call of dailyTables would add another station to the first one.
    env->colWeatherStations()->Clear();
    dailyTables(low, high);
    ea->LoadDailyTemperatures(true);
    EXPECT_EQ(date(dMinTempDateEstimated), DateSerial(2010, 1, 15));
    EXPECT_EQ(text(sNonCriticalMinTemp), "0.00");  // only the date with ab_MinTempDateOnly

    // From 1 January only to 31 December of the same year.
    low.assign(366, 50.0f);
    // Index 0 stands for 1 January of both years: in 2009 it is the construction day, before full
    // strength, and in 2010 it is past the end of the search. The -20 must therefore not win over
    // the -5 of 31 December.
    low[0] = -20.0f;
    low[365] = -5.0f;
    env->colWeatherStations()->Clear();
    dailyTables(low, high);
    construct(DateSerial(2009, 1, 1), 28, true);
    ea->LoadDailyTemperatures(false);
    EXPECT_EQ(date(dMinTempDateEstimated), DateSerial(2009, 12, 31));
    EXPECT_EQ(text(sNonCriticalMinTemp), "-5.00");
    EXPECT_TRUE(events().empty());
}

TEST_F(EAEnvironmentTest, TheUsersDateReadsTheDayItNames) {
    std::vector<float> low(366, 50.0f), high(366, 60.0f);
    low[365] = -7.0f;  // 31 December of a leap year
    low[364] = -3.0f;
    dailyTables(low, high);
    // With the estimate off the non-critical temperatures come from dMinTempDate and no coldest
    // day is searched for.
    construct(DateSerial(2012, 3, 1), 28, false);
    ea->SetPropValue(dMinTempDate, Variant::fromDate(DateSerial(2012, 12, 31)));
    eaChanges.clear();
    ea->LoadDailyTemperatures(false);
    EXPECT_EQ(text(sNonCriticalMinTemp), "-7.00");
    EXPECT_TRUE(eaChanges.empty());  // written straight
    // Only the date asked for, with the user's date: nothing changes.
    ea->SetPropValue(dMinTempDate, Variant::fromDate(DateSerial(2013, 12, 31)));
    ea->LoadDailyTemperatures(true);
    EXPECT_EQ(text(sNonCriticalMinTemp), "-7.00");
    ea->LoadDailyTemperatures(false);
    // 31 December maps to index 365 in both kinds of year, since days after February skip the leap
    // slot in a common year. 30 December 2013 below therefore reads index 364.
    EXPECT_EQ(text(sNonCriticalMinTemp), "-7.00");  // 31 December of a common year, its last day
    ea->SetPropValue(dMinTempDate, Variant::fromDate(DateSerial(2013, 12, 30)));
    ea->LoadDailyTemperatures(false);
    EXPECT_EQ(text(sNonCriticalMinTemp), "-3.00");
    // Without a project environment the failure is logged and nothing raised.
    ea->ProjectEnv(nullptr);
    ea->LoadDailyTemperatures(false);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsEAEnvironment.LoadDailyTemperatures");
    EXPECT_EQ(events()[0].type, 48);
}

TEST_F(EAEnvironmentTest, AnEarlyAgeCrcpConstructionDateKeepsTheMinimumDateFourWeeksLater) {
    dailyTables(std::vector<float>(366, 1.0f), std::vector<float>(366, 2.0f));
    setStrategyType(EA_CRCP);
    ea->SetPropValue(sDaysBeforeFullStrength, Variant("14"));
    ea->SetPropValue(bEstimateDate, Variant(true));
    eaChanges.clear();
    ea->SetPropValue(dConstructionDate, Variant::fromDate(DateSerial(2010, 5, 3)));
    // The loaded minimum date, 1 January 2000, lies before the construction date, so it moves to 3
    // May plus 28 days. Its event follows that of the construction date.
    EXPECT_EQ(date(dMinTempDate), DateSerial(2010, 5, 31));
    EXPECT_EQ(eaChanges, (std::vector<int32_t>{dConstructionDate, dMinTempDate}));
    // All lows are equal, so the tie rule picks the first day searched, 3 May plus 14 days. No
    // event is raised for this estimated date.
    EXPECT_EQ(date(dMinTempDateEstimated), DateSerial(2010, 5, 17));  // refreshed: the first day searched
    // A later minimum date stays; the same date raises nothing.
    ea->SetPropValue(dMinTempDate, Variant::fromDate(DateSerial(2011, 1, 1)));
    ea->SetPropValue(dConstructionDate, Variant::fromDate(DateSerial(2010, 5, 4)));
    EXPECT_EQ(date(dMinTempDate), DateSerial(2011, 1, 1));
    eaChanges.clear();
    // A scalar write of the same value is silent, in contrast to the write of an array element
    // below.
    ea->SetPropValue(dConstructionDate, Variant::fromDate(DateSerial(2010, 5, 4)));
    EXPECT_TRUE(eaChanges.empty());
    // An element raises also when it is unchanged.
    ea->SetPropValue(sHourlyAvgTemp, Variant("0"), 3);
    EXPECT_EQ(eaChanges, (std::vector<int32_t>{sHourlyAvgTemp}));
}

TEST_F(EAEnvironmentTest, AReopenedCrcpEnvironmentGetsItsValuesFromTheSampleData) {
    // The installed template project's tables: temperatures in degrees F, wind in mph.
    auto xml = std::make_shared<ovdatlib::clsOVXML>();
    xml->setClsEventLog(sharedState().eventLog);
    ASSERT_TRUE(OpenXMLCompressed2(*xml, (kProgramFolder / "default.xml").string()));
    const auto document = xml->XMLDOMDocument()->document();
    // Project and early-age properties come from the same document, each through its own class
    // node; the early-age inputs use the first node found.
    env->LoadProperties(document->documentElement().selectNodes("//Class[@sName='clsProjectEnv']/Property"), true);
    const auto eaNodes = document->documentElement().selectNodes("//Class[@sName='clsEAEnvironment']");
    ASSERT_GE(eaNodes.length(), 1);
    ea->LoadProperties(eaNodes.item(0).selectNodes("Property"), true);  // the early-life CRCP template
    ASSERT_EQ(ea->GetPropUDT(sHourlyAvgTemp).iUnit, 35);
    loadSampleStations();
    setProjectType(CRCP);
    setStrategyType(EA_CRCP);
    // The stations as the project file reader restores them.
    auto stored = env->colWeatherStations()->Add("WS00001", "");
    stored->setSStationID(Variant("00001"));
    stored->setSWSDataKey("WSDAT00001");
    stored->setXWeight(1.0f);
    stored->setBSelected(true);
    // The order matters: the restored station is selected again, its climate tables are then read
    // into the cache, and only after that can the daily tables be blended from them.
    env->ReselectStations();
    ASSERT_TRUE(env->LoadEnvData());
    env->CalcDailyData();
    EXPECT_NE(env->DailyMinTemps()[200], 0.0f);
    // The monthly table is read for a CRCP project too.
    EXPECT_GT(sharedState().wsData->Item(Variant("WSDAT00001"))->MonthlyRainfall(0), 0.0f);
    construct(DateSerial(2010, 7, 1), 28, true);
    ea->SetPropValue(iConstructionTime, Variant(int32_t{14}));
    ea->LoadHourlyData(sHourlyAvgTemp);
    ea->LoadHourlyData(sHourlyAvgHumidity);
    // A July afternoon left in degrees C would stay below 50, so the check also shows that the
    // value was converted.
    EXPECT_GT(Val(ea->GetPropValue(sHourlyAvgTemp, 0).toString()), 50.0);  // a July afternoon in Alabama, in F
    EXPECT_EQ(ea->GetPropUDT(sHourlyAvgTemp).iUnit, 35);
    EXPECT_GT(Val(ea->GetPropValue(sHourlyAvgHumidity, 12).toString()), 0.0);
    ea->LoadDailyTemperatures(false);
    EXPECT_FALSE(text(sCriticalMinTemp).empty());
    EXPECT_NE(text(sNonCriticalMinTemp), "");
    EXPECT_TRUE(events().empty());
}

TEST_F(EAEnvironmentTest, TheHourlyChartIsSavedForTheReport) {
    prepareCharts();
    rowNumberStation();
    loadSampleStations();
    // Takes out the row-number station, so that the chart draws only the sample station added
    // next.
    env->colWeatherStations()->Clear();
    auto stored = env->colWeatherStations()->Add("", "00040");
    stored->setSWSDataKey("WSDAT00040");
    stored->setXWeight(1.0f);
    ASSERT_TRUE(env->LoadEnvData());
    ea->SetPropValue(dConstructionDate, Variant::fromDate(DateSerial(2010, 4, 12)));
    ea->SetPropValue(iConstructionTime, Variant(int32_t{8}));
    ea->LoadHourlyData(sHourlyAvgTemp);
    // The chart is set up for this property before the first plot; the later plots reuse it.
    ea->InitHourlyChart(sHourlyAvgTemp);
    EXPECT_TRUE(ea->PlotHourlyData(sHourlyAvgTemp, std::nullopt, 0));
    ea->UpdateXAxis(0);
    EXPECT_TRUE(ea->PlotHourlyData(sHourlyAvgTemp));
    const std::string image = path("hourlytemp.png");
    ASSERT_TRUE(std::filesystem::exists(image));
    const auto& x = sharedState().hiddenChart->axis(platform::chart::AxisId::X);
    EXPECT_EQ(x.Title()->Text(), "Time Of Day");
    EXPECT_EQ(x.TimeFormat(), "%#I %p");
    EXPECT_EQ(sharedState().hiddenChart->axis(platform::chart::AxisId::Y).Title()->Text(), "Temperature (°C)");
    // The top of the axis comes from the property's vMax of 50, not from the highest plotted hour.
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->axis(platform::chart::AxisId::Y).Max()->Value(), 50.0);  // the range
    // A range kept in degrees F is shown in the property's degrees C.
    loadTable(*ea, eaTable(33, 35));
    // Reloading also sets the hours back to 0, so the new top can come only from the range: 50
    // degrees F is (50 - 32) * 5 / 9 = 10 degrees C.
    ea->PlotHourlyData(sHourlyAvgTemp);
    EXPECT_NEAR(sharedState().hiddenChart->axis(platform::chart::AxisId::Y).Max()->Value(), 10.0, 1e-4);
    // Setting this variable to an existing folder keeps a copy of the chart outside the test's own
    // folder.
    if (const char* keep = std::getenv("OV_KEEP_PICTURES"))
        std::filesystem::copy_file(image, std::string(keep) + "/hourlytemp.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom::testing
