// Opening project files and new projects: the installed template and saved sample projects.
#include <chrono>
#include <vector>

#include "DocumentTestSupport.h"
#include "FakeModulusPredictor.h"
#include "model/core/ContainerFile.h"
#include "model/core/clsProjectInfo.h"
#include "testsupport/PeakMemory.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/colWSData.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;

// Each test starts with one new project in a collection of its own. Tests that open several files
// either add further projects or replace both members, so that nothing loaded earlier can satisfy
// a later check.
class OpenProjectTest : public DocumentTest {
protected:
    static void registerPredictor(const std::shared_ptr<int>& calls) { FakeModulusPredictor::registerCounting(calls); }
    void SetUp() override {
        DocumentTest::SetUp();
        loadTemplate();
        projects = Projects::create();
        project = projects->Add();
    }
    // A saved project: the template's strategies 1 and 3 and both comparisons under other keys.
    std::string sampleProject(const std::string& version = {}) const {
        // Edits a copy, so the template that later calls start from keeps all its strategies and
        // keys.
        auto x = templateCopy();
        // EXPECT is used here rather than ASSERT, because the ASSERT macros return without a value
        // and this function returns a string.
        EXPECT_TRUE(x->RemoveNode("/Project/colStrategies/clsStrategy[@Key='KV3ST2']"));
        const auto comparisons = x->SelectNodes("/Project/colComparisons/clsComparison");
        EXPECT_TRUE(comparisons && comparisons->length() == 2);
        // Neither new key is one that opening hands out, so a test that finds COMP1 and COMP2
        // afterwards knows they were assigned during the load. Node lists count from 0, unlike the
        // model's collections.
        x->SetAttribute(comparisons->item(0), "Key", "COMP7");
        x->SetAttribute(comparisons->item(1), "Key", "Mine");
        // With no version given, the file keeps the template's own Version attribute.
        if (!version.empty()) x->SetAttribute(x->SelectNode("/Project"), "Version", version);
        return saveAs(*x, "sample.kv3");
    }
    // Reads the keys by position, from 1 to Count(), so the result also shows the order of the
    // collection and not just its content. It looks at the project member only, not at projects a
    // test adds itself.
    std::vector<std::string> strategyKeys() const {
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= project->colStrategies()->Count(); ++i)
            keys.push_back(project->colStrategies()->Item(Variant(i))->sKey());
        return keys;
    }
    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
};

// Opens the template as a project and follows the object tree down, checking that tables exist at
// the nested levels too and that the load leaves no event and no changed flag behind.
TEST_F(OpenProjectTest, TheInstalledTemplateOpensWithItsStrategiesAndComparisons) {
    // A name set beforehand makes it visible whether opening overwrites it.
    project->setSFile("kept.kv3");
    ASSERT_TRUE(project->OpenFile(kInstalledTemplate.string()));
    EXPECT_EQ(project->sFile(), "kept.kv3");  // not a "kv3" file: the name stays
    EXPECT_EQ(strategyKeys(), (std::vector<std::string>{"KV3ST1", "KV3ST2", "KV3ST3"}));
    EXPECT_EQ(project->colComparisons()->Count(), 2);
    const auto s1 = project->colStrategies()->Item(Variant("KV3ST1"));
    EXPECT_EQ(s1->GetPropValue(iStrategyType).toLong(), EA_CRCP);
    // Every owned object got its table, the developer inputs included.
    for (const auto& child : {s1->child(StrategyChild::Geometry), s1->child(StrategyChild::PCC), s1->devInputs()})
        EXPECT_GT(std::dynamic_pointer_cast<PropertyTableObject>(child)->iNumProperties(), 0);
    // The nested result tables: the evaporation objects and the five CRCP result sets.
    const auto crcp = std::dynamic_pointer_cast<clsAnalysisEACRCP>(s1->analysisEACRCP());
    // The cast gives null for an object of another class, so the test stops here before the
    // pointer is used.
    ASSERT_NE(crcp, nullptr);
    EXPECT_GT(crcp->clsAnalysisEvapObject()->iNumProperties(), 0);
    for (int32_t i = 0; i < 5; ++i) EXPECT_GT(crcp->clsAnalysisEACRCPDataAt(i)->iNumProperties(), 0) << i;
    const auto jpcp = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(
        project->colStrategies()->Item(Variant("KV3ST2"))->analysisEAJPCP());
    ASSERT_NE(jpcp, nullptr);
    EXPECT_GT(jpcp->clsAnalysisEvapObject()->iNumProperties(), 0);
    // The class name in the member table tells which concrete comparison object was created: COMP1
    // has to hold the CRCP kind and COMP2 the JPCP kind.
    EXPECT_EQ(project->colComparisons()->Item(Variant("COMP1"))->clsComparisonCurrent()->memberTable().className(),
              "clsComparisonEACRCP");
    EXPECT_EQ(project->colComparisons()->Item(Variant("COMP2"))->clsComparisonCurrent()->memberTable().className(),
              "clsComparisonEAJPCP");
    // The early-age JPCP comparison object has its table, with the hours in its x data.
    const auto jpcpComparison = std::dynamic_pointer_cast<clsComparisonEAJPCP>(
        project->colComparisons()->Item(Variant("COMP2"))->clsComparisonCurrent());
    ASSERT_NE(jpcpComparison, nullptr);
    EXPECT_EQ(jpcpComparison->GetArrayUDT(2).iNumElements, 73);
    EXPECT_GT(project->clsProjectInfo()->iNumProperties(), 0);
    EXPECT_TRUE(project->bAllowEvents());
    // Filling the tables sets many values, yet a project that has just been opened must not count
    // as changed.
    EXPECT_FALSE(project->bChanged());
    EXPECT_EQ(eventsText(), "");
}

// Numbers of a file that their property may not hold never enter the model: each takes the
// template's default with an event naming the file, the property and the text, and the count
// of replaced values is there for the one message.
TEST_F(OpenProjectTest, HostileNumbersInAFileAreReplacedByTheTemplatesDefaults) {
    // One property to spoil: a label for failure messages, the path of the property below the
    // strategy, and the value the template holds there, which is also the value expected after the
    // replacement.
    struct Kind {
        const char* what;
        std::string property;  // below the strategy of type 3
        const char* templateValue;
    };
    const std::string strategy = "/Project/colStrategies/clsStrategy[@Key='KV3ST2']/";
    // The three cases differ in data type and in whether the property has a range, so a check that
    // handles just one of these combinations does not pass.
    const Kind kinds[] = {
        {"a Single kept as text, with a range", "Class[@sName='clsGeometry']/Property[@iID=2]", "10"},
        {"a Long with a range", "Class[@sName='clsPCC']/Property[@iID=5]", "3"},
        {"a Long without a range", "Class[@sName='clsGeometry']/Property[@iID=10]", "7"},
    };
    // Each text is written to all three properties and has to be refused by each. The list mixes
    // non-finite names, exponents too large for the type, plain text, an empty value, hexadecimal
    // forms, a type suffix and a decimal comma. 2147483648 and -2147483649 lie one step outside a
    // 32-bit integer at either end.
    const char* hostile[] = {"NaN", "nan", "inf", "-Infinity", "1e309", "-1e400", "1e308", "text", "",
                             "&H10", "0x10", "10#", "2147483648", "-2147483649", "1,5"};
    for (const char* text : hostile) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        auto x = templateCopy();
        for (const Kind& k : kinds) {
            auto value = x->SelectNode(strategy + k.property + "/vValue");
            ASSERT_TRUE(value) << k.what;
            // Confirms the starting value first. If the template changed, the defaults 10, 3 and 7
            // compared below would no longer prove anything.
            ASSERT_EQ(value.text(), k.templateValue) << k.what;
            value.setText(text);
        }
        const std::string file = saveAs(*x, "hostile.kv3");
        // The log is emptied and the project replaced in each round, so the three events and the
        // count of three belong to this text alone.
        clearEvents();
        projects = Projects::create();
        project = projects->Add();
        ASSERT_TRUE(project->OpenFile(file)) << eventsText();
        // One replacement for each of the three spoiled properties; opening still succeeds,
        // because a bad number does not reject the file.
        EXPECT_EQ(project->iReplacedValues(), 3);
        ASSERT_EQ(events().size(), 3u) << eventsText();
        for (const auto& e : events()) {
            EXPECT_EQ(e.source, "Project.OpenFile");
            EXPECT_NE(e.description.find(file), std::string::npos) << e.description;
            // The text is searched for together with its quotes, so the empty case looks for two
            // adjacent quotes instead of matching any description.
            EXPECT_NE(e.description.find("\"" + std::string(text) + "\""), std::string::npos) << e.description;
        }
        // Besides the file and the text, the message has to name the class and the property
        // number; the geometry property is reported first.
        EXPECT_NE(events()[0].description.find("Class[@sName='clsGeometry'] property 2 holds"), std::string::npos)
            << events()[0].description;
        const auto s = project->colStrategies()->Item(Variant("KV3ST2"));
        // Fetches a child of the strategy as a property table. It captures s by reference, so it
        // is valid only within this round.
        const auto table = [&](StrategyChild c) { return std::dynamic_pointer_cast<PropertyTableObject>(s->child(c)); };
        EXPECT_EQ(table(StrategyChild::Geometry)->GetPropValue(2).toString(), "10");
        EXPECT_EQ(table(StrategyChild::PCC)->GetPropValue(5).toLong(), 3);
        EXPECT_EQ(table(StrategyChild::Geometry)->GetPropValue(10).toLong(), 7);
    }
    // The template's own values, and a project saved from it, replace nothing.
    clearEvents();
    projects = Projects::create();
    project = projects->Add();
    ASSERT_TRUE(project->OpenFile(sampleProject()));
    EXPECT_EQ(project->iReplacedValues(), 0);
    EXPECT_EQ(eventsText(), "");
}

// A small project file that holds one array of 2,000,000 elements (or a million properties)
// unpacks to far more than any project: it is refused before it is read into a document.
TEST_F(OpenProjectTest, AHugeArrayOrPropertyCountInASmallFileIsRefusedBeforeMemoryGrows) {
    const auto x = templateCopy();
    const std::string xml = x->clsXMLDOM()->document()->node().xml();
    const std::string anchor = "<Property iID=\"1\"";
    // The extra content goes in front of the first property with iID 1, a place where a property
    // element is legal, so the document stays well formed and is not refused for its syntax.
    const std::size_t at = xml.find(anchor);
    ASSERT_NE(at, std::string::npos);
    std::string element;
    // The second member is the opening of the array property. An empty one marks the other case,
    // where whole properties are repeated and no closing tag is needed.
    const std::pair<const char*, std::string> cases[] = {
        {"a 2,000,000-element array", "<Property iID=\"999\"><bIsArray>True</bIsArray>"},
        {"1,000,000 properties", ""},
    };
    for (const auto& [what, head] : cases) {
        std::string bloated = xml.substr(0, at) + head;
        const bool array = !head.empty();
        // An array element takes 30 characters, so 2,000,000 of them add 60,000,000. A repeated
        // property takes 47, so 1,000,000 add 47,000,000. Such repetition packs into a small file.
        for (int i = 0; i < (array ? 2000000 : 1000000); ++i)
            bloated += array ? "<ArrayElement>0</ArrayElement>" : "<Property iID=\"2\"><vValue>0</vValue></Property>";
        if (array) bloated += "</Property>";
        bloated += xml.substr(at);
        ovutillib::clsOVzlib zlib;
        std::string file;
        int32_t zlibResult = 0;
        ASSERT_TRUE(packContainer(bloated, zlib, file, zlibResult, 9)) << what;
        // clear() keeps the capacity, so shrink_to_fit() asks for the memory back before the
        // measurement below begins.
        bloated.clear();
        bloated.shrink_to_fit();
        ovtest::writeFile(path("huge.kv3"), file);
        clearEvents();
        projects = Projects::create();
        project = projects->Add();
        // Measuring starts after the file is built and the project created, so the limits apply to
        // OpenFile and not to the test's own preparation.
        const ovtest::PeakMemory memory;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(project->OpenFile(path("huge.kv3"))) << what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << what;
        // 200 << 20 is 209,715,200 bytes. Together with the limit of one second it shows that the
        // refusal comes early, and not after a full document was built.
        EXPECT_LT(memory.growthBytes(), 200 << 20) << what;
        ASSERT_FALSE(events().empty()) << what;
        // The reason is checked as well, since a refusal on other grounds would also return false.
        EXPECT_NE(eventsText().find("does not fit a stream of"), std::string::npos) << eventsText();
    }
}

// Strategies and comparisons are treated differently on loading: the strategy keys keep their gap,
// KV3ST1 then KV3ST3, while the comparison keys COMP7 and Mine become COMP1 and COMP2.
TEST_F(OpenProjectTest, ASavedProjectKeepsStrategyKeysInFileOrderAndRenumbersComparisons) {
    const std::string file = sampleProject();
    ASSERT_TRUE(project->OpenFile(file));
    EXPECT_EQ(strategyKeys(), (std::vector<std::string>{"KV3ST1", "KV3ST3"}));
    // Position 2 holds KV3ST3 because KV3ST2 is not in the file; a position and the number in a
    // key need not agree.
    EXPECT_EQ(project->colStrategies()->Item(Variant(2))->GetPropValue(iStrategyType).toLong(), LT_JPCP);
    EXPECT_TRUE(project->colComparisons()->Exists("COMP1"));
    EXPECT_TRUE(project->colComparisons()->Exists("COMP2"));
    // Unlike the template, a .kv3 file hands its name and folder to the project.
    EXPECT_EQ(project->sFile(), file);
    EXPECT_EQ(project->sPath(), sharedState().fileLibrary().GetPath(file));
    EXPECT_FALSE(project->bChanged());
    EXPECT_TRUE(project->bAllowEvents());
}

TEST_F(OpenProjectTest, VersionsAndFileKinds) {
    // A newer document is read as it is.
    EXPECT_TRUE(project->OpenFile(sampleProject("9.999")));
    // No event means that the higher version number was neither converted nor reported.
    EXPECT_EQ(eventsText(), "");
    // A document that cannot be upgraded is not read.
    auto x = templateCopy();
    // Without the Version attribute the conversion has nothing to start from, so it logs one event
    // and OpenFile returns false.
    x->SelectNode("/Project").attributes().removeNamedItem("Version");
    // A separate project is used, because the first one already holds strategies and the count of
    // 0 below would fail.
    auto unversioned = projects->Add();
    EXPECT_FALSE(unversioned->OpenFile(saveAs(*x, "unversioned.kv3")));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mod_Convert30File.Convert30File");
    EXPECT_EQ(unversioned->colStrategies()->Count(), 0);
    // A load that fails must also leave events allowed, or the project would stay silent
    // afterwards.
    EXPECT_TRUE(unversioned->bAllowEvents());
    // The conversion's event is removed so that the next check sees only what the missing file
    // causes.
    clearEvents();
    // A missing file: False, nothing logged.
    auto missing = projects->Add();
    EXPECT_FALSE(missing->OpenFile(path("none.kv3")));
    EXPECT_EQ(eventsText(), "");
    // An older text file that ends early: the import's event, and the name is not taken.
    auto import = projects->Add();
    const std::string broken = write("old.kvo", "anything");
    EXPECT_FALSE(import->OpenFile(broken));
    ASSERT_FALSE(events().empty());
    // The last entry is compared, since the import may log others before it. Its source carries
    // the file name after the fixed part.
    EXPECT_EQ(events().back().source, "ImportKV24File - " + broken);
    EXPECT_EQ(import->sFile(), "");
    EXPECT_TRUE(import->bAllowEvents());
}

TEST_F(OpenProjectTest, AnOlderProjectIsUpgradedInMemoryAndLoaded) {
    auto old = std::make_shared<ovdatlib::clsXMLFunctions>();
    Variant source((std::filesystem::path(KV3_MODEL_FIXTURES) / "project-1000.xml").string());
    ASSERT_TRUE(old->LoadXMLData(source));
    const std::string file = saveAs(*old, "old.kv3");
    // Keeps the bytes as they are on disk, to compare them after the upgrade.
    const std::string before = ovtest::readFile(file);
    ASSERT_TRUE(project->OpenFile(file)) << eventsText();
    EXPECT_EQ(strategyKeys(), (std::vector<std::string>{"KV3ST1", "KV3ST2", "KV3ST3"}));
    // Looks up one child table by strategy key. It goes through the project member on each call,
    // so it reads what was loaded last.
    const auto table = [&](const char* key, StrategyChild which) {
        return std::dynamic_pointer_cast<PropertyTableObject>(
            project->colStrategies()->Item(Variant(key))->child(which));
    };
    // The values read here are spread over three strategies, several child tables and the project
    // information, so an upgrade that skips one of these places is noticed.
    EXPECT_EQ(table("KV3ST3", StrategyChild::StrategyInfo)->GetPropValue(sInitialIRI).toString(), "63");
    EXPECT_TRUE(table("KV3ST3", StrategyChild::StrategyInfo)->GetPropValue(bBuiltInCurlingSwitch).toBoolean());
    EXPECT_EQ(table("KV3ST2", StrategyChild::PCC)->GetPropValue(iAggType).toLong(), 3);
    EXPECT_EQ(table("KV3ST1", StrategyChild::Geometry)->GetPropValue(sCrackWidthMax).toString(), "0.04");
    EXPECT_EQ(table("KV3ST2", StrategyChild::DevInputs)->GetPropValue(6).toString(), "0.1");
    EXPECT_EQ(project->clsProjectInfo()->GetPropValue(sProjectName).toString(), "Route 9 widening");
    EXPECT_EQ(eventsText(), "");
    // The file itself stays as it was until the project is saved.
    EXPECT_EQ(ovtest::readFile(file), before);
    // An upgrade during opening does not count as an edit, so the project remains unchanged from
    // the user's side.
    EXPECT_FALSE(project->bChanged());
}

TEST_F(OpenProjectTest, OlderTextFilesAreImportedIntoOneEarlyAgeJPCPStrategy) {
    // The importer's modulus prediction reaches the engine bridge, counted here.
    auto predictions = std::make_shared<int>(0);
    registerPredictor(predictions);
    for (const char* name : {"sample24.kvo", "sample25.k25"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path fixture = std::filesystem::path(KV3_MODEL_FIXTURES) / name;
        // The fixture is copied into the test's folder under the name Old with its own extension,
        // giving Old.kvo and Old.k25, so the fixture itself is never opened by the project.
        const std::string file = path(std::string("Old") + fixture.extension().string());
        std::filesystem::copy_file(fixture, file, std::filesystem::copy_options::overwrite_existing);
        auto imported = projects->Add();
        ASSERT_TRUE(imported->OpenFile(file)) << eventsText();
        // Both formats have to end in the same model: a single strategy, the same project name and
        // the same engineer.
        ASSERT_EQ(imported->colStrategies()->Count(), 1);
        const auto s = imported->colStrategies()->Item(Variant(int32_t{1}));
        EXPECT_EQ(s->GetPropValue(iStrategyType).toLong(), EA_JPCP);
        EXPECT_EQ(imported->clsProjectInfo()->GetPropValue(iProjectType).toLong(), JPCP);
        EXPECT_EQ(imported->clsProjectInfo()->GetPropValue(sProjectName).toString(), "I-35 overlay");
        EXPECT_EQ(std::dynamic_pointer_cast<PropertyTableObject>(s->child(StrategyChild::StrategyInfo))
                      ->GetPropValue(sEngineerName)
                      .toString(),
                  "Smith, J.");
        EXPECT_EQ(imported->sFile(), "");  // not a project file of this version
        // Events have to be allowed again on the project and on the strategy the import created;
        // each has its own switch.
        EXPECT_TRUE(imported->bAllowEvents());
        EXPECT_TRUE(s->bAllowEvents());
        EXPECT_FALSE(imported->bChanged());
        EXPECT_EQ(eventsText(), "");
    }
}

// The second argument of OpenFile decides whether the project takes over the file's name and
// folder. With false the data is loaded all the same, which the two strategies at the end confirm.
TEST_F(OpenProjectTest, WithoutSetFileTheNameAndFolderStay) {
    project->setSFile("a.kv3");
    project->setSPath("/somewhere/");
    ASSERT_TRUE(project->OpenFile(sampleProject(), Variant(false)));
    EXPECT_EQ(project->sFile(), "a.kv3");
    EXPECT_EQ(project->sPath(), "/somewhere/");
    EXPECT_EQ(project->colStrategies()->Count(), 2);
}

TEST_F(OpenProjectTest, ANewProjectWithoutDefaultDataHasDefinitionsButNoValues) {
    project->LoadProjectData(false);
    const auto info = project->clsProjectInfo();
    // iProjectType is the highest number read from this table below, so the table must have at
    // least that many properties.
    ASSERT_GE(info->iNumProperties(), iProjectType);
    EXPECT_EQ(info->GetPropUDT(sProjectName).iDataType, 8);  // a String, with its definition
    // The value is an empty Variant, which is not the same as a String of length 0: the definition
    // is there but nothing was assigned.
    EXPECT_TRUE(info->GetPropValue(sProjectName).isEmpty());
    EXPECT_TRUE(info->GetPropValue(iProjectType).isEmpty());
    EXPECT_GT(project->clsProjectEnv()->iNumProperties(), 0);
    EXPECT_TRUE(project->clsProjectEnv()->GetPropValue(1).isEmpty());
    auto withDefaults = projects->Add();
    withDefaults->LoadProjectData(true);
    // The counterpart: with default data the same property does hold a value, so the empty result
    // above comes from the argument.
    EXPECT_FALSE(withDefaults->clsProjectInfo()->GetPropValue(iProjectType).isEmpty());
    EXPECT_EQ(eventsText(), "");
}

// Removing a strategy has to reach the comparisons that refer to it, both as the base strategy and
// in the list of selected ones.
TEST_F(OpenProjectTest, RemovingABaseStrategyClearsTheComparisonAndMarksTheProject) {
    ASSERT_TRUE(project->OpenFile(sampleProject()));
    const auto comparison = project->colComparisons()->Item(Variant("COMP1"));
    comparison->SetPropValue(compBaseStrategyKey, Variant(std::string("KV3ST1")));
    comparison->AddStrategy("KV3ST1");
    comparison->AddStrategy("KV3ST3");
    // A comparison that has no table yet is passed over.
    ASSERT_NE(project->colComparisons()->Add(), nullptr);
    // The preparation above edits comparisons and may mark the project, so the flag is cleared to
    // make Remove the only possible cause of the final true.
    project->setBChanged(false);
    project->colStrategies()->Remove(Variant("KV3ST1"));
    EXPECT_EQ(comparison->GetPropValue(compBaseStrategyKey).toString(), "");
    // Two strategies were selected. With KV3ST1 gone the list closes up, so KV3ST3 moves to
    // element 0; these elements count from 0.
    EXPECT_EQ(comparison->GetArrayUDT(compSelectedStrategies).iNumElements, 1);
    EXPECT_EQ(comparison->GetPropValue(compSelectedStrategies, 0).toString(), "KV3ST3");
    EXPECT_TRUE(project->bChanged());
}

TEST_F(OpenProjectTest, ARunningAnalysisLeavesTheChangedFlagAlone) {
    ASSERT_TRUE(project->OpenFile(sampleProject()));
    // Collects the names of the events the project raises, to show how often the flag is announced
    // as well as its final state.
    std::vector<std::string> raised;
    auto sink = project->DataChange.connect(
        [&](const std::string& name, const Variant&, const Variant&) { raised.push_back(name); });
    // While the analysis runs, the new value neither sets the flag nor raises an event; the same
    // kind of edit after it ends does both.
    project->setBRunning(true);
    project->clsProjectInfo()->SetPropValue(sProjectName, Variant(std::string("Changed while running")));
    EXPECT_FALSE(project->bChanged());
    project->setBRunning(false);
    project->clsProjectInfo()->SetPropValue(sProjectName, Variant(std::string("Changed")));
    EXPECT_TRUE(project->bChanged());
    // Exactly one entry: the edit made while running adds none, and the later one announces the
    // flag turning from false to true.
    EXPECT_EQ(raised, std::vector<std::string>{"bChanged"});
}

TEST_F(OpenProjectTest, TheUnitSystemReachesTheEnvironmentAndEveryStrategy) {
    ASSERT_TRUE(project->OpenFile(sampleProject()));
    EXPECT_TRUE(project->SetUnitSystem(true));
    // Checks that each property with units uses its metric default and returns how many there
    // were. The callers require more than 0, because a table without such properties would
    // otherwise pass without testing anything.
    const auto inMetric = [](const PropertyTableObject& t) {
        int32_t withUnits = 0;
        // Property numbers start at 1 and run up to iNumProperties().
        for (int32_t id = 1; id <= t.iNumProperties(); ++id) {
            const tProperty p = t.GetPropUDT(id);
            if (!p.bHasUnits) continue;
            ++withUnits;
            EXPECT_EQ(p.iUnit, p.iDefaultUnitMetric) << t.memberTable().className() << " " << id;
        }
        return withUnits;
    };
    EXPECT_GT(inMetric(*project->clsProjectEnv()), 0);
    for (int32_t i = 1; i <= project->colStrategies()->Count(); ++i)
        EXPECT_GT(inMetric(*project->colStrategies()->Item(Variant(i))->geometry()), 0);
}

TEST_F(OpenProjectTest, AReopenedCRCPProjectHasItsStationsLoadedAndItsDailyTables) {
    // A saved CRCP project of the sample station the template names.
    auto x = templateCopy();
    auto type = x->SelectNode("/Project/Class[@sName='clsProjectInfo']/Property[@iID='7']/vValue");
    ASSERT_TRUE(type);
    // Changing the stored project type before opening makes the environment load as a CRCP
    // project, which bJPCPProject() confirms below.
    type.setText("1");
    ASSERT_TRUE(project->OpenFile(saveAs(*x, "crcp.kv3")));
    const auto env = std::dynamic_pointer_cast<clsProjectEnv>(project->clsProjectEnv());
    ASSERT_NE(env, nullptr);
    EXPECT_FALSE(env->bJPCPProject());
    ASSERT_EQ(env->colWeatherStations()->Count(), 1);
    const std::string id = env->colWeatherStations()->Item(Variant(1))->sStationID();
    // Station data lives in the shared state and not in the project. Its key is the station number
    // with WSDAT in front.
    const auto entry = sharedState().wsData->Item(Variant("WSDAT" + id));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->bSelected());
    EXPECT_TRUE(entry->bDataLoaded());
    const auto highs = env->DailyMaxTemps();
    const auto lows = env->DailyMinTemps();
    // A table that was never filled could pass the comparison with the lows by holding zeros, so a
    // value other than 0 is required first.
    EXPECT_NE(highs[180], 0.0f);
    EXPECT_GE(highs[180], lows[180]);
    EXPECT_GT(highs[180], highs[10]);  // July is warmer than January
    EXPECT_EQ(eventsText(), "");

    // A project opened without default stations has none (a new project without default data).
    auto bare = projects->Add();
    bare->LoadProjectData(false);
    // Shows that the station found above came with the opened file and is not there in each new
    // project.
    EXPECT_EQ(std::dynamic_pointer_cast<clsProjectEnv>(bare->clsProjectEnv())->colWeatherStations()->Count(), 0);
}

}  // namespace
}  // namespace kv3dom::testing
