// The delamination of bonded overlays: when the slip model runs, what it is given, how its
// results combine, and whole overlay runs with the model itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/earlyage/tests/EapccFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {
namespace {

// One recorded call of the slip model with the point or step it was made at.
std::string error_message() {
    // The message and trail are fixed-length, blank-padded character fields, so each string is
    // built from the whole field with sizeof and its trailing blanks are cut off afterwards.
    const error_state& e = orf_err_state();
    std::string m(e.message, sizeof e.message), t(e.trail, sizeof e.trail);
    // For an all-blank field find_last_not_of returns npos, and npos + 1 wraps to 0, so the result
    // is an empty string.
    return m.substr(0, m.find_last_not_of(' ') + 1) + " @ " + t.substr(0, t.find_last_not_of(' ') + 1);
}

// The recorder in SetUp fills both numbers from gi_crpstep and gi_ststep. Tests that install their
// own model fill just the one they check and leave the other at 0.
struct Call {
    ea_slip_call args;
    int point = 0, step = 0;
};

// Puts a recorder in place of the slip model, so the tests see when it is called, with what
// arguments, and how the driver combines results they choose themselves. The recorder captures
// this and sits in state the fixture does not own, so TearDown has to remove it before the fixture
// goes away.
class EapccDelaminateTest : public ::testing::Test {
protected:
    EaInputs in;
    SyntheticHistory history;
    std::vector<Call> calls;
    // The model's results of every call: the first and second call of a point may differ.
    double results[2][2] = {{3.0, 4.0}, {3.0, 4.0}};

    void SetUp() override {
        // 6 + 10 elements give 17 nodes, an odd number, which the temperature gradient on the
        // compliance path requires.
        history.e1 = 6;
        history.e2 = 10;
        eapcc_state().installed.slip_model = [this](const ea_slip_call& c, double r[2]) {
            // A call is the second one when the last recorded call has the same point and step.
            // This must be worked out before the push below, after which the last entry would be
            // the current call itself.
            const int second = calls.empty() || calls.back().point != eapcc_state().gi_crpstep ||
                                       calls.back().step != eapcc_state().gi_ststep
                                   ? 0
                                   : 1;
            calls.push_back({c, eapcc_state().gi_crpstep, eapcc_state().gi_ststep});
            r[0] = results[second][0];
            r[1] = results[second][1];
            // 1 reports success; the failure test below returns 3.
            return 1;
        };
    }
    void TearDown() override { eapcc_state().installed.slip_model = nullptr; }
    int32_t run() {
        // The history is handed over at every run, so a test can change its fields between two
        // runs.
        in.use_history(history);
        return in.run();
    }
    EapccState& s() { return eapcc_state(); }
};

// The jointed base (type 3) needs one model call per point, the reinforced base (type 4) a
// restrained call followed by a free one.
TEST_F(EapccDelaminateTest, ComplianceTypeRunsTheModelAtEverySetPointAtLevelOne) {
    for (int32_t type : {3, 4}) {
        SCOPED_TRACE(type);
        calls.clear();
        in.overlay(type);
        in.ea.i_respmthdflag = 1;
        in.ea.i_kavelruns = 5;
        ASSERT_EQ(run(), 1) << error_message();
        const std::size_t per_point = type == 3 ? 1 : 2;
        ASSERT_FALSE(calls.empty());
        const int first = calls.front().point;
        // Points first to 73 make 74 - first points. If the first were point 7, that would be 67
        // calls for type 3 and 134 for type 4.
        EXPECT_EQ(calls.size(), per_point * static_cast<std::size_t>(74 - first));
        // One run counted per point, whatever the number of model calls.
        EXPECT_EQ(in.ea.i_kavelruns, 5 + 74 - first);
        for (std::size_t k = 0; k < calls.size(); ++k) {
            // The division maps calls to points without gaps: with two calls per point, k = 0 and
            // 1 belong to the first point, k = 2 and 3 to the next.
            EXPECT_EQ(calls[k].point, first + static_cast<int>(k / per_point));
            const bool restrained_call = type == 4 && k % 2 == 0;
            EXPECT_EQ(calls[k].args.restrained, restrained_call ? -1 : 0);
            // The restrained call takes the first joint spacing and the free call the second; the
            // single call of type 3 takes the first as well.
            EXPECT_EQ(calls[k].args.length, s().d_jntspcin[type == 4 && k % 2 == 1 ? 1 : 0]);
            EXPECT_EQ(calls[k].args.kvalue, s().d_kcomposite);
        }
        // Equal results in both calls give the jointed base's shear (sqrt 2 times the result).
        const ea_bondstate& b = s().t_eacmplbond[72];
        EXPECT_FLOAT_EQ(b.x_bndshrstrs, static_cast<float>(3.0 * 1.4142135623730951));
        EXPECT_FLOAT_EQ(b.x_bndtenstrs, 8.0f);
        EXPECT_EQ(in.host.host->count(type == 3 ? "AddPointsEABCOJPCP" : "AddPointsEABCOCRCP"), 73);
    }
}

TEST_F(EapccDelaminateTest, ReinforcedBaseCombinesTheRestrainedAndTheFreeSection) {
    in.overlay(4);
    in.ea.i_respmthdflag = 1;
    // The first index is the call, the second is shear or tensile. Shear combines as sqrt(3 * 3 +
    // 4 * 4) = 5, tensile as the sum 5 + 7 = 12.
    results[0][0] = 3.0, results[0][1] = 5.0;
    results[1][0] = 4.0, results[1][1] = 7.0;
    ASSERT_EQ(run(), 1) << error_message();
    EXPECT_FLOAT_EQ(s().t_eacmplbond[72].x_bndshrstrs, 5.0f);
    EXPECT_FLOAT_EQ(s().t_eacmplbond[72].x_bndtenstrs, 12.0f);
}

TEST_F(EapccDelaminateTest, SkippedHoursCarryTheLastMaximaForward) {
    // Level 3: the model at the turning points and at point 73, which always runs.
    in.overlay(3);
    in.ea.i_respmthdflag = 1;
    in.gen.i_analysis_level = 3;
    int n = 0;
    eapcc_state().installed.slip_model = [&](const ea_slip_call&, double r[2]) {
        calls.push_back({{}, eapcc_state().gi_crpstep, 0});
        // Every call returns a new number, so two equal neighbours can come only from copying and
        // not from a repeated model run.
        r[0] = r[1] = ++n;
        return 1;
    };
    ASSERT_EQ(run(), 1) << error_message();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().point, 73);
    for (int p = 2; p <= 73; ++p) {
        // Point p is stored at index p - 1, and flag 1 marks a skipped point. The loop starts at 2
        // because point 1 has no predecessor to copy from.
        if (in.ea.i_skipkavel[p - 1] != 1) continue;
        EXPECT_EQ(s().t_eacmplbond[static_cast<std::size_t>(p - 1)].x_bndtenstrs,
                  s().t_eacmplbond[static_cast<std::size_t>(p - 2)].x_bndtenstrs)
            << p;
    }
    // Guards the loop above against passing emptily: with all 73 points run there would be nothing
    // skipped to compare.
    EXPECT_LT(calls.size(), 60u);
}

TEST_F(EapccDelaminateTest, NonComplianceTypeRunsOnlyAtWholeHours) {
    in.overlay(3);
    in.ea.i_respmthdflag = 3;
    int n = 0;
    eapcc_state().installed.slip_model = [&](const ea_slip_call&, double r[2]) {
        calls.push_back({{}, 0, eapcc_state().gi_ststep});
        r[0] = r[1] = ++n;
        return 1;
    };
    // The counter adds to what the record already holds, so the runs of this test are a
    // difference.
    const int32_t before = in.ea.i_kavelruns;
    ASSERT_EQ(run(), 1) << error_message();
    ASSERT_FALSE(calls.empty());
    // Steps are a tenth of an hour and step 1 is hour 0, so whole hours are steps 1, 11, 21 and so
    // on up to 721, which is hour 72.
    for (const Call& c : calls) EXPECT_EQ((c.step - 1) % 10, 0) << c.step;
    EXPECT_EQ(calls.back().step, 721);
    EXPECT_EQ(in.ea.i_kavelruns - before, static_cast<int32_t>(calls.size()));
    // The nine steps between two whole hours repeat the maxima of the last whole hour.
    for (int st = calls.front().step + 1; st <= 721; ++st) {
        if ((st - 1) % 10 == 0) continue;
        // Goes back to the whole hour before the step: for st = 27 the remainder is 6, which gives
        // step 21, hour 2.
        const int hour_step = st - (st - 1) % 10;
        EXPECT_EQ(s().t_eancbond[static_cast<std::size_t>(st - 1)].x_bndtenstrs,
                  s().t_eancbond[static_cast<std::size_t>(hour_step - 1)].x_bndtenstrs)
            << st;
    }
}

// Calls DELAMINATE directly on hand-filled state, so each argument of the model can be worked out
// from the numbers set here.
TEST_F(EapccDelaminateTest, ProfilesOfBothLayers) {
    in.overlay(3);
    EapccRun run(in.arguments(), s());
    // Point, step and hour must agree: point 40 is step 10 * 40 - 9 = 391 and hour 39. Flag 2 at
    // index 39 lets the model run.
    s().gi_crpstep = 40;
    s().gi_tmpstep = 391;
    s().i_eahour = 39;
    in.ea.i_cmplncflg = 1;
    in.ea.i_skipkavel[39] = 2;
    s().d_pccthick = 6.0;
    s().d_oldpccthick = 10.0;
    s().d_oldpccmod = 5.0e6;
    s().d_oldpccpoisson = 0.2;
    s().d_oldpcccte = 9.0;
    const double new_tmp[3] = {-5.0, -10.0, -15.0}, set_tmp[3] = {30.0, 31.0, 32.0}, shrink[3] = {120.0, 0.0, 0.0};
    const double old_tmp[3] = {-20.0, -20.0, -20.0}, old_set[3] = {28.0, 28.0, 28.0};
    std::copy(new_tmp, new_tmp + 3, s().d_postmp);
    std::copy(set_tmp, set_tmp + 3, s().d_possettmp);
    std::copy(shrink, shrink + 3, s().d_posshrnk);
    std::copy(old_tmp, old_tmp + 3, s().d_oldpostmp);
    std::copy(old_set, old_set + 3, s().d_oldsettemp);
    for (int l = 1; l <= 3; ++l) {
        ea_posstate& r = s().t_eacmplstate(l, 40);
        r.x_modulus[0] = 2.0e6f * l;
        r.x_modulus[1] = 2.0e6f * l + 1.0e6f;
        r.x_poisson = 0.15f + 0.01f * l;
        r.x_cte = 9.0f + l;
    }
    // No driver run comes before the direct call, so the error state is cleared here for the check
    // after it.
    ERRHNDLR_INI();
    run.DELAMINATE();
    ASSERT_FALSE(ORF_ERR());
    ASSERT_EQ(calls.size(), 1u);
    const ea_slip_call& c = calls[0].args;
    EXPECT_EQ(c.thick[0], 6.0);
    EXPECT_EQ(c.thick[1], 10.0);
    // The mean of all six moduli: (2 + 4 + 6 + 3 + 5 + 7) / 6 = 4.5 million. Poisson's ratio and
    // the expansion coefficient are means over the three positions, 0.17 and 11.
    EXPECT_NEAR(c.emod[0], 4.5e6, 1e-6);
    EXPECT_EQ(c.emod[1], 5.0e6);
    EXPECT_NEAR(c.poisson[0], 0.17, 1e-7);
    // The factor 1e-6 * 5 / 9 turns millionths per degC into strain per degF: 11 becomes about
    // 6.11e-6 and 9 becomes 5e-6.
    EXPECT_NEAR(c.cte[0], 11.0e-6 * 5 / 9, 1e-15);
    EXPECT_NEAR(c.cte[1], 9.0e-6 * 5 / 9, 1e-15);
    // Three positions are spread over 11 points at tenths of the depth: the new layer's
    // temperature passes -5, -10 and -15 at i = 0, 5 and 10.
    ASSERT_EQ(c.tmp_new.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        // Below 0 degC: the layers enter with their own temperatures.
        EXPECT_NEAR(c.tmp_new[static_cast<std::size_t>(i)], -5.0 - i, 1e-9);
        EXPECT_NEAR(c.set_new[static_cast<std::size_t>(i)], 30.0 + 0.2 * i, 1e-9);
        EXPECT_NEAR(c.tmp_old[static_cast<std::size_t>(i)], -20.0, 1e-9);
        EXPECT_NEAR(c.set_old[static_cast<std::size_t>(i)], 28.0, 1e-9);
        EXPECT_EQ(c.shrink_old[static_cast<std::size_t>(i)], 0.0);
        // The least-squares line 100 - 120 d/t through the three positions, limited to 0, as strain.
        const double line = 100.0 - 120.0 * (0.1 * i);
        // The mean of 120, 0, 0 is 40 and the slope -120, hence 100 at the top. At i = 8 the line
        // gives 4; at i = 9 it gives -8, which becomes 0.
        EXPECT_NEAR(c.shrink_new[static_cast<std::size_t>(i)], std::max(line, 0.0) * 1e-6, 1e-12) << i;
    }
    EXPECT_FLOAT_EQ(s().t_eacmplbond[39].x_bndshrstrs, static_cast<float>(3.0 * 1.4142135623730951));
    // A skipped hour copies the previous point's maxima without a model call.
    s().t_eacmplbond[39].x_bndshrstrs = 17.0f;
    // The recorder's results would give 4.24 and 8, so finding 17 and 18 at point 41 proves a copy
    // from point 40.
    s().t_eacmplbond[39].x_bndtenstrs = 18.0f;
    s().gi_crpstep = 41;
    s().i_eahour = 40;
    in.ea.i_skipkavel[40] = 1;
    run.DELAMINATE();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(s().t_eacmplbond[40].x_bndshrstrs, 17.0f);
    EXPECT_EQ(s().t_eacmplbond[40].x_bndtenstrs, 18.0f);
}

TEST_F(EapccDelaminateTest, AFailedModelRunStopsTheLoopWithoutWritingTheBond) {
    in.overlay(3);
    in.ea.i_respmthdflag = 1;
    eapcc_state().installed.slip_model = [](const ea_slip_call&, double[2]) {
        LOG_ORFERR("err calling KAVEL", "KAVEL", kRoutineError, SeveritySomeFailure);
        // Each level adds its name as it returns, so the trail reads from the innermost routine
        // outwards.
        APPEND_TRAIL("kavel_drvsi");
        return 3;
    };
    EXPECT_EQ(run(), 3);
    const error_state& e = orf_err_state();
    const std::string trail(e.trail, sizeof e.trail);
    EXPECT_EQ(trail.substr(0, trail.find_last_not_of(' ') + 1),
              "KAVEL/kavel_drvsi/delaminate/cmplnctype_analysis/eapcc_drv");
}

// Whole overlay runs through the engine's export with the slip model itself.
class EapccOverlayRunTest : public ::testing::Test {
protected:
    EaInputs in;
};

TEST_F(EapccOverlayRunTest, BothOverlayTypesRunEndToEnd) {
    struct Case {
        int32_t type, method;
        const char* rows;
    };
    for (const Case c : {Case{3, 1, "AddPointsEABCOJPCP"}, Case{4, 3, "AddPointsEABCOCRCP"}}) {
        SCOPED_TRACE(c.type);
        in.host.host->calls.clear();
        in.overlay(c.type);
        in.ea.i_respmthdflag = c.method;
        in.gen.i_analysis_level = 3;
        // The run takes place while e is constructed; the checks below read its outcome.
        ExportRun e(in);
        EXPECT_EQ(orf_err_state().run_status, RunFinished) << error_message();
        EXPECT_EQ(in.host.host->count(c.rows), 73);
        EXPECT_GT(e.records->ea.i_kavelruns, 0);
        // Method 1 fills the compliance records, the other methods the records per tenth of an
        // hour. The last entry is hour 72 in both.
        const std::vector<ea_bondstate>& bonds = c.method == 1 ? eapcc_state().t_eacmplbond : eapcc_state().t_eancbond;
        const ea_bondstate& last = bonds.back();
        EXPECT_TRUE(std::isfinite(last.x_bndshrstrs) && std::isfinite(last.x_bndtenstrs));
        EXPECT_GT(last.x_bndshrstrs, 0.0f);
        // These are wide plausibility limits and not reference values.
        EXPECT_LT(last.x_bndshrstrs, 1000.0f);
        EXPECT_GE(last.x_bndtenstrs, 0.0f);
        EXPECT_LT(last.x_bndtenstrs, 1000.0f);
        std::printf("type %d: shear %g psi, tensile %g psi at 72 h, %d model runs\n", c.type,
                    static_cast<double>(last.x_bndshrstrs), static_cast<double>(last.x_bndtenstrs),
                    e.records->ea.i_kavelruns);
    }
}

}  // namespace
}  // namespace orfkv3::testing

namespace orfkv3::testing {
namespace {

TEST_F(EapccDelaminateTest, ExistingSlabsOfAnEvenAndAnOddElementCount) {
    in.overlay(3);
    in.ea.i_respmthdflag = 1;
    // Both layers' nodes go to the temperature gradient together: 6 + 10 elements give 17 nodes,
    // 6 + 9 give 16, which its equilibrium method refuses.
    history.e2 = 10;
    EXPECT_EQ(run(), 1) << error_message();
    history.e2 = 9;
    EXPECT_EQ(run(), 3);
    // The trail shows that the refusal comes from the strain calculation, reached before any
    // delamination.
    EXPECT_EQ(error_message(),
              "i_totalnods must be odd numbers for this routine @ "
              "eqlineartmpdiff/tempgrad_equilib/tempgrad/cmplncetype_straincals/cmplnctype_analysis/"
              "eapcc_drv");
}

}  // namespace
}  // namespace orfkv3::testing
