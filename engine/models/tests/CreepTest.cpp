/*
 * Checks the creep calculation from the inside out: the aging integral, the exponent of the mix
 * term, the compliance for one loading, and the step-by-step superposition of many loadings. The
 * Creep fixture holds one mix that a test may alter before asking for a compliance. CreepHistory
 * adds the states and history that CREEP_DRV carries from one point to the next, so its points are
 * stepped in rising order. Expected values come from an independent quadrature, from a plainly
 * written series, from hand-built superposition and from stored results.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/tests/TestFolder.h"
#include "engine/models/orfcreep.h"
#include "engine/models/tests/HydrationFixtures.h"

namespace orfkv3 {
namespace {

// 500 lb/yd**3 of type I cement and 100 of fly ash, water 260, coarse 1800, fine 1200; 4000 psi
// and 4,000,000 psi at 28 days (mix term x = 1.84, n = 0.12).
creep_input plain_concrete() {
    creep_input in;
    in.i_cmntype = 1;
    in.d_fc28 = 4000.0;
    in.d_e28 = 4.0e6;
    in.d_cmntcnt = 500.0;
    in.d_mnrladmxcnt = 100.0;
    in.d_watercnt = 260.0;
    in.d_coarseaggrcnt = 1800.0;
    in.d_fineaggrcnt = 1200.0;
    return in;
}

// The aging integral by quadrature: with u = (tau - t0)^n it is the integral of
// 1 - (t0 / (t0 + u^(1/n)))^n over u from 0 to (t - t0)^n (Simpson's rule).
double integral_by_quadrature(double t, double t0, double n) {
    // Simpson's rule needs an even number of steps.
    const int steps = 20000;
    // Integrating over u instead of tau removes the infinite slope that (tau - t0)^n has at the
    // loading age for n below 1.
    const double upper = std::pow(t - t0, n);
    const double h = upper / steps;
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double u = i * h;
        // At u = 0 tau equals t0, so the integrand is 1 - 1 = 0.
        const double g = u > 0.0 ? 1.0 - std::pow(t0 / (t0 + std::pow(u, 1.0 / n)), n) : 0.0;
        // Weights 1, 4, 2, 4, ..., 4, 1; the division by 3 follows in the return.
        sum += (i == 0 || i == steps ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0)) * g;
    }
    return sum * h / 3.0;
}

class Creep : public testing::ModelTest {
public:
    // Each test runs on a fresh fixture object, so changes to the mix do not carry over into
    // another test.
    creep_input in = plain_concrete();
    // Times are in hours and the temperature in degrees Celsius; the defaults are a set age of 6 h
    // and 20 degrees.
    double compliance(double t, double t0, double setage = 6.0, double temp = 20.0) {
        // No real compliance is negative, so a -7 in a later comparison shows that the call stored
        // nothing.
        double j = -7.0;
        EXPECT_EQ(CREEP_CMPLN(t, t0, setage, temp, in, j), 1);
        return j;
    }
};

TEST_F(Creep, AgingIntegralSeries) {
    // Short loading steps (t < 1.1 t0) give 0.
    EXPECT_EQ(BINOMIAL_INTEGRAL(1.09, 1.0, 0.12), 0.0);
    EXPECT_EQ(BINOMIAL_INTEGRAL(10.0, 10.0, 0.3), 0.0);
    // Just on the limit: 1.1 - 1.0 rounds to slightly more than 0.1, so the series is evaluated.
    EXPECT_GT(BINOMIAL_INTEGRAL(1.1, 1.0, 0.12), 0.0);
    struct Case {
        double t, t0, n, series;
    };
    // The series' values (its stop test ends it early), close to the integral itself.
    const Case cases[] = {{10.0, 1.0, 0.3, 0.3866307699646864},
                          {5.0, 2.0, 0.2, 0.04400980418560763},
                          {30.0, 20.0, 0.15, 0.011958661150529883}};
    for (const Case& c : cases) {
        const double value = BINOMIAL_INTEGRAL(c.t, c.t0, c.n);
        // Two tolerances with two purposes: 1e-12 relative pins the series with its early stop,
        // while 1.2 % against the quadrature allows for the terms that the stop leaves out.
        EXPECT_NEAR(value, c.series, 1e-12 * c.series) << c.t << " " << c.t0;
        EXPECT_NEAR(value, integral_by_quadrature(c.t, c.t0, c.n), 0.012 * value) << c.t << " " << c.t0;
    }
}

// The series with every power taken by pow, term by term.
double series_by_pow(double t, double t0, double n) {
    if ((t - t0) - 0.1 * t0 < 0.0) return 0.0;
    const double r = t0 / t;
    double sum = 0.0, product = 1.0, factorial = 1.0;
    for (int k = 1; k <= 100; ++k) {
        // After k rounds product / factorial is the binomial coefficient of (n - 1) over k. For n
        // between 0 and 1 each factor is negative, so the alternating sign below makes every
        // coefficient positive: n = 0.3 gives 0.7 at k = 1.
        product *= n - k;
        factorial *= k;
        const double tk = (std::pow(r, k - n) - 1.0) / (n - k) - (1.0 - std::pow(r, k)) / k;
        const double term = (k % 2 == 0 ? 1.0 : -1.0) * product / factorial * tk;
        // Tests the growth that survives rounding, and the term that fails the test is not added.
        // The stop has to match that of BINOMIAL_INTEGRAL, because leaving out or adding one term
        // near 1e-7 would far exceed the 1e-12 tolerance.
        if ((sum + term) - sum < 1e-7) break;
        sum += term;
    }
    // The logarithm and the term beside it are the k = 0 member of the series, written as its
    // limit because the general form would divide by zero.
    return n * std::pow(t0, n) * (std::log(r) + (std::pow(r, -n) - 1.0) / n + sum);
}

TEST_F(Creep, AgingIntegralEqualsTheSeriesOfPowersTermByTerm) {
    // Loading ages from 0.1 to 3 days, loading times up to 3 days, the exponents of the mixes.
    int compared = 0;
    // Geometric steps spread the samples evenly over the orders of magnitude: 22 loading ages, 25
    // durations and 5 exponents give 2750 combinations.
    for (double t0 = 0.1; t0 <= 3.0; t0 *= 1.17)
        for (double dt = 0.02; dt <= 3.0; dt *= 1.23)
            for (double n : {0.12, 0.15, 0.19, 0.23, 0.2875}) {
                const double expected = series_by_pow(t0 + dt, t0, n);
                const double value = BINOMIAL_INTEGRAL(t0 + dt, t0, n);
                // Where the expected value is 0 the tolerance is 0 too, so a short loading has to
                // give exactly 0.
                EXPECT_NEAR(value, expected, 1e-12 * std::abs(expected)) << t0 << " " << dt << " " << n;
                // Counts only the combinations past the 10 % limit, where the series is really
                // evaluated.
                compared += expected != 0.0;
            }
    // Guards against a test that passes on zeros alone.
    EXPECT_GT(compared, 500);
}

TEST_F(Creep, ComplianceOfThePlainConcrete) {
    // The absolute tolerances amount to roughly 1e-12 of the compliances, which are of the order
    // of 1e-6 per psi.
    EXPECT_NEAR(compliance(48.0, 24.0), 7.275732895436055e-07, 1e-18);
    EXPECT_NEAR(compliance(72.0, 60.0, 6.0, 25.0), 5.366402429934311e-07, 1e-18);
    EXPECT_NEAR(compliance(72.0, 12.0), 2.332018391703351e-06, 1e-17);
    EXPECT_NEAR(compliance(200.0, 100.0), 5.548629915536606e-07, 1e-18);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(Creep, ExponentOfTheMixTerm) {
    // Up to and including 4 the exponent stays at 0.12. Without that floor the even power of x
    // would raise it for negative values as well.
    EXPECT_EQ(creep_exponent(4.0), 0.12);
    EXPECT_EQ(creep_exponent(-3.0), 0.12);
    // The exponent jumps just past 4: 4^6 = 4096 gives 0.12 + 0.07 x 4096 / 9226, about 0.151.
    EXPECT_NEAR(creep_exponent(4.0000001), 0.151, 5e-4);
    EXPECT_NEAR(creep_exponent(10.0), 0.12 + 0.07 * 1e6 / (5130.0 + 1e6), 1e-15);
}

TEST_F(Creep, CementFactor) {
    const double typeI = compliance(48.0, 24.0);
    in.i_cmntype = 6;
    const double type6 = compliance(48.0, 24.0);
    in.i_cmntype = 7;
    // Types 6 and 7 share one factor that differs from type I, and types 2 to 4 behave as type I.
    // Exact equality is asked for because the same factor must lead to the same arithmetic. Type 5
    // is not compared here.
    EXPECT_EQ(compliance(48.0, 24.0), type6);
    EXPECT_NE(type6, typeI);
    for (int32_t type : {2, 3, 4}) {
        in.i_cmntype = type;
        EXPECT_EQ(compliance(48.0, 24.0), typeI);
    }
}

TEST_F(Creep, VeryEarlyAgeTerm) {
    // From a loading age of 1.5 days on, the set age does not matter: no early-age term.
    const double late = compliance(60.0, 36.0, 0.0);
    // 36 h is 1.5 days, the limit itself, and the results must be identical, not merely close.
    EXPECT_EQ(compliance(60.0, 36.0, 20.0), late);
    // Before, it does; a position that sets at 1.5 days or later carries none either.
    EXPECT_NE(compliance(60.0, 30.0, 0.0), compliance(60.0, 30.0, 20.0));
    // Loaded at 30 h, before the limit, but set at 36 h, exactly on it. The result must be finite,
    // equal to that for a set at 48 h, and lower than with a set at 20 h, where the early-age term
    // adds compliance.
    const double setLate = compliance(60.0, 30.0, 36.0);
    EXPECT_TRUE(std::isfinite(setLate));
    EXPECT_EQ(compliance(60.0, 30.0, 48.0), setLate);
    EXPECT_LT(setLate, compliance(60.0, 30.0, 20.0));
}

// Each row spoils one input of an otherwise valid call and names the message it must produce.
// Besides the message, the test pins the return value 3, the trail, the code and the severity, and
// that the output argument is left alone.
TEST_F(Creep, RefusedInputLeavesTheCompliance) {
    struct Case {
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*change)(creep_input&);
        double t, t0;
        const char* message;
    };
    const Case cases[] = {
        {[](creep_input&) {}, 10.0, 12.0, "d_t < d_t0"},
        {[](creep_input& c) {
             c.d_cmntcnt = 0.0;
             c.d_mnrladmxcnt = 0.0;
         },
         48.0, 24.0, "(d_cmntcnt + d_mnrladmxcnt) < epsilon(0.d0)"},
        {[](creep_input& c) { c.d_watercnt = 0.0; }, 48.0, 24.0, "d_watercnt < epsilon(0.d0)"},
        {[](creep_input& c) { c.i_cmntype = 0; }, 48.0, 24.0, "i_cmntype is not within range"},
        {[](creep_input& c) { c.i_cmntype = 8; }, 48.0, 24.0, "i_cmntype is not within range"},
        {[](creep_input& c) { c.d_coarseaggrcnt = 0.0; }, 48.0, 24.0, "d_coarseaggrcnt == 0"},
        {[](creep_input& c) { c.d_fineaggrcnt = 0.0; }, 48.0, 24.0, "d_fineaggrcnt == 0"},
    };
    for (const Case& c : cases) {
        // Clears the error left by the previous row; otherwise its message and trail could be
        // taken for those of this one.
        ERRHNDLR_INI();
        in = plain_concrete();
        c.change(in);
        double j = -7.0;
        EXPECT_EQ(CREEP_CMPLN(c.t, c.t0, 6.0, 20.0, in, j), 3);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(trail(), "creep_cmpln");
        EXPECT_EQ(orf_err_state().code, 9901);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
        // Still the starting value, so a refused call has not written its output.
        EXPECT_EQ(j, -7.0);
    }
}

// One stress direction of three positions set at 6, 7 and 8 h, whose equivalent ages grow by
// 1.5 h a point from 5 h, with a restrained-strain increment of 10 microstrain a point.
class CreepHistory : public Creep {
public:
    // States hold one entry per position; the history is a flat array of positions times points,
    // reached through at() with both numbers counted from 1.
    general gen{};
    std::vector<creep_state> states = std::vector<creep_state>(kCreepPositions);
    std::vector<creep_history> hist = std::vector<creep_history>(kCreepPositions * kCreepPoints);

    void SetUp() override {
        Creep::SetUp();
        // The path is a fixed-width field padded with blanks, so it is blanked before any test
        // writes a folder into it.
        std::memset(gen.c_path, ' ', sizeof gen.c_path);
        gen.i_dbug_prt = 1;
        for (int l = 1; l <= kCreepPositions; ++l) {
            states[static_cast<std::size_t>(l - 1)].d_crpsetage = 5.0 + l;
            for (int p = 1; p <= kCreepPoints; ++p) {
                creep_history& h = at(l, p);
                // Position 1 has ages 5.1, 6.6 and 8.1 h at points 1 to 3, so with its set age of
                // 6 h it is first loaded at point 2.
                h.d_crpeqage = 5.0 + 1.5 * (p - 1) + 0.1 * l;
                h.d_crptemp = 18.0 + l;
                h.d_crpdstrn = 10e-6;
            }
        }
    }
    creep_history& at(int l, int p) { return creep_at(hist, kCreepPositions, l, p); }
    // Runs one point for all positions. A step reads the increments stored by earlier steps, so
    // loaded points have to be run in order.
    int32_t step(int32_t p) { return CREEP_DRV(p, gen, in, states, hist); }
};

TEST_F(CreepHistory, FirstPointAboveSetIsLoadedATenthOfADayBefore) {
    // Point 1: every position is below or at its set age.
    ASSERT_EQ(step(1), 1);
    for (const creep_state& s : states) {
        EXPECT_EQ(s.l_crpstarted, 0);
        EXPECT_EQ(s.d_crpmod, 0.0);
    }
    // Point 2 (6.6, 6.7, 6.8 h): position 1 is above its set age 6, positions 2 and 3 are not.
    ASSERT_EQ(step(2), 1);
    // The started flag is -1 for true and 0 for false.
    EXPECT_EQ(states[0].l_crpstarted, -1);
    EXPECT_EQ(states[0].i_crpstartpnt, 2);
    EXPECT_EQ(states[1].l_crpstarted, 0);
    // The compliance is taken at the mean temperature of the positions, here 20 degrees, not at
    // each position's own.
    const double tm = (19.0 + 20.0 + 21.0) / 3.0;
    // The first loading counts as applied 2.4 h earlier, at 4.2 h for an age of 6.6 h.
    const double j0 = compliance(6.6, 6.6 - 2.4000000000000004, 6.0, tm);
    EXPECT_DOUBLE_EQ(states[0].d_crpmod, 1.0 / j0);
    // A nominal duration of 0.01 h for the first step. Entry p of the increments describes the
    // step from point p to p + 1, while stress and elastic strain at p are totals reached at that
    // point.
    EXPECT_EQ(at(1, 1).d_crpdtime, 0.01);
    EXPECT_DOUBLE_EQ(at(1, 1).d_crpdstress, 10e-6 / j0);
    EXPECT_DOUBLE_EQ(at(1, 2).d_crpstress, 10e-6 / j0);
    EXPECT_EQ(at(1, 2).d_crpelstrn, 0.0);

    // Point 3: the increment of the first step creeps; the new increment is applied mid-step.
    ASSERT_EQ(step(3), 1);
    const double t = at(1, 3).d_crpeqage;
    const double tPrev = at(1, 2).d_crpeqage;
    const double dt = t - tPrev;
    EXPECT_DOUBLE_EQ(at(1, 2).d_crpdtime, dt);
    // The step runs from 6.6 to 8.1 h, so the new increment is loaded at 7.35 h.
    const double jk = compliance(t, t - dt / 2.0, 6.0, tm);
    const double tau = tPrev - 0.01 / 2.0;
    // Creep over the step is the earlier stress increment times the growth of its compliance
    // between the two points. That increment is taken as loaded in the middle of its own nominal
    // step, at 6.595 h.
    const double creep = at(1, 1).d_crpdstress * (compliance(t, tau, 6.0, tm) - compliance(tPrev, tau, 6.0, tm));
    // Only the part of the restrained strain that creep does not relieve produces stress.
    const double e = 10e-6 - creep;
    EXPECT_GT(creep, 0.0);
    EXPECT_DOUBLE_EQ(states[0].d_crpmod, 1.0 / jk);
    EXPECT_DOUBLE_EQ(at(1, 2).d_crpdstress, e / jk);
    EXPECT_DOUBLE_EQ(at(1, 3).d_crpelstrn, e);
    EXPECT_DOUBLE_EQ(at(1, 3).d_crpstress, at(1, 2).d_crpstress + e / jk);
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(CreepHistory, EquivalentAgeAtSetStaysUnloaded) {
    // Loading starts strictly above the set age, so equality must leave the position unstressed.
    at(1, 2).d_crpeqage = 6.0;  // exactly the set age of position 1
    ASSERT_EQ(step(2), 1);
    EXPECT_EQ(states[0].l_crpstarted, 0);
    EXPECT_EQ(at(1, 2).d_crpstress, 0.0);
}

TEST_F(CreepHistory, AFailedEvaluationLeavesTheHistory) {
    // Five good points first, so that there is loaded history a failed step could damage.
    for (int32_t p = 1; p <= 5; ++p) ASSERT_EQ(step(p), 1);
    const std::vector<creep_state> statesBefore = states;
    std::vector<double> stressBefore;
    // One sum of the four result fields per entry serves as a fingerprint of the history.
    for (const creep_history& h : hist)
        stressBefore.push_back(h.d_crpdstress + h.d_crpstress + h.d_crpelstrn + h.d_crpdtime);
    in.i_cmntype = 9;
    EXPECT_EQ(step(6), 3);
    EXPECT_EQ(message(), "i_cmntype is not within range");
    // The trail lists the routine that failed first and its caller after it.
    EXPECT_EQ(trail(), "creep_cmpln/creep_drv");
    EXPECT_EQ(orf_err_state().code, 9901);
    for (std::size_t i = 0; i < hist.size(); ++i)
        EXPECT_EQ(hist[i].d_crpdstress + hist[i].d_crpstress + hist[i].d_crpelstrn + hist[i].d_crpdtime,
                  stressBefore[i]);
    for (std::size_t l = 0; l < states.size(); ++l) {
        // The modulus and the starting point must also survive, so a failed step leaves no partly
        // updated state.
        EXPECT_EQ(states[l].d_crpmod, statesBefore[l].d_crpmod);
        EXPECT_EQ(states[l].i_crpstartpnt, statesBefore[l].i_crpstartpnt);
    }
}

TEST_F(CreepHistory, DebugIndexAndFile) {
    // An index of 4 is refused before any work, while 3, used below, writes the trace file.
    gen.i_dbug_prt = 4;
    EXPECT_EQ(step(1), 3);
    expect_failure("undefined t_gen%i_dbug_prt index", "creep_drv/creep_drv");

    ERRHNDLR_INI();
    const std::filesystem::path folder = debug::test_support::test_folder("creep");
    // The closing slash is needed because the file name is joined directly to the path.
    const std::string path = folder.string() + "/";
    // Copies the characters without a terminator; the blanks set in SetUp remain as padding behind
    // them.
    std::memcpy(gen.c_path, path.data(), path.size());
    gen.i_dbug_prt = 3;
    ASSERT_EQ(step(1), 1);
    EXPECT_NE(debug::test_support::read_text(folder / "0creep_drv.txt").find("*** exit with no error"),
              std::string::npos);
    in.i_cmntype = 0;
    // Point 2 is the first at which a position is past its set age, so only here is the compliance
    // evaluated and the bad cement type noticed.
    EXPECT_EQ(step(2), 3);
    const std::string text = debug::test_support::read_text(folder / "0creep_drv.txt");
    EXPECT_NE(text.find("*** called sub exits with error"), std::string::npos);
    EXPECT_NE(text.find("i_cmntype is not within range"), std::string::npos);
    // The trace file stays open between steps, so it is closed here to keep the unit from carrying
    // over into other tests.
    debug::CLOSE_ALL_UNITS();
}

// Values the compliance and the superposition gave before their powers were shared between the
// ages of a loading and the points of a mix: the same to 1e-9 relative.
TEST_F(Creep, CompliancesAsComputedBefore) {
    // The rows include a load of only one hour (47 to 48 h) and a position that sets at 40 h,
    // after its loading age of 36 h.
    const double cases[][5] = {
        // t, t0, set age (h), temperature (degC), J (1/psi)
        {30, 12, 6, 20, 2.1944357904759895e-06},  {72, 10, 6, 35, 3.195594212650175e-06},
        {48, 47, 5, 10, 4.3953466600383791e-07},  {200, 30, 8, 25, 7.8394031882377772e-07},
        {20, 8, 7.5, 40, 4.8359257964105659e-06}, {60, 36, 40, 15, 6.0837442691162318e-07},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(compliance(c[0], c[1], c[2], c[3]), c[4], 1e-9 * c[4]) << c[0] << " " << c[1];
}

TEST_F(Creep, SuperpositionAsComputedBefore) {
    // Three positions over 40 points of rising equivalent age, temperature and strain steps.
    constexpr int positions = 3, points = 40;
    general gen{};
    std::memset(gen.c_path, ' ', sizeof gen.c_path);
    gen.i_dbug_prt = 1;
    std::vector<creep_state> states(positions);
    std::vector<creep_history> hist(positions * points);
    for (int l = 1; l <= positions; ++l) {
        states[static_cast<std::size_t>(l - 1)].d_crpsetage = 5.0 + l;
        for (int p = 1; p <= points; ++p) {
            creep_history& h = creep_at(hist, positions, l, p);
            // The square term widens the steps as the age grows: position 1 goes from 5.11 h at
            // point 1 to 79.6 h at point 40.
            h.d_crpeqage = 5.0 + 1.5 * (p - 1) + 0.1 * l + 0.01 * p * p;
            h.d_crptemp = 18.0 + l + 0.3 * p;
            // Strain steps cycle between 10 and 16 microstrain, so a mix-up of neighbouring points
            // would change the sums.
            h.d_crpdstrn = (10.0 + p % 7) * 1e-6;
        }
    }
    // Stops at the first failed point, since later ones build on its history.
    for (int p = 1; p <= points; ++p) ASSERT_EQ(CREEP_DRV(p, gen, in, states, hist), 1) << p;
    // Moduli in psi after the last point, one for each position.
    const double moduli[] = {2274014.362982518, 2274570.6381223858, 2275126.2316626166};
    for (int l = 1; l <= positions; ++l)
        EXPECT_NEAR(states[static_cast<std::size_t>(l - 1)].d_crpmod, moduli[l - 1], 1e-9 * moduli[l - 1]);
    struct Expected {
        int l, p;
        double stress, elastic;
    };
    // Every third point from 1 to 40. Position 1 passes its set age at point 2 and the others at
    // point 3, which is why their elastic strains at point 4 are about half of its value.
    const Expected expected[] = {
        {1, 1, 0, 0},
        {2, 1, 0, 0},
        {3, 1, 0, 0},
        {1, 4, 9.4557380170225009, 2.3260362939564345e-05},
        {2, 4, 5.8756698267377638, 1.1182258082857481e-05},
        {3, 4, 5.1665325801951019, 1.1219650435483548e-05},
        {1, 7, 29.069725927801308, 5.8791326560017038e-05},
        {2, 7, 23.973592114878262, 4.7394347423826498e-05},
        {3, 7, 21.445174603236232, 4.750591240668713e-05},
        {1, 10, 61.695405562966585, 8.8757624945831403e-05},
        {2, 10, 55.204884666140117, 7.7723059787743212e-05},
        {3, 10, 50.879813222404763, 7.7939205467172966e-05},
        {1, 13, 122.05777345937491, 0.00012577893270476756},
        {2, 13, 114.97865792208023, 0.00011501306301881219},
        {3, 13, 109.65801453629216, 0.00011534645501331102},
        {1, 16, 168.18062274388501, 0.00014980169021336622},
        {2, 16, 161.41558423824759, 0.00013922647255374461},
        {3, 16, 156.19469912886109, 0.00013964656704431341},
        {1, 19, 233.5308058900572, 0.00018229259052559307},
        {2, 19, 227.08577525450264, 0.00017185613644271112},
        {3, 19, 222.02555494741739, 0.00017233575476882564},
        {1, 22, 287.72945740686936, 0.00020858356218622366},
        {2, 22, 281.54130157746772, 0.00019825708942353978},
        {3, 22, 276.60763101132812, 0.0001987835244128666},
        {1, 25, 348.35551928789891, 0.00023729660692780756},
        {2, 25, 342.38766853256931, 0.00022706119404612474},
        {3, 25, 337.56451141852716, 0.00022762664629564475},
        {1, 28, 411.35111783333861, 0.00026662132964418156},
        {2, 28, 405.57675552620793, 0.0002564639727427909},
        {3, 28, 400.85258809027584, 0.00025706352350154564},
        {1, 31, 466.09343084237969, 0.0002916614418843636},
        {2, 31, 460.48692859800769, 0.00028157204700147466},
        {3, 31, 455.84796885528073, 0.00028220172576846333},
        {1, 34, 539.54981827858614, 0.00032480348371039479},
        {2, 34, 534.10039389025906, 0.00031477457624368138},
        {3, 34, 529.54521593581603, 0.00031543165992050282},
        {1, 37, 586.63268679367923, 0.00034578637683911113},
        {2, 37, 581.31840495007179, 0.00033581184319583356},
        {3, 37, 576.83273497506173, 0.00033649402817857509},
        {1, 40, 654.58282775536497, 0.00037575908628070614},
        {2, 40, 649.39776143255165, 0.00036583398021033643},
        {3, 40, 644.9820087853011, 0.0003665394271402131},
    };
    for (const Expected& e : expected) {
        const creep_history& h = creep_at(hist, positions, e.l, e.p);
        // At point 1 the expected values are 0 and so is the tolerance, so an unloaded position
        // must hold exactly zero.
        EXPECT_NEAR(h.d_crpstress, e.stress, 1e-9 * std::fabs(e.stress)) << e.l << " " << e.p;
        EXPECT_NEAR(h.d_crpelstrn, e.elastic, 1e-9 * std::fabs(e.elastic)) << e.l << " " << e.p;
    }
    EXPECT_FALSE(ORF_ERR());
}

}  // namespace
}  // namespace orfkv3
