#pragma once

#include <string>
#include <string_view>

namespace platform::numerics {

// How serious a reported condition is. The callers treat every condition other than None
// as a failure of the call; the severity only says how far the routine got.
enum class Severity {
    None = 0,
    Note = 1,     // informational: the result is complete
    Alert = 2,    // the result is complete but may be inaccurate
    Warning = 3,  // the routine changed the problem (for example fitted a lower degree)
    Fatal = 4,    // the routine could not compute a usable result
    Terminal = 5  // the input was rejected before any computation
};

// What a routine reports. Numbered like a library error code: 0 means no problem.
enum class Condition {
    None = 0,
    InvalidArgument,              // sizes, counts, limits or indices outside what the routine accepts
    ProbabilityOutOfRange,        // a probability not strictly between 0 and 1
    NoValidData,                  // every row or point holds a missing value (NaN)
    AllXEqual,                    // polynomial fit: the abscissae are all equal
    TooFewDistinctX,              // polynomial fit: fewer distinct abscissae than degree + 1
    AllYEqual,                    // polynomial fit: the ordinates are all equal
    LowerDegreeExactFit,          // polynomial fit: a lower degree already fits to machine precision
    IterationLimit,               // nonlinear least squares: the iteration limit was reached
    ResidualEvaluationLimit,      // nonlinear least squares: the residual evaluation limit was reached
    JacobianEvaluationLimit,      // nonlinear least squares: the Jacobian evaluation limit was reached
    FalseConvergence,             // nonlinear least squares: no step reduces the sum of squares
    RelativeFunctionConvergence,  // nonlinear least squares: only the function value stopped changing
    StepTolerance,                // nonlinear least squares: only the step became negligible
    NonFiniteResiduals,           // nonlinear least squares: the residuals at the start are not finite
    NoErrorDegreesOfFreedom,      // regression statistics: no degrees of freedom are left for error
    StepHalvingLimit,             // survival fit: no step halving increased the likelihood
    NonFiniteLikelihood,          // survival fit: the likelihood at the start is 0
    ExpectedValueUndefined,       // survival fit: the model's expected failure time does not exist
    SingularInformation,          // survival fit: the information matrix is not positive definite
    ZeroSurvivalProbability,      // survival table: a survival probability is 0, its hazard undefined
    NotPositiveDefinite,          // band Cholesky: the matrix is not positive definite
    NonFiniteSolution             // band Cholesky: the solution holds a NaN or an infinity
};

// The outcome of a call: no problem, or one condition with its severity and an explanation.
struct Status {
    Condition condition = Condition::None;
    Severity severity = Severity::None;
    std::string message;

    bool ok() const noexcept { return condition == Condition::None; }
    // The code a library error-code query would give: 0 when the call ended without a problem.
    int code() const noexcept { return static_cast<int>(condition); }

    static Status success() { return {}; }
    static Status failure(Condition condition, Severity severity, std::string message);
    static Status invalidArgument(std::string message);
};

// A short fixed name of a condition ("InvalidArgument" ...), for logs and test output.
std::string_view conditionName(Condition condition) noexcept;

}  // namespace platform::numerics
