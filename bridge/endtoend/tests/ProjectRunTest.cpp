// A new project analysed end to end, as a new user works: the template project, the sample
// stations nearest its site, new strategies of each analysed kind, each run through
// Project.RunAnalysis (the registered marshaller and the engine) and the results checked; then
// the project saved, closed and opened again, every result read back, and the strategies run
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/endtoend/ProjectSession.h"
#include "bridge/endtoend/tests/ProjectSessionTest.h"
#include "model/core/PropertyTableObject.h"
#include "model/core/SharedState.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colWSData.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisEvap.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/automation/OleDate.h"
#include "testsupport/TestSupport.h"

namespace endtoend {
namespace {

using kv3dom::PropertyTableObject;
using platform::automation::Val;
using platform::automation::Variant;
using StrategyPtr = std::shared_ptr<kv3dom::clsStrategy>;

constexpr int32_t kIncludeDowels = 14;           // clsGeometry
constexpr int32_t kSlabThicknessNew = 2;         // clsGeometry, in
constexpr int32_t kInitialMixTemp = 2;           // clsEAConstruction, F
constexpr int32_t kAnalysisDate = 2;             // clsStrategyInfo
constexpr int32_t kCRCPMCNumRuns = 118;          // clsDevInputs
constexpr int32_t kCRCPBondSlipStiffness = 119;  // clsDevInputs
constexpr int32_t kEarlyAgeHours = 73;
constexpr int32_t kLongTermYears = 20;
constexpr int32_t kLongTermRows = 4 * kLongTermYears + 1;

// One stored result value: table, property id, element (-1 for a scalar) and value.
struct ResultValue {
    std::string table;
    int32_t id, index;
    Variant value;
};

// Every result a strategy keeps: its result tables' scalars and array elements, the status and
// the analysis date.
std::vector<ResultValue> results(const kv3dom::clsStrategy& strategy) {
    std::vector<std::pair<std::string, std::shared_ptr<PropertyTableObject>>> tables;
    auto add = [&](const std::string& name, const std::shared_ptr<platform::automation::Dispatch>& object) {
        if (auto t = std::dynamic_pointer_cast<PropertyTableObject>(object)) tables.emplace_back(name, t);
    };
    switch (strategy.GetPropValue(kv3dom::iStrategyType).toLong()) {
    case kv3dom::EA_JPCP: {
        const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy.analysisEAJPCP());
        add("clsAnalysisEAJPCP", r);
        add("clsAnalysisEvap", r->clsAnalysisEvapObject());
        break;
    }
    case kv3dom::EA_CRCP: {
        const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(strategy.analysisEACRCP());
        add("clsAnalysisEACRCP", r);
        add("clsAnalysisEvap", r->clsAnalysisEvapObject());
        for (int32_t set = 0; set < 5; ++set)
            add("clsAnalysisEACRCPData " + std::to_string(set), r->clsAnalysisEACRCPDataAt(set));
        break;
    }
    default: add("clsAnalysisLTJPCP", strategy.analysisLTJPCP());
    }
    std::vector<ResultValue> out{
        {"clsStrategy", kv3dom::iStatus, -1, strategy.GetPropValue(kv3dom::iStatus)},
        {"clsStrategyInfo", kAnalysisDate, -1, strategy.strategyInfo()->GetPropValue(kAnalysisDate)}};
    for (const auto& [name, t] : tables)
        for (int32_t id = 1; id <= t->iNumProperties(); ++id) {
            const kv3dom::tProperty p = t->GetPropUDT(id);
            if (p.iDataType == 0) continue;  // an id the class does not use
            if (!p.bIsArray) {
                out.push_back({name, id, -1, t->GetPropValue(id)});
                continue;
            }
            const int32_t n = t->GetArrayUDT(id).iNumElements;
            for (int32_t i = 0; i < n; ++i) out.push_back({name, id, i, t->GetPropValue(id, i)});
        }
    return out;
}

// Numbers agree to the relative tolerance (an absolute one of the same size near zero), texts
// exactly; dates to the second.
void expectSameResults(const std::vector<ResultValue>& expected, const std::vector<ResultValue>& actual,
                       double tolerance, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(expected.size(), actual.size());
    int32_t differing = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const ResultValue &e = expected[k], &a = actual[k];
        ASSERT_EQ(e.table + " " + std::to_string(e.id) + " " + std::to_string(e.index),
                  a.table + " " + std::to_string(a.id) + " " + std::to_string(a.index));
        bool same;
        if (platform::automation::IsNumeric(e.value) && platform::automation::IsNumeric(a.value)) {
            const double x = e.value.toDouble(), y = a.value.toDouble();
            same = std::fabs(x - y) <= tolerance * std::max(1.0, std::fabs(x));
        } else {
            same = e.value.toString() == a.value.toString();
        }
        if (!same && ++differing <= 10)
            ADD_FAILURE() << e.table << " id " << e.id << " [" << e.index << "]: " << e.value.toString() << " then "
                          << a.value.toString();
    }
    EXPECT_EQ(differing, 0);
}

// Sources of the events of the marshaller's steps and conversions, of the callback object and
// of the project's run (the engine's own warnings name its routines).
constexpr const char* kBridgeSources[] = {
    "Input",       "ThermProp",    "WrapperInputs",  "KV3WrapperZEHA", "Convert", "GetConvertedValue", "CoerceToType",
    "RunAnalysis", "Project.",     "CheckThreshold", "SetThreshold",   "Persist", "CorrectHourOfYear", "AddPoint",
    "SetSummary",  "SetDataArray", "UpdateProgress", "AddEventTech"};

class ProjectRunTest : public ProjectSessionTest {
protected:

    std::string eventsText() const {
        std::string out;
        for (const auto& e : session_->events())
            out += e.source + " (" + std::to_string(e.type) + "): " + e.description + "\n";
        return out;
    }
    // A new project on the sample stations near the template's site with two early-age JPCP
    // strategies (the second with dowels), an early-life CRCP one built on crcpDay and a
    // long-term one over the two JPCP ones.
    void makeProject(double crcpDay = kFixedDay) {
        project_ = session_->newProject();
        const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project_->clsProjectEnv());
        ASSERT_NE(env, nullptr);
        ASSERT_GE(env->colWeatherStations()->iNumSelected(), 1) << eventsText();
        expectStationsLoaded(*project_);
        plain_ = session_->addStrategy(*project_, kv3dom::EA_JPCP);
        dowels_ = session_->addStrategy(*project_, kv3dom::EA_JPCP);
        buildOn(*plain_, kFixedDay);
        buildOn(*dowels_, kFixedDay);
        dowels_->geometry()->SetPropValue(kIncludeDowels, Variant(true));
        // The long-term comparison takes its slab from this strategy: 2 in thicker.
        dowels_->geometry()->SetPropValue(kSlabThicknessNew, Variant(12.0));
        crcp_ = session_->addStrategy(*project_, kv3dom::EA_CRCP);
        buildOn(*crcp_, crcpDay);
        // Ten Monte Carlo runs instead of the template's hundred keep the test's time (the
        // benchmark runs the hundred).
        std::dynamic_pointer_cast<PropertyTableObject>(crcp_->devInputs())->SetPropValue(kCRCPMCNumRuns, Variant(10));
        longTerm_ = session_->addLongTerm(*project_, plain_->sKey(), dowels_->sKey());
        EXPECT_EQ(eventsText(), "");
    }
    // Every station of the project selected, in the climate cache with its data loaded.
    static void expectStationsLoaded(kv3dom::Project& project) {
        const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project.clsProjectEnv());
        ASSERT_NE(env, nullptr);
        ASSERT_GE(env->colWeatherStations()->Count(), 1);
        for (int32_t i = 1; i <= env->colWeatherStations()->Count(); ++i) {
            const auto station = env->colWeatherStations()->Item(Variant(i));
            EXPECT_TRUE(station->bSelected()) << station->sWSDataKey();
            const auto entry = kv3dom::sharedState().wsData->Item(Variant(station->sWSDataKey()));
            ASSERT_NE(entry, nullptr) << station->sWSDataKey();
            EXPECT_TRUE(entry->bSelected()) << station->sWSDataKey();
            EXPECT_TRUE(entry->bDataLoaded()) << station->sWSDataKey();
        }
    }
    // The project after saving, closing and opening it again, and its strategy of a key.
    void saveCloseAndReopen() {
        session_->clearEvents();
        project_ = session_->saveCloseAndReopen(project_, (dir_ / "Sample Project.kv3").string());
        EXPECT_EQ(eventsText(), "");
        expectStationsLoaded(*project_);
        auto item = [&](const StrategyPtr& s) { return project_->colStrategies()->Item(Variant(s->sKey())); };
        plain_ = item(plain_);
        dowels_ = item(dowels_);
        crcp_ = item(crcp_);
        longTerm_ = item(longTerm_);
    }

    // Runs a strategy: a finished status, no event of the engine, the fill steps, the
    // conversions, the callback or the run itself, and the strategy marked analysed.
    void runAndCheck(const StrategyPtr& strategy) {
        SCOPED_TRACE(strategy->sKey());
        session_->clearEvents();
        const int32_t status = session_->runAnalysis(*project_, *strategy);
        const std::string logged = eventsText();
        // The template's inputs are sound: every solution converges, nothing is logged; a CRCP
        // whose cold-day crack is wider than the design's own limit ends with the warning status
        // and the one event that says so.
        if (overCrackWidthLimit(*strategy)) {
            EXPECT_EQ(status, 5) << logged;
            ASSERT_EQ(session_->events().size(), 1u) << logged;
            EXPECT_NE(session_->events().front().description.find("exceeds its crack-width limit"), std::string::npos)
                << logged;
        } else {
            EXPECT_EQ(status, 1) << logged;
            EXPECT_EQ(logged, "");
        }
        for (const auto& e : session_->events())
            for (const char* source : kBridgeSources)
                EXPECT_NE(e.source.rfind(source, 0), 0u) << e.source << ": " << e.description;
        EXPECT_EQ(strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
        EXPECT_GT(strategy->strategyInfo()->GetPropValue(kAnalysisDate).toDate(), 0.0);
    }

    // The cold day's crack width of an early-life CRCP strategy above the strategy's limit (both
    // in inches in a project of US customary units).
    static bool overCrackWidthLimit(const kv3dom::clsStrategy& strategy) {
        if (strategy.GetPropValue(kv3dom::iStrategyType).toLong() != kv3dom::EA_CRCP) return false;
        const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(strategy.analysisEACRCP());
        const Variant width = r->clsAnalysisEACRCPDataAt(kv3dom::crcpYear)->GetPropValue(kv3dom::crcpCrackWidthAverage);
        return platform::automation::IsNumeric(width) &&
               width.toDouble() > Val(r->GetPropValue(kv3dom::eacrcpLimitCrackWidth).toString());
    }

    static int32_t elements(const PropertyTableObject& t, int32_t id) { return t.GetArrayUDT(id).iNumElements; }
    // The number of finite elements of an array property.
    static int32_t finiteElements(const PropertyTableObject& t, int32_t id) {
        int32_t n = 0;
        for (int32_t i = 0; i < elements(t, id); ++i)
            if (std::isfinite(t.GetPropValue(id, i).toDouble())) ++n;
        return n;
    }

    // 73 finite hours in every series sent (the bearing and flat-curl ones only with dowels),
    // the set temperatures and hours and the strength loss factor, the evaporation tables.
    static void checkEarlyAgeJPCP(const kv3dom::clsStrategy& strategy, bool withDowels) {
        SCOPED_TRACE(strategy.sKey());
        const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy.analysisEAJPCP());
        ASSERT_NE(r, nullptr);
        std::vector<int32_t> series{kv3dom::eajpcpXData, kv3dom::eajpcpYDataPCCStrength,
                                    kv3dom::eajpcpYDataCriticalStress, kv3dom::eajpcpYDataStressTop,
                                    kv3dom::eajpcpYDataStressBottom};
        if (withDowels)
            series.insert(series.end(), {kv3dom::eajpcpYDataBearingStress, kv3dom::eajpcpYDataBearingStrength,
                                         kv3dom::eajpcpYDataFlatCurlStress});
        for (const int32_t id : series) EXPECT_EQ(finiteElements(*r, id), kEarlyAgeHours) << "id " << id;
        EXPECT_GT(elements(*r, kv3dom::eajpcpSetTemperatures), 0);
        EXPECT_GT(elements(*r, kv3dom::eajpcpSetTime), 0);
        EXPECT_GT(r->GetPropValue(kv3dom::eajpcpStrngLossFct).toDouble(), 0.0);
        const auto evap = r->clsAnalysisEvapObject();
        for (int32_t id = 1; id <= 4; ++id) EXPECT_GT(elements(*evap, id), 0) << "evaporation id " << id;
        // The strength grows from the first day to the third and stays in the range of young
        // paving concrete (psi); the stresses stay within what such a slab carries.
        const double strength24 = r->GetPropValue(kv3dom::eajpcpYDataPCCStrength, 24).toDouble();
        const double strength72 = r->GetPropValue(kv3dom::eajpcpYDataPCCStrength, 72).toDouble();
        EXPECT_GT(strength24, 50.0);
        EXPECT_GT(strength72, strength24);
        EXPECT_LT(strength72, 900.0);
        for (int32_t i = 0; i < kEarlyAgeHours; ++i) {
            const double stress = r->GetPropValue(kv3dom::eajpcpYDataCriticalStress, i).toDouble();
            EXPECT_GT(stress, -900.0) << "hour " << i;
            EXPECT_LT(stress, 900.0) << "hour " << i;
        }
        const double ratio = peakStressRatio(*r);
        EXPECT_GT(ratio, 0.2);
        EXPECT_LT(ratio, 1.5);
    }
    // The largest critical stress over strength after the concrete has set (6 hours on).
    static double peakStressRatio(const kv3dom::clsAnalysisEAJPCP& r) {
        double peak = 0.0;
        for (int32_t i = 6; i < kEarlyAgeHours; ++i) {
            const double strength = r.GetPropValue(kv3dom::eajpcpYDataPCCStrength, i).toDouble();
            if (strength > 0.0)
                peak = std::max(peak, r.GetPropValue(kv3dom::eajpcpYDataCriticalStress, i).toDouble() / strength);
        }
        return peak;
    }
    // The five data sets, each with its arrays and numeric summaries.
    static void checkEarlyLifeCRCP(const kv3dom::clsStrategy& strategy) {
        const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(strategy.analysisEACRCP());
        ASSERT_NE(r, nullptr);
        for (int32_t set = 0; set < 5; ++set) {
            const auto data = r->clsAnalysisEACRCPDataAt(set);
            for (int32_t id = 1; id <= 3; ++id)
                EXPECT_GT(finiteElements(*data, id), 0) << "set " << set << " id " << id;
            // A period without a crack (a slab placed in summer stays warmer than its zero-stress
            // temperature on its first days) has no spacing, width, steel stress or bond length:
            // empty cells. One with cracks has them all, none of them negative.
            const bool cracked = !data->GetPropValue(kv3dom::crcpCrackSpacingAverage).toString().empty();
            for (const int32_t id : {kv3dom::crcpCrackSpacingAverage, kv3dom::crcpCrackWidthAverage,
                                     kv3dom::crcpMaxSteelStress, kv3dom::crcpBondDevelopmentLength}) {
                const Variant v = data->GetPropValue(id);
                if (!cracked) {
                    EXPECT_EQ(v.toString(), "") << "set " << set << " id " << id;
                    continue;
                }
                ASSERT_TRUE(platform::automation::IsNumeric(v))
                    << "set " << set << " id " << id << ": " << v.toString();
                EXPECT_TRUE(std::isfinite(v.toDouble())) << "set " << set << " id " << id;
                EXPECT_GE(v.toDouble(), 0.0) << "set " << set << " id " << id;
            }
        }
        // The year's cold day: cracks 0.6 to 2.5 m apart, the bars below their 60 ksi yield and
        // in tension.
        const auto year = r->clsAnalysisEACRCPDataAt(kv3dom::crcpYear);
        const double spacing = year->GetPropValue(kv3dom::crcpCrackSpacingAverage).toDouble();  // ft
        const double width = year->GetPropValue(kv3dom::crcpCrackWidthAverage).toDouble();      // in
        const double steel = year->GetPropValue(kv3dom::crcpMaxSteelStress).toDouble();         // ksi
        EXPECT_GT(spacing, 0.6 / 0.3048);
        EXPECT_LT(spacing, 2.5 / 0.3048);
        // About 1 mm (the template's mix shrinks by some 650 microstrain within its first year);
        // above the design's 0.04 in limit the run says so (runAndCheck).
        EXPECT_GT(width, 0.0);
        EXPECT_GT(steel, 0.0);
        EXPECT_LT(steel, 60.0);
    }
    // 81 rows for 20 years in every series of both runs, threshold years from 0 to 20.
    static void checkLongTerm(const kv3dom::clsStrategy& strategy) {
        const auto lt = std::dynamic_pointer_cast<PropertyTableObject>(strategy.analysisLTJPCP());
        ASSERT_NE(lt, nullptr);
        EXPECT_EQ(finiteElements(*lt, 1), kLongTermRows);
        for (const int32_t first : {2, 16})
            for (int32_t id = first; id < first + 6; ++id) EXPECT_EQ(finiteElements(*lt, id), kLongTermRows) << id;
        for (int32_t id = 10; id <= 15; ++id) {
            const Variant year = lt->GetPropValue(id);
            ASSERT_TRUE(platform::automation::IsNumeric(year)) << id << ": " << year.toString();
            EXPECT_GE(year.toDouble(), 0.0) << id;
            EXPECT_LE(year.toDouble(), kLongTermYears) << id;
        }
        // Both runs: distresses that start from nothing and never heal; percentages of slabs
        // within 0 to 100; faulting below an inch; IRI from its initial value up to a rough road.
        for (const int32_t offset : {0, kv3dom::kComparisonOffset}) {
            SCOPED_TRACE(offset == 0 ? "base" : "comparison");
            for (const int32_t id :
                 {kv3dom::ltYDataFaulting1, kv3dom::ltYDataCornerCracking1, kv3dom::ltYDataTransverseCracking1,
                  kv3dom::ltYDataLongCracking1, kv3dom::ltYDataRideIndex1}) {
                double previous = -1.0;
                for (int32_t row = 0; row < kLongTermRows; ++row) {
                    const double v = lt->GetPropValue(id + offset, row).toDouble();
                    EXPECT_GE(v, previous - 1e-6) << id << " row " << row;
                    previous = v;
                }
            }
            const int32_t last = kLongTermRows - 1;
            const double cracked = lt->GetPropValue(kv3dom::ltYDataTransverseCracking1 + offset, last).toDouble();
            const double fault = lt->GetPropValue(kv3dom::ltYDataFaulting1 + offset, last).toDouble();
            const double iri0 = lt->GetPropValue(kv3dom::ltYDataRideIndex1 + offset, 0).toDouble();
            const double iri = lt->GetPropValue(kv3dom::ltYDataRideIndex1 + offset, last).toDouble();
            EXPECT_GE(cracked, 0.0);
            EXPECT_LE(cracked, 100.0);
            EXPECT_GE(fault, 0.0);
            EXPECT_LT(fault, 1.0);
            EXPECT_GT(iri0, 0.0);
            EXPECT_GE(iri, iri0);
            EXPECT_LT(iri, 300.0);
        }
    }

    std::shared_ptr<kv3dom::Project> project_;
    StrategyPtr plain_, dowels_, crcp_, longTerm_;
};

// Values saved as text keep 7 significant digits.
constexpr double kStoredPrecision = 1e-6;
// A rerun from the saved inputs and early-age results.
constexpr double kRerunPrecision = 1e-4;

TEST_F(ProjectRunTest, JPCPStrategiesRunAndRerunAlikeAfterTheProjectIsSavedAndReopened) {
    makeProject();
    runAndCheck(plain_);
    checkEarlyAgeJPCP(*plain_, false);
    runAndCheck(dowels_);
    checkEarlyAgeJPCP(*dowels_, true);
    runAndCheck(longTerm_);
    checkLongTerm(*longTerm_);
    // The comparison's thicker slab cracks less than the base's.
    {
        const auto lt = std::dynamic_pointer_cast<PropertyTableObject>(longTerm_->analysisLTJPCP());
        const double base = lt->GetPropValue(kv3dom::ltYDataTransverseCracking1, kLongTermRows - 1).toDouble();
        const double thicker = lt->GetPropValue(kv3dom::ltYDataTransverseCracking2, kLongTermRows - 1).toDouble();
        EXPECT_LT(thicker, base);
    }
    // A mix placed 20 F hotter hardens sooner: it is stronger at 12 and at 24 hours. (How near
    // either slab comes to cracking follows the day's weather, hotter or not.)
    {
        const StrategyPtr hot = session_->addStrategy(*project_, kv3dom::EA_JPCP);
        buildOn(*hot, kFixedDay);
        std::dynamic_pointer_cast<PropertyTableObject>(hot->eaConstruction())
            ->SetPropValue(kInitialMixTemp, Variant(90.0));
        runAndCheck(hot);
        checkEarlyAgeJPCP(*hot, false);
        const auto strength = [](const StrategyPtr& st, int32_t hour) {
            return std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(st->analysisEAJPCP())
                ->GetPropValue(kv3dom::eajpcpYDataPCCStrength, hour)
                .toDouble();
        };
        for (const int32_t hour : {12, 24}) EXPECT_GT(strength(hot, hour), strength(plain_, hour)) << hour;
    }
    const std::vector<StrategyPtr*> strategies{&plain_, &dowels_, &longTerm_};
    std::vector<std::vector<ResultValue>> first;
    for (const StrategyPtr* s : strategies) first.push_back(results(**s));

    saveCloseAndReopen();
    for (std::size_t k = 0; k < strategies.size(); ++k)
        expectSameResults(first[k], results(**strategies[k]), kStoredPrecision,
                          "read back " + (*strategies[k])->sKey());

    for (std::size_t k = 0; k < strategies.size(); ++k) {
        runAndCheck(*strategies[k]);
        std::vector<ResultValue> again = results(**strategies[k]);
        // The analysis date is the rerun's.
        again[1].value = first[k][1].value;
        expectSameResults(first[k], again, kRerunPrecision, "rerun " + (*strategies[k])->sKey());
    }
}

// The early-life CRCP tests run on a strategy built on a summer and on a winter day: a slab
// placed in July stays warmer than its zero-stress temperature for its first days and cracks
// only as it cools, one placed in January cracks on its first days.
struct CRCPDay {
    const char* name;
    double day;
};
constexpr CRCPDay kCRCPDays[] = {{"Summer", 46583.0},   // 15 July 2027
                                 {"Winter", 46402.0}};  // 15 January 2027

void PrintTo(const CRCPDay& d, std::ostream* os) { *os << d.name; }

class ProjectRunCRCPTest : public ProjectRunTest, public ::testing::WithParamInterface<CRCPDay> {
protected:
    void makeProject() { ProjectRunTest::makeProject(GetParam().day); }
};

INSTANTIATE_TEST_SUITE_P(Seasons, ProjectRunCRCPTest, ::testing::ValuesIn(kCRCPDays),
                         [](const ::testing::TestParamInfo<CRCPDay>& info) { return std::string(info.param.name); });

// The strategy's design temperatures are those of its own construction day: the lowest daily
// minimum of the days before full strength and that day's maximum, from the project's blended
// daily temperatures, computed here from the tables themselves.
TEST_P(ProjectRunCRCPTest, ANewStrategysDesignTemperaturesAreThoseOfItsConstructionDay) {
    makeProject();
    const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project_->clsProjectEnv());
    const auto ea = std::dynamic_pointer_cast<kv3dom::clsEAEnvironment>(crcp_->eaEnvironment());
    ASSERT_NE(ea, nullptr);
    const double day = GetParam().day;
    EXPECT_EQ(ea->GetPropValue(kv3dom::dConstructionDate).toDate(), day);
    const auto lows = env->DailyMinTemps();
    const auto highs = env->DailyMaxTemps();
    // 2027 is a common year: its tables lack 29 February (index 59).
    const auto index = [](int32_t dayOfYear) { return dayOfYear - 1 < 59 ? dayOfYear - 1 : dayOfYear; };
    const int32_t first = platform::automation::DayOfYear(day);
    const int32_t days = static_cast<int32_t>(Val(ea->GetPropValue(kv3dom::sDaysBeforeFullStrength).toString()));
    int32_t coldest = index(first);
    for (int32_t k = 0; k < days - 1; ++k)
        if (lows[static_cast<std::size_t>(index(first + k))] < lows[static_cast<std::size_t>(coldest)])
            coldest = index(first + k);
    const auto fahrenheit = [](float c) { return c * 9.0 / 5.0 + 32.0; };
    EXPECT_NEAR(Val(ea->GetPropValue(kv3dom::sCriticalMinTemp).toString()),
                fahrenheit(lows[static_cast<std::size_t>(coldest)]), 0.006);
    EXPECT_NEAR(Val(ea->GetPropValue(kv3dom::sCriticalMaxTemp).toString()),
                fahrenheit(highs[static_cast<std::size_t>(coldest)]), 0.006);
    // July's nights at the template's Texas site are warm, January's near freezing.
    if (std::string(GetParam().name) == "Summer") EXPECT_GT(Val(ea->GetPropValue(kv3dom::sCriticalMinTemp).toString()), 60.0);
    else EXPECT_LT(Val(ea->GetPropValue(kv3dom::sCriticalMinTemp).toString()), 45.0);
}

TEST_P(ProjectRunCRCPTest, AnEarlyLifeCRCPStrategyReadsBackAndRerunsToCompletionAfterReopening) {
    makeProject();
    runAndCheck(crcp_);
    checkEarlyLifeCRCP(*crcp_);
    const std::vector<ResultValue> first = results(*crcp_);

    saveCloseAndReopen();
    expectSameResults(first, results(*crcp_), kStoredPrecision, "read back");
    // The rerun continues the random generator: complete, not equal.
    runAndCheck(crcp_);
    checkEarlyLifeCRCP(*crcp_);
}

// The template's early-life CRCP inputs are sound: the crack model closes the friction at a crack
// in every stress solution, by the count its debug file gives, and the strategy keeps its debug
// setting.
TEST_P(ProjectRunCRCPTest, TheTemplatesEarlyLifeCRCPRunClosesTheFrictionInEveryStressSolution) {
    makeProject();
    // A folder short enough for the engine's debug folder.
    const std::filesystem::path folder = ovtest::shortFolder("crcp");
    ASSERT_TRUE(project_->SaveFile((folder / "Sample Project.kv3").string(), true)) << eventsText();
    const auto dev = std::dynamic_pointer_cast<PropertyTableObject>(crcp_->devInputs());
    const std::string debugSetting = dev->GetPropValue(kv3dom::devInputs::DebugPrinting).toString();
    session_->clearEvents();
    const auto summary = session_->crcpFrictionSummary(*project_, *crcp_);
    ASSERT_TRUE(summary.has_value()) << eventsText();
    // Ten Monte Carlo runs of at least one solution per day slot and crack.
    EXPECT_GT(summary->solutions, 10 * 29);
    EXPECT_EQ(summary->capped, 0);
    EXPECT_EQ(dev->GetPropValue(kv3dom::devInputs::DebugPrinting).toString(), debugSetting);
    checkEarlyLifeCRCP(*crcp_);
}

// An input the crack model divides by, set to 0: the engine refuses the run before any model
// runs, the user's event log names the input, its value and the range, and no value that is not
// a number reaches the strategy.
TEST_P(ProjectRunCRCPTest, AnEarlyLifeCRCPStrategyWithoutBondSlipStiffnessFailsNamingTheInput) {
    makeProject();
    runAndCheck(crcp_);
    const Variant analysed = crcp_->strategyInfo()->GetPropValue(kAnalysisDate);
    std::dynamic_pointer_cast<PropertyTableObject>(crcp_->devInputs())
        ->SetPropValue(kCRCPBondSlipStiffness, Variant(0));
    session_->clearEvents();
    EXPECT_EQ(session_->runAnalysis(*project_, *crcp_), 3);
    const std::string logged = eventsText();
    EXPECT_NE(logged.find("CRCP Bond Slip Stiffness (developer input) = 0: must be greater than 0"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("input_check"), std::string::npos) << logged;
    // The run date stays the earlier run's: the failed run is not recorded as an analysis.
    EXPECT_EQ(crcp_->strategyInfo()->GetPropValue(kAnalysisDate).toString(), analysed.toString());
    for (const ResultValue& v : results(*crcp_)) {
        if (platform::automation::IsNumeric(v.value)) {
            EXPECT_TRUE(std::isfinite(v.value.toDouble())) << v.table << " " << v.id << " [" << v.index << "]";
        }
    }
}

}  // namespace
}  // namespace endtoend
