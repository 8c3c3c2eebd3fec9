#pragma once
// The engine's error handling around the statistics routines of the numerical layer: simple
// linear regression, multivariate regression by Givens rotations, inference on regression
// coefficients and sorting with a permutation. Each wrapper takes the library routine's
// arguments in its order; counts and column numbers count from 1, matrices are column-major
// with their leading dimension. Vector arguments may be strided sections (strided_array).
//
// Each returns 1, or 3 after logging its message with code 101, severity 2 and its own name as
// the trail, which it then appends once more ("imsl_SVRGP/imsl_SVRGP"). Input the library
// cannot take (sizes, column numbers, options it does not offer) fails the same way, with no
// output written. Outputs the library has computed before it reports a problem are written.
// The numerical layer prints nothing, so the print and plot options are accepted and unused.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/frame/math/StridedArray.h"

namespace orfkv3 {

// Entries of the lack-of-fit vector TESTLF of LINR_REGRS.
enum lack_of_fit_entry : int32_t { kLofDf = 0, kLofSs, kPureErrorDf, kPureErrorSs, kLofF, kLofPValue, kLofSize };
// Columns of the coefficient table COEF of LINR_REGRS.
enum simple_coefficient_column : int32_t {
    kCoefEstimate = 0,
    kCoefStandardError,
    kCoefT,
    kCoefPValue,
    kCoefLowerLimit,
    kCoefUpperLimit,
    kCoefColumns
};
// Columns of the case table CASE of LINR_REGRS.
enum case_column : int32_t {
    kCaseObserved = 0,
    kCasePredicted,
    kCaseResidual,
    kCaseStandardizedResidual,
    kCaseLeverage,
    kCaseLowerLimit,
    kCaseUpperLimit,
    kCaseColumns
};
// Entries of an analysis-of-variance vector AOV: regression, error and total degrees of freedom,
// the same sums of squares, regression and error mean squares, F, its p-value, R squared and
// adjusted R squared in percent, the error standard deviation, the response mean and the
// coefficient of variation in percent.
inline constexpr int32_t kAovEntries = 15;
// Columns of RSTAT's sequential table SQSS and coefficient table COEF.
inline constexpr int32_t kSequentialColumns = 4;   // degrees of freedom, sum of squares, F, p-value
inline constexpr int32_t kCoefficientColumns = 5;  // estimate, standard error, t, p-value, variance inflation

// Simple linear regression of column IDEP on column IIND of the NROW x NCOL matrix X, with an
// intercept when INTCEP is 1. IFRQ and IWT (columns of frequencies and weights) must be 0.
// CONPER: confidence level of the limits, in percent. IPRED chooses the interval of the case
// table: 0 for the mean response, 1 for a new observation. Outputs: AOV (15 entries), COEF
// ((INTCEP + 1) x 6, columns as simple_coefficient_column), COVB ((INTCEP + 1) squared),
// TESTLF (6 entries, lack_of_fit_entry), CASE (NROW x 7, case_column; NaN for a row with a
// missing value) and NRMISS, the rows with a missing value.
int32_t LINR_REGRS(int32_t NROW, int32_t NCOL, std::span<const double> X, int32_t LDX, int32_t INTCEP, int32_t IIND,
                   int32_t IDEP, int32_t IFRQ, int32_t IWT, int32_t IPRED, double CONPER, int32_t IPRINT, int32_t IPLOT,
                   strided_array<double> AOV, std::span<double> COEF, int32_t LDCOEF, std::span<double> COVB,
                   int32_t LDCOVB, strided_array<double> TESTLF, std::span<double> CASE, int32_t LDCASE,
                   int32_t& NRMISS);

// Least squares of several dependent columns on the same independent columns of the NROW x
// NCOL matrix X, all data in one call (IDO 0). IIND > 0: INDIND holds the IIND independent
// column numbers; IIND < 0: they are columns 1 to -IIND. IDEP > 0: INDDEP holds the dependent
// column numbers; IDEP < 0: they are the -IDEP columns after the independent ones. IFRQ and
// IWT must be 0; ISUB is not used. TOL: the part of a column not explained by the columns
// before it (intercept first), relative to its own spread, at or below which it counts as
// linearly dependent and gets coefficient 0. Outputs, with NCOEF = INTCEP + independent
// columns and NDEP dependent columns: B (NCOEF x NDEP), R (NCOEF x NCOEF upper triangular
// with R'R = X'X), D (NCOEF scale factors, all 1 as R is not scaled), IRANK, DFE, SCPE
// (NDEP x NDEP error sums of squares and cross products), NRMISS and XMIN, XMAX (NCOEF each:
// 1 for the intercept, then the range of each independent column over the rows used).
int32_t IMSL_RGIVN(int32_t IDO, int32_t NROW, int32_t NCOL, std::span<const float> X, int32_t LDX, int32_t INTCEP,
                   int32_t IIND, strided_array<const int32_t> INDIND, int32_t IDEP, strided_array<const int32_t> INDDEP,
                   int32_t IFRQ, int32_t IWT, int32_t ISUB, float TOL, std::span<float> B, int32_t LDB,
                   std::span<float> R, int32_t LDR, strided_array<float> D, int32_t& IRANK, float& DFE,
                   std::span<float> SCPE, int32_t LDSCPE, int32_t& NRMISS, strided_array<float> XMIN,
                   strided_array<float> XMAX);

// Inference on the coefficients B of one response of a fit with the factor R and error degrees
// of freedom DFE and sum of squares SSE. NEF > 0: IRBEF holds NEF + 1 ascending row numbers,
// effect e covering rows IRBEF(e) to IRBEF(e + 1) - 1, so there are IRBEF(NEF + 1) - 1
// coefficients; NEF < 0: -NEF coefficients, each an effect of its own, IRBEF not read.
// With an intercept, row 1 is the intercept. IPRINT (print control) is not used. Outputs: AOV
// (15 entries), SQSS (NEF x 4), COEF (coefficients x 5) and COVB (coefficients squared).
int32_t IMSL_RSTAT(int32_t INTCEP, int32_t NEF, strided_array<const int32_t> IRBEF, strided_array<const float> B,
                   std::span<const float> R, int32_t LDR, float DFE, float SSE, std::string_view IPRINT,
                   strided_array<float> AOV, std::span<float> SQSS, int32_t LDSQSS, std::span<float> COEF,
                   int32_t LDCOEF, std::span<float> COVB, int32_t LDCOVB);

// Sorts the N values RA ascending into RB (which may be RA itself) and rearranges IPERM the
// same way: RB(i) = RA(k) and IPERM(i) = the IPERM(k) of before. Equal values keep their order.
int32_t IMSL_SVRGP(int32_t N, strided_array<const float> RA, strided_array<float> RB, strided_array<int32_t> IPERM);

}  // namespace orfkv3
