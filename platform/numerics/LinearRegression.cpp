/*
 * Fits linear models by least squares and derives the usual inference from the fit. regressionFit
 * folds the data row by row into a triangular matrix, drops dependent columns and solves for the
 * coefficients. regressionStatistics needs only the coefficients, R and the error terms, not the
 * data, and turns them into the analysis of variance, effect tests, covariance and coefficient
 * table. simpleLinearRegression chains the two for one x and one y, then returns to the data for
 * case statistics and lack of fit. Dependence travels between the steps as a zero diagonal in R,
 * and undefined results travel as NaN.
 */
#include "platform/numerics/LinearRegression.h"

#include "platform/numerics/Distributions.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace platform::numerics {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A column reproduced by the columns before it to within this fraction of its own norm is
// dependent whatever its spread (a constant column in a model with an intercept).
constexpr double kRoundingFloor = 100.0 * std::numeric_limits<double>::epsilon();

// Runs before anything is allocated or indexed, so the fit can use the shape and column numbers
// unchecked. Zero rows pass here and end as NoValidData in the fit. Repeated independent columns
// also pass; the later copy is then found to be dependent.
Status validateRequest(const MatrixView& data, const RegressionRequest& request) {
    if (data.rows < 0 || data.columns < 1 || data.leadingDimension < std::max(data.rows, 1))
        return Status::invalidArgument("the data matrix has an impossible shape");
    if (!data.fitsStorage()) return Status::invalidArgument("the data matrix is shorter than its shape");
    if (request.dependentColumns.empty()) return Status::invalidArgument("no dependent column");
    if (request.independentColumns.empty() && !request.intercept)
        return Status::invalidArgument("the model has no coefficient");
    auto inRange = [&](int c) { return c >= 0 && c < data.columns; };
    if (!std::all_of(request.independentColumns.begin(), request.independentColumns.end(), inRange) ||
        !std::all_of(request.dependentColumns.begin(), request.dependentColumns.end(), inRange))
        return Status::invalidArgument("a column index lies outside the data matrix");
    // Written as a negated range so that a NaN tolerance is refused too.
    if (!(request.tolerance >= 0.0 && request.tolerance < 1.0))
        return Status::invalidArgument("the tolerance must lie in [0, 1)");
    return Status::success();
}

// Rotates row b into row a so that w(b, c) becomes 0, over columns c and beyond.
void rotate(MatrixXd& w, Index a, Index b, Index c) {
    const double x = w(a, c);
    const double y = w(b, c);
    // Also avoids 0 / 0 below when both entries are zero.
    if (y == 0.0) return;
    const double h = std::hypot(x, y);
    const double cs = x / h;
    const double sn = y / h;
    for (Index k = c; k < w.cols(); ++k) {
        const double u = w(a, k);
        const double v = w(b, k);
        w(a, k) = cs * u + sn * v;
        w(b, k) = -sn * u + cs * v;
    }
    // Set exactly, since the rotation may leave a rounding remainder.
    w(b, c) = 0.0;
}

// Adds one observation row v to the upper triangular w by Givens rotations.
void addRow(MatrixXd& w, VectorXd v) {
    const Index q = w.cols();
    for (Index c = 0; c < q; ++c) {
        // Skipping a zero also keeps h from being 0 while the diagonal is still empty.
        if (v[c] == 0.0) continue;
        const double h = std::hypot(w(c, c), v[c]);
        const double cs = w(c, c) / h;
        const double sn = v[c] / h;
        for (Index k = c; k < q; ++k) {
            const double u = w(c, k);
            const double t = v[k];
            w(c, k) = cs * u + sn * t;
            v[k] = -sn * u + cs * t;
        }
        v[c] = 0.0;
    }
}

// (R^T R)^-1 over the rows of R with a non-zero diagonal; zero rows and columns elsewhere.
MatrixXd gramInverse(const MatrixXd& rm, const std::vector<Index>& accepted) {
    const auto na = static_cast<Index>(accepted.size());
    MatrixXd ra(na, na);
    for (Index i = 0; i < na; ++i)
        for (Index j = 0; j < na; ++j)
            ra(i, j) = rm(accepted[static_cast<std::size_t>(i)], accepted[static_cast<std::size_t>(j)]);
    const MatrixXd rinv = ra.triangularView<Eigen::Upper>().solve(MatrixXd::Identity(na, na));
    const MatrixXd inner = rinv * rinv.transpose();
    MatrixXd full = MatrixXd::Zero(rm.rows(), rm.cols());
    for (Index i = 0; i < na; ++i)
        for (Index j = 0; j < na; ++j)
            full(accepted[static_cast<std::size_t>(i)], accepted[static_cast<std::size_t>(j)]) = inner(i, j);
    return full;
}

// Lists the independent coefficients in rising order, so the first entry tells whether the
// intercept is among them.
std::vector<Index> nonZeroDiagonal(const MatrixXd& rm) {
    std::vector<Index> accepted;
    for (Index i = 0; i < rm.rows(); ++i)
        if (rm(i, i) != 0.0) accepted.push_back(i);
    return accepted;
}

// An infinite F arises when the error mean square is 0 and the tested one is not, hence p = 0. A
// NaN F, or degrees of freedom that are not positive, leaves p undefined.
double pValueF(double f, double df1, double df2) {
    if (std::isnan(f) || !(df1 > 0.0) || !(df2 > 0.0)) return kNaN;
    if (std::isinf(f)) return 0.0;
    return fisherFUpperTail(f, df1, df2);
}

// Doubles the upper tail of |t|, which holds because the t distribution is symmetric about 0.
double pValueTwoSidedT(double t, double df) {
    if (std::isnan(t) || !(df > 0.0)) return kNaN;
    if (std::isinf(t)) return 0.0;
    return 2.0 * studentTUpperTail(std::abs(t), df);
}

}  // namespace

// Works in four stages: choose the complete rows, reduce them to a triangle of order p +
// responses, test the model columns for dependence, then back-substitute and collect the error
// terms. The responses sit to the right of the model columns, so each rotation transforms them
// along with the model and no separate right-hand side is needed.
RegressionFit regressionFit(const MatrixView& data, const RegressionRequest& request) {
    RegressionFit fit;
    fit.status = validateRequest(data, request);
    if (!fit.status.ok()) return fit;

    const int offset = request.intercept ? 1 : 0;
    const auto nind = static_cast<int>(request.independentColumns.size());
    const int p = offset + nind;
    const auto ndep = static_cast<int>(request.dependentColumns.size());
    fit.coefficientCount = p;
    fit.responseCount = ndep;
    fit.coefficients.assign(static_cast<std::size_t>(p * ndep), 0.0);
    fit.r.assign(static_cast<std::size_t>(p * p), 0.0);
    fit.linearlyDependent.assign(static_cast<std::size_t>(p), false);
    fit.errorCrossProducts.assign(static_cast<std::size_t>(ndep * ndep), 0.0);
    // These stay NaN if the fit stops before the ranges are computed.
    fit.minima.assign(static_cast<std::size_t>(nind), kNaN);
    fit.maxima.assign(static_cast<std::size_t>(nind), kNaN);

    // The model columns of a row: intercept, independent columns, then the responses.
    std::vector<int> used;
    for (int c : request.independentColumns) used.push_back(c);
    for (int c : request.dependentColumns) used.push_back(c);
    const int q = p + ndep;
    std::vector<int> rows;
    // A row is dropped as a whole if any used column is NaN, so all responses share the same rows;
    // a NaN in an unused column does no harm. The scan goes on after a NaN, so an infinity in the
    // same row is still refused.
    for (int i = 0; i < data.rows; ++i) {
        bool missing = false;
        for (int c : used) {
            const double v = data(i, c);
            if (std::isnan(v)) missing = true;
            else if (std::isinf(v)) {
                fit.status = Status::invalidArgument("the data matrix holds an infinite value");
                return fit;
            }
        }
        if (missing) ++fit.missingRows;
        else rows.push_back(i);
    }
    if (rows.empty()) {
        fit.status = Status::failure(Condition::NoValidData, Severity::Fatal, "every row holds a missing value");
        return fit;
    }
    const auto n = static_cast<double>(rows.size());

    // The triangle has a fixed order q, so its size does not grow with the number of rows.
    MatrixXd w = MatrixXd::Zero(q, q);
    for (int i : rows) {
        VectorXd v(q);
        if (request.intercept) v[0] = 1.0;
        for (int k = 0; k < static_cast<int>(used.size()); ++k)
            v[offset + k] = data(i, used[static_cast<std::size_t>(k)]);
        addRow(w, v);
    }

    // Spread of each model column: about its mean with an intercept, about 0 without.
    std::vector<double> spread(static_cast<std::size_t>(p), n);
    // The starting value n is right for the intercept column of ones; the loop below overwrites
    // the entries of the independent columns.
    std::vector<double> squaredNorm(static_cast<std::size_t>(p), n);
    for (int k = 0; k < nind; ++k) {
        const int c = request.independentColumns[static_cast<std::size_t>(k)];
        double sum = 0.0, lo = data(rows.front(), c), hi = lo;
        for (int i : rows) {
            sum += data(i, c);
            lo = std::min(lo, data(i, c));
            hi = std::max(hi, data(i, c));
        }
        const double mean = request.intercept ? sum / n : 0.0;
        double ss = 0.0, sq = 0.0;
        for (int i : rows) {
            // The squares are taken about the mean found in the first pass, which loses less
            // precision than subtracting n * mean^2 from the raw sum of squares.
            ss += (data(i, c) - mean) * (data(i, c) - mean);
            sq += data(i, c) * data(i, c);
        }
        spread[static_cast<std::size_t>(offset + k)] = ss;
        squaredNorm[static_cast<std::size_t>(offset + k)] = sq;
        fit.minima[static_cast<std::size_t>(k)] = lo;
        fit.maxima[static_cast<std::size_t>(k)] = hi;
    }

    // Column by column in model order: fold the rows of earlier dependent columns into row j,
    // then test what remains of column j.
    std::vector<Index> dependentRows;
    // Leaving out a dependent column d frees row d, whose entries in later columns still belong to
    // the fit. Folding row d into row j first makes w(j, j)^2 the whole part of column j that the
    // accepted columns before it do not explain. The order matters: a later column is judged only
    // against those already accepted, so of two equal columns the first is kept.
    for (Index j = 0; j < p; ++j) {
        for (Index d : dependentRows) rotate(w, j, d, j);
        const double residual = w(j, j) * w(j, j);
        const auto js = static_cast<std::size_t>(j);
        // Both sides are squared lengths, hence the squared floor. The comparisons include
        // equality, so an all-zero column is dependent even at tolerance 0. An accepted column
        // therefore has a diagonal above 0, which the division in the back substitution relies on.
        const bool dependent =
            residual <= request.tolerance * spread[js] || residual <= kRoundingFloor * kRoundingFloor * squaredNorm[js];
        if (dependent) {
            fit.linearlyDependent[js] = true;
            dependentRows.push_back(j);
        } else {
            ++fit.rank;
        }
    }
    fit.errorDegreesOfFreedom = n - fit.rank;

    // Rows and columns of dependent coefficients stay zero in fit.r; regressionStatistics
    // recognises them by that zero diagonal.
    for (Index j = 0; j < p; ++j) {
        if (fit.linearlyDependent[static_cast<std::size_t>(j)]) continue;
        for (Index k = j; k < p; ++k)
            if (!fit.linearlyDependent[static_cast<std::size_t>(k)])
                fit.r[static_cast<std::size_t>(k * p + j)] = w(j, k);
    }
    for (int a = 0; a < ndep; ++a) {
        // Back substitution from the last coefficient up. Dependent coefficients keep their
        // initial 0, which amounts to fitting the model without them.
        for (Index j = p - 1; j >= 0; --j) {
            if (fit.linearlyDependent[static_cast<std::size_t>(j)]) continue;
            double s = w(j, p + a);
            for (Index k = j + 1; k < p; ++k)
                s -= fit.rAt(static_cast<int>(j), static_cast<int>(k)) * fit.coefficient(static_cast<int>(k), a);
            fit.coefficients[static_cast<std::size_t>(a * p + j)] = s / w(j, j);
        }
    }
    // What the independent rows do not explain: the rows below them and the folded rows.
    std::vector<Index> errorRows = dependentRows;
    // Rows p and beyond hold only response entries, since the model columns were rotated out of
    // them.
    for (Index i = p; i < q; ++i) errorRows.push_back(i);
    for (int a = 0; a < ndep; ++a)
        for (int b = 0; b < ndep; ++b) {
            double s = 0.0;
            // Summing products over these rows gives the residual cross products without computing
            // a single residual; the diagonal holds the error sum of squares of each response.
            for (Index i : errorRows) s += w(i, p + a) * w(i, p + b);
            fit.errorCrossProducts[static_cast<std::size_t>(b * ndep + a)] = s;
        }
    return fit;
}

// Rebuilds the sums of squares from R times the coefficients, so R and the coefficients must come
// from the same fit. Without error degrees of freedom it returns a warning and goes on: the sums
// of squares remain valid, while whatever needs the error mean square becomes NaN.
RegressionStatistics regressionStatistics(bool intercept, std::span<const int> effectBoundaries,
                                          std::span<const double> coefficients, std::span<const double> r,
                                          double errorDegreesOfFreedom, double errorSumOfSquares) {
    RegressionStatistics stats;
    const auto p = static_cast<Index>(coefficients.size());
    if (p == 0 || r.size() != static_cast<std::size_t>(p * p)) {
        stats.status = Status::invalidArgument("the coefficients and the R matrix do not match");
        return stats;
    }
    // Effect e covers the coefficients from bounds[e] up to but not including bounds[e + 1]. With
    // {1, 2, 4} the first effect is coefficient 1, the second is coefficients 2 and 3, and the
    // intercept at 0 is left out. No boundaries at all makes each coefficient its own effect.
    std::vector<int> bounds(effectBoundaries.begin(), effectBoundaries.end());
    if (bounds.empty())
        for (int i = 0; i <= p; ++i) bounds.push_back(i);
    if (bounds.size() < 2 || bounds.front() < 0 || bounds.back() > p || !std::is_sorted(bounds.begin(), bounds.end()) ||
        std::adjacent_find(bounds.begin(), bounds.end()) != bounds.end()) {
        stats.status = Status::invalidArgument("the effect boundaries must rise strictly within the coefficients");
        return stats;
    }
    // The negated comparisons refuse NaN as well as negative values.
    if (!(errorDegreesOfFreedom >= 0.0) || !(errorSumOfSquares >= 0.0)) {
        stats.status = Status::invalidArgument("negative error degrees of freedom or sum of squares");
        return stats;
    }
    const MatrixXd rm = Eigen::Map<const MatrixXd>(r.data(), p, p).triangularView<Eigen::Upper>();
    const VectorXd b = Eigen::Map<const VectorXd>(coefficients.data(), p);
    const std::vector<Index> accepted = nonZeroDiagonal(rm);
    // The code below takes z[0] and rm(0, 0) as the intercept's, which holds only if row 0 was
    // accepted.
    if (intercept && (accepted.empty() || accepted.front() != 0)) {
        stats.status = Status::invalidArgument("the intercept row of R is zero");
        return stats;
    }
    const double dfe = errorDegreesOfFreedom;
    const double sse = errorSumOfSquares;
    const double mse = dfe > 0.0 ? sse / dfe : kNaN;
    if (!(dfe > 0.0))
        stats.status = Status::failure(Condition::NoErrorDegreesOfFreedom, Severity::Warning,
                                       "no degrees of freedom are left for error");

    const VectorXd z = rm * b;  // sequential components of the fitted values
    const auto rank = static_cast<double>(accepted.size());
    auto& aov = stats.analysisOfVariance;
    const double dfr = intercept ? rank - 1.0 : rank;
    // The squares of z add up to the sum of squares of the fitted values about 0. With an
    // intercept, z[0]^2 is the share of the mean and is removed.
    const double ssr = intercept ? z.squaredNorm() - z[0] * z[0] : z.squaredNorm();
    const double sst = ssr + sse;
    const double dft = dfr + dfe;
    aov[kAovRegressionDf] = dfr;
    aov[kAovErrorDf] = dfe;
    aov[kAovTotalDf] = dft;
    aov[kAovRegressionSs] = ssr;
    aov[kAovErrorSs] = sse;
    aov[kAovTotalSs] = sst;
    aov[kAovRegressionMs] = dfr > 0.0 ? ssr / dfr : kNaN;
    aov[kAovErrorMs] = mse;
    aov[kAovF] = aov[kAovRegressionMs] / mse;
    aov[kAovPValue] = pValueF(aov[kAovF], dfr, dfe);
    aov[kAovRSquaredPercent] = sst > 0.0 ? 100.0 * ssr / sst : kNaN;
    aov[kAovAdjustedRSquaredPercent] = sst > 0.0 && dft > 0.0 ? 100.0 * (1.0 - mse / (sst / dft)) : kNaN;
    aov[kAovStandardDeviation] = std::sqrt(mse);
    // For a column of ones, rm(0, 0) = sqrt(n) and z[0] = sqrt(n) * mean. Four rows with mean 5
    // give 10 / 2 = 5.
    aov[kAovResponseMean] = intercept ? z[0] / rm(0, 0) : kNaN;
    aov[kAovCoefficientOfVariationPercent] = 100.0 * aov[kAovStandardDeviation] / aov[kAovResponseMean];

    const auto effects = static_cast<Index>(bounds.size() - 1);
    stats.sequential.assign(static_cast<std::size_t>(effects * 4), 0.0);
    // The table is stored column by column: degrees of freedom, sum of squares, F, p-value. Each
    // effect is credited with what it adds to those before it, so the values depend on the model
    // order. An effect made up only of dependent coefficients gets 0 degrees of freedom and a NaN
    // F.
    for (Index e = 0; e < effects; ++e) {
        double df = 0.0, ss = 0.0;
        for (int i = bounds[static_cast<std::size_t>(e)]; i < bounds[static_cast<std::size_t>(e + 1)]; ++i) {
            if (rm(i, i) == 0.0) continue;
            df += 1.0;
            ss += z[i] * z[i];
        }
        const double f = df > 0.0 ? (ss / df) / mse : kNaN;
        stats.sequential[static_cast<std::size_t>(e)] = df;
        stats.sequential[static_cast<std::size_t>(effects + e)] = ss;
        stats.sequential[static_cast<std::size_t>(2 * effects + e)] = f;
        stats.sequential[static_cast<std::size_t>(3 * effects + e)] = pValueF(f, df, dfe);
    }

    // Covariance: MSE (R^T R)^-1 over the independent rows.
    const MatrixXd xtxInverse = gramInverse(rm, accepted);
    stats.covariance.assign(static_cast<std::size_t>(p * p), 0.0);
    for (Index i : accepted)
        for (Index j : accepted) stats.covariance[static_cast<std::size_t>(j * p + i)] = mse * xtxInverse(i, j);

    // The columns are estimate, standard error, t, p-value and variance inflation. For dependent
    // coefficients only the estimate is filled and the rest stays NaN, whereas their covariance
    // entries are 0.
    stats.coefficientTable.assign(static_cast<std::size_t>(p * 5), kNaN);
    auto cell = [&](Index row, int column) -> double& {
        return stats.coefficientTable[static_cast<std::size_t>(column * p + row)];
    };
    for (Index i = 0; i < p; ++i) cell(i, 0) = b[i];
    for (Index i : accepted) {
        const double se = std::sqrt(mse * xtxInverse(i, i));
        cell(i, 1) = se;
        cell(i, 2) = b[i] / se;
        cell(i, 3) = pValueTwoSidedT(cell(i, 2), dfe);
        if (intercept && i == 0) continue;
        // Spread of the column: its squared norm, less the part along the intercept row.
        double spread = 0.0;
        for (Index k = intercept ? 1 : 0; k <= i; ++k) spread += rm(k, i) * rm(k, i);
        // Variance inflation: 1 for a column uncorrelated with the others. Two centred columns of
        // unit length with correlation 0.6 have R entries 1, 0.6 and 0.8; for the second, the
        // inverse is 1 / 0.64 and the spread 0.36 + 0.64 = 1, giving 1.5625.
        cell(i, 4) = xtxInverse(i, i) * spread;
    }
    return stats;
}

// Entries of y beyond the length of x are ignored. Rows with a NaN are left out of the fit but
// keep their place among the cases.
SimpleRegression simpleLinearRegression(std::span<const double> x, std::span<const double> y, bool intercept,
                                        double confidencePercent) {
    SimpleRegression result;
    if (x.empty() || y.size() < x.size()) {
        result.status = Status::invalidArgument("no observations, or fewer y values than x values");
        return result;
    }
    if (!(confidencePercent > 0.0 && confidencePercent < 100.0)) {
        result.status = Status::invalidArgument("the confidence level must lie strictly between 0 and 100");
        return result;
    }
    const auto n = static_cast<int>(x.size());
    // Column 0 is x and column 1 is y, stored one after the other as the request below expects.
    std::vector<double> matrix(x.begin(), x.end());
    matrix.insert(matrix.end(), y.begin(), y.begin() + n);
    RegressionRequest request;
    request.intercept = intercept;
    request.independentColumns = {0};
    request.dependentColumns = {1};
    request.tolerance = 100.0 * std::numeric_limits<double>::epsilon();
    const RegressionFit fit = regressionFit(MatrixView{matrix, n, 2, n}, request);
    result.missingRows = fit.missingRows;
    if (!fit.status.ok()) {
        result.status = fit.status;
        return result;
    }
    const RegressionStatistics stats = regressionStatistics(intercept, {}, fit.coefficients, fit.r,
                                                            fit.errorDegreesOfFreedom, fit.errorCrossProducts[0]);
    result.status = stats.status;
    // A lack of error degrees of freedom is only a warning, so the estimates and sums of squares
    // are still delivered.
    if (stats.status.condition == Condition::InvalidArgument) return result;
    result.analysisOfVariance = stats.analysisOfVariance;
    result.covariance = stats.covariance;

    const int p = fit.coefficientCount;
    const double dfe = fit.errorDegreesOfFreedom;
    const double s = stats.analysisOfVariance[kAovStandardDeviation];
    // Splits the remaining probability over both tails: 95 percent gives the quantile at 0.975.
    // The NaN makes all limits undefined when no error degrees of freedom are left.
    const double tq = dfe > 0.0 ? studentTQuantile(0.5 + confidencePercent / 200.0, dfe) : kNaN;
    for (int i = 0; i < p; ++i) {
        CoefficientInference c;
        c.estimate = stats.coefficientTable[static_cast<std::size_t>(i)];
        c.standardError = stats.coefficientTable[static_cast<std::size_t>(p + i)];
        c.t = stats.coefficientTable[static_cast<std::size_t>(2 * p + i)];
        c.pValue = stats.coefficientTable[static_cast<std::size_t>(3 * p + i)];
        c.lowerLimit = c.estimate - tq * c.standardError;
        c.upperLimit = c.estimate + tq * c.standardError;
        result.coefficients.push_back(c);
    }

    // Leverage h = v^T (X^T X)^-1 v with v = (1, x) or (x).
    const MatrixXd rm = Eigen::Map<const MatrixXd>(fit.r.data(), p, p);
    const MatrixXd xtxInv = gramInverse(rm, nonZeroDiagonal(rm));
    for (int i = 0; i < n; ++i) {
        CaseStatistics cs;
        if (std::isnan(x[static_cast<std::size_t>(i)]) || std::isnan(y[static_cast<std::size_t>(i)])) {
            // A placeholder keeps cases[i] in step with x[i].
            cs = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
            result.cases.push_back(cs);
            continue;
        }
        VectorXd v(p);
        if (intercept) v[0] = 1.0;
        // The last position is x in both models: index 1 after an intercept, index 0 without one.
        v[p - 1] = x[static_cast<std::size_t>(i)];
        cs.observed = y[static_cast<std::size_t>(i)];
        cs.predicted = v.dot(Eigen::Map<const VectorXd>(fit.coefficients.data(), p));
        cs.residual = cs.observed - cs.predicted;
        // With x = 0, 1, 2, 3 and an intercept, the case x = 3 has leverage 1/4 + 1.5^2 / 5 = 0.7.
        cs.leverage = v.dot(xtxInv * v);
        cs.standardizedResidual = cs.residual / (s * std::sqrt(1.0 - cs.leverage));
        const double meanHalfWidth = tq * s * std::sqrt(cs.leverage);
        // The added 1 is the variance of a new observation itself, so these limits are wider than
        // those for the mean.
        const double predictionHalfWidth = tq * s * std::sqrt(1.0 + cs.leverage);
        cs.lowerMean = cs.predicted - meanHalfWidth;
        cs.upperMean = cs.predicted + meanHalfWidth;
        cs.lowerPrediction = cs.predicted - predictionHalfWidth;
        cs.upperPrediction = cs.predicted + predictionHalfWidth;
        result.cases.push_back(cs);
    }

    // Lack of fit: the error sum of squares split into pure error (within groups of equal x)
    // and lack of fit.
    std::map<double, std::vector<double>> groups;
    // Groups form by exact equality of x. NaN must stay out, as it would break the ordering the
    // map relies on.
    for (int i = 0; i < n; ++i)
        if (!std::isnan(x[static_cast<std::size_t>(i)]) && !std::isnan(y[static_cast<std::size_t>(i)]))
            groups[x[static_cast<std::size_t>(i)]].push_back(y[static_cast<std::size_t>(i)]);
    double pureSs = 0.0, pureDf = 0.0;
    for (const auto& [value, ys] : groups) {
        double mean = 0.0;
        for (double v : ys) mean += v;
        mean /= static_cast<double>(ys.size());
        for (double v : ys) pureSs += (v - mean) * (v - mean);
        // A group with a single y adds nothing to either sum.
        pureDf += static_cast<double>(ys.size()) - 1.0;
    }
    LackOfFit& lof = result.lackOfFit;
    lof.pureErrorDf = pureDf;
    lof.pureErrorSs = pureSs;
    // Equals the number of distinct x values less the rank. Six cases at three x values with an
    // intercept and slope leave 4 error degrees of freedom, 3 of them pure error and 1 lack of
    // fit.
    lof.lackOfFitDf = dfe - pureDf;
    // Rounding can push the difference slightly below 0 when the line passes through the group
    // means.
    lof.lackOfFitSs = std::max(0.0, stats.analysisOfVariance[kAovErrorSs] - pureSs);
    const bool testable = lof.lackOfFitDf > 0.0 && pureDf > 0.0;
    lof.f = testable ? (lof.lackOfFitSs / lof.lackOfFitDf) / (pureSs / pureDf) : kNaN;
    lof.pValue = testable ? pValueF(lof.f, lof.lackOfFitDf, pureDf) : kNaN;
    return result;
}

}  // namespace platform::numerics
