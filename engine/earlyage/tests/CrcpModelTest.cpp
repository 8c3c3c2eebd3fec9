#include <gtest/gtest.h>

#include <cmath>

#include "engine/earlyage/orf_crcpmc.h"
#include "engine/frame/context/EngineContext.h"
#include "numeric/errhandler/FixedText.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::crcpmc {
namespace {

TEST(CrcpCrack, ANewCrackGoesToTheWeakestStationOnceAndNeverToAnEnd) {
    crack_state cracks;
    cracks.restart();
    std::vector<double> strength(kStations, 100.0), stress(kStations, 0.0), margin(kStations);
    stress[1499] = 150.0;  // station 1500
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -1);
    EXPECT_EQ(cracks.crkpos, (std::vector<int32_t>{1, 1500, kStations}));
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -2);  // already cracked
    std::fill(stress.begin(), stress.end(), 0.0);
    stress[0] = stress[kStations - 1] = 500.0;  // the ends are never cracked
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -2);
}

TEST(CrcpSpacing, EqualLengthsWithoutScatterAndCrackDistancesWithIt) {
    crack_state cracks;
    cracks.restart();
    cracks.crkpos = {1, 1001, kStations};
    cracks.numcrk = 2;
    SPACING(0.0, cracks);
    EXPECT_DOUBLE_EQ(cracks.z[0], 1500.0);
    EXPECT_DOUBLE_EQ(cracks.z[1], 1500.0);
    SPACING(10.0, cracks);
    EXPECT_DOUBLE_EQ(cracks.z[0], 1000.0);
    EXPECT_DOUBLE_EQ(cracks.z[1], 2000.0);
}

TEST(CrcpFriction, NegativeMovementsKeepTheirSignUnderANonIntegerCurvature) {
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.004, 0.5, 0.001), -7.5);
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.004, 0.5, -0.001), 7.5);
    EXPECT_DOUBLE_EQ(friction_stress(0.0, -0.004, 0.5, -0.001), 0.0);
}

TEST(CrcpFriction, BeyondTheMovementAtSlidingTheFrictionStaysAtItsMaximum) {
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.001, 1.0, -0.5), 15.0);
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.001, 1.0, 0.5), -15.0);
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.001, 1.0, -0.0005), 7.5);
}

TEST(CrcpBounds, IndicesOutsideTheExtentAreReported) {
    const std::vector<double> a(3);
    EXPECT_TRUE(OUTOFBND1D(a, 0));
    EXPECT_FALSE(OUTOFBND1D(a, 3));
    EXPECT_TRUE(OUTOFBND1D(a, 4));
    EXPECT_TRUE(OUTOFBND3D(2, -1, 5, 1, 2));  // a negative extent counts as 0
}

TEST(CrcpStrengths, EightPredictedStrengthsFromTheCompressiveStrength) {
    std::array<double, kStrengthPoints> ages{}, strengths{};
    predicted_tensile_strengths(4500.0, 1.0, ages, strengths);
    const double percent[] = {0, 15, 38, 53, 63, 82, 94, 100};
    const double days[] = {0, 1, 3, 5, 7, 14, 21, 28};
    for (int i = 0; i < kStrengthPoints; ++i) {
        EXPECT_DOUBLE_EQ(ages[i], days[i]);
        EXPECT_DOUBLE_EQ(strengths[i], i == 0 ? 0.0 : 7.5 * std::sqrt(4500.0 * percent[i] / 100.0)) << i;
    }
}

TEST(CrcpStorage, MoreSegmentsThanADayCanHoldStopTheRun) {
    CrcpmcState state;
    state.size_tables();
    crack_state cracks;
    cracks.restart();
    const std::pair<int32_t, const char*> cases[] = {
        {600, nullptr}, {601, "spac,dim=3 bound exceeded"}, {1001, "z bound exceeded"}};
    for (const auto& [segments, message] : cases) {
        ERRHNDLR_INI();
        cracks.numcrk = segments;
        const bool stored = store_segments(state, 1, 1, cracks);
        EXPECT_EQ(stored, message == nullptr) << segments;
        if (message != nullptr) {
            EXPECT_EQ(std::string(orfkv3::trimmed(orf_err_state().message)), message);
            EXPECT_EQ(orf_err_state().severity, SeverityFatal);
        }
    }
    EXPECT_EQ(state.crkarray[0], 600);
}

// A representative day: a 10 in slab with 0.74 % steel one day after placement, 20 degF colder
// than its curing temperature.
stress_inputs day_one(const std::vector<double>& drops) {
    stress_inputs in;
    in.age = 1.0;
    in.ec = 4.0e6;
    in.tol = 0.05;
    in.k1 = 250000.0;
    in.k2 = 400.0;
    in.dt = drops;
    in.db = 0.75;
    in.p = 0.00736;
    in.alpha_c = 5.5e-6;
    in.alpha_s = 5.0e-6;
    in.eps_sh = 50e-6;
    in.fmax = 15.0;
    in.delta = -0.001;
    in.curv = 1.0;
    in.h = 10.0;
    in.es = 29.0e6;
    return in;
}

class CrcpStress : public ::testing::Test {
protected:
    void SetUp() override {
        engine_context().reset();
        ERRHNDLR_INI();
        cracks.restart();
    }
    stress_results solve(const stress_inputs& in) {
        stress_results out;
        STRESS1(in, cracks, kSlabLength / cracks.numcrk, strength, stress, profile, out, nullptr);
        return out;
    }
    std::vector<double> drops = std::vector<double>(kDropDays, 20.0);
    crack_state cracks;
    std::vector<double> strength = std::vector<double>(kStations, 300.0), stress = std::vector<double>(kStations),
                        profile = std::vector<double>(static_cast<size_t>(kStations) * kStationValues);
};

TEST_F(CrcpStress, WithoutBaseFrictionTheFirstPassIsTheSolution) {
    stress_inputs in = day_one(drops);
    in.fmax = 0.0;
    const stress_results out = solve(in);
    EXPECT_EQ(out.passes, 1);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(orf_err_state().severity, 0);
    EXPECT_EQ(engine_context().crcpmc.friction_open, 0);
}

// A pass limit too small for the tolerance leaves the friction open: the solution is counted,
// and the model run's report turns the count into one warning that names day and inputs.
TEST_F(CrcpStress, AFrictionThatDoesNotCloseIsCountedAndReportedAsOneSeverityFourWarning) {
    stress_inputs in = day_one(drops);
    in.maxiter = 1;
    in.tol = 1e-12;
    const stress_results out = solve(in);
    EXPECT_EQ(out.passes, 2);
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(orf_err_state().severity, 0);
    in.tol = 0.05;
    in.maxiter = 100;
    in.age = 2.0;
    (void)solve(in);
    const CrcpmcState& s = engine_context().crcpmc;
    EXPECT_EQ(s.stress_calls, 2);
    EXPECT_EQ(s.friction_open, 1);
    report_convergence();
    EXPECT_FALSE(ORF_ERR());
    EXPECT_EQ(orf_err_state().severity, SeverityWarning);
    EXPECT_EQ(std::string(orfkv3::trimmed(orf_err_state().message)),
              "friction at a crack did not close in 1 of 2 solutions, first on day 1: check the base friction (force, "
              "movement at sliding)");
}

// When no solution of the run closes, the run has no result: a failure, not a warning.
TEST_F(CrcpStress, AFrictionThatClosesInNoSolutionFailsTheRun) {
    stress_inputs in = day_one(drops);
    in.maxiter = 1;
    in.tol = 1e-12;
    (void)solve(in);
    (void)solve(in);
    report_convergence();
    EXPECT_TRUE(ORF_ERR());
    EXPECT_EQ(std::string(orfkv3::trimmed(orf_err_state().message)),
              "friction at a crack closed in none of the 2 solutions: check the base friction (force, movement at "
              "sliding)");
}

// With K k1 < 0 (here a negative bond-slip stiffness) the bond-slip solution has no real value:
// the call fails naming the quantity, the day and K k1, instead of passing on no number.
TEST_F(CrcpStress, ANegativeKTimesK1FailsTheCallInsteadOfGivingNoNumber) {
    stress_inputs in = day_one(drops);
    in.k1 = -250000.0;
    (void)solve(in);
    ASSERT_TRUE(ORF_ERR());
    const std::string message(orfkv3::trimmed(orf_err_state().message));
    EXPECT_NE(message.find("is not a finite number"), std::string::npos) << message;
    EXPECT_NE(message.find("at day 1 (K k1 = -"), std::string::npos) << message;
    EXPECT_EQ(std::string(orfkv3::trimmed(orf_err_state().trail)), "stress1");
}

// Without base friction nothing but the bars carries the force across a crack: at the
// segment's middle the concrete and the steel together carry what the steel carries at the
// crack (S_0 + p W_0 = p sigma_sc, per unit of concrete area); in the fully bonded middle zone
// concrete and steel move together; the crack opens by twice the concrete's movement there.
TEST_F(CrcpStress, WithoutFrictionTheBarsCarryTheSegmentsForceAndBondedConcreteMovesWithThem) {
    stress_inputs in = day_one(drops);
    in.fmax = 0.0;
    in.run = 1;
    const stress_results out = solve(in);
    ASSERT_FALSE(ORF_ERR());
    EXPECT_GT(out.sigma_sc, 0.0);
    EXPECT_LT(out.sigma_sc, 60000.0);
    EXPECT_NEAR(out.pccstrmid + in.p * out.stlstrsmid, in.p * out.sigma_sc, 1e-6 * in.p * out.sigma_sc);
    ASSERT_GT(out.profile_stations, 10);
    const double* first = profile.data() + kStationValues;  // station 1
    EXPECT_NEAR(first[1], first[2], 1e-9);
    const double* crack = profile.data() + static_cast<size_t>(out.profile_stations - 1) * kStationValues;
    EXPECT_NEAR(out.width, -2.0 * crack[1], 1e-12);
    EXPECT_GT(out.width, 0.0);
    EXPECT_LT(out.width, 0.04);
    EXPECT_LT(out.x_k, kSlabLength / cracks.numcrk / 2.0);
}

TEST_F(CrcpStress, ASegmentNoLongerThanTwiceTheBondLengthCarriesNoConcreteStress) {
    cracks.crkpos = {1, 3, 9, 3001};
    cracks.numcrk = 3;
    SPACING(1.0, cracks);
    const stress_results out = solve(day_one(drops));
    for (int s = 0; s < cracks.numcrk; ++s) {
        if (cracks.z[s] > 2.0 * out.x_k) continue;
        for (int j = cracks.crkpos[s]; j <= cracks.crkpos[s + 1]; ++j) EXPECT_EQ(stress[j - 1], 0.0) << j;
    }
    ASSERT_LE(cracks.z[0], 2.0 * out.x_k);  // at least the first segment is short
    EXPECT_GT(stress[1500], 0.0);           // the long segment is in tension
}

// A solution is that of its own day and cracks: the same warm day solved after a cold one, and
// alone in a fresh engine, gives the same bond length, steel stress, width and stresses. The warm
// day's scan stops at its first trial (its root lies within one station of the crack), so it
// must not take another solution's values.
TEST_F(CrcpStress, ASolutionDoesNotDependOnTheSolutionsBeforeIt) {
    const std::vector<double> warmDrops(kDropDays, -8.0);
    stress_inputs warm = day_one(warmDrops);
    warm.k1 = 30000.0;
    warm.k2 = 320.0;
    warm.eps_sh = 38e-6;
    const std::vector<double> coldDrops(kDropDays, 45.0);
    stress_inputs cold = warm;
    cold.dt = coldDrops;
    const stress_results alone = solve(warm);
    const std::vector<double> aloneStress = stress;
    ASSERT_FALSE(ORF_ERR());
    engine_context().reset();
    (void)solve(cold);
    const stress_results after = solve(warm);
    ASSERT_FALSE(ORF_ERR());
    EXPECT_EQ(after.sigma_sc, alone.sigma_sc);
    EXPECT_EQ(after.x_k, alone.x_k);
    EXPECT_EQ(after.width, alone.width);
    EXPECT_EQ(stress, aloneStress);
    // Within one station of the crack: the first trial, with its own steel stress.
    EXPECT_EQ(alone.x_k, 1.0);
    EXPECT_GE(alone.sigma_sc, 0.0);
    EXPECT_LT(alone.sigma_sc, 60000.0);
}

// Cracks closer than twice the bond length a crack would need alone (a cold day with much
// shrinkage on the template's bars, 50 in apart): the bond zones of each segment meet in its
// middle. The bond length is the half segment, the steel at the crack carries the tension in
// equilibrium with it, and the solution is no failure to converge.
TEST_F(CrcpStress, WhereTheBondZonesMeetTheBondLengthIsTheHalfSegment) {
    const std::vector<double> coldDrops(kDropDays, 22.0);
    stress_inputs in = day_one(coldDrops);
    in.age = 358.0;
    in.k1 = 30000.0;
    in.k2 = 320.0;
    in.eps_sh = 650e-6;
    in.alpha_s = 6.5e-6;
    in.run = 1;
    cracks.crkpos.clear();
    for (int32_t station = 1; station <= kStations; station += 50) cracks.crkpos.push_back(station);
    cracks.numcrk = static_cast<int32_t>(cracks.crkpos.size()) - 1;
    SPACING(1.0, cracks);
    ASSERT_EQ(cracks.numcrk, 60);
    const stress_results out = solve(in);
    ASSERT_FALSE(ORF_ERR());
    EXPECT_EQ(out.x_k, 25.0);
    EXPECT_EQ(out.bndlngth, 25.0);
    // s1 at the half segment: (4 k2 L2 / d_b - (s0 - 0) / q) / (1 - 1 / q) without friction in
    // the first pass; the friction lowers it. Between 0 and the bars' 60 ksi.
    EXPECT_GT(out.sigma_sc, 0.0);
    EXPECT_LT(out.sigma_sc, 60000.0);
    EXPECT_GT(out.width, 0.0);
    report_convergence();
    EXPECT_EQ(orf_err_state().severity, 0) << orfkv3::trimmed(orf_err_state().message);
}

}  // namespace
}  // namespace orfkv3::crcpmc
