// The record dump against a hand-built expected file, and its loop limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/ORF_TYPES_DUMP.h"
#include "engine/frame/debug/tests/TestFolder.h"

namespace {

using namespace orfkv3;
using namespace orfkv3::debug;

// Every record of one run, zeroed, with the array extents of the engine's export.
struct RunRecords {
    ea_analysis_info ea{};
    lt_analysis_info lt{};
    general gen{};
    horizontal_geometry hgeo{};
    geolayer_general geogen{};
    // The extents of this and the other arrays have to match the fixed-size spans of dump_records;
    // a different size would not compile in view().
    master_layertable mlyrtbl[10]{};
    layer_group lyrgrp[3]{};
    slab_support suprt{};
    toplayer_properties toplyrprop{};
    material_general matgen{};
    aggregate agg[5]{};
    cement cmnt[5]{};
    pcc_material pcc[5]{};
    subbase_subgrade sbsg[5]{};
    enviroment_info env{};
    monthly_weatherdata mnthenv{};
    hourly_weatherdata hrlyenv{};
    bco_bond bcobnd{};
    construction cnstr{};
    traffic_parameters trfpar{};
    vehicle_spectra vehspc{};
    traffic_volume trfvol{};
    esal_conversion esal{};
    traffic_loading trfld{};
    ltdistress_threshold ltdistr[9]{};

    // The result only refers to this object and must not outlive it. Its members are filled by
    // position, so the order here has to follow the declaration of dump_records.
    dump_records view() const {
        return dump_records{ea,     lt,     gen,    hgeo,   geogen, mlyrtbl, lyrgrp,  suprt,   toplyrprop,
                            matgen, agg,    cmnt,   pcc,    sbsg,   env,     mnthenv, hrlyenv, bcobnd,
                            cnstr,  trfpar, vehspc, trfvol, esal,   trfld,   ltdistr};
    }
};

// The fixture set of the expected file: a few values in every kind of field and loop.
std::unique_ptr<RunRecords> fixture_records() {
    auto r = std::make_unique<RunRecords>();
    // Blanks first, then the ten characters of the path over them, with no terminating null: the
    // field is fixed-length text.
    std::memset(r->gen.c_path, ' ', sizeof r->gen.c_path);
    std::memcpy(r->gen.c_path, "/tmp/dump/", 10);
    r->gen.i_dbug_prt = 2;
    r->gen.i_analysistype = 1;
    r->gen.i_analysis_level = 3;
    r->gen.i_constrdate[0] = 2024;
    r->gen.i_constrdate[1] = 7;
    r->gen.i_constrdate[2] = 15;
    r->gen.x_reliability = 90.0f;
    r->gen.iptr_hostwrapper = 1000;
    r->gen.iptr_plotdata = 1001;

    r->ea.i_skipkavel[0] = 1;
    r->ea.i_skipkavel[72] = -1000000000;  // too wide for its 10 columns
    r->ea.i_mcruns = 10;
    r->ea.i_crkwdthtmpflg = 1;
    r->ea.x_covstrength = 0.1f;
    r->ea.x_fudgezerostress = -12.5f;
    r->ea.x_closuretol = 0.001f;
    r->lt.i_runidx = 1;
    r->lt.x_period = 30.0f;

    r->hgeo.i_shouldertype = 2;
    r->hgeo.x_shoulderwidth = 3.0f;
    r->hgeo.i_shoulderwidthunit = 2;
    r->hgeo.x_lanewidth = 12.0f;
    r->hgeo.i_lanewidthunit = 2;

    r->geogen.i_numlayergrps = 2;
    r->geogen.i_totalnumlayers = 3;
    r->geogen.i_bedrockdepthunit = 177;  // outside the unit table
    // Only three layers are counted, so the row of nines must not appear in the dump. The third
    // column matches the layer types set below: 4, 8 and 9.
    const int rows[4][4] = {{1, 1, 4, 1}, {2, 1, 8, 1}, {2, 2, 9, 2}, {9, 9, 9, 9}};
    for (int i = 0; i < 4; ++i) r->mlyrtbl[i] = master_layertable{rows[i][0], rows[i][1], rows[i][2], rows[i][3]};

    r->lyrgrp[0].i_grptype = 1;
    r->lyrgrp[0].i_numlayers = 1;
    r->lyrgrp[1].i_grptype = 3;
    r->lyrgrp[1].i_numlayers = 2;
    r->lyrgrp[2].i_grptype = 7;  // group 3 is not in use
    r->lyrgrp[2].i_numlayers = 5;
    // A marker in the unused group: 99 would show up in the text if the loop ran past the two
    // groups in use.
    r->lyrgrp[2].t_geolyr[4].i_lyrtype = 99;
    geometric_layers& slab = r->lyrgrp[0].t_geolyr[0];
    slab.i_lyrtype = 4;
    slab.i_matlidx = 1;
    slab.i_topflg = 1;
    slab.x_thickness = 10.0f;
    slab.i_thicknessunit = 1;
    slab.x_jointspace[0] = 12.0f;
    slab.x_jointspace[1] = 15.0f;
    slab.i_jointspaceunit[0] = 2;
    slab.i_jointspaceunit[1] = 2;
    // Ten different values, 30 to 39, make a skipped or swapped element visible.
    for (int k = 0; k < 10; ++k) slab.x_settemp[k] = 30.0f + static_cast<float>(k);
    slab.i_settmp3psunit = 33;
    slab.i_loadtransfer = 2;
    slab.t_loadtransfer[0].x_bardiameter = 1.25f;
    slab.t_loadtransfer[0].i_bardiameterunit = 1;
    slab.t_loadtransfer[1].i_barmaterial = 2;
    slab.t_reinforce.x_steelgrade = 60.0f;
    slab.t_therm.i_thrmcndtunit = 76;
    slab.t_therm.x_thrmcndtadj[0] = 1.0f;
    slab.t_therm.x_thrmcndtadj[1] = 0.95f;
    r->lyrgrp[1].t_geolyr[0].i_lyrtype = 8;
    r->lyrgrp[1].t_geolyr[1].i_lyrtype = 9;
    r->lyrgrp[1].t_geolyr[1].i_matlidx = 2;

    r->suprt.x_kvalue = 150.0f;
    r->suprt.i_kvalueunit = 161;

    r->matgen.i_numagg = 1;
    r->matgen.i_numcmnt = 1;
    r->matgen.i_numpcc = 1;
    // The dump has to stop after the fifth element, although the count asks for seven.
    r->matgen.i_numsbsg = 7;  // more than the 5 elements passed
    r->agg[0].i_aggtype = 1;
    r->agg[0].x_aggcte = 5.5f;
    r->agg[0].i_aggcteunit = 51;
    r->cmnt[0].i_cmnttype = 1;
    const float oxides[7] = {63, 21, 5, 3, 2, 3, 3};
    // Copies raw bytes, so the local array must have the same element type as the record's field.
    std::memcpy(r->cmnt[0].x_oxides, oxides, sizeof oxides);
    r->cmnt[0].x_bogues[7] = 1.0f;

    pcc_material& pcc = r->pcc[0];
    // The first row becomes 1, 2, 3, 4 and the second 0.5, 0.6, 0.7, 0.8, so the two cannot be
    // mistaken for each other.
    for (int k = 0; k < 4; ++k) {
        pcc.x_strngcoef[0][k] = static_cast<float>(k + 1);
        pcc.x_strngcoef[1][k] = static_cast<float>(0.5 + 0.1 * k);
    }
    pcc.x_mod28d = 4.2e6f;
    pcc.t_maturity[19].x_maturstrng = 650.0f;
    pcc.t_mixprprtn.i_mixunit = 13;
    pcc.t_mixprprtn.x_fineagg = 700.0f;
    pcc.t_mixprprtn.x_coarseagg = 1100.0f;
    pcc.t_hydrparam.i_hydrcnstsunit[0] = 84;
    pcc.t_hydrparam.i_hydrcnstsunit[1] = 85;
    pcc.t_hydrparam.i_hydrcnstsunit[2] = 36;
    // Each value spells out its own position: k = 0, p = 0 gives 11 and k = 7, p = 1 gives 82.
    // Exchanged indices would therefore change the text.
    for (int k = 0; k < 8; ++k)
        for (int p = 0; p < 2; ++p) pcc.t_hydrparam.x_2pkhydrcnsts[k][p] = static_cast<float>((k + 1) * 10 + p + 1);

    const int seasons[4] = {335, 60, 152, 244};
    std::memcpy(r->env.i_seasonbgn, seasons, sizeof seasons);
    r->env.i_crcptempunit = 35;
    // Unit 6 belongs to column 6 of the monthly table, which gets 1.5 in the first month and 12.5
    // in the last.
    r->mnthenv.i_unit[6] = 1;
    for (int m = 0; m < 12; ++m) r->mnthenv.x_data[m][6] = 1.5f + static_cast<float>(m);
    r->hrlyenv.i_unit[0] = 33;
    r->hrlyenv.i_unit[1] = 81;
    r->hrlyenv.x_data[0][0] = 20.5f;
    // The last hour of a 366-day year: 366 * 24 = 8784 rows, counted from 0.
    r->hrlyenv.x_data[8783][0] = -3.25f;
    r->hrlyenv.x_data[0][1] = 600.0f;

    r->bcobnd.x_bondshear28d = 200.0f;
    r->cnstr.i_cnstrhour = 8;
    r->cnstr.x_sawage[0] = 6.0f;
    r->cnstr.x_sawage[1] = 8.0f;
    r->cnstr.t_insullyr[1].x_insulthick = 2.0f;
    for (int k = 0; k < 5; ++k) r->trfpar.x_vehtypedist[k] = static_cast<float>(0.1 * (k + 1));
    r->vehspc.x_vehspectra[44][5] = 7.0f;
    r->trfvol.i_adtaytflg = 1;
    r->trfvol.t_growth.x_growthrate = 0.04f;
    r->esal.i_pccthickunit = 1;
    // Three different values at [0][0], [1][0] and [0][1] show which index runs faster in the
    // dump.
    r->trfld.x_axlespectra[0][0] = 1000.0f;
    r->trfld.x_axlespectra[1][0] = 2000.0f;
    r->trfld.x_axlespectra[0][1] = 3000.0f;
    r->trfld.t_growth.i_growthfunction = 2;
    // Set in the last of the nine thresholds, so the loop has to reach the end of the array.
    r->ltdistr[8].x_thrshval = 15.0f;
    r->ltdistr[8].i_thrshunit = 1;
    return r;
}

// Runs the dump into memory through a stream that allocates its own buffer. The pointer and size
// can be relied on only after the stream is closed, and the buffer then belongs to the caller, who
// has to free it.
std::string dump_text(const RunRecords& records) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&data, &size);
    DUMP_ORF_TYPES(memory, records.view());
    std::fclose(memory);
    // The explicit size keeps any zero bytes, which a zeroed character field may put into the
    // text; without it the string would end at the first one.
    std::string text(data, size);
    std::free(data);
    return text;
}

TEST(RecordDump, FixtureRecordsGiveTheExpectedText) {
    const auto records = fixture_records();
    const std::string expected = test_support::read_text(std::string(ORFKV3_DEBUG_FIXTURES) + "/orf_types_dump.txt");
    ASSERT_FALSE(expected.empty());
    const std::string actual = dump_text(*records);
    if (actual != expected) {
        // Name the first line that differs rather than printing 800 kB.
        std::size_t line = 1, pos = 0;
        // Walks to the first differing byte and counts line ends on the way. If one text is just
        // the beginning of the other, it stops at the end of the shorter one.
        while (pos < actual.size() && pos < expected.size() && actual[pos] == expected[pos]) {
            if (actual[pos] == '\n') ++line;
            ++pos;
        }
        auto around = [&](const std::string& s) {
            // The search starts one character before the difference. If the difference is itself a
            // line end, starting on it would show the following line instead of the one that ends
            // there.
            const std::size_t start = s.rfind('\n', pos == 0 ? 0 : pos - 1);
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            // On a last line without a line end, find gives npos; the length is then still huge
            // and substr takes the rest of the text.
            return s.substr(from, s.find('\n', from) - from);
        };
        FAIL() << "first difference at line " << line << "\n  actual:   [" << around(actual) << "]\n  expected: ["
               << around(expected) << "]";
    }
}

TEST(RecordDump, ZeroCountsWriteHeadingsAlone) {
    const auto records = std::make_unique<RunRecords>();
    const std::string text = dump_text(*records);
    // The line of stars above and below each heading. In the value lines checked further down,
    // labels are right-aligned in 45 columns, which explains their 20 and 8 leading blanks.
    const std::string rule = " !" + std::string(78, '*') + "\n";
    for (const char* heading :
         {"type master_layertable:Instances:  t_mlyrtbl(t_geogen%i_totalnumlayers) - top-down sequential",
          "type steelbar:Instances: t_loadtransfer(2) and t_reinforce",
          "type aggregate:", "type cement:", "type pcc_mixproportion:", "type maturity_data:",
          "type hydration_parameters:", "type pcc_material:", "type subbase_subgrade:"}) {
        // The second rule closes the heading and the third already opens the next section, so a
        // match proves that no element was written between them.
        EXPECT_NE(text.find(rule + " " + heading + "\n" + rule + rule), std::string::npos) << heading;
    }
    // Sections that do not depend on counts still write their elements: nine thresholds
    // of zeros with the name of unit 0, two insulation layers.
    EXPECT_NE(text.find(" >>>i = 9\n" + std::string(20, ' ') + "   unit index          =  UnitNone       \n"),
              std::string::npos);
    EXPECT_NE(text.find(" type insulation_layers:\n" + rule + " >>>i = 1\n"), std::string::npos);
    // The top-layer record of the main routine shows zeros.
    EXPECT_NE(text.find(std::string(8, ' ') + "   thickness [inch - fixed unit]   =        0.000E+00\n"),
              std::string::npos);
}

TEST(RecordDump, CountsNeverPassTheArrayExtents) {
    auto records = std::make_unique<RunRecords>();
    // Each count set here to a value above its array is limited to the real extent: 40 groups to
    // 3, 11 table rows to 10, and 6 layers to 5. Without the limit the dump would read past the
    // arrays.
    records->geogen.i_numlayergrps = 40;
    records->geogen.i_totalnumlayers = 11;
    for (auto& group : records->lyrgrp) group.i_numlayers = 6;
    records->matgen.i_numagg = 1000;
    records->matgen.i_numpcc = -3;
    const std::string text = dump_text(*records);
    EXPECT_NE(text.find(" >>>i = 10\n"), std::string::npos);
    // Searches the whole text, so it holds only as long as no other section numbers its elements
    // up to 11.
    EXPECT_EQ(text.find(" >>>i = 11\n"), std::string::npos);
    // An i of 4 alone is legitimate in other sections, such as the layer table. Only a j line
    // directly after it would mean a fourth group.
    EXPECT_EQ(text.find(" >>>i = 4\n >>>j"), std::string::npos);  // three groups at most
    EXPECT_NE(text.find(" >>>j = 5\n"), std::string::npos);
    EXPECT_EQ(text.find(" >>>j = 6\n"), std::string::npos);  // five layers a group at most
    EXPECT_EQ(text.find(" type maturity_data:\n >>>"), std::string::npos);
}

TEST(RecordDump, ThroughAUnitAndOnAFailingFile) {
    const auto records = fixture_records();
    const auto dir = test_support::test_folder("dump");
    int32_t unit = 0;
    // The banner is switched off so that the file holds the dump alone and can be compared with
    // the text made in memory.
    FILE_OPEN(dir.string() + "/", "dumptype0", unit, std::nullopt, std::nullopt, 0);
    ASSERT_GE(unit, kFirstUnit);
    DUMP_ORF_TYPES(unit, records->view());
    FILE_CLOSE(unit);
    EXPECT_EQ(test_support::read_text(dir / "0dumptype0.txt"), dump_text(*records));

    // The variable still holds the old number, but no file is connected to it any more.
    DUMP_ORF_TYPES(unit, records->view());  // closed unit: nothing, no crash
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        // Without a buffer the device's "no space" error reaches each write at once; with one it
        // would surface only when the buffer is flushed. On a system without /dev/full this part
        // is skipped.
        std::setvbuf(full, nullptr, _IONBF, 0);
        DUMP_ORF_TYPES(full, records->view());  // every write fails: the dump stops quietly
        std::fclose(full);
    }
}

TEST(RecordDump, UnitNames) {
    EXPECT_EQ(dump_unit_name(0), "UnitNone       ");
    // This name fills the 15 columns exactly; shorter ones are filled up with blanks on the right.
    EXPECT_EQ(dump_unit_name(161), "slug*ft/s**2/in");
    // 15 characters but 16 bytes, because the degree sign takes two. The literal is split after
    // \xB0, since the following C would otherwise be read as another hexadecimal digit.
    EXPECT_EQ(dump_unit_name(33),
              "\xC2\xB0"
              "C TempCV      ");  // the degree sign in UTF-8
    // Ids without a name appear as right-aligned numbers, so the column keeps its width.
    EXPECT_EQ(dump_unit_name(-1), "             -1");
    EXPECT_EQ(dump_unit_name(177), "            177");
}

}  // namespace
