/*
 * Translates library-style argument lists into the numerical layer's structures and back. Each
 * wrapper first stops on a pending error, then validates sizes and column numbers, converts the
 * single-precision input to packed double-precision copies, calls the layer and scatters the
 * results into the caller's arrays. Both share one builder for the linear response, so a fit and
 * its table interpret the design arguments identically. Results are written before the final
 * status is examined, which lets a warning return failure and still leave computed values.
 */
#include "engine/frame/survival/SurvivalWrappers.h"

#include <string_view>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/math/LibraryArrays.h"
#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/SurvivalFit.h"

namespace orfkv3 {

namespace numerics = platform::numerics;
using math_detail::gather_matrix;
using math_detail::matrixFits;
using math_detail::scatter_matrix;

namespace {

constexpr std::string_view kSvglmRoutine = "imsl_SVGLM";
constexpr std::string_view kSvglmFailure = "error calling imsl SVGLM";
constexpr std::string_view kStbleRoutine = "imsl_STBLE";
constexpr std::string_view kStbleFailure = "error calling imsl STBLE";

// Callers must rule out negative values first, since a negative number would become a huge size
// and make every capacity test against it fail.
std::size_t count(int32_t n) { return static_cast<std::size_t>(n); }

// A 1-based column number as the numerical layer's 0-based one; 0 (absent) becomes -1.
// False for a number outside 0 to ncol (or 1 to ncol when the column is required).
bool column_index(int32_t number, int32_t ncol, bool required, int& out) {
    // The lower bound is what separates required from optional columns: 0 passes only when the
    // column may be absent. On refusal out keeps its previous value.
    if (number < (required ? 1 : 0) || number > ncol) return false;
    out = number - 1;
    return true;
}

// The linear response the fit and the table share: fixed term, intercept, classification
// variables and effects. False when an argument is outside its limits.
bool survival_design(int32_t ncol, int32_t ifix, int32_t intcep, int32_t nclvar, std::span<const int32_t> indcl,
                     int32_t nef, std::span<const int32_t> nvef, std::span<const int32_t> indef,
                     numerics::SurvivalDesign& design) {
    // On any false return the design may be partly filled, so it must not be used; both callers
    // leave at once.
    if (!column_index(ifix, ncol, false, design.fixedColumn)) return false;
    if (intcep != 0 && intcep != 1) return false;
    design.intercept = intcep == 1;
    // The sign tests stand before the size comparisons because count would turn a negative number
    // into a huge one.
    if (nclvar < 0 || indcl.size() < count(nclvar) || nef < 0 || nvef.size() < count(nef)) return false;
    for (int32_t i = 0; i < nclvar; ++i) {
        int c = 0;
        if (!column_index(indcl[count(i)], ncol, true, c)) return false;
        design.classColumns.push_back(c);
    }
    // Position in indef, carried across effects because their variables are stored back to back.
    // With nvef = {1, 2} and indef = {3, 1, 2}, the effects become {2} and {0, 1}.
    std::size_t next = 0;
    for (int32_t e = 0; e < nef; ++e) {
        const int32_t variables = nvef[count(e)];
        // Checks the whole effect's share of indef before reading it, so the unchecked next++
        // below stays inside the span.
        if (variables < 1 || indef.size() < next + count(variables)) return false;
        // The reference stays valid while the effect is filled, because the outer vector grows
        // only at the start of the next round.
        std::vector<int>& effect = design.effects.emplace_back();
        for (int32_t v = 0; v < variables; ++v) {
            int c = 0;
            if (!column_index(indef[next++], ncol, true, c)) return false;
            effect.push_back(c);
        }
    }
    return true;
}

}  // namespace

int32_t IMSL_SVGLM(int32_t NOBS, int32_t NCOL, std::span<const float> X, int32_t LDX, int32_t MODEL, int32_t ILT,
                   int32_t IRT, int32_t IFRQ, int32_t IFIX, int32_t ICEN, int32_t INFIN, int32_t MAXIT, float EPS,
                   int32_t INTCEP, int32_t NCLVAR, std::span<const int32_t> INDCL, int32_t NEF,
                   std::span<const int32_t> NVEF, std::span<const int32_t> INDEF, int32_t INIT, int32_t /*IPRINT*/,
                   int32_t MAXCL, std::span<int32_t> NCLVAL, std::span<float> CLVAL, int32_t& NCOEF,
                   std::span<float> COEF, int32_t LDCOEF, float& LOGLIK, std::span<float> COVAR, int32_t LDCOV,
                   std::span<float> MEANS, std::span<float> CASES, int32_t LDCASE, std::span<float> UPDATE,
                   std::span<int32_t> OBSCOD, int32_t& NRMISS) {
    // Tested before any argument, so a call made with an error pending keeps that error even if
    // its own arguments are bad.
    if (ORF_ERR()) {
        APPEND_TRAIL(kSvglmRoutine);
        return kMathFailure;
    }
    const auto fail = [] { return math_fail_logged(kSvglmFailure, kSvglmRoutine); };

    numerics::SurvivalColumns columns;
    numerics::SurvivalDesign design;
    numerics::SurvivalFitOptions options;
    // The order of the conditions matters: NOBS and NCOL are known to be positive before they are
    // used as sizes, and survival_design has refused a negative NCLVAR before count(NCLVAR) is
    // taken. IRT feeds the lower column and is required; ILT feeds the upper one and may be 0.
    const bool accepted =
        NOBS >= 1 && NCOL >= 1 && matrixFits(X.size(), NOBS, NCOL, LDX) &&
        column_index(IRT, NCOL, true, columns.lower) && column_index(ILT, NCOL, false, columns.upper) &&
        column_index(IFRQ, NCOL, false, columns.frequency) && column_index(ICEN, NCOL, false, columns.censoring) &&
        (INFIN == 0 || INFIN == 1) && (INIT == 0 || INIT == 1) && MAXIT >= 0 &&
        survival_design(NCOL, IFIX, INTCEP, NCLVAR, INDCL, NEF, NVEF, INDEF, design) &&
        NCLVAL.size() >= count(NCLVAR) && matrixFits(CASES.size(), NOBS, kSvglmCaseColumns, LDCASE) &&
        OBSCOD.size() >= count(NOBS);
    if (!accepted) return fail();
    options.maxIterations = MAXIT;
    options.epsilon = EPS;
    options.maxClassValues = MAXCL;
    if (INIT == 1) {
        // NCOEF is input only in this case. The first NCOEF elements of COEF are its first column,
        // whatever the leading dimension.
        if (NCOEF < 1 || COEF.size() < count(NCOEF)) return fail();
        options.initial.assign(COEF.begin(), COEF.begin() + NCOEF);
    }

    // The copy is packed, so the view below takes NOBS as its leading dimension where X had LDX.
    const std::vector<double> data = gather_matrix(X, NOBS, NCOL, LDX);
    const numerics::SurvivalFit fit =
        numerics::survivalFit(numerics::MatrixView{data, NOBS, NCOL, NOBS}, static_cast<numerics::SurvivalModel>(MODEL),
                              columns, design, options);
    const int32_t ncoef = fit.coefficientCount;
    if (ncoef < 1) return fail();  // rejected before anything was computed
    // The number of coefficients is known only after the fit, so these capacities cannot be tested
    // earlier. All of them are checked before the first write, so an array that is too small
    // leaves every output as it was. The curve fit's 8-element COEF with leading dimension 2 is
    // exactly full when ncoef is 2.
    const bool fits =
        fit.classValues.size() <= CLVAL.size() && matrixFits(COEF.size(), ncoef, kSvglmCoefficientColumns, LDCOEF) &&
        matrixFits(COVAR.size(), ncoef, ncoef, LDCOV) && MEANS.size() >= count(ncoef) && UPDATE.size() >= count(ncoef);
    if (!fits) return fail();

    for (std::size_t i = 0; i < fit.classValueCounts.size(); ++i) NCLVAL[i] = fit.classValueCounts[i];
    for (std::size_t i = 0; i < fit.classValues.size(); ++i) CLVAL[i] = static_cast<float>(fit.classValues[i]);
    NCOEF = ncoef;
    // Columns are LDCOEF apart, not ncoef: with one coefficient and LDCOEF = 2, the estimate is in
    // COEF[0] and its standard error in COEF[2].
    scatter_matrix(COEF, LDCOEF, fit.coefficients, ncoef, kSvglmCoefficientColumns);
    LOGLIK = static_cast<float>(fit.logLikelihood);
    scatter_matrix(COVAR, LDCOV, fit.covariance, ncoef, ncoef);
    for (std::size_t i = 0; i < count(ncoef); ++i) {
        MEANS[i] = static_cast<float>(fit.means[i]);
        UPDATE[i] = static_cast<float>(fit.update[i]);
    }
    scatter_matrix(CASES, LDCASE, fit.cases, NOBS, kSvglmCaseColumns);
    for (std::size_t i = 0; i < count(NOBS); ++i) OBSCOD[i] = fit.observationCodes[i];
    NRMISS = fit.missingRows;
    // Comes after the writes on purpose: returning earlier on a bad status would lose the values
    // that accompany a warning.
    return fit.status.ok() ? kMathSuccess : fail();
}

int32_t IMSL_STBLE(int32_t NROW, int32_t NCOL, std::span<const float> XPT, int32_t LDXPT, int32_t MODEL, float TIME,
                   int32_t NPT, float DELTA, int32_t IFIX, int32_t INTCEP, int32_t NCLVAR,
                   std::span<const int32_t> INDCL, std::span<const int32_t> NCLVAL, std::span<const float> CLVAL,
                   int32_t NEF, std::span<const int32_t> NVEF, std::span<const int32_t> INDEF, int32_t NCOEF,
                   std::span<const float> COEF, int32_t /*IPRINT*/, std::span<float> SPROB, int32_t LDSPRO,
                   std::span<float> XBETA) {
    if (ORF_ERR()) {
        APPEND_TRAIL(kStbleRoutine);
        return kMathFailure;
    }
    const auto fail = [] { return math_fail_logged(kStbleFailure, kStbleRoutine); };

    numerics::SurvivalDesign design;
    // As in the fit, positive sizes are established before they are converted. The table needs one
    // time column and two per row, so 20 rows need 41 columns.
    const bool accepted = NROW >= 1 && NCOL >= 1 && NPT >= 1 && NCOEF >= 1 &&
                          matrixFits(XPT.size(), NROW, NCOL, LDXPT) &&
                          survival_design(NCOL, IFIX, INTCEP, NCLVAR, INDCL, NEF, NVEF, INDEF, design) &&
                          NCLVAL.size() >= count(NCLVAR) && COEF.size() >= count(NCOEF) &&
                          matrixFits(SPROB.size(), NPT, 2 * NROW + 1, LDSPRO) && XBETA.size() >= count(NROW);
    if (!accepted) return fail();

    const std::vector<double> xpt = gather_matrix(XPT, NROW, NCOL, LDXPT);
    const std::vector<int> classCounts(NCLVAL.begin(), NCLVAL.begin() + NCLVAR);
    std::size_t classTotal = 0;
    // CLVAL holds the values of all classification variables in sequence, so counts of 2 and 3
    // call for 5 values. A negative count adds nothing to the total.
    for (int c : classCounts) classTotal += c > 0 ? count(c) : 0;
    // Needed before the iterator range below, which would otherwise run past the end of CLVAL.
    if (classTotal > CLVAL.size()) return fail();
    const std::vector<double> classValues(CLVAL.begin(), CLVAL.begin() + static_cast<std::ptrdiff_t>(classTotal));
    // Only estimates are wanted, so a caller may pass the fit's whole COEF table; the elements
    // after the first NCOEF are not read.
    const std::vector<double> coefficients(COEF.begin(), COEF.begin() + NCOEF);
    const numerics::SurvivalTable table = numerics::survivalTable(
        numerics::MatrixView{xpt, NROW, NCOL, NROW}, static_cast<numerics::SurvivalModel>(MODEL), design, classCounts,
        classValues, coefficients, TIME, NPT, DELTA);
    // Leaves before the first write, so SPROB and XBETA keep their contents.
    if (table.points != NPT) return fail();  // rejected before anything was computed

    scatter_matrix(SPROB, LDSPRO, table.table, NPT, 2 * NROW + 1);
    for (std::size_t i = 0; i < count(NROW); ++i) XBETA[i] = static_cast<float>(table.linearResponse[i]);
    // As in the fit, the table and the linear responses are already written when a bad status
    // turns into a failure.
    return table.status.ok() ? kMathSuccess : fail();
}

}  // namespace orfkv3
