/*
 * Exercises the fatigue calculation through one helper: each test fills a stress and a load table,
 * runs a method and checks the damage, the cracking derived from it, and the error state. Damage
 * is both input and output, so it accumulates over calls in a test unless the test resets it. The
 * last tests read the listing file written at debug level 3.
 */
#include "engine/longterm/pccdistrs/Fatigue.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

class Fatigue : public testing::LongTermTest {
protected:
    int32_t run(int32_t method, double strength = 600.0) {
        return JCP_FATIGUE(method, r.info, r.gen, strength, stress, loads, damage, percent);
    }

    axle_load_table stress;
    axle_load_table loads;
    double damage = 0.0;
    // Starts at a value no cracking percentage can take, so an output left unwritten shows.
    double percent = -1.0;
};

TEST_F(Fatigue, TransferFromDamageToCracking) {
    EXPECT_EQ(fatigue_crack(0.0), 0.0);
    EXPECT_NEAR(fatigue_crack(1.0), 41.49377593360995, 1e-12);
    EXPECT_NEAR(fatigue_crack(0.5), 18.329007121286885, 1e-12);
    // Even an extreme damage stays short of full cracking.
    EXPECT_LT(fatigue_crack(1.0e6), 100.0);
}

TEST_F(Fatigue, AllowableApplicationsOfBothEquations) {
    struct Case {
        int32_t method;
        float reliability;
        double ratio, allowed;
    };
    // The allowed applications are the expected divisor of the 250 loads. With 78244.7 allowed the
    // damage grows by about 0.0032; with 1 allowed it grows by 250.
    const Case cases[] = {
        {2, 90.0f, 1.0, std::pow(10.0, 2.13)},  // 134.9
        {2, 90.0f, 0.5, 78244.74040665316},
        {1, 90.0f, 0.5, 18721.545467719287},
        {1, 100.0f, 0.5, 1.0},  // log10(1) = 0
        {1, 100.0f, 0.9, 1.0},
    };
    for (const Case& c : cases) {
        r.gen.x_reliability = c.reliability;
        // Both tables are cleared so that group (3, 7) alone contributes, and the damage restarts
        // at 0.5 to show that the run adds to it instead of replacing it.
        stress = {};
        loads = {};
        stress(3, 7) = 600.0 * c.ratio;
        loads(3, 7) = 250.0;
        damage = 0.5;
        EXPECT_EQ(run(c.method), 1);
        EXPECT_NEAR(damage, 0.5 + 250.0 / c.allowed, 1e-9 * (0.5 + 250.0 / c.allowed)) << c.method << " " << c.ratio;
        EXPECT_DOUBLE_EQ(percent, fatigue_crack(damage));
    }
    EXPECT_NEAR(std::pow(10.0, 2.13), 134.9, 0.01);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Fatigue, GroupsWithoutLoadsOrStressAddNothing) {
    stress(1, 1) = 500.0;
    loads(1, 1) = 1.0e-17;  // below epsilon: skipped
    stress(2, 5) = 0.0;
    loads(2, 5) = 1.0e6;  // loads without stress
    // A negative stress must be passed over like a zero one, even with a million loads.
    stress(4, 45) = -10.0;
    loads(4, 45) = 1.0e6;
    damage = 0.25;
    EXPECT_EQ(run(2), 1);
    EXPECT_EQ(damage, 0.25);
    EXPECT_DOUBLE_EQ(percent, fatigue_crack(0.25));
}

TEST_F(Fatigue, ATimeIndexWithoutLoadsReportsTheCrackingOfTheDamageSoFar) {
    stress(1, 10) = 500.0;
    damage = 1.0;
    EXPECT_EQ(run(2), 1);
    EXPECT_EQ(damage, 1.0);
    EXPECT_NEAR(percent, 41.49377593360995, 1e-12);
    // And no damage at all is no cracking, as a zero stress slice gives.
    damage = 0.0;
    loads(1, 10) = 1000.0;
    stress = {};
    EXPECT_EQ(run(2), 1);
    EXPECT_EQ(percent, 0.0);
}

TEST_F(Fatigue, Failures) {
    // Level 0 is outside the defined debug levels, and the run stops before any damage is
    // computed.
    r.gen.i_dbug_prt = 0;
    EXPECT_EQ(run(2), 3);
    expect_failure("undefined t_gen%i_dbug_prt index", 101, "jcp_fatigue");

    ERRHNDLR_INI();
    r.gen.i_dbug_prt = 1;
    // The strength is positive but below the double epsilon of about 2.2e-16, so it counts as
    // zero.
    EXPECT_EQ(run(2, 1.0e-16), 3);
    expect_failure("d_flexstrength < epsilon(1.d0)", 101, "jcp_fatigue");
    // The failed runs leave 0 here, not the initial -1.
    EXPECT_EQ(percent, 0.0);

    // An undefined method passes while no group has loads and a positive stress.
    ERRHNDLR_INI();
    loads(2, 2) = 10.0;
    EXPECT_EQ(run(3), 1);
    EXPECT_FALSE(ORF_ERR());
    // The same group now has loads and a positive stress, so the method is finally looked at and
    // refused.
    stress(2, 2) = 300.0;
    EXPECT_EQ(run(3), 3);
    expect_failure("undefined i_fatiguemethod", 101, "fatigue_damage/jcp_fatigue");

    // A reliability level above 100 percent allows no number of applications.
    ERRHNDLR_INI();
    r.gen.x_reliability = 150.0f;
    damage = 0.0;
    EXPECT_EQ(run(1), 3);
    expect_failure("d_loads_to_fail < epsilon(1.d0)", 101, "fatigue_damage/jcp_fatigue");
    // The refused group must not have changed the damage.
    EXPECT_EQ(damage, 0.0);
}

TEST_F(Fatigue, LevelThreeListsEveryGroupWithLoads) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 3;
    stress(1, 10) = 600.0;
    // This is 10^2.13, the number allowed when stress equals strength, so the damage becomes
    // exactly one and the cracking 41.5 percent.
    loads(1, 10) = 134.8962882591652;
    // Its row also repeats the allowed number of the previous group, since none is computed for
    // it.
    loads(2, 11) = 5.0;  // no stress: listed with the damage so far
    EXPECT_EQ(run(2), 1);
    const std::string text = ovtest::readFile(dir / "0jcp_fatigue.txt");
    const std::string expected =
        "axle  ldgp  num_loads  fatgdamage  fatgcrack  stress    nf\n"
        "    1    10 0.135E+03  0.100E+01  0.415E+02  0.600E+03  0.135E+03  \n"
        "    2    11 0.500E+01  0.100E+01  0.415E+02  0.000E+00  0.135E+03  \n"
        " *** exit with no error \n";
    EXPECT_TRUE(text.ends_with(expected)) << text;

    // Level 2 leaves the file alone.
    std::filesystem::remove(dir / "0jcp_fatigue.txt");
    r.gen.i_dbug_prt = 2;
    EXPECT_EQ(run(2), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "0jcp_fatigue.txt"));
}

TEST_F(Fatigue, AnErrorClosesTheListingWithItsBlock) {
    const std::filesystem::path dir = r.folder();
    r.gen.i_dbug_prt = 3;
    // A strength of 0 fails the check after the listing has been opened, so the error text must
    // end up in the file.
    EXPECT_EQ(run(2, 0.0), 3);
    const std::string text = ovtest::readFile(dir / "0jcp_fatigue.txt");
    EXPECT_NE(text.find(" *** current sub exits with error "), std::string::npos) << text;
    EXPECT_NE(text.find("d_flexstrength < epsilon(1.d0)"), std::string::npos) << text;
}

}  // namespace
}  // namespace orfkv3
