#pragma once

#include "platform/numerics/LinearRegression.h"
#include "platform/numerics/Status.h"

#include <span>
#include <vector>

namespace platform::numerics {

// The parametric failure-time models, numbered as the engine numbers them. With eta the linear
// response of an observation and theta the model's nuisance parameter:
// - the location-scale models take w = (y - eta) / sigma with sigma = theta and y the time
//   (odd models) or its natural logarithm (the log models 2, 4, 6, 8), w following the standard
//   normal, logistic, least extreme value (P(W <= w) = 1 - exp(-e^w)) or extreme value
//   (P(W <= w) = exp(-e^-w)) distribution;
// - exponential: cumulative hazard H(t) = t e^-eta (mean e^eta), no nuisance parameter;
// - linear hazard: H(t) = t e^-eta + theta t^2, theta >= 0 the coefficient of the quadratic term;
// - Weibull: H(t) = (t e^-eta)^theta, theta > 0 the shape.
enum class SurvivalModel {
    Exponential = 0,
    LinearHazard = 1,
    LogNormal = 2,
    Normal = 3,
    LogLogistic = 4,
    Logistic = 5,
    LogLeastExtremeValue = 6,
    LeastExtremeValue = 7,
    LogExtremeValue = 8,
    ExtremeValue = 9,
    Weibull = 10
};
inline constexpr int kSurvivalModelCount = 11;

// What an observation says about its failure time.
enum class Censoring {
    Exact = 0,    // failed at the lower time
    Right = 1,    // failed after the lower time
    Left = 2,     // failed at or before the upper time
    Interval = 3  // failed after the lower time and at or before the upper time
};

// The fixed properties of a model.
struct SurvivalModelTraits {
    SurvivalModel model;
    const char* name;
    bool positiveTimes;      // failure times must be positive (the even-numbered models)
    bool hasNuisance;        // every model but the exponential
    bool nuisanceMayBeZero;  // the linear hazard's quadratic term may be 0; the others must be positive
};

// The traits of a model number 0 to 10; nullptr for any other number.
const SurvivalModelTraits* survivalModelTraits(int model) noexcept;

// How the rows of a data matrix become linear responses: eta = fixed term + x'beta, where x
// holds 1 for the intercept and then the regressors of each effect. An effect is the product of
// its variables; a classification variable contributes one indicator per distinct value but
// the last (the reference value), and the indicators of several classification variables in
// one effect are crossed, the first variable's running slowest. Columns count from 0.
struct SurvivalDesign {
    bool intercept = true;
    int fixedColumn = -1;                   // column of a fixed term added to eta; -1 none
    std::vector<int> classColumns;          // columns of the classification variables
    std::vector<std::vector<int>> effects;  // per effect, the columns of its variables
};

// Where the fit finds its observations. Columns count from 0; -1 where the column is absent.
struct SurvivalColumns {
    int lower = 0;       // exact failure time, or lower end of the failure interval
    int upper = -1;      // upper end of the failure interval (left- and interval-censored rows)
    int frequency = -1;  // frequency of each row (not negative); absent means 1
    int censoring = -1;  // censoring code 0 to 3 (Censoring); absent means every row is exact
};

struct SurvivalFitOptions {
    int maxIterations = 50;  // Newton-Raphson iterations; 0 evaluates the initial estimates
    double epsilon = 0.001;  // converged when no coefficient changes by more than
                             // epsilon * max(|coefficient|, 1) in an iteration
    // Initial estimates in coefficient order; empty means the fit finds its own.
    std::vector<double> initial;
    int maxClassValues = 0;  // capacity for the distinct values of all classification variables
};

// Columns of the coefficient table and of the case table.
enum SurvivalCoefficientColumn {
    kSurvivalEstimate = 0,
    kSurvivalStandardError,
    kSurvivalZ,
    kSurvivalPValue,
    kSurvivalCoefficientColumns
};
enum SurvivalCaseColumn {
    kSurvivalPredicted = 0,     // expected failure time under the fitted model (NaN where undefined)
    kSurvivalInfluence,         // -d2l/deta2 * x' covariance x: the observation's weight in the fit
    kSurvivalResidual,          // dl/deta: the score of the observation's linear response
    kSurvivalCumulativeHazard,  // at the lower time (the upper one for a left-censored row)
    kSurvivalLikelihood,        // density (exact failure) or probability (censored) of the observation
    kSurvivalCaseColumns
};

// Observation codes of the fit.
enum SurvivalObservationCode { kSurvivalObservationUsed = 0, kSurvivalObservationMissing = 1 };

struct SurvivalFit {
    Status status;
    int coefficientCount = 0;           // nuisance parameter (when the model has one), intercept, effects
    std::vector<int> classValueCounts;  // distinct values per classification variable
    std::vector<double> classValues;    // the distinct values, ascending, variable after variable
    // coefficientCount x 4, column by column (SurvivalCoefficientColumn).
    std::vector<double> coefficients;
    double logLikelihood = 0.0;
    std::vector<double> covariance;  // coefficientCount x coefficientCount
    // Weighted means of the regressors per coefficient row (0 for the nuisance parameter).
    std::vector<double> means;
    std::vector<double> cases;          // rows x 5, column by column (SurvivalCaseColumn); NaN for a missing row
    std::vector<double> update;         // the last Newton-Raphson step
    std::vector<int> observationCodes;  // per row (SurvivalObservationCode)
    int missingRows = 0;
    int iterations = 0;

    double coefficient(int row, int column = kSurvivalEstimate) const {
        return coefficients[static_cast<std::size_t>(column) * static_cast<std::size_t>(coefficientCount) +
                            static_cast<std::size_t>(row)];
    }
};

// Maximum-likelihood fit of a survival model to censored observations by Newton-Raphson with
// step halving. Stands in for SVGLM. A row with NaN in a column it uses is left out (code
// kSurvivalObservationMissing); an interval of length zero counts as an exact failure.
// Conditions: InvalidArgument (sizes, columns, model, a censoring code that is not 0 to 3, a
// negative frequency, an interval whose upper end lies below its lower end, a time that must be
// positive and is not, initial estimates of the wrong size or outside the model's range, more
// distinct class values than maxClassValues, fewer than 2 observations); NonFiniteLikelihood
// (the likelihood at the start is 0); the warnings IterationLimit and StepHalvingLimit
// (estimates and statistics at the last point), ExpectedValueUndefined (log-logistic or log
// extreme value with a nuisance parameter above 1: the predicted values are NaN); and
// SingularInformation (the information matrix is not positive definite: covariance NaN).
SurvivalFit survivalFit(const MatrixView& x, SurvivalModel model, const SurvivalColumns& columns,
                        const SurvivalDesign& design, const SurvivalFitOptions& options = {});

struct SurvivalTable {
    Status status;
    int points = 0;
    int rows = 0;
    // points x (2 rows + 1), column by column: the times, then per row of the covariates its
    // survival probability and its hazard rate at each time.
    std::vector<double> table;
    std::vector<double> linearResponse;  // eta of each row
};

// Survival probabilities and hazard rates of a fitted model at the times
// time + k delta, k = 0 to points - 1, for each row of xpt (same columns as the fit's data).
// coefficients: the fit's estimates (nuisance first where the model has one); classValueCounts
// and classValues as the fit returned them. Stands in for STBLE. Conditions: InvalidArgument
// (sizes, columns, a class value the fit did not see); ZeroSurvivalProbability (a survival
// probability is 0, its hazard is NaN; the rest of the table is filled).
SurvivalTable survivalTable(const MatrixView& xpt, SurvivalModel model, const SurvivalDesign& design,
                            std::span<const int> classValueCounts, std::span<const double> classValues,
                            std::span<const double> coefficients, double time, int points, double delta);

}  // namespace platform::numerics
