// Saving projects: what the file holds, what a reopened project holds, the report document's
// extras, failures that must not count as a save, and a save that is killed half-way.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <vector>

#include "SaveTestSupport.h"
#include "platform/system/StagingFolder.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisEvap.h"
#include "model/results/ResultSupport.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/colWeatherStations.h"
#include "model/inputs/clsWeatherStation.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;
using platform::xml::Node;

class SaveProjectTest : public SaveTest {};

TEST_F(SaveProjectTest, TheFileHoldsExactlyTheProjectsStrategiesAndComparisonsUnderTheirKeys) {
    newProject();
    const std::string a = project->CreateNewStrategy(true, EA_JPCP);
    const std::string b = project->CreateNewStrategy(true, LT_JPCP);
    const std::string c = project->CreateNewComparison(EA_JPCP);
    EXPECT_EQ((std::vector<std::string>{a, b, c}), (std::vector<std::string>{"KV3ST1", "KV3ST2", "COMP1"}));
    project->colStrategies()->Item(Variant(a))->SetPropValue(sTitle, Variant(std::string("Mine")));
    const std::string file = path("two.kv3");
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    EXPECT_FALSE(project->bChanged());
    const auto x = opened(file);
    EXPECT_EQ(keysOf(*x, "/Project/colStrategies/clsStrategy"), (std::vector<std::string>{"KV3ST1", "KV3ST2"}));
    EXPECT_EQ(keysOf(*x, "/Project/colComparisons/clsComparison"), (std::vector<std::string>{"COMP1"}));
    EXPECT_EQ(x->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST1']/Property[@iID=1]/vValue").text(),
              "Mine");
    EXPECT_EQ(x->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST2']/Property[@iID=3]/vValue").text(), "5");
    EXPECT_EQ(x->SelectNode("/Project/colComparisons/clsComparison/Property[@iID=1]/vValue").text(),
              "New Comparison 1");
    EXPECT_EQ(eventsText(), "");
}

TEST_F(SaveProjectTest, AStrategyOrComparisonWithoutATemplateElementStopsTheSaveBeforeTheFileIsTouched) {
    // A strategy of a type the template does not hold (a newer or damaged file), and a
    // comparison likewise: the file keeps all of them rather than losing one.
    for (const bool comparison : {false, true}) {
        clearEvents();
        newProject();
        project->CreateNewStrategy(true, EA_JPCP);
        const std::string file = path(comparison ? "comparison.kv3" : "orphan.kv3");
        ASSERT_TRUE(project->SaveFile(file)) << eventsText();
        const ovtest::FileState before = ovtest::fileState(file);
        if (comparison) {
            const auto c = project->colComparisons()->Item(Variant(project->CreateNewComparison(EA_JPCP)));
            c->SetPropValue(compTitle, Variant(std::string("Newer")));
            c->SetPropValue(compStrategyType, Variant(int32_t{99}));
        } else {
            const auto orphan = project->colStrategies()->Item(Variant(project->CreateNewStrategy(true, EA_JPCP)));
            orphan->SetPropValue(sTitle, Variant(std::string("Bonded")));
            orphan->SetPropValue(iStrategyType, Variant(int32_t{99}));
        }
        project->setBChanged(true);
        EXPECT_FALSE(project->SaveFile(file));
        EXPECT_TRUE(project->bChanged());
        EXPECT_TRUE(ovtest::fileState(file) == before) << "the file changed";
        const std::string named = comparison ? "comparison \"Newer\" (COMP1)" : "strategy \"Bonded\" (KV3ST2)";
        ASSERT_EQ(events().size(), 1u) << eventsText();
        EXPECT_NE(events()[0].description.find(named), std::string::npos) << eventsText();
        EXPECT_NE(project->sSaveFailure().find(named), std::string::npos) << project->sSaveFailure();
        EXPECT_NE(project->sSaveFailure().find("type 99"), std::string::npos) << project->sSaveFailure();
        // What the open tells the user about, and what it leaves when the user agrees.
        ASSERT_EQ(project->ItemsOfUnknownType().size(), 1u);
        EXPECT_NE(project->ItemsOfUnknownType()[0].find(named + " of the unknown type 99"), std::string::npos)
            << project->ItemsOfUnknownType()[0];
        project->setSFile(file);
        project->RemoveItemsOfUnknownType();
        EXPECT_TRUE(project->ItemsOfUnknownType().empty());
        EXPECT_EQ(project->sFile(), "");
        EXPECT_TRUE(project->bChanged());
        EXPECT_EQ(project->colStrategies()->Count(), 1);
        EXPECT_EQ(project->colComparisons()->Count(), 0);
        projects = Projects::create();
        project = projects->Add();
    }
}

TEST_F(SaveProjectTest, StationsAreWrittenOnePerStationAndNoneOfTheTemplates) {
    newProject();
    const auto stations = environment()->colWeatherStations();
    while (stations->Count() > 0) stations->Remove(Variant(1));
    // None: the collection element is written empty and reads back empty.
    const std::string empty = path("none.kv3");
    ASSERT_TRUE(project->SaveFile(empty)) << eventsText();
    EXPECT_TRUE(keysOf(*opened(empty), "//colWeatherStations/*").empty());
    EXPECT_EQ(stationIds(*reopen(empty)), std::vector<std::string>{});
    for (const char* id : {"00111", "00222", "00333"}) {
        const auto s = stations->Add("WS" + std::string(id));
        s->setSStationID(id);
        s->setSDescription(std::string("Station ") + id);
        s->setXWeight(0.25f);
    }
    const std::string three = path("three.kv3");
    ASSERT_TRUE(project->SaveFile(three)) << eventsText();
    EXPECT_EQ(keysOf(*opened(three), "//colWeatherStations/clsWeatherStation"),
              (std::vector<std::string>{"WS00111", "WS00222", "WS00333"}));
    const auto back = reopen(three);
    EXPECT_EQ(stationIds(*back), (std::vector<std::string>{"00111", "00222", "00333"}));
    const auto second =
        std::dynamic_pointer_cast<clsProjectEnv>(back->clsProjectEnv())->colWeatherStations()->Item(Variant(2));
    EXPECT_EQ(second->sDescription(), "Station 00222");
    EXPECT_FLOAT_EQ(second->xWeight(), 0.25f);
}

TEST_F(SaveProjectTest, AValueThatCannotBeWrittenLeavesTheOldFileAsItWas) {
    newProject();
    const std::string file = path("partial.kv3");
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    const ovtest::FileState before = ovtest::fileState(file);
    // The writer of the project name fails half-way: the template's element has lost its vValue.
    auto name = sharedState().xmlTemplate->SelectNode("/Project/Class[@sName='clsProjectInfo']/Property[@iID=1]");
    ASSERT_TRUE(name);
    name.removeChild(name.selectSingleNode("vValue"));
    project->setBChanged(true);
    EXPECT_FALSE(project->SaveFile(file));
    EXPECT_TRUE(ovtest::fileState(file) == before) << "the file changed";
    EXPECT_TRUE(project->bChanged());
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events()[0].source, "Project.WriteProperties");
    EXPECT_FALSE(project->sSaveFailure().empty());
    // A new file is not made either.
    EXPECT_FALSE(project->SaveFile(path("new.kv3")));
    EXPECT_FALSE(std::filesystem::exists(path("new.kv3")));
}

TEST_F(SaveProjectTest, ANewNameIsTakenBeforeTheSaveWhateverItsOutcome) {
    newProject();
    project->setSFile(path("old.kv3"));
    project->setSPath(path(""));
    // A folder that does not exist: the save fails, the name is taken.
    const std::string lost = (dir_ / "missing" / "new.kv3").string();
    EXPECT_FALSE(project->SaveFile(lost));
    EXPECT_EQ(project->sFile(), lost);
    EXPECT_EQ(project->sPath(), (dir_ / "missing").string() + "/");
    // Without bSetFile the name stays; an empty name saves to sFile.
    project->setSFile(path("mine.kv3"));
    ASSERT_TRUE(project->SaveFile(path("copy.kv3"), false)) << eventsText();
    EXPECT_EQ(project->sFile(), path("mine.kv3"));
    ASSERT_TRUE(project->SaveFile()) << eventsText();
    EXPECT_TRUE(std::filesystem::exists(path("mine.kv3")));
    // Late bound, with the arguments left out.
    ASSERT_TRUE(project->invoke("SaveFile", platform::automation::CallKind::Method).toBoolean());
}

TEST_F(SaveProjectTest, AReadOnlyFileIsReplacedAndOneThatCannotBeReplacedStays) {
    newProject();
    const std::string file = path("locked.kv3");
    write("locked.kv3", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    EXPECT_TRUE(opened(file)->SelectNode("/Project"));
    // A folder stands where the file should go: nothing can replace it.
    const std::string folder = path("folder.kv3");
    std::filesystem::create_directory(folder);
    write("folder.kv3/inside", "kept");
    project->setBChanged(true);
    EXPECT_FALSE(project->SaveFile(folder));
    EXPECT_TRUE(project->bChanged());
    EXPECT_EQ(read(folder + "/inside"), "kept");
}

// Below the project's save, a compressed save keeps a read-only file as it is (content, file
// and mode) and fails with its event; the project's save takes the read-only mark away first.
TEST_F(SaveProjectTest, ACompressedSaveKeepsAReadOnlyFile) {
    const std::string file = path("kept.kv3");
    write("kept.kv3", "the user's own");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const auto x = opened(kInstalledTemplate.string());
    clearEvents();
    EXPECT_FALSE(SaveXMLCompressed(*x, file));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mo_XML.SaveXMLCompressed");
    EXPECT_EQ(events()[0].number, 75);  // Path/File access error
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(read(file), "the user's own");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_FALSE(platform::system::isReplacementName(e.path().filename().string(), "kept.kv3")) << e.path();
}

TEST_F(SaveProjectTest, EveryTemplateTypeOpensAgainEqual) {
    // The installed template holds a strategy of each template type and both comparisons.
    ASSERT_TRUE(project->OpenFile(kInstalledTemplate.string()));
    // Values away from the template's, a result series and an analysed strategy among them.
    const auto s1 = project->colStrategies()->Item(Variant("KV3ST1"));
    s1->geometry()->SetPropValue(1, Variant(std::string("11.5")));
    const auto s2 = project->colStrategies()->Item(Variant("KV3ST2"));
    ASSERT_EQ(project->RunAnalysis("KV3ST2", true), 1);
    const auto evap = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(s2->analysisEAJPCP())->clsAnalysisEvapObject();
    evap->InitializeProperties(1, 3);
    Variant hours = results::singleVector({0.0f, 0.5f, 1.0f});
    evap->SetPropArray(evapXData, hours);
    project->colComparisons()->Item(Variant(2))->SetPropValue(1, Variant(std::string("Which is best")));
    project->clsProjectInfo()->SetPropValue(sProjectName, Variant(std::string("Route 9")));
    const std::vector<std::string> before = projectText(*project);
    EXPECT_GT(before.size(), 500u);  // every table of every object is compared
    const std::string file = path("all.kv3");
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    const auto back = reopen(file);
    EXPECT_EQ(projectText(*back), before);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(SaveProjectTest, AReportSaveAddsClockTimesAndDropsDeveloperInputsOfAReleasedBuild) {
    newProject();
    const std::string key = project->CreateNewStrategy(true, EA_JPCP);
    const auto s = project->colStrategies()->Item(Variant(key));
    std::dynamic_pointer_cast<PropertyTableObject>(s->eaEnvironment())->SetPropValue(iConstructionTime, Variant(14));
    const auto evap = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(s->analysisEAJPCP())->clsAnalysisEvapObject();
    evap->InitializeProperties(1, 3);
    Variant hours = results::singleVector({0.0f, 0.5f, 1.0f});
    evap->SetPropArray(evapXData, hours);
    project->setBChanged(true);
    sharedState().bReleaseBuild = true;
    const std::string report = path("Report.xml");
    ASSERT_TRUE(project->SaveFile(report, false, true)) << eventsText();
    EXPECT_TRUE(project->bChanged());  // a report save never clears it
    EXPECT_EQ(project->sFile(), "");
    const auto x = opened(report);
    std::vector<std::string> times;
    const auto elements =
        x->SelectNodes("//Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']/sTime/ArrayElement");
    ASSERT_TRUE(elements);
    for (const Node& n : *elements) times.push_back(n.text());
    EXPECT_EQ(times, (std::vector<std::string>{"2:00 PM", "2:30 PM", "3:00 PM"}));
    EXPECT_FALSE(x->SelectNode("//clsStrategy/Class[@sName='clsDevInputs']"));
    // A project save of a released build keeps them, and has no clock times.
    const std::string file = path("released.kv3");
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    const auto saved = opened(file);
    EXPECT_TRUE(saved->SelectNode("//clsStrategy/Class[@sName='clsDevInputs']"));
    EXPECT_FALSE(saved->SelectNode("//sTime"));
    // A developer build's report keeps them too.
    sharedState().bReleaseBuild = false;
    ASSERT_TRUE(project->SaveFile(report, false, true)) << eventsText();
    EXPECT_TRUE(opened(report)->SelectNode("//clsStrategy/Class[@sName='clsDevInputs']"));
}

TEST_F(SaveProjectTest, ASaveKilledHalfWayLeavesTheOldFileReadable) {
    newProject();
    for (int i = 0; i < 3; ++i) project->CreateNewStrategy(true, EA_JPCP);
    const std::string file = path("killed.kv3");
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    const auto old = read(file);
    project->clsProjectInfo()->SetPropValue(sProjectName, Variant(std::string("The new one")));
    // A child process saves over and over and is killed at some point of a save.
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) project->SaveFile(file);
        }
        ::usleep(static_cast<useconds_t>(20000 + 37000 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string name =
            opened(file)->SelectNode("/Project/Class[@sName='clsProjectInfo']/Property[@iID=1]/vValue").text();
        EXPECT_TRUE(name == "The new one" || read(file) == old) << round;
    }
    // The next save leaves no temporary file behind.
    ASSERT_TRUE(project->SaveFile(file)) << eventsText();
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_FALSE(platform::system::isReplacementName(e.path().filename().string(), "killed.kv3")) << e.path();
}

// Saves killed at any point, a hundred times, and one start afterwards: no staging copy of the
// project and no temporary file of its saves remains, and every file is whole. Each round saves a
// file of its own name: a later save of one name clears what an earlier one left beside it, so
// with one name only the start's removal would go untested.
TEST_F(SaveProjectTest, AStartRemovesWhatKilledSavesLeft) {
    newProject();
    constexpr int kRounds = 100;
    const auto nameOf = [](int round) { return "often" + std::to_string(round) + ".kv3"; };
    for (int round = 0; round < kRounds; ++round) ASSERT_TRUE(project->SaveFile(path(nameOf(round)))) << eventsText();
    const std::string local = sharedState().sLocalAppDataPath();
    std::mt19937 random(2026);
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) project->SaveFile(path(nameOf(round)));
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    platform::system::removeAbandonedStaging(local);  // what the program's start does
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".kv3.tmp"), std::string::npos) << e.path();
    // Only this process's own staging folder remains, and no copy of a project is in it.
    for (const auto& e : std::filesystem::directory_iterator(local)) {
        if (!e.is_directory() || e.path().filename().string().rfind("staging.", 0) != 0) continue;
        EXPECT_EQ(e.path().string() + "/", platform::system::stagingFolder(local)) << e.path();
        for (const auto& inside : std::filesystem::directory_iterator(e.path()))
            EXPECT_EQ(inside.path().filename().string().find("often"), std::string::npos) << inside.path();
    }
    ovutillib::clsOVzlib zlib;
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(ovutillib::readContainer(path(nameOf(round)), zlib).status, ovutillib::ContainerStatus::Ok) << round;
    EXPECT_TRUE(opened(path(nameOf(kRounds - 1)))->SelectNode("/Project"));
}

}  // namespace
}  // namespace kv3dom::testing
