/*
 * Fits a polynomial by Householder QR on powers of a centred and scaled abscissa, then converts
 * the coefficients back to powers of the raw x. Missing points are dropped first, and the degree
 * is then lowered in steps: by the count of distinct x values, by the rank of R, by constant
 * ordinates and by an exact fit at a lower degree. Because the columns stay in ascending order,
 * one factorization serves whichever lower degree is settled on. The statistics are computed last,
 * from the fitted values at that degree.
 */
#include "platform/numerics/PolynomialFit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::numerics {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A column of the scaled basis whose part independent of the lower powers is below this
// fraction of its norm counts as dependent; a residual norm below this fraction of the data
// norm counts as an exact fit.
constexpr double kRelativeTolerance = 100.0 * kEpsilon;

// x and y stay parallel: entry i of both comes from the same input point, though not from the
// input's index i once a point has been dropped.
struct ValidPoints {
    std::vector<double> x;
    std::vector<double> y;
    int missing = 0;
    bool infinite = false;
};

ValidPoints collectValidPoints(std::span<const double> x, std::span<const double> y) {
    ValidPoints points;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The missing test comes first, so a point with NaN in x and infinity in y is counted as
        // missing and does not set the infinite flag.
        if (std::isnan(x[i]) || std::isnan(y[i])) {
            ++points.missing;
            continue;
        }
        if (std::isinf(x[i]) || std::isinf(y[i])) points.infinite = true;
        points.x.push_back(x[i]);
        points.y.push_back(y[i]);
    }
    return points;
}

// Takes a copy because sorting would break the pairing of x with y. Values must be free of NaN,
// which has no place in the sort order. Equality is exact, so nearly equal abscissae count as
// distinct and are left to the rank test.
int countDistinct(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

// Coefficients of sum_j a[j] * ((x - centre) / scale)^j in ascending powers of x (Horner's
// rule on polynomials).
std::vector<double> toRawPowers(const Eigen::VectorXd& a, double centre, double scale) {
    // Starts from the highest coefficient and repeatedly multiplies by offset + slope x, then adds
    // the next lower one. With a = {1, 2}, centre 3 and scale 2, poly goes from {2} to {-3, 1}
    // and, after adding 1, to {-2, 1}, that is x - 2.
    const int degree = static_cast<int>(a.size()) - 1;
    std::vector<double> poly{a[degree]};
    const double slope = 1.0 / scale;
    const double offset = -centre / scale;
    for (int j = degree - 1; j >= 0; --j) {
        std::vector<double> next(poly.size() + 1, 0.0);
        for (std::size_t k = 0; k < poly.size(); ++k) {
            next[k] += poly[k] * offset;
            next[k + 1] += poly[k] * slope;
        }
        next[0] += a[j];
        poly = std::move(next);
    }
    return poly;
}

// The degree passed in is the fitted one, not the requested one, so five points fitted by a line
// leave 5 - 1 - 1 = 3 error degrees of freedom. The points must be non-empty, since the means
// divide by n.
void fillStatistics(PolynomialFitStatistics& stats, const std::vector<double>& x, const std::vector<double>& y,
                    const Eigen::VectorXd& fitted, int degree) {
    const auto n = static_cast<double>(x.size());
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    stats.meanX = sx / n;
    stats.meanY = sy / n;
    double ssx = 0.0, sst = 0.0, ssr = 0.0, sse = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        ssx += (x[i] - stats.meanX) * (x[i] - stats.meanX);
        sst += (y[i] - stats.meanY) * (y[i] - stats.meanY);
        const auto fi = fitted[static_cast<Eigen::Index>(i)];
        ssr += (fi - stats.meanY) * (fi - stats.meanY);
        sse += (y[i] - fi) * (y[i] - fi);
    }
    stats.varianceX = x.size() > 1 ? ssx / (n - 1.0) : kNaN;
    stats.varianceY = x.size() > 1 ? sst / (n - 1.0) : kNaN;
    stats.rSquaredPercent = sst > 0.0 ? 100.0 * ssr / sst : kNaN;
    stats.regressionDegreesOfFreedom = degree;
    stats.regressionSumOfSquares = ssr;
    stats.errorDegreesOfFreedom = n - degree - 1.0;
    stats.errorSumOfSquares = sse;
}

}  // namespace

std::array<double, 10> PolynomialFitStatistics::asVector() const {
    return {meanX,
            meanY,
            varianceX,
            varianceY,
            rSquaredPercent,
            regressionDegreesOfFreedom,
            regressionSumOfSquares,
            errorDegreesOfFreedom,
            errorSumOfSquares,
            static_cast<double>(missingCount)};
}

PolynomialFit polynomialFit(std::span<const double> x, std::span<const double> y, int degree) {
    PolynomialFit fit;
    if (x.empty()) {
        fit.status = Status::invalidArgument("no data points");
        return fit;
    }
    if (y.size() < x.size()) {
        fit.status = Status::invalidArgument("fewer ordinates than abscissae");
        return fit;
    }
    if (degree < 0 || degree > kMaxPolynomialDegree) {
        fit.status = Status::invalidArgument("the degree must lie between 0 and 1024");
        return fit;
    }
    const auto width = static_cast<std::size_t>(degree) + 1;
    // Sized before the data checks below, so a failure from there on still returns degree + 1
    // zeros in both vectors.
    fit.coefficients.assign(width, 0.0);
    fit.sequentialSumsOfSquares.assign(width, 0.0);

    // Ordinates beyond the length of x are ignored.
    const ValidPoints points = collectValidPoints(x, y.first(x.size()));
    fit.statistics.missingCount = points.missing;
    if (points.infinite) {
        fit.status = Status::invalidArgument("x or y holds an infinite value");
        return fit;
    }
    if (points.x.empty()) {
        fit.status = Status::failure(Condition::NoValidData, Severity::Fatal, "every data point holds a missing value");
        return fit;
    }
    const int distinct = countDistinct(points.x);
    // Degree 0 passes with a single distinct x, because a constant needs no spread in the
    // abscissae.
    if (degree >= 1 && distinct == 1) {
        fit.status = Status::failure(Condition::AllXEqual, Severity::Fatal, "the x values are all equal");
        return fit;
    }

    // Scaled abscissa u in [-1, 1] and its Vandermonde matrix up to the degree the distinct
    // abscissae allow.
    const auto [minIt, maxIt] = std::minmax_element(points.x.begin(), points.x.end());
    // For x from 10 to 20 the centre is 15 and the scale 5, so u runs from -1 to 1 and its powers
    // stay bounded. With one distinct x the half range is 0, and scale 1 avoids dividing by it.
    const double centre = 0.5 * (*minIt + *maxIt);
    const double halfRange = 0.5 * (*maxIt - *minIt);
    const double scale = halfRange > 0.0 ? halfRange : 1.0;
    const auto n = static_cast<Eigen::Index>(points.x.size());
    // Through d distinct abscissae at most degree d - 1 is determined: x = {1, 1, 2} with degree 3
    // gives two columns, a line.
    const int columns = std::min(degree, distinct - 1) + 1;
    Eigen::MatrixXd basis(n, columns);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double u = (points.x[static_cast<std::size_t>(i)] - centre) / scale;
        double power = 1.0;
        for (int k = 0; k < columns; ++k) {
            basis(i, k) = power;
            power *= u;
        }
    }
    const Eigen::VectorXd yv = Eigen::Map<const Eigen::VectorXd>(points.y.data(), n);
    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(basis);
    // The packed QR keeps its Householder vectors below the diagonal; the triangular view replaces
    // them with zeros.
    const Eigen::MatrixXd r =
        qr.matrixQR().topRows(std::min<Eigen::Index>(n, columns)).template triangularView<Eigen::Upper>();
    // The ordinates in the orthogonal basis, at full length n: the entries past the columns of the
    // basis carry the residual.
    const Eigen::VectorXd z = qr.householderQ().transpose() * yv;

    // Rank in ascending powers: the first power that the lower ones (nearly) reproduce ends it.
    int rank = 0;
    while (rank < columns && rank < n && std::abs(r(rank, rank)) > kRelativeTolerance * basis.col(rank).norm()) ++rank;
    // The column of ones always passes the rank test, so rank is at least 1 and fitted at least 0.
    int fitted = rank - 1;
    if (fitted < degree) {
        fit.status = Status::failure(Condition::TooFewDistinctX, Severity::Warning,
                                     "fewer distinct x values than the degree + 1: a lower degree is fitted");
    }
    const bool allYEqual =
        std::all_of(points.y.begin(), points.y.end(), [&](double v) { return v == points.y.front(); });
    // Skipped when the degree was already lowered above, so that warning is kept.
    if (fit.status.ok() && degree >= 1 && allYEqual) {
        fitted = 0;
        fit.status = Status::failure(Condition::AllYEqual, Severity::Warning,
                                     "the y values are all equal: a constant is fitted");
    }
    if (fit.status.ok()) {
        // The residual norm after degree k is the norm of z below row k.
        const double limit = kRelativeTolerance * yv.norm();
        // Stops at the lowest sufficient degree. For five points on a sloping line and degree 3,
        // the tail after k = 0 still holds the slope, while after k = 1 it is rounding noise, so
        // fitted becomes 1. The requested degree itself is not tested.
        for (int k = 0; k < fitted; ++k) {
            if (z.tail(n - k - 1).norm() <= limit) {
                fitted = k;
                fit.status = Status::failure(Condition::LowerDegreeExactFit, Severity::Warning,
                                             "a polynomial of lower degree fits the data exactly");
                break;
            }
        }
    }

    // Without pivoting, the leading block of R and the head of z are exactly the least-squares
    // system of the lower degree, so nothing is factored again.
    const Eigen::VectorXd a =
        r.topLeftCorner(fitted + 1, fitted + 1).template triangularView<Eigen::Upper>().solve(z.head(fitted + 1));
    const std::vector<double> raw = toRawPowers(a, centre, scale);
    // raw has fitted + 1 entries; the higher coefficients keep the zeros assigned earlier.
    std::copy(raw.begin(), raw.end(), fit.coefficients.begin());
    // Squaring removes the arbitrary signs of the Householder columns. Scaling x does not change
    // these sums, so they need no conversion back to raw powers.
    for (int k = 0; k <= fitted; ++k) fit.sequentialSumsOfSquares[static_cast<std::size_t>(k)] = z[k] * z[k];
    fit.fittedDegree = fitted;
    // Evaluated in the scaled basis, which avoids the cancellation that large raw powers of x can
    // bring.
    const Eigen::VectorXd fittedValues = basis.leftCols(fitted + 1) * a;
    fillStatistics(fit.statistics, points.x, points.y, fittedValues, fitted);
    return fit;
}

}  // namespace platform::numerics
