// Set-up of a temperature run: the node grid, the simulated period, the layer records, the
// hydration constants and the user's initial temperatures at placement.
#include "engine/models/tests/TemperatureHarness.h"

namespace orfkv3::testing {
namespace {

using TemperatureSetupTest = TemperatureTest;

// Elements of about 2.54 cm give 25.4 / 2.54 = 10 in the slab and 15.24 / 2.54 = 6 in the base,
// while the 1 m subgrade gets 7 coarser ones. The 23 elements need one node more than their count,
// hence 24.
TEST_F(TemperatureSetupTest, SlabOnBaseAndSubgradeGivesTwentyFourNodes) {
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_ok();
    ASSERT_EQ(i_totalnodes, 24);
    EXPECT_EQ(lyrinfo[0].i_numelem_layer, 10);
    EXPECT_EQ(lyrinfo[1].i_numelem_layer, 6);
    EXPECT_EQ(lyrinfo[2].i_numelem_layer, 7);
    const auto& nodes = state().t_nodlprp;
    EXPECT_EQ(nodes[0].d_coord, 0.0);
    EXPECT_NEAR(nodes[10].d_coord, 0.254, 1e-6);
    // A node on an interface belongs to the layer above it: the slab owns both its faces (nodes 0
    // to 10), and the base starts one element below the interface, at node 11.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(nodes[i].i_glayer, 1) << i;
    for (int i = 11; i < 17; ++i) EXPECT_EQ(nodes[i].i_glayer, 2) << i;
    for (int i = 17; i < 24; ++i) EXPECT_EQ(nodes[i].i_glayer, 3) << i;
    EXPECT_NEAR(nodes[23].d_coord, 0.254 + 0.1524 + 1.0, 1e-5);
    EXPECT_NEAR(nodes[17].d_elemsize, 1.0 / 7, 1e-7);
    // Flags use 1 for yes and 2 for no, as geolayer() writes them, so a base node carries 2 and
    // not 0.
    EXPECT_EQ(nodes[0].i_iftop, 1);
    EXPECT_EQ(nodes[0].i_ifea, 1);
    EXPECT_EQ(nodes[11].i_iftop, 2);
    EXPECT_EQ(nodes[11].i_ifea, 2);
    EXPECT_EQ(nodes[23].i_layertype, 9);
    EXPECT_EQ(nodes[23].i_matlidx, 2);
    EXPECT_EQ(nodes[5].i_elemsizeunit, 7);
    // The layer records carry the inputs in SI units.
    EXPECT_NEAR(lyrinfo[0].d_thick, 0.254, 1e-7);
    EXPECT_EQ(lyrinfo[0].i_thickunit, 7);
    EXPECT_DOUBLE_EQ(lyrinfo[1].d_densityini, 2200.0);
    EXPECT_EQ(lyrinfo[1].i_densityiniunit, 13);
    EXPECT_NEAR(lyrinfo[1].d_thrmcndtini, 1.2, 1e-6);
    EXPECT_EQ(lyrinfo[2].i_specheatiniunit, 78);
}

// 7.62 cm would give three elements of 2.54 cm. The top layer is raised to four, so the element
// shrinks to 0.0762 / 4 = 0.01905 m and the thickness is kept.
TEST_F(TemperatureSetupTest, OddTopLayerGetsAnEvenElementCount) {
    lyrgrp[0].t_geolyr[0].x_thickness = 7.62f;
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_ok();
    EXPECT_EQ(lyrinfo[0].i_numelem_layer, 4);
    EXPECT_NEAR(lyrinfo[0].d_elemsize, 0.01905, 1e-8);
    EXPECT_NEAR(state().t_nodlprp[1].d_elemsize, 0.01905, 1e-8);
    // A layer below keeps its odd count.
    lyrgrp[0].t_geolyr[1].x_thickness = 7.62f;
    // The same run object is set up again and must pick up the thickness changed after it was
    // built.
    run.ANALYSIS_SETUP();
    EXPECT_EQ(lyrinfo[1].i_numelem_layer, 3);
}

TEST_F(TemperatureSetupTest, TooManyNodesFail) {
    lyrgrp[0].t_geolyr[1].x_thickness = 254.0f;  // 100 elements of base
    // A copy taken before the set-up, so that a failed run can be shown to leave the shared node
    // table as it was. 10 + 100 + 7 elements would need 118 nodes.
    const tmp_node_table before = state().t_nodlprp;
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_failure("max node is exceeded - may be due to thick layers", 101, "analysis_setup");
    // Nothing reached the live table or the caller's layer records.
    EXPECT_EQ(std::memcmp(&before, &state().t_nodlprp, sizeof before), 0);
    // The fixture zero-initialises lyrinfo, so a zero count here means the record was not written.
    EXPECT_EQ(lyrinfo[0].i_numelem_layer, 0);
}

TEST_F(TemperatureSetupTest, LayerWithoutAnElementIsRefused) {
    // 1.2 / 2.54 = 0.47 of an element, which rounds to none; the limit is 1.27 cm.
    lyrgrp[0].t_geolyr[1].x_thickness = 1.2f;  // below half an inch
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_failure("layer thinner than half an element (0.0127 m) gets no element", 101, "analysis_setup");
}

TEST_F(TemperatureSetupTest, PlacementAtFourteenHundred) {
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_ok();
    // Day 152 begins at hour 24 * 151, so the simulation starts at midnight one day earlier.
    // Placement at 14:00 is then 24 + 14 = 38 h into the run.
    EXPECT_EQ(state().i_starthour_year, 24 * 150);
    EXPECT_EQ(run.placement_hour(), 38.0);
    EXPECT_EQ(state().d_nextrechr, 38.0);
    // The run goes on for 72.1 h after placement: (38 + 72.1) h * 3600 / 120 s = 3303 increments.
    EXPECT_EQ(state().i_total_time_incs, 3303);
}

TEST_F(TemperatureSetupTest, LongTermDayPeriodAndSnapshotHours) {
    kind = kTmpLongTermDay;
    tmp::Run run(args(200));
    run.ANALYSIS_SETUP();
    expect_ok();
    EXPECT_EQ(state().i_starthour_year, 24 * 198);
    // 1410 increments of 120 s are 47 h: one lead-in day from the start of day 199, then 23 h of
    // day 200.
    EXPECT_EQ(state().i_total_time_incs, 1410);
    EXPECT_EQ(state().i_firststorehour, 24 * 199);
    // These hours of the year are one above the stored clock hours: the entry for hour 14 is met
    // 37 h into the run and is recorded as 13.0.
    EXPECT_EQ(state().i_snaphour_year,
              (std::array<int32_t, 4>{24 * 199 + 2, 24 * 199 + 8, 24 * 199 + 14, 24 * 199 + 20}));
}

TEST_F(TemperatureSetupTest, NonPositiveIncrementIsRefusedForEveryKind) {
    for (int32_t k : {1, 2, 3}) {
        for (double increment : {0.0, -120.0}) {
            // The error state outlives a run object, so it is cleared before each pass to keep one
            // failure from standing in for the next.
            ERRHNDLR_INI();
            kind = k;
            dt = increment;
            tmp::Run run(args());
            run.ANALYSIS_SETUP();
            SCOPED_TRACE(::testing::Message() << "kind " << k << " dt " << increment);
            expect_failure("d_timeincr_sec <= 0", 101, "analysis_setup");
        }
    }
}

TEST_F(TemperatureSetupTest, UndefinedKindAndLayerTypeFail) {
    kind = 4;
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_failure("i_analysistype is undefined", 101, "analysis_setup");

    ERRHNDLR_INI();
    kind = 1;
    // Changing the master table is enough to fail; the layer group's own record still holds type
    // 8.
    mlyr[1].i_lyrtype = 10;
    tmp::Run second(args());
    second.ANALYSIS_SETUP();
    expect_failure("layer type i_mattype(i_node) is undefined", 103, "analysis_setup");
}

TEST_F(TemperatureSetupTest, HydrationConstantsOfTheFirstEarlyAgeConcreteAreWrittenBack) {
    // A second early-age concrete layer (material 2) below the first: its constants stay.
    pcc[1] = pcc[0];
    // Copying the slab's record also copies its early-age flag, so both layers count as new
    // concrete. The material, top flag and thickness are then set apart, and the master table
    // entry is changed to match.
    lyrgrp[0].t_geolyr[1] = lyrgrp[0].t_geolyr[0];
    lyrgrp[0].t_geolyr[1].i_matlidx = 2;
    lyrgrp[0].t_geolyr[1].i_topflg = 2;
    lyrgrp[0].t_geolyr[1].x_thickness = 10.16f;
    mlyr[1] = {1, 2, 4, 2};
    tmp::Run run(args());
    run.ANALYSIS_SETUP();
    expect_ok();
    const hydration_parameters& p = pcc[0].t_hydrparam;
    EXPECT_GT(p.x_1pkhydrcnsts[idx_hydrhoh - 1], 0.0f);
    EXPECT_GT(p.x_critdoh[1], 0.0f);
    EXPECT_GT(p.x_doh28, 0.0f);
    EXPECT_EQ(pcc[0].x_acteng, p.x_1pkhydrcnsts[idx_hydracteng - 1]);
    EXPECT_EQ(pcc[0].i_actengunit, 85);
    // Zero shows that material 2 was not written back, although its layer is early-age concrete
    // too.
    EXPECT_EQ(pcc[1].t_hydrparam.x_1pkhydrcnsts[idx_hydrhoh - 1], 0.0f);
    EXPECT_EQ(pcc[1].x_acteng, 0.0f);
}

TEST_F(TemperatureSetupTest, UserTemperaturesReplaceBarbersProfileAtPlacement) {
    cnstr.x_mixtemp = 68.0f;   // degF: 20 degC
    cnstr.x_supptemp = 59.0f;  // degF: 15 degC
    cnstr.i_cnstrtempunit = kDegF;
    tmp::Run run = prepared();
    expect_ok();
    const auto& nodes = state().t_nodlprp;
    // The top node's value from the initial profile, kept to tell an untouched node from an
    // assigned one.
    const double barberTop = nodes[0].d_tempprev;
    EXPECT_EQ(nodes[0].d_tempini, barberTop);

    run.begin_increment(1139);  // 37.97 h: before placement
    run.ASSIGN_INITEMP();
    EXPECT_EQ(nodes[0].d_tempprev, barberTop);
    EXPECT_FALSE(state().ib_initempdone);

    // 1140 * 120 / 3600 = 38.0 h, equal to placement_hour(); one increment earlier nothing may be
    // assigned.
    run.begin_increment(1140);  // 38.0 h: the placement moment
    run.ASSIGN_INITEMP();
    expect_ok();
    EXPECT_TRUE(state().ib_initempdone);
    EXPECT_NEAR(nodes[0].d_tempprev, 20.0, 1e-5);
    // Node 10 is the slab's lowest node and takes the mix temperature; node 11, the first of the
    // base, takes the support temperature.
    EXPECT_NEAR(nodes[10].d_tempprev, 20.0, 1e-5);
    EXPECT_NEAR(nodes[11].d_tempprev, 15.0, 1e-5);
    // Node 20 lies in the subgrade, which gets no user temperature and keeps its initial profile.
    EXPECT_EQ(nodes[20].d_tempprev, nodes[20].d_tempini);

    // Assigned once per run.
    state().t_nodlprp[0].d_tempprev = 30.0;
    // The 30.0 written by hand must survive: ib_initempdone is already set, so a later increment
    // does not assign again.
    run.begin_increment(1141);
    run.ASSIGN_INITEMP();
    EXPECT_EQ(nodes[0].d_tempprev, 30.0);
}

TEST_F(TemperatureSetupTest, LongTermRunAssignsNoUserTemperatures) {
    kind = kTmpLongTermDay;
    tmp::Run run = prepared(200);
    const double top = state().t_nodlprp[0].d_tempprev;
    // 1200 * 120 / 3600 = 40 h, past the 38 h at which an early-age run would have assigned, so
    // the run kind and not the time holds the assignment back.
    run.begin_increment(1200);
    run.ASSIGN_INITEMP();
    expect_ok();
    EXPECT_EQ(state().t_nodlprp[0].d_tempprev, top);
    EXPECT_FALSE(state().ib_initempdone);
}

}  // namespace
}  // namespace orfkv3::testing
