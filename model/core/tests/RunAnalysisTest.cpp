// Running an analysis from a project, with a recording marshaller registered in this process
// under the marshaller's ProgID.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colWSData.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/automation/OleDate.h"

namespace kv3dom::testing {
namespace {

using namespace platform::automation;

// The one name under which SetUp registers the fake and TearDown removes it. A run finds the fake
// only through this registration, so taking it away is enough to make the run fail.
constexpr const char* kProgId = "KV3WrapperZEHA.Wrapper";

// What the fake marshaller saw, and what it does when it runs.
struct MarshallerScript {
    // What the fake's run returns. With the default of 1 a test that arranges nothing gets an
    // analysed strategy.
    int32_t status = 1;
    std::function<void()> duringRun;      // a handler's work while the run is on
    std::shared_ptr<Dispatch> cacheLeft;  // left in the cache argument when set
    // Tested before duringRun and cacheLeft, so when it is set neither of them takes effect.
    bool failRun = false;                 // the run call raises
    std::vector<std::string> calls;
    int created = 0;
    bool releaseBuild = false;
    std::shared_ptr<Dispatch> eventLog, project, strategy, cacheReceived;
    // Weak, so that recording the marshaller does not keep it alive: expired() after a run then
    // shows that nobody still owns it. It is also expired when none was ever created.
    std::weak_ptr<Dispatch> lastMarshaller;
};

// The factory makes the fake without arguments, so the fake reaches the running test's script
// through this pointer. It is null outside a test.
MarshallerScript* script = nullptr;

class FakeMarshaller : public Dispatch {
public:
    void setReleaseBuild(bool value) {
        script->calls.push_back("bReleaseBuild");
        script->releaseBuild = value;
    }
    void setEventLog(std::shared_ptr<Dispatch> log) {
        script->calls.push_back("EventLog");
        script->eventLog = std::move(log);
    }
    // The cache comes in by reference. Assigning to wsData is how a replacement gets back to the
    // caller; without cacheLeft the argument stays as it came.
    int32_t RunAnalysis(std::shared_ptr<Dispatch> project, std::shared_ptr<Dispatch> strategy, Variant& wsData) {
        script->calls.push_back("RunAnalysis");
        script->project = std::move(project);
        script->strategy = std::move(strategy);
        // Taken before the argument can be overwritten below, so it is the cache the project
        // passed in.
        script->cacheReceived = wsData.toObject();
        if (script->failRun) throw ComError(5, "KV3WrapperZEHA.Wrapper", "Invalid procedure call or argument");
        if (script->duringRun) script->duringRun();
        if (script->cacheLeft) wsData = Variant(script->cacheLeft);
        return script->status;
    }
    // The calls arrive by name through this table, so a member missing here could not be reached.
    // The table is static and shared by all instances.
    const MemberTable& memberTable() const override {
        using C = FakeMarshaller;
        static const MemberTable table("Wrapper", {
                                                      letter<&C::setReleaseBuild>("bReleaseBuild"),
                                                      setter<&C::setEventLog>("EventLog"),
                                                      method<&C::RunAnalysis>("RunAnalysis"),
                                                  });
        return table;
    }
};

class RunAnalysisTest : public DocumentTest {
protected:
    // The order matters: the script pointer is set before the factory that uses it is registered,
    // and the template is loaded before a project is opened. The sink is connected after the open
    // and the log cleared last, so a test sees only what its own run raises and logs.
    void SetUp() override {
        DocumentTest::SetUp();
        script = &script_;
        registerClass(kProgId, [] {
            ++script->created;
            auto m = std::make_shared<FakeMarshaller>();
            script->lastMarshaller = m;
            return m;
        });
        loadTemplate();
        projects = Projects::create();
        project = projects->Add();
        ASSERT_TRUE(project->OpenFile(kInstalledTemplate.string()));
        // The handler joins name and value into one text, such as "bChanged True", so that a test
        // can compare the whole sequence as a list.
        sink = project->DataChange.connect([this](const std::string& name, const Variant& vData, const Variant&) {
            raised.push_back(name + " " + vData.toString());
        });
        clearEvents();
    }
    // The factory goes first because it dereferences script, which is null from the next line on.
    void TearDown() override {
        unregisterClass(kProgId);
        script = nullptr;
        DocumentTest::TearDown();
    }
    std::shared_ptr<clsStrategy> strategy(const char* key) const {
        return project->colStrategies()->Item(Variant(key));
    }
    int32_t status(const char* key) const { return strategy(key)->GetPropValue(iStatus).toLong(); }
    Variant analysisDate(const char* key) const { return strategy(key)->strategyInfo()->GetPropValue(dAnalysisDate); }

    MarshallerScript script_;
    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
    std::vector<std::string> raised;
    // Declared last, so it is destroyed before the list its handler writes to and before the
    // project.
    platform::automation::Event<const std::string&, const Variant&, const Variant&>::Connection sink;
};

TEST_F(RunAnalysisTest, MockDataMarksTheStrategyAnalysedWithoutAMarshaller) {
    const double before = Now();
    EXPECT_EQ(project->RunAnalysis("KV3ST2", true), 1);
    EXPECT_EQ(script_.created, 0);
    EXPECT_EQ(status("KV3ST2"), StatusAnalyzed);
    // Dates count in days, so 1.0 / 86400 is one second of tolerance, here and at the upper bound.
    EXPECT_GE(analysisDate("KV3ST2").toDate(), before - 1.0 / 86400);
    EXPECT_LE(analysisDate("KV3ST2").toDate(), Now() + 1.0 / 86400);
    EXPECT_TRUE(project->bChanged());
    EXPECT_FALSE(project->bRunning());
    EXPECT_EQ(raised, (std::vector<std::string>{"RunAnalysisStart KV3ST2", "bChanged True", "RunAnalysisEnd KV3ST2"}));
    EXPECT_TRUE(events().empty()) << eventsText();
}

TEST_F(RunAnalysisTest, TheMarshallerIsCalledByNameInOrderAndReleased) {
    // The opposite of the script's default, so a true there can only have come through the setter.
    sharedState().bReleaseBuild = true;
    // Set beforehand, so that a false seen inside the run shows the flag is cleared before the
    // marshaller is called.
    project->setBCanceled(true);
    // Both start at the opposite of what is expected; a handler that never ran would fail the
    // test.
    bool runningSeen = false, canceledSeen = true;
    script_.duringRun = [&] {
        runningSeen = project->bRunning();
        canceledSeen = project->bCanceled();
    };
    const auto cacheBefore = sharedState().wsData;
    EXPECT_EQ(project->RunAnalysis("KV3ST1"), 1);
    EXPECT_EQ(script_.created, 1);
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"bReleaseBuild", "EventLog", "RunAnalysis"}));
    EXPECT_TRUE(script_.releaseBuild);
    EXPECT_EQ(script_.eventLog, std::static_pointer_cast<Dispatch>(sharedState().eventLog));
    EXPECT_EQ(script_.project, std::static_pointer_cast<Dispatch>(project));
    EXPECT_EQ(script_.strategy, std::static_pointer_cast<Dispatch>(strategy("KV3ST1")));
    EXPECT_EQ(script_.cacheReceived, std::static_pointer_cast<Dispatch>(cacheBefore));
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(canceledSeen);
    script_.project.reset();
    script_.strategy.reset();
    EXPECT_TRUE(script_.lastMarshaller.expired());
    EXPECT_FALSE(project->bRunning());
}

TEST_F(RunAnalysisTest, TheCacheTheCallLeavesIsTakenBack) {
    // The comparison below is by pointer: the shared state must hold this very object, not an
    // equal one.
    auto replacement = std::make_shared<colWSData>();
    script_.cacheLeft = replacement;
    EXPECT_EQ(project->RunAnalysis("KV3ST1"), 1);
    EXPECT_EQ(sharedState().wsData, replacement);
}

TEST_F(RunAnalysisTest, EachRunStatusHasItsEffect) {
    struct Case {
        int32_t status;
        bool analysed;
        const char* event;  // the "RunAnalysis" event's text, none when empty
    };
    const Case cases[] = {
        {1, true, ""},
        {5, true, ""},
        {2, false, ""},
        {3, false, ""},
        {0, false, "Analysis could not be completed. Return value = 0"},
        {7, false, "Analysis could not be completed. Return value = 7"},
        {-1, false, "Analysis could not be completed. Return value = -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The cases share one project, so after the first one the strategy is already
        // StatusAnalyzed. A case that must change nothing, such as status 2, is therefore compared
        // with the value just before its run and not with a fixed one.
        const int32_t statusBefore = status("KV3ST1");
        const Variant dateBefore = analysisDate("KV3ST1");
        project->setBChanged(false);
        raised.clear();
        clearEvents();
        script_.status = c.status;
        EXPECT_EQ(project->RunAnalysis("KV3ST1"), c.status);
        EXPECT_EQ(status("KV3ST1"), c.analysed ? StatusAnalyzed : statusBefore);
        EXPECT_EQ(project->bChanged(), c.analysed);
        if (!c.analysed) {
            EXPECT_EQ(analysisDate("KV3ST1").toString(), dateBefore.toString());
        }
        const auto logged = events();
        // An empty text starts with the terminating zero, which makes this false and selects the
        // check for no event.
        if (*c.event) {
            ASSERT_EQ(logged.size(), 1u) << eventsText();
            EXPECT_EQ(logged[0].source, "RunAnalysis");
            EXPECT_EQ(logged[0].description, c.event);
            EXPECT_EQ(logged[0].type, 48);
        } else {
            EXPECT_TRUE(logged.empty()) << eventsText();
        }
        // Only the ends are compared, because an analysed case also raises bChanged between them.
        EXPECT_EQ(raised.front(), "RunAnalysisStart KV3ST1");
        EXPECT_EQ(raised.back(), "RunAnalysisEnd KV3ST1");
        EXPECT_FALSE(project->bRunning());
    }
}

TEST_F(RunAnalysisTest, FailuresAreOneProjectEventAndZero) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* key;
        int expectedCreations;
    };
    // The creation counts tell how far a run got: an unknown key stops it before a marshaller is
    // made, while a raising call needs one first.
    const Case cases[] = {
        {"unknown key", [] {}, "NOSUCH", 0},
        {"the run call raises", [this] { script_.failRun = true; }, "KV3ST1", 1},
        {"not registered", [] { unregisterClass(kProgId); }, "KV3ST1", 0},
    };
    for (const Case& c : cases) {  // in order: the last one unregisters the class
        SCOPED_TRACE(c.name);
        raised.clear();
        clearEvents();
        script_.created = 0;
        c.arrange();
        // Read from KV3ST1 even for the unknown key, which has no strategy to ask.
        const int32_t statusBefore = status("KV3ST1");
        EXPECT_EQ(project->RunAnalysis(c.key), 0);
        const auto logged = events();
        ASSERT_EQ(logged.size(), 1u) << eventsText();
        EXPECT_EQ(logged[0].source, "Project.RunAnalysis");
        EXPECT_EQ(logged[0].type, 48);
        EXPECT_NE(logged[0].number, 0);
        EXPECT_EQ(script_.created, c.expectedCreations);
        // The raising call is the telling case: its marshaller existed and must be released
        // although the run ended in an exception.
        EXPECT_TRUE(script_.lastMarshaller.expired());
        EXPECT_EQ(status("KV3ST1"), statusBefore);
        EXPECT_FALSE(project->bRunning());
        EXPECT_FALSE(project->bChanged());
        // The full list shows that start and end are raised on failure too, with no bChanged
        // between.
        EXPECT_EQ(raised, (std::vector<std::string>{std::string("RunAnalysisStart ") + c.key,
                                                    std::string("RunAnalysisEnd ") + c.key}));
    }
}

TEST_F(RunAnalysisTest, AnInputChangeDuringTheRunLeavesBChangedToTheAnalysedStatus) {
    // Status 2 leaves bChanged false although an input changed during the run. Status 1 makes it
    // true, through the status the strategy gets afterwards.
    for (const int32_t runStatus : {2, 1}) {
        SCOPED_TRACE(runStatus);
        project->setBChanged(false);
        bool changedDuringRun = true;
        script_.status = runStatus;
        script_.duringRun = [&] {
            // The run status is part of the name, so the second round sets a different value and
            // is a real change again.
            project->clsProjectInfo()->SetPropValue(sProjectName,
                                                    Variant("Changed while running " + std::to_string(runStatus)));
            changedDuringRun = project->bChanged();
        };
        project->RunAnalysis("KV3ST1");
        EXPECT_FALSE(changedDuringRun);
        EXPECT_EQ(project->bChanged(), runStatus == 1);
    }
}

TEST_F(RunAnalysisTest, RunAnalysisIsCalledByName) {
    // The second argument asks for mock data, so no marshaller is created. The call further down
    // leaves it out and gets the real run, which returns the script's 5.
    EXPECT_EQ(project->invoke("RunAnalysis", CallKind::Method, {Arg(std::string("KV3ST3")), Arg(true)}).toLong(), 1);
    EXPECT_EQ(script_.created, 0);
    script_.status = 5;
    EXPECT_EQ(project->invoke("RunAnalysis", CallKind::Method, {Arg(std::string("KV3ST3"))}).toLong(), 5);
    EXPECT_EQ(script_.created, 1);
}

}  // namespace
}  // namespace kv3dom::testing
