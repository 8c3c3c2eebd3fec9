/*
 * Checks the early-age concrete property routines: thermal expansion, Poisson's ratio, strength,
 * and modulus with creep. Each routine writes its result through a reference and returns a status:
 * 1 for a value, 3 for a failure whose message and call trail go to the error handler, and, for
 * the modulus, 0 when the concrete carries no load yet. The expected values are hand-computed or
 * pinned numbers. After a failure the handler is reset with ERRHNDLR_INI before the next one is
 * provoked, so that message and trail belong to one call.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "engine/models/MachineNumbers.h"
#include "engine/models/mech_prop.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

using EarlyAgeProperties = testing::ModelTest;

// Also the message for results well below zero, not just for those near it.
constexpr const char* kCloseToZero = "d_pcccte is close to zero.";

TEST_F(EarlyAgeProperties, PredictedCteOfPasteAndMix) {
    double cte = 0.0;
    // No aggregate: the paste alone, falling with age.
    ASSERT_EQ(PCC_CTE_SI(2, 2, 1, 0.0, 0.0, 0.0, 0.0, 6.0, cte), 1);
    EXPECT_NEAR(cte, 369.2, 0.02);
    ASSERT_EQ(PCC_CTE_SI(2, 2, 1, 0.0, 0.0, 100.0, 0.0, 6.0, cte), 1);
    EXPECT_NEAR(cte, 19.0, 1e-9);
    // 1900 lb/yd**3 of limestone (CTE 6.0) and 1200 lb/yd**3 of sand at 72 h: Vc 0.4337,
    // Vf 0.2638, Vp 0.3025.
    ASSERT_EQ(PCC_CTE_SI(2, 2, 1, 1900.0, 1200.0, 72.0, 0.0, 6.0, cte), 1);
    EXPECT_NEAR(cte, 11.25, 0.001);
    // The user's value.
    ASSERT_EQ(PCC_CTE_SI(1, 1, 1, 1900.0, 1200.0, 72.0, 9.5, 6.0, cte), 1);
    // Exact comparison: with the first flag at 1 the value passes through and the mix plays no
    // part.
    EXPECT_EQ(cte, 9.5);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(EarlyAgeProperties, CteFailures) {
    struct Case {
        int32_t cteflg, aggcteflg, aggtype;
        double user, agg;
        const char* message;
        // Innermost routine first, then its callers, separated by slashes.
        const char* trail;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first row reuses the mix that gives 11.25 with an aggregate CTE of 6.0. At -100.0 the
    // result drops by 0.4337 * 106, to about -34.7. Two rows share the message "undefined
    // i_pcccteflg", so only the trail tells which routine refused the flag.
    const Case cases[] = {
        {2, 2, 1, 0.0, -100.0, kCloseToZero, "pcc_cte_si"},
        {1, 1, 1, -1.0, 0.0, kCloseToZero, "pcc_cte_si"},
        {1, 1, 1, 0.0, 0.0, kCloseToZero, "pcc_cte_si"},
        {1, 1, 1, nan, 0.0, "d_pcccte is not a number.", "pcc_cte_si"},
        {2, 1, 1, 0.0, 6.0, "Aggregate CTE should be always passed from te caller when PCC CTE is to be predicted",
         "pcccte_by_weightavg/pcc_cte_si"},
        {2, 3, 1, 0.0, 6.0, "undefined i_pcccteflg", "pcccte_by_weightavg/pcc_cte_si"},
        {2, 2, 8, 0.0, 6.0, "i_aggtype is not within range", "aggprop_dflt/pcccte_by_weightavg/pcc_cte_si"},
        {3, 2, 1, 0.0, 6.0, "undefined i_pcccteflg", "pcc_cte_si"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        // A marker no call would produce: a failed call must leave the caller's value alone.
        double cte = -7.0;
        EXPECT_EQ(PCC_CTE_SI(c.cteflg, c.aggcteflg, c.aggtype, 1900.0, 1200.0, 72.0, c.user, c.agg, cte), 3);
        expect_failure(c.message, c.trail);
        EXPECT_EQ(cte, -7.0);
    }
}

TEST_F(EarlyAgeProperties, CteOfAConcreteOfTheRecords) {
    std::vector<aggregate> agg(2);
    agg[1] = {1, 1, 2, 6.0f, 51};
    std::vector<pcc_material> pcc(1);
    // Record indices count from 1, so 2 selects agg[1].
    pcc[0].i_aggidx = 2;
    pcc[0].i_pcccteflg = 2;
    pcc[0].t_mixprprtn.i_mixunit = 11;
    pcc[0].t_mixprprtn.x_coarseagg = 1900.0f;
    pcc[0].t_mixprprtn.x_fineagg = 1200.0f;
    double cte = 0.0, direct = 0.0;
    ASSERT_EQ(PCC_CTE_DRV(1, 72.0, agg, pcc, cte), 1);
    PCC_CTE_SI(2, 2, 1, 1900.0, 1200.0, 72.0, 0.0, 6.0, direct);
    // Equality can be exact because 1900, 1200 and 6.0 lose nothing when stored as float.
    EXPECT_EQ(cte, direct);

    // Contents in kg/m**3 are converted to lb/yd**3 first.
    pcc[0].t_mixprprtn.i_mixunit = 13;
    pcc[0].t_mixprprtn.x_coarseagg = 1127.2f;
    pcc[0].t_mixprprtn.x_fineagg = 711.9f;
    ASSERT_EQ(PCC_CTE_DRV(1, 72.0, agg, pcc, cte), 1);
    EXPECT_NEAR(cte, direct, 0.01);
    EXPECT_FALSE(ORF_ERR());

    double kept = -7.0;
    EXPECT_EQ(PCC_CTE_DRV(2, 72.0, agg, pcc, kept), 3);
    expect_failure("i_pccidx is not within range", "pcc_cte_drv");
    ERRHNDLR_INI();
    pcc[0].i_aggidx = 3;
    EXPECT_EQ(PCC_CTE_DRV(1, 72.0, agg, pcc, kept), 3);
    expect_failure("t_pcc%i_aggidx is not within range", "pcc_cte_drv");
    ERRHNDLR_INI();
    // The index is made valid again so that the call gets past the range checks and fails inside
    // PCC_CTE_SI, which lengthens the trail.
    pcc[0].i_aggidx = 2;
    agg[1].x_aggcte = -200.0f;
    EXPECT_EQ(PCC_CTE_DRV(1, 72.0, agg, pcc, kept), 3);
    expect_failure(kCloseToZero, "pcc_cte_si/pcc_cte_drv");
    EXPECT_EQ(kept, -7.0);
}

TEST_F(EarlyAgeProperties, PoissonsRatio) {
    double nu = 0.0;
    ASSERT_EQ(EA_POISSON(1, 30.0, nu), 1);
    EXPECT_EQ(nu, 0.15);
    ASSERT_EQ(EA_POISSON(2, 0.0, nu), 1);
    EXPECT_NEAR(nu, 0.4198, 5e-5);
    ASSERT_EQ(EA_POISSON(2, 72.0, nu), 1);
    EXPECT_NEAR(nu, 0.2104, 5e-5);
    EXPECT_EQ(EA_POISSON(3, 72.0, nu), 3);
    expect_failure("undefined i_poissonflg", "ea_poisson");
}

TEST_F(EarlyAgeProperties, StrengthFromHydrationOrMaturity) {
    const double crit[2] = {0.144, 0.1935};
    double s = -1.0;
    ASSERT_EQ(EA_PCCSTRNG(1, crit, 0.7, 0.7, 0, 0, 0, 0, 650.0, s), 1);
    EXPECT_DOUBLE_EQ(s, 650.0);
    ASSERT_EQ(EA_PCCSTRNG(1, crit, 0.7, 0.4, 0, 0, 0, 0, 650.0, s), 1);
    // 650 * 0.2065 / 0.5065, about 265: a straight line from zero at final set to the full
    // strength at hydration 0.7.
    EXPECT_DOUBLE_EQ(s, 650.0 * (0.4 - 0.1935) / (0.7 - 0.1935));
    // Between initial and final set the line is negative: clipped to 0. Before initial set: 0.
    ASSERT_EQ(EA_PCCSTRNG(1, crit, 0.7, 0.15, 0, 0, 0, 0, 650.0, s), 1);
    EXPECT_EQ(s, 0.0);
    // The previous call left 0, which would hide a call that writes nothing.
    s = -1.0;
    ASSERT_EQ(EA_PCCSTRNG(2, crit, 0.7, 0.1, 20.0, 0.6, 700.0, 48.0, 650.0, s), 1);
    EXPECT_EQ(s, 0.0);
    ASSERT_EQ(EA_PCCSTRNG(2, crit, 0.7, 0.5, 20.0, 0.6, 700.0, 48.0, 650.0, s), 1);
    // About 387.5; the 650 passed as 28-day strength is not used by this method.
    EXPECT_DOUBLE_EQ(s, 700.0 * std::exp(-std::pow(20.0 / 48.0, 0.6)));
    EXPECT_FALSE(ORF_ERR());

    // A negative base under the power 0.6 has no real value, so the curve cannot be evaluated.
    EXPECT_EQ(EA_PCCSTRNG(2, crit, 0.7, 0.5, -20.0, 0.6, 700.0, 48.0, 650.0, s), 3);
    expect_failure("the curvefit of maturity data is invalid", "ea_pccstrng");
    ERRHNDLR_INI();
    EXPECT_EQ(EA_PCCSTRNG(3, crit, 0.7, 0.5, 20.0, 0.6, 700.0, 48.0, 650.0, s), 3);
    expect_failure("undefined i_maturityflg", "ea_pccstrng");
}

// The age weight of the creep modulus.
double age_weight(double t) { return 1.4983 / (1.0 + std::exp((12.5 - t) / 13.8218)) - 0.4785; }

TEST_F(EarlyAgeProperties, ModulusWithCreep) {
    double e = -1, ea = -1;
    ASSERT_EQ(PCCMOD_UMHARABYFOR(48.0, 6.0, 25.0, 100.0, 0.5, 0.2, 0.7, 0.5, 4.0e6, 2.0e6, e, ea), 1);
    EXPECT_NEAR(e, 1540748.8928120153, 1e-3);
    // Equals 4.0e6 * ((0.5 - 0.2) / (0.7 - 0.2))^(2/3), that is 4.0e6 * 0.71138.
    EXPECT_NEAR(ea, 2845514.614712373, 1e-3);
    // At the 28-day degree of hydration ea is the 28-day modulus and K = 1.
    ASSERT_EQ(PCCMOD_UMHARABYFOR(30.0, 30.0, 25.0, 100.0, 0.5, 0.2, 0.7, 0.7, 4.0e6, 2.0e6, e, ea), 1);
    EXPECT_EQ(ea, 4.0e6);
    // At the start of the load the creep is unbounded: e is eK (1 - w) with eK = e28 / 2.
    EXPECT_TRUE(std::isfinite(e));
    // The weight at 30 is about 0.69, which leaves e near 619,000.
    EXPECT_NEAR(e, 2.0e6 * (1.0 - age_weight(30.0)), 1e-6);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(EarlyAgeProperties, ModulusBeforeSettingIsZero) {
    struct Case {
        double t, tl, alpha;
    };
    // The first case is younger than its loading age; the second is loaded but its hydration,
    // 0.19, is below the critical 0.2. Neither is an error, and both outputs are overwritten with
    // zero.
    const Case cases[] = {{5.0, 6.0, 0.5}, {48.0, 6.0, 0.19}};
    for (const Case& c : cases) {
        double e = -1, ea = -1;
        EXPECT_EQ(PCCMOD_UMHARABYFOR(c.t, c.tl, 25.0, 100.0, 0.5, 0.2, 0.7, c.alpha, 4.0e6, 2.0e6, e, ea), 0);
        EXPECT_EQ(e, 0.0);
        EXPECT_EQ(ea, 0.0);
    }
    // The restraint factor of K: a young concrete takes at most 3.
    double e = 0, ea = 0;
    ASSERT_EQ(PCCMOD_UMHARABYFOR(10.0, 10.0, 25.0, 0.0, 0.0, 0.05, 0.7, 0.1, 4.0e6, 0.0, e, ea), 1);
    // The divisor is 1 + K, here 1 + 3.
    EXPECT_NEAR(e, ea / 4.0 * (1.0 - age_weight(10.0)), 1e-9 * ea);
}

}  // namespace
}  // namespace orfkv3
