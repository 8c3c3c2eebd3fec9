/*
 * Adapts Fortran-style regression and sort calls, with 1-based column numbers, leading dimensions
 * and strided arguments, to the platform numerics library. Each wrapper first tests its options
 * and array sizes, then copies the inputs into packed vectors, calls the library and writes the
 * results back. A refusal goes through the wrapper's fail lambda, which logs to the shared error
 * state and yields the failure status. IMSL_RGIVN and IMSL_SVRGP write their tables only on
 * success, while LINR_REGRS and IMSL_RSTAT can return failure with tables already written.
 * Arguments whose names are commented out have no effect.
 */
#include "engine/frame/math/StatisticsWrappers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/frame/math/LibraryArrays.h"
#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/LinearRegression.h"
#include "platform/numerics/SortPermutation.h"

namespace orfkv3 {

namespace numerics = platform::numerics;
using math_detail::gather_matrix;
using math_detail::matrixFits;
using math_detail::scatter_matrix;

namespace {

constexpr std::string_view kDroneFailure = "error calling imsl DRONE";
constexpr std::string_view kDroneRoutine = "linr_regrs";
constexpr std::string_view kRgivnFailure = "error calling imsl RGIVN";
constexpr std::string_view kRgivnRoutine = "imsl_RGIVN";
constexpr std::string_view kRstatFailure = "error calling imsl RSTAT";
constexpr std::string_view kRstatRoutine = "imsl_RSTAT";
constexpr std::string_view kSvrgpFailure = "error calling imsl SVRGP";
constexpr std::string_view kSvrgpRoutine = "imsl_SVRGP";

std::size_t count(int32_t n) { return static_cast<std::size_t>(n); }

// Column c (0-based) of a matrix with leading dimension ld, rows entries, as doubles.
template <typename T>
std::vector<double> column(std::span<const T> a, int32_t rows, int32_t ld, int32_t c) {
    std::vector<double> out(count(rows));
    // Storage is column-major: with ld = 10, column 2 starts at entry 20 even when only 4 rows are
    // used, so the unused rows up to ld are skipped.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<double>(a[count(c) * count(ld) + i]);
    return out;
}

// Writes a vector of doubles into the first entries of a strided argument.
template <typename T, typename Values>
void write_vector(strided_array<T> out, const Values& values) {
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<T>(values[i]);
}

// The regression columns of IMSL_RGIVN (0-based), or false when they cannot be formed.
bool regression_columns(int32_t ncol, int32_t count_arg, strided_array<const int32_t> listed, int32_t first_implicit,
                        std::vector<int>& columns) {
    // A positive count reads 1-based numbers from listed; a negative one takes that many
    // consecutive columns after first_implicit; 0 adds no columns and succeeds. With
    // first_implicit = 2 and count_arg = -1 the number is 3, stored as 2. A false return may leave
    // columns partly filled.
    const int32_t n = std::abs(count_arg);
    if (count_arg > 0 && listed.size() < count(n)) return false;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t number = count_arg > 0 ? listed[count(k)] : first_implicit + k + 1;
        if (number < 1 || number > ncol) return false;
        columns.push_back(number - 1);
    }
    return true;
}

}  // namespace

int32_t LINR_REGRS(int32_t NROW, int32_t NCOL, std::span<const double> X, int32_t LDX, int32_t INTCEP, int32_t IIND,
                   int32_t IDEP, int32_t IFRQ, int32_t IWT, int32_t IPRED, double CONPER, int32_t /*IPRINT*/,
                   int32_t /*IPLOT*/, strided_array<double> AOV, std::span<double> COEF, int32_t LDCOEF,
                   std::span<double> COVB, int32_t LDCOVB, strided_array<double> TESTLF, std::span<double> CASE,
                   int32_t LDCASE, int32_t& NRMISS) {
    // Call this only on the way out: each call records an error, and its return value is the
    // wrapper's own status.
    const auto fail = [] { return math_fail_logged(kDroneFailure, kDroneRoutine); };
    const int32_t ncoef = INTCEP + 1;
    // The tests run left to right and stop at the first failure, so NROW and INTCEP are known to
    // be in range before the size checks use them. A non-zero IFRQ or IWT is refused, not ignored.
    const bool accepted = NROW >= 1 && (INTCEP == 0 || INTCEP == 1) && IIND >= 1 && IIND <= NCOL && IDEP >= 1 &&
                          IDEP <= NCOL && IFRQ == 0 && IWT == 0 && (IPRED == 0 || IPRED == 1) &&
                          matrixFits(X.size(), NROW, NCOL, LDX) && AOV.size() >= count(kAovEntries) &&
                          matrixFits(COEF.size(), ncoef, kCoefColumns, LDCOEF) &&
                          matrixFits(COVB.size(), ncoef, ncoef, LDCOVB) && TESTLF.size() >= count(kLofSize) &&
                          matrixFits(CASE.size(), NROW, kCaseColumns, LDCASE);
    if (!accepted) return fail();

    const std::vector<double> x = column(X, NROW, LDX, IIND - 1);
    const std::vector<double> y = column(X, NROW, LDX, IDEP - 1);
    const numerics::SimpleRegression result = numerics::simpleLinearRegression(x, y, INTCEP == 1, CONPER);
    // An invalid argument leaves the outputs untouched; any other condition goes on to report
    // NRMISS and, if the coefficient count is as expected, the tables.
    if (result.status.condition == numerics::Condition::InvalidArgument) return fail();
    NRMISS = result.missingRows;
    if (result.coefficients.size() == count(ncoef)) {
        write_vector(AOV, result.analysisOfVariance);
        for (std::size_t i = 0; i < count(ncoef); ++i) {
            const numerics::CoefficientInference& c = result.coefficients[i];
            // The order of this row fixes the column order of COEF, which callers reading by
            // column depend on.
            const double row[kCoefColumns] = {c.estimate, c.standardError, c.t, c.pValue, c.lowerLimit, c.upperLimit};
            for (std::size_t j = 0; j < count(kCoefColumns); ++j) COEF[j * count(LDCOEF) + i] = row[j];
        }
        scatter_matrix(COVB, LDCOVB, result.covariance, ncoef, ncoef);
        const numerics::LackOfFit& lof = result.lackOfFit;
        write_vector(TESTLF, std::vector<double>{lof.lackOfFitDf, lof.lackOfFitSs, lof.pureErrorDf, lof.pureErrorSs,
                                                 lof.f, lof.pValue});
        // Rows beyond the returned cases keep their previous contents; the NROW bound keeps the
        // writes inside CASE.
        for (std::size_t i = 0; i < result.cases.size() && i < count(NROW); ++i) {
            const numerics::CaseStatistics& s = result.cases[i];
            // IPRED = 0 puts the limits for the mean in the last two columns, IPRED = 1 the
            // prediction limits.
            const double row[kCaseColumns] = {s.observed,
                                              s.predicted,
                                              s.residual,
                                              s.standardizedResidual,
                                              s.leverage,
                                              IPRED == 0 ? s.lowerMean : s.lowerPrediction,
                                              IPRED == 0 ? s.upperMean : s.upperPrediction};
            for (std::size_t j = 0; j < count(kCaseColumns); ++j) CASE[j * count(LDCASE) + i] = row[j];
        }
    }
    return result.status.ok() ? kMathSuccess : fail();
}

int32_t IMSL_RGIVN(int32_t IDO, int32_t NROW, int32_t NCOL, std::span<const float> X, int32_t LDX, int32_t INTCEP,
                   int32_t IIND, strided_array<const int32_t> INDIND, int32_t IDEP, strided_array<const int32_t> INDDEP,
                   int32_t IFRQ, int32_t IWT, int32_t /*ISUB*/, float TOL, std::span<float> B, int32_t LDB,
                   std::span<float> R, int32_t LDR, strided_array<float> D, int32_t& IRANK, float& DFE,
                   std::span<float> SCPE, int32_t LDSCPE, int32_t& NRMISS, strided_array<float> XMIN,
                   strided_array<float> XMAX) {
    const auto fail = [] { return math_fail_logged(kRgivnFailure, kRgivnRoutine); };
    numerics::RegressionRequest request;
    request.intercept = INTCEP == 1;
    request.tolerance = TOL;
    const int32_t nind = std::abs(IIND), ndep = std::abs(IDEP);
    const int32_t ncoef = INTCEP + nind;
    // Besides testing, this chain fills request: the independent columns first, then the dependent
    // ones, which without a list start right after the nind independent ones. IIND = -2 and IDEP =
    // -1 select columns 0 and 1, then 2, and so need NCOL of at least 3. The INTCEP test precedes
    // the size tests because ncoef depends on it.
    const bool accepted = IDO == 0 && NROW >= 1 && (INTCEP == 0 || INTCEP == 1) && IFRQ == 0 && IWT == 0 &&
                          matrixFits(X.size(), NROW, NCOL, LDX) &&
                          regression_columns(NCOL, IIND, INDIND, 0, request.independentColumns) &&
                          regression_columns(NCOL, IDEP, INDDEP, nind, request.dependentColumns) &&
                          matrixFits(B.size(), ncoef, ndep, LDB) && matrixFits(R.size(), ncoef, ncoef, LDR) &&
                          D.size() >= count(ncoef) && matrixFits(SCPE.size(), ndep, ndep, LDSCPE) &&
                          XMIN.size() >= count(ncoef) && XMAX.size() >= count(ncoef);
    if (!accepted) return fail();

    const std::vector<double> data = gather_matrix(X, NROW, NCOL, LDX);
    const numerics::RegressionFit fit = numerics::regressionFit(numerics::MatrixView{data, NROW, NCOL, NROW}, request);
    if (fit.status.condition == numerics::Condition::InvalidArgument) return fail();
    // Set before the status test, so a fit that fails for a reason other than invalid input still
    // reports its missing rows.
    NRMISS = fit.missingRows;
    if (!fit.status.ok()) return fail();

    scatter_matrix(B, LDB, fit.coefficients, ncoef, ndep);
    scatter_matrix(R, LDR, fit.r, ncoef, ncoef);
    // D does not come from the fit: each coefficient gets the constant 1.
    for (std::size_t i = 0; i < count(ncoef); ++i) D[i] = 1.0f;
    IRANK = fit.rank;
    DFE = static_cast<float>(fit.errorDegreesOfFreedom);
    scatter_matrix(SCPE, LDSCPE, fit.errorCrossProducts, ndep, ndep);
    std::vector<double> lowest, highest;
    // The intercept counts as a regressor that is constantly 1. It goes first so that XMIN and
    // XMAX line up with the coefficients: with two regressors XMIN holds 1, then the two minima.
    if (INTCEP == 1) {
        lowest.push_back(1.0);
        highest.push_back(1.0);
    }
    lowest.insert(lowest.end(), fit.minima.begin(), fit.minima.end());
    highest.insert(highest.end(), fit.maxima.begin(), fit.maxima.end());
    write_vector(XMIN, lowest);
    write_vector(XMAX, highest);
    return kMathSuccess;
}

int32_t IMSL_RSTAT(int32_t INTCEP, int32_t NEF, strided_array<const int32_t> IRBEF, strided_array<const float> B,
                   std::span<const float> R, int32_t LDR, float DFE, float SSE, std::string_view /*IPRINT*/,
                   strided_array<float> AOV, std::span<float> SQSS, int32_t LDSQSS, std::span<float> COEF,
                   int32_t LDCOEF, std::span<float> COVB, int32_t LDCOVB) {
    const auto fail = [] { return math_fail_logged(kRstatFailure, kRstatRoutine); };
    // One effect per coefficient (NEF < 0) needs as many coefficients: a count beyond B is
    // refused before the boundaries are built.
    const int32_t effects = NEF == INT32_MIN ? INT32_MAX : std::abs(NEF);
    std::vector<int> boundaries;  // 0-based, effects + 1 of them
    // Effect e covers the coefficients from boundaries[e] up to but not including boundaries[e +
    // 1], and the last boundary is the coefficient count. IRBEF = 2, 3, 5 with NEF = 2 becomes 1,
    // 2, 4, so ncoef is 4; NEF = -3 gives 0, 1, 2, 3 and ncoef 3. NEF = 0 or a short IRBEF leaves
    // the list empty, which is refused below.
    if (NEF > 0 && IRBEF.size() >= count(effects) + 1)
        for (int32_t e = 0; e <= effects; ++e) boundaries.push_back(IRBEF[count(e)] - 1);
    else if (NEF < 0 && count(effects) <= B.size())
        for (int32_t e = 0; e <= effects; ++e) boundaries.push_back(e);
    const int32_t ncoef = boundaries.empty() ? 0 : boundaries.back();
    const bool accepted =
        !boundaries.empty() && ncoef >= 1 && (INTCEP == 0 || INTCEP == 1) && B.size() >= count(ncoef) &&
        matrixFits(R.size(), ncoef, ncoef, LDR) && AOV.size() >= count(kAovEntries) &&
        matrixFits(SQSS.size(), effects, kSequentialColumns, LDSQSS) &&
        matrixFits(COEF.size(), ncoef, kCoefficientColumns, LDCOEF) && matrixFits(COVB.size(), ncoef, ncoef, LDCOVB);
    if (!accepted) return fail();

    const std::vector<double> b = B.gather<double>(count(ncoef));
    const std::vector<double> r = gather_matrix(R, ncoef, ncoef, LDR);
    const numerics::RegressionStatistics stats =
        numerics::regressionStatistics(INTCEP == 1, boundaries, b, r, DFE, SSE);
    if (stats.status.condition == numerics::Condition::InvalidArgument) return fail();
    write_vector(AOV, stats.analysisOfVariance);
    scatter_matrix(SQSS, LDSQSS, stats.sequential, effects, kSequentialColumns);
    scatter_matrix(COEF, LDCOEF, stats.coefficientTable, ncoef, kCoefficientColumns);
    scatter_matrix(COVB, LDCOVB, stats.covariance, ncoef, ncoef);
    return stats.status.ok() ? kMathSuccess : fail();
}

int32_t IMSL_SVRGP(int32_t N, strided_array<const float> RA, strided_array<float> RB, strided_array<int32_t> IPERM) {
    const auto fail = [] { return math_fail_logged(kSvrgpFailure, kSvrgpRoutine); };
    if (N < 1 || RA.size() < count(N) || RB.size() < count(N) || IPERM.size() < count(N)) return fail();
    // Working on copies lets RB share storage with RA and leaves RB and IPERM unchanged when the
    // sort fails.
    const std::vector<float> values = RA.gather<float>(count(N));
    std::vector<float> sorted(values.size());
    // IPERM is input as well as output: the values it holds on entry are handed to the sort.
    std::vector<int32_t> permutation = IPERM.gather<int32_t>(count(N));
    const numerics::Status status = numerics::sortWithPermutation(std::span<const float>(values), sorted, permutation);
    if (!status.ok()) return fail();
    RB.scatter(sorted);
    IPERM.scatter(permutation);
    return kMathSuccess;
}

}  // namespace orfkv3
