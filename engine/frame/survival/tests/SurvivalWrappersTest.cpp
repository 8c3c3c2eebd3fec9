/*
 * Checks the survival wrappers IMSL_SVGLM, which fits a model, and IMSL_STBLE, which tabulates
 * one, against closed-form or reference results and against the engine's error state. The helpers
 * fit and table fix most of the long argument lists, so a test chooses just the model, the data or
 * coefficients, and the grid. Outputs start as sentinels, which shows whether a wrapper wrote to
 * them. Tests that provoke several failures call ERRHNDLR_INI between them, because a pending
 * error makes the wrappers return without doing any work.
 */
#include "engine/frame/survival/SurvivalWrappers.h"

#include <cmath>
#include <vector>

#include "engine/frame/math/MathFailure.h"
#include "engine/frame/survival/tests/SurvivalTestSupport.h"

namespace orfkv3::testing {
namespace {

constexpr float kSentinel = -12345.0f;
constexpr int32_t kIntSentinel = -777;

// The outputs of one IMSL_SVGLM call, filled with sentinels so untouched outputs show.
struct SvglmOutputs {
    int32_t nclval[1] = {kIntSentinel};
    float clval[1] = {kSentinel};
    int32_t ncoef = kIntSentinel;
    // Two rows by four columns, stored by column with the leading dimension 2 that fit passes:
    // coef[0] and coef[1] are the estimates, and coef[2] is the standard error of the first.
    std::vector<float> coef = std::vector<float>(8, kSentinel);
    float loglik = kSentinel;
    std::vector<float> covar = std::vector<float>(4, kSentinel);
    std::vector<float> means = std::vector<float>(2, kSentinel);
    std::vector<float> cases;
    std::vector<float> update = std::vector<float>(2, kSentinel);
    std::vector<int32_t> obscod;
    int32_t nrmiss = kIntSentinel;

    // cases and obscod grow with the observations, so n must equal the row count of the data later
    // given to fit, which passes that count as the leading dimension of cases.
    explicit SvglmOutputs(int32_t n)
        : cases(static_cast<std::size_t>(n) * 5, kSentinel), obscod(static_cast<std::size_t>(n), kIntSentinel) {}
    // Exact comparison works because the sentinels are only stored and read back, and -12345 has
    // an exact float value.
    bool untouched() const {
        const auto all = [](const auto& v, auto s) {
            for (auto x : v)
                if (x != s) return false;
            return true;
        };
        return nclval[0] == kIntSentinel && clval[0] == kSentinel && ncoef == kIntSentinel && all(coef, kSentinel) &&
               loglik == kSentinel && all(covar, kSentinel) && all(means, kSentinel) && all(cases, kSentinel) &&
               all(update, kSentinel) && all(obscod, kIntSentinel) && nrmiss == kIntSentinel;
    }
};

// IMSL_SVGLM with the curve fit's settings: intercept only, columns 1 to 4 of the curve layout.
int32_t fit(const CurveData& d, int32_t model, SvglmOutputs& out, int32_t icen = 4) {
    const std::vector<float> x = d.matrix();
    const int32_t none[1] = {0};
    const int32_t n = d.rows();
    return IMSL_SVGLM(n, 4, x, n, model, 2, 1, 3, 0, icen, 0, 50, 0.001f, 1, 0, none, 0, none, none, 0, 0, 0,
                      out.nclval, out.clval, out.ncoef, out.coef, 2, out.loglik, out.covar, 2, out.means, out.cases, n,
                      out.update, out.obscod, out.nrmiss);
}

// IMSL_STBLE of one covariate row with the given coefficients, intercept only.
int32_t table(int32_t model, std::vector<float> coef, float time, int32_t npt, float delta, std::vector<float>& sprob,
              std::vector<float>& xbeta) {
    const std::vector<float> xpt(4, 0.0f);
    const int32_t none[1] = {0};
    const float noValues[1] = {0.0f};
    // Refilled on each call, so a reused vector carries nothing over. The three columns of npt
    // values are times, survival and hazard.
    sprob.assign(static_cast<std::size_t>(npt) * 3, kSentinel);
    xbeta.assign(1, kSentinel);
    return IMSL_STBLE(1, 4, xpt, 1, model, time, npt, delta, 0, 1, 0, none, none, noValues, 0, none, none,
                      static_cast<int32_t>(coef.size()), coef, 0, sprob, npt, xbeta);
}

using SurvivalWrappersTest = SurvivalTest;

TEST_F(SurvivalWrappersTest, ExponentialFitsMatchTotalTimeOverFailures) {
    for (const double censorAt : {0.0, 6.0}) {
        const CurveData d = weibull_data(40, 1.0, 8.0, censorAt, 11);
        SvglmOutputs out(d.rows());
        ASSERT_EQ(fit(d, 0, out), kMathSuccess) << message();
        EXPECT_EQ(out.ncoef, 1);
        // The single coefficient is the log of the mean, so it is compared with the log of the
        // reference mean of the same sample, not with a parameter given to weibull_data.
        EXPECT_NEAR(out.coef[0], std::log(survival_reference::exponentialMean(d.reference())), 1e-5);
        EXPECT_EQ(out.nrmiss, 0);
        EXPECT_EQ(trail(), "");
        EXPECT_EQ(code(), 0);
    }
}

TEST_F(SurvivalWrappersTest, WeibullFitsMatchTheProfileLikelihood) {
    for (const double censorAt : {0.0, 9.0}) {
        const CurveData d = weibull_data(60, 2.0, 10.0, censorAt, 12);
        const survival_reference::WeibullEstimate expected = survival_reference::weibullProfile(d.reference());
        SvglmOutputs out(d.rows());
        ASSERT_EQ(fit(d, 10, out), kMathSuccess) << message();
        ASSERT_EQ(out.ncoef, 2);
        EXPECT_NEAR(out.coef[0], expected.shape, 1e-4 * expected.shape);  // nuisance parameter first
        EXPECT_NEAR(out.coef[1], expected.logScale, 1e-4);
        EXPECT_GT(out.coef[2], 0.0f);  // standard error of the shape
        // The variance in covar must be the square of the standard error in coef; the tolerance
        // scales with the variance.
        EXPECT_NEAR(out.covar[0], out.coef[2] * out.coef[2], 1e-4f * out.covar[0]);
    }
}

TEST_F(SurvivalWrappersTest, PendingErrorCallsNothingAndLeavesOutputsUntouched) {
    for (const int32_t level : {SeveritySomeFailure, SeverityFatal}) {
        // Each severity starts from a cleared error state, otherwise the trail of the first pass
        // would run on into the second.
        ERRHNDLR_INI();
        leave_pending_error(level);
        const CurveData d = weibull_data(10, 1.0, 5.0, 0.0, 13);
        SvglmOutputs out(d.rows());
        EXPECT_EQ(fit(d, 0, out), kMathFailure);
        EXPECT_TRUE(out.untouched());
        std::vector<float> sprob, xbeta;
        EXPECT_EQ(table(0, {1.0f}, 1.0f, 3, 1.0f, sprob, xbeta), kMathFailure);
        for (float v : sprob) EXPECT_EQ(v, kSentinel);
        EXPECT_EQ(xbeta[0], kSentinel);
        EXPECT_EQ(message(), "earlier failure");
        EXPECT_EQ(code(), 77);
        EXPECT_EQ(severity(), level);
        // Both wrappers still add their names to the trail, in call order, while message, code and
        // severity stay those of the first error.
        EXPECT_EQ(trail(), "earlier_routine/imsl_SVGLM/imsl_STBLE");
    }
}

TEST_F(SurvivalWrappersTest, LibraryFailuresAreLoggedWithCode101) {
    // Every observation right-censored: the fit does not converge.
    CurveData censored;
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f}) censored.add(t, 1);
    SvglmOutputs out(censored.rows());
    EXPECT_EQ(fit(censored, 0, out), kMathFailure);
    // A library failure puts the wrapper's name in the trail twice, against once when an earlier
    // error was pending.
    expect_failure("error calling imsl SVGLM", kMathLibraryError, "imsl_SVGLM/imsl_SVGLM");
    EXPECT_EQ(out.ncoef, 1);  // a warning leaves what the library computed

    // Input the library rejects: no output is written.
    const CurveData d = weibull_data(10, 1.0, 5.0, 0.0, 14);
    // Two model numbers the library does not accept, and a censoring column 5 in a matrix of 4
    // columns.
    for (const auto& [model, icen] : {std::pair{11, 4}, std::pair{-1, 4}, std::pair{0, 5}}) {
        // Without this reset the error of the previous case would still be pending, and the
        // outputs would stay untouched for that reason instead of through the rejection.
        ERRHNDLR_INI();
        SvglmOutputs rejected(d.rows());
        EXPECT_EQ(fit(d, model, rejected, icen), kMathFailure);
        expect_failure("error calling imsl SVGLM", kMathLibraryError, "imsl_SVGLM/imsl_SVGLM");
        EXPECT_TRUE(rejected.untouched());
    }
    CurveData badCode = d;
    badCode.code[3] = 5.0f;
    ERRHNDLR_INI();
    SvglmOutputs rejected(badCode.rows());
    EXPECT_EQ(fit(badCode, 0, rejected), kMathFailure);
    EXPECT_TRUE(rejected.untouched());
}

TEST_F(SurvivalWrappersTest, TableFillsTimesSurvivalAndHazard) {
    std::vector<float> sprob, xbeta;
    const float eta = std::log(8.0f);
    // The grid is 10, 15, 20. With a mean of 8 the first survival is exp(-10/8), about 0.287, and
    // the hazard is 0.125 at each time.
    ASSERT_EQ(table(0, {eta}, 10.0f, 3, 5.0f, sprob, xbeta), kMathSuccess) << message();
    EXPECT_EQ(sprob[0], 10.0f);
    EXPECT_EQ(sprob[1], 15.0f);
    EXPECT_EQ(sprob[2], 20.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sprob[static_cast<std::size_t>(3 + k)], std::exp(-sprob[static_cast<std::size_t>(k)] / 8.0), 1e-6);
        EXPECT_NEAR(sprob[static_cast<std::size_t>(6 + k)], 1.0 / 8.0, 1e-6);
    }
    EXPECT_NEAR(xbeta[0], eta, 1e-6);
    EXPECT_EQ(code(), 0);
}

TEST_F(SurvivalWrappersTest, ZeroSurvivalInTheGridFails) {
    std::vector<float> sprob, xbeta;
    // Normal model, mean 1 and standard deviation 0.1: at time 100 nothing survives.
    EXPECT_EQ(table(3, {0.1f, 1.0f}, 0.0f, 3, 100.0f, sprob, xbeta), kMathFailure);
    expect_failure("error calling imsl STBLE", kMathLibraryError, "imsl_STBLE/imsl_STBLE");
    // The grid is 0, 100, 200 and the offset 3 skips the column of times. Time 0 lies ten standard
    // deviations below the mean, so survival rounds to 1; time 100 lies 990 above it, so survival
    // is 0.
    EXPECT_EQ(sprob[0 + 3], 1.0f);  // what the library computed stays
    EXPECT_EQ(sprob[1 + 3], 0.0f);
}

}  // namespace
}  // namespace orfkv3::testing
