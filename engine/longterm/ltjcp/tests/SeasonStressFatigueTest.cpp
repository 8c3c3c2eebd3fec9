/*
 * Tests the stress and fatigue parts of one season step, PCC_STRESSES and FATIGUE_CRACKING,
 * through a view over records the fixture owns. Each expected result comes from calling the
 * underlying routine directly with the same inputs, or from the text of the step listing. The
 * stresses must be computed before the fatigue, which reads them from the shared table. Failure
 * cases check which results are still untouched after an error.
 */
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/longterm/ltjcp/SeasonStepView.h"
#include "engine/longterm/pccdistrs/Fatigue.h"
#include "engine/longterm/types/tests/LongTermFixture.h"
#include "engine/models/MachineNumbers.h"

namespace orfkv3 {
namespace {

// The season step's records around the fixture's slab, in season 2 at time index 3.
class SeasonStep : public testing::LongTermTest {
protected:
    // The season and time index set here select tempdiff(2, 3) = 6.5, the value the direct driver
    // call below is given. The entry at (1, 1) differs, so a step that picked the wrong cell would
    // give other stresses.
    void SetUp() override {
        LongTermTest::SetUp();
        r.layer().i_loadtransfer = 2;
        r.info.i_curseason = 2;
        r.info.i_curtimeidx = 3;
        r.info.x_reldesignfct = 1.3f;
        tempdiff(2, 3) = 6.5;
        tempdiff(1, 1) = -3.0;
        values.d_jntopn_orv[0] = 0.04;
        values.d_jntopn_orv[1] = 0.02;
        values.d_cte = 9.0;
    }

    // The tests read the results back from the fixture's own members, so the view has to refer to
    // them and not hold copies. The fixture must outlive it.
    season_step_view view() {
        return season_step_view{tempdiff, r.info,   r.gen,    r.groups, r.support, r.traffic, r.cnstr,
                                r.top,    r.season, stresses, distress, values,    listing};
    }

    tempdiff_table tempdiff;
    stress_table stresses;
    distress_vector distress;
    season_step_values values;
    lt_listing listing;
};

TEST_F(SeasonStep, StressesOfTheTimeIndexAreTheDriversTable) {
    season_step_view v = view();
    PCC_STRESSES(v);
    ASSERT_FALSE(ORF_ERR());

    // Filled by the driver itself with the same inputs. The comparison is exact, because the step
    // should pass the numbers through without any conversion.
    stress_table direct;
    stress_reference reference;
    ASSERT_EQ(LTPCCSTRS_DRV(values.d_jntopn_orv, 6.5, 9.0, r.info, r.gen, r.groups, r.support, r.traffic, r.cnstr,
                            r.top, r.season, direct, reference),
              1);
    for (int k = 1; k <= 3; ++k)
        for (int g = 1; g <= 45; ++g)
            for (int a = 1; a <= 6; ++a) EXPECT_EQ(stresses(a, g, k), direct(a, g, k));
    EXPECT_EQ(values.reference.sts4crk[1], reference.sts4crk[1]);
    EXPECT_EQ(values.reference.strscurl[1], reference.strscurl[1]);
    // Guards against a comparison that holds only because both sides are zero.
    EXPECT_NE(values.reference.strscurl[1], 0.0);
}

TEST_F(SeasonStep, AFailedStressStepCopiesNothing) {
    season_step_view v = view();
    PCC_STRESSES(v);
    // The first, successful step leaves nonzero results behind; these copies are what must survive
    // the failing step.
    const stress_table before = stresses;
    const double reference = values.reference.sts4crk[2];

    r.layer().i_loadtransfer = 6;
    // A changed temperature difference would give other stresses, so a copy made in spite of the
    // error would show up.
    tempdiff(2, 3) = 12.0;
    PCC_STRESSES(v);
    expect_failure("un-defined i_loadtransfer", 101, "lte_drv/ltpccstrs_drv/pcc_stresses");
    EXPECT_EQ(values.reference.sts4crk[2], reference);
    for (int g = 1; g <= 45; ++g) EXPECT_EQ(stresses(4, g, 2), before(4, g, 2));
}

TEST_F(SeasonStep, TheStepListingShowsTheStressTable) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 2;
    listing.open(r.gen, "ltjcp_day_1");
    ASSERT_TRUE(listing.is_open());
    season_step_view v = view();
    PCC_STRESSES(v);
    // Closed before the file is read, so that the whole text is on disk.
    listing.close();
    const std::string text = ovtest::readFile(dir / "0ltjcp_day_1.txt");
    EXPECT_NE(text.find(" <<< calling ltpccstrs_drv is successful >>>\n axle type index = 1\n"
                        "  loadgrp   crnr_crk   trns_crk   long_crk\n 1 0."),
              std::string::npos)
        << text;
    // The last axle type and the last load group are looked for as well, to show that the table is
    // written to its end.
    EXPECT_NE(text.find(" axle type index = 6\n"), std::string::npos);
    EXPECT_NE(text.find("\n 45 0."), std::string::npos);
    // Level 2: the driver's own file is not written.
    EXPECT_FALSE(std::filesystem::exists(dir / "0ltpccstrs_drv.txt"));
}

class SeasonFatigue : public SeasonStep {
protected:
    void SetUp() override {
        SeasonStep::SetUp();
        season_step_view v = view();
        // The fatigue step reads the stress table, so it has to be filled first.
        PCC_STRESSES(v);
        ASSERT_FALSE(ORF_ERR());
        r.traffic.x_axlespectra[9][0] = 1234.5f;   // single axles of 19,000 lb
        r.traffic.x_axlespectra[17][3] = 321.25f;  // tandem dual of 35,000 lb
        r.season.x_traffact = 0.0625f;
        r.season.x_damage_jcpmidslab = 0.01f;
        r.season.x_damage_jcplong = 0.02f;
        r.info.i_fatiguemethod = 2;
        // A marker that no percent cracked can equal: a position still at -1 after the step was
        // not written.
        for (double& d : distress.value) d = -1.0;
    }

    // Load counts as the step builds them, multiplied in single precision.
    axle_load_table counts() const {
        axle_load_table loads;
        // The indices are 1-based here and 0-based in the spectra, so x_axlespectra[9][0] becomes
        // load group 10 of axle type 1: 1234.5 * 1.3 * 0.0625 is about 100.3 loads. The product is
        // formed in float and widened afterwards; a product in double would differ in its last
        // digits and break the exact comparisons.
        for (int g = 1; g <= 45; ++g)
            for (int a = 1; a <= 6; ++a)
                loads(a, g) = static_cast<double>(r.traffic.x_axlespectra[g - 1][a - 1] * 1.3f * 0.0625f);
        return loads;
    }
};

TEST_F(SeasonFatigue, DamagesGoBackInSinglePrecisionAndPercentsIntoTheVector) {
    season_step_view v = view();
    FATIGUE_CRACKING(v);
    ASSERT_FALSE(ORF_ERR());

    // Ties one crack type to its stress slice, its starting damage, the season field that carries
    // the damage on and its position in the distress vector. The start is a float literal widened
    // to double, as the season record holds it.
    struct Case {
        int location;
        double start;
        float season_record::*field;
        int position;
    };
    const Case cases[] = {{location::midslab, 0.01f, &season_record::x_damage_jcpmidslab, distress::x_midslabcrack},
                          {location::longitudinal, 0.02f, &season_record::x_damage_jcplong, distress::x_longcrack},
                          {location::corner, 0.0, &season_record::x_damage_jcpcorner, distress::x_cornrcrack}};
    for (const Case& c : cases) {
        double damage = c.start, percent = 0.0;
        // Repeats the calculation in double from the same start. The strength 650 has to equal the
        // fixture's flexural strength, or the exact comparison fails.
        JCP_FATIGUE(2, r.info, r.gen, 650.0, stresses.location[c.location - 1], counts(), damage, percent);
        EXPECT_EQ(r.season.*c.field, static_cast<float>(damage)) << c.location;
        EXPECT_EQ(distress(c.position), percent) << c.location;
    }
    // The loaded groups must have added damage; otherwise the equal values above could just be the
    // untouched start.
    EXPECT_GT(r.season.x_damage_jcpmidslab, 0.01f);
    // The corner slice is zero: no damage, no cracking.
    EXPECT_EQ(r.season.x_damage_jcpcorner, 0.0f);
    EXPECT_EQ(distress(distress::x_cornrcrack), 0.0);
    // Faulting is not part of this step, so its marker stays.
    EXPECT_EQ(distress(distress::x_fault), -1.0);
}

TEST_F(SeasonFatigue, AnErrorStopsBeforeTheFailingCrackTypeIsStored) {
    // No positive mid-slab stress: the undefined method passes there and fails for the
    // longitudinal cracks; the corner is never evaluated.
    stresses.location[location::midslab - 1] = axle_load_table{};
    // No case of the fatigue switch takes method 7, but the switch is reached only for a group
    // with loads and a positive stress.
    r.info.i_fatiguemethod = 7;
    r.season.x_damage_jcpcorner = 0.5f;
    season_step_view v = view();
    FATIGUE_CRACKING(v);
    expect_failure("undefined i_fatiguemethod", 101, "fatigue_damage/jcp_fatigue/fatigue_cracking");
    EXPECT_EQ(r.season.x_damage_jcpmidslab, 0.01f);
    // The mid-slab pass added nothing, so its percent is that of the starting damage.
    EXPECT_DOUBLE_EQ(distress(distress::x_midslabcrack), fatigue_crack(widened(0.01f)));
    EXPECT_EQ(r.season.x_damage_jcplong, 0.02f);
    EXPECT_EQ(distress(distress::x_longcrack), -1.0);
    EXPECT_EQ(distress(distress::x_cornrcrack), -1.0);
    EXPECT_EQ(r.season.x_damage_jcpcorner, 0.5f);

    // Clears the recorded error, so the second failure is checked on its own.
    ERRHNDLR_INI();
    r.top.x_topflexstrength = 0.0f;
    FATIGUE_CRACKING(v);
    // The strength is tested before the load groups are visited, so method 7 is not reached and
    // the trail has no fatigue_damage in it.
    expect_failure("d_flexstrength < epsilon(1.d0)", 101, "jcp_fatigue/fatigue_cracking");
}

TEST_F(SeasonFatigue, TheStepListingGetsThreeLinesPerCrackType) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 2;
    listing.open(r.gen, "ltjcp_day_1");
    season_step_view v = view();
    FATIGUE_CRACKING(v);
    listing.close();
    const std::string text = ovtest::readFile(dir / "0ltjcp_day_1.txt");
    // Only the corner lines are compared with their numbers, which are exactly zero; the mid-slab
    // text stops at the label because its damage depends on the stresses.
    for (const char* line :
         {" =====  jcp midlslab crack is successful for timeidx = 3\n accumulated damage: ",
          " =====  jcp longitudinal crack is successful for timeidx = 3\n",
          " =====  jcp corner crack is successful for timeidx = 3\n accumulated damage: 0.000000000\n"
          " accumulated cracks: 0.000000000\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
}  // namespace orfkv3
