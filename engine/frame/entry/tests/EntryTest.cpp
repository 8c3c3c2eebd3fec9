// The analysis export run in-process with a recording host and stand-in drivers.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "numeric/errhandler/FixedText.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/AnalysisDrivers.h"
#include "engine/frame/entry/orf_kv3.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/RunFixture.h"

namespace orfkv3 {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// What the stand-in drivers do, and what they saw.
enum class Behaviour { Finish, Fail, Warn, Fault, Throw };
struct DriverLog {
    Behaviour behaviour = Behaviour::Finish;
    std::string driver;
    int32_t hostVersion = 0, bco = 99, crcp = 99;
    const int32_t* bcoAt = nullptr;  // where the two switches live
    const int32_t* crcpAt = nullptr;
    const hourly_weatherdata* hourly = nullptr;
    float firstHourly = 0;
} g_log;

// Notes which driver was reached before acting, so the name is known even when the behaviour is a
// fault or an exception that never returns here.
int32_t act(const char* driver) {
    g_log.driver = driver;
    switch (g_log.behaviour) {
    case Behaviour::Finish: return 1;
    // A failure has to leave three things: the logged error with its source, the driver's name on
    // the trail, and the run status. The trail grows outwards as callers add their names, so a
    // failure in eapcc_drv reaches the host as "tmp_drv/eapcc_drv/orf_kv3" followed by "in
    // orfkv3.dll".
    case Behaviour::Fail:
        LOG_ORFERR("slab thickness is zero", "tmp_drv", 101, SeveritySomeFailure);
        APPEND_TRAIL(driver);
        orf_err_state().run_status = RunError;
        return 3;
    // Returns 1 exactly as Finish does, so the run result 5 can only come from the logged warning
    // and not from the driver's return value.
    case Behaviour::Warn: LOG_ORFERR("bond length did not converge", "crcp_steel", 101, SeverityWarning); return 1;
    case Behaviour::Fault: {
        // Address 16 lies in the first page, which is not mapped in a normal process, so the store
        // raises an access fault. The volatile keeps the compiler from dropping a store whose
        // value is never read.
        volatile int* bad = reinterpret_cast<int*>(16);
        *bad = 1;
        return 1;
    }
    case Behaviour::Throw: throw std::runtime_error("driver failed");
    }
    return 1;
}

// The version and both switches arrive by reference. Their addresses are kept as well as their
// values, so a test can tell two separate variables from one variable passed twice. The addresses
// are for comparison only and must not be read after the run.
int32_t fake_eapcc(int32_t& version, int32_t& bco, int32_t& crcp, ea_analysis_info&, general&, horizontal_geometry&,
                   geolayer_general&, master_layertable*, layer_group*, slab_support& suprt, aggregate*, cement*,
                   pcc_material*, subbase_subgrade*, enviroment_info&, monthly_weatherdata&, hourly_weatherdata& hourly,
                   bco_bond&, construction&) {
    g_log.hostVersion = version;
    g_log.bco = bco;
    g_log.crcp = crcp;
    g_log.bcoAt = &bco;
    g_log.crcpAt = &crcp;
    g_log.hourly = &hourly;
    // Read during the call, which proves that the hourly copy was already filled when the driver
    // started.
    g_log.firstHourly = hourly.x_data[0][0];
    suprt.x_kcomposite = 321.5f;  // a value written back
    return act("eapcc_drv");
}

// This driver takes no version and no switches, so bco and crcp stay at 99 and the two addresses
// stay null. The dispatch test relies on that.
int32_t fake_eacrcp(ea_analysis_info&, general&, horizontal_geometry&, geolayer_general&, master_layertable*,
                    layer_group*, slab_support&, aggregate*, cement*, pcc_material*, subbase_subgrade*,
                    enviroment_info&, monthly_weatherdata&, hourly_weatherdata& hourly, construction&,
                    traffic_parameters&) {
    g_log.hourly = &hourly;
    return act("eacrcp_drv");
}

// Returns nothing, so the result of act is dropped here. A failure in this driver can reach the
// main routine only through the error state.
void fake_ltjcp(lt_analysis_info&, general&, horizontal_geometry&, geolayer_general&, master_layertable*, layer_group*,
                slab_support&, aggregate*, cement*, pcc_material*, subbase_subgrade*, enviroment_info&,
                monthly_weatherdata&, hourly_weatherdata& hourly, construction&, traffic_loading&) {
    g_log.hourly = &hourly;
    act("ltjcp_drv");
}

// Each test gets its own fixture object, and so its own host, folder and records. The driver log,
// the installed drivers and the engine's error state are shared by the whole process, which is why
// SetUp and TearDown deal with the first two explicitly.
class EngineRun : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = DriverLog{};
        test_hooks::install_drivers(analysis_drivers{&fake_eapcc, &fake_eacrcp, &fake_ltjcp});
        folder = fresh_folder();
        records = std::make_unique<RunRecords>();
        // The arguments after the folder are the debug index (1, no files) and the analysis type
        // (1, eapcc_drv). The host member is constructed before SetUp runs, so its id is already
        // valid here.
        records->setGeneral(folder, 1, 1, host.id());
    }
    void TearDown() override { test_hooks::restore_built_in_drivers(); }

    // Calls the export and not the main routine, so each test also passes through the exception
    // frame and the hand-over of the event to the host.
    int32_t run() { return records->run(&orfkv3_wrapper); }
    FakeHost& fake() { return *host.host; }
    // Needs at least one event: back() on an empty vector is undefined. Tests that are unsure of
    // this assert the number of events first. Leading blanks survive the trimming, as the access
    // violation message shows.
    std::string lastEventMessage() const { return std::string(trimmed(host.host->events.back().message)); }
    std::string lastEventSource() const { return std::string(trimmed(host.host->events.back().source)); }
    // Reads from the current folder member, so a test that switches to a fresh folder in a loop
    // sees only the file of its latest run.
    std::string debugText() const { return read_text(folder / "0orf_kv3.txt"); }

    RegisteredHost host;
    fs::path folder;
    std::unique_ptr<RunRecords> records;
};

TEST_F(EngineRun, DispatchesEachAnalysisTypeWithItsSwitches) {
    struct Case {
        int32_t type;
        const char* driver;
        int32_t bco, crcp;
    };
    // A switch is -1 when on and 0 when off. Types 1, 3 and 4 share one driver and differ only in
    // the switches: both off, the first on, both on. For types 2 and 5 the 99 says that the log
    // was left untouched.
    const Case cases[] = {
        {1, "eapcc_drv", 0, 0},    {3, "eapcc_drv", -1, 0},  {4, "eapcc_drv", -1, -1},
        {2, "eacrcp_drv", 99, 99}, {5, "ltjcp_drv", 99, 99},
    };
    records->hourly[0][0] = 17.5f;
    records->hourlyUnits[0] = 33;
    for (const Case& c : cases) {
        // Without this reset, the switches and addresses logged for type 4 would still be there
        // when types 2 and 5 are checked.
        g_log = DriverLog{};
        records->gen.i_analysistype = c.type;
        EXPECT_EQ(run(), 1) << c.type;
        EXPECT_EQ(g_log.driver, c.driver) << c.type;
        EXPECT_EQ(g_log.bco, c.bco) << c.type;
        EXPECT_EQ(g_log.crcp, c.crcp) << c.type;
        // Two logicals of their own, also where both are on or both off.
        if (g_log.bcoAt != nullptr) {
            EXPECT_NE(g_log.bcoAt, g_log.crcpAt) << c.type;
        }
        // Drivers read the engine's own copy of the hourly weather.
        ASSERT_EQ(g_log.hourly, &engine_hourly_weather()) << c.type;
        // Read after the run has returned: the copy is module state and outlives the run. The same
        // value is expected for every type, since the caller's array is not changed between the
        // cases.
        EXPECT_EQ(engine_hourly_weather().x_data[0][0], 17.5f);
        EXPECT_EQ(engine_hourly_weather().i_unit[0], 33);
    }
    EXPECT_TRUE(fake().events.empty());
    EXPECT_TRUE(fs::is_empty(folder));  // debug index 1: no debug or dump file
    // Five runs with one query each. The host's call log is not cleared between runs, so the
    // counts add up over the loop.
    EXPECT_EQ(fake().count("Version"), 5);
    EXPECT_EQ(fake().count("bCanceled"), 5);  // one poll after each driver
}

TEST_F(EngineRun, HostVersionIsPassedOnAndZeroCountsAsOne) {
    fake().version = Variant(int32_t{3});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(g_log.hostVersion, 3);
    fake().version = Variant(int32_t{0});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(g_log.hostVersion, 1);
}

TEST_F(EngineRun, EachRunSetsBackTheStateOfOneRun) {
    // The evaporative cooling of a previous run's last call is not carried into the next run.
    engine_context().evapcool = EvapCoolState{0.5, 5.0, 2.0};
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(engine_context().evapcool.f, 0.0);
    EXPECT_EQ(engine_context().evapcool.tc, 3.75);
    EXPECT_EQ(engine_context().evapcool.n, 1.5);
}

TEST_F(EngineRun, FailedVersionQueryEndsTheRunBeforeAnyDriver) {
    fake().versionFails = true;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(g_log.driver, "");
    ASSERT_EQ(fake().events.size(), 1u);
    EXPECT_EQ(lastEventMessage(), "error calling $Wrapper_GetVersion");
    // The source is the trail with "in orfkv3.dll" joined on without a blank. The full text is
    // compared, so a change to either part breaks this test and the others like it.
    EXPECT_EQ(lastEventSource(), "kv3_ini/orf_kv3/orf_kv3in orfkv3.dll");
    EXPECT_EQ(fake().events.back().type, 48);
    EXPECT_EQ(fake().events.back().number, 3);
    // The record's handle lived only for the host call.
    const int32_t handle = fake().calls.back().args[0].toLong();
    EXPECT_GE(handle, 1000);
    EXPECT_EQ(platform::automation::resolveHandle<event_log_record>(handle), nullptr);
}

TEST_F(EngineRun, DebugFileThatCannotBeOpenedEndsTheRun) {
    // A folder text that fills all 80 characters may have been cut: no file is written there.
    set_fixed(records->gen.c_path, (folder / std::string(80, 'x')).string());
    // Index 2 asks for debug files. With the fixture's index 1 no file would be opened and the bad
    // folder would go unnoticed.
    records->gen.i_dbug_prt = 2;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(g_log.driver, "");
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(lastEventSource(), "subroutine file_open/orf_kv3in orfkv3.dll");
    EXPECT_EQ(fake().events.back().number, 3);
}

// The first run with index 2 leaves the module state of a run that did write files. The indexes 0
// and 4 lie just outside the valid 1 to 3, and each gets a fresh folder so that files of the first
// run cannot be mistaken for new ones.
TEST_F(EngineRun, UndefinedDebugIndexWritesNoFileEvenAfterARunWithDebugFiles) {
    records->gen.i_dbug_prt = 2;
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(fs::exists(folder / "0orf_kv3.txt"));
    for (int32_t index : {0, 4}) {
        folder = fresh_folder();
        records->setGeneral(folder, index, 1, host.id());
        g_log = DriverLog{};
        EXPECT_EQ(run(), 3) << index;
        EXPECT_TRUE(fs::is_empty(folder)) << index;
        EXPECT_EQ(g_log.driver, "") << index;
        EXPECT_EQ(lastEventMessage(), "undefined t_anainfo%i_dbug_prt index");
        EXPECT_EQ(lastEventSource(), "orf_kv3in orfkv3.dll");
        EXPECT_EQ(fake().events.back().number, 3);
        EXPECT_EQ(fake().events.back().type, 48);
    }
}

// Types 0 and 6 are the neighbours of the valid range 1 to 5. The type is checked only at
// dispatch, after the first dump, so the dump file exists while the line that closes the second
// dump is missing.
TEST_F(EngineRun, UnknownAnalysisTypeFailsAfterTheFirstDump) {
    for (int32_t type : {0, 6}) {
        folder = fresh_folder();
        records->setGeneral(folder, 2, type, host.id());
        EXPECT_EQ(run(), 3) << type;
        EXPECT_EQ(lastEventMessage(), "undefined t_gen%i_analysistype");
        EXPECT_EQ(lastEventSource(), "orf_kv3in orfkv3.dll");
        EXPECT_FALSE(read_text(folder / "0dumptype0.txt").empty());
        const std::string debug = debugText();
        EXPECT_NE(debug.find(" *** exit with error\n"), std::string::npos);
        EXPECT_NE(debug.find(" ***** OV App Version ******"), std::string::npos);
        EXPECT_NE(debug.find(" ***** Error Message ******"), std::string::npos);
        EXPECT_NE(debug.find("undefined t_gen%i_analysistype"), std::string::npos);
        EXPECT_EQ(debug.find("done with calling dump_orf_types"), std::string::npos);
    }
}

TEST_F(EngineRun, FinishedRunWritesBothDumpsAndTheClosingBlock) {
    // Fixes the version so that the program name printed in the debug file can be compared with
    // host_program_name(1) below.
    fake().version = Variant(int32_t{1});
    records->gen.i_dbug_prt = 3;
    EXPECT_EQ(run(), 1);
    const std::string dump = read_text(folder / "0dumptype0.txt");
    const std::string debug = debugText();
    EXPECT_FALSE(dump.empty());
    // The second dump, in the debug file, shows what the driver wrote back.
    const std::size_t done = debug.find(" done with calling dump_orf_types\n");
    // An assertion and not an expectation, because the position is used in the comparison that
    // follows.
    ASSERT_NE(done, std::string::npos);
    EXPECT_NE(debug.find(std::string(" Kestravo version:") + host_program_name(1)), std::string::npos);
    EXPECT_GT(debug.find(" *** exit without error\n"), done);
    EXPECT_NE(debug.find("  print all debug files"), std::string::npos);
    EXPECT_EQ(debug.find("Error Message"), std::string::npos);
    // The second dump is written into the debug file, so that file must be of a similar size to
    // the first dump. Half is a loose bound that does not depend on the exact layout.
    EXPECT_GT(debug.size(), dump.size() / 2);
}

// For type 5 the dump file is named after i_runidx, so runs 1 and 2 leave "0dumptype_1.txt" and
// "0dumptype_2.txt" side by side. Both runs use the same folder, so the final check covers both.
TEST_F(EngineRun, LongTermRunsDumpByRunIndex) {
    records->setGeneral(folder, 2, 5, host.id());
    for (int32_t index : {1, 2}) {
        records->lt.i_runidx = index;
        EXPECT_EQ(run(), 1);
        EXPECT_TRUE(fs::exists(folder / ("0dumptype_" + std::to_string(index) + ".txt")));
    }
    EXPECT_FALSE(fs::exists(folder / "0dumptype0.txt"));
}

// The driver itself finishes with 1 and the poll after it turns the result into 2. The
// cancellation is still recorded in the error state, with code 2 and a trail that has no source
// before the slash, but it is not sent to the host.
TEST_F(EngineRun, CancelGivesTwoAndNoEventAndSkipsTheSecondDump) {
    records->gen.i_dbug_prt = 2;
    fake().canceled = Variant(true);
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(fake().events.empty());
    const std::string debug = debugText();
    EXPECT_EQ(debug.find("done with calling dump_orf_types"), std::string::npos);
    EXPECT_NE(debug.find(" *** cancelled by user\n"), std::string::npos);
    EXPECT_EQ(trimmed(orf_err_state().message), "Current Analysis is Cancelled by the User");
    EXPECT_EQ(orf_err_state().code, 2);
    EXPECT_EQ(trimmed(orf_err_state().trail), "/orf_kv3");
}

// Only bit 0 of the host's answer counts: 1 has it set and cancels, while 2 is binary 10 and lets
// the run finish.
TEST_F(EngineRun, BooleanOneFromTheHostAlsoCancels) {
    fake().canceled = Variant(int16_t{1});
    EXPECT_EQ(run(), 2);
    fake().canceled = Variant(int16_t{2});  // bit 0 clear
    EXPECT_EQ(run(), 1);
}

TEST_F(EngineRun, FailingCancelQueryGivesThreeWithThePollInTheSource) {
    fake().canceledFails = true;
    EXPECT_EQ(run(), 3);
    ASSERT_EQ(fake().events.size(), 1u);
    EXPECT_EQ(lastEventMessage(), "error calling $Wrapper_GetbCanceled");
    EXPECT_EQ(lastEventSource(), "/doevent_checkcancel/orf_kv3in orfkv3.dll");
    EXPECT_EQ(fake().events.back().number, 3);
    EXPECT_EQ(fake().events.back().type, 48);
}

// The cancelled run comes first on purpose: its status 2 must not survive into the next run, whose
// failure has to give 3. The poll count of 1 belongs to the first run alone.
TEST_F(EngineRun, DriverFailureAfterACancelledRunGivesThree) {
    fake().canceled = Variant(true);
    EXPECT_EQ(run(), 2);
    fake().canceled = Variant(false);
    g_log.behaviour = Behaviour::Fail;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(lastEventMessage(), "slab thickness is zero");
    EXPECT_EQ(lastEventSource(), "tmp_drv/eapcc_drv/orf_kv3in orfkv3.dll");
    EXPECT_EQ(fake().count("bCanceled"), 1);  // no poll after a failed driver
}

// Unlike an error, a warning arrives with its bare source: neither the trail nor "in orfkv3.dll"
// is added.
TEST_F(EngineRun, HarmlessWarningGivesFiveAndTheWarningUntouched) {
    records->setGeneral(folder, 2, 2, host.id());
    g_log.behaviour = Behaviour::Warn;
    EXPECT_EQ(run(), 5);
    ASSERT_EQ(fake().events.size(), 1u);
    EXPECT_EQ(lastEventMessage(), "bond length did not converge");
    EXPECT_EQ(lastEventSource(), "crcp_steel");
    EXPECT_EQ(fake().events.back().number, 5);
    EXPECT_EQ(fake().events.back().type, 48);
    EXPECT_NE(debugText().find(" *** exit with some harmless warning\n"), std::string::npos);
}

// Debug files are switched on so that the fault strikes while a run has files open. The traceback
// on stderr is captured to be checked. The event type is 16 here, where errors the engine reports
// itself carry 48.
TEST_F(EngineRun, FaultInADriverGivesThreeAndTheProcessGoesOn) {
    records->gen.i_dbug_prt = 2;
    g_log.behaviour = Behaviour::Fault;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 3);
    const std::string traceback = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(traceback.find(" status_access_violation "), std::string::npos);
    ASSERT_EQ(fake().events.size(), 1u);
    EXPECT_EQ(lastEventMessage(), " SEH STATUS_ACCESS_VIOLATION");
    EXPECT_EQ(lastEventSource(), "windows standard exceptionsin orfkv3.dll");
    EXPECT_EQ(fake().events.back().number, 3);
    EXPECT_EQ(fake().events.back().type, 16);

    // The files the fault left open were closed; the next run works as usual.
    g_log.behaviour = Behaviour::Finish;
    EXPECT_EQ(run(), 1);
    EXPECT_NE(debugText().find(" *** exit without error\n"), std::string::npos);
    // Still the one event of the faulting run, as the host keeps its events across runs and the
    // finished run added none.
    EXPECT_EQ(fake().events.size(), 1u);
}

// The exception's own text, "driver failed", does not reach the host: the event carries a general
// message and source. Stderr is captured only to keep the test output quiet.
TEST_F(EngineRun, CppExceptionInADriverGivesThree) {
    g_log.behaviour = Behaviour::Throw;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 3);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(fake().events.size(), 1u);
    EXPECT_EQ(lastEventMessage(), "unkown error");
    EXPECT_EQ(lastEventSource(), "unknown sourcein orfkv3.dll");
    EXPECT_EQ(fake().events.back().type, 16);
    g_log.behaviour = Behaviour::Finish;
    EXPECT_EQ(run(), 1);
}

// With a host pointer of 0 the run fails before any driver and no host call is made. The result is
// still 3, but the record that stays in the engine has number 103, where events delivered to a
// host carry 3.
TEST_F(EngineRun, WithoutAHostTheEventStaysInTheEngine) {
    records->gen.iptr_hostwrapper = 0;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(g_log.driver, "");
    EXPECT_TRUE(fake().calls.empty());
    EXPECT_EQ(trimmed(orf_event_record().message), "possible invalid pointer: t_gen.iptr_hostwrapper");
    EXPECT_EQ(orf_event_record().number, 103);
}

TEST_F(EngineRun, BuiltInDriversThatAreMissingEndInAnError) {
    test_hooks::restore_built_in_drivers();
    // The test makes sense only where all three built-in drivers are absent. If even one is
    // present it is skipped, as that driver would start a real analysis on the test records.
    if (built_in_drivers().EAPCC_DRV || built_in_drivers().EACRCP_DRV || built_in_drivers().LTJCP_DRV)
        GTEST_SKIP() << "the analysis drivers are built in";
    const std::pair<int32_t, const char*> cases[] = {
        {1, "eapcc_drv/orf_kv3in orfkv3.dll"}, {2, "eacrcp_drv/orf_kv3in orfkv3.dll"},
        {3, "eapcc_drv/orf_kv3in orfkv3.dll"}, {4, "eapcc_drv/orf_kv3in orfkv3.dll"},
        {5, "ltjcp_drv/orf_kv3in orfkv3.dll"},
    };
    // Each failing run adds one event, so the latest one belongs to the current type. The trail
    // names the driver that was chosen, which shows that the dispatch was right even though
    // nothing could run.
    for (const auto& [type, source] : cases) {
        records->gen.i_analysistype = type;
        EXPECT_EQ(run(), 3) << type;
        EXPECT_EQ(lastEventSource(), source);
        EXPECT_EQ(fake().events.back().number, 3);
    }
    EXPECT_EQ(fake().count("bCanceled"), 0);
}

TEST_F(EngineRun, EachRunStartsWithoutTheShrinkageOfTheRunBefore) {
    // The JH shrinkage value kept from a previous run's last evaluation is set back to 0.
    engine_context().shrinkage.jh = -22.5;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(engine_context().shrinkage.jh, 0.0);
}

}  // namespace
}  // namespace orfkv3
