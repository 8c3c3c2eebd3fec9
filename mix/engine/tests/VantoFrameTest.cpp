// The exports' frame in process, with stand-in engine routines installed: status, event,
// trail, the project calls and the exception frame.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mix/engine/ProjectCalls.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/orf_vanto.h"
#include "mix/engine/tests/FakeProject.h"
#include "numeric/errhandler/FixedText.h"
#include "platform/system/YieldingWorker.h"

namespace orf_vanto {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Calls both exports with routines installed in place of the engine's, to test what surrounds the
// calculation: fetching the folder from the project, turning status and error state into an event,
// and catching faults. A test picks the behaviour in g_standIn, calls an export, then reads what
// the routines recorded and what the fake project received. SetUp installs the routines and clears
// that record; TearDown puts the built-in ones back, because the installation outlasts the test
// object.
std::string trim(const std::string& text) { return std::string(orfkv3::rtrim(text)); }

// What the stand-ins saw and do.
struct StandIn {
    int calls = 0;
    std::string folder;
    float tolerance = 0;
    int32_t levels = 0, gridLevels = 0;
    // Selects how act() ends a call: normally, with an error of a given code at severity 2, or
    // with a fault.
    enum class Act { Succeed, Log, LogCodeZero, LogCodeTwo, Fault } act = Act::Succeed;
};
// The installed routines are free functions without an object of their own, so they share their
// settings and observations through this global.
StandIn g_standIn;

// Logs before returning 3, as the exports build the event from the error state. The routine name
// given here becomes the first part of the trail.
int32_t act(std::string_view routine) {
    switch (g_standIn.act) {
    case StandIn::Act::Succeed: return 1;
    case StandIn::Act::Log: orfkv3::LOG_ORFERR("stand-in failed", routine, 101, 2); return 3;
    case StandIn::Act::LogCodeZero: orfkv3::LOG_ORFERR("severity only", routine, 0, 2); return 3;
    case StandIn::Act::LogCodeTwo: orfkv3::LOG_ORFERR("code two", routine, 2, 2); return 3;
    // Raises a real signal instead of logging, so that the exception frame itself has to produce
    // the error.
    case StandIn::Act::Fault: std::raise(SIGSEGV); return 3;
    }
    return 3;
}

int32_t trialbatch_standin(const char* folder, int32_t, const ConstituentView&, const PropFactorView&,
                           int32_t& i_nmixes, const MixView& batches) {
    // The outputs are written before act() runs, which lets a test see what a failing routine
    // leaves with the caller. The view counts from 1, so batches(29) is the caller's batches[28].
    ++g_standIn.calls;
    // The folder is a fixed field of 128 characters, so it is copied by length and not up to a
    // terminator.
    g_standIn.folder.assign(folder, kFolderLength);
    i_nmixes = 29;
    batches(29).mix_id = 29;
    return act("trialbatch");
}

int32_t model_fitting_standin(const char*, int32_t, int32_t, const DesirabilityView&, const MixView&,
                              model_coefficients&, t_regstat (&)[kResponses]) {
    // Succeeds whatever act is set to, so a failure in the optimisation comes from the virtual-mix
    // routine after it.
    ++g_standIn.calls;
    return 1;
}

int32_t virtualmix_standin(const char*, int32_t, int32_t, int32_t levels, int32_t gridLevels, int32_t,
                           float x_tolerance, const ConstituentView&, const PropFactorView&, const model_coefficients&,
                           const DesirabilityView&, int32_t& i_nmixes, const MixView& optmixes) {
    ++g_standIn.calls;
    g_standIn.tolerance = x_tolerance;
    g_standIn.levels = levels;
    g_standIn.gridLevels = gridLevels;
    i_nmixes = 2;
    optmixes(1).overall = 0.9f;
    return act("select_opt_mixes");
}

// The caller's arrays are a base class, so each test gets a new project, an empty event list and
// zeroed arrays.
class VantoFrame : public ::testing::Test, public CallerArrays {
protected:
    void SetUp() override {
        g_standIn = StandIn{};
        test_hooks::install_routines({trialbatch_standin, model_fitting_standin, virtualmix_standin});
    }
    void TearDown() override { test_hooks::restore_built_in_routines(); }

    int32_t trialbatch() { return trialbatch_wrap(project.id(), 2, constituents, factors, batches.data(), &nmixes); }
    int32_t optimise() {
        return pccmixopt_wrap(project.id(), 2, 2, 100, 0.25f, 29, constituents, factors, curves, batches.data(),
                              optmixes.data(), &nmixes);
    }
    // Needs at least one event; back() on an empty vector is undefined.
    const FakeProject::Event& lastEvent() const { return project.project->events.back(); }
};

TEST_F(VantoFrame, ASuccessfulRunReportsNothing) {
    EXPECT_EQ(trialbatch(), 1);
    EXPECT_EQ(nmixes, 29);
    EXPECT_EQ(batches[28].mix_id, 29);
    EXPECT_TRUE(project.project->events.empty());
    EXPECT_EQ(trim(g_standIn.folder), folder);  // the folder reaches the engine, 128 characters
}

TEST_F(VantoFrame, AnEngineErrorIsReportedWithItsTrail) {
    g_standIn.act = StandIn::Act::Log;
    EXPECT_EQ(trialbatch(), 3);
    ASSERT_EQ(project.project->events.size(), 1u);
    EXPECT_EQ(lastEvent().description.size(), 128u);  // blank-padded to 128
    EXPECT_EQ(trim(lastEvent().description), "stand-in failed");
    // Each layer appends its name on the way out, so the trail reads from the failing routine to
    // the export.
    EXPECT_EQ(trim(lastEvent().source), "trialbatch/trialbatch_4c");
    EXPECT_EQ(lastEvent().number, 101);
    EXPECT_EQ(lastEvent().type, 48);
    EXPECT_EQ(nmixes, 29);  // outputs written before the failure stay

    EXPECT_EQ(optimise(), 3);
    EXPECT_EQ(trim(lastEvent().source), "select_opt_mixes/pccmix_opt/pccmixopt_4c");
}

// A recorded severity without a code, or code 2, used to pass as success or as a silent 2.
TEST_F(VantoFrame, EveryRecordedErrorFailsTheRun) {
    for (auto a : {StandIn::Act::LogCodeZero, StandIn::Act::LogCodeTwo}) {
        g_standIn.act = a;
        // Emptied for each round, so that the size check counts the events of this run alone.
        project.project->events.clear();
        EXPECT_EQ(trialbatch(), 3);
        ASSERT_EQ(project.project->events.size(), 1u);
        EXPECT_EQ(lastEvent().number, a == StandIn::Act::LogCodeZero ? 0 : 2);
        EXPECT_EQ(lastEvent().type, 48);
    }
}

TEST_F(VantoFrame, TheOptimisationRunsFittingThenTheVirtualMixes) {
    EXPECT_EQ(optimise(), 1);
    EXPECT_EQ(g_standIn.calls, 2);
    EXPECT_EQ(g_standIn.tolerance, 0.25f);
    // The caller passes neither count: the export itself supplies 3 filled levels and a grid of 8.
    EXPECT_EQ(g_standIn.levels, 3);
    EXPECT_EQ(g_standIn.gridLevels, 8);
    EXPECT_EQ(nmixes, 2);
    EXPECT_EQ(optmixes[0].overall, 0.9f);
}

TEST_F(VantoFrame, InvalidProjectHandlesRunNothingAndReportNothing) {
    for (int32_t handle : {0, 999, -5}) {
        nmixes = -1;
        EXPECT_EQ(trialbatch_wrap(handle, 2, constituents, factors, batches.data(), &nmixes), 3);
        EXPECT_EQ(pccmixopt_wrap(handle, 2, 2, 100, 0.0f, 29, constituents, factors, curves, batches.data(),
                                 optmixes.data(), &nmixes),
                  3);
        EXPECT_EQ(nmixes, -1);
    }
    // Without a valid project there is no folder for the engine and nobody to report to. The error
    // remains in the error state, where the trail names the second export, the last one called.
    EXPECT_EQ(g_standIn.calls, 0);
    EXPECT_TRUE(project.project->events.empty());
    EXPECT_EQ(trim(std::string(orfkv3::orf_err_state().message, 128)), "bad pointer - ptr_proj");
    EXPECT_EQ(trim(std::string(orfkv3::orf_err_state().trail, 128)), "get_LocalAppDataPath/pccmixopt_4c");
}

TEST_F(VantoFrame, AHandleOf1000PassesTheCheck) {
    char text[kFolderLength];
    orfkv3::ERRHNDLR_INI();
    get_LocalAppDataPath(1000, text);
    // 999 is refused above while 1000 is the first value let through. The call may still fail for
    // lack of such a project, so just this one message is ruled out.
    EXPECT_NE(trim(std::string(orfkv3::orf_err_state().message, 128)), "bad pointer - ptr_proj");
    orfkv3::ERRHNDLR_INI();
}

TEST_F(VantoFrame, FailingProjectCallsAreReported) {
    project.project->parentFails = true;
    EXPECT_EQ(trialbatch(), 3);
    EXPECT_EQ(trim(lastEvent().description), "error calling $Project_GetParent(ptr_proj, iStatus)");
    EXPECT_EQ(trim(lastEvent().source), "get_LocalAppDataPath/trialbatch_4c");
    EXPECT_EQ(lastEvent().number, 101);

    // The parent has to work again, or the failing application would never be reached.
    project.project->parentFails = false;
    project.project->application->fails = true;
    EXPECT_EQ(optimise(), 3);
    EXPECT_EQ(trim(lastEvent().description), "error calling $Application_GetsLocalAppDataPath(ptr_app, iStatus)");
    EXPECT_EQ(trim(lastEvent().source), "get_LocalAppDataPath/pccmixopt_4c");
    EXPECT_EQ(g_standIn.calls, 0);
}

TEST_F(VantoFrame, TheFolderIsCutOrPaddedTo128) {
    char text[kFolderLength];
    project.project->application->folder = std::string(3000, 'f');
    orfkv3::ERRHNDLR_INI();
    EXPECT_EQ(get_LocalAppDataPath(project.id(), text), 1);
    EXPECT_EQ(std::string(text, kFolderLength), std::string(128, 'f'));
    project.project->application->folder = "/data/";
    EXPECT_EQ(get_LocalAppDataPath(project.id(), text), 1);
    // 6 characters and 122 blanks fill the 128. The text has no terminator, hence the explicit
    // length.
    EXPECT_EQ(std::string(text, kFolderLength), "/data/" + std::string(122, ' '));
}

TEST_F(VantoFrame, AnAccessViolationBecomesAnEventAndATraceback) {
    g_standIn.act = StandIn::Act::Fault;
    EXPECT_EQ(trialbatch(), 3);
    ASSERT_EQ(project.project->events.size(), 1u);
    EXPECT_EQ(trim(lastEvent().description), " SEH STATUS_ACCESS_VIOLATION");
    EXPECT_EQ(trim(lastEvent().source), "windows standard exceptions");
    EXPECT_EQ(lastEvent().number, -11);
    EXPECT_EQ(lastEvent().type, 16);
    // The folder ends in a separator, so the file name can be appended directly.
    std::ifstream traceback(folder + "0traceback.txt");
    ASSERT_TRUE(traceback.good());
    std::string heading;
    std::getline(traceback, heading);
    EXPECT_EQ(heading, " status_access_violation ");
    EXPECT_FALSE(fs::exists("0traceback.txt"));  // never the current folder

    // The next call starts clean.
    g_standIn.act = StandIn::Act::Succeed;
    EXPECT_EQ(trialbatch(), 1);
    // Still the one event of the fault: the successful call adds none, and the old error isn't
    // reported again.
    EXPECT_EQ(project.project->events.size(), 1u);
}

TEST_F(VantoFrame, AnInvalidEventRecordAddressIsReported) {
    // The project handle is valid here, so unlike a bad handle this error can be delivered as an
    // event.
    EXPECT_EQ(set_vanto_eventlog(reinterpret_cast<const orfkv3::event_log_record*>(std::uintptr_t{999}), project.id()),
              3);
    ASSERT_EQ(project.project->events.size(), 1u);
    EXPECT_EQ(trim(lastEvent().description), "possible invalid pointer: ptr_eventlog");
    EXPECT_EQ(trim(lastEvent().source), "set_vanto_eventlog");
    EXPECT_EQ(lastEvent().number, 102);
    EXPECT_EQ(lastEvent().type, 48);
}

// An export run on a worker while its caller waits (as the mix program runs it) calls the
// project, its application and the event report on the waiting thread, which owns them.
TEST_F(VantoFrame, ProjectCallsFromAWorkerRunOnTheWaitingThread) {
    // A failing run is needed, as a successful one sends no event and would leave that third call
    // untested.
    g_standIn.act = StandIn::Act::Log;
    const auto caller = std::this_thread::get_id();
    std::thread::id worker;
    const int32_t status = platform::system::runYieldingFor([&] {
        // Written on the worker and read after runYieldingFor has returned, so the two threads
        // never use it at the same time.
        worker = std::this_thread::get_id();
        return trialbatch();
    });
    EXPECT_EQ(status, 3);
    EXPECT_NE(worker, caller);
    ASSERT_EQ(project.project->events.size(), 1u);
    EXPECT_EQ(trim(lastEvent().description), "stand-in failed");
    const auto& app = project.project->application->threads;
    std::vector<std::thread::id> calls = project.project->threads;
    calls.insert(calls.end(), app.begin(), app.end());
    EXPECT_EQ(calls.size(), 3u);  // the parent, its folder, the event
    for (const auto& id : calls) EXPECT_EQ(id, caller);
}

// An empty study (every gravity, limit and curve 0) is refused with an event, never a result.
TEST_F(VantoFrame, TheBuiltInRoutinesRefuseAnEmptyStudyWithAnEvent) {
    // Replaces the routines installed by SetUp, so the real engine runs on the zeroed arrays.
    test_hooks::restore_built_in_routines();
    EXPECT_EQ(trialbatch(), 3);
    EXPECT_EQ(trim(lastEvent().source), "proportion_mixes/trialbatch/trialbatch_4c");
    EXPECT_EQ(lastEvent().number, 101);
    EXPECT_EQ(optimise(), 3);
    // Here the curves are at fault: their point count of 0 is outside 1 to 10, which the rating
    // inside the fit refuses.
    EXPECT_EQ(trim(lastEvent().source), "responses_desirability/model_fitting/pccmix_opt/pccmixopt_4c");
    EXPECT_EQ(trim(lastEvent().description), "i_npoints of a desirability curve is not within 1 to 10");
}

}  // namespace
}  // namespace orf_vanto
