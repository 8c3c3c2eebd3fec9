/*
 * Checks the regression layer in three steps that build on each other: the fit of several
 * responses, the statistics derived from that fit, and the straight line with its case-by-case
 * results. Expected values come from a separate Eigen solve of a design matrix built here, or from
 * closed forms that hold for few degrees of freedom. Data are stored by columns, and where there
 * is an intercept it is coefficient 0, which moves every regressor index up by one. Dependent
 * columns, missing rows and refused requests have tests of their own.
 */
#include "platform/numerics/LinearRegression.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace platform::numerics {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A small deterministic pseudo-random sequence for test data.
struct TestSequence {
    unsigned state = 12345;
    // The state wraps modulo 2^32 for a 32-bit unsigned, and bits 8 to 23 give a value from 0 up
    // to but not including 1, in steps of 1/65536.
    double next() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
    }
};

// Column-major data with n rows and the given columns.
struct Data {
    // Must equal the length of every column; flat() simply joins them, and the tests pass this
    // number as the distance between columns.
    int rows;
    std::vector<std::vector<double>> columns;
    std::vector<double> flat() const {
        std::vector<double> v;
        for (const auto& c : columns) v.insert(v.end(), c.begin(), c.end());
        return v;
    }
};

// Puts the intercept first and then the chosen columns in the given order. This is the coefficient
// order of the fit, so results can be compared index by index.
Eigen::MatrixXd designMatrix(const Data& d, bool intercept, const std::vector<int>& cols) {
    Eigen::MatrixXd x(d.rows, (intercept ? 1 : 0) + static_cast<int>(cols.size()));
    for (int i = 0; i < d.rows; ++i) {
        int k = 0;
        if (intercept) x(i, k++) = 1;
        for (int c : cols) x(i, k++) = d.columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
    }
    return x;
}

// Three regressors and two responses: the Givens fit against a least-squares solve of the
// design matrix made here, and R^T R against X^T X.
TEST(RegressionFit, MatchesAnIndependentLeastSquaresSolve) {
    TestSequence rnd;
    Data d{20, std::vector<std::vector<double>>(5)};
    for (int i = 0; i < d.rows; ++i) {
        const double a = rnd.next(), b = rnd.next() * 10, c = rnd.next() - 0.5;
        d.columns[0].push_back(a);
        d.columns[1].push_back(b);
        d.columns[2].push_back(c);
        d.columns[3].push_back(1 + 2 * a - 0.3 * b + 5 * c + 0.1 * (rnd.next() - 0.5));
        // The product a * b is not linear in the regressors, so this response leaves a real
        // residual and the error cross products are tested with values well away from zero.
        d.columns[4].push_back(-4 + a * b + rnd.next());
    }
    const std::vector<double> flat = d.flat();
    for (bool intercept : {true, false}) {
        RegressionRequest request;
        request.intercept = intercept;
        request.independentColumns = {0, 1, 2};
        request.dependentColumns = {3, 4};
        const RegressionFit fit = regressionFit(MatrixView{flat, d.rows, 5, d.rows}, request);
        ASSERT_TRUE(fit.status.ok()) << fit.status.message;
        const Eigen::MatrixXd x = designMatrix(d, intercept, {0, 1, 2});
        const int p = static_cast<int>(x.cols());
        EXPECT_EQ(fit.rank, p);
        // Twenty rows leave 16 degrees of freedom with the intercept and 17 without it.
        EXPECT_EQ(fit.errorDegreesOfFreedom, d.rows - p);
        Eigen::MatrixXd r = Eigen::Map<const Eigen::MatrixXd>(fit.r.data(), p, p);
        // Comparing R^T R instead of R leaves the signs of the rows of R open, since they cancel
        // in the product.
        EXPECT_TRUE((r.transpose() * r).isApprox(x.transpose() * x, 1e-12));
        Eigen::MatrixXd residuals(d.rows, 2);
        for (int a = 0; a < 2; ++a) {
            const Eigen::VectorXd y =
                Eigen::Map<const Eigen::VectorXd>(d.columns[static_cast<std::size_t>(3 + a)].data(), d.rows);
            const Eigen::VectorXd b = x.colPivHouseholderQr().solve(y);
            for (int k = 0; k < p; ++k) EXPECT_NEAR(fit.coefficient(k, a), b[k], 1e-10) << a << " " << k;
            residuals.col(a) = y - x * b;
        }
        // Both responses together give a 2 by 2 matrix: the error sums of squares on the diagonal,
        // the cross product of the two residual columns off it.
        const Eigen::MatrixXd scpe = residuals.transpose() * residuals;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                EXPECT_NEAR(fit.errorCrossProducts[static_cast<std::size_t>(b * 2 + a)], scpe(a, b), 1e-10);
        // Index 1 is data column 1 with and without the intercept, so unlike the coefficients the
        // minima and maxima have no place for the intercept.
        EXPECT_EQ(fit.minima[1], *std::min_element(d.columns[1].begin(), d.columns[1].end()));
        EXPECT_EQ(fit.maxima[1], *std::max_element(d.columns[1].begin(), d.columns[1].end()));
    }
}

// The mix model: five volume fractions that sum to one (in single precision), their ten
// products and three responses. With the intercept first, the fifth fraction is the intercept
// less the other four: it is dependent, gets coefficient 0 and a zero row and column of R, and
// the fit equals the fit without it.
TEST(RegressionFit, TheLastVolumeFractionOfAMixtureIsDependentOnTheInterceptAndTheOthers) {
    TestSequence rnd;
    const int n = 29;
    Data d{n, std::vector<std::vector<double>>(18)};
    for (int i = 0; i < n; ++i) {
        // Single precision is essential to the case: the five fractions then sum to one only up to
        // float rounding, and the fit's default tolerance must still find the fifth one dependent.
        float f[5];
        f[0] = static_cast<float>(0.08 + 0.06 * rnd.next());
        f[1] = static_cast<float>(0.01 + 0.03 * rnd.next());
        f[2] = static_cast<float>(0.14 + 0.04 * rnd.next());
        f[3] = static_cast<float>(0.38 + 0.08 * rnd.next());
        f[4] = 1.0f - f[0] - f[1] - f[2] - f[3];
        // Columns 0 to 4 are the fractions, 5 to 14 their products by pairs, and 15 to 17 the
        // responses.
        int c = 0;
        for (int k = 0; k < 5; ++k) d.columns[static_cast<std::size_t>(c++)].push_back(f[k]);
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                d.columns[static_cast<std::size_t>(c++)].push_back(static_cast<float>(f[a] * f[b]));
        d.columns[15].push_back(static_cast<float>(60 + 400 * f[0] + 30 * rnd.next()));
        d.columns[16].push_back(static_cast<float>(1500 + 9000 * f[0] - 8000 * f[2] + 100 * rnd.next()));
        d.columns[17].push_back(static_cast<float>(3000 + 12000 * f[0] - 9000 * f[2] + 200 * rnd.next()));
    }
    const std::vector<double> flat = d.flat();
    RegressionRequest request;
    for (int c = 0; c < 15; ++c) request.independentColumns.push_back(c);
    request.dependentColumns = {15, 16, 17};
    const RegressionFit fit = regressionFit(MatrixView{flat, n, 18, n}, request);
    ASSERT_TRUE(fit.status.ok()) << fit.status.message;
    // There are 16 coefficients, one of them dependent, so the rank is 15 and 29 runs leave 14
    // error degrees of freedom.
    EXPECT_EQ(fit.rank, 15);
    EXPECT_EQ(fit.errorDegreesOfFreedom, n - 15);
    // Coefficient 5 is data column 4, because the intercept takes index 0. The products must not
    // be flagged, although they contain the fifth fraction.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(fit.linearlyDependent[static_cast<std::size_t>(k)], k == 5) << k;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(fit.coefficient(5, a), 0.0);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(fit.rAt(5, k), 0.0);
        EXPECT_EQ(fit.rAt(k, 5), 0.0);
    }
    // Leaves out column 4, the dependent fraction, so that the reference solve has full column
    // rank.
    std::vector<int> reduced;
    for (int c = 0; c < 15; ++c)
        if (c != 4) reduced.push_back(c);
    const Eigen::MatrixXd x = designMatrix(d, true, reduced);
    const Eigen::MatrixXd full = designMatrix(d, true, request.independentColumns);
    for (int a = 0; a < 3; ++a) {
        const Eigen::VectorXd y =
            Eigen::Map<const Eigen::VectorXd>(d.columns[static_cast<std::size_t>(15 + a)].data(), n);
        const Eigen::VectorXd fitted = x * x.colPivHouseholderQr().solve(y);
        Eigen::VectorXd b(16);
        for (int k = 0; k < 16; ++k) b[k] = fit.coefficient(k, a);
        // Multiplies the full design matrix by all 16 coefficients, the zero one included, and
        // compares fitted values, which is what the two fits must have in common.
        EXPECT_LT((full * b - fitted).cwiseAbs().maxCoeff(), 1e-6 * fitted.cwiseAbs().maxCoeff()) << a;
        EXPECT_NEAR(fit.errorCrossProducts[static_cast<std::size_t>(a * 3 + a)], (y - fitted).squaredNorm(),
                    1e-6 * (y - fitted).squaredNorm());
    }
}

// With the intercept, the constant column is 0.1 times the column of ones. Without it, nothing
// else spans that column, so it takes the place of the intercept and the rank is 2 both times.
TEST(RegressionFit, AConstantColumnIsDependentOnTheInterceptButNotWithoutIt) {
    const Data d{4, {{0.1, 0.1, 0.1, 0.1}, {1, 2, 3, 4}, {2, 4, 7, 8}}};
    const std::vector<double> flat = d.flat();
    RegressionRequest request;
    request.independentColumns = {0, 1};
    request.dependentColumns = {2};
    const RegressionFit with = regressionFit(MatrixView{flat, 4, 3, 4}, request);
    ASSERT_TRUE(with.status.ok());
    EXPECT_TRUE(with.linearlyDependent[1]);
    EXPECT_EQ(with.rank, 2);
    // The means are 2.5 and 5.25, so Sxy = 10.5 and Sxx = 5, which gives 2.1. The slope has index
    // 2 here, after the intercept and the constant column.
    EXPECT_NEAR(with.coefficient(2, 0), 2.1, 1e-12);  // closed-form slope Sxy / Sxx
    request.intercept = false;
    const RegressionFit without = regressionFit(MatrixView{flat, 4, 3, 4}, request);
    ASSERT_TRUE(without.status.ok());
    EXPECT_FALSE(without.linearlyDependent[0]);
    EXPECT_EQ(without.rank, 2);
}

TEST(RegressionFit, RowsWithMissingValuesAreLeftOutAndCounted) {
    // The four complete rows lie exactly on y = 1 + 2 x, so the coefficients show at once whether
    // the row with the missing x had any influence.
    const Data d{5, {{1, 2, kNaN, 3, 4}, {3, 5, 1, 7, 9}}};
    const std::vector<double> flat = d.flat();
    RegressionRequest request;
    request.independentColumns = {0};
    request.dependentColumns = {1};
    const RegressionFit fit = regressionFit(MatrixView{flat, 5, 2, 5}, request);
    ASSERT_TRUE(fit.status.ok());
    EXPECT_EQ(fit.missingRows, 1);
    EXPECT_EQ(fit.errorDegreesOfFreedom, 2);
    EXPECT_NEAR(fit.coefficient(0, 0), 1, 1e-13);
    EXPECT_NEAR(fit.coefficient(1, 0), 2, 1e-13);

    // The only row is incomplete, which leaves nothing to fit and has a condition of its own.
    const Data none{1, {{kNaN}, {1}}};
    const std::vector<double> noneFlat = none.flat();
    EXPECT_EQ(regressionFit(MatrixView{noneFlat, 1, 2, 1}, request).status.condition, Condition::NoValidData);
}

TEST(RegressionFit, RejectsRequestsOutsideTheData) {
    const std::vector<double> flat = {1, 2, 3, 4, 5, 6};
    RegressionRequest request;
    request.independentColumns = {0};
    request.dependentColumns = {1};
    EXPECT_TRUE(regressionFit(MatrixView{flat, 3, 2, 3}, request).status.ok());
    // The distance between columns, 2, is less than the 3 rows. The next request asks for 4 rows
    // of 2 columns, 8 values, from a block of 6.
    EXPECT_EQ(regressionFit(MatrixView{flat, 3, 2, 2}, request).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(regressionFit(MatrixView{flat, 4, 2, 4}, request).status.condition, Condition::InvalidArgument);
    RegressionRequest outside = request;
    // Columns count from zero, so 2 is the first index beyond the two columns.
    outside.dependentColumns = {2};
    EXPECT_EQ(regressionFit(MatrixView{flat, 3, 2, 3}, outside).status.condition, Condition::InvalidArgument);
    RegressionRequest noResponse = request;
    noResponse.dependentColumns.clear();
    EXPECT_EQ(regressionFit(MatrixView{flat, 3, 2, 3}, noResponse).status.condition, Condition::InvalidArgument);
    RegressionRequest badTolerance = request;
    badTolerance.tolerance = 1.0;
    EXPECT_EQ(regressionFit(MatrixView{flat, 3, 2, 3}, badTolerance).status.condition, Condition::InvalidArgument);
}

// Statistics of a two-regressor fit against their definitions, computed here from the data:
// the F distribution with 2 numerator degrees of freedom has the tail (1 + 2F/d)^(-d/2), and
// the variance inflation of two regressors is 1 / (1 - r^2).
TEST(RegressionStatistics, MatchesTheDefinitionsOfTheAnalysisOfVarianceAndCoefficientTable) {
    TestSequence rnd;
    const int n = 12;
    Data d{n, std::vector<std::vector<double>>(3)};
    for (int i = 0; i < n; ++i) {
        // Building b on a correlates the two regressors, so their variance inflation differs from
        // 1 and is worth testing.
        const double a = rnd.next(), b = a + rnd.next();
        d.columns[0].push_back(a);
        d.columns[1].push_back(b);
        d.columns[2].push_back(3 + 2 * a - b + 0.5 * rnd.next());
    }
    const std::vector<double> flat = d.flat();
    RegressionRequest request;
    request.independentColumns = {0, 1};
    request.dependentColumns = {2};
    const RegressionFit fit = regressionFit(MatrixView{flat, n, 3, n}, request);
    ASSERT_TRUE(fit.status.ok());
    // The statistics need no data: coefficients, R, the error degrees of freedom and the error sum
    // of squares are enough. They must all come from the same fit, and the first argument must
    // match its intercept setting.
    const RegressionStatistics s =
        regressionStatistics(true, {}, fit.coefficients, fit.r, fit.errorDegreesOfFreedom, fit.errorCrossProducts[0]);
    ASSERT_TRUE(s.status.ok()) << s.status.message;

    const Eigen::MatrixXd x = designMatrix(d, true, {0, 1});
    const Eigen::VectorXd y = Eigen::Map<const Eigen::VectorXd>(d.columns[2].data(), n);
    const Eigen::VectorXd b = x.colPivHouseholderQr().solve(y);
    const double sse = (y - x * b).squaredNorm();
    const double mean = y.mean();
    const double sst = (y.array() - mean).square().sum();
    const double dfe = n - 3;
    const double mse = sse / dfe;
    // The regression sum of squares is divided by 2, the number of regressors without the
    // intercept; the error has 12 - 3 = 9 degrees of freedom.
    const double f = ((sst - sse) / 2) / mse;
    const auto& aov = s.analysisOfVariance;
    EXPECT_EQ(aov[kAovRegressionDf], 2);
    EXPECT_EQ(aov[kAovErrorDf], dfe);
    EXPECT_EQ(aov[kAovTotalDf], n - 1);
    EXPECT_NEAR(aov[kAovTotalSs], sst, 1e-10);
    EXPECT_NEAR(aov[kAovErrorSs], sse, 1e-10);
    EXPECT_NEAR(aov[kAovRegressionSs], sst - sse, 1e-10);
    EXPECT_NEAR(aov[kAovF], f, 1e-8 * f);
    EXPECT_NEAR(aov[kAovPValue], std::pow(1 + 2 * f / dfe, -dfe / 2), 1e-12);
    EXPECT_NEAR(aov[kAovRSquaredPercent], 100 * (1 - sse / sst), 1e-9);
    EXPECT_NEAR(aov[kAovAdjustedRSquaredPercent], 100 * (1 - mse / (sst / (n - 1))), 1e-9);
    EXPECT_NEAR(aov[kAovStandardDeviation], std::sqrt(mse), 1e-12);
    EXPECT_NEAR(aov[kAovResponseMean], mean, 1e-12);
    EXPECT_NEAR(aov[kAovCoefficientOfVariationPercent], 100 * std::sqrt(mse) / mean, 1e-10);

    // Since X^T X = R^T R, this covariance, computed from the data, must agree with one derived
    // from R alone.
    const Eigen::MatrixXd cov = mse * (x.transpose() * x).inverse();
    // The correlation of the two regressors; columns 1 and 2 of x, because column 0 is the
    // intercept.
    const double ra = (x.col(1).array() - x.col(1).mean()).matrix().dot((x.col(2).array() - x.col(2).mean()).matrix()) /
                      std::sqrt((x.col(1).array() - x.col(1).mean()).square().sum() *
                                (x.col(2).array() - x.col(2).mean()).square().sum());
    // The coefficient table is stored by columns with three rows: estimates at 0 to 2, standard
    // errors at 3 to 5, t values at 6 to 8, p values at 9 to 11 and variance inflation at 12 to
    // 14.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(s.coefficientTable[static_cast<std::size_t>(k)], b[k], 1e-10);
        EXPECT_NEAR(s.coefficientTable[static_cast<std::size_t>(3 + k)], std::sqrt(cov(k, k)), 1e-10);
        EXPECT_NEAR(s.coefficientTable[static_cast<std::size_t>(6 + k)], b[k] / std::sqrt(cov(k, k)), 1e-7);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.covariance[static_cast<std::size_t>(j * 3 + k)], cov(k, j), 1e-10);
    }
    EXPECT_TRUE(std::isnan(s.coefficientTable[12]));  // no variance inflation for the intercept
    EXPECT_NEAR(s.coefficientTable[13], 1 / (1 - ra * ra), 1e-9);
    EXPECT_NEAR(s.coefficientTable[14], 1 / (1 - ra * ra), 1e-9);

    // Sequential table, one effect per coefficient: the mean, then each regressor adjusted for
    // those before it, computed as the rise of the regression sum of squares.
    const Eigen::MatrixXd x1 = x.leftCols(2);
    // The squared length of the fitted values still contains the share of the mean, n mean^2,
    // which is taken off to leave what the first regressor adds.
    const double ssr1 = (x1 * x1.colPivHouseholderQr().solve(y)).squaredNorm() - n * mean * mean;
    // The sequential table also runs by columns, with one row for each effect: degrees of freedom
    // at 0 to 2, sums of squares at 3 to 5, F at 6 to 8.
    EXPECT_NEAR(s.sequential[3], n * mean * mean, 1e-9);
    EXPECT_NEAR(s.sequential[4], ssr1, 1e-9);
    EXPECT_NEAR(s.sequential[5], sst - sse - ssr1, 1e-9);
    EXPECT_EQ(s.sequential[1], 1);

    // Effects may group coefficients: the intercept, then both regressors together.
    const std::vector<int> grouped = {0, 1, 3};
    const RegressionStatistics g = regressionStatistics(true, grouped, fit.coefficients, fit.r,
                                                        fit.errorDegreesOfFreedom, fit.errorCrossProducts[0]);
    ASSERT_TRUE(g.status.ok());
    ASSERT_EQ(g.sequential.size(), 8u);
    EXPECT_EQ(g.sequential[1], 2);
    EXPECT_NEAR(g.sequential[3], sst - sse, 1e-9);
    // With both regressors in one effect, its F is the F of the whole regression.
    EXPECT_NEAR(g.sequential[5], f, 1e-8 * f);
}

TEST(RegressionStatistics, UndefinedStatisticsAreNaNAndNoErrorDegreesOfFreedomIsReported) {
    // Three points, intercept, x and a copy of x: the copy is dependent.
    const Data d{3, {{1, 2, 3}, {1, 2, 3}, {1, 3, 2}}};
    const std::vector<double> flat = d.flat();
    RegressionRequest request;
    request.independentColumns = {0, 1};
    request.dependentColumns = {2};
    // The copy adds nothing to the rank, so the fit has rank 2 and three points leave one error
    // degree of freedom.
    const RegressionFit fit = regressionFit(MatrixView{flat, 3, 3, 3}, request);
    ASSERT_TRUE(fit.status.ok());
    const RegressionStatistics s =
        regressionStatistics(true, {}, fit.coefficients, fit.r, fit.errorDegreesOfFreedom, fit.errorCrossProducts[0]);
    ASSERT_TRUE(s.status.ok());
    // In a table of three rows, index 2 is the estimate of the copy and index 5 its standard
    // error: the estimate is a plain 0, the error is undefined.
    EXPECT_EQ(s.coefficientTable[2], 0.0);
    EXPECT_TRUE(std::isnan(s.coefficientTable[5]));
    EXPECT_EQ(s.sequential[2], 0.0);           // no degrees of freedom for the copy
    EXPECT_TRUE(std::isnan(s.sequential[8]));  // and no F
    // One error degree of freedom: the two-sided t tail is 1 - 2 atan|t| / pi.
    const double t = s.coefficientTable[7];
    EXPECT_NEAR(s.coefficientTable[10], 1 - 2 * std::atan(std::abs(t)) / std::numbers::pi, 1e-12);

    // Two points fix the line y = 1 + 2 x exactly and leave no error degrees of freedom.
    const Data exact{2, {{1, 2}, {3, 5}}};
    const std::vector<double> exactFlat = exact.flat();
    request.independentColumns = {0};
    request.dependentColumns = {1};
    const RegressionFit two = regressionFit(MatrixView{exactFlat, 2, 2, 2}, request);
    const RegressionStatistics none =
        regressionStatistics(true, {}, two.coefficients, two.r, two.errorDegreesOfFreedom, two.errorCrossProducts[0]);
    EXPECT_EQ(none.status.condition, Condition::NoErrorDegreesOfFreedom);
    // The coefficients are still filled in although the status reports a problem; only what needs
    // an error variance is undefined.
    EXPECT_NEAR(none.coefficientTable[1], 2, 1e-13);
    EXPECT_TRUE(std::isnan(none.analysisOfVariance[kAovErrorMs]));
}

TEST(RegressionStatistics, RejectsInconsistentInput) {
    const std::vector<double> b = {1, 2};
    // R by columns, with the rows (1, 1) and (0, 1): upper triangular and valid for two
    // coefficients, so each call below fails for the one argument it changes.
    const std::vector<double> r = {1, 0, 1, 1};
    // The last bound is 3 although there are two coefficients. The repeated bound in the next list
    // makes an effect without coefficients.
    const std::vector<int> badBounds = {0, 3};
    const std::vector<int> repeated = {0, 1, 1, 2};
    EXPECT_EQ(regressionStatistics(true, {}, b, std::vector<double>{1, 0, 1}, 1, 1).status.condition,
              Condition::InvalidArgument);
    EXPECT_EQ(regressionStatistics(true, badBounds, b, r, 1, 1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(regressionStatistics(true, repeated, b, r, 1, 1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(regressionStatistics(true, {}, b, r, -1, 1).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(regressionStatistics(true, {}, b, r, 1, -1).status.condition, Condition::InvalidArgument);
}

// Simple regression on four points (two error degrees of freedom, where the t quantile has the
// closed form (2p - 1) / sqrt(2 p (1 - p))), with a repeated x for the lack-of-fit test.
TEST(SimpleLinearRegression, MatchesTheClosedFormsOfTheStraightLine) {
    const std::vector<double> x = {1, 2, 2, 4};
    const std::vector<double> y = {1.5, 2.0, 3.0, 4.5};
    const SimpleRegression r = simpleLinearRegression(x, y, true, 95);
    ASSERT_TRUE(r.status.ok()) << r.status.message;
    const double n = 4, mx = 2.25, my = 2.75;
    double sxx = 0, sxy = 0;
    for (int i = 0; i < 4; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // Sxy and Sxx are both 4.75, so the slope is 1 and the intercept 0.5. The residuals are 0,
    // -0.5, 0.5 and 0, which gives an error sum of squares of 0.5 and s = 0.5.
    const double slope = sxy / sxx, intercept = my - slope * mx;
    double sse = 0;
    for (int i = 0; i < 4; ++i) sse += std::pow(y[i] - intercept - slope * x[i], 2);
    const double s = std::sqrt(sse / 2);
    // A two-sided interval of 95 percent leaves 2.5 percent on each side, hence the quantile at
    // 0.975, which is about 4.303 for two degrees of freedom.
    const double p = 0.975;
    const double tq = (2 * p - 1) / std::sqrt(2 * p * (1 - p));
    ASSERT_EQ(r.coefficients.size(), 2u);
    EXPECT_NEAR(r.coefficients[0].estimate, intercept, 1e-13);
    EXPECT_NEAR(r.coefficients[1].estimate, slope, 1e-13);
    EXPECT_NEAR(r.coefficients[1].standardError, s / std::sqrt(sxx), 1e-12);
    EXPECT_NEAR(r.coefficients[0].standardError, s * std::sqrt(1 / n + mx * mx / sxx), 1e-12);
    EXPECT_NEAR(r.coefficients[1].upperLimit - slope, tq * s / std::sqrt(sxx), 1e-9);
    // With two degrees of freedom the two-sided t tail has the closed form 1 - |t| / sqrt(2 +
    // t^2).
    EXPECT_NEAR(r.coefficients[1].pValue,
                1 - std::abs(r.coefficients[1].t) / std::sqrt(2 + r.coefficients[1].t * r.coefficients[1].t), 1e-12);
    ASSERT_EQ(r.cases.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The leverage grows with the distance of x from the mean. It sets the width of the limits
        // below: sqrt(h) for the mean response, sqrt(1 + h) for a new observation, which adds its
        // own scatter.
        const double h = 1 / n + (x[i] - mx) * (x[i] - mx) / sxx;
        const double fitted = intercept + slope * x[i];
        EXPECT_NEAR(r.cases[i].leverage, h, 1e-12);
        EXPECT_NEAR(r.cases[i].predicted, fitted, 1e-12);
        EXPECT_NEAR(r.cases[i].residual, y[i] - fitted, 1e-12);
        EXPECT_NEAR(r.cases[i].standardizedResidual, (y[i] - fitted) / (s * std::sqrt(1 - h)), 1e-10);
        EXPECT_NEAR(r.cases[i].upperMean - fitted, tq * s * std::sqrt(h), 1e-9);
        EXPECT_NEAR(fitted - r.cases[i].lowerPrediction, tq * s * std::sqrt(1 + h), 1e-9);
    }
    // Pure error from the two observations at x = 2; one degree of freedom each.
    EXPECT_EQ(r.lackOfFit.pureErrorDf, 1);
    EXPECT_NEAR(r.lackOfFit.pureErrorSs, 0.5, 1e-13);
    EXPECT_EQ(r.lackOfFit.lackOfFitDf, 1);
    EXPECT_NEAR(r.lackOfFit.lackOfFitSs, sse - 0.5, 1e-12);
    EXPECT_NEAR(r.lackOfFit.f, (sse - 0.5) / 0.5, 1e-10);
}

TEST(SimpleLinearRegression, MissingRowsAndBadInput) {
    const std::vector<double> x = {1, 2, kNaN, 3, 4};
    const std::vector<double> y = {3, 5.1, 1, 6.9, 9};
    const SimpleRegression r = simpleLinearRegression(x, y, true, 90);
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(r.missingRows, 1);
    // A row left out of the fit keeps its place in the cases, filled with NaN, so case i still
    // belongs to observation i.
    EXPECT_TRUE(std::isnan(r.cases[2].predicted));
    EXPECT_TRUE(std::isnan(r.lackOfFit.f));  // no repeated x
    // A level of 100 percent would need an infinite t quantile.
    EXPECT_EQ(simpleLinearRegression(x, y, true, 100).status.condition, Condition::InvalidArgument);
    EXPECT_EQ(simpleLinearRegression({}, y, true, 95).status.condition, Condition::InvalidArgument);
}

}  // namespace
}  // namespace platform::numerics
