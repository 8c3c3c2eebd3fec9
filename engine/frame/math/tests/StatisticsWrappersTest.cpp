/*
 * Checks the wrappers for sorting, Givens regression, coefficient statistics and simple linear
 * regression against small data sets with known answers. A wrapper returns 1 on success and 3 on
 * failure, and a failure is also checked by its message, code and trail. Outputs are mostly
 * prefilled with markers such as -5, which show whether a failed call wrote to them. Regression
 * matrices are column-major: an element sits at column * leading dimension + row. The Givens test
 * feeds its B, R, DFE and SCPE into the statistics call, so the fit has to come first.
 */
#include "engine/frame/math/StatisticsWrappers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gmock/gmock.h>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {
namespace {

class StatisticsWrappersTest : public MathTest {};

// ---- sorting -------------------------------------------------------------------------------

TEST_F(StatisticsWrappersTest, SortCarriesThePermutation) {
    // The permutation holds 1-based original positions in sorted order. For 3, 1, 2 the smallest
    // value came from position 2, the next from 3 and the largest from 1, which gives 2, 3, 1.
    const struct {
        const char* name;
        std::vector<float> values, sorted;
        std::vector<int32_t> permutation;
    } table[] = {
        {"three values", {3.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 3.0f}, {2, 3, 1}},
        {"equal values keep their order", {2.0f, 1.0f, 2.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 2.0f}, {2, 4, 1, 3}},
        {"one value", {5.0f}, {5.0f}, {1}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<float> rb(row.values.size(), -1.0f);
        std::vector<int32_t> perm(row.values.size());
        // The permutation is an input as well: the sort rearranges what it finds there, so it has
        // to start as 1 to n to come out as original positions.
        for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<int32_t>(i + 1);
        EXPECT_EQ(IMSL_SVRGP(static_cast<int32_t>(row.values.size()), row.values, rb, perm), 1);
        EXPECT_EQ(rb, row.sorted);
        EXPECT_EQ(perm, row.permutation);
        EXPECT_FALSE(ORF_ERR());
    }
}

TEST_F(StatisticsWrappersTest, SortWorksOnStridedSectionsAndInPlace) {
    // Column 2 of a 3 x 2 row-major table: every second element.
    std::vector<float> table{10.0f, 3.0f, 20.0f, 1.0f, 30.0f, 2.0f};
    std::vector<int32_t> perm{1, 9, 2, 9, 3, 9};
    // Covers elements 1, 3 and 5 of the table, that is 3, 1, 2. The source below views the same
    // memory, so the sort has to cope with input and output being one array.
    strided_array<float> column(table.data() + 1, 3, 2);
    const strided_array<const float> source(table.data() + 1, 3, 2);
    ASSERT_EQ(IMSL_SVRGP(3, source, column, strided_array<int32_t>(perm.data(), 3, 2)), 1);
    // The first column keeps 10, 20, 30 and the 9s in the permutation survive, which shows that
    // the stride is honoured on writing too.
    EXPECT_EQ(table, (std::vector<float>{10.0f, 1.0f, 20.0f, 2.0f, 30.0f, 3.0f}));
    EXPECT_EQ(perm, (std::vector<int32_t>{2, 9, 3, 9, 1, 9}));
}

TEST_F(StatisticsWrappersTest, SortRejectionsLeaveTheOutputs) {
    const std::vector<float> values{3.0f, 1.0f};
    // 0 and -1 are no valid counts, and 3 is more than the two elements the arrays hold.
    for (int32_t n : {0, -1, 3}) {
        SCOPED_TRACE(n);
        ERRHNDLR_INI();
        leave_trail("earlier");
        std::vector<float> rb{7.0f, 7.0f};
        std::vector<int32_t> perm{1, 2};
        EXPECT_EQ(IMSL_SVRGP(n, values, rb, perm), 3);
        expect_failure("error calling imsl SVRGP", 101, "imsl_SVRGP/imsl_SVRGP");
        EXPECT_EQ(rb, (std::vector<float>{7.0f, 7.0f}));
        EXPECT_EQ(perm, (std::vector<int32_t>{1, 2}));
    }
}

// ---- multivariate regression and its statistics ---------------------------------------------

// Eight rows of x1, x2 and two responses: y1 = 1 + 2 x1 - x2 + e, y2 = 3 x2 (exact).
struct RegressionData {
    static constexpr int32_t kRows = 8, kLd = 10;
    // The leading dimension exceeds the row count, so two cells at the end of each column keep
    // -99. A callee that mixes up the two sizes would pull them into the fit.
    std::vector<float> X = std::vector<float>(kLd * 4, -99.0f);
    RegressionData() {
        const float x1[kRows] = {0, 1, 2, 3, 4, 5, 6, 7};
        const float x2[kRows] = {1, 0, 2, 1, 3, 2, 5, 4};
        const float e[kRows] = {0.1f, -0.2f, 0.05f, 0.15f, -0.1f, 0.0f, -0.05f, 0.05f};
        for (int32_t i = 0; i < kRows; ++i) {
            X[i] = x1[i];
            X[kLd + i] = x2[i];
            // The small errors e keep the residual of the first response above 0, while the second
            // response fits exactly. The tests rely on this contrast.
            X[2 * kLd + i] = 1.0f + 2.0f * x1[i] - x2[i] + e[i];
            X[3 * kLd + i] = 3.0f * x2[i];
        }
    }
};

struct GivensOutputs {
    // Sized for three coefficients (intercept, x1, x2) and two responses: B is 3 x 2, R is 3 x 3
    // and SCPE is 2 x 2.
    std::vector<float> B = std::vector<float>(3 * 2, -5.0f), R = std::vector<float>(9, -5.0f),
                       D = std::vector<float>(3, -5.0f), SCPE = std::vector<float>(4, -5.0f),
                       XMIN = std::vector<float>(3, -5.0f), XMAX = std::vector<float>(3, -5.0f);
    int32_t IRANK = -5, NRMISS = -5;
    float DFE = -5.0f;

    int32_t run(int32_t ido, const RegressionData& data, int32_t ifrq = 0) {
        const std::vector<int32_t> unused(2, 0);
        // The count -2 takes the first two columns as regressors, and the second -2 takes the last
        // two as responses. Negative counts need no index lists, so the same dummy vector serves
        // for both.
        return IMSL_RGIVN(ido, RegressionData::kRows, 4, data.X, RegressionData::kLd, 1, -2, unused, -2, unused, ifrq,
                          0, 1, 100.0f * 1.1920929e-7f, B, 3, R, 3, D, IRANK, DFE, SCPE, 2, NRMISS, XMIN, XMAX);
    }
};

TEST_F(StatisticsWrappersTest, GivensFitOfTwoResponses) {
    const RegressionData data;
    GivensOutputs out;
    ASSERT_EQ(out.run(0, data), 1) << message();
    // B holds the coefficients of response 1 in elements 0 to 2 and those of response 2 in 3 to 5.
    // The tolerances are wide for the first because of its errors e.
    EXPECT_NEAR(out.B[0], 1.0f, 0.3f);
    EXPECT_NEAR(out.B[1], 2.0f, 0.1f);
    EXPECT_NEAR(out.B[2], -1.0f, 0.1f);
    EXPECT_NEAR(out.B[3], 0.0f, 1e-4f);  // the exact response
    EXPECT_NEAR(out.B[4], 0.0f, 1e-4f);
    EXPECT_NEAR(out.B[5], 3.0f, 1e-4f);
    EXPECT_EQ(out.IRANK, 3);
    // Eight rows less three coefficients leave 5.
    EXPECT_EQ(out.DFE, 5.0f);
    EXPECT_EQ(out.NRMISS, 0);
    EXPECT_GT(out.SCPE[0], 0.0f);
    // Element 3 is the second diagonal entry, the error sum of squares of the exact response.
    EXPECT_NEAR(out.SCPE[3], 0.0f, 1e-6f);
    EXPECT_EQ(out.D, std::vector<float>(3, 1.0f));
    // The first entry belongs to the intercept, whose column is constantly 1. A minimum of -99
    // would mean that the padding had been read.
    EXPECT_EQ(out.XMIN, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(out.XMAX, (std::vector<float>{1.0f, 7.0f, 5.0f}));
    // R is the factor of X'X: its first row is sqrt(n) times (1, mean x1, mean x2).
    EXPECT_NEAR(std::abs(out.R[0]), std::sqrt(8.0f), 1e-5f);
    // Dividing by R[0] cancels the sign of the row, which the factorisation may choose freely. The
    // mean of x1 is 28 / 8 = 3.5.
    EXPECT_NEAR(out.R[3] / out.R[0], 3.5f, 1e-5f);
    EXPECT_NEAR(out.R[6] / out.R[0], 18.0f / 8.0f, 1e-5f);

    // The coefficient statistics of response 1 from that fit.
    const std::vector<int32_t> irbef{1, 2, 3, 4};
    std::vector<float> aov(15, -5.0f), sqss(3 * 4, -5.0f), coef(3 * 5, -5.0f), covb(9, -5.0f);
    // Statistics are computed for one response at a time: the first three elements of B go with
    // SCPE[0], while R and DFE are common to both responses. Three effects need four bounds in
    // irbef, effect i running from irbef[i] up to the coefficient before irbef[i + 1].
    ASSERT_EQ(IMSL_RSTAT(1, 3, irbef, std::span<const float>(out.B.data(), 3), out.R, 3, out.DFE, out.SCPE[0], "0", aov,
                         sqss, 3, coef, 3, covb, 3),
              1)
        << message();
    EXPECT_EQ(aov[1], 5.0f);  // error degrees of freedom
    EXPECT_NEAR(aov[4], out.SCPE[0], 1e-6f);
    EXPECT_GT(aov[10], 99.0f);  // R squared in percent
    // Coefficient table, 3 x 5: estimates, standard errors, t, p-values, variance inflation.
    EXPECT_EQ(coef[1], out.B[1]);
    // Row 1 is x1, so with three rows its standard error, t and p-value are at 1 + 3 = 4, 1 + 6 =
    // 7 and 1 + 9 = 10.
    EXPECT_GT(coef[4], 0.0f);
    EXPECT_NEAR(coef[7], out.B[1] / coef[4], 1e-3f * std::abs(coef[7]));
    EXPECT_LT(coef[10], 1e-3f);  // the slope of x1 is plainly not 0
    EXPECT_EQ(sqss[1], 1.0f);    // one degree of freedom per effect
    // Element 4 is the middle of the 3 x 3 diagonal: the variance of the x1 coefficient, hence its
    // standard error squared.
    EXPECT_NEAR(covb[4], coef[4] * coef[4], 1e-4f * covb[4]);

    // Every coefficient an effect of its own (negative count) gives the same tables.
    std::vector<float> aov2(15), sqss2(3 * 4), coef2(3 * 5), covb2(9);
    ASSERT_EQ(IMSL_RSTAT(1, -3, std::span<const int32_t>{}, std::span<const float>(out.B.data(), 3), out.R, 3, out.DFE,
                         out.SCPE[0], "0", aov2, sqss2, 3, coef2, 3, covb2, 3),
              1);
    // A plain comparison would fail on NaN entries; this matcher accepts a NaN that stands at the
    // same place in both tables.
    EXPECT_THAT(aov2, ::testing::Pointwise(::testing::NanSensitiveFloatEq(), aov));
    EXPECT_THAT(coef2, ::testing::Pointwise(::testing::NanSensitiveFloatEq(), coef));
}

TEST_F(StatisticsWrappersTest, GivensRejectionsLeaveTheOutputs) {
    const RegressionData data;
    // Each row differs from the accepted call, run(0, data), in one argument, so the refusal can
    // be traced to it.
    const struct {
        const char* name;
        int32_t ido, ifrq;
    } table[] = {
        {"a series of calls", 1, 0},
        {"a frequency column", 0, 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ERRHNDLR_INI();
        GivensOutputs out;
        EXPECT_EQ(out.run(row.ido, data, row.ifrq), 3);
        expect_failure("error calling imsl RGIVN", 101, "imsl_RGIVN/imsl_RGIVN");
        EXPECT_EQ(out.B, std::vector<float>(6, -5.0f));
        EXPECT_EQ(out.IRANK, -5);
        EXPECT_EQ(out.NRMISS, -5);
    }
}

TEST_F(StatisticsWrappersTest, GivensWithEveryRowMissing) {
    RegressionData data;
    // Only the x1 column is overwritten. One missing value is enough to drop a row, so none of the
    // eight is left.
    for (int32_t i = 0; i < RegressionData::kRows; ++i) data.X[i] = std::numeric_limits<float>::quiet_NaN();
    GivensOutputs out;
    EXPECT_EQ(out.run(0, data), 3);
    expect_failure("error calling imsl RGIVN", 101, "imsl_RGIVN/imsl_RGIVN");
    // Unlike a rejected argument, this failure comes after the rows were counted: NRMISS is
    // written while B keeps its markers.
    EXPECT_EQ(out.NRMISS, RegressionData::kRows);
    EXPECT_EQ(out.B, std::vector<float>(6, -5.0f));
}

TEST_F(StatisticsWrappersTest, StatisticsWithoutErrorDegreesOfFreedomFailAfterWriting) {
    // Two coefficients fitted exactly through two points.
    const std::vector<float> b{1.0f, 2.0f};
    // Column-major factor for x = 0 and 1: R'R is 2, 1, 1, 1, which are n, the sum of x (twice)
    // and the sum of x squared. With b = 1, 2 the line passes through (0, 1) and (1, 3).
    const std::vector<float> r{std::sqrt(2.0f), 0.0f, 1.0f / std::sqrt(2.0f), 1.0f / std::sqrt(2.0f)};
    std::vector<float> aov(15, -5.0f), sqss(8, -5.0f), coef(10, -5.0f), covb(4, -5.0f);
    leave_trail("regression");
    EXPECT_EQ(IMSL_RSTAT(1, -2, std::span<const int32_t>{}, b, r, 2, 0.0f, 0.0f, "0", aov, sqss, 2, coef, 2, covb, 2),
              3);
    expect_failure("error calling imsl RSTAT", 101, "imsl_RSTAT/imsl_RSTAT");
    // A return of 3 does not imply untouched outputs here, so a caller has to test the return code
    // and not the contents of the tables.
    EXPECT_EQ(aov[1], 0.0f);   // written: error degrees of freedom
    EXPECT_EQ(coef[1], 2.0f);  // written: the estimates
}

TEST_F(StatisticsWrappersTest, StatisticsRejectBadEffects) {
    const std::vector<float> b{1.0f, 2.0f}, r{1.0f, 0.0f, 0.5f, 1.0f};
    std::vector<float> aov(15, -5.0f), sqss(8), coef(10), covb(4);
    const std::vector<int32_t> falling{1, 3, 2};
    // The second effect would start at coefficient 3 and end before 2. The next call asks for no
    // effects at all.
    EXPECT_EQ(IMSL_RSTAT(1, 2, falling, b, r, 2, 3.0f, 1.0f, "0", aov, sqss, 2, coef, 2, covb, 2), 3);
    EXPECT_EQ(IMSL_RSTAT(1, 0, falling, b, r, 2, 3.0f, 1.0f, "0", aov, sqss, 2, coef, 2, covb, 2), 3);
    expect_failure("error calling imsl RSTAT", 101, "imsl_RSTAT/imsl_RSTAT");
    EXPECT_EQ(aov, std::vector<float>(15, -5.0f));
    // One effect per coefficient for far more coefficients than B holds: refused at once,
    // without building a boundary per effect.
    for (const int32_t nef : {-3, -1000000000, INT32_MIN}) {
        // -3 is just one more than the two coefficients in b. INT32_MIN has no positive
        // counterpart in 32 bits, so its sign cannot simply be flipped in an int32_t.
        SCOPED_TRACE(nef);
        ERRHNDLR_INI();
        EXPECT_EQ(
            IMSL_RSTAT(1, nef, std::span<const int32_t>{}, b, r, 2, 3.0f, 1.0f, "0", aov, sqss, 2, coef, 2, covb, 2),
            3);
        expect_failure("error calling imsl RSTAT", 101, "imsl_RSTAT/imsl_RSTAT");
        EXPECT_EQ(aov, std::vector<float>(15, -5.0f));
    }
}

// ---- simple linear regression ---------------------------------------------------------------

TEST_F(StatisticsWrappersTest, SimpleRegressionTables) {
    // Columns: a label, x, y; one row with a missing y.
    constexpr int32_t kRows = 6, kLd = 6;
    const double x[kRows] = {1, 2, 3, 4, 5, 6};
    const double y[kRows] = {3.1, 4.9, 7.2, 8.8, std::numeric_limits<double>::quiet_NaN(), 13.1};
    std::vector<double> X(kLd * 3);
    for (int32_t i = 0; i < kRows; ++i) {
        // The label column takes no part in the fit; it makes x and y columns 2 and 3, so a wrong
        // column index would show in the results.
        X[i] = 100 + i;
        X[kLd + i] = x[i];
        X[2 * kLd + i] = y[i];
    }
    std::vector<double> aov(15, -5.0), coef(2 * 6, -5.0), covb(4, -5.0), testlf(6, -5.0), cases(kRows * 7, -5.0);
    int32_t nrmiss = -5;
    // Column numbers are 1-based: 2 is x and 3 is y.
    ASSERT_EQ(
        LINR_REGRS(kRows, 3, X, kLd, 1, 2, 3, 0, 0, 0, 95.0, 0, 0, aov, coef, 2, covb, 2, testlf, cases, kRows, nrmiss),
        1)
        << message();
    EXPECT_EQ(nrmiss, 1);
    // Least squares over the five complete rows.
    const double xs[5] = {1, 2, 3, 4, 6}, ys[5] = {3.1, 4.9, 7.2, 8.8, 13.1};
    double mx = 0, my = 0;
    for (int i = 0; i < 5; ++i) mx += xs[i] / 5, my += ys[i] / 5;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 5; ++i) sxy += (xs[i] - mx) * (ys[i] - my), sxx += (xs[i] - mx) * (xs[i] - mx);
    // The means are 3.2 and 7.42, sxy is 29.58 and sxx is 14.8, so the slope is about 1.99865 and
    // the intercept about 1.02432.
    const double slope = sxy / sxx;
    EXPECT_NEAR(coef[1], slope, 1e-12);
    EXPECT_NEAR(coef[0], my - slope * mx, 1e-12);
    EXPECT_EQ(aov[1], 3.0);                           // error degrees of freedom
    // The coefficient table has two rows, intercept then slope, so column * 2 + 1 picks the slope.
    EXPECT_LT(coef[kCoefLowerLimit * 2 + 1], slope);  // confidence limits around the slope
    EXPECT_GT(coef[kCoefUpperLimit * 2 + 1], slope);
    EXPECT_NEAR(coef[kCoefT * 2 + 1], slope / coef[kCoefStandardError * 2 + 1], 1e-9);
    EXPECT_NEAR(covb[3], coef[kCoefStandardError * 2 + 1] * coef[kCoefStandardError * 2 + 1], 1e-12);
    EXPECT_EQ(testlf[kPureErrorDf], 0.0);  // no repeated x
    EXPECT_EQ(cases[kCaseObserved * kRows + 0], 3.1);
    EXPECT_NEAR(cases[kCasePredicted * kRows + 0], my + slope * (1 - mx), 1e-12);
    // The row keeps its place in the case table although the fit leaves it out, so later rows are
    // not shifted. Its prediction is NaN even though its x is known.
    EXPECT_TRUE(std::isnan(cases[kCasePredicted * kRows + 4]));  // the row with the missing value
    EXPECT_LT(cases[kCaseLowerLimit * kRows + 0], cases[kCasePredicted * kRows + 0]);

    // The interval of a new observation is wider than that of the mean response.
    std::vector<double> cases_new(kRows * 7);
    // Same call but for the 1 after the two zeros, which switches the case limits from the mean
    // response to a new observation.
    ASSERT_EQ(LINR_REGRS(kRows, 3, X, kLd, 1, 2, 3, 0, 0, 1, 95.0, 0, 0, aov, coef, 2, covb, 2, testlf, cases_new,
                         kRows, nrmiss),
              1);
    // Both intervals are centred on the same prediction, so a smaller lower limit means a wider
    // interval.
    EXPECT_LT(cases_new[kCaseLowerLimit * kRows], cases[kCaseLowerLimit * kRows]);
}

TEST_F(StatisticsWrappersTest, SimpleRegressionRejections) {
    // Two columns of three rows, x = 1, 2, 3 and y = 2, 4, 7: fit for a regression, so each
    // refusal stems from the settings in the table.
    std::vector<double> X{1, 2, 3, 2, 4, 7};
    const struct {
        const char* name;
        int32_t iind, ifrq;
        double conper;
    } table[] = {
        {"a weight column", 1, 1, 95.0},
        {"a column outside the matrix", 3, 0, 95.0},
        {"a confidence level of 100", 1, 0, 100.0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ERRHNDLR_INI();
        std::vector<double> aov(15, -5.0), coef(12, -5.0), covb(4, -5.0), testlf(6, -5.0), cases(21, -5.0);
        int32_t nrmiss = -5;
        EXPECT_EQ(LINR_REGRS(3, 2, X, 3, 1, row.iind, 2, row.ifrq, 0, 0, row.conper, 0, 0, aov, coef, 2, covb, 2,
                             testlf, cases, 3, nrmiss),
                  3);
        expect_failure("error calling imsl DRONE", 101, "linr_regrs/linr_regrs");
        EXPECT_EQ(coef, std::vector<double>(12, -5.0));
        // The count of missing rows keeps its marker too, so the refusal comes before any result
        // is handed back.
        EXPECT_EQ(nrmiss, -5);
    }
}

}  // namespace
}  // namespace orfkv3::testing
