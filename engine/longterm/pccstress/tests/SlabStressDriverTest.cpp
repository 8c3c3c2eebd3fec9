/*
 * Checks the driver that fills the stress table for six axle types and 45 load groups. Expected
 * values are rebuilt from the routines the driver combines: relative stiffness, load radius, slab
 * and axle factors, load transfer, curling and superposition. Further tests cover the
 * reference-load results kept beside the table, unit conversion, the debug listing and the failure
 * paths. Table and reference are members that a new run overwrites, so tests copy what they want
 * to compare.
 */
#include "engine/longterm/pccstress/SlabStressDriver.h"

#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "engine/longterm/pccstress/LoadGeometry.h"
#include "engine/longterm/pccstress/LoadTransfer.h"
#include "engine/longterm/pccstress/StressSuperposition.h"
#include "engine/longterm/pccstress/Westergaard.h"
#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

class StressDriver : public testing::LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        // Dowels at joint 1. Tests that replace the records lose this setting and must repeat it
        // if they need it.
        r.layer().i_loadtransfer = 2;
    }

    int32_t run(double tempdiff = 8.0) {
        return LTPCCSTRS_DRV(openings, tempdiff, cte, r.info, r.gen, r.groups, r.support, r.traffic, r.cnstr, r.top,
                             r.season, table, ref);
    }

    // s_t and s_l of one axle type and load group from the routines the driver combines.
    std::pair<double, double> expected(int a, int g, double tempdiff) const {
        const double e = 4.0e6, h = 10.0, k = 200.0, p = 120.0;
        const double dims[2] = {144.0, 180.0};  // 12 ft and 15 ft
        double l = 0.0;
        JCP_RELTSTIFF(e, h, 0.15, k, l);
        // Half the axle load goes to the wheel whatever the axle type; the group's other wheels
        // enter through the axle factor. Group 10 has a 19,000 lb axle, hence 9,500 lb.
        const double wheel = 0.5 * (1000.0 + 2000.0 * (g - 1));
        const double rad = GETLOADRADIUS(wheel, p);
        // For each direction one dimension serves as length and the other as width, so all four
        // combinations are prepared and paired crosswise below.
        const double fl1 = STRESSADJ_FINITELENGTH(dims[0], rad, l), fl2 = STRESSADJ_FINITELENGTH(dims[1], rad, l);
        const double fw1 = STRESSADJ_FINITEWIDTH(dims[0], rad, l), fw2 = STRESSADJ_FINITEWIDTH(dims[1], rad, l);
        double ax = 0.0;
        STRESS_AXLEADJ(a, 13.0, 52.0, rad, l, ax);
        lte_results lte;
        int32_t units[kLteResults];
        LTE_DRV(r.info.x_reldesignfct, openings, wheel, r.groups, r.support, r.traffic, r.cnstr, r.top, r.season, lte,
                units);
        double interior[2], edge[2], f[2];
        CURL_WSTGDBRDBRY(dims, e, 0.15, l, tempdiff, cte, interior, edge);
        STRESS_SUPERPOS(dims, h, 0.15, cte, tempdiff, e, k, wheel, rad, l, f);
        const double t1 = lte(7, 1) * fl2 * fw1 * ax + edge[0] * f[0];
        // The grouping differs from the line above on purpose: floating-point products depend on
        // their order, and the exact comparisons would notice a change.
        const double t2 = ax * (lte(7, 2) * fl1 * fw2) + edge[1] * f[1];
        return {t2 * 1.0, t1 * 0.894};
    }

    const double openings[2] = {0.04, 0.02};
    const double cte = 9.0;
    stress_table table;
    stress_reference ref;
};

// Four groups, including both ends, are compared in full, while corner stresses must be zero in
// all 45. Group loads run in steps of 2,000 from 1,000 to 1,000 + 44 * 2,000 = 89,000.
TEST_F(StressDriver, EveryAxleTypeAndLoadGroupTakesHalfTheAxleLoadPerWheel) {
    ASSERT_EQ(run(), 1);
    ASSERT_FALSE(ORF_ERR());
    for (int a = 1; a <= 6; ++a) {
        for (int g : {1, 10, 23, 45}) {
            const auto [st, sl] = expected(a, g, 8.0);
            EXPECT_DOUBLE_EQ(table(a, g, location::midslab), st) << a << " " << g;
            EXPECT_DOUBLE_EQ(table(a, g, location::longitudinal), sl) << a << " " << g;
        }
        for (int g = 1; g <= 45; ++g) EXPECT_EQ(table(a, g, location::corner), 0.0);
    }
    EXPECT_EQ(load_group_axle_load(1), 1000.0);
    EXPECT_EQ(load_group_axle_load(45), 89000.0);
}

TEST_F(StressDriver, ReferenceLoadResultsBelongToTheCurrentCall) {
    ASSERT_EQ(run(8.0), 1);
    // The reference entries match axle type 1, group 10 of the table.
    const auto [st, sl] = expected(1, 10, 8.0);
    EXPECT_EQ(ref.sts4crk[0], 0.0);
    EXPECT_EQ(ref.sts4crk[1], st);
    EXPECT_EQ(ref.sts4crk[2], sl);
    EXPECT_EQ(ref.sts4crk[1], table(1, 10, location::midslab));
    EXPECT_GT(ref.strlte_9k[0], 0.0);
    EXPECT_GT(ref.strsedge[1], 0.0);
    const double curl = ref.strscurl[0];
    const double factors[2] = {ref.adjlen[0], ref.adjwid[0]};

    ASSERT_EQ(run(-4.0), 1);
    // Curling is linear in the temperature difference, so going from 8 to -4 scales it by -0.5.
    // The slab factors do not depend on temperature and must repeat exactly.
    EXPECT_NEAR(ref.strscurl[0], curl * -0.5, std::abs(curl) * 1e-12);
    EXPECT_EQ(ref.adjlen[0], factors[0]);
    EXPECT_EQ(ref.adjwid[0], factors[1]);
    EXPECT_EQ(ref.sts4crk[1], expected(1, 10, -4.0).first);
}

TEST_F(StressDriver, ConvertsTirePressureAndSpacingsOnlyWhenTheirUnitsDiffer) {
    r.layer().x_jointspace[0] = 144.0f;
    r.layer().x_jointspace[1] = 180.0f;
    r.layer().i_jointspaceunit[0] = r.layer().i_jointspaceunit[1] = 1;
    ASSERT_EQ(run(), 1);
    // Copied before the next run replaces the table. The inch spacings of 144 and 180 equal the 12
    // and 15 ft of the fresh records.
    const stress_table inches = table;
    // The same slab in feet (the fixture) and the tire pressure in kPa.
    r = testing::slab_records{};
    r.layer().i_loadtransfer = 2;
    r.traffic.x_tirepress = 827.3709f;
    r.traffic.i_tirepressunit = 19;
    ASSERT_EQ(run(), 1);
    for (int a = 1; a <= 6; ++a)
        for (int g = 1; g <= 45; ++g) EXPECT_NEAR(table(a, g, 2), inches(a, g, 2), std::abs(inches(a, g, 2)) * 1e-5);
}

TEST_F(StressDriver, WritesItsOwnListingOnlyAtLevelThree) {
    const std::filesystem::path dir = r.folder();
    const std::filesystem::path file = dir / "0ltpccstrs_drv.txt";
    // Level 2 must not create the file at all.
    r.gen.i_dbug_prt = 2;
    ASSERT_EQ(run(), 1);
    EXPECT_FALSE(std::filesystem::exists(file));

    r.gen.i_dbug_prt = 3;
    ASSERT_EQ(run(), 1);
    const std::string first = ovtest::readFile(file);
    EXPECT_TRUE(first.ends_with(" *** exit with no error \n")) << first;
    // The next time index appends to the file of the first.
    r.info.i_curtimeidx = 2;
    ASSERT_EQ(run(), 1);
    // The second run must leave the earlier text intact as a prefix and add to it.
    const std::string both = ovtest::readFile(file);
    EXPECT_TRUE(both.starts_with(first));
    EXPECT_GT(both.size(), first.size());
    // Season 1, time index 1 starts it anew.
    r.info.i_curtimeidx = 1;
    ASSERT_EQ(run(), 1);
    // Equality of the whole text also requires that the listing holds nothing that varies between
    // identical runs.
    EXPECT_EQ(ovtest::readFile(file), first);
}

// Each later case resets the error state and the records, because a leftover fault would otherwise
// decide the outcome. The trails show where a failure arose: in the driver itself, in preparing
// the inputs, in load transfer, or in the relative stiffness.
TEST_F(StressDriver, Failures) {
    r.gen.i_dbug_prt = 4;
    EXPECT_EQ(run(), 3);
    expect_failure("undefined t_gen%i_dbug_prt index", 101, "ltpccstrs_drv");

    ERRHNDLR_INI();
    r = testing::slab_records{};
    // Unit code 16 is not one a joint spacing can be converted from, so preparation of the inputs
    // fails.
    r.layer().i_jointspaceunit[1] = 16;
    EXPECT_EQ(run(), 3);
    EXPECT_TRUE(ORF_ERR());
    EXPECT_TRUE(trail().ends_with("/preproc_pccstrs/ltpccstrs_drv")) << trail();

    ERRHNDLR_INI();
    r = testing::slab_records{};
    r.layer().i_loadtransfer = 5;
    EXPECT_EQ(run(), 3);
    expect_failure("un-defined i_loadtransfer", 101, "lte_drv/ltpccstrs_drv");

    ERRHNDLR_INI();
    r = testing::slab_records{};
    r.support.x_kcomposite = 0.0f;
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(message(), "d_kvalue < epsilon(1.d0)");
    EXPECT_EQ(trail(), "jcp_reltstiff/ltpccstrs_drv");
}

// A failing call must still leave a readable listing that holds both the exit line and the
// message.
TEST_F(StressDriver, AFailureIsListedWithTheErrorBlock) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 3;
    r.layer().i_loadtransfer = 7;
    EXPECT_EQ(run(), 3);
    const std::string text = ovtest::readFile(dir / "0ltpccstrs_drv.txt");
    EXPECT_NE(text.find(" *** called sub exits with error "), std::string::npos) << text;
    EXPECT_NE(text.find("un-defined i_loadtransfer"), std::string::npos) << text;
}

}  // namespace
}  // namespace orfkv3
