// The two analysis loops of the early-age run, and whole runs through the engine's export.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/earlyage/tests/EapccFixture.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {
namespace {

std::string error_message() {
    const error_state& e = orf_err_state();
    std::string m(e.message, sizeof e.message), t(e.trail, sizeof e.trail);
    return m.substr(0, m.find_last_not_of(' ') + 1) + " @ " + t.substr(0, t.find_last_not_of(' ') + 1);
}

class EapccLoopTest : public ::testing::Test {
protected:
    EaInputs in;
    SyntheticHistory history;
    int32_t run() {
        in.use_history(history);
        return in.run();
    }
    EapccState& s() { return eapcc_state(); }
    int rows() const { return in.host.host->count("AddPointsEAJPCP"); }
};

TEST_F(EapccLoopTest, WholeRunsThroughTheExport) {
    for (int32_t method : {1, 2})
        for (bool withDowels : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "method " << method << " dowels " << withDowels);
            in.host.host->calls.clear();
            in.ea.i_respmthdflag = method;
            if (withDowels) in.dowels();
            else in.ea.i_dowelflg = 2;
            ExportRun e(in);
            EXPECT_EQ(orf_err_state().run_status, RunFinished) << error_message();
            EXPECT_EQ(rows(), 73);
            EXPECT_GT(in.host.host->count("AddPointsEAEvapor"), 0);
            const geometric_layers& slab = e.records->lyrgrp[0].t_geolyr[0];
            EXPECT_GT(slab.x_settemp[0], 20.0f);
            EXPECT_GT(slab.x_settime[9], 1.0f);
            EXPECT_GT(e.records->pcc[0].x_strngloss, 0.0f);
            EXPECT_GT(in.plot->at(1, 73).xY, 100.0f);  // strength at 72 h
            EXPECT_GT(in.plot->at(2, 73).xY, 0.0f);    // a critical stress
            EXPECT_EQ(in.plot->at(5, 73).xY > 0.0f, withDowels);
            for (int r = 1; r <= 73; ++r)
                for (int c = 1; c <= 7; ++c) EXPECT_TRUE(std::isfinite(in.plot->at(c, r).xY)) << r << " " << c;
        }
}

// A slab that sets at hour 5 and then carries a profile linear in depth, `difference` warmer at
// the top than at the bottom (set temperatures uniform at 30 C).
SyntheticHistory linear_profile(double difference) {
    SyntheticHistory h;
    h.settemp = [](int) { return 30.0; };
    h.temperature = [difference](int node, double t) {
        return t < 5.0 ? 30.0 : 30.0 + difference * (1.0 - (node - 1) / 10.0) - 0.01 * t;
    };
    return h;
}

TEST_F(EapccLoopTest, ALinearProfileGivesItsOwnDifference) {
    history = linear_profile(5.0);
    for (int32_t method : {1, 2})
        for (int32_t curl : {1, 2}) {
            in.ea.i_respmthdflag = method;
            in.ea.i_curltmpgrdflg = curl;
            ASSERT_EQ(run(), 1) << error_message();
            const ea_posstate& st = method == 1 ? s().t_eacmplstate(1, 73) : s().t_eancstate(2, 721);
            EXPECT_NEAR(st.x_tmpdif, 5.0, 1e-4) << method << " " << curl;
        }
}

TEST_F(EapccLoopTest, AMixThatNeverSetsGivesStrengthsButNoResponse) {
    in.dowels();
    history.deghydr = [](int, double t) { return 0.05 + 0.001 * t; };  // below the set degree 0.2
    in.pcc[0].i_maturityflg = 2;
    in.pcc[0].i_maturityfunctype = 2;
    in.pcc[0].i_maturstrngtype = 4;
    in.pcc[0].i_nummatpts = 5;
    const float ages[5] = {12, 24, 72, 168, 672}, strengths[5] = {100, 200, 320, 420, 500};
    for (int i = 0; i < 5; ++i) in.pcc[0].t_maturity[i] = {ages[i], 38, 0.0f, 0, strengths[i], 16};
    for (int32_t method : {1, 3}) {
        in.host.host->calls.clear();
        in.ea.i_respmthdflag = method;
        ASSERT_EQ(run(), 1) << error_message();
        EXPECT_EQ(rows(), 73);
        ea_state_table& table = method == 1 ? s().t_eacmplstate : s().t_eancstate;
        for (int p = 1; p <= table.points(); ++p)
            for (int l = 1; l <= 3; ++l) {
                const ea_posstate& st = table(l, p);
                EXPECT_EQ(st.x_stress[0], 0.0f);
                EXPECT_EQ(st.x_ttstrain[1], 0.0f);
                EXPECT_EQ(st.x_brgstrs[0], 0.0f);
                EXPECT_EQ(st.x_modulus[0], 0.0f);
            }
        EXPECT_GT(table(1, table.points()).x_strng[3], 100.0f);
        EXPECT_GT(table(1, table.points()).x_strngadj, 0.0f);
        EXPECT_GT(in.plot->at(1, 73).xY, 0.0f);
    }
}

// The first step (or point) at which all three positions have set.
int first_set(const ea_state_table& table) {
    for (int p = 1; p <= table.points(); ++p)
        if (table(1, p).x_jntspcadj[0] != 0.0f) return p;
    return 0;
}

TEST_F(EapccLoopTest, TheFirstSetPointSeesNoConcreteModulus) {
    history.temperature = [](int node, double t) { return 35.0 - 0.1 * t - 0.2 * node; };
    in.ea.i_respmthdflag = 3;
    ASSERT_EQ(run(), 1) << error_message();
    const int first = first_set(s().t_eancstate);
    ASSERT_EQ(first, 51);  // hour 5.0
    for (int l = 1; l <= 3; ++l) {
        const ea_posstate& st = s().t_eancstate(l, first);
        EXPECT_FLOAT_EQ(st.x_restrn[0], 0.01f);
        EXPECT_FLOAT_EQ(st.x_restrn[1], 0.01f);
        EXPECT_EQ(st.x_curstrn[0], 0.0f);
        EXPECT_EQ(st.x_curstrn[1], 0.0f);
    }
    // A step later the moduli of the step before count.
    EXPECT_GT(s().t_eancstate(1, first + 1).x_restrn[0], 0.01f);
}

TEST_F(EapccLoopTest, StrainOptionsAndSwitches) {
    history.temperature = [](int node, double t) { return 35.0 - 0.1 * t - 0.3 * node; };
    in.lyrgrp[0].t_geolyr[0].x_jointspace[0] = 12.0f;  // both directions alike
    for (int32_t method : {1, 3}) {
        SCOPED_TRACE(method);
        in.ea.i_respmthdflag = method;
        // The records of the last point or step (a run makes the tables anew).
        const auto at = [&](int l) -> const ea_posstate& {
            ea_state_table& table = method == 1 ? s().t_eacmplstate : s().t_eancstate;
            return table(l, table.points());
        };

        // Single layer: the middle's curling strain is 0, top and bottom are opposite.
        in.ea.i_rstrnswitch = 1;
        in.ea.i_totalstrainflg = 1;
        ASSERT_EQ(run(), 1) << error_message();
        const ea_posstate &top = at(1), &mid = at(2);
        EXPECT_EQ(mid.x_curstrn[0], 0.0f);
        EXPECT_NE(top.x_curstrn[0], 0.0f);
        EXPECT_FLOAT_EQ(top.x_curstrn[0], -at(3).x_curstrn[0]);
        // Equal strains in both directions give equal stresses.
        EXPECT_FLOAT_EQ(top.x_ttstrain[0], top.x_ttstrain[1]);
        EXPECT_FLOAT_EQ(top.x_stress[0], top.x_stress[1]);
        EXPECT_NE(top.x_stress[0], 0.0f);

        // Restraint switch 3: R = 1 in the strains, the computed factors in the records.
        in.ea.i_rstrnswitch = 3;
        ASSERT_EQ(run(), 1) << error_message();
        const ea_posstate& bot = at(3);
        EXPECT_LT(bot.x_restrn[0], 1.0f);
        if (method == 3) {
            EXPECT_NEAR(bot.x_ttstrain[0], bot.x_shrnkstrn + bot.x_astrain[0] + bot.x_curstrn[0], 1e-3);
        } else {
            EXPECT_NEAR(bot.x_ttstrain_inc[0], bot.x_shrnkstrn_inc + bot.x_astrain_inc[0] + bot.x_curstrn_inc[0], 1e-3);
        }

        // Total-strain option 2: one temperature contribution for all three positions.
        in.ea.i_rstrnswitch = 1;
        in.ea.i_totalstrainflg = 2;
        ASSERT_EQ(run(), 1) << error_message();
        const double R = at(1).x_restrn[0];
        double contribution[3];
        for (int l = 1; l <= 3; ++l) {
            const ea_posstate& st = at(l);
            contribution[l - 1] = method == 3 ? (st.x_ttstrain[0] - st.x_curstrn[0]) / R - st.x_shrnkstrn
                                              : (st.x_ttstrain_inc[0] - st.x_curstrn_inc[0]) / R - st.x_shrnkstrn_inc;
        }
        EXPECT_NEAR(contribution[0], contribution[1], 1e-2);
        EXPECT_NEAR(contribution[1], contribution[2], 1e-2);
        in.ea.i_totalstrainflg = 1;
    }
}

TEST_F(EapccLoopTest, ZeroStressStateOfMethodTwo) {
    in.ea.i_respmthdflag = 2;
    in.ea.x_fudgezerostress = 0.5f;
    in.ea.i_axialswitch = 1;
    // The slab's temperature rises to 40 C at hour 10 and falls; it sets at hour 5 at 30 C.
    history.settemp = [](int) { return 30.0; };
    history.temperature = [](int, double t) { return 40.0 - std::abs(t - 10.0); };
    ASSERT_EQ(run(), 1) << error_message();
    EXPECT_DOUBLE_EQ(s().d_zstime[0][0], 10.0);
    EXPECT_DOUBLE_EQ(s().d_zstemp[0][0], 30.0 + 0.5 * (40.0 - 30.0));
    // Between set and the zero-stress time the temperature strain ramps up from 0.
    const ea_posstate& st = s().t_eancstate(1, 76);  // hour 7.5
    const double full = st.x_cte * (35.0 - 37.5);
    EXPECT_NEAR(st.x_astrain[0], full * (7.5 - 5.0) / (10.0 - 5.0), 1e-3);

    // A peak before set: the set temperature and time; equal maxima: the first counts.
    history.temperature = [](int, double t) { return t < 3.0 ? 45.0 : 45.0 - t; };
    ASSERT_EQ(run(), 1) << error_message();
    EXPECT_DOUBLE_EQ(s().d_zstemp[0][1], 30.0);
    EXPECT_DOUBLE_EQ(s().d_zstime[0][1], 5.0);
    history.temperature = [](int, double t) { return (t > 5.95 && t < 6.05) || t > 71.95 ? 50.0 : 30.0; };
    ASSERT_EQ(run(), 1) << error_message();
    EXPECT_DOUBLE_EQ(s().d_zstime[0][2], 6.0);

    // Methods 3 and 4 leave the zero-stress state alone.
    for (int32_t method : {3, 4}) {
        in.ea.i_respmthdflag = method;
        ASSERT_EQ(run(), 1) << error_message();
        EXPECT_EQ(s().d_zstemp[0][0], 0.0);
        EXPECT_EQ(s().d_zstime[0][0], 0.0);
    }

    // A set temperature of 0 C stops before the first step.
    in.ea.i_respmthdflag = 2;
    history.settemp = [](int) { return 0.0; };
    in.host.host->calls.clear();
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(error_message(),
              "d_settemp_lc is close to zero @ noncmplncetype_preprocess/noncmplnctype_analysis/eapcc_drv");
    EXPECT_EQ(rows(), 0);
}

TEST_F(EapccLoopTest, AMixSetByTheFirstHourStops) {
    struct Case {
        int32_t method;
        double sets;  // hour from which the slab has set
        const char* message;
    };
    const Case cases[] = {
        {3, 1.0, "calling strain_cals should not be at gi_tmpstep 11"},
        {3, 0.0, "gi_tmpstep <= i_eacreepfreq and cause arraybound exceeded, poss. wrong hydration cal"},
        {1, 0.0, "calling strain_cals should not be at gi_crpstep 1"},
    };
    for (const Case& c : cases) {
        in.ea.i_respmthdflag = c.method;
        const double sets = c.sets;
        history.deghydr = [sets](int, double t) { return t >= sets - 0.01 ? 0.5 : 0.05; };
        EXPECT_EQ(run(), 3);
        const std::string m = error_message();
        EXPECT_EQ(m.substr(0, m.find(" @ ")), c.message);
    }
}

TEST_F(EapccLoopTest, ACancelAtPointKLeavesKMinusOneRows) {
    for (int32_t method : {1, 2}) {
        in.host.host->calls.clear();
        in.host.host->polls = 0;
        in.ea.i_respmthdflag = method;
        in.host.host->cancelAtPoll = 3 + 20;  // three polls before the loop
        EXPECT_EQ(run(), 2);
        EXPECT_EQ(orf_err_state().run_status, RunCancelled);
        EXPECT_EQ(rows(), 19);
    }
}

TEST_F(EapccLoopTest, ASecondOverlayRunFindsNoneOfTheFirstRunsStresses) {
    in.overlay(3);
    in.ea.i_respmthdflag = 3;
    history.e1 = 6;
    history.e2 = 10;
    float tensile = 0.0f;
    eapcc_state().installed.delaminate = [&tensile](EapccRun& r) {
        ea_bondstate& b = r.current_bond();
        b.x_bndshrstrs = tensile;
        b.x_bndtenstrs = tensile;
    };
    // The second run's adjusted strengths as a fresh process gives them.
    tensile = 10.0f;
    ASSERT_EQ(run(), 1) << error_message();
    const ea_bondstate fresh = s().t_eancbond[720];
    tensile = 400.0f;
    ASSERT_EQ(run(), 1) << error_message();
    tensile = 10.0f;
    ASSERT_EQ(run(), 1) << error_message();
    EXPECT_FLOAT_EQ(s().t_eancbond[720].x_bndtenstngadj, fresh.x_bndtenstngadj);
    EXPECT_FLOAT_EQ(s().t_eancbond[720].x_bndshrstngadj, fresh.x_bndshrstngadj);
    EXPECT_EQ(in.host.host->count("AddPointsEABCOJPCP"), 3 * 73);
    eapcc_state().installed.delaminate = nullptr;
}

}  // namespace
}  // namespace orfkv3::testing
