// A new project analysed end to end, as a new user works: the template project, the sample
// stations nearest its site, new strategies of each analysed kind, each run through
// Project.RunAnalysis (the registered marshaller and the engine), and the results read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bridge/endtoend/ProjectSession.h"
#include "model/core/PropertyTableObject.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colWSData.h"
#include "model/core/SharedState.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisEvap.h"
#include "testsupport/TestSupport.h"

namespace endtoend {
namespace {

using kv3dom::PropertyTableObject;
using platform::automation::Variant;

constexpr int32_t kIncludeDowels = 14;  // clsGeometry
constexpr int32_t kAnalysisDate = 2;    // clsStrategyInfo
constexpr int32_t kEarlyAgeHours = 73;
constexpr int32_t kLongTermYears = 20;
constexpr int32_t kLongTermRows = 4 * kLongTermYears + 1;

class ProjectRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ovtest::freshTestFolder();
        session_ = std::make_unique<ProjectSession>(KV3_PROGRAM_FOLDER, dir_);
        session_->clearEvents();
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string eventsText() const {
        std::string out;
        for (const auto& e : session_->events())
            out += e.source + " (" + std::to_string(e.type) + "): " + e.description + "\n";
        return out;
    }
    // Runs a strategy: a finished status, at most the engine's own warnings logged (none from
    // the fill steps, the conversions or the run itself), and the strategy marked analysed.
    void runAndCheck(kv3dom::Project& project, const std::shared_ptr<kv3dom::clsStrategy>& strategy) {
        SCOPED_TRACE(strategy->sKey());
        session_->clearEvents();
        const int32_t status = session_->runAnalysis(project, *strategy);
        const std::string logged = eventsText();
        EXPECT_TRUE(status == 1 || status == 5) << status << "\n" << logged;
        if (status == 5) {
            EXPECT_FALSE(logged.empty());
        }
        for (const auto& e : session_->events())
            for (const char* source : {"Input", "WrapperInputs", "KV3WrapperZEHA", "Convert", "RunAnalysis", "Project.",
                                       "CheckThreshold", "SetThreshold", "Persist"})
                EXPECT_NE(e.source.rfind(source, 0), 0u) << e.source << ": " << e.description;
        EXPECT_EQ(strategy->GetPropValue(kv3dom::iStatus).toLong(), kv3dom::StatusAnalyzed);
        EXPECT_GT(strategy->strategyInfo()->GetPropValue(kAnalysisDate).toDate(), 0.0);
    }

    static int32_t elements(const PropertyTableObject& t, int32_t id) { return t.GetArrayUDT(id).iNumElements; }
    // The number of finite elements of an array property.
    static int32_t finiteElements(const PropertyTableObject& t, int32_t id) {
        int32_t n = 0;
        for (int32_t i = 0; i < elements(t, id); ++i)
            if (std::isfinite(t.GetPropValue(id, i).toDouble())) ++n;
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<ProjectSession> session_;
};

TEST_F(ProjectRunTest, ANewProjectRunsEveryAnalysisKindFromTheTemplateOnSampleStations) {
    const auto project = session_->newProject();
    // The sample stations near the template's site, selected, their climate in the cache.
    const auto env = std::dynamic_pointer_cast<kv3dom::clsProjectEnv>(project->clsProjectEnv());
    ASSERT_NE(env, nullptr);
    ASSERT_GE(env->colWeatherStations()->iNumSelected(), 1) << eventsText();
    for (int32_t i = 1; i <= env->colWeatherStations()->Count(); ++i) {
        const auto station = env->colWeatherStations()->Item(Variant(i));
        const auto entry = kv3dom::sharedState().wsData->Item(Variant(station->sWSDataKey()));
        ASSERT_NE(entry, nullptr) << station->sWSDataKey();
        EXPECT_TRUE(entry->bDataLoaded()) << station->sWSDataKey();
    }

    const auto plain = session_->addStrategy(*project, kv3dom::EA_JPCP);
    const auto dowels = session_->addStrategy(*project, kv3dom::EA_JPCP);
    dowels->geometry()->SetPropValue(kIncludeDowels, Variant(true));
    const auto crcp = session_->addStrategy(*project, kv3dom::EA_CRCP);
    const auto longTerm = session_->addLongTerm(*project, plain->sKey(), dowels->sKey());
    EXPECT_EQ(eventsText(), "");

    for (const auto& strategy : {plain, dowels}) {
        runAndCheck(*project, strategy);
        const auto results = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy->analysisEAJPCP());
        ASSERT_NE(results, nullptr);
        for (const int32_t id :
             {kv3dom::eajpcpXData, kv3dom::eajpcpYDataPCCStrength, kv3dom::eajpcpYDataCriticalStress,
              kv3dom::eajpcpYDataStressTop, kv3dom::eajpcpYDataStressBottom, kv3dom::eajpcpYDataFlatCurlStress})
            EXPECT_EQ(finiteElements(*results, id), kEarlyAgeHours) << strategy->sKey() << " id " << id;
        EXPECT_GT(elements(*results, kv3dom::eajpcpSetTemperatures), 0);
        EXPECT_GT(elements(*results, kv3dom::eajpcpSetTime), 0);
        EXPECT_GT(results->GetPropValue(kv3dom::eajpcpStrngLossFct).toDouble(), 0.0);
        const auto evap = results->clsAnalysisEvapObject();
        for (int32_t id = 1; id <= 4; ++id) EXPECT_GT(elements(*evap, id), 0) << "evaporation id " << id;
    }
    // Only the run with dowels has the bearing stresses.
    const auto withDowels = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(dowels->analysisEAJPCP());
    for (const int32_t id : {kv3dom::eajpcpYDataBearingStress, kv3dom::eajpcpYDataBearingStrength})
        EXPECT_EQ(finiteElements(*withDowels, id), kEarlyAgeHours) << id;

    runAndCheck(*project, crcp);
    const auto crcpResults = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(crcp->analysisEACRCP());
    ASSERT_NE(crcpResults, nullptr);
    for (int32_t set = 0; set < 5; ++set) {
        const auto data = crcpResults->clsAnalysisEACRCPDataAt(set);
        for (int32_t id = 1; id <= 3; ++id) EXPECT_GT(finiteElements(*data, id), 0) << "set " << set << " id " << id;
        for (int32_t id = 4; id <= 8; ++id) {
            const Variant v = data->GetPropValue(id);
            EXPECT_TRUE(platform::automation::IsNumeric(v)) << "set " << set << " id " << id << ": " << v.toString();
        }
    }

    runAndCheck(*project, longTerm);
    const auto lt = std::dynamic_pointer_cast<PropertyTableObject>(longTerm->analysisLTJPCP());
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
}

}  // namespace
}  // namespace endtoend
