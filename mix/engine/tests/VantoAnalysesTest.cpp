// The engine's analyses in process: trial batches, proportioning, regressors, the fit and its
// statistics, the virtual-mix grid, rating and selection.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mix/engine/ModelFitting.h"
#include "mix/engine/Proportioning.h"
#include "mix/engine/TrialBatch.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoMath.h"
#include "mix/engine/VirtualMix.h"
#include "mix/engine/tests/ExampleStudy.h"
#include "numeric/errhandler/FixedText.h"

namespace orf_vanto {
namespace {

using namespace testing_support;

// Runs the analyses on a small example study and compares returned status, filled arrays and
// recorded error with worked values. Status 1 means success and 3 failure; after a failure the
// helpers here read the trail and message from the error state, which outlives a call, so tests
// that provoke several failures call ERRHNDLR_INI between them. Data flows in one direction:
// design() fills the batches, model_fitting turns them into coefficients in the shared context,
// and virtualmix rates its grid with those coefficients. A later stage therefore needs the earlier
// ones to have returned 1.
std::string trail() { return std::string(orfkv3::rtrim(std::string_view(orfkv3::orf_err_state().trail, 128))); }
// The field is 128 characters, blank-padded, so the view is given its length instead of relying on
// a terminator, and the padding is trimmed before comparing.
std::string message() { return std::string(orfkv3::rtrim(std::string_view(orfkv3::orf_err_state().message, 128))); }

class VantoAnalyses : public ::testing::Test {
protected:
    // The error state and the context are shared by all tests in the process. Both are reset
    // first, since a recorded error makes the numeric wrappers refuse to work and a leftover
    // failing_statistics_response would break a later fit.
    void SetUp() override {
        orfkv3::ERRHNDLR_INI();
        vanto_context().reset();
        orfkv3::set_fixed(folder, "");
        fill_example_factors(factors);
        fill_example_constituents(constituents);
        fill_example_curves(curves);
    }
    // Returns trialbatch's status and leaves its results in count and batches. Tests that change
    // factors or constituents must do so before calling it.
    int32_t design() { return trialbatch(folder, 2, ConstituentView(constituents), factors, count, batches); }
    // Mixes with the given factors, proportioned.
    std::vector<t_mix> proportioned(std::vector<std::array<float, 4>> rows) {
        // The records start value-initialised, so everything but the four factors is zero until
        // proportion_mixes fills in weights and volumes.
        std::vector<t_mix> mixes(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (int f = 0; f < kPropFactors; ++f) mixes[i].*kMixFactors[f] = rows[i][static_cast<std::size_t>(f)];
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a vector.
        EXPECT_EQ(proportion_mixes(static_cast<int32_t>(mixes.size()), ConstituentView(constituents), mixes.data()), 1);
        return mixes;
    }

    char folder[kFolderLength];
    t_propfactor factors[kPropFactors];
    t_constituent constituents[kConstituents];
    t_desirability curves[kResponses];
    int32_t count = -1;
    t_mix batches[kMixes];
};

// Compares bytes, not values, so any leftover of a 0x5a fill shows in whichever field it lies. A
// negative zero would also count as not zero.
bool all_zero(const t_mix& m) {
    const t_mix zero{};
    return std::memcmp(&m, &zero, sizeof m) == 0;
}

// The 29 batches fit a face-centred design in four factors: 2^4 = 16 corners, 2 x 4 = 8 face
// points and 5 repeats of the centre. Among the corners the last factor varies fastest, so batches
// 1 and 2 differ only in pctcmntma1; batch 17 is a face point, with the first factor low and the
// others central.
TEST_F(VantoAnalyses, TheTrialBatchesFollowTheDesignOnTheFaces) {
    // The pattern makes unwritten bytes visible: the records after batch 29 must have been cleared
    // by the engine, not merely left alone.
    std::memset(batches, 0x5a, sizeof batches);
    ASSERT_EQ(design(), 1);
    EXPECT_EQ(count, 29);
    const auto factorsOf = [&](int b) {
        return std::array<float, 4>{batches[b - 1].wcratio, batches[b - 1].pctcoagg, batches[b - 1].cmnticnt,
                                    batches[b - 1].pctcmntma1};
    };
    EXPECT_EQ(factorsOf(1), (std::array<float, 4>{0.35f, 0.55f, 500.0f, 0.1f}));
    EXPECT_EQ(factorsOf(2), (std::array<float, 4>{0.35f, 0.55f, 500.0f, 0.3f}));
    EXPECT_EQ(factorsOf(17), (std::array<float, 4>{0.35f, 0.60f, 600.0f, 0.2f}));
    for (int b = 25; b <= 29; ++b) {
        EXPECT_EQ(factorsOf(b), (std::array<float, 4>{0.40f, 0.60f, 600.0f, 0.2f}));
        EXPECT_EQ(batches[b - 1].mix_id, b);
        // The five centre batches may differ only in mix_id, so the copy takes the id of batch 25
        // before the whole record is compared.
        t_mix same = batches[b - 1];
        same.mix_id = 25;
        EXPECT_EQ(std::memcmp(&same, &batches[24], sizeof same), 0) << b;
    }
    // Regressors and rating belong to model_fitting. Here they must read 0, neither the fill
    // pattern nor an early result.
    for (int b = 1; b <= 29; ++b) {
        for (float r : batches[b - 1].x_regressor) EXPECT_EQ(r, 0.0f);
        EXPECT_EQ(batches[b - 1].overall, 0.0f);
    }
    for (int b = 30; b <= 100; ++b) EXPECT_TRUE(all_zero(batches[b - 1])) << b;
}

TEST_F(VantoAnalyses, ACentreBatchGetsItsProportionsAndAPrioriResponses) {
    ASSERT_EQ(design(), 1);
    const t_mix& c = batches[24];
    // With 600 of cementitious material, a pozzolan share of 0.2 and a water ratio of 0.40, the
    // first three weights are 600 x 0.8 = 480, 600 x 0.2 = 120 and 600 x 0.40 = 240. The two
    // aggregates fill the volume that remains.
    const float weights[5] = {480.0f, 120.0f, 240.0f, 2388.5f, 955.4f};
    const float volumes[5] = {0.0904f, 0.0285f, 0.1424f, 0.5248f, 0.2139f};
    float total = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(c.x_gravimetric[i], weights[i], 0.1) << i;
        EXPECT_NEAR(c.x_volumetric[i], volumes[i], 0.0001) << i;
        total += c.x_volumetric[i];
    }
    EXPECT_NEAR(total, 1.0f, 1e-6);
    // The last weight is (1 - pctcoagg) times the coarse weight itself: 0.4 x 2388.5 = 955.4.
    EXPECT_NEAR(c.x_gravimetric[4], 0.4f * c.x_gravimetric[3], 0.01);
    EXPECT_NEAR(c.cost, 43.36f, 0.01);
    // S about 7060, P about 0.7816, A about 0.8558.
    const double spa = 7060.0 * 0.7816 * 0.8558;
    // The product S x P x A is about 4722.4; times 0.99962616 it gives about 4720.6 at 28 days,
    // and times 0.358125 about 1691.2 for strngea.
    EXPECT_NEAR(c.strng28d, 4720.0f, 1.0);
    EXPECT_NEAR(c.strngea, 1691.0f, 1.0);
    EXPECT_NEAR(c.strng28d / spa, 0.99962616, 0.001);
    // S, P and A cancel in this ratio, so it can be held to 1e-6, while the check against the
    // rounded product above needs 0.001.
    EXPECT_NEAR(c.strngea / c.strng28d, 0.358125 / 0.99962616, 1e-6);
}

TEST_F(VantoAnalyses, EqualLimitsAndNoPozzolanAreWithinTheDesign) {
    // Giving all levels of a factor one value collapses its range. The design must still produce
    // 29 batches, each holding that value exactly.
    for (float& l : factors[1].x_level) l = 0.6f;
    for (float& l : factors[3].x_level) l = 0.0f;
    ASSERT_EQ(design(), 1);
    for (int b = 1; b <= 29; ++b) {
        EXPECT_EQ(batches[b - 1].pctcoagg, 0.6f);
        EXPECT_EQ(batches[b - 1].x_gravimetric[1], 0.0f);
        // Without pozzolan P is 1: strng28d is the 28-day factor times S times A.
        const t_mix& m = batches[b - 1];
        // The pozzolan weight is 0 here, so the cement weight alone is the whole cementitious
        // content.
        const double cm = m.x_gravimetric[0];
        // The comparison below is exact, so the arithmetic has to round as the engine does: float
        // constants widened to double, the power taken in double, and S cut back to float before
        // it is multiplied. Writing 0.000378 without the f could already change the last digit.
        const float s =
            static_cast<float>(51290.0f / std::pow(double(23.66f), m.x_gravimetric[2] / cm + double(0.000378f) * cm));
        const double a = std::pow(double(m.x_gravimetric[4]) / m.x_gravimetric[3], double(0.17f));
        EXPECT_EQ(m.strng28d, static_cast<float>(double(0.99962616f) * s * a)) << b;
    }
}

TEST_F(VantoAnalyses, TheSizeChecksOfTheDesign) {
    // The values of the fifth factor don't matter; one entry more than the four allowed is what
    // causes the refusal.
    t_propfactor five[5] = {factors[0], factors[1], factors[2], factors[3], factors[3]};
    std::memset(batches, 0x5a, sizeof batches);
    EXPECT_EQ(trialbatch(folder, 2, ConstituentView(constituents), five, count, batches), 3);
    EXPECT_EQ(message(), "size(t_propfctotr) > i_propo_max");
    EXPECT_EQ(trail(), "generate_cases/trialbatch");
    // The refusal still reports a count of 29 and clears the batches, so a caller must go by the
    // status and not by the count.
    EXPECT_EQ(count, 29);
    for (const t_mix& m : batches) EXPECT_TRUE(all_zero(m));

    orfkv3::ERRHNDLR_INI();
    // A view of 99 records could hold the 29 batches, yet it is refused: callers must pass the
    // full array of 100.
    EXPECT_EQ(trialbatch(folder, 2, ConstituentView(constituents), factors, count, std::span<t_mix>(batches, 99)), 3);
    EXPECT_EQ(message(), "i_mixes > size(t_mixestr)");
    EXPECT_EQ(trail(), "generate_cases/trialbatch");
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    EXPECT_EQ(orfkv3::orf_err_state().severity, 2);
    // The records were cleared by the call before, so an id of 0 shows that this refusal wrote no
    // batch.
    EXPECT_EQ(batches[0].mix_id, 0);
}

TEST_F(VantoAnalyses, LimitsThatMakeNoFiniteMixFailClearly) {
    // No cementitious content: the strength term divides by zero.
    for (float& l : factors[2].x_level) l = 0.0f;
    // The trail lists the innermost routine first. Proportioning gets through without cement, and
    // the failure comes from the response step, where the water-cement ratio is 0 / 0.
    EXPECT_EQ(design(), 3);
    EXPECT_EQ(trail(), "predict_responses/trialbatch");
    EXPECT_EQ(batches[0].strng28d, 0.0f);

    orfkv3::ERRHNDLR_INI();
    // Restores the cement levels zeroed above, so that the zero gravity set next is the sole cause
    // of the second failure.
    fill_example_factors(factors);
    constituents[2].spcgrv = 0.0f;
    EXPECT_EQ(design(), 3);
    EXPECT_EQ(trail(), "proportion_mixes/trialbatch");
    EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    // All volumes must read 0, not just the one whose gravity is 0, so that no partial or infinite
    // fraction reaches the caller.
    for (const t_mix& m : batches)
        for (float v : m.x_volumetric) EXPECT_EQ(v, 0.0f);
}

TEST_F(VantoAnalyses, ProportioningEdges) {
    // All aggregate coarse; then a paste volume above 1 (no error, negative aggregate).
    const auto mixes = proportioned({{0.40f, 1.0f, 600.0f, 0.2f}, {3.0f, 0.6f, 900.0f, 0.0f}});
    EXPECT_EQ(mixes[0].x_gravimetric[4], 0.0f);
    EXPECT_EQ(mixes[0].x_volumetric[4], 0.0f);
    // A ratio of 3.0 with 900 of cement asks for 2700 of water. At the centre batch's rate of
    // 0.1424 for 240, that is about 1.60 of the unit volume, which leaves less than nothing for
    // aggregate.
    EXPECT_LT(mixes[1].x_gravimetric[3], 0.0f);
    EXPECT_LT(mixes[1].x_volumetric[4], 0.0f);
    EXPECT_EQ(mixes[1].x_gravimetric[1], 0.0f);

    t_mix untouched[2];
    std::memset(untouched, 0x5a, sizeof untouched);
    const t_mix before = untouched[0];
    // A count of zero or below is a successful call that does nothing. The zero coefficients would
    // overwrite the pattern with 0 if a prediction ran after all.
    for (int32_t n : {0, -3}) {
        EXPECT_EQ(proportion_mixes(n, ConstituentView(constituents), untouched), 1);
        model_coefficients c{};
        EXPECT_EQ(predict_mix_responses(n, c, untouched), 1);
        EXPECT_EQ(std::memcmp(&untouched[0], &before, sizeof before), 0);
    }
}

TEST_F(VantoAnalyses, PredictionIsThePlainLinearModel) {
    auto mixes = proportioned({{0.40f, 0.6f, 600.0f, 0.2f}});
    int32_t n = 0;
    // Prediction reads x_regressor, which proportioning leaves at 0, so the regressors have to be
    // generated first.
    ASSERT_EQ(gen_regressors(1, n, mixes.data()), 1);
    model_coefficients c{};
    // The first index is the response (cost, strngea, strng28d) and the second the term, with the
    // intercept at 0. Coefficient j therefore belongs to x_regressor[j - 1]: c[2][3] goes with
    // x_regressor[2], giving about 7 + 1000 x 0.1424 = 149.4.
    c[0][0] = 10.0f;
    c[1][0] = -5.0f;
    c[2][0] = 7.0f;
    c[2][3] = 1000.0f;  // regressor 3, the water fraction
    ASSERT_EQ(predict_mix_responses(1, c, mixes.data()), 1);
    EXPECT_EQ(mixes[0].cost, 10.0f);
    EXPECT_EQ(mixes[0].strngea, -5.0f);  // unclipped
    EXPECT_FLOAT_EQ(mixes[0].strng28d, static_cast<float>(7.0 + 1000.0 * mixes[0].x_regressor[2]));
}

TEST_F(VantoAnalyses, TheWrappersDoNothingWithAnErrorRecorded) {
    // With an error already on record the wrapper leaves rb and perm alone, adds its own name to
    // the trail and returns 3, so the first cause survives a chain of calls.
    orfkv3::LOG_ORFERR("earlier", "earlier", 101, 2);
    std::vector<float> ra{3, 1, 2}, rb{9, 9, 9};
    std::vector<int32_t> perm{7, 7, 7};
    EXPECT_EQ(IMSL_SVRGP(3, ra, rb, perm), 3);
    EXPECT_EQ(rb, (std::vector<float>{9, 9, 9}));
    EXPECT_EQ(perm, (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(trail(), "earlier/imsl_SVRGP");

    orfkv3::ERRHNDLR_INI();
    // The permutation is input as well as output and has to start as 1, 2, 3. Sorting 3, 1, 2 then
    // takes positions 2, 3 and 1.
    std::vector<int32_t> order{1, 2, 3};
    EXPECT_EQ(IMSL_SVRGP(3, ra, rb, order), 1);
    EXPECT_EQ(rb, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(VantoAnalyses, AStridedDataMatrixGivesTheSameCoefficientsInPlace) {
    // y = 1 + 2 x on four rows, contiguous (LDX 4) and as a section of an 8-row array.
    const std::vector<float> x{0, 1, 2, 3, 1, 3, 5, 7.5f};
    // Columns lie one after another, so the second starts at element 8 here and at element 4 in
    // the contiguous copy. The -1 filler in the four spare rows would shift the coefficients if
    // the leading dimension were ignored.
    std::vector<float> wide(16, -1.0f);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r) wide[static_cast<std::size_t>(c * 8 + r)] = x[static_cast<std::size_t>(c * 4 + r)];
    // Fits an intercept and a slope, taking the first column as x and the last as y. The last y is
    // 7.5 where the line gives 7, so the residuals are not all zero.
    const auto fit = [](std::span<const float> data, int32_t ldx, std::span<float> b, int32_t ldb) {
        std::vector<int32_t> none(1, 0);
        std::vector<float> r(4), d(2), scpe(1), lo(2), hi(2);
        int32_t rank = 0, missing = 0;
        float dfe = 0;
        return IMSL_RGIVN(0, 4, 2, data, ldx, 1, -1, none, -1, none, 0, 0, 1, 1e-5f, b, ldb, std::span<float>(r), 2, d,
                          rank, dfe, std::span<float>(scpe), 1, missing, lo, hi);
    };
    std::vector<float> b(2), bWide(6, -1.0f);
    ASSERT_EQ(fit(x, 4, b, 2), 1);
    ASSERT_EQ(fit(wide, 8, std::span<float>(bWide), 3), 1);
    EXPECT_EQ(bWide[0], b[0]);
    EXPECT_EQ(bWide[1], b[1]);
    // The fit has two coefficients while the column is three long; the spare element must keep its
    // filler.
    EXPECT_EQ(bWide[2], -1.0f);
}

// Five fractions and their 5 x 4 / 2 = 10 pairwise products make 15 regressors. The pairs run 1-2,
// 1-3, 1-4, 1-5, 2-3 and so on to 4-5, and coefficient positions depend on that order.
TEST_F(VantoAnalyses, RegressorsAreTheFractionsAndTheirProducts) {
    t_mix mixes[2]{};
    const float fractions[5] = {0.10f, 0.02f, 0.16f, 0.42f, 0.30f};
    std::memcpy(mixes[0].x_volumetric, fractions, sizeof fractions);
    int32_t n = 0;
    ASSERT_EQ(gen_regressors(1, n, mixes), 1);
    EXPECT_EQ(n, 15);
    const float expected[15] = {0.10f, 0.02f,   0.16f,   0.42f,  0.30f,   0.002f, 0.016f, 0.042f,
                                0.03f, 0.0032f, 0.0084f, 0.006f, 0.0672f, 0.048f, 0.126f};
    for (int j = 0; j < 15; ++j) EXPECT_FLOAT_EQ(mixes[0].x_regressor[j], expected[j]) << j + 1;
    EXPECT_EQ(mixes[0].x_regressor[5], 0.10f * 0.02f);  // single products
    for (float r : mixes[1].x_regressor) EXPECT_EQ(r, 0.0f);

    // The number of regressors is set even when no mix is processed, so it doesn't depend on the
    // mix count.
    n = -1;
    EXPECT_EQ(gen_regressors(0, n, mixes + 1), 1);
    EXPECT_EQ(n, 15);
}

TEST_F(VantoAnalyses, TheFitOfTheDesignDropsTheDependentFraction) {
    ASSERT_EQ(design(), 1);
    VantoContext& context = vanto_context();
    ASSERT_EQ(
        model_fitting(folder, 2, 29, DesirabilityView(curves), MixView(batches), context.x_modelcoef, context.regstat),
        1);
    EXPECT_EQ(context.i_nregressor, 15);
    for (int k = 0; k < 3; ++k) {
        // The five volume fractions add up to 1, so next to an intercept one of them carries no
        // information. The fit drops the fifth, whose coefficient stays exactly 0.
        EXPECT_EQ(context.x_modelcoef[k][5], 0.0f) << k;
        for (int j = 0; j < 16; ++j)
            if (j != 5) {
                EXPECT_NE(context.x_modelcoef[k][j], 0.0f) << k << " " << j;
            }
        // 29 batches less the 15 coefficients actually estimated (16 terms minus the dropped one)
        // leave 14.
        EXPECT_EQ(context.regstat[k].x_aov[1], 14.0f);  // error degrees of freedom
        EXPECT_EQ(context.regstat[k].x_coefstat[0][1], context.x_modelcoef[k][1]);
    }
    // The fitted values replace the measured responses and are rated.
    for (int b = 0; b < 29; ++b) {
        // The sum runs in double from the intercept upwards and is rounded to float once, which
        // the exact comparison depends on.
        double y = context.x_modelcoef[1][0];
        for (int j = 0; j < 15; ++j) y += double(batches[b].x_regressor[j]) * context.x_modelcoef[1][j + 1];
        EXPECT_EQ(batches[b].strngea, static_cast<float>(y));
        EXPECT_GE(batches[b].overall, 0.0f);
        EXPECT_LE(batches[b].overall, 1.0f);
    }
}

TEST_F(VantoAnalyses, MoreBatchesThanTheArrayHoldsAreRefused) {
    ASSERT_EQ(design(), 1);
    VantoContext& context = vanto_context();
    EXPECT_EQ(
        model_fitting(folder, 2, 101, DesirabilityView(curves), MixView(batches), context.x_modelcoef, context.regstat),
        3);
    EXPECT_EQ(trail(), "model_fitting/model_fitting");
    // The count of 101 is refused before any regressor is generated, so those of the design are
    // still 0.
    for (float r : batches[0].x_regressor) EXPECT_EQ(r, 0.0f);
}

TEST_F(VantoAnalyses, AStatisticsFailureOnTheSecondResponseKeepsWhatCameBefore) {
    ASSERT_EQ(design(), 1);
    VantoContext& context = vanto_context();
    // Responses are numbered from 1 here, so 2 makes the statistics of strngea fail.
    context.failing_statistics_response = 2;
    EXPECT_EQ(
        model_fitting(folder, 2, 29, DesirabilityView(curves), MixView(batches), context.x_modelcoef, context.regstat),
        3);
    EXPECT_EQ(message(), "error calling imsl RSTAT");
    EXPECT_EQ(trail(), "imsl_RSTAT/imsl_RSTAT/regression/model_fitting");
    EXPECT_NE(context.x_modelcoef[0][0], 0.0f);
    // The third response already has its coefficients although its statistics were never reached.
    // After such a failure the coefficients are complete while the statistics hold the first
    // response only.
    EXPECT_NE(context.x_modelcoef[2][0], 0.0f);
    EXPECT_EQ(context.regstat[0].x_aov[1], 14.0f);
    for (int k = 1; k < 3; ++k) {
        const t_regstat zero{};
        EXPECT_EQ(std::memcmp(&context.regstat[k], &zero, sizeof zero), 0) << k;
    }
}

TEST_F(VantoAnalyses, TheGridHasEightLevelsBetweenTheLimits) {
    // Only the first and third levels are changed. The middle one keeps 0.40, off the centre, to
    // show that the grid is spaced between the outer limits: (0.56 - 0.35) / 7 = 0.03 a step.
    factors[0].x_level[0] = 0.35f;
    factors[0].x_level[2] = 0.56f;
    for (float& l : factors[1].x_level) l = 0.6f;
    ASSERT_EQ(generate_vtcases(factors, 3, 8), 1);
    const VantoContext& context = vanto_context();
    const float wcm[8] = {0.35f, 0.38f, 0.41f, 0.44f, 0.47f, 0.50f, 0.53f, 0.56f};
    for (int j = 0; j < 8; ++j) {
        EXPECT_FLOAT_EQ(context.t_vtlevels[0].x_level[j], wcm[j]) << j;
        EXPECT_EQ(context.t_vtlevels[1].x_level[j], 0.6f);
    }
    // Compared exactly: the last level must be the limit itself, not seven rounded steps added to
    // the first.
    EXPECT_EQ(context.t_vtlevels[0].x_level[7], 0.56f);
    EXPECT_EQ(context.t_vtlevels[0].x_level[8], 0.0f);
    EXPECT_EQ(context.t_vtlevels[2].x_weight, 1.0f);

    struct Case {
        int mix;
        std::array<int32_t, 4> levels;
    };
    // The last factor varies fastest, so the mix number is 1 + 512(a-1) + 64(b-1) + 8(c-1) + (d-1)
    // for levels a, b, c, d. Mix 9 thus has the third factor on level 2, mix 513 the first, and
    // 8^4 = 4096 is the last.
    for (const Case& c : {Case{1, {1, 1, 1, 1}}, Case{2, {1, 1, 1, 2}}, Case{9, {1, 1, 2, 1}}, Case{513, {2, 1, 1, 1}},
                          Case{4096, {8, 8, 8, 8}}}) {
        const t_mix& m = context.t_vtmixes[c.mix - 1];
        EXPECT_EQ(m.mix_id, c.mix);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(context.i_vtindex[c.mix - 1][f], c.levels[static_cast<std::size_t>(f)]) << c.mix;
            EXPECT_EQ(m.*kMixFactors[f], context.t_vtlevels[f].x_level[c.levels[static_cast<std::size_t>(f)] - 1]);
        }
    }
    t_propfactor five[5]{};
    EXPECT_EQ(generate_vtcases(five, 3, 8), 3);
    EXPECT_EQ(message(), "size(t_propfcto) > i_propo_max");
    EXPECT_EQ(trail(), "generate_vtcases");
    // Level counts beyond the records' 10 levels are refused, never read past them.
    for (auto [filled, grid] : {std::pair{3, 11}, std::pair{3, 1}, std::pair{0, 8}, std::pair{11, 8}}) {
        // Both counts are checked: no filled level gives no limits, and a grid of 1 has no
        // interval to divide.
        orfkv3::ERRHNDLR_INI();
        EXPECT_EQ(generate_vtcases(factors, filled, grid), 3) << filled << " " << grid;
        EXPECT_EQ(orfkv3::orf_err_state().code, 101);
    }
}

TEST_F(VantoAnalyses, RatingOnTheCurves) {
    t_mix mixes[4]{};
    // Below, on and above the curves; the overall rating is the mean.
    const float responses[4][3] = {{30, 1750, 8000}, {35, 2500, 5000}, {50, 1000, 3500}, {42.5f, 1750, 5000}};
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 3; ++r) mixes[i].*kMixResponses[r] = responses[i][r];
    mixes[0].overall = 7.0f;  // replaced
    ASSERT_EQ(responses_desirability(4, DesirabilityView(curves), mixes), 1);
    EXPECT_EQ(mixes[0].x_desirecost, 1.0f);
    // 1750 lies halfway between 1000, rated 0, and 2500, rated 1.
    EXPECT_EQ(mixes[0].x_desireea, 0.5f);
    EXPECT_EQ(mixes[0].x_desire28d, 1.0f);
    EXPECT_EQ(mixes[1].x_desirecost, 1.0f);
    EXPECT_EQ(mixes[1].x_desireea, 1.0f);
    EXPECT_EQ(mixes[1].x_desire28d, 0.5f);
    EXPECT_EQ(mixes[2].overall, 0.0f);
    // Written as a sum of thirds because the comparison is exact; (1 + 1 + 0.5) / 3 could round
    // differently.
    EXPECT_EQ(mixes[1].overall, 1.0f / 3.0f + 1.0f / 3.0f + 0.5f / 3.0f);
    // Desirabilities 1, 0.5 and 0 give 0.5.
    mixes[3] = {};
    mixes[3].cost = 30;
    mixes[3].strngea = 1750;
    mixes[3].strng28d = 0;
    ASSERT_EQ(responses_desirability(4, DesirabilityView(curves), mixes), 1);
    EXPECT_EQ(mixes[3].overall, 0.5f);

    // A curve of one point rates everything alike; no points is refused before anything is read.
    curves[1].i_npoints = 1;
    ASSERT_EQ(responses_desirability(4, DesirabilityView(curves), mixes), 1);
    EXPECT_EQ(mixes[2].x_desireea, 0.0f);
    for (int32_t bad : {0, 11, -1}) {
        orfkv3::ERRHNDLR_INI();
        // The bad count sits on the last curve, yet the first mix keeps its 7. All curves are thus
        // checked before a mix is rated.
        curves[2].i_npoints = bad;
        mixes[0].overall = 7.0f;
        EXPECT_EQ(responses_desirability(4, DesirabilityView(curves), mixes), 3);
        EXPECT_EQ(orfkv3::orf_err_state().code, 101);
        EXPECT_EQ(trail(), "responses_desirability");
        EXPECT_EQ(mixes[0].overall, 7.0f);
    }
}

// The virtual mixes rated on models of the a-priori responses of the design.
class VantoSelection : public VantoAnalyses {
protected:
    // Builds the stages in order: clean state, design, fit. A fatal failure here keeps the test
    // body from running on missing coefficients.
    void SetUp() override {
        VantoAnalyses::SetUp();
        ASSERT_EQ(design(), 1);
        VantoContext& context = vanto_context();
        ASSERT_EQ(model_fitting(folder, 2, 29, DesirabilityView(curves), MixView(batches), context.x_modelcoef,
                                context.regstat),
                  1);
    }
    // Refills the output with the pattern on each call, so records beyond the selected ones show
    // whether the engine cleared them.
    int32_t select(int32_t mode, int32_t wanted, float tolerance) {
        std::memset(optmixes, 0x5a, sizeof optmixes);
        return virtualmix(folder, 2, mode, 3, 8, wanted, tolerance, ConstituentView(constituents), factors,
                          vanto_context().x_modelcoef, DesirabilityView(curves), nmixes, optmixes);
    }
    int32_t nmixes = -7;
    t_mix optmixes[kMixes];
};

TEST_F(VantoSelection, TheBestComeFirst) {
    ASSERT_EQ(select(kSelectBest, 100, 0.0f), 1);
    EXPECT_EQ(nmixes, 100);
    const VantoContext& context = vanto_context();
    float best = -1;
    for (const t_mix& m : context.t_vtmixes) best = std::max(best, m.overall);
    EXPECT_EQ(optmixes[0].overall, best);
    for (int k = 1; k < 100; ++k) {
        EXPECT_LE(optmixes[k].overall, optmixes[k - 1].overall);
        // Equal ratings list the higher grid number first.
        if (optmixes[k].overall == optmixes[k - 1].overall) {
            EXPECT_LT(optmixes[k].mix_id, optmixes[k - 1].mix_id);
        }
        // Ids count from 1, hence the subtraction. The selected record must be a complete copy of
        // the grid mix, ratings and regressors included.
        const t_mix& source = context.t_vtmixes[optmixes[k].mix_id - 1];
        EXPECT_EQ(std::memcmp(&source, &optmixes[k], sizeof source), 0);
    }
}

TEST_F(VantoSelection, TheCountByMode) {
    struct Case {
        int32_t mode, wanted;
        float tolerance;
        int32_t expected;
    };
    // Mode 1 selects by tolerance and mode 2 by number. A tolerance of 0 takes nothing, not even
    // the best mix, so the comparison is strict; both modes stop at the 100 records of the output,
    // and a negative number comes back unchanged.
    for (const Case& c : {Case{1, 0, 0.0f, 0}, Case{1, 0, -1.0f, 0}, Case{1, 0, 1e30f, 100}, Case{2, 150, 0.0f, 100},
                          Case{2, 0, 0.0f, 0}, Case{2, -1, 0.0f, -1}}) {
        orfkv3::ERRHNDLR_INI();
        EXPECT_EQ(select(c.mode, c.wanted, c.tolerance), 1);
        EXPECT_EQ(nmixes, c.expected) << c.mode << " " << c.wanted;
        // An expected count of -1 has to start the check at record 0, not in front of the array.
        for (int k = std::max(c.expected, 0); k < kMixes; ++k) EXPECT_TRUE(all_zero(optmixes[k])) << k;
    }
    // A tolerance just above 0 takes the best and its equals.
    ASSERT_EQ(select(1, 0, 1e-9f), 1);
    EXPECT_GE(nmixes, 1);
    for (int k = 0; k < nmixes; ++k) EXPECT_EQ(optmixes[k].overall, optmixes[0].overall);
}

TEST_F(VantoSelection, AnUnknownModeFails) {
    EXPECT_EQ(select(3, 10, 0.1f), 3);
    EXPECT_EQ(message(), "i_optmixsel is not within range");
    EXPECT_EQ(trail(), "select_opt_mixes/virtualmix");
    // The count and the output are cleared before the mode is examined, so nothing of an earlier
    // selection remains after the failure.
    EXPECT_EQ(nmixes, 0);
    for (const t_mix& m : optmixes) EXPECT_TRUE(all_zero(m));
}

}  // namespace
}  // namespace orf_vanto
