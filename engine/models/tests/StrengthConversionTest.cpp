/*
 * Checks the 28-day concrete strength conversions, the modulus and bond strength derived from that
 * age, the long-term gain with age and the strength loss from hot curing. The tests share one
 * contract: a status of 1 means the outputs are filled, while 3 means an error was recorded and
 * the outputs keep what the caller put there. Outputs are therefore preloaded with -7.0 before the
 * refused calls. The error trail names the failing routine first and then its callers. Loops over
 * bad input call ERRHNDLR_INI each round so that every case is judged on its own error.
 */
#include <array>
#include <cmath>
#include <vector>

#include "engine/models/MachineNumbers.h"
#include "engine/models/mech_prop.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using StrengthConversion = testing::ModelTest;

TEST_F(StrengthConversion, TableOfConversions) {
    struct Case {
        int32_t from, to;
        double value, expected;
    };
    // The long constants are single-precision values widened to double: 0.6669999957084656 is
    // 0.667f and 1.6130000352859497 is 1.613f. Writing 0.667 instead would shift a result by about
    // 4 parts in 10^8, far more than EXPECT_DOUBLE_EQ allows. The last row asks for the type it
    // already has and must return the value unchanged.
    const Case cases[] = {
        {1, 3, 650.0, 0.287 * std::pow(650.0, 1.5)},   // about 4756
        {3, 1, 4756.110451303669, 652.3112351146635},  // not the inverse of the row above
        {4, 3, 500.0, widened(0.472f) * std::pow(500.0, 1.5)},
        {4, 2, 500.0, 500.0 * 1.6130000352859497},
        {3, 4, 4000.0, 1.65 * std::pow(4000.0, 0.6669999957084656)},
        {1, 2, 600.0, 600.0 * 1.157},
        {2, 4, 600.0, 600.0 * 0.62},
        {2, 3, 600.0, 0.23 * std::pow(600.0, 1.5)},
        {3, 2, 4000.0, 2.662 * std::pow(4000.0, 0.6669999957084656)},
        {4, 1, 500.0, 500.0 * 1.394},
        {3, 3, 4321.5, 4321.5},
    };
    for (const Case& c : cases) {
        double out = -1.0;
        ASSERT_EQ(PCCSTRNG28D_CNVT(c.from, c.to, c.value, out), 1) << c.from << "->" << c.to;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.from << "->" << c.to;
    }
    double out = 0.0;
    PCCSTRNG28D_CNVT(1, 3, 650.0, out);
    EXPECT_NEAR(out, 4756.0, 0.5);
    // Input and output are the same variable here, so the result must depend on the strength as it
    // was on entry. The round trip 650 -> 4756 -> 652 does not close, because the two directions
    // are separate fits.
    PCCSTRNG28D_CNVT(3, 1, out, out);
    EXPECT_NEAR(out, 652.0, 0.5);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(StrengthConversion, UndefinedTypesWriteNothing) {
    struct Case {
        int32_t from, to;
        const char* message;
    };
    // The row 5 -> 5 shows that equal types are no shortcut past the range check, and that the
    // source type is reported first when both are undefined.
    const Case cases[] = {
        {0, 3, "i_strngtype_org is not defined correctly"},
        {5, 5, "i_strngtype_org is not defined correctly"},
        {1, 0, "i_strngtype_tgt is not defined correctly"},
        {4, 5, "i_strngtype_tgt is not defined correctly"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        double out = -7.0;
        EXPECT_EQ(PCCSTRNG28D_CNVT(c.from, c.to, 500.0, out), 3);
        expect_failure(c.message, "pccstrng28d_cnvt");
        EXPECT_EQ(out, -7.0);
    }
}

TEST_F(StrengthConversion, ModulusFromStrength) {
    double e28 = 0.0;
    ASSERT_EQ(PCCMOD28D_FROM_STRNG28D(1, 4000.0, e28), 1);
    EXPECT_NEAR(e28, 3.5975e6, 100.0);
    // Type 4 goes through type 3 first: 0.472 x 500^1.5 is about 5277. The modulus grows with the
    // square root of that strength, so sqrt(5277 / 4000) = 1.1486 times the 3.5975e6 of a strength
    // of 4000 gives 4.132e6.
    ASSERT_EQ(PCCSTRNG28D_TO_MOD28D(1, 4, 500.0, e28), 1);
    EXPECT_NEAR(e28, 4.132e6, 1e3);
    EXPECT_NEAR(e28, 4132087.789846168, 1e-6);
    // A compressive strength is taken as it is.
    ASSERT_EQ(PCCSTRNG28D_TO_MOD28D(1, 3, 4000.0, e28), 1);
    EXPECT_NEAR(e28, 3597501.897634226, 1e-6);

    e28 = -7.0;
    EXPECT_EQ(PCCSTRNG28D_TO_MOD28D(1, 6, 500.0, e28), 3);
    expect_failure("i_strngtype_org is not defined correctly", "pccstrng28d_cnvt/pccstrng28d_to_mod28d");
    ERRHNDLR_INI();
    // The strength type is valid this time, so the conversion passes and the aggregate type is
    // refused two calls further down, which gives a trail of three names.
    EXPECT_EQ(PCCSTRNG28D_TO_MOD28D(9, 4, 500.0, e28), 3);
    expect_failure("i_aggtype is not within range", "aggprop_dflt/pccmod28d_from_strng28d/pccstrng28d_to_mod28d");
    // Still the value set before the first refused call: neither failure, in the conversion or in
    // the modulus, touched the output.
    EXPECT_EQ(e28, -7.0);
}

TEST_F(StrengthConversion, BondStrengthTable) {
    struct Case {
        int32_t prep, agent;
        double shear, tensile;
    };
    // The rows touch each of the five preparations and each of the four agents at least once, so a
    // shifted row or column of the table shows up.
    const Case cases[] = {{4, 3, 200, 200}, {1, 1, 510, 275}, {2, 4, 869, 298}, {5, 4, 186, 77}, {3, 2, 560, 171}};
    for (const Case& c : cases) {
        double shear = 0.0, tensile = 0.0;
        ASSERT_EQ(BCO_28DBONDSTRNG(c.prep, c.agent, shear, tensile), 1);
        EXPECT_EQ(shear, c.shear);
        EXPECT_EQ(tensile, c.tensile);
    }
    struct Bad {
        int32_t prep, agent;
        const char* message;
    };
    // Each row puts one index just outside its range, 1 to 5 for the preparation and 1 to 4 for
    // the agent, and keeps the other valid, so the message tells which check fired.
    const Bad bad[] = {{0, 1, "i_surfprepmthd is undefined"},
                       {6, 1, "i_surfprepmthd is undefined"},
                       {1, 0, "i_bondagent is undefined"},
                       {1, 5, "i_bondagent is undefined"}};
    for (const Bad& b : bad) {
        ERRHNDLR_INI();
        double shear = -7.0, tensile = -7.0;
        EXPECT_EQ(BCO_28DBONDSTRNG(b.prep, b.agent, shear, tensile), 3);
        expect_failure(b.message, "bco_28dbondstrng");
        EXPECT_EQ(shear, -7.0);
        EXPECT_EQ(tensile, -7.0);
    }
}

// Holds one set of 28-day means and variances and the outputs of the last run. Element 0 is the
// strength that the other three are scaled from, which is why its variance also enters theirs.
class LongTermProperties : public testing::ModelTest {
protected:
    const std::array<double, 4> s28{650.0, 750.0, 4500.0, 480.0};
    const std::array<double, 4> vars28{900.0, 1200.0, 40000.0, 600.0};
    std::array<double, 4> s{};
    std::array<double, 4> vars{};
    double e = 0.0;
    double vare = 0.0;
    int32_t run(int32_t cement, int32_t age) {
        return LT_PCCPROPS(cement, age, 4.0e6, 1.0e11, s28, vars28, s, vars, e, vare);
    }
};

TEST_F(LongTermProperties, TwentyEightDaysGiveTheTwentyEightDayValues) {
    for (int32_t cement : {1, 2, 5, 7}) {
        ASSERT_EQ(run(cement, 28), 1);
        EXPECT_DOUBLE_EQ(e, 4.0e6);
        EXPECT_DOUBLE_EQ(vare, 1.0e11);
        EXPECT_DOUBLE_EQ(s[0], s28[0]);
        EXPECT_DOUBLE_EQ(vars[0], vars28[0]);
        for (std::size_t k = 1; k < 4; ++k) {
            const double r = s28[k] / s28[0];
            EXPECT_DOUBLE_EQ(s[k], s28[k]);
            // The other strengths inherit the uncertainty of element 0 through their ratio r to
            // it. For k = 1, r = 750 / 650 = 1.1538, so the variance is 1200 + 2 x 1.3314 x 900,
            // about 3596, even at 28 days where the means do not change.
            EXPECT_DOUBLE_EQ(vars[k], vars28[k] + 2.0 * r * r * vars28[0]);
        }
    }
}

TEST_F(LongTermProperties, AgeFactorOfTheCementType) {
    // The age enters as q = 1 - sqrt(28 / age), which is 1 - 2 = -1 at 7 days. With the gain
    // coefficient 0.25 the strength factor is exp(-0.25) = 0.7788, and the modulus takes its
    // square root, 0.8825.
    ASSERT_EQ(run(1, 7), 1);
    EXPECT_NEAR(s[0] / s28[0], 0.7788, 5e-5);
    EXPECT_NEAR(s[2] / s28[2], 0.7788, 5e-5);
    EXPECT_NEAR(e / 4.0e6, 0.8825, 5e-5);
    // q = -1: the strength variance takes the variance of the gain coefficient.
    const double f = std::exp(-0.25);
    const double vsg = 0.025 * 0.025;
    // In numbers: 650^2 x 0.6065 x 0.000625 is about 160 from the gain coefficient, and 900 x
    // 0.6065 is about 546 from the 28-day strength, together about 706. At 28 days q is 0 and the
    // first part vanishes.
    EXPECT_DOUBLE_EQ(vars[0], s28[0] * s28[0] * f * f * vsg + vars28[0] * f * f);
    EXPECT_DOUBLE_EQ(vare, 4.0e6 * 4.0e6 * f * f * vsg + 1.0e11 * f * f);
    ASSERT_EQ(run(1, 365), 1);
    EXPECT_NEAR(s[0] / s28[0], 1.1981, 5e-5);
    // Type III gains less, the blended cements more.
    ASSERT_EQ(run(5, 365), 1);
    EXPECT_NEAR(s[0] / s28[0], std::exp(0.2 * (1.0 - std::sqrt(28.0 / 365.0))), 1e-12);
    ASSERT_EQ(run(6, 365), 1);
    EXPECT_NEAR(s[0] / s28[0], std::exp(0.38 * (1.0 - std::sqrt(28.0 / 365.0))), 1e-12);
}

TEST_F(LongTermProperties, RefusedInputWritesNothing) {
    struct Case {
        int32_t cement, age;
        const char* message;
    };
    // The cement type is refused even at 28 days, where the age factor would be 1 whatever the
    // type.
    const Case cases[] = {
        {0, 28, "incorrect i_cmntype"},
        {8, 28, "incorrect i_cmntype"},
        {1, 0, "the age of the long-term properties must be at least one day"},
        {1, -5, "the age of the long-term properties must be at least one day"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        s.fill(-7.0);
        e = -7.0;
        EXPECT_EQ(run(c.cement, c.age), 3);
        expect_failure(c.message, "lt_pccprops");
        EXPECT_EQ(s[0], -7.0);
        EXPECT_EQ(e, -7.0);
    }
    ERRHNDLR_INI();
    // One day is the lowest age accepted, so the limit itself is valid.
    EXPECT_EQ(run(1, 1), 1);
}

// Starts each test from a plain mixture with loss flag 1, which selects the default bounds. Flag 2
// reads the bounds from the material instead.
class StrengthLoss : public testing::ModelTest {
protected:
    pcc_material pcc{};
    void SetUp() override {
        testing::ModelTest::SetUp();
        pcc.i_strnglossbndflg = 1;
        pcc.t_mixprprtn = testing::plain_mix();
    }
    double slf_of(int32_t cement, const std::vector<double>& temps) {
        double slf = -7.0;
        // A non-fatal check, because the fatal ASSERT macros of GoogleTest cannot be used in a
        // function that returns a value. After a failure the -7.0 comes back and the caller's
        // comparison fails as well.
        EXPECT_EQ(LTPCCSLF(cement, temps, pcc, slf), 1);
        return slf;
    }
};

TEST_F(StrengthLoss, ReferenceTemperatureGivesOne) { EXPECT_DOUBLE_EQ(slf_of(1, std::vector<double>(721, 22.8)), 1.0); }

TEST_F(StrengthLoss, DefaultBoundsOfTypeI) {
    // Mean 30 degC, standard deviation 5 degC: Teq = 30 + 0.6745 x 5.
    EXPECT_NEAR(slf_of(1, {25.0, 30.0, 35.0}), 0.8808471846884668, 1e-12);
    EXPECT_NEAR(slf_of(1, {25.0, 30.0, 35.0}), 0.8808, 5e-5);
}

TEST_F(StrengthLoss, BoundsAtThirtyDegreesEitherSide) {
    pcc.i_strnglossbndflg = 2;
    pcc.x_strngloss_m30 = 1.1f;
    pcc.x_strngloss_p30 = 0.7f;
    // Two equal temperatures have no spread, so the equivalent temperature is the value itself and
    // the result is the bound at 22.8 - 30 or 22.8 + 30. A single reading would be refused.
    EXPECT_NEAR(slf_of(1, {-7.2, -7.2}), widened(1.1f), 1e-12);
    EXPECT_NEAR(slf_of(1, {52.8, 52.8}), widened(0.7f), 1e-12);

    // Default bounds by cement type and admixture, read at 52.8 degC (ch).
    struct Case {
        int32_t cement;
        float silicafume, slag, flyash;
        int32_t flyashtype;
        double ch;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0.5},    {5, 0, 0, 0, 1, 0.5},   {4, 0, 0, 0, 1, 0.65},
        {7, 0, 0, 0, 1, 0.65},   {1, 20, 0, 0, 1, 0.65}, {1, 20, 50, 0, 1, 0.75},
        {1, 20, 50, 60, 3, 0.9}, {1, 0, 0, 60, 2, 0.8},  {1, 0, 0, 60, 4, 0.9},
    };
    pcc.i_strnglossbndflg = 1;
    // All four mixture fields are set in every round, so no admixture carries over from the row
    // before. The bound on the cold side stays 1.0 for every row.
    for (const Case& c : cases) {
        pcc.t_mixprprtn.x_silicafume = c.silicafume;
        pcc.t_mixprprtn.x_slag = c.slag;
        pcc.t_mixprprtn.x_flyash = c.flyash;
        pcc.t_mixprprtn.i_flyashtype = c.flyashtype;
        EXPECT_NEAR(slf_of(c.cement, {52.8, 52.8}), c.ch, 1e-12) << c.cement << " " << c.ch;
        EXPECT_NEAR(slf_of(c.cement, {-7.2, -7.2}), 1.0, 1e-12);
    }
}

TEST_F(StrengthLoss, RefusedInputWritesNothing) {
    struct Case {
        int32_t cement, flag, flyashtype;
        float flyash;
        std::vector<double> temps;
        const char* message;
        const char* trail;
    };
    // The equivalent temperature is worked out before the loss factor, so the rows aimed at the
    // cement, the flag or the fly ash carry two temperatures to get past it. The last two rows
    // have fly ash in the mixture, which makes the ash types 1 and 5 unacceptable.
    const Case cases[] = {
        {1,
         1,
         1,
         0,
         {30.0},
         "the equivalent curing temperature needs at least two temperatures",
         "eqpcccuretemp/ltpccslf"},
        {1, 1, 1, 0, {}, "the equivalent curing temperature needs at least two temperatures", "eqpcccuretemp/ltpccslf"},
        {8, 1, 1, 0, {30.0, 31.0}, "i_cmnttype_lc is not correct", "strnglossfact/ltpccslf"},
        {1, 3, 1, 0, {30.0, 31.0}, "t_pcc%i_strnglossbndflg is not correct", "strnglossfact/ltpccslf"},
        {1,
         1,
         1,
         60,
         {30.0, 31.0},
         "i_flyashtype shouldnot be idx_faclass_no if x_flyash>0.d0",
         "strnglossfact/ltpccslf"},
        {1, 1, 5, 60, {30.0, 31.0}, "t_mixprprtn%i_flyashtype is not correct", "strnglossfact/ltpccslf"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        pcc.i_strnglossbndflg = c.flag;
        pcc.t_mixprprtn.x_flyash = c.flyash;
        pcc.t_mixprprtn.i_flyashtype = c.flyashtype;
        double slf = -7.0;
        EXPECT_EQ(LTPCCSLF(c.cement, c.temps, pcc, slf), 3);
        expect_failure(c.message, c.trail);
        EXPECT_EQ(slf, -7.0);
    }
}

}  // namespace
}  // namespace orfkv3
