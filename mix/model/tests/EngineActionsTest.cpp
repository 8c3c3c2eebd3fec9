// The engine actions through the built engine library: trial batches, the reset of the
// laboratory responses, the optimisation, the unit bracket around them and their failures.
#include <gtest/gtest.h>

#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "mix/model/tests/AppTestSupport.h"
#include "platform/automation/Variant.h"

namespace ovvantodom {
namespace {

using testing::ProgramFolder;

std::vector<std::string> texts(const Project& project, int32_t id) {
    std::vector<std::string> out;
    for (const auto& e : project.GetPropertyNode(id).selectNodes("ArrayElement")) out.push_back(e.text());
    return out;
}

struct Study {
    ProgramFolder folder;
    std::shared_ptr<Application> app = folder.application();
    Project* project = nullptr;
    Study() {
        EXPECT_TRUE(app->CreateNewProject(true));
        project = app->CurrentProject().get();
    }
};

TEST(MixEngineActions, MetricTrialBatchesComeBackMetric) {
    Study s;
    ASSERT_TRUE(s.app->Options()->bMetric());
    const std::string metricCementitious = s.project->GetPropValue(4, 1);
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"))
        << (testing::eventsOf(*s.app).empty() ? "" : testing::eventsOf(*s.app).back().description);
    EXPECT_TRUE(s.app->Options()->bMetric());
    EXPECT_FALSE(s.app->Options()->bUSCS());
    EXPECT_EQ(s.project->GetPropValue(36), "True");
    const auto ids = texts(*s.project, 18);
    ASSERT_EQ(ids.size(), 29u);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], std::to_string(i + 1));
    EXPECT_EQ(texts(*s.project, 9).size(), 29u);
    EXPECT_EQ(s.project->GetPropertyNode(7).selectNodes("ArrayElement[29]/ArrayElement").length(), 5);
    EXPECT_EQ(s.project->GetPropertyNode(8).selectSingleNode("iUnit").text(), "13");
    EXPECT_EQ(s.project->GetPropertyNode(4).selectSingleNode("iUnit").text(), "13");
    EXPECT_NEAR(platform::automation::Val(s.project->GetPropValue(4, 1)), platform::automation::Val(metricCementitious),
                0.01);
    // The centre batch's cementitious content lies between the limits (kg/m3).
    const double low = platform::automation::Val(s.project->GetPropValue(4, 1));
    const double high = platform::automation::Val(s.project->GetPropValue(4, 2));
    double cementitious = 0;
    for (int j = 1; j <= 2; ++j) cementitious += platform::automation::Val(s.project->GetPropValue(8, 29, j));
    EXPECT_GT(cementitious, low * 0.99);
    EXPECT_LT(cementitious, high * 1.01);
}

TEST(MixEngineActions, OptimisingWithoutLaboratoryResponsesFailsAndRestoresTheUnits) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    EXPECT_FALSE(s.project->ApplyAction("OptimizeMixes"));
    const auto events = testing::eventsOf(*s.app);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().source, "Project.ApplyAction");
    EXPECT_TRUE(s.app->Options()->bMetric());
    EXPECT_EQ(s.project->GetPropertyNode(4).selectSingleNode("iUnit").text(), "13");
    EXPECT_TRUE(texts(*s.project, 29).empty());
}

TEST(MixEngineActions, ResetCopiesThePredictionsIntoTheLaboratoryResponses) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    s.project->SetPropValue(37, "True");
    ASSERT_TRUE(s.project->ApplyAction("Reset"));
    EXPECT_EQ(texts(*s.project, 33), texts(*s.project, 9));
    EXPECT_EQ(texts(*s.project, 34), texts(*s.project, 10));
    EXPECT_EQ(texts(*s.project, 35), texts(*s.project, 11));
    EXPECT_EQ(texts(*s.project, 33).size(), 29u);
    EXPECT_EQ(s.project->GetPropValue(37), "False");
}

TEST(MixEngineActions, OptimisedMixesAreTheSameAfterSavingAndReopening) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    ASSERT_TRUE(s.project->ApplyAction("Reset"));
    ASSERT_TRUE(s.project->ApplyAction("OptimizeMixes"))
        << (testing::eventsOf(*s.app).empty() ? "" : testing::eventsOf(*s.app).back().description);
    EXPECT_EQ(s.project->GetPropValue(37), "True");
    EXPECT_TRUE(s.app->Options()->bMetric());
    const auto overall = texts(*s.project, 29);
    ASSERT_GE(overall.size(), 1u);
    ASSERT_LE(overall.size(), 100u);
    for (int32_t id = 20; id <= 32; ++id) EXPECT_EQ(texts(*s.project, id).size(), overall.size()) << id;
    for (std::size_t i = 1; i < overall.size(); ++i)
        EXPECT_GE(platform::automation::Val(overall[i - 1]), platform::automation::Val(overall[i])) << i;

    std::vector<std::vector<std::string>> before;
    for (int32_t id = 20; id <= 32; ++id) before.push_back(texts(*s.project, id));
    const std::string file = (s.folder.folder / "study.vto").string();
    ASSERT_TRUE(s.project->SaveFile(file));

    // A new project object knows no designed batches; it designs them again from its inputs.
    s.app->CloseProject();
    s.app->CreateNewProject(false);
    Project& reopened = *s.app->CurrentProject();
    ASSERT_TRUE(reopened.OpenFile(file));
    ASSERT_TRUE(reopened.ApplyAction("OptimizeMixes"))
        << (testing::eventsOf(*s.app).empty() ? "" : testing::eventsOf(*s.app).back().description);
    for (int32_t id = 20; id <= 32; ++id)
        EXPECT_EQ(texts(reopened, id), before[static_cast<std::size_t>(id - 20)]) << id;
}

TEST(MixEngineActions, BatchesThatDoNotMatchTheInputsAreRefused) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    ASSERT_TRUE(s.project->ApplyAction("Reset"));
    s.project->SetPropValue(18, "99", 3);
    EXPECT_FALSE(s.project->ApplyAction("OptimizeMixes"));
    EXPECT_EQ(testing::eventsOf(*s.app).back().source, "Project.ApplyAction");
    EXPECT_TRUE(texts(*s.project, 29).empty());
}

TEST(MixEngineActions, CurvesTheRecordsCannotHoldFailBeforeTheEngineRuns) {
    struct Case {
        const char* name;
        int32_t property;
        int32_t elements;
    };
    const Case cases[] = {{"cost curve of 11 points", 12, 11}, {"Y shorter than X", 15, 2}};
    for (const Case& c : cases) {
        Study s;
        ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
        ASSERT_TRUE(s.project->ApplyAction("Reset"));
        auto curve = s.project->GetPropertyNode(c.property);
        while (curve.selectNodes("ArrayElement").length() > c.elements)
            curve.removeChild(curve.selectSingleNode("ArrayElement[last()]"));
        while (curve.selectNodes("ArrayElement").length() < c.elements) {
            auto element = curve.ownerDocument()->createElement("ArrayElement");
            element.setText("90");
            curve.appendChild(element);
        }
        EXPECT_FALSE(s.project->ApplyAction("OptimizeMixes")) << c.name;
        EXPECT_EQ(testing::eventsOf(*s.app).back().source, "Project.ApplyAction") << c.name;
        EXPECT_TRUE(s.app->Options()->bMetric()) << c.name;
    }
}

TEST(MixEngineActions, EventLogActionsAndUnknownNames) {
    Study s;
    s.app->logEvent(std::nullopt, "Test", "one");
    EXPECT_TRUE(s.project->ApplyAction("EventLogRefresh"));
    EXPECT_EQ(testing::eventsOf(*s.app).size(), 1u);
    EXPECT_FALSE(s.project->ApplyAction("eventlogrefresh"));
    EXPECT_FALSE(s.project->ApplyAction("Unknown"));
    EXPECT_EQ(testing::eventsOf(*s.app).size(), 1u);
    EXPECT_TRUE(s.project->ApplyAction("EventLogClear"));
    EXPECT_TRUE(testing::eventsOf(*s.app).empty());
}

TEST(MixEngineActions, AMissingEngineLibraryIsLogged) {
    ProgramFolder folder;
    std::filesystem::remove(folder.program / "liborf_vanto.so");
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    EXPECT_FALSE(app->CurrentProject()->ApplyAction("TrialBatches"));
    EXPECT_EQ(testing::eventsOf(*app).back().source, "mod_Analysis.CreateTrialBatches");
    EXPECT_TRUE(app->Options()->bMetric());
    EXPECT_EQ(app->CurrentProject()->GetPropValue(36), "False");
}

}  // namespace
}  // namespace ovvantodom
