#pragma once

#include "platform/numerics/MatrixView.h"
#include "platform/numerics/Status.h"

#include <array>
#include <span>
#include <vector>

namespace platform::numerics {

// The singularity tolerance the mix engine uses: 100 times the single-precision epsilon.
inline constexpr double kSinglePrecisionDependenceTolerance = 100.0 * 1.1920928955078125e-07;

struct RegressionRequest {
    bool intercept = true;
    std::vector<int> independentColumns;  // 0-based columns of the data matrix, in model order
    std::vector<int> dependentColumns;    // 0-based columns of the responses
    // A column whose part not explained by the columns before it (intercept first), as a
    // fraction of its own sum of squares (about its mean when there is an intercept), is at
    // most this counts as linearly dependent. Must lie in [0, 1).
    double tolerance = kSinglePrecisionDependenceTolerance;
};

struct RegressionFit {
    Status status;
    int coefficientCount = 0;  // intercept (when present) + independent columns
    int responseCount = 0;
    // coefficientCount x responseCount, column by column; row 0 is the intercept when present.
    // A linearly dependent column has coefficient 0 for every response.
    std::vector<double> coefficients;
    // coefficientCount x coefficientCount upper triangular factor, column by column, with
    // R^T R = X^T X over the independent columns; a dependent column has a zero row and column.
    std::vector<double> r;
    std::vector<bool> linearlyDependent;  // per coefficient row
    int rank = 0;
    double errorDegreesOfFreedom = 0.0;  // rows used - rank
    // responseCount x responseCount error sums of squares and cross products.
    std::vector<double> errorCrossProducts;
    int missingRows = 0;         // rows left out because a used column held NaN
    std::vector<double> minima;  // per independent column, over the rows used
    std::vector<double> maxima;

    double coefficient(int row, int response) const {
        return coefficients[static_cast<std::size_t>(response) * static_cast<std::size_t>(coefficientCount) +
                            static_cast<std::size_t>(row)];
    }
    double rAt(int i, int j) const {
        return r[static_cast<std::size_t>(j) * static_cast<std::size_t>(coefficientCount) +
                 static_cast<std::size_t>(i)];
    }
};

// Multivariate linear least squares of several responses on the same regressors, by Givens
// rotations in double precision. Columns are tested for linear dependence one by one in the
// given order, without pivoting. Stands in for RGIVN (all data in one call, no frequencies
// or weights). Conditions: InvalidArgument (bad sizes, column indices or tolerance),
// NoValidData (every row holds a missing value).
RegressionFit regressionFit(const MatrixView& data, const RegressionRequest& request);

// Indices of the analysis-of-variance table.
enum AnalysisOfVariance {
    kAovRegressionDf = 0,
    kAovErrorDf,
    kAovTotalDf,
    kAovRegressionSs,
    kAovErrorSs,
    kAovTotalSs,
    kAovRegressionMs,
    kAovErrorMs,
    kAovF,
    kAovPValue,
    kAovRSquaredPercent,
    kAovAdjustedRSquaredPercent,
    kAovStandardDeviation,
    kAovResponseMean,
    kAovCoefficientOfVariationPercent,
    kAovSize
};

struct RegressionStatistics {
    Status status;
    std::array<double, kAovSize> analysisOfVariance{};
    // Effects x 4, column by column: degrees of freedom, sequential sum of squares, F, p-value.
    std::vector<double> sequential;
    // Coefficients x 5, column by column: estimate, standard error, t, two-sided p-value,
    // variance inflation factor.
    std::vector<double> coefficientTable;
    // Coefficients x coefficients covariance of the estimates.
    std::vector<double> covariance;
};

// Inference on the coefficients of one response of a fit: the analysis of variance, the
// sequential sums of squares of each effect, the coefficient table and the covariance.
// Stands in for RSTAT. effectBoundaries holds effects + 1 ascending row numbers (0-based):
// effect e covers rows [b[e], b[e + 1]); empty means one effect per coefficient. With an
// intercept, row 0 is the intercept and effect rows may include it. Statistics that are
// undefined (a dependent coefficient, an effect without degrees of freedom, the intercept's
// variance inflation) are NaN. Conditions: InvalidArgument (sizes, boundaries, negative error
// sum of squares or degrees of freedom); NoErrorDegreesOfFreedom (errorDf = 0: the sums of
// squares and estimates are filled, the rest is NaN).
RegressionStatistics regressionStatistics(bool intercept, std::span<const int> effectBoundaries,
                                          std::span<const double> coefficients, std::span<const double> r,
                                          double errorDegreesOfFreedom, double errorSumOfSquares);

struct CoefficientInference {
    double estimate = 0.0;
    double standardError = 0.0;
    double t = 0.0;
    double pValue = 0.0;
    double lowerLimit = 0.0;  // confidence interval at the requested level
    double upperLimit = 0.0;
};

struct LackOfFit {
    double lackOfFitDf = 0.0;
    double lackOfFitSs = 0.0;
    double pureErrorDf = 0.0;
    double pureErrorSs = 0.0;
    double f = 0.0;       // NaN when either degrees of freedom is 0
    double pValue = 0.0;  // NaN likewise
};

struct CaseStatistics {
    double observed = 0.0;
    double predicted = 0.0;
    double residual = 0.0;
    double standardizedResidual = 0.0;  // residual / (s sqrt(1 - leverage))
    double leverage = 0.0;
    double lowerMean = 0.0;  // confidence interval of the mean response
    double upperMean = 0.0;
    double lowerPrediction = 0.0;  // prediction interval of a new observation
    double upperPrediction = 0.0;
};

struct SimpleRegression {
    Status status;
    std::array<double, kAovSize> analysisOfVariance{};
    std::vector<CoefficientInference> coefficients;  // intercept (when present), then slope
    std::vector<double> covariance;                  // coefficients x coefficients
    LackOfFit lackOfFit;                             // from repeated x values
    std::vector<CaseStatistics> cases;               // one per row; NaN for a row with a missing value
    int missingRows = 0;
};

// Simple linear regression of y on x with its analysis: the same fit and statistics as
// regressionFit and regressionStatistics, plus confidence limits at confidencePercent
// (0 < c < 100), a lack-of-fit test and case statistics. Stands in for DRONE.
// Conditions as regressionFit and regressionStatistics; InvalidArgument also for a
// confidence level outside (0, 100) or y shorter than x.
SimpleRegression simpleLinearRegression(std::span<const double> x, std::span<const double> y, bool intercept,
                                        double confidencePercent);

}  // namespace platform::numerics
