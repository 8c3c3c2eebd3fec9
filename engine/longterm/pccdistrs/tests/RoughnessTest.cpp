/*
 * Checks the roughness and serviceability formulas on hand-computed values, then the season driver
 * on the fixture's records. The formula tests pass plain numbers, while the driver tests set
 * distresses and record fields and compare both outputs: m/km in the variable and in/mile in the
 * distress vector.
 */
#include "engine/longterm/pccdistrs/Roughness.h"

#include <cmath>

#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

using Roughness = testing::LongTermTest;

TEST_F(Roughness, ServiceabilityFromRoughnessAndBack) {
    double psi = 0.0, iri = -1.0;
    EXPECT_EQ(JCP_IRI2PSI(1.0, psi), 1);
    EXPECT_NEAR(psi, 3.965, 5e-4);
    EXPECT_DOUBLE_EQ(psi, 5.0 * std::exp(-0.23191));
    JCP_IRI2PSI(0.0, psi);
    EXPECT_EQ(psi, 5.0);
    EXPECT_EQ(JCP_PSI2IRI(5.0, iri), 1);
    EXPECT_EQ(iri, 0.0);
    // Going to PSI and back must return the starting IRI, which holds only while both directions
    // use the same rate.
    for (double x : {0.3, 1.0, 2.7, 6.5}) {
        JCP_IRI2PSI(x, psi);
        JCP_PSI2IRI(psi, iri);
        EXPECT_NEAR(iri, x, 1e-12) << x;
    }
    EXPECT_FALSE(ORF_ERR());

    // A nonzero start shows that the output is reset to 0 before the failure is returned.
    iri = 7.0;
    EXPECT_EQ(JCP_PSI2IRI(0.0, iri), 3);
    EXPECT_EQ(iri, 0.0);
    expect_failure("d_jcppsi <= 0.d0", 101, "jcp_psi2iri");
}

TEST_F(Roughness, ServiceabilityRegressionStaysWithinItsFloorAndCeiling) {
    double psi = -1.0;
    EXPECT_EQ(JCP_PSI(1, 0.0, 0.0, 0.0, 4.5, psi), 1);
    // 4.356 less the 0.5 by which the initial PSI of 4.5 falls short of 5.0.
    EXPECT_NEAR(psi, 3.856, 1e-12);
    EXPECT_EQ(JCP_PSI(2, 0.0, 0.0, 0.0, 4.5, psi), 1);
    EXPECT_NEAR(psi, 4.5 - (5.0 - 4.333), 1e-12);
    EXPECT_EQ(JCP_PSI(1, 10.0, 100.0, 200.0, 4.5, psi), 1);
    EXPECT_NEAR(psi, 4.356 - 0.182 - 0.313 - 0.324 - 0.5, 1e-12);
    // The unbounded value is negative here and is raised to 1.5; the next call reaches 6.176 and
    // is cut to 5.0.
    JCP_PSI(2, 100.0, 100.0, 100.0, 4.5, psi);
    EXPECT_EQ(psi, 1.5);
    JCP_PSI(1, -100.0, 0.0, 0.0, 5.0, psi);
    EXPECT_EQ(psi, 5.0);
    EXPECT_FALSE(ORF_ERR());

    psi = 9.0;
    EXPECT_EQ(JCP_PSI(3, 0.0, 0.0, 0.0, 4.5, psi), 3);
    EXPECT_EQ(psi, 9.0);
    expect_failure("i_jcptype should be 1 or 2 for psi analysis", 101, "jcp_psi");
}

TEST_F(Roughness, RoughnessModel) {
    double iri = 0.0;
    // At age 0 the site factor vanishes despite frost and fines, leaving the initial IRI.
    EXPECT_EQ(JCP_IRI(1.0, 0.0, 0.0, 0.0, 0.0, 100.0, 30.0, iri), 1);
    EXPECT_EQ(iri, 1.0);
    JCP_IRI(1.0, 10.0, 2.0, 500.0, 2.0, 100.0, 30.0, iri);
    EXPECT_NEAR(iri, 1.0 + 0.13 + 0.014 + 0.5 + 0.03 * std::pow(101.0, 1.5) * 2.0 * 31.0 * 1e-6, 1e-12);
}

class RoughnessDriver : public testing::LongTermTest {
protected:
    // Runs share the vector, so distresses set by a test stay in force for its later runs.
    int32_t run() { return JCP_IRI_DRV(1.0, r.info, r.groups, r.sbsg, r.env, r.top, v, iri); }
    distress_vector v;
    double iri = -1.0;
};

TEST_F(RoughnessDriver, DistressesAgeAndSiteOfTheSeason) {
    ASSERT_EQ(run(), 1);
    // First season: an age of a quarter of a year.
    const double site = std::pow(101.0, 1.5) * 0.25 * 31.0 * 1e-6;
    EXPECT_NEAR(iri, 1.0 + 0.03 * site, 1e-12);
    // One m/km is 63.36 in/mile.
    EXPECT_NEAR(v(distress::x_iri), iri * 63.36, iri * 63.36 * 1e-6);

    // Cracks add up; faulting counts per joint of a kilometre at the transverse spacing (15 ft).
    v(distress::x_fault) = 0.1;
    v(distress::x_cornrcrack) = 1.0;
    v(distress::x_midslabcrack) = 2.0;
    v(distress::x_longcrack) = 3.0;
    // Eight seasons are two years, eight times the age of the first run, so the site term grows
    // eightfold.
    r.info.i_cumseason = 8;
    ASSERT_EQ(run(), 1);
    const double tfault = 0.1 * 25.4 * (1000.0 / (15.0 * 0.3048));
    EXPECT_NEAR(iri, 1.0 + 0.013 * 6.0 + 0.001 * tfault + 0.03 * site * 8.0, 1e-12);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(RoughnessDriver, Failures) {
    r.layer().i_jointspaceunit[1] = 1;
    EXPECT_EQ(run(), 3);
    expect_failure("i_jointspaceunit /= UnitFeet", 101, "jcp_iri_drv");

    ERRHNDLR_INI();
    // The joint spacing is checked first, so its bad unit must be undone for the next check to be
    // reached.
    r = testing::slab_records{};
    r.env.i_frzidxunit = 95;
    EXPECT_EQ(run(), 3);
    expect_failure("i_frzidxunit /= UnitDegreeCDays", 101, "jcp_iri_drv");

    ERRHNDLR_INI();
    r = testing::slab_records{};
    r.sbsg[1].i_passrtnidx = 2;
    EXPECT_EQ(run(), 3);
    expect_failure("i_passrtnidx /= idx_gradpass", 101, "jcp_iri_drv");
    // Each failure comes before the model runs, so the output keeps its initial value.
    EXPECT_EQ(iri, -1.0);
}

}  // namespace
}  // namespace orfkv3
