// Early-life CRCP runs through the engine's export, with a recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/earlyage/CrcpDebugSummary.h"
#include "engine/earlyage/tests/CrcpFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "engine/frame/records/PlotRecords.h"
#include "numeric/errhandler/FixedText.h"

namespace orfkv3 {
namespace {
using orfkv3::trimmed;

namespace fs = std::filesystem;
using testing_support::FakeHost;
using testing_support::RegisteredHost;
using testing_support::RunRecords;

// The fixture's records copied into the export's argument set.
void fill(RunRecords& r, const testing::CrcpInputs& f) {
    // The fixture's general record is not copied: callers follow with setGeneral and, where
    // results are handed over, the plot handle. The copies below have no bounds check, so each
    // array in RunRecords must hold at least as many elements as the fixture's container.
    r.ea = f.ea;
    r.hgeo = f.hzgeo;
    r.geogen = f.geogen;
    r.suprt = f.suprt;
    r.env = f.env;
    r.mnthenv = f.monthly;
    r.cnstr = f.cnstr;
    r.trfpar = f.traffic;
    std::copy(f.mlyr.begin(), f.mlyr.end(), r.mlyrtbl);
    std::copy(f.lyrgrp.begin(), f.lyrgrp.end(), r.lyrgrp);
    std::copy(f.agg.begin(), f.agg.end(), r.agg);
    std::copy(f.cmnt.begin(), f.cmnt.end(), r.cmnt);
    std::copy(f.pcc.begin(), f.pcc.end(), r.pcc);
    std::copy(f.sbsg.begin(), f.sbsg.end(), r.sbsg);
    // A raw byte copy sized by the destination: the fixture's weather arrays must have the same
    // element type and layout as the export's and be at least as large.
    std::memcpy(r.hourly, f.weather->x_data, sizeof r.hourly);
    std::memcpy(r.hourlyUnits, f.weather->i_unit, sizeof r.hourlyUnits);
}

// A global because the evaporation hook is a plain function pointer and cannot capture the test
// object; SetUp sets it back to zero so that each test counts its own calls.
int g_evaporation_calls = 0;
void evaporation_stand_in(int32_t, const general&, const hourly_weatherdata&, const construction&, const tmp_history&) {
    ++g_evaporation_calls;
}

// Runs the engine through its export with a recording host. SetUp prepares a complete argument set
// for two Monte Carlo runs, so a test changes only the records or host settings it is about, calls
// run() and then reads the host's calls and events.
class CrcpRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine_context().reset();
        g_evaporation_calls = 0;
        set_eacrcp_evaporation_rate(&evaporation_stand_in);
        folder = testing_support::fresh_folder();
        records = std::make_unique<RunRecords>();
        fill(*records, inputs);
        // Has to come after fill, which copies the whole ea record and would bring back the
        // fixture's ten runs.
        records->ea.i_mcruns = 2;
        records->setGeneral(folder, 1, 2, host.id());
        records->gen.iptr_plotdata = plotHandle.get();
    }
    void TearDown() override { engine_context().reset(); }

    int32_t run() { return records->run(&orfkv3_wrapper); }
    FakeHost& fake() { return *host.host; }
    // Returns copies in the order the host received them, so a result stays valid after
    // host.host->calls is cleared for a second run.
    std::vector<FakeHost::Call> calls(const std::string& member) const {
        std::vector<FakeHost::Call> out;
        for (const auto& c : host.host->calls)
            if (c.member == member) out.push_back(c);
        return out;
    }

    testing::CrcpInputs inputs;
    RegisteredHost host;
    // Declared before plotHandle, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<eacrcp_plot_array> plot = std::make_shared<eacrcp_plot_array>();
    platform::automation::ScopedHandle plotHandle{plot};
    fs::path folder;
    std::unique_ptr<RunRecords> records;
};

TEST_F(CrcpRun, AFullRunSendsFiveSummariesAndFiveArraysThenProgress) {
    // A fixed seed makes the drawn strengths repeatable, so the ranges checked below and the
    // expected status do not depend on chance.
    crcpmc::seed_generator_for_tests(4711);
    // Every friction solution closes: no warning, status 1.
    EXPECT_EQ(run(), 1);
    // A status other than 1 does not say why; printing each event's message puts the reason in the
    // test log.
    for (const auto& e : fake().events) ADD_FAILURE() << trimmed(e.message);
    const auto summaries = calls("SetSummaryEACRCP");
    const auto arrays = calls("SetDataArrayEACRCP");
    ASSERT_EQ(summaries.size(), 5u);
    ASSERT_EQ(arrays.size(), 5u);
    for (int32_t p = 0; p < 5; ++p) {
        EXPECT_EQ(summaries[p].args[0].toLong(), p);
        EXPECT_EQ(arrays[p].args[0].toLong(), p);
        // The steel stress reaches the host in ksi: in tension, below the bars' 60 ksi yield. A
        // period without a crack (the fixture's June slab on its first day) has none: the hole.
        const double ksi = summaries[p].args[4].toDouble();
        // Argument 1 is the mean crack spacing. When it holds the no-crack marker there is no
        // crack for the steel to bridge, so the stress must carry the same marker and the range
        // check is skipped.
        if (summaries[p].args[1].toDouble() == kNoCrack) {
            EXPECT_EQ(ksi, kNoCrack) << p;
            continue;
        }
        EXPECT_GT(ksi, 0.0);
        EXPECT_LT(ksi, 60.0);
    }
    // The cold day of a 10 in slab with 0.74 % steel: cracks 0.6 to 2.5 m apart, narrower than
    // 1 mm, bond lengths shorter than the mean spacing.
    const auto& cold = summaries[4].args;
    // The host receives the spacing in feet: 0.6 m / 0.3048 = 1.97 ft and 2.5 m / 0.3048 = 8.20
    // ft.
    EXPECT_GT(cold[1].toDouble(), 0.6 / 0.3048);
    EXPECT_LT(cold[1].toDouble(), 2.5 / 0.3048);
    EXPECT_GT(cold[3].toDouble(), 0.0);
    // In inches: 0.04 in is 1.016 mm, the 1 mm limit named above.
    EXPECT_LT(cold[3].toDouble(), 0.04);
    EXPECT_GT(cold[5].toDouble(), 0.0);
    // Bond zones grow from both cracks of a segment, so one can take at most half of it. The
    // spacing is in feet and the bond length in inches: a 4 ft spacing allows 12 * 4 / 2 = 24 in.
    EXPECT_LT(cold[5].toDouble(), 12.0 * cold[1].toDouble() / 2.0);
    // The cold-day distribution is in the plot array: row j holds class j's midpoint.
    const int32_t rows = arrays[4].args[1].toLong();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(plot->at(1, 1).iIndex, 1);
    EXPECT_FLOAT_EQ(plot->at(1, 1).xX, 0.5f);
    // The second series ends at 100 in its last row, as a cumulative percentage does; the
    // tolerance leaves room for rounding in the sum.
    EXPECT_NEAR(plot->at(2, static_cast<size_t>(rows)).xY, 100.0, 1e-3);
    // Once for the analysis, not once for each of the two Monte Carlo runs.
    EXPECT_EQ(g_evaporation_calls, 1);
    const auto progress = calls("UpdateProgress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].args[0].toLong(), 100);
    EXPECT_EQ(fake().calls.back().member != "SetSummaryEACRCP", true);
}

TEST_F(CrcpRun, ACancelAtEachPollEndsTheRunCancelled) {
    // The driver polls three times before the crack model and once after it (the main routine
    // once more after the driver); the model polls once per Monte Carlo run and per day slot.
    run();
    // An uncancelled run comes first to count the polls. The five taken off are the three before
    // the model, the one after it and the main routine's last.
    const int modelPolls = host.host->polls - 5;
    EXPECT_EQ(modelPolls % records->ea.i_mcruns, 0);
    EXPECT_GE(modelPolls, records->ea.i_mcruns * 3);
    // The number of the first poll after the model. If the model polled 60 times, its polls would
    // be numbers 4 to 63 and this would be 64. The loop therefore covers the polls before the
    // model, its first two, its last and the one that follows it.
    const int afterModel = 4 + modelPolls;
    for (int poll : {1, 2, 3, 4, 5, afterModel - 1, afterModel}) {
        SCOPED_TRACE(poll);
        host.host->calls.clear();
        // cancelAtPoll is compared with a running count, so the count must restart for each run.
        host.host->polls = 0;
        host.host->cancelAtPoll = poll;
        // Debug level 2 makes the driver write the text file that is read below; at level 1 the
        // folder stays empty.
        records->setGeneral(folder, 2, 2, host.id());
        EXPECT_EQ(run(), 2);
        // Equality also shows that nothing asks the host again once it has answered that the run
        // is cancelled.
        EXPECT_EQ(host.host->polls, poll);
        // Crack results go out only when the cancel comes after the crack model (step 13).
        EXPECT_EQ(static_cast<int>(calls("SetSummaryEACRCP").size()), poll == afterModel ? 5 : 0);
        EXPECT_EQ(calls("UpdateProgress").size(), 0u);
        const std::string text = testing_support::read_text(folder / "0eacrcp_drv.txt");
        EXPECT_NE(text.find("*** cancelled by user"), std::string::npos);
    }
}

TEST_F(CrcpRun, ACancelDuringTheCrackModelEndsTheRunWithinHalfASecond) {
    // Many Monte Carlo runs keep the model busy; the user cancels from another thread once the
    // model has begun. Its next poll waits for that cancel, so the run is still going when it
    // comes, however fast the build.
    records->ea.i_mcruns = 100;
    // Shared between the thread that runs the engine, where onCall counts the polls, and the user
    // thread, hence atomic.
    std::atomic<int> polls{0};
    std::atomic<std::int64_t> cancelledAt{0};
    host.host->onCall = [&](const FakeHost::Call& c) {
        // Only bCanceled calls are counted, because the first condition short-circuits. The first
        // three polls belong to the driver, so the seventh is the model's fourth; the user thread
        // starts its cancel after the sixth.
        if (c.member != "bCanceled" || ++polls != 7) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The deadline ends the wait if the cancel never comes, so the test fails instead of
        // hanging.
        while (!host.host->cancelNow && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::thread user([&] {
        while (polls < 6) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The time is taken before the flag is set. The other way round, the run could return
        // before the time was stored and the difference would come out negative.
        cancelledAt = std::chrono::steady_clock::now().time_since_epoch().count();
        host.host->cancelNow = true;
    });
    const int32_t status = run();
    const auto returnedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    user.join();
    // The callback holds references to this test's local variables and must not outlive them.
    host.host->onCall = nullptr;
    EXPECT_EQ(status, 2);
    EXPECT_EQ(calls("SetSummaryEACRCP").size(), 0u);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::duration(returnedAt - cancelledAt)).count();
    // A negative value would mean that the run had ended before the cancel, so that the limit
    // below proved nothing.
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 0.5);
}

TEST_F(CrcpRun, TheModelsDebugFileCountsTheStressSolutionsThatReachedTheIterationLimit) {
    crcpmc::seed_generator_for_tests(4711);
    // Level 3 is needed for the model's own debug file; level 2 covers the driver's.
    records->setGeneral(folder, 3, 2, host.id());
    const int32_t status = run();
    const std::string text =
        testing_support::read_text(folder / (std::string("0") + crcpmc::kDebugOutStem + ".txt"));
    const std::size_t at = text.find("stress solutions: ");
    ASSERT_NE(at, std::string::npos);
    int total = -1, capped = -1;
    // Reads with the engine's own format constant, so the test does not keep a second copy of the
    // wording. A result of 2 means that both numbers were found.
    ASSERT_EQ(std::sscanf(text.c_str() + at, crcpmc::kFrictionSummaryFormat, &total, &capped), 2);
    EXPECT_GT(total, records->ea.i_mcruns * 29);
    EXPECT_GE(capped, 0);
    EXPECT_LE(capped, total);
    // A capped solution is reported by the run's warning (status 5).
    if (capped > 0) {
        EXPECT_EQ(status, 5);
    }
    // The context still holds the run's counters here, since it is reset only in SetUp and
    // TearDown.
    EXPECT_EQ(capped, engine_context().crcpmc.friction_open);
}

TEST_F(CrcpRun, AFailingProgressReportFailsTheRunAfterAllResults) {
    // The progress report is the last of the results sent to the host, so its failure must leave
    // the five summaries, the five arrays and the evaporation step complete. The 100 in the
    // message is the argument of the failed call.
    host.host->failMember = "UpdateProgress";
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(calls("SetSummaryEACRCP").size(), 5u);
    EXPECT_EQ(calls("SetDataArrayEACRCP").size(), 5u);
    EXPECT_EQ(g_evaporation_calls, 1);
    ASSERT_FALSE(fake().events.empty());
    EXPECT_EQ(std::string(trimmed(fake().events.back().message)), "error calling $Wrapper_UpdateProgress: 100");
}

TEST_F(CrcpRun, DebugFilesChangeNothingAndOneSeedRepeatsTheRun) {
    crcpmc::seed_generator_for_tests(99);
    run();
    const auto quiet = calls("SetSummaryEACRCP");
    EXPECT_TRUE(fs::is_empty(folder));
    host.host->calls.clear();
    records->setGeneral(folder, 3, 2, host.id());
    // Seeded again because the first run has moved the generator on. With the same draws the
    // results must be equal to the last bit, hence EXPECT_EQ on doubles.
    crcpmc::seed_generator_for_tests(99);
    run();
    const auto loud = calls("SetSummaryEACRCP");
    ASSERT_EQ(quiet.size(), 5u);
    ASSERT_EQ(loud.size(), 5u);
    for (int p = 0; p < 5; ++p)
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(quiet[p].args[k].toDouble(), loud[p].args[k].toDouble()) << p << k;
    for (const char* stem :
         {"eacrcp_drv", "eatmptop", "eatmpmid", "eatmpbot", "eatmpdetail", "crcpmcout", "crcpmcshrnk", "crcpmcrndm",
          "crcp_day01", "crcp_daycold", "crcp_dayrsp01", "crcp_dayrspcold", "crcp_dayvars", "crcp_resp"})
        EXPECT_TRUE(fs::exists(folder / (std::string("0") + stem + ".txt"))) << stem;
    const std::string shrink = testing_support::read_text(folder / "0crcpmcshrnk.txt");
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // its column headings.
    EXPECT_EQ(shrink.rfind("shkf ushnk cmnt cure", 0), 0u);
}

// An input a model divides by, takes a root of or raises to a fractional power, at zero or of
// the wrong sign, stops the run before any model runs: status 3, no result sent, and an event
// that names the input, its value and the allowed range.
TEST_F(CrcpRun, AnInputOfZeroOrTheWrongSignStopsTheRunNamingIt) {
    struct Case {
        const char* what;  // the event's start
        std::function<void(RunRecords&, float)> set;
    };
    const Case cases[] = {
        {"CRCP Bond Slip Stiffness (developer input) = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].x_bondstiff = v; }},
        {"CRCP Inverse Pull Out Coeff (developer input) = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].x_pulloffinv = v; }},
        {"Thickness Correction (developer input) = ", [](RunRecords& r, float v) { r.pcc[0].x_thickcorr = v; }},
        {"Thickness of layer 1 = ", [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].x_thickness = v; }},
        {"Bar diameter of the reinforcement = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_reinforce.x_bardiameter = v; }},
        {"Bar spacing of the reinforcement = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_reinforce.x_barspacing = v; }},
        {"Steel modulus = ", [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_reinforce.x_steelmodulus = v; }},
        {"28-day modulus of the concrete = ", [](RunRecords& r, float v) { r.pcc[0].x_mod28d = v; }},
        {"28-day strength of the concrete = ",
         [](RunRecords& r, float v) {
             // Set together with the value so that slot 2, the compressive strength, is the one
             // the check looks at.
             r.pcc[0].i_strngtype = 3;  // compressive, as the marshaller gives it
             r.pcc[0].x_strng28d[2] = v;
         }},
        {"K Value of the slab support = ", [](RunRecords& r, float v) { r.suprt.x_kvalue = v; }},
        {"Movement at sliding of the slab support = ", [](RunRecords& r, float v) { r.suprt.x_axrstrnmov = v; }},
        {"Thermal conductivity of layer 1 = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_therm.x_thrmcndtini = v; }},
        {"Specific heat of layer 1 = ", [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_therm.x_spcheat = v; }},
        {"Specific weight of layer 1 = ",
         [](RunRecords& r, float v) { r.lyrgrp[0].t_geolyr[0].t_therm.x_spcweight = v; }},
    };
    // The thermal cases below were written for a layer with this flag at 1; the assertion stops
    // the test if the fixture's setting changes.
    ASSERT_EQ(records->lyrgrp[0].t_geolyr[0].t_therm.i_thrmcndut_flg, 1);
    for (const Case& c : cases)
        for (const float value : {0.0f, -2.5f}) {
            SCOPED_TRACE(std::string(c.what) + std::to_string(value));
            // Undoes the previous case's change, so that exactly one input is wrong in each run.
            // It also restores ten Monte Carlo runs, which costs nothing because the run stops
            // before any model.
            fill(*records, inputs);
            records->setGeneral(folder, 1, 2, host.id());
            records->gen.iptr_plotdata = plotHandle.get();
            host.host->calls.clear();
            host.host->events.clear();
            c.set(*records, value);
            EXPECT_EQ(run(), 3);
            EXPECT_TRUE(calls("SetSummaryEACRCP").empty());
            ASSERT_FALSE(fake().events.empty());
            const std::string message(trimmed(fake().events.back().message));
            // For the steel modulus at -2.5 the whole message reads "Steel modulus = -2.5: must be
            // greater than 0". Both values are exact in a float, so their printed form is short.
            EXPECT_EQ(message, std::string(c.what) + (value == 0.0f ? "0" : "-2.5") + ": must be greater than 0");
            EXPECT_NE(std::string(trimmed(fake().events.back().source)).find("input_check"), std::string::npos);
        }
}

TEST_F(CrcpRun, TwoAnalysesWithoutASeedDrawDifferentNumbers) {
    // More scatter than the fixture's 0.1, so that different draws show more clearly in the
    // results. Neither run sets a seed.
    records->ea.x_covstrength = 0.15f;
    run();
    const auto first = calls("SetSummaryEACRCP");
    host.host->calls.clear();
    run();
    const auto second = calls("SetSummaryEACRCP");
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 5u);
    // One differing number is enough. Argument 0 is left out because it is the period's index, the
    // same in both runs.
    bool differ = false;
    for (int p = 0; p < 5; ++p)
        for (int k = 1; k <= 5; ++k) differ |= first[p].args[k].toDouble() != second[p].args[k].toDouble();
    EXPECT_TRUE(differ);
}

TEST_F(CrcpRun, TheRunEndsWithTheEvaporationTableOfTheConstructionPeriod) {
    set_eacrcp_evaporation_rate(nullptr);
    records->setGeneral(folder, 2, 2, host.id());
    const int32_t status = run();
    // The run is not seeded, so a friction that stays open in some solution may turn status 1 into
    // the warning status 5; both are accepted.
    EXPECT_TRUE(status == 1 || status == 5) << status;
    const auto rows = calls("AddPointsEAEvapor");
    ASSERT_GT(rows.size(), 0u);
    // The table comes after the crack results and before the progress report.
    const auto& all = fake().calls;
    // Gives the index of the first call of a member in the recorded order, or all.size() if it was
    // never called.
    const auto member_at = [&](const char* m) {
        return std::find_if(all.begin(), all.end(), [&](const FakeHost::Call& c) { return c.member == m; }) -
               all.begin();
    };
    EXPECT_LT(member_at("SetDataArrayEACRCP"), member_at("AddPointsEAEvapor"));
    EXPECT_LT(member_at("AddPointsEAEvapor"), member_at("UpdateProgress"));
    EXPECT_TRUE(fs::exists(folder / "0eaevapor.txt"));
}

TEST_F(CrcpRun, APlotHandleOfAnotherArrayIsRefused) {
    auto other = std::make_shared<eajpcp_plot_array>();
    // A live handle to an existing object, but of the JPCP array type: the refusal must come from
    // the type, not from a missing handle. It stays in scope until the run has returned.
    platform::automation::ScopedHandle handle{other};
    records->gen.iptr_plotdata = handle.get();
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(calls("SetSummaryEACRCP").size(), 0u);
}

}  // namespace
}  // namespace orfkv3
