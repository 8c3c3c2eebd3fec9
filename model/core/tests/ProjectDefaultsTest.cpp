// New strategies and comparisons from the template, copies of strategies, and the user's own
// defaults: made, failing without harm, brought back, and kept across a restart.
#include <filesystem>
#include <optional>
#include <tuple>

#include "SaveTestSupport.h"
#include "model/core/ConstructionDay.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategyInfo.h"
#include "platform/automation/OleDate.h"
#include "testsupport/TestSupport.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;

// Starts each test with a new project on the installed template and a user's folder of its own.
// The static helpers read the shared template's XML directly, not through a strategy, so a test
// can tell whether the template, a strategy or the saved file has changed.
class ProjectDefaultsTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The installed template lives in the program folder; the user's in the test's folder.
        sharedState().setPathApp(kProgramFolder.string());
        newProject();
    }
    // Looks in whatever project the member holds at the moment, so it also serves the test that
    // puts another project there.
    std::shared_ptr<clsStrategy> strategy(const std::string& key) const {
        return project->colStrategies()->Item(Variant(key));
    }
    static std::string title(const std::shared_ptr<clsStrategy>& s) { return s->GetPropValue(sTitle).toString(); }
    // The template's strategy element of a type, as text.
    static std::string templateElement(int32_t type) {
        const auto e = sharedState().xmlTemplate->SelectNode("Project/colStrategies/" + templateStrategyPath(type));
        // An element that is not there gives an empty text, so comparing the text before and after
        // also notices one that has vanished.
        return e ? e.xml() : std::string();
    }
    // Shows whether an element was replaced or merely added: the template has three strategies and
    // must keep three.
    static int32_t templateStrategyCount() {
        return sharedState().xmlTemplate->SelectNodes("Project/colStrategies/clsStrategy")->length();
    }
    // A geometry value of the type's template element (slab thickness, id 1).
    static std::string templateThickness(int32_t type) {
        return sharedState()
            .xmlTemplate
            ->SelectNode("Project/colStrategies/" + templateStrategyPath(type) +
                         "/Class[@sName='clsGeometry']/Property[@iID=1]/vValue")
            .text();
    }
    // The file is not there until defaults are saved, so its presence is itself a sign of a save.
    std::string localDefaults() const { return path("default.xml"); }
};

TEST_F(ProjectDefaultsTest, NewStrategiesAreCountedPerGroupAndPerProject) {
    std::vector<std::string> titles;
    // The long-term strategy comes last but is titled 1 again, because titles are counted
    // separately for the early-age and the long-term group.
    for (int32_t type : {EA_JPCP, EA_JPCP, EA_JPCP, LT_JPCP})
        titles.push_back(title(strategy(project->CreateNewStrategy(true, type))));
    EXPECT_EQ(titles,
              (std::vector<std::string>{"New Strategy 1", "New Strategy 2", "New Strategy 3", "New Strategy 1"}));
    // Keys are numbered through the whole project, unlike titles: the fourth strategy made is
    // KV3ST4 although its title ends in 1.
    const auto s = strategy("KV3ST4");
    EXPECT_EQ(s->GetPropValue(iStrategyType).toLong(), LT_JPCP);
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusNew);
    EXPECT_TRUE(project->colStrategies()->bAllowEvents());
    // Both early-age types share one count, so the first CRCP strategy follows the three JPCP ones
    // as number 4.
    EXPECT_EQ(title(strategy(project->CreateNewStrategy(true, EA_CRCP))), "New Strategy 4");
    // Comparisons have a count of their own, which starts at 1 despite the strategies already made
    // and runs on across the two early-age types.
    EXPECT_EQ(
        project->colComparisons()->Item(Variant(project->CreateNewComparison(EA_JPCP)))->GetPropValue(1).toString(),
        "New Comparison 1");
    EXPECT_EQ(
        project->colComparisons()->Item(Variant(project->CreateNewComparison(EA_CRCP)))->GetPropValue(1).toString(),
        "New Comparison 2");
    // A new project starts counting again.
    auto other = projects->Add();
    other->LoadProjectData(true);
    EXPECT_EQ(
        other->colStrategies()->Item(Variant(other->CreateNewStrategy(true, EA_JPCP)))->GetPropValue(sTitle).toString(),
        "New Strategy 1");
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ProjectDefaultsTest, AStrategyThatFailsHalfWayLeavesTheListsEventsOn) {
    // Without the unit library the new early-age strategy's hourly values cannot be converted.
    sharedState().unitLibrary.setPath(path("no-such-library.so"));
    // The exception must reach the caller, but only after the list's events have been switched on
    // again; otherwise the project would stay silent from here on.
    EXPECT_ANY_THROW(project->CreateNewStrategy(true, EA_JPCP));
    // The real library comes back before the second strategy, which has to succeed.
    sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    EXPECT_TRUE(project->colStrategies()->bAllowEvents());
    // The list and the strategies in it report their changes again.
    int changes = 0;
    // The counter is declared before the sink and therefore outlives it; the handler holds it by
    // reference.
    auto sink =
        project->colStrategies()->DataChange.connect([&](int32_t, const Variant&, const Variant&) { ++changes; });
    const auto s = strategy(project->CreateNewStrategy(true, EA_JPCP));
    s->SetPropValue(iStatus, Variant(int32_t{StatusValidated}));
    EXPECT_GT(changes, 0);
    // The list counts from 1. Each strategy's own switch is checked as well, since the list's
    // switch alone does not show that they report their changes.
    for (int32_t i = 1; i <= project->colStrategies()->Count(); ++i)
        EXPECT_TRUE(project->colStrategies()->Item(Variant(i))->bAllowEvents()) << i;
}

TEST_F(ProjectDefaultsTest, ANewEarlyAgeStrategyStartsTodayAndACRCPOneMovesItsMinimumTemperatureDate) {
    // As a user has it: no day named in place of the clock's.
    ovtest::ScopedEnv env;
    // A day named in this variable would be taken in place of today, and the test would then
    // compare the wrong dates.
    env.unset(kConstructionDateVariable);
    // The time of day is cut off, because the construction date is a whole day and is compared
    // exactly.
    const auto today = [] { return platform::automation::DatePart(platform::automation::Now()); };
    const double before = today();
    const auto jpcp = std::dynamic_pointer_cast<clsEAEnvironment>(
        strategy(project->CreateNewStrategy(true, EA_JPCP))->eaEnvironment());
    const auto crcp = std::dynamic_pointer_cast<clsEAEnvironment>(
        strategy(project->CreateNewStrategy(true, EA_CRCP))->eaEnvironment());
    const double after = today();  // later than before when midnight passed meanwhile
    // Inside the loop the name stands for an environment object and hides the ScopedEnv above,
    // which stays in force until the test ends.
    for (const auto& env : {jpcp, crcp}) {
        const double day = env->GetPropValue(dConstructionDate).toDate();
        EXPECT_TRUE(day == before || day == after) << day << " not " << before;
    }
    const double built = crcp->GetPropValue(dConstructionDate).toDate();
    // The number of days is stored as text, so Val turns it into a number that can be added to the
    // date.
    const double days = platform::automation::Val(crcp->GetPropValue(sDaysBeforeFullStrength).toString());
    // With zero days the next check would only ask that the date is not before construction.
    EXPECT_GT(days, 0);
    // Dates count in days, so the two can be added: with 28 days, for example, a strategy built on
    // 15 July may have its minimum temperature on 12 August at the earliest.
    EXPECT_GE(crcp->GetPropValue(dMinTempDate).toDate(), built + days);
    // The template's own date lies before that.
    const std::string stored = sharedState()
                                   .xmlTemplate
                                   ->SelectNode("Project/colStrategies/" + templateStrategyPath(EA_CRCP) +
                                                "/Class[@sName='clsEAEnvironment']/Property[@iID=9]/vValue")
                                   .text();
    // This keeps the check above meaningful: a date merely copied from the template would fail it,
    // so the new strategy's date must have been moved.
    EXPECT_LT(Variant(stored).toDate(), built + days) << stored;
}

TEST_F(ProjectDefaultsTest, ANewEarlyAgeStrategyIsBuiltOnTheDayATestNames) {
    // The leap day is among them because it exists only in some years and would show a wrong
    // conversion at once.
    for (const auto& [named, year, month, day] :
         {std::tuple{ovtest::kSummerDay, 2025, 7, 15}, std::tuple{ovtest::kWinterDay, 2025, 12, 9},
          std::tuple{"2024-02-29", 2024, 2, 29}}) {
        SCOPED_TRACE(named);
        // The object needs a name: a temporary would be gone at the end of this statement, before
        // the strategies are made.
        const ovtest::ConstructionDay on(named);
        const double expected = platform::automation::DateSerial(year, month, day);
        for (const int32_t type : {EA_JPCP, EA_CRCP}) {
            const auto env = std::dynamic_pointer_cast<clsEAEnvironment>(
                strategy(project->CreateNewStrategy(true, type))->eaEnvironment());
            EXPECT_EQ(env->GetPropValue(dConstructionDate).toDate(), expected) << type;
        }
    }
}

// Needs no project, since the parser works on the text alone, and so uses no fixture.
TEST(ConstructionDayTest, OnlyADayThatExistsWrittenYearMonthDayIsTaken) {
    EXPECT_EQ(ParseConstructionDay("2025-07-15"), platform::automation::DateSerial(2025, 7, 15));
    EXPECT_EQ(ParseConstructionDay("2024-02-29"), platform::automation::DateSerial(2024, 2, 29));
    // The list covers an empty text, days and months that do not exist, a month of one digit,
    // another order, and text behind or within the day. A day such as 2025-02-29 must give nothing
    // at all, not roll over to 1 March.
    for (const char* wrong : {"", "2025-02-29", "2025-13-01", "2025-00-10", "2025-04-31", "2025-7-15", "15.07.2025",
                              "2025-07-15 10:00", "2025-07-1x"})
        EXPECT_EQ(ParseConstructionDay(wrong), std::nullopt) << wrong;
}

TEST_F(ProjectDefaultsTest, WithoutDefaultDataOnlyTheDefinitionsAreTaken) {
    // The first argument false leaves out the template's values: the properties are all defined
    // but empty, while the title is still given.
    const auto s = strategy(project->CreateNewStrategy(false, LT_JPCP));
    EXPECT_GT(s->geometry()->iNumProperties(), 0);
    EXPECT_TRUE(s->geometry()->GetPropValue(1).isEmpty());
    EXPECT_EQ(title(s), "New Strategy 1");
}

TEST_F(ProjectDefaultsTest, ACopyOfAnAnalysedStrategyKeepsInputsResultsAndStatus) {
    // Replaces the project of the set-up by one opened from the template file, which brings its
    // own strategies with it; the copy therefore becomes KV3ST4.
    project = projects->Add();
    ASSERT_TRUE(project->OpenFile(kInstalledTemplate.string()));
    const auto source = strategy("KV3ST2");
    // A value changed in the strategy alone shows that the copy is made from the strategy and not
    // from the template.
    source->geometry()->SetPropValue(1, Variant(std::string("9.25")));
    ASSERT_EQ(project->RunAnalysis("KV3ST2", true), 1);
    // Taken before the copy is made, to show at the end that copying leaves the shared template
    // alone.
    const std::string before = templateElement(EA_JPCP);
    const std::string key = project->DuplicateStrategy("KV3ST2");
    ASSERT_EQ(key, "KV3ST4");
    const auto copy = strategy(key);
    EXPECT_EQ(title(copy), "Copy of " + title(source));
    EXPECT_EQ(copy->GetPropValue(iStatus).toLong(), StatusAnalyzed);
    // Everything but the key and the title is the source's.
    auto a = strategyText(*source), b = strategyText(*copy);
    // Each line loses what stands before its first dot, where the key differs between the two:
    // "KV3ST2.x" and "KV3ST4.x" both become ".x". A line without a dot would make substr throw.
    // The first line, which holds the title, is then dropped from both.
    for (auto* lines : {&a, &b})
        for (auto& line : *lines) line = line.substr(line.find('.'));
    a.erase(a.begin());
    b.erase(b.begin());
    EXPECT_EQ(a, b);
    EXPECT_EQ(templateElement(EA_JPCP), before);
    EXPECT_TRUE(project->colStrategies()->bAllowEvents());
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ProjectDefaultsTest, SavedDefaultsSurviveARestartAndNewStrategiesStartFromThem) {
    const std::string key = project->CreateNewStrategy(true, EA_JPCP);
    strategy(key)->geometry()->SetPropValue(1, Variant(std::string("13.5")));
    ASSERT_TRUE(project->StrategyUseAsDefault(EA_JPCP, key)) << eventsText();
    // The template in memory changes at once, so the next new strategy starts from the value
    // without a restart.
    EXPECT_EQ(templateThickness(EA_JPCP), "13.5");
    EXPECT_TRUE(std::filesystem::exists(localDefaults()));
    // The next start takes the user's copy as the template (the start-up's own tests show
    // that it does).
    sharedState().xmlTemplate = opened(localDefaults());
    EXPECT_EQ(templateThickness(EA_JPCP), "13.5");
    // A second project starts without the first one's strategies, so the value it gets must come
    // from the template.
    auto later = projects->Add();
    later->LoadProjectData(true);
    EXPECT_EQ(later->colStrategies()
                  ->Item(Variant(later->CreateNewStrategy(true, EA_JPCP)))
                  ->geometry()
                  ->GetPropValue(1)
                  .toString(),
              "13.5");
    // The installed element comes back, and with it the installed value.
    const std::string installed = opened(kInstalledTemplate.string())
                                      ->SelectNode("Project/colStrategies/" + templateStrategyPath(EA_JPCP) +
                                                   "/Class[@sName='clsGeometry']/Property[@iID=1]/vValue")
                                      .text();
    ASSERT_TRUE(later->StrategyUseOriginalDefaults(EA_JPCP)) << eventsText();
    EXPECT_EQ(templateThickness(EA_JPCP), installed);
    // The installed element takes the place of the user's; a fourth strategy would mean that it
    // was added beside it.
    EXPECT_EQ(templateStrategyCount(), 3);
    // The user's file must be written again too, or the discarded value would return at the next
    // start.
    EXPECT_EQ(opened(localDefaults())
                  ->SelectNode("Project/colStrategies/" + templateStrategyPath(EA_JPCP) +
                               "/Class[@sName='clsGeometry']/Property[@iID=1]/vValue")
                  .text(),
              installed);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ProjectDefaultsTest, ALongTermDefaultRefersToNoEarlyAgeStrategies) {
    const std::string key = project->CreateNewStrategy(true, LT_JPCP);
    // These keys belong to one project only. In the template they would point at strategies that a
    // new project does not have, so saving the default must blank them.
    strategy(key)->strategyInfo()->SetPropValue(sEAStrategyKeyBase, Variant(std::string("KV3ST7")));
    strategy(key)->strategyInfo()->SetPropValue(sEAStrategyKeyComparison, Variant(std::string("KV3ST8")));
    ASSERT_TRUE(project->StrategyUseAsDefault(LT_JPCP, key)) << eventsText();
    for (const char* name : {"sEAStrategyKeyBase", "sEAStrategyKeyComparison"})
        EXPECT_EQ(sharedState()
                      .xmlTemplate
                      ->SelectNode("Project/colStrategies/" + templateStrategyPath(LT_JPCP) +
                                   "/Class[@sName='clsStrategyInfo']/Property[@sName='" + name + "']/vValue")
                      .text(),
                  "")
            << name;
}

TEST_F(ProjectDefaultsTest, DefaultsThatCannotBeSavedLeaveTheTemplateAsItWas) {
    const std::string key = project->CreateNewStrategy(true, EA_JPCP);
    strategy(key)->geometry()->SetPropValue(1, Variant(std::string("13.5")));
    const std::string before = templateElement(EA_JPCP);
    // A folder in the place of the user's default.xml.
    std::filesystem::create_directory(localDefaults());
    EXPECT_FALSE(project->StrategyUseAsDefault(EA_JPCP, key));
    // The whole element is compared, so a change made in memory before the failed save must have
    // been undone completely.
    EXPECT_EQ(templateElement(EA_JPCP), before);
    EXPECT_EQ(templateStrategyCount(), 3);
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    // Only the last event is compared; others may come before it.
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back().description, "Could not save new defaults.");
    EXPECT_EQ(events().back().source, "Project.StrategyUseAsDefault");
    clearEvents();
    // Bringing the installed element back fails the same way and is undone.
    EXPECT_FALSE(project->StrategyUseOriginalDefaults(EA_JPCP));
    EXPECT_EQ(templateElement(EA_JPCP), before);
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back().description, "Could not revert to original defaults.");
    clearEvents();
    // A strategy key that is not there: the template stays too.
    std::filesystem::remove(localDefaults());
    EXPECT_FALSE(project->StrategyUseAsDefault(EA_JPCP, "KV3ST99"));
    EXPECT_EQ(templateElement(EA_JPCP), before);
    // A key that is not found must stop the work before a file is written.
    EXPECT_FALSE(std::filesystem::exists(localDefaults()));
}

TEST_F(ProjectDefaultsTest, TheInstalledTemplateIsNeverOverwrittenOrMissed) {
    const std::string key = project->CreateNewStrategy(true, EA_JPCP);
    const std::string before = templateElement(EA_JPCP);
    // The local data folder is the program folder: nothing is written, and the user is told.
    sharedState().setPathApp(dir_.string());
    EXPECT_FALSE(project->StrategyUseAsDefault(EA_JPCP, key));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].description, "Could not save new defaults.");
    EXPECT_FALSE(std::filesystem::exists(localDefaults()));
    // In the same situation bringing the defaults back counts as done, although the folder holds
    // no default.xml, as the line above shows.
    EXPECT_TRUE(project->StrategyUseOriginalDefaults(EA_JPCP));
    clearEvents();
    // An installed default.xml that is missing.
    sharedState().setPathApp(path("nowhere"));
    EXPECT_FALSE(project->StrategyUseOriginalDefaults(EA_JPCP));
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back().description, "Could not open original Default file.");
    EXPECT_EQ(events().back().source, "Project.StrategyUseOriginalDefaults");
    EXPECT_EQ(templateElement(EA_JPCP), before);
    EXPECT_FALSE(std::filesystem::exists(localDefaults()));
}

}  // namespace
}  // namespace kv3dom::testing
