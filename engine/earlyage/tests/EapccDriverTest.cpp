// The early-age driver and its pre- and post-processing, plots, evaporation table, reliability,
// point properties and dowel curling, with stand-in loops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/earlyage/tests/EapccFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {
namespace {

using testing_support::read_text;

// Returns the message without its trail, since the tests here compare the exact text. The unnamed
// namespace keeps it apart from the function of the same name in other test sources.
std::string error_message() {
    const error_state& e = orf_err_state();
    std::string m(e.message, sizeof e.message);
    return m.substr(0, m.find_last_not_of(' ') + 1);
}

// A loop of the compliance type's shape: properties, reliability and the plot row of every point.
void plotting_loop(EapccRun& r) {
    EapccState& s = r.s;
    // The counters are members of the state because the methods called below find their point
    // through them. Point p is step 10 * p - 9: point 1 is step 1, point 73 is step 721.
    for (s.gi_crpstep = 1; s.gi_crpstep <= i_max_eadatapnts; ++s.gi_crpstep) {
        s.gi_tmpstep = 10 * s.gi_crpstep - 9;
        s.gi_ststep = s.gi_tmpstep;
        for (int l = 1; l <= 3; ++l) r.current(l).x_hour = static_cast<float>(r.rechour(s.gi_tmpstep));
        // The order matters: RELIABILITY adjusts the strengths computed here, and UPDATE_PLOTS
        // sends the adjusted values.
        r.MECH_MAT_PROPS();
        if (ORF_ERR()) return;
        r.RELIABILITY();
        if (ORF_ERR()) return;
        // Raised before the call, because UPDATE_PLOTS refuses an index of 0.
        ++s.i_plotindex;
        r.UPDATE_PLOTS();
        if (ORF_ERR()) return;
    }
}

// Leaves out the analysis, so a run consists of the driver's pre- and post-processing alone.
void no_loop(EapccRun&) {}

// Both loops are replaced because the response method decides which of them the driver calls.
class EapccDriverTest : public ::testing::Test {
protected:
    EaInputs in;
    SyntheticHistory history;
    void SetUp() override {
        eapcc_state().installed.compliance_loop = no_loop;
        eapcc_state().installed.noncompliance_loop = no_loop;
    }
    int32_t run() {
        in.use_history(history);
        return in.run();
    }
    EapccState& s() { return eapcc_state(); }
};

TEST_F(EapccDriverTest, DebugIndexDecidesTheFiles) {
    in.debug_files(1);
    EXPECT_EQ(run(), 1);
    // Index 1 writes nothing at all, while index 2 writes the nine files listed below.
    EXPECT_TRUE(std::filesystem::is_empty(in.folder));

    in.debug_files(2);
    EXPECT_EQ(run(), 1);
    for (const char* stem :
         {"eapcc_drv", "eatmptop", "eatmpmid", "eatmpbot", "easttop", "eastmid", "eastbot", "eatmpdetail", "eaevapor"})
        EXPECT_TRUE(std::filesystem::exists(in.file(stem))) << stem;
    // The count shows that there are no files beyond the listed ones.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(in.folder), std::filesystem::directory_iterator()), 9);
    const std::string drv = read_text(in.file("eapcc_drv"));
    EXPECT_NE(drv.find("Kestravo version:"), std::string::npos);
    EXPECT_NE(drv.find("*** exit with no error"), std::string::npos);

    in.overlay(3);
    history.e1 = 6;
    history.e2 = 10;
    in.debug_files(2);
    EXPECT_EQ(run(), 1);
    // An overlay adds four files to the nine: three for the old slab's temperatures, and bco_st.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(in.folder), std::filesystem::directory_iterator()), 13);
    for (const char* stem : {"eapcc_drv", "eatmptop", "eatmpmid", "eatmpbot", "easttop", "eastmid", "eastbot",
                             "eatmpdetail", "eaevapor", "eatmpoldtop", "eatmpoldmid", "eatmpoldbot", "bco_st"})
        EXPECT_TRUE(std::filesystem::exists(in.file(stem))) << stem;
    EXPECT_NE(read_text(in.file("eapcc_drv")).find("total kavel runs = "), std::string::npos);
}

// The early-age run checks the inputs its models divide by before any of them runs.
TEST_F(EapccDriverTest, AnInputOfZeroStopsTheRunBeforeAnyModelNamingIt) {
    in.lyrgrp[0].t_geolyr[0].x_jointspace[1] = 0.0f;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(error_message(), "Transverse joint spacing = 0: must be greater than 0");
    // The spacing is restored first, so the thickness correction is the one zero this test leaves
    // in the inputs.
    in.lyrgrp[0].t_geolyr[0].x_jointspace[1] = 12.0f;
    in.pcc[0].x_thickcorr = 0.0f;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(error_message(), "Thickness Correction (developer input) = 0: must be greater than 0");
}

TEST_F(EapccDriverTest, CancelDuringTheTemperatureModelEndsAtTheNextCancelPoint) {
    in.debug_files(2);
    in.host.host->cancelAtPoll = 3;  // the polls before and after moisture pass
    // A cancelled run returns 2, distinct from 1 for a finished run and 3 for an error.
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(orf_err_state().run_status, RunCancelled);
    const std::string drv = read_text(in.file("eapcc_drv"));
    const auto cancel = drv.find("*** cancelled by user");
    ASSERT_NE(cancel, std::string::npos);
    // The search starts at the marker, so the message has to come after it in the file.
    EXPECT_NE(drv.find("Current Analysis is Cancelled by the User", cancel), std::string::npos);
}

TEST_F(EapccDriverTest, UndefinedResponseMethodsStop) {
    // 0 and 5 lie just outside the valid range of 1 to 4.
    for (int32_t method : {0, 5}) {
        in.ea.i_respmthdflag = method;
        EXPECT_EQ(run(), 3);
        EXPECT_EQ(error_message(), "i_respmthdflag is not defined correctly");
        EXPECT_EQ(orf_err_state().run_status, RunError);
    }
    for (int32_t method : {1, 2, 3, 4}) {
        in.ea.i_respmthdflag = method;
        EXPECT_EQ(run(), 1);
        // Method 1 selects the compliance type; methods 2 to 4 share the other one.
        EXPECT_EQ(in.ea.i_cmplncflg, method == 1 ? 1 : 2);
    }
}

TEST_F(EapccDriverTest, OverlayOnReinforcedConcreteNeverSawcuts) {
    in.overlay(4);
    history.e1 = 6;
    history.e2 = 10;
    EXPECT_EQ(run(), 1);
    // The run itself writes 3 into both entries of the input record for an overlay of type 4.
    EXPECT_EQ(in.cnstr.i_optsawcutflg[0], 3);
    EXPECT_EQ(in.cnstr.i_optsawcutflg[1], 3);
}

TEST_F(EapccDriverTest, APlotHandleOfAnotherKindIsRefused) {
    in.gen.iptr_plotdata = in.bcoHandle.get();
    // A marker value: if it is still there after the run, the refused handle did not lead to the
    // plot array being cleared or filled.
    in.plot->at(1, 1).xY = 7.0f;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(error_message(), "t_gen%iptr_plotdata is not an early-age JPCP plot array");
    EXPECT_EQ(in.plot->at(1, 1).xY, 7.0f);
    EXPECT_EQ(in.host.host->count("AddPointsEAJPCP"), 0);
}

TEST_F(EapccDriverTest, PositionsAndSetProfiles) {
    struct Case {
        int32_t type, e1, e2;
        int32_t nodes, pcc[3], old[3];
    };
    // Nodes number e1 + e2 + 1. The middle node is the layer's first node plus half its elements,
    // rounded down: 1 + 11 / 2 = 6 and 8 + 10 / 2 = 13. The old slab starts at node 8 because the
    // interface node 7 counts as the bottom of the new layer.
    const Case cases[] = {{1, 10, 0, 11, {1, 6, 11}, {0, 0, 0}},
                          {1, 11, 0, 12, {1, 6, 12}, {0, 0, 0}},
                          {3, 6, 10, 17, {1, 4, 7}, {8, 13, 17}}};
    for (const Case& c : cases) {
        // The overlay case stands last because overlay changes the inputs for the rest of the
        // test.
        if (c.type != 1) in.overlay(c.type);
        history.e1 = c.e1;
        history.e2 = c.e2;
        ASSERT_EQ(run(), 1) << error_message();
        EXPECT_EQ(s().i_numpccnodes, c.nodes);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(s().i_pccnode[j], c.pcc[j]);
            if (c.type != 1) {
                EXPECT_EQ(s().i_oldpccnode[j], c.old[j]);
            }
        }
        const geometric_layers& layer = in.lyrgrp[0].t_geolyr[0];
        // The set temperature of a node is 30 plus its number here. A new slab runs from 31 at the
        // top to 41 at the bottom for 10 elements; an overlay gets the bottom node's value
        // throughout, 37 for node 7.
        EXPECT_FLOAT_EQ(layer.x_settemp[0], c.type == 1 ? 31.0f : 30.0f + c.e1 + 1);
        EXPECT_FLOAT_EQ(layer.x_settemp[9], 30.0f + c.e1 + 1);
        if (c.type != 1) {
            for (float t : layer.x_settemp) EXPECT_FLOAT_EQ(t, 30.0f + c.e1 + 1);
        }
        EXPECT_FLOAT_EQ(layer.x_settime[0], 5.0f);
        EXPECT_GT(in.pcc[0].x_strngloss, 0.0f);
    }
}

// A peak of the slab's temperature at hour h (with the slab's nodes all alike).
SyntheticHistory peak_at(double h) {
    SyntheticHistory history;
    history.e1 = 6;
    history.e2 = 10;
    // A tent with its single maximum of 40 at hour h, falling one degree per hour on both sides. h
    // is captured by value because the function object outlives this call.
    history.temperature = [h](int, double t) { return 40.0 - std::abs(t - h); };
    return history;
}

TEST_F(EapccDriverTest, SlipModelHourFlags) {
    in.overlay(3);
    struct Case {
        int32_t level;
        double peak;
        int first, lastset;  // flags first..lastset are 2, with 1 and 73
    };
    // Around 30 level 3 switches on three points and level 2 nine, from 30 - 4 to 30 + 4. Around
    // 71 the range would reach 75 and is cut off at the last point.
    const Case cases[] = {{3, 30.0, 29, 31}, {2, 30.0, 26, 34}, {2, 71.0, 67, 72}};
    for (const Case& c : cases) {
        in.gen.i_analysis_level = c.level;
        history = peak_at(c.peak);
        ASSERT_EQ(run(), 1) << error_message();
        for (int p = 1; p <= 73; ++p) {
            // The first and last points are on at any level, whatever the peak.
            const bool on = p == 1 || p == 73 || (p >= c.first && p <= c.lastset);
            EXPECT_EQ(in.ea.i_skipkavel[p - 1], on ? 2 : 1) << "level " << c.level << " point " << p;
        }
    }
    in.gen.i_analysis_level = 1;
    ASSERT_EQ(run(), 1);
    // Level 1 skips nothing, so all flags are 2.
    for (int32_t f : in.ea.i_skipkavel) EXPECT_EQ(f, 2);
}

TEST_F(EapccDriverTest, MaturityDataMustBeIndirectTensile) {
    in.pcc[0].i_maturityflg = 2;
    in.pcc[0].i_maturityfunctype = 2;
    in.pcc[0].i_maturstrngtype = 3;
    // Set to 0 beforehand to show that the refused data leave no fitted strength behind.
    s().d_matsu = 0.0;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(error_message(), "maturity strength type should have been converted to indirect tensile");
    EXPECT_EQ(s().d_matsu, 0.0);

    // Type 4 is the indirect tensile strength the fit accepts; type 3 above is refused.
    in.pcc[0].i_maturstrngtype = 4;
    in.pcc[0].i_nummatpts = 5;
    const float ages[5] = {12, 24, 72, 168, 672}, strengths[5] = {100, 200, 320, 420, 500};
    for (int i = 0; i < 5; ++i) {
        in.pcc[0].t_maturity[i] = {ages[i], 38, 0.0f, 0, strengths[i], 16};
    }
    ASSERT_EQ(run(), 1) << error_message();
    // The fit yields the parameters of a curve, so the test sets loose lower bounds: the ultimate
    // strength must exceed 400 for data that climb to 500.
    EXPECT_GT(s().d_matsu, 400.0);
    EXPECT_GT(s().d_mattau, 1.0);
}

// SetUp replaces that of the base class without calling it, so the compliance loop now computes
// and plots all points while the other stays empty.
class EapccPlotTest : public EapccDriverTest {
protected:
    void SetUp() override {
        eapcc_state().installed.compliance_loop = plotting_loop;
        eapcc_state().installed.noncompliance_loop = no_loop;
    }
};

TEST_F(EapccPlotTest, EveryPointSendsOneRow) {
    for (bool withDowels : {true, false}) {
        in.host.host->calls.clear();
        if (withDowels) in.dowels();
        else in.ea.i_dowelflg = 2;
        ASSERT_EQ(run(), 1) << error_message();
        ASSERT_EQ(in.host.host->count("AddPointsEAJPCP"), 73);
        int row = 0;
        for (const auto& call : in.host.host->calls)
            if (call.member == "AddPointsEAJPCP") {
                // The first argument is the row number, counted from 1 in the order of sending;
                // the second tells whether there are dowels, 1 for yes and 2 for no.
                EXPECT_EQ(call.args[0].toLong(), ++row);
                EXPECT_EQ(call.args[1].toLong(), withDowels ? 1 : 2);
            }
        EXPECT_EQ(in.host.host->count("AddPointCompressiveStrength"), 0);
        // The stored index is one less than the row, so row 73 carries 72, which is also its hour.
        EXPECT_EQ(in.plot->at(1, 73).iIndex, 72);
        EXPECT_FLOAT_EQ(in.plot->at(7, 73).xX, 72.0f);
    }
}

TEST_F(EapccPlotTest, HostVersionThreeSendsTheCompressiveStrength) {
    in.host_version = 3;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(in.host.host->count("AddPointCompressiveStrength"), 73);
    // After set (hydration 0.5) the compressive strength follows the degree of hydration.
    EXPECT_NEAR(s().d_comprstrng[72], 4500.0 * (0.5 - 0.2) / (0.7 - 0.2), 0.01);
    // Point 1 is hour 0, before set, and has no strength yet; at point 73 the formula gives 4500 *
    // 0.3 / 0.5 = 2700.
    EXPECT_EQ(s().d_comprstrng[0], 0.0);
}

TEST_F(EapccPlotTest, ASeventyFourthRowFails) {
    ASSERT_EQ(run(), 1);
    eapcc_arguments args = in.arguments();
    EapccRun r(args, s());
    // One past the 73 rows the plots hold.
    s().i_plotindex = 74;
    r.UPDATE_PLOTS();
    EXPECT_EQ(error_message(), "i_plotindex should not be > i_max_eadatapnts");
    // Clears the first error, so that the message read next belongs to the second call.
    ERRHNDLR_INI();
    s().i_plotindex = 0;
    r.UPDATE_PLOTS();
    EXPECT_EQ(error_message(), "i_plotindex should not be <= 0");
}

TEST_F(EapccPlotTest, FiftyPercentReliabilityChangesNothing) {
    in.gen.x_reliability = 50.0f;
    ASSERT_EQ(run(), 1);
    for (int p = 1; p <= 73; ++p)
        for (int l = 1; l <= 3; ++l) {
            const ea_posstate& st = s().t_eacmplstate(l, p);
            // At 50 percent there is no margin to add: the strength stays as computed, and a
            // stress is just limited to 0 from below, so that -12 would become 0.
            EXPECT_FLOAT_EQ(st.x_strngadj, st.x_strng[3]);
            EXPECT_FLOAT_EQ(st.x_strsadj[0], std::max(0.0f, st.x_stress[0]));
        }
    EXPECT_FLOAT_EQ(in.plot->at(1, 73).xY, s().t_eacmplstate(1, 73).x_strng[3]);
}

TEST_F(EapccDriverTest, EvaporationRowsUpToTheSetTime) {
    history.settime = [](int) { return 6.25; };
    ASSERT_EQ(run(), 1);
    // Rows are a tenth of an hour apart and start at hour 0. The last one not after 6.25 is 6.2,
    // which makes 63 rows.
    ASSERT_EQ(in.host.host->count("AddPointsEAEvapor"), 63);
    int row = 0;
    for (const auto& call : in.host.host->calls)
        if (call.member == "AddPointsEAEvapor") {
            // The set time rounded up to a whole hour: 6.25 becomes 7.
            EXPECT_EQ(call.args[0].toLong(), 7);
            EXPECT_EQ(call.args[1].toLong(), 63);
            EXPECT_EQ(call.args[2].toLong(), ++row);
        }

    in.host.host->calls.clear();
    // A negative set time gives no rows, and the debug file is created but stays empty.
    history.settime = [](int) { return -1.0; };
    in.debug_files(2);
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(in.host.host->count("AddPointsEAEvapor"), 0);
    EXPECT_TRUE(read_text(in.file("eaevapor")).empty());
}

class EapccPointTest : public EapccDriverTest {
protected:
    // Prepares a run up to the loop and returns a run object on it.
    std::unique_ptr<EapccRun> prepared() {
        EXPECT_EQ(run(), 1) << error_message();
        // Kept in the fixture, so the arguments outlast the run object that the test holds.
        args_ = std::make_unique<eapcc_arguments>(in.arguments());
        auto r = std::make_unique<EapccRun>(*args_, s());
        s().gi_crpstep = 1;
        return r;
    }
    // Point p of the compliance records.
    void at_point(int p) {
        s().gi_crpstep = p;
        // Keeps the step in line with the point: point 20 is step 191, hour 19.
        s().gi_tmpstep = 10 * p - 9;
    }
    std::unique_ptr<eapcc_arguments> args_;
};

TEST_F(EapccPointTest, StrengthsFollowTheDegreeOfHydration) {
    // Hydration jumps at hour 10 from below the critical degree to the 28-day degree of 0.7, so
    // point 2 has no strength and point 20 the full 28-day values.
    history.deghydr = [](int, double t) { return t < 10.0 ? 0.05 : 0.7; };
    auto r = prepared();
    at_point(2);  // hour 1: below the first critical degree
    r->MECH_MAT_PROPS();
    for (int l = 1; l <= 3; ++l)
        for (float v : s().t_eacmplstate(l, 2).x_strng) EXPECT_EQ(v, 0.0f);
    at_point(20);  // exactly the 28-day degree
    r->MECH_MAT_PROPS();
    EXPECT_NEAR(s().t_eacmplstate(1, 20).x_strng[0], 650.0f, 1e-3);
    EXPECT_NEAR(s().t_eacmplstate(3, 20).x_strng[2], 4500.0f, 1e-2);
    EXPECT_FLOAT_EQ(s().t_eacmplstate(2, 20).x_poisson, 0.15f);
    EXPECT_TRUE(r->PASS_CRITDEGHYDR());
    // Going back to the earlier point shows that the answer depends on the current point and not
    // on the calls made before.
    at_point(2);
    EXPECT_FALSE(r->PASS_CRITDEGHYDR());
}

TEST_F(EapccPointTest, MaturityStrengthsGiveOnlyCompressiveAndIndirectTensile) {
    history.deghydr = [](int, double) { return 0.6; };
    auto r = prepared();
    // Set after prepared(), so the run before needs no maturity data and the curve's parameters
    // are the round numbers given here.
    s().i_maturityflg = 2;
    in.pcc[0].i_maturityfunctype = 2;
    s().d_matsu = 600.0;
    s().d_mattau = 20.0;
    s().d_matbeta = 0.8;
    at_point(50);
    r->MECH_MAT_PROPS();
    const ea_posstate& st = s().t_eacmplstate(1, 50);
    EXPECT_EQ(st.x_strng[0], 0.0f);
    EXPECT_EQ(st.x_strng[1], 0.0f);
    // Compressive strength still follows hydration: (0.6 - 0.2) / 0.5 of 4500 is 3600. Indirect
    // tensile strength follows the maturity curve at hour 49, about 368.
    EXPECT_NEAR(st.x_strng[2], 4500.0 * 0.4 / 0.5, 0.01);
    EXPECT_NEAR(st.x_strng[3], 600.0 * std::exp(-std::pow(20.0 / 49.0, 0.8)), 0.01);
}

TEST_F(EapccPointTest, BondStrengthsFollowTheBottomNode) {
    in.overlay(3);
    history.e1 = 6;
    history.e2 = 10;
    // With 6 elements node 7 is the bottom of the overlay. It alone has 0.95, so a strength taken
    // from another node would come out as 40 instead of 300.
    history.deghydr = [](int node, double) { return node == 7 ? 0.95 : 0.3; };
    auto r = prepared();
    at_point(30);
    r->MECH_MAT_PROPS();
    EXPECT_NEAR(s().d_bndshrnow, 200.0 * (0.95 - 0.2) / 0.5, 1e-3);  // above the 28-day value
    EXPECT_NEAR(s().d_bndtennow, 150.0 * (0.95 - 0.2) / 0.5, 1e-3);
}

TEST_F(EapccPointTest, SawcutDepthCountsOnlyAfterTheFirstSawcutAge) {
    in.dowels();
    history.deghydr = [](int, double) { return 0.6; };
    auto r = prepared();
    s().d_kcomposite = 150.0;
    // Refills the records of point 20 on every call with the same values, so two results can
    // differ only through the hour and the sawcut depth.
    const auto bearing = [&](float hour, float depth) {
        in.cnstr.x_sawdepth[0] = depth;
        for (int l = 1; l <= 3; ++l) {
            ea_posstate& st = s().t_eacmplstate(l, 20);
            st.x_hour = hour;
            st.x_modulus[1] = 3.0e6f;
            st.x_poisson = 0.15f;
            st.x_cte = 10.0f;
            st.x_strng[2] = 3000.0f;
            st.x_jntopen[0] = 0.02f;
            st.x_tmpdif = -5.0f;
        }
        at_point(20);
        r->DOWELBAR_CURLING();
        EXPECT_FALSE(ORF_ERR()) << error_message();
        return s().t_eacmplstate(2, 20).x_brgstrs[0];
    };
    // At exactly 12 hours the depth has no effect yet; at 12.5 it has, so the age must be passed
    // and not just reached.
    EXPECT_EQ(bearing(12.0f, 25.0f), bearing(12.0f, 0.0f));
    EXPECT_NE(bearing(12.5f, 25.0f), bearing(12.5f, 0.0f));
    // This is the single-precision 0.3 widened to double, which is why it is not exactly 0.3.
    EXPECT_DOUBLE_EQ(s().d_dwlpoisson, 0.30000001192092896);
    // The strength times (4 - d) / 3 with the dowel diameter d = 1.25: 3000 * 2.75 / 3 = 2750.
    EXPECT_FLOAT_EQ(s().t_eacmplstate(1, 20).x_brgstng, static_cast<float>(3000.0 * (4.0 - 1.25) / 3.0));
}

// The state persists from one run to the next, so whatever a run does not set must be reset at its
// start or the old value would enter the new results.
TEST_F(EapccDriverTest, ARunStartsWithoutTheDowelsAndSlabModulusOfTheRunBefore) {
    in.dowels();
    ASSERT_EQ(run(), 1);
    EXPECT_DOUBLE_EQ(s().d_dwldiam, 1.25);
    in.ea.i_dowelflg = 2;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(s().d_dwldiam, 0.0);
    EXPECT_EQ(s().d_dwlsuprtratio, 0.0);

    in.overlay(3);
    history.e1 = 6;
    history.e2 = 10;
    ASSERT_EQ(run(), 1);
    EXPECT_DOUBLE_EQ(s().d_oldpccmod, 5.0e6);
    // With flag 3 the run does not set this modulus, so it must read 0 and not the 5.0e6 of the
    // run before.
    in.pcc[1].i_exmodflg = 3;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(s().d_oldpccmod, 0.0);
}

}  // namespace
}  // namespace orfkv3::testing
