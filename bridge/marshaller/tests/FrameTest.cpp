// The marshaller's frame: which engine runs a strategy type makes, in which order the fill
// steps and the post-processing run, the engine call and what is left after every path.
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/marshaller/Wrapper.h"
#include "bridge/marshaller/tests/StrategyFixture.h"
#include "bridge/testing/FakeObjects.h"
#include "platform/automation/ComponentRegistration.h"

namespace KV3WrapperZEHA {
namespace {

using bridge::testing::Call;
using bridge::testing::CallLog;
using bridge::testing::FakeObject;

using testing::fakeEngine;

// Checks the order of work around the engine call: fill steps, engine, post-processing and the
// final clearing. Small recording functions take the place of the real steps and write to a Trail
// reached through a global pointer, so the fixture has to set that pointer before a run starts.
// The fake engine supplies the status, and the tests compare the recorded entries, the engine's
// records and the event log. The run helper also verifies after each path, failed or not, that the
// context is empty again. This function reads a 32-bit field at a byte offset by copying, so
// alignment does not matter.
int32_t field32(const std::vector<unsigned char>& record, std::size_t offset) {
    int32_t value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// What the recording steps and post-processing saw.
struct Trail {
    std::vector<std::string> entries;
    // Makes hostStep throw; in the modulus prediction tests it makes concreteStep write an
    // aggregate index of 0 instead.
    bool failStep = false;
    int32_t constructionSeason = 0;
    std::string folder;
};
// The recorders are plain functions without state of their own, so they find the current test's
// trail here. It is null when no fixture exists.
Trail* trail = nullptr;

// A step that gives the engine its host and plot handles, as the general step does.
void hostStep(MarshalContext& c) {
    // The run index is already in the record when the step runs: 1 or 2 for the long-term runs,
    // and the cleared 0 for an early-age run.
    trail->entries.push_back(std::string("fill run ") + std::to_string(c.inputs().lt_analysis_info.i_runidx));
    c.inputs().general.set(&orfkv3::general::iptr_hostwrapper, c.callbackHandle.get());
    c.inputs().general.set(&orfkv3::general::iptr_plotdata, c.plotAddresses[3]);
    // The throw comes after the entry is recorded, so a failed fill still shows in the trail. The
    // message becomes the description of the logged event.
    if (trail->failStep) throw std::runtime_error("the slab thickness is not a number");
}

// The same single step is returned for whatever list is asked for, so each engine run leaves
// exactly one fill entry.
std::vector<FillStep> recordingSteps(const MarshalContext&, FillList) {
    return {FillStep{"InputGeneralEA", LogWith::AddEvent2, &hostStep}};
}

void recordingPost(MarshalContext& c, PostStep step) {
    // The step's enum value is the index, so the names must stay in the order of PostStep.
    static const char* names[] = {"PersistEAJCPResults", "CheckThresholdHitsLTJPCP", "SetThresholdHitsLTJPCP"};
    trail->entries.push_back(names[static_cast<int>(step)]);
    // The values are copied now because the records still hold what the engine wrote, and they are
    // cleared before RunAnalysis returns.
    trail->constructionSeason = c.inputs().general.get(&orfkv3::general::i_constrseason);
    trail->folder = folderText(c.inputs().general);
}

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        fakeEngine() = fake_engine::Engine{};
        trail = &steps;
        wrapper->EventLog(log);
        wrapper->setEngineLibrary(FAKE_ORFKV3_PATH);
        wrapper->setFillSteps(recordingSteps);
        wrapper->setPostProcessing(recordingPost);
        // The callback is taken before the run, since the context gives it up at the end and it
        // could not be reached afterwards.
        callback = wrapper->context().callback;
    }
    ~FrameTest() override { trail = nullptr; }

    int32_t run(const std::shared_ptr<FakeObject>& strategy) {
        const int32_t status = wrapper->RunAnalysis(project, strategy, Variant());
        expectEverythingCleared();
        return status;
    }
    void expectEverythingCleared() {
        const MarshalContext& c = wrapper->context();
        // The records are compared byte by byte, so a leftover in any field, or in the padding
        // between fields, fails the test.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&c.inputs());
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(EngineInputs), [](unsigned char b) { return b == 0; }));
        // The weak pointer is empty only when the last owner has let go, which shows that nothing
        // still holds the callback after the run.
        EXPECT_EQ(callback.lock(), nullptr);
        EXPECT_EQ(c.strategy, nullptr);
        EXPECT_EQ(c.longTermStrategy, nullptr);
        EXPECT_EQ(c.project, nullptr);
        EXPECT_FALSE(c.longTerm || c.crcp || c.baseCase || c.dowels);
    }
    std::vector<std::pair<std::string, std::string>> events() const { return bridge::testing::eventsOf(*log); }
    // A long-term strategy whose base case and comparison are early-age strategies.
    std::shared_ptr<FakeObject> longTermStrategy() {
        auto lt = bridge::testing::addStrategy(project, "LT", 5);
        // Properties 9 and 10 name the base case and the comparison. They are looked up in the
        // project by name, so both strategies have to be added to it.
        lt->child("clsStrategyInfo")->set(9, Variant("BASE"));
        lt->child("clsStrategyInfo")->set(10, Variant("COMP"));
        bridge::testing::addStrategy(project, "BASE", 3);
        bridge::testing::addStrategy(project, "COMP", 3);
        return lt;
    }

    Trail steps;
    CallLog calls = std::make_shared<std::vector<Call>>();
    std::shared_ptr<FakeObject> project = bridge::testing::makeProject(calls);
    std::shared_ptr<ovevent::clsEventLog> log = std::make_shared<ovevent::clsEventLog>();
    std::shared_ptr<Wrapper> wrapper = std::make_shared<Wrapper>();
    // Held weakly on purpose: a shared pointer here would keep the callback alive and make the
    // check for its release fail.
    std::weak_ptr<KV3CalcWrapper::Wrapper> callback;
};

TEST(MarshallerComponent, TheLibraryListsItsClassUnderItsProgID) {
    const auto classes = platform::automation::componentClasses(KV3WRAPPERZEHA_LIBRARY);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].progId, "KV3WrapperZEHA.Wrapper");
    // The object is made through the registered factory and its members are looked up by name, the
    // way an automation client would reach them.
    const auto object = classes[0].create();
    for (const char* member : {"EventLog", "RunAnalysis", "PredictPCCMod", "bReleaseBuild"})
        EXPECT_TRUE(object->idOfName(member).has_value()) << member;
}

TEST_F(FrameTest, BondedOverlaysReachTheEngineWithoutAnAnalysisType) {
    fakeEngine().status = 3;
    for (const int32_t type : {2, 4}) {
        SCOPED_TRACE(type);
        // Each type gets its own wrapper, as a finished run has released its callback object. No
        // event log is attached, so the run also has to work without one.
        auto w = std::make_shared<Wrapper>();
        w->setEngineLibrary(FAKE_ORFKV3_PATH);
        w->setFillSteps(recordingSteps);
        w->setPostProcessing(recordingPost);
        EXPECT_EQ(w->RunAnalysis(project, bridge::testing::addStrategy(project, "B", type), Variant()), 3);
    }
    ASSERT_EQ(fakeEngine().runs.size(), 2u);
    // Element 2 is the general record and offset 84 its analysis type, which stays 0 for both
    // overlay types.
    for (const auto& r : fakeEngine().runs) EXPECT_EQ(field32(r[2], 84), 0);
    EXPECT_EQ(std::count(steps.entries.begin(), steps.entries.end(), "PersistEAJCPResults"), 0);
}

TEST_F(FrameTest, AnUndefinedStrategyTypeRunsNothing) {
    // Type 6 has no run assigned to it. The result is 0, not 3, because neither a step nor the
    // engine was reached.
    EXPECT_EQ(run(bridge::testing::addStrategy(project, "X", 6)), 0);
    EXPECT_TRUE(fakeEngine().runs.empty());
    EXPECT_TRUE(steps.entries.empty());
    // The whole message is in the event's source, and its description is empty.
    EXPECT_EQ(events(), (std::vector<std::pair<std::string, std::string>>{
                            {"WrapperInputs.RunAnalysis: un-defined strategy type", ""}}));
}

TEST_F(FrameTest, AnEarlyAgeRunKeepsWhatTheEngineWroteUntilThePostProcessing) {
    fakeEngine().writeGeneral = true;
    // The literal is split because the letter e after the byte A9 is a hexadecimal digit and would
    // be read as part of the escape.
    fakeEngine().folderWritten =
        "/donn\xC3\xA9"
        "es/";
    EXPECT_EQ(run(bridge::testing::addStrategy(project, "EA", 3)), 1);
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"fill run 0", "PersistEAJCPResults"}));
    EXPECT_EQ(steps.constructionSeason, 4);
    EXPECT_EQ(steps.folder,
              "/donn\xC3\xA9"
              "es/");
    // The engine saw the host handle of the callback object.
    ASSERT_EQ(fakeEngine().runs.size(), 1u);
    // Offset 112 of the general record is the host handle through which the engine calls back.
    EXPECT_GE(field32(fakeEngine().runs[0][2], 112), 1000);
    EXPECT_TRUE(events().empty());
}

TEST_F(FrameTest, ALongTermRunMakesTheBaseCaseAndTheComparisonRun) {
    fakeEngine().sendLongTermRow = true;
    auto lt = longTermStrategy();
    EXPECT_EQ(run(lt), 1);
    ASSERT_EQ(fakeEngine().runs.size(), 2u);
    EXPECT_EQ(field32(fakeEngine().runs[0][1], 0), 1);
    EXPECT_EQ(field32(fakeEngine().runs[1][1], 0), 2);
    // The threshold check follows each run, but the hits are set once, after both runs have
    // succeeded.
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"fill run 1", "CheckThresholdHitsLTJPCP", "fill run 2",
                                                       "CheckThresholdHitsLTJPCP", "SetThresholdHitsLTJPCP"}));
    // The rows of the two runs went to the long-term strategy's two series.
    EXPECT_EQ(fakeEngine().callbackResults, (std::vector<int32_t>{0, 0}));
    std::vector<int32_t> ids;
    for (const Call& c : lt->child("clsAnalysisLTJPCP")->callsOf("AddPoint")) ids.push_back(c.args[0].toLong());
    // One row gives six points for each run. The base case uses series 2 to 7 and the comparison
    // 16 to 21, which is 14 higher.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21}));
}

TEST_F(FrameTest, AFailedLongTermRunStopsWhatFollowsIt) {
    auto lt = longTermStrategy();
    // The first run fails, so neither its threshold check nor the comparison run may follow.
    fakeEngine().statuses = {3};
    EXPECT_EQ(run(lt), 3);
    EXPECT_EQ(fakeEngine().runs.size(), 1u);
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"fill run 1"}));
    EXPECT_EQ(events().back(), (std::pair<std::string, std::string>{"WrapperInputs.RunEngine", "Analysis error is 3"}));

    fakeEngine() = fake_engine::Engine{};
    // Now the base case succeeds and the comparison fails. The first threshold check has already
    // happened, but the final setting of the hits must not.
    fakeEngine().statuses = {1, 3};
    // The trail belongs to the fixture and outlives the first wrapper, so its entries are removed
    // before the second run.
    steps.entries.clear();
    auto second = std::make_shared<Wrapper>();
    second->setEngineLibrary(FAKE_ORFKV3_PATH);
    second->setFillSteps(recordingSteps);
    second->setPostProcessing(recordingPost);
    EXPECT_EQ(second->RunAnalysis(project, lt, Variant()), 3);
    EXPECT_EQ(fakeEngine().runs.size(), 2u);
    EXPECT_EQ(steps.entries, (std::vector<std::string>{"fill run 1", "CheckThresholdHitsLTJPCP", "fill run 2"}));
}

TEST_F(FrameTest, AFailedStepMeansNoEngineCall) {
    steps.failStep = true;
    EXPECT_EQ(run(bridge::testing::addStrategy(project, "EA", 3)), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    // The exception text is logged under the step's source name, followed by the closing event of
    // a run stopped by its input.
    EXPECT_EQ(events(), (std::vector<std::pair<std::string, std::string>>{
                            {"InputGeneralEA", "the slab thickness is not a number"},
                            {"WrapperInputs.RunEngine", "Analysis error is3"}}));
    // The post-processing of a failed run does not run.
    EXPECT_TRUE(std::find(steps.entries.begin(), steps.entries.end(), "PersistEAJCPResults") == steps.entries.end());
}

TEST_F(FrameTest, AMissingEngineLibraryIsLoggedAndGivesNoStatus) {
    wrapper->setEngineLibrary("/nonexistent/liborfkv3.so");
    // A library that cannot be loaded gives 0, which sets it apart from the 3 of a failed step or
    // a refusing engine.
    EXPECT_EQ(run(bridge::testing::addStrategy(project, "EA", 1)), 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "WrapperInputs.RunEngine");
    EXPECT_NE(events()[0].second.find("/nonexistent/liborfkv3.so"), std::string::npos);
}

TEST_F(FrameTest, AMissingEarlyAgeStrategyEndsTheRunWithoutStatus) {
    auto lt = bridge::testing::addStrategy(project, "LT", 5);
    // The base case names a strategy that was not added to the project, so the run ends before any
    // step or engine call.
    lt->child("clsStrategyInfo")->set(9, Variant("GONE"));
    EXPECT_EQ(run(lt), 0);
    EXPECT_TRUE(fakeEngine().runs.empty());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "WrapperInputs.RunAnalysis");
}

TEST_F(FrameTest, TheRealEngineRefusesABondedOverlay) {
    wrapper->setEngineLibrary(ORFKV3_PATH);
    EXPECT_EQ(run(bridge::testing::addStrategy(project, "BCO", 4)), 3);
    const auto all = events();
    // Only a minimum is required, as the engine may log more than one event. The wrapper's closing
    // event has to be the last.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.back(), (std::pair<std::string, std::string>{"WrapperInputs.RunEngine", "Analysis error is 3"}));
    // The engine's own event came through the callback object, with the run status as number.
    const auto engineEvent = log->colEvents()->Item(static_cast<int32_t>(all.size()) - 1);
    EXPECT_EQ(engineEvent->iNumber(), 3);
    EXPECT_FALSE(engineEvent->sDescription().empty());
}

// The modulus prediction: a step that describes the concrete, the engine's value stored.
void concreteStep(MarshalContext& c) {
    // The index counts from 1: 2 refers to aggregate[1], which is filled on the next line, and 0
    // refers to no aggregate.
    c.inputs().pcc_material[0].i_aggidx = trail->failStep ? 0 : 2;
    c.inputs().aggregate[1].i_aggtype = 3;
}
std::vector<FillStep> concreteSteps(const MarshalContext&, FillList list) {
    // Steps are returned for the prediction list alone, so a request for another list would fill
    // nothing.
    if (list != FillList::ModulusPrediction) return {};
    return {FillStep{"InputMatPCCEA", LogWith::AddEvent, &concreteStep}};
}

TEST_F(FrameTest, ThePredictedModulusIsStoredInTheUnitOfTheProperty) {
    wrapper->setFillSteps(concreteSteps);
    fakeEngine().modulus = 3597501.9f;
    auto strategy = bridge::testing::addStrategy(project, "EA", 3);
    auto pcc = strategy->child("clsPCC");
    // The unit given here decides how the result is stored. The engine's 3597501.9 in unit 16
    // becomes 3597.5019 in ksi, a division by 1000.
    pcc->set(9, Variant("4000000"), 60);  // held in ksi
    EXPECT_EQ(wrapper->PredictPCCMod(strategy), 1);
    ASSERT_EQ(fakeEngine().pccCalls, 1);
    // The engine receives the aggregate that the concrete refers to, so the type 3 written to
    // element 1 appears at the start of the record.
    EXPECT_EQ(field32(fakeEngine().pccAggregate, 0), 3);
    EXPECT_GE(field32(fakeEngine().pccGeneral, 112), 1000);
    const auto stored = pcc->callsOf("SetPropValue");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].args[0].toLong(), 9);
    EXPECT_EQ(stored[0].args[1].type(), platform::automation::VarType::Single);
    EXPECT_NEAR(stored[0].args[1].toSingle(), 3597.5019f, 0.01f);
    EXPECT_EQ(stored[0].args[2].toLong(), -1);
    // The prediction has to let go of the strategy when it is done, just as a full run does.
    EXPECT_EQ(wrapper->context().strategy, nullptr);
}

TEST_F(FrameTest, APredictionWithoutAValidAggregateIsNotMade) {
    wrapper->setFillSteps(concreteSteps);
    steps.failStep = true;
    auto strategy = bridge::testing::addStrategy(project, "EA", 3);
    // The invalid index is noticed before the call: the status is 0, the engine is not asked, and
    // the stored modulus is left as it was.
    EXPECT_EQ(wrapper->PredictPCCMod(strategy), 0);
    EXPECT_EQ(fakeEngine().pccCalls, 0);
    EXPECT_TRUE(strategy->child("clsPCC")->callsOf("SetPropValue").empty());
}

}  // namespace
}  // namespace KV3WrapperZEHA
