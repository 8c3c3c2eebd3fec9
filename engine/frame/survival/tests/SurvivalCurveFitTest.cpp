/*
 * Runs the curve fit through its matrix entry and its handle entry, and checks status, stored
 * results and the exact error trail. Estimates are compared with independently computed ones on
 * synthetic samples. The failure tests cover a pending error, a failing fit, a failing table, bad
 * handles and refused sizes. Results and error state outlive a call, so tests that make several
 * calls reset the error state between them and copy results they want to compare.
 */
#include "engine/frame/survival/SurvivalCurveFit.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/frame/math/MathFailure.h"
#include "engine/frame/survival/tests/SurvivalTestSupport.h"
#include "platform/automation/Handles.h"

namespace orfkv3::testing {
namespace {

using platform::automation::ScopedHandle;

// The temporary matrix lives until the call returns, which is long enough for the span made from
// it.
int32_t curvfit(const CurveData& d, int32_t model) { return STAT_CURVFIT(d.rows(), 4, model, d.matrix()); }

// The four columns of the data under handles of the handle table, for the bare-array entry.
struct ColumnHandles {
    // Members rather than locals of call, so that the handles stay registered for as long as the
    // object exists and can be used for several calls.
    ScopedHandle tlow, tupp, freq, cens;
    explicit ColumnHandles(const CurveData& d)
        : tlow(std::make_shared<std::vector<float>>(d.lower)),
          tupp(std::make_shared<std::vector<float>>(d.upper)),
          freq(std::make_shared<std::vector<float>>(d.frequency)),
          cens(std::make_shared<std::vector<float>>(d.code)) {}
    // Takes n and ncol apart from the data, so a test can ask for a matrix wider than the four
    // arrays.
    int32_t call(int32_t n, int32_t ncol, int32_t model) const {
        return STAT_CURVFIT4DLL(n, ncol, model, tlow.get(), tupp.get(), freq.get(), cens.get());
    }
};

// A byte comparison works because every member is made of 4-byte values, which leaves no padding.
// A wider member could add padding bytes and make equal results compare as different.
bool same_results(const curvfit_results& a, const curvfit_results& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using SurvivalCurveFitTest = SurvivalTest;

TEST_F(SurvivalCurveFitTest, ExponentialAndWeibullFitsMatchIndependentEstimates) {
    // 0 means no censoring; 7 turns later times into right-censored rows at 7.
    for (const double censorAt : {0.0, 7.0}) {
        const CurveData exponential = weibull_data(30, 1.0, 6.0, censorAt, 21);
        ASSERT_EQ(curvfit(exponential, 0), kMathSuccess) << message() << " " << trail();
        const curvfit_results& r = stat_curvfit_results();
        EXPECT_EQ(r.NCOEF, 1);
        // The exponential model's only coefficient is an intercept on the log scale, so it is
        // compared with the logarithm of the mean.
        EXPECT_NEAR(r.COEF[0], std::log(survival_reference::exponentialMean(exponential.reference())), 1e-5);

        const CurveData weibull = weibull_data(40, 2.5, 10.0, censorAt == 0 ? 0.0 : 11.0, 22);
        const survival_reference::WeibullEstimate expected = survival_reference::weibullProfile(weibull.reference());
        ASSERT_EQ(curvfit(weibull, 10), kMathSuccess) << message() << " " << trail();
        // r still refers to the context's storage and therefore now shows the Weibull fit, not the
        // exponential one above.
        EXPECT_EQ(r.NCOEF, 2);
        // The nuisance parameter comes first, so the shape is in COEF[0] and the intercept, the
        // log scale, in COEF[1]. The shape's tolerance is relative.
        EXPECT_NEAR(r.COEF[0], expected.shape, 1e-4 * expected.shape);
        EXPECT_NEAR(r.COEF[1], expected.logScale, 1e-4);
        EXPECT_EQ(code(), 0);
        EXPECT_EQ(trail(), "");
    }
}

TEST_F(SurvivalCurveFitTest, EveryModelFitsAndOnlyTheExponentialHasOneCoefficient) {
    const CurveData d = linear_hazard_data(30, 0.2, 0.5, 2.5, 31);
    for (int32_t model = 0; model <= 10; ++model) {
        // Without the reset, the error left by model 8 would make models 9 and 10 return before
        // fitting.
        ERRHNDLR_INI();
        const int32_t status = curvfit(d, model);
        // Holds for the failing model too, because the fit stores its results before it reports
        // the warning.
        EXPECT_EQ(stat_curvfit_results().NCOEF, model == 0 ? 1 : 2) << model;
        if (model == 8) {
            // This sample's log extreme value fit has a nuisance parameter above 1, where the
            // model has no expected failure time: a library warning, so a failure.
            EXPECT_GT(stat_curvfit_results().COEF[0], 1.0f);
            EXPECT_EQ(status, kMathFailure);
            expect_failure("error calling imsl SVGLM", kMathLibraryError, "imsl_SVGLM/imsl_SVGLM/stat_curvfit");
        } else {
            EXPECT_EQ(status, kMathSuccess) << model << ": " << message();
        }
    }
}

TEST_F(SurvivalCurveFitTest, StepOfZeroPutsEveryTimePointAtTheFirstTime) {
    CurveData d = weibull_data(20, 1.0, 5.0, 0.0, 24);
    // The step is the difference of the first two times, so making them equal gives 0 and all 20
    // grid points fall on time 1.
    d.lower[1] = d.lower[0];
    EXPECT_EQ(curvfit(d, 0), kMathSuccess) << message();
}

TEST_F(SurvivalCurveFitTest, PendingErrorFailsBothEntriesAndKeepsTheResults) {
    const CurveData d = weibull_data(20, 2.0, 5.0, 0.0, 25);
    ASSERT_EQ(curvfit(d, 10), kMathSuccess);
    // A copy, since a reference would compare the storage with itself.
    const curvfit_results before = stat_curvfit_results();
    const ColumnHandles handles(d);
    for (const int32_t level : {SeveritySomeFailure, SeverityFatal}) {
        ERRHNDLR_INI();
        leave_pending_error(level);
        // Asks for the exponential model after a Weibull fit: if the call did fit, NCOEF would
        // change from 2 to 1 and the comparison below would fail.
        EXPECT_EQ(curvfit(d, 0), kMathFailure);
        EXPECT_EQ(trail(), "earlier_routine/imsl_SVGLM/stat_curvfit");
        EXPECT_EQ(handles.call(d.rows(), 4, 0), kMathFailure);
        // The error state is not reset between the two calls, so the second call's names follow
        // those of the first. Message, code and severity stay those of the earlier error.
        EXPECT_EQ(trail(), "earlier_routine/imsl_SVGLM/stat_curvfit/imsl_SVGLM/stat_curvfit/stat_curvfit4dll");
        EXPECT_EQ(message(), "earlier failure");
        EXPECT_EQ(code(), 77);
        EXPECT_EQ(severity(), level);
        EXPECT_TRUE(same_results(before, stat_curvfit_results()));
    }
}

TEST_F(SurvivalCurveFitTest, BareArrayEntryFitsTheSameMatrix) {
    const CurveData d = weibull_data(25, 1.5, 4.0, 5.0, 26);
    ASSERT_EQ(curvfit(d, 10), kMathSuccess);
    // Copied because the second fit overwrites the same storage.
    const curvfit_results direct = stat_curvfit_results();
    ERRHNDLR_INI();
    const ColumnHandles handles(d);
    // The direct call used 4 columns. The two extra ones are filled with 0 and no column argument
    // of the fit points at them, so the results must agree to the last bit.
    EXPECT_EQ(handles.call(d.rows(), 6, 10), kMathSuccess);  // columns 5 and 6 unused
    EXPECT_TRUE(same_results(direct, stat_curvfit_results()));
    EXPECT_EQ(message(), "");
    EXPECT_EQ(trail(), "");
    EXPECT_EQ(code(), 0);
    EXPECT_EQ(severity(), 0);
}

TEST_F(SurvivalCurveFitTest, LibraryFailureThroughBothEntries) {
    CurveData censored;
    // Every row is right-censored. With no failure observed, the exponential mean has no finite
    // estimate.
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f}) censored.add(t, 1);
    const ColumnHandles handles(censored);
    EXPECT_EQ(handles.call(censored.rows(), 4, 0), kMathFailure);
    expect_failure("error calling imsl SVGLM", kMathLibraryError,
                   "imsl_SVGLM/imsl_SVGLM/stat_curvfit/stat_curvfit4dll");
}

TEST_F(SurvivalCurveFitTest, TableFailureAfterASuccessfulFit) {
    // Failures between 1 and 1.1 under a normal model: the time grid runs from 1 to 2.9 in
    // steps of 0.1, where the fitted survival probability has long reached 0.
    CurveData d;
    d.add(1.0f, 0);
    d.add(1.1f, 0);
    // The 18 further failures run from 1.02 to 1.071, making 20 rows in all; the last grid time is
    // therefore 1 + 19 x 0.1 = 2.9.
    for (int i = 0; i < 18; ++i) d.add(1.02f + 0.003f * static_cast<float>(i), 0);
    const ColumnHandles handles(d);
    for (const bool bare : {false, true}) {
        SCOPED_TRACE(bare);
        // Clears the first round's error, which would otherwise stop the second round before its
        // fit.
        ERRHNDLR_INI();
        EXPECT_EQ(bare ? handles.call(d.rows(), 4, 3) : curvfit(d, 3), kMathFailure);
        EXPECT_EQ(stat_curvfit_results().NCOEF, 2);  // the fit itself succeeded
        const std::string expected =
            std::string("imsl_STBLE/imsl_STBLE/stat_curvfit") + (bare ? "/stat_curvfit4dll" : "");
        expect_failure("error calling imsl STBLE", kMathLibraryError, expected);
    }
}

TEST_F(SurvivalCurveFitTest, InvalidArrayHandlesAreRefused) {
    const CurveData d = weibull_data(10, 1.0, 5.0, 0.0, 27);
    const ColumnHandles good(d);
    // Holds 9 values for 10 rows, one too few.
    ScopedHandle shorter(std::make_shared<std::vector<float>>(d.frequency.begin(), d.frequency.end() - 1));
    ScopedHandle wrongType(std::make_shared<std::vector<double>>(d.frequency.begin(), d.frequency.end()));
    ScopedHandle released(std::make_shared<std::vector<float>>(d.frequency));
    // The number is kept before the release, so that the loop can pass a handle that was once
    // valid.
    const int32_t gone = released.get();
    released.reset();
    for (const int32_t freq : {0, 999, gone, shorter.get(), wrongType.get()}) {
        ERRHNDLR_INI();
        // The two handles before freq are good, so the copying loop gets as far as the third array
        // and the message must name iptr_freq.
        EXPECT_EQ(STAT_CURVFIT4DLL(d.rows(), 4, 0, good.tlow.get(), good.tupp.get(), freq, good.cens.get()),
                  kMathFailure);
        expect_failure("possible invalid pointer: iptr_freq", kMathLibraryError, "stat_curvfit4dll");
    }
}

TEST_F(SurvivalCurveFitTest, SizesOutsideTheLimitsAreRefusedBeforeAllocating) {
    // A survival table of 100000 observations would need 80 GB.
    const int32_t huge = 100000;
    // Large enough for N x NCOL, so the refusal can only come from the table's size and not from a
    // short matrix.
    const std::vector<float> data(static_cast<std::size_t>(huge) * 4, 1.0f);
    EXPECT_EQ(STAT_CURVFIT(huge, 4, 0, data), kMathFailure);
    expect_failure("too many observations for the survival table: 100000", kMathLibraryError, "stat_curvfit");
    ERRHNDLR_INI();
    // All four handles are 0, yet the message is about the size, which shows that sizes are
    // checked before handles are resolved.
    EXPECT_EQ(STAT_CURVFIT4DLL(huge, 4, 0, 0, 0, 0, 0), kMathFailure);
    expect_failure("too many observations for the survival table: 100000", kMathLibraryError, "stat_curvfit4dll");
    ERRHNDLR_INI();
    // Ten rows pass the table's limit with 210 floats, but leave room for only 16777216 / 10 =
    // 1677721 columns.
    EXPECT_EQ(STAT_CURVFIT4DLL(10, 1 << 24, 0, 0, 0, 0, 0), kMathFailure);
    expect_failure("observation matrix too large: 10 x 16777216", kMathLibraryError, "stat_curvfit4dll");

    const std::vector<float> small(8, 1.0f);
    struct Case {
        int32_t n, ncol;
        std::size_t size;
        const char* message;
    };
    // Each case breaks one rule: 8 values are enough for 1 x 4 and 2 x 3, so those fail on their
    // dimensions, while 2 x 5 needs 10 and fails on the length.
    const Case cases[] = {
        {1, 4, 8, "survival curve fit needs at least 2 observations"},
        {2, 3, 8, "survival curve fit needs at least 4 data columns"},
        {2, 5, 8, "observation matrix smaller than N x NCOL"},
    };
    for (const Case& c : cases) {
        ERRHNDLR_INI();
        EXPECT_EQ(STAT_CURVFIT(c.n, c.ncol, 0, std::span<const float>(small.data(), c.size)), kMathFailure);
        expect_failure(c.message, kMathLibraryError, "stat_curvfit");
    }
}

}  // namespace
}  // namespace orfkv3::testing
