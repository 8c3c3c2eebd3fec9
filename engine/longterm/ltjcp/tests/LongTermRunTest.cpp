// Whole long-term runs through the engine's export, with a recording host, stand-in models
// (sample behaviour) and records written here.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/context/EngineContext.h"
#include "engine/frame/entry/orfkv3_exports.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "engine/frame/records/PlotRecords.h"
#include "engine/longterm/ltjcp/LongTermServices.h"
#include "engine/longterm/ltjcp/tests/LongTermRunRecords.h"
#include "engine/longterm/ltjcp/tests/StandInModels.h"
#include "numeric/errhandler/FixedText.h"
#include "testsupport/TestSupport.h"

namespace orfkv3 {
namespace {

using testing_support::RegisteredHost;
using testing_support::RunRecords;

class LongTermRun : public ::testing::Test {
protected:
    int32_t run() { return setup.run(); }
    void fill(RunRecords& r) { setup.fill(r); }

    // The rows the host was told about, in order.
    std::vector<int32_t> rows_sent() const {
        // The first argument of the call is the row number. The host keeps the calls of earlier
        // runs until a test clears them.
        std::vector<int32_t> rows;
        for (const auto& call : setup.host.host->calls)
            if (call.member == "AddPointsLTJPCP") rows.push_back(call.args[0].toLong());
        return rows;
    }

    // Has to stay ahead of the references below, which bind to parts of it.
    testing::LongTermRunSetup setup;
    RegisteredHost& host = setup.host;
    std::shared_ptr<ltjpcp_plot_array>& plot = setup.plot;
    platform::automation::ScopedHandle& plot_handle = setup.plot_handle;
    std::unique_ptr<RunRecords>& records = setup.records;
};

std::vector<int32_t> one_to(int32_t n) {
    std::vector<int32_t> v(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i + 1;
    return v;
}

// The initial row and four rows a year give 1 + 4 * 20 = 81 rows. Row r lies r - 1 quarters after
// the start, so row 81 has index 80 and x = 20.
TEST_F(LongTermRun, TwentyYearsSendEightyOneRowsThatHoldTogether) {
    ASSERT_EQ(run(), 1) << trimmed(orf_err_state().message) << " " << trimmed(orf_err_state().trail);
    EXPECT_EQ(rows_sent(), one_to(81));
    EXPECT_EQ(plot->at(1, 81).iIndex, 80);
    EXPECT_EQ(plot->at(1, 81).xX, 20.0f);
    EXPECT_EQ(plot->at(4, 2).xX, 0.25f);
    // Row 1 and rows after the last season keep the initial IRI and PSI.
    const float psi0 = static_cast<float>(5.0 * std::exp(-0.23191 * 1.0));
    // 63.36 inches per mile is 1 m/km, so the initial PSI is 5 exp(-0.23191) = 3.965. Row 82 is
    // the first one this run leaves unused, and 201 is the last one a 50-year run would need, 1 +
    // 4 * 50.
    for (int row : {1, 82, 201}) {
        EXPECT_NEAR(plot->at(6, row).xY, 63.36f, 1e-4) << row;
        EXPECT_NEAR(plot->at(7, row).xY, psi0, 1e-6) << row;
        EXPECT_EQ(plot->at(4, row).xY, 0.0f);
    }
    for (int row = 2; row <= 81; ++row) {
        // Columns 3 to 5 may stand still from one row to the next but not fall; column 1 only has
        // to stay at or above zero.
        for (int c : {3, 4, 5}) EXPECT_GE(plot->at(c, row).xY, plot->at(c, row - 1).xY) << row << " " << c;
        EXPECT_GE(plot->at(1, row).xY, 0.0f);
        EXPECT_EQ(plot->at(2, row).xY, 0.0f);
        const double iri_mkm = plot->at(6, row).xY / 63.36;
        EXPECT_NEAR(plot->at(7, row).xY, 5.0 * std::exp(-0.23191 * iri_mkm), 2e-6 * 5.0) << row;
    }
    // Columns that stay at zero would pass the comparisons in the loop, so the last row has to
    // show real growth.
    EXPECT_GT(plot->at(4, 81).xY, 0.0f);
    EXPECT_GT(plot->at(1, 81).xY, 0.0f);
    EXPECT_GT(plot->at(6, 81).xY, plot->at(6, 1).xY);
    // Construction season 2 is written back.
    EXPECT_EQ(records->gen.i_constrseason, 2);
}

TEST_F(LongTermRun, ARepeatedRequestAndTheComparisonRunGiveTheSameRows) {
    ASSERT_EQ(run(), 1);
    // A copy, since the later runs write into the same plot array. The comparison below is exact
    // and covers the unused rows too.
    const ltjpcp_plot_array first = *plot;
    fill(*records);
    ASSERT_EQ(run(), 1);
    fill(*records);
    records->lt.i_runidx = 2;
    ASSERT_EQ(run(), 1);
    for (int row = 1; row <= 201; ++row)
        for (int c = 1; c <= 9; ++c) {
            EXPECT_EQ(plot->at(c, row).xY, first.at(c, row).xY) << row << " " << c;
            EXPECT_EQ(plot->at(c, row).iIndex, first.at(c, row).iIndex);
        }
}

TEST_F(LongTermRun, ThePeriodDecidesTheRows) {
    // Only whole years count: 20.9 gives the 81 rows of 20 years, and 0.5 below leaves just the
    // initial row.
    records->lt.x_period = 20.9f;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(rows_sent().size(), 81u);

    host.host->calls.clear();
    fill(*records);
    records->lt.x_period = 0.5f;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(rows_sent(), one_to(1));

    // Above 50 years the plot array cannot hold the run: refused before anything is done.
    host.host->calls.clear();
    fill(*records);
    records->lt.x_period = 51.0f;
    // An impossible IRI marks the row: finding it unchanged shows that the refused run did not
    // even initialise the plot. 51 years would need 205 rows.
    plot->at(6, 1).xY = -7.0f;
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(rows_sent().empty());
    EXPECT_EQ(plot->at(6, 1).xY, -7.0f);
}

TEST_F(LongTermRun, EveryYearStartsWithTheConstructionSeason) {
    // Hour 4800 is about day 200, between the bounds 182 and 273.
    records->cnstr.i_cnstrhouryr = 24 * 200;  // season 3
    records->lt.x_period = 2.0f;
    records->gen.i_dbug_prt = 2;
    const std::filesystem::path dir = testing_support::fresh_folder();
    set_fixed(records->gen.c_path, dir.string() + "/");
    ASSERT_EQ(run(), 1);
    const std::string listing = ovtest::readFile(dir / "0ltjcp_drv_1.txt");
    std::string order;
    // The searched text is 15 characters long, so the character at + 15 is the season's digit. Two
    // years that begin in season 3 read 3412 twice.
    for (std::size_t at = listing.find("season index:, "); at != std::string::npos;
         at = listing.find("season index:, ", at + 1))
        order += listing[at + 15];
    EXPECT_EQ(order, "34123412");
    EXPECT_EQ(plot->at(1, 2).xX, 0.25f);
}

TEST_F(LongTermRun, AFahrenheitDryBulbColumnStopsAfterTheEnvironment) {
    // Unit 35 is Fahrenheit where fill() gives 33, Celsius. Not even the initial row is sent,
    // unlike the failures inside a season further down.
    records->hourlyUnits[0] = 35;
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(rows_sent().empty());
    EXPECT_EQ(trimmed(orf_event_record().message), "t_hrlyenvdata%i_unit(idx_drybulbtemp) /= UnitDegreesC");
}

// The inputs the long-term models divide by are checked before any of them runs: a joint
// spacing or lane width of 0, or a negative slab thickness, stops the run with the input named.
TEST_F(LongTermRun, AJointedSlabInputOfZeroOrBelowStopsTheRunNamingIt) {
    struct Case {
        void (*spoil)(RunRecords&);
        const char* message;
    };
    const Case cases[] = {
        {[](RunRecords& r) { r.lyrgrp[0].t_geolyr[0].x_jointspace[1] = 0.0f; },
         "Transverse joint spacing = 0: must be greater than 0"},
        {[](RunRecords& r) { r.hgeo.x_lanewidth = 0.0f; }, "Lane width = 0: must be greater than 0"},
        {[](RunRecords& r) {
             // fill() itself assigns nothing to the layer table, so what this case puts there
             // would still be set for a case added after it.
             r.mlyrtbl[0].i_lyrgpidx = r.mlyrtbl[0].i_lyridx = 1;  // the slab, as a marshalled run lists it
             r.lyrgrp[0].t_geolyr[0].x_thickness = -10.0f;
         },
         "Thickness of layer 1 = -10: must be greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        setup.refill();
        host.host->calls.clear();
        c.spoil(*records);
        EXPECT_EQ(run(), 3);
        EXPECT_TRUE(rows_sent().empty());
        EXPECT_EQ(trimmed(orf_event_record().message), c.message);
    }
}

TEST_F(LongTermRun, ACancelInSeasonKSendsRowsOneToK) {
    const std::filesystem::path dir = testing_support::fresh_folder();
    records->setGeneral(dir, 2, 5, host.id());
    records->gen.iptr_plotdata = plot_handle.get();
    // k is 3 here: polls 1 and 2 come before the seasons, so poll 5 belongs to season 3. Rows 1 to
    // 3 are the initial row and those of seasons 1 and 2; the cancelled season sends none.
    host.host->cancelAtPoll = 2 + 3;  // two polls before the seasons, then one per season
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(rows_sent(), one_to(3));
    const std::string listing = ovtest::readFile(dir / "0ltjcp_drv_1.txt");
    EXPECT_NE(listing.find(" *** cancelled by user\n"), std::string::npos) << listing;
    for (int32_t unit = debug::kFirstUnit; unit <= debug::kLastUnit; ++unit) EXPECT_EQ(debug::unit_file(unit), nullptr);
}

// The initial roughness is converted before the initial row is sent, so its failure leaves the
// host without any row. The trail reads from the failing routine outwards.
TEST_F(LongTermRun, AFailedInitialStepIsReportedInTheListing) {
    const std::filesystem::path dir = testing_support::fresh_folder();
    records->setGeneral(dir, 2, 5, host.id());
    records->gen.iptr_plotdata = plot_handle.get();
    records->cnstr.i_iri0unit = 16;  // psi is no roughness
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(rows_sent().empty());
    EXPECT_TRUE(std::string(trimmed(orf_event_record().source))
                    .starts_with("unit_conv_cal/uncv_drvsp/initialize/ltjcp_drv/orf_kv3"))
        << trimmed(orf_event_record().source);
    const std::string listing = ovtest::readFile(dir / "0ltjcp_drv_1.txt");
    EXPECT_NE(listing.find(" *** exit with error\n"), std::string::npos) << listing;
}

TEST_F(LongTermRun, TheSeasonStepsOwnChecksNameTheirSection) {
    struct Case {
        const char* name;
        void (*spoil)(RunRecords&);
        const char* message;
        const char* source;
    };
    // The value 1e-7 lies just below the single-precision epsilon of about 1.19e-7. Unit 84 in
    // place of 85 ends in the same message as a value that is too small, so that message alone
    // does not tell the two apart.
    const Case cases[] = {
        {"activation energy", [](RunRecords& r) { r.pcc[0].t_hydrparam.x_1pkhydrcnsts[1] = 1.0e-7f; },
         "t_pcc(i_pccidx)%t_hydrparam%x_1pkhydrcnsts(idx_hydracteng) < epsilon(1.)",
         "seasonal_props/ltjcp_day/ltjcp_drv/orf_kv3"},
        {"activation energy unit", [](RunRecords& r) { r.pcc[0].t_hydrparam.i_hydrcnstsunit[1] = 84; },
         "t_pcc(i_pccidx)%t_hydrparam%x_1pkhydrcnsts(idx_hydracteng) < epsilon(1.)",
         "seasonal_props/ltjcp_day/ltjcp_drv/orf_kv3"},
        {"set temperature unit", [](RunRecords& r) { r.lyrgrp[0].t_geolyr[0].i_settmp3psunit = 35; },
         "i_settmp3psunit /= UnitDegreesC", "joint_opening/ltjcp_day/ltjcp_drv/orf_kv3"},
        {"shrinkage unit", [](RunRecords& r) { r.pcc[0].i_ultshrnkunit = 98; }, "i_ultshrnkunit /= UnitMicrostrains",
         "joint_opening/ltjcp_day/ltjcp_drv/orf_kv3"},
        {"traffic", [](RunRecords& r) { r.trfld.t_growth.i_growthfunction = 9; },
         "t_trf%i_growthfunction is not within range",
         "traffic_factor/traffic_characterization/ltjcp_day/ltjcp_drv/orf_kv3"},
    };
    for (const Case& c : cases) {
        host.host->calls.clear();
        // Takes back the previous case's change; this works because each case alters a field that
        // fill() writes.
        fill(*records);
        c.spoil(*records);
        EXPECT_EQ(run(), 3) << c.name;
        EXPECT_EQ(trimmed(orf_event_record().message), c.message) << c.name;
        EXPECT_EQ(trimmed(orf_event_record().source), std::string(c.source) + "in orfkv3.dll") << c.name;
        EXPECT_EQ(rows_sent(), one_to(1)) << c.name;  // the initial row went before the first season
    }
    // An activation energy of exactly the single-precision epsilon passes.
    fill(*records);
    // This is 2 to the power -23. The check is a strict less-than, so the value itself is accepted
    // while 1e-7 is refused above.
    records->pcc[0].t_hydrparam.x_1pkhydrcnsts[1] = 1.1920928955078125e-07f;
    records->lt.x_period = 1.0f;
    EXPECT_EQ(run(), 1);
}

TEST_F(LongTermRun, AMissingModelIsAClearError) {
    lt_services models = testing::stand_in_models();
    models.TMP_DRV = nullptr;
    test_hooks::install_lt_services(models);
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(trimmed(orf_event_record().message), "tmp_drv is not part of this build");
    EXPECT_TRUE(rows_sent().empty());
}

TEST_F(LongTermRun, AnotherHandleThanAPlotArrayWritesNothing) {
    // The host's id is a registered handle, but to an object of another type, so it is the type of
    // the object that has to stop the run.
    records->gen.iptr_plotdata = host.id();
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(rows_sent().empty());
    EXPECT_EQ(trimmed(orf_event_record().message), "t_gen%iptr_plotdata is not a long-term plot array");
}

TEST_F(LongTermRun, ListingsOfEachLevel) {
    const std::filesystem::path dir = testing_support::fresh_folder();
    records->lt.x_period = 1.0f;
    ASSERT_EQ(run(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    for (int32_t runidx : {1, 2}) {
        fill(*records);
        // Comes after fill(), which makes the same call with an empty folder and level 1 and would
        // undo this one.
        records->setGeneral(dir, 2, 5, host.id());
        records->gen.iptr_plotdata = plot_handle.get();
        records->lt.x_period = 1.0f;
        records->lt.i_runidx = runidx;
        ASSERT_EQ(run(), 1);
        const std::string d(1, static_cast<char>('0' + runidx));
        for (const char* stem : {"ltjcp_drv_", "lttemp_", "ltmoist_", "ltsuck_", "ltjcp_day_", "ltdistr_", "ltfault_"})
            EXPECT_TRUE(std::filesystem::exists(dir / ("0" + std::string(stem) + d + ".txt"))) << stem << d;
        // These names end in the run index and the time index, such as 0ltstat_23.txt for run 2
        // and time index 3.
        for (int t = 1; t <= 4; ++t)
            EXPECT_TRUE(std::filesystem::exists(dir / ("0ltstat_" + d + std::to_string(t) + ".txt"))) << t;
    }
    // The environment listings: one header and sixteen lines.
    const std::string temp = ovtest::readFile(dir / "0lttemp_1.txt");
    EXPECT_TRUE(temp.starts_with("season   timeidx  pcctop  pccmid  pccbut\n   1    1 ")) << temp;
    const std::string moist = ovtest::readFile(dir / "0ltmoist_1.txt");
    EXPECT_TRUE(moist.starts_with("    season   timeidx  sbtop  sbbut sgmid\n")) << moist;
    EXPECT_EQ(std::count(temp.begin(), temp.end(), '\n'), 17);
    // Four seasons were appended to the distress table after its header.
    const std::string distr = ovtest::readFile(dir / "0ltdistr_1.txt");
    EXPECT_EQ(std::count(distr.begin(), distr.end(), '\n'), 5) << distr;
    // Every unit is closed again.
    for (int32_t unit = debug::kFirstUnit; unit <= debug::kLastUnit; ++unit) EXPECT_EQ(debug::unit_file(unit), nullptr);
}

}  // namespace
}  // namespace orfkv3
