// The engine actions through the built engine library: trial batches, the reset of the
// laboratory responses, the optimisation, the unit bracket around them and their failures.
#include <gtest/gtest.h>

#include <cstdio>

#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "mix/model/tests/AppTestSupport.h"
#include "platform/automation/Variant.h"

namespace ovvantodom {
namespace {

using testing::ProgramFolder;

// Runs a project's named actions against the built engine library and checks what they leave in
// the numbered properties, the options and the event log. TrialBatches has to come first: it fills
// the batch properties and the laboratory ones, 33 to 35, which Reset or typed values then change.
// OptimizeMixes reads these and fills 20 to 32, and texts turns such an array into strings so that
// whole columns can be compared. Failure tests break one input, then check the false result, the
// logged event and, in several, the restored units.
std::vector<std::string> texts(const Project& project, int32_t id) {
    std::vector<std::string> out;
    for (const auto& e : project.GetPropertyNode(id).selectNodes("ArrayElement")) out.push_back(e.text());
    return out;
}

// The order of the members matters: app is made from folder and is released before it. project is
// a plain pointer into the object the application holds, so it must not be used once that project
// is closed. The constructor uses EXPECT because a fatal gtest assertion returns from its function
// and does not compile in a constructor.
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
    // The batches are numbered in order, so ids[0] is "1" and ids[28] is "29".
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
    // Elements 1 and 2 of batch 29 add up to the content, and one percent of slack on either limit
    // absorbs rounding.
    for (int j = 1; j <= 2; ++j) cementitious += platform::automation::Val(s.project->GetPropValue(8, 29, j));
    EXPECT_GT(cementitious, low * 0.99);
    EXPECT_LT(cementitious, high * 1.01);
}

TEST(MixEngineActions, OptimisingWithoutLaboratoryResponsesFailsAndRestoresTheUnits) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    // Responses of fewer batches than designed, as a file may hold them.
    platform::xml::Node lab = s.project->GetPropertyNode(35);
    // Removing the node directly leaves 28 responses against 29 designed batches.
    lab.removeChild(lab.selectSingleNode("ArrayElement[29]"));
    EXPECT_FALSE(s.project->ApplyAction("OptimizeMixes"));
    const auto events = testing::eventsOf(*s.app);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().source, "Project.ApplyAction");
    EXPECT_TRUE(s.app->Options()->bMetric());
    // Code 13 is also what a successful metric run leaves here, so a failed action has to undo its
    // unit switch as well.
    EXPECT_EQ(s.project->GetPropertyNode(4).selectSingleNode("iUnit").text(), "13");
    EXPECT_TRUE(texts(*s.project, 29).empty());
}

TEST(MixEngineActions, ResetCopiesThePredictionsIntoTheLaboratoryResponses) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    // Set beforehand so that the False checked at the end must come from Reset and not from a flag
    // that was never raised.
    s.project->SetPropValue(37, "True");
    ASSERT_TRUE(s.project->ApplyAction("Reset"));
    EXPECT_EQ(texts(*s.project, 33), texts(*s.project, 9));
    EXPECT_EQ(texts(*s.project, 34), texts(*s.project, 10));
    EXPECT_EQ(texts(*s.project, 35), texts(*s.project, 11));
    // Without this count, two empty lists would also compare equal above.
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
    // Properties 20 to 32 are parallel columns with one element per mix, so one length has to fit
    // them all.
    for (int32_t id = 20; id <= 32; ++id) EXPECT_EQ(texts(*s.project, id).size(), overall.size()) << id;
    // Mixes run from best to worst by property 29, and ties are allowed. They are compared as
    // numbers because as strings "9.5" would sort above "10.0".
    for (std::size_t i = 1; i < overall.size(); ++i)
        EXPECT_GE(platform::automation::Val(overall[i - 1]), platform::automation::Val(overall[i])) << i;

    // Column k belongs to property 20 + k, so property 29 is found again at before[9].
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
    // The texts are compared exactly, so the repeated design and optimisation have to be
    // deterministic.
    for (int32_t id = 20; id <= 32; ++id)
        EXPECT_EQ(texts(reopened, id), before[static_cast<std::size_t>(id - 20)]) << id;
}

TEST(MixEngineActions, BatchesThatDoNotMatchTheInputsAreRefused) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    ASSERT_TRUE(s.project->ApplyAction("Reset"));
    // The third id changes from 3 to 99 while the count stays 29, so the refusal depends on the
    // contents and not on a length.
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
        // A fresh study per case keeps one damaged curve from causing the next failure.
        Study s;
        ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
        ASSERT_TRUE(s.project->ApplyAction("Reset"));
        auto curve = s.project->GetPropertyNode(c.property);
        // At most one of the two loops does any work: this one trims from the end, the next
        // appends points until the count fits.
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
    // Action names are case-sensitive, and an unknown name returns false without logging, which is
    // why the count stays at one.
    EXPECT_FALSE(s.project->ApplyAction("eventlogrefresh"));
    EXPECT_FALSE(s.project->ApplyAction("Unknown"));
    EXPECT_EQ(testing::eventsOf(*s.app).size(), 1u);
    EXPECT_TRUE(s.project->ApplyAction("EventLogClear"));
    EXPECT_TRUE(testing::eventsOf(*s.app).empty());
}

TEST(MixEngineActions, AMissingEngineLibraryIsLogged) {
    ProgramFolder folder;
    // Removed before the application is created, so that it finds no library in its program
    // folder.
    std::filesystem::remove(folder.program / "liborf_vanto.so");
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    EXPECT_FALSE(app->CurrentProject()->ApplyAction("TrialBatches"));
    // This failure is logged under the routine that designs the batches, whereas the refusals
    // tested above come from Project.ApplyAction.
    EXPECT_EQ(testing::eventsOf(*app).back().source, "mod_Analysis.CreateTrialBatches");
    EXPECT_TRUE(app->Options()->bMetric());
    EXPECT_EQ(app->CurrentProject()->GetPropValue(36), "False");
}

namespace unitsystems {

// Conversion factors of this test's own, from the definitions of the units.
constexpr double kPsiPerMPa = 1.0 / 0.006894757;                // 1 psi = 6894.757 Pa
constexpr double kDollarsPerCubicYardPerCubicMetre = 0.764555;  // 1 yd3 = 0.764555 m3
// About 0.5933, so 500 lb/yd3 is about 296.64 kg/m3.
constexpr double kKgPerCubicMetrePerLbPerCubicYard = 0.45359237 / 0.764555;

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Laboratory responses that differ from the predictions as measured ones would: batch i
// (from 1) deviates by -4 % to +4 % in a pattern; the texts are what a user types in metric.
struct TypedResponses {
    std::vector<std::string> cost, early, late;
};
TypedResponses typedFrom(const Project& project) {
    TypedResponses typed;
    const auto deviate = [](const std::string& text, std::size_t i) {
        const double factor = 1.0 + 0.02 * (static_cast<double>(i % 5) - 2.0);
        return twoDecimals(platform::automation::Val(text) * factor);
    };
    const auto cost = texts(project, 9), early = texts(project, 10), late = texts(project, 11);
    for (std::size_t i = 0; i < cost.size(); ++i) {
        typed.cost.push_back(deviate(cost[i], i));
        typed.early.push_back(deviate(early[i], i + 1));
        typed.late.push_back(deviate(late[i], i + 2));
    }
    return typed;
}

// Writes the texts straight into the nodes, past SetPropValue. XPath positions start at 1, so
// values[0] goes to ArrayElement[1]. The elements must already exist, so TrialBatches has to run
// first.
void type(Project& project, int32_t id, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        project.GetPropertyNode(id).selectSingleNode("ArrayElement[" + std::to_string(i + 1) + "]").setText(values[i]);
}

// Returns an empty string for an empty log, since back() of an empty vector is undefined.
std::string lastEvent(const Application& app) {
    const auto events = testing::eventsOf(app);
    return events.empty() ? std::string() : events.back().description;
}

}  // namespace unitsystems

TEST(MixEngineActions, LaboratoryInputsExistWithTheTrialBatchesAndTypedOnesStay) {
    Study s;
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    // The laboratory inputs start from the predictions, one per batch, before any Reset.
    EXPECT_EQ(texts(*s.project, 33), texts(*s.project, 9));
    EXPECT_EQ(texts(*s.project, 35), texts(*s.project, 11));
    ASSERT_EQ(texts(*s.project, 34).size(), 29u);
    // Typed values survive designing the same batches again.
    s.project->SetPropValue(34, "12.34", 5);
    // Read back so that the later comparison is between stored texts; the number itself is checked
    // at the end.
    const std::string typed = s.project->GetPropValue(34, 5);
    ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
    EXPECT_EQ(s.project->GetPropValue(34, 5), typed);
    EXPECT_NEAR(platform::automation::Val(typed), 12.34, 1e-9);
}

TEST(MixEngineActions, TypedLaboratoryValuesOptimiseAlikeInBothUnitSystems) {
    using namespace unitsystems;
    // Metric: the values come back exactly as typed, and the results are there.
    Study metric;
    ASSERT_TRUE(metric.project->ApplyAction("TrialBatches"));
    const TypedResponses typed = typedFrom(*metric.project);
    type(*metric.project, 33, typed.cost);
    type(*metric.project, 34, typed.early);
    type(*metric.project, 35, typed.late);
    ASSERT_TRUE(metric.project->ApplyAction("OptimizeMixes")) << lastEvent(*metric.app);
    // Exact texts are required: the optimisation must not leave rounding from unit conversion in
    // the user's entries.
    EXPECT_EQ(texts(*metric.project, 33), typed.cost);
    EXPECT_EQ(texts(*metric.project, 34), typed.early);
    EXPECT_EQ(texts(*metric.project, 35), typed.late);
    EXPECT_EQ(metric.project->GetPropValue(37), "True");
    ASSERT_FALSE(texts(*metric.project, 29).empty());

    // US customary: the same laboratory values, converted by the test.
    Study us;
    us.app->Options()->SetbMetric(false);
    us.app->Options()->SetbUSCS(true);
    // The options change first, since SetUnits brings the project to the units they name. The
    // batches are designed afterwards, so the laboratory elements exist when they are typed over.
    ASSERT_TRUE(us.project->SetUnits());
    ASSERT_TRUE(us.project->ApplyAction("TrialBatches"));
    std::vector<std::string> cost, early, late;
    // The test's own factors keep this check independent of the unit library: 30.00 MPa becomes
    // 4351.13 psi. Rounding to two decimals here is one reason why the mixes below are compared
    // with tolerances.
    for (std::size_t i = 0; i < typed.cost.size(); ++i) {
        cost.push_back(twoDecimals(platform::automation::Val(typed.cost[i]) * kDollarsPerCubicYardPerCubicMetre));
        early.push_back(twoDecimals(platform::automation::Val(typed.early[i]) * kPsiPerMPa));
        late.push_back(twoDecimals(platform::automation::Val(typed.late[i]) * kPsiPerMPa));
    }
    type(*us.project, 33, cost);
    type(*us.project, 34, early);
    type(*us.project, 35, late);
    ASSERT_TRUE(us.project->ApplyAction("OptimizeMixes")) << lastEvent(*us.app);
    ASSERT_EQ(texts(*us.project, 29).size(), texts(*metric.project, 29).size());

    // The best mixes agree within what the pages show.
    const auto number = [](const Project& p, int32_t id, int32_t i) {
        return platform::automation::Val(p.GetPropValue(id, i));
    };
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_NEAR(number(*metric.project, 20, i), number(*us.project, 20, i), 0.05) << i;   // coarse %
        EXPECT_NEAR(number(*metric.project, 22, i), number(*us.project, 22, i), 0.05) << i;   // pozzolan %
        EXPECT_NEAR(number(*metric.project, 23, i), number(*us.project, 23, i), 0.001) << i;  // w/cm
        // The US result is brought to metric before comparing, here from lb/yd3 to kg/m3 and below
        // from psi to MPa.
        EXPECT_NEAR(number(*metric.project, 21, i), number(*us.project, 21, i) * kKgPerCubicMetrePerLbPerCubicYard, 0.5)
            << i;
        EXPECT_NEAR(number(*metric.project, 28, i), number(*us.project, 28, i) / kPsiPerMPa, 0.05) << i;
        // The overall value does not depend on the unit system, so its text must match exactly.
        EXPECT_EQ(metric.project->GetPropValue(29, i), us.project->GetPropValue(29, i)) << i;
    }
    // A best mix inside the limits the inputs set.
    EXPECT_GE(number(*metric.project, 23, 1), 0.35 - 1e-6);
    // The slack lets a mix that sits on the limit pass despite floating-point rounding.
    EXPECT_LE(number(*metric.project, 23, 1), 0.45 + 1e-6);
    EXPECT_GE(number(*metric.project, 29, 1), 0.0);
    EXPECT_LE(number(*metric.project, 29, 1), 100.0);
}

TEST(MixEngineActions, LaboratoryValuesThatAreNotAllowedEndTheOptimisation) {
    for (const char* bad : {"abc", "-100", "1,5", ""}) {
        Study s;
        ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
        // Set on the node itself so that the bad text reaches the optimisation unchanged; the
        // message must then name the property and the position, counted from 1.
        s.project->GetPropertyNode(35).selectSingleNode("ArrayElement[4]").setText(bad);
        EXPECT_FALSE(s.project->ApplyAction("OptimizeMixes")) << bad;
        const std::string event = unitsystems::lastEvent(*s.app);
        EXPECT_NE(event.find("Laboratory 28-Day Strength, element 4"), std::string::npos) << event;
        EXPECT_TRUE(texts(*s.project, 29).empty()) << bad;
        EXPECT_EQ(s.project->GetPropValue(36), "True") << bad;
    }
}

TEST(MixEngineActions, ValuesReadTheSameAfterAnyNumberOfUnitSwitches) {
    Study s;
    auto& options = *s.app->Options();
    s.project->SetPropValue(16, "24.13", 1);  // MPa, typed in metric
    s.project->SetPropValue(2, "0.011", 3);   // $/kg
    const std::string strength = s.project->GetPropValue(16, 1);
    const std::string cost = s.project->GetPropValue(2, 3);
    std::string usStrength;
    // Four full rounds show drift that one conversion would hide, as a small rounding error could
    // add up from round to round.
    for (int round = 0; round < 4; ++round) {
        options.SetbMetric(false);
        options.SetbUSCS(true);
        ASSERT_TRUE(s.project->SetUnits());
        // The first US text becomes the reference for the later rounds; 24.13 MPa is about 3499.76
        // psi.
        if (round == 0) usStrength = s.project->GetPropValue(16, 1);
        EXPECT_EQ(s.project->GetPropValue(16, 1), usStrength);
        EXPECT_NEAR(platform::automation::Val(usStrength), 24.13 * unitsystems::kPsiPerMPa, 0.05);
        options.SetbMetric(true);
        options.SetbUSCS(false);
        ASSERT_TRUE(s.project->SetUnits());
        EXPECT_EQ(s.project->GetPropValue(16, 1), strength);
        EXPECT_EQ(s.project->GetPropValue(2, 3), cost);
        ASSERT_TRUE(s.project->ApplyAction("TrialBatches"));
        EXPECT_EQ(s.project->GetPropValue(16, 1), strength);
        EXPECT_EQ(s.project->GetPropValue(2, 3), cost);
    }
    // A value edited in between is converted as usual.
    s.project->SetPropValue(16, "30", 1);
    options.SetbMetric(false);
    options.SetbUSCS(true);
    ASSERT_TRUE(s.project->SetUnits());
    // 30 MPa is about 4351.1 psi. A result near 3499.8 would mean that the earlier US text had
    // been reused in spite of the edit.
    EXPECT_NEAR(platform::automation::Val(s.project->GetPropValue(16, 1)), 30 * unitsystems::kPsiPerMPa, 0.5);
}

}  // namespace
}  // namespace ovvantodom
