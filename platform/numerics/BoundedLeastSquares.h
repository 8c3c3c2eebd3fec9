#pragma once

#include "platform/numerics/Status.h"

#include <functional>
#include <span>
#include <vector>

namespace platform::numerics {

// Residuals f(p) of m equations in k parameters: writes m values.
using ResidualFunction = std::function<void(std::span<const double> p, std::span<double> f)>;
// Jacobian of the residuals: writes the m x k matrix column by column (leading dimension m);
// column j holds the derivatives with respect to p[j].
using JacobianFunction = std::function<void(std::span<const double> p, std::span<double> jacobian)>;

struct BoundedLeastSquaresOptions {
    int maxIterations = 100;
    int maxResidualEvaluations = 400;
    int maxJacobianEvaluations = 100;
    // Clean convergence: for every parameter not held at a bound, the relative gradient
    // |g_j| * max(|p_j|, 1) / max(F, 1) with F = sum f_i^2 / 2 is at most this.
    double gradientTolerance = 6.0554544523933395e-06;  // machine epsilon^(1/3)
    // Clean convergence also: the residual vector is orthogonal to the tangent space of the
    // free parameters, |P f| <= this * |f| with P the projection onto their columns of J, or
    // what a full Gauss-Newton step could still gain, |P f|^2 / 2, lies below the rounding level
    // of F (100 units of epsilon * sum |f_i| (|f_i| + sum_j |J_ij p_j|)), where no step can be
    // verified any more.
    double orthogonalityTolerance = 1e-8;
    // Reported as a problem: a relative step max_j |dp_j| / max(|p_j|, 1) at most this ...
    double stepTolerance = 3.666852862501036e-11;  // machine epsilon^(2/3)
    // ... or an actual and predicted relative reduction of F both at most this.
    double relativeFunctionTolerance = 2.220446049250313e-15;
};

struct BoundedLeastSquaresResult {
    Status status;
    std::vector<double> solution;   // the last accepted point (within the bounds)
    std::vector<double> residuals;  // m residuals at the solution
    std::vector<double> jacobian;   // m x k Jacobian at the solution, column by column
    int iterations = 0;
    int residualEvaluations = 0;
    int jacobianEvaluations = 0;
};

// Minimises sum f_i(p)^2 over lower <= p <= upper by a projected Levenberg-Marquardt method
// with the analytic Jacobian. Stands in for DBCLSJ with every bound supplied by the caller and
// unit scales. Only a clean convergence (see gradientTolerance and orthogonalityTolerance)
// returns an ok status; reaching a
// limit, false convergence, relative function convergence and a negligible step are conditions.
// A start outside the bounds is moved onto the nearest bound. InvalidArgument: m < k, k = 0,
// bounds of another size than the start, a bound that is NaN, a lower bound above its upper
// bound, a start that is not finite, a limit below 1 or a missing callback.
// NonFiniteResiduals: the residuals at the start are not finite.
BoundedLeastSquaresResult boundedLeastSquares(const ResidualFunction& residuals, const JacobianFunction& jacobian,
                                              int m, std::span<const double> start, std::span<const double> lower,
                                              std::span<const double> upper,
                                              const BoundedLeastSquaresOptions& options = {});

}  // namespace platform::numerics
