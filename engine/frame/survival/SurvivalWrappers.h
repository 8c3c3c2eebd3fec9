#pragma once
// The engine's error handling around the survival-model routines of the numerical layer: the
// maximum-likelihood fit of a censored failure-time model (IMSL_SVGLM) and its table of
// survival probabilities and hazard rates (IMSL_STBLE). Each takes the library routine's
// arguments in its order; column numbers count from 1 (0 where a column is optional and
// absent), matrices are column-major with their leading dimension.
//
// With an error already pending (ORF_ERR) a wrapper calls nothing, writes no output, appends
// "/" and its name to the trail and returns 3. A failure of the library call, warnings
// included, logs "error calling imsl SVGLM" or "error calling imsl STBLE" with code 101,
// severity 2 and the routine name as the trail, which it then appends once more
// ("imsl_SVGLM/imsl_SVGLM"), and returns 3. Input the numerical layer rejects outright fails the
// same way with no output written; on a warning the outputs hold what the library computed.
// The numerical layer reports through a status and prints nothing, so there is no message
// file, and the print option IPRINT is accepted and unused.
//
// Survival models (MODEL) 0 to 10 and censoring codes 0 to 3 as platform/numerics/SurvivalFit.h
// defines them. Every model but the exponential has a nuisance parameter, coefficient 1.
#include <cstdint>
#include <span>

namespace orfkv3 {

// Columns of the coefficient table COEF and of the case table CASES of IMSL_SVGLM.
inline constexpr int32_t kSvglmCoefficientColumns = 4;  // estimate, standard error, z, p-value
inline constexpr int32_t kSvglmCaseColumns =
    5;  // predicted, influence, residual, cumulative hazard, density or probability

// Fits survival model MODEL to the NOBS x NCOL observations X. IRT: column of the exact failure
// time or lower interval end; ILT: column of the upper interval end (0 none); IFRQ: column of
// the frequencies (0: all 1); IFIX: column of a fixed term of the linear response (0 none);
// ICEN: column of the censoring codes (0: every row exact). INFIN (0 or 1) is accepted; MAXIT
// iterations (0 needs INIT = 1) with convergence criterion EPS; INTCEP 1 for an intercept.
// NCLVAR classification variables in the columns INDCL; NEF effects, effect e made of NVEF(e)
// variables whose columns follow one another in INDEF. INIT 1: NCOEF and the first column of
// COEF hold the initial estimates. MAXCL: capacity for distinct classification values.
// Outputs: NCLVAL (per classification variable) and CLVAL (the distinct values), NCOEF, COEF
// (NCOEF x 4), LOGLIK, COVAR (NCOEF x NCOEF), MEANS, CASES (NOBS x 5), UPDATE (the last
// Newton-Raphson step), OBSCOD (0 used, 1 missing value) and NRMISS.
int32_t IMSL_SVGLM(int32_t NOBS, int32_t NCOL, std::span<const float> X, int32_t LDX, int32_t MODEL, int32_t ILT,
                   int32_t IRT, int32_t IFRQ, int32_t IFIX, int32_t ICEN, int32_t INFIN, int32_t MAXIT, float EPS,
                   int32_t INTCEP, int32_t NCLVAR, std::span<const int32_t> INDCL, int32_t NEF,
                   std::span<const int32_t> NVEF, std::span<const int32_t> INDEF, int32_t INIT, int32_t IPRINT,
                   int32_t MAXCL, std::span<int32_t> NCLVAL, std::span<float> CLVAL, int32_t& NCOEF,
                   std::span<float> COEF, int32_t LDCOEF, float& LOGLIK, std::span<float> COVAR, int32_t LDCOV,
                   std::span<float> MEANS, std::span<float> CASES, int32_t LDCASE, std::span<float> UPDATE,
                   std::span<int32_t> OBSCOD, int32_t& NRMISS);

// Survival probabilities and hazard rates of a fitted model at the NPT times TIME + k DELTA for
// each of the NROW rows of XPT (columns as in the fit). IFIX, INTCEP, the classification
// variables and effects as in the fit; NCLVAL and CLVAL as the fit returned them; COEF: the
// NCOEF estimates, nuisance parameter first. Outputs: SPROB (NPT x (2 NROW + 1)): column 1 the
// times, for row i column 2i the survival probability and column 2i + 1 the hazard rate;
// XBETA: the linear response of each row. A survival probability of 0 is a failure.
int32_t IMSL_STBLE(int32_t NROW, int32_t NCOL, std::span<const float> XPT, int32_t LDXPT, int32_t MODEL, float TIME,
                   int32_t NPT, float DELTA, int32_t IFIX, int32_t INTCEP, int32_t NCLVAR,
                   std::span<const int32_t> INDCL, std::span<const int32_t> NCLVAL, std::span<const float> CLVAL,
                   int32_t NEF, std::span<const int32_t> NVEF, std::span<const int32_t> INDEF, int32_t NCOEF,
                   std::span<const float> COEF, int32_t IPRINT, std::span<float> SPROB, int32_t LDSPRO,
                   std::span<float> XBETA);

}  // namespace orfkv3
