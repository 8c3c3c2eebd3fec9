/*
 * Minimises half the sum of squared residuals over parameters kept between bounds, by a damped
 * Gauss-Newton iteration. After the input is validated, Solver holds the current point with its
 * residuals, Jacobian and damping, and counts evaluations directly in the result. Each round forms
 * the gradient, sets aside parameters pressed against a bound, tests for convergence and otherwise
 * calls takeStep, which raises the damping until a trial point lowers the sum. The state the
 * solver ends with is copied out whether or not the run succeeded.
 */
#include "platform/numerics/BoundedLeastSquares.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::numerics {

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// Damping beyond this means no step of any length reduces the sum of squares.
constexpr double kMaxDamping = 1e32;
// A gain of the sum of squares below this many units of its rounding level cannot be verified.
constexpr double kRoundingUlps = 100.0;

// Infinite bounds are allowed and leave that side open; equal bounds fix a parameter. NaN needs
// its own test because comparing it with > is false.
Status validate(const ResidualFunction& residuals, const JacobianFunction& jacobian, int m,
                std::span<const double> start, std::span<const double> lower, std::span<const double> upper,
                const BoundedLeastSquaresOptions& options) {
    if (!residuals || !jacobian) return Status::invalidArgument("a residual or Jacobian function is missing");
    if (start.empty()) return Status::invalidArgument("there are no parameters");
    if (m < static_cast<int>(start.size())) return Status::invalidArgument("fewer residuals than parameters");
    if (lower.size() != start.size() || upper.size() != start.size())
        return Status::invalidArgument("the bounds do not match the parameters");
    for (std::size_t j = 0; j < start.size(); ++j) {
        if (std::isnan(lower[j]) || std::isnan(upper[j]) || lower[j] > upper[j])
            return Status::invalidArgument("a lower bound lies above its upper bound");
        if (!std::isfinite(start[j])) return Status::invalidArgument("the start is not finite");
    }
    if (options.maxIterations < 1 || options.maxResidualEvaluations < 1 || options.maxJacobianEvaluations < 1)
        return Status::invalidArgument("an iteration or evaluation limit is below 1");
    return Status::success();
}

// Keeps references to the functions, the options and the result, which must outlive it. The bounds
// are copied into its own vectors.
class Solver {
public:
    Solver(const ResidualFunction& residualFn, const JacobianFunction& jacobianFn, int m, std::span<const double> lower,
           std::span<const double> upper, const BoundedLeastSquaresOptions& options, BoundedLeastSquaresResult& result)
        : residualFn_(residualFn),
          jacobianFn_(jacobianFn),
          m_(m),
          k_(static_cast<Index>(lower.size())),
          lower_(Eigen::Map<const VectorXd>(lower.data(), k_)),
          upper_(Eigen::Map<const VectorXd>(upper.data(), k_)),
          options_(options),
          result_(result) {}

    Status run(std::span<const double> start) {
        // A start outside the bounds is moved onto the nearest one: 5 with bounds 0 and 3 begins
        // at 3. Every later point is clamped too, so the functions never see a parameter out of
        // range.
        p_ = Eigen::Map<const VectorXd>(start.data(), k_).cwiseMax(lower_).cwiseMin(upper_);
        if (!evaluateResiduals(p_, r_))
            return Status::failure(Condition::NonFiniteResiduals, Severity::Fatal,
                                   "the residuals at the start are not finite");
        // With the factor one half the gradient is simply J^T r, without a 2.
        f_ = 0.5 * r_.squaredNorm();
        evaluateJacobian();
        scale_ = J_.colwise().squaredNorm().transpose();
        // A parameter without influence at the start has a zero column. A scale of 1 keeps its
        // damping above zero, so the damped system stays solvable. The negated test also catches
        // NaN.
        for (Index j = 0; j < k_; ++j)
            if (!(scale_[j] > 0.0)) scale_[j] = 1.0;

        // Set by takeStep but judged in the next round after the gradient test, so a tiny step
        // that lands on a minimum counts as success and not as a warning.
        bool tinyStep = false;
        bool tinyReduction = false;
        while (true) {
            const VectorXd g = J_.transpose() * r_;
            const std::vector<Index> free = freeParameters(g);
            if (gradientConverged(g, free)) return Status::success();
            if (tinyStep)
                return Status::failure(Condition::StepTolerance, Severity::Warning,
                                       "the step became negligible before the gradient did");
            if (tinyReduction)
                return Status::failure(Condition::RelativeFunctionConvergence, Severity::Warning,
                                       "the sum of squares stopped changing before the gradient vanished");
            // Tested after convergence, so a point reached by the last permitted iteration can
            // still be accepted.
            if (result_.iterations >= options_.maxIterations)
                return Status::failure(Condition::IterationLimit, Severity::Fatal, "the iteration limit was reached");
            ++result_.iterations;
            if (Status step = takeStep(free, tinyStep, tinyReduction); !step.ok()) return step;
        }
    }

    const VectorXd& point() const { return p_; }
    const VectorXd& residuals() const { return r_; }
    const MatrixXd& jacobianMatrix() const { return J_; }

private:
    // False when a residual is NaN or infinite: fatal at the start, but in takeStep just a refused
    // trial. The vector is zeroed first, so entries the function does not write count as 0.
    bool evaluateResiduals(const VectorXd& p, VectorXd& r) {
        ++result_.residualEvaluations;
        r.setZero(m_);
        residualFn_(std::span<const double>(p.data(), static_cast<std::size_t>(k_)),
                    std::span<double>(r.data(), static_cast<std::size_t>(m_)));
        return r.allFinite();
    }

    void evaluateJacobian() {
        ++result_.jacobianEvaluations;
        // Eigen stores columns one after another, so the function must put the derivative of
        // residual i by parameter j at j x m + i.
        J_.setZero(m_, k_);
        jacobianFn_(std::span<const double>(p_.data(), static_cast<std::size_t>(k_)),
                    std::span<double>(J_.data(), static_cast<std::size_t>(m_ * k_)));
    }

    // Parameters held at a bound by a gradient that points outward take no part in the step.
    std::vector<Index> freeParameters(const VectorXd& g) const {
        std::vector<Index> free;
        for (Index j = 0; j < k_; ++j) {
            // A step goes against the gradient. At the lower bound 0 with g = 2 it would leave the
            // range, so the parameter is held; with g = -2 it leads inwards and the parameter
            // stays free. The choice is made afresh each round.
            const bool heldLow = p_[j] <= lower_[j] && g[j] > 0.0;
            const bool heldHigh = p_[j] >= upper_[j] && g[j] < 0.0;
            if (!heldLow && !heldHigh) free.push_back(j);
        }
        return free;
    }

    // The gradient is made relative to the size of the parameter and of the sum: g = 0.001, p =
    // 200 and f = 50 give 0.001 x 200 / 50 = 0.004. Both sizes count as at least 1. With no free
    // parameter the test holds trivially, as the bounds stop every descent.
    bool gradientConverged(const VectorXd& g, const std::vector<Index>& free) const {
        const double denominator = std::max(f_, 1.0);
        const bool smallGradient = std::all_of(free.begin(), free.end(), [&](Index j) {
            return std::abs(g[j]) * std::max(std::abs(p_[j]), 1.0) / denominator <= options_.gradientTolerance;
        });
        return smallGradient || residualOrthogonal(free);
    }

    // What a full Gauss-Newton step on the free parameters could still gain, |P f|^2 / 2 with P
    // the projection onto their Jacobian columns, is negligible: relative to the residual, or
    // below the rounding level of the sum of squares itself (where no step can be verified).
    bool residualOrthogonal(const std::vector<Index>& free) const {
        if (free.empty()) return true;
        MatrixXd jf(m_, static_cast<Index>(free.size()));
        for (Index c = 0; c < jf.cols(); ++c) jf.col(c) = J_.col(free[static_cast<std::size_t>(c)]);
        // Nothing can be concluded from a Jacobian with NaN or infinite entries.
        if (!jf.allFinite()) return false;
        // After multiplying by Q^T, the first entries, one per free column, are the part of the
        // residual that lies in the span of those columns. Their squares add up to |P f|^2.
        const VectorXd qtr = jf.householderQr().householderQ().transpose() * r_;
        const double gain = 0.5 * qtr.head(jf.cols()).squaredNorm();
        // The root is |P f| again, so this compares the cosine of the angle between residual and
        // columns with the tolerance. It also holds for a residual of exactly zero.
        if (std::sqrt(2.0 * gain) <= options_.orthogonalityTolerance * r_.norm()) return true;
        // Size of each model value to first order, sum_j |J_ij p_j|, sets the rounding of f_i.
        const VectorXd size = J_.cwiseAbs() * p_.cwiseAbs();
        // One residual of 0.01 on a model value of 1000 gives 100 x 2.2e-16 x 0.01 x 1000.01,
        // about 2.2e-13. Gains below that drown in the rounding of the sum.
        const double rounding = kRoundingUlps * std::numeric_limits<double>::epsilon() *
                                (r_.cwiseAbs().array() * (r_.cwiseAbs() + size).array()).sum();
        return gain <= rounding;
    }

    // One accepted step of the damped Gauss-Newton method on the free parameters, trying
    // larger damping until the sum of squares falls.
    Status takeStep(const std::vector<Index>& free, bool& tinyStep, bool& tinyReduction) {
        const auto nf = static_cast<Index>(free.size());
        MatrixXd jf(m_, nf);
        for (Index c = 0; c < nf; ++c) jf.col(c) = J_.col(free[static_cast<std::size_t>(c)]);
        // The scales never shrink, so a column that becomes small for a while does not lose its
        // damping. Held parameters are updated too, since they may be free in a later round.
        for (Index j = 0; j < k_; ++j) scale_[j] = std::max(scale_[j], J_.col(j).squaredNorm());

        while (true) {
            // Damped step: least squares of [jf; sqrt(lambda D)] delta = [-r; 0].
            MatrixXd augmented = MatrixXd::Zero(m_ + nf, nf);
            augmented.topRows(m_) = jf;
            VectorXd rhs = VectorXd::Zero(m_ + nf);
            rhs.head(m_) = -r_;
            // These rows add lambda D to the normal equations: (J^T J + lambda D) delta = -J^T r.
            // With J = 2, r = 4, D = 4 and lambda = 0.001, delta = -8 / 4.004 = -1.998 instead of
            // the undamped -2.
            for (Index c = 0; c < nf; ++c)
                augmented(m_ + c, c) = std::sqrt(lambda_ * scale_[free[static_cast<std::size_t>(c)]]);
            // Solved by QR of the stacked matrix, which avoids forming J^T J and squaring its
            // condition number.
            const VectorXd delta = augmented.colPivHouseholderQr().solve(rhs);

            // Starting from the current point leaves the held parameters where they are.
            VectorXd trial = p_;
            for (Index c = 0; c < nf; ++c) {
                const Index j = free[static_cast<std::size_t>(c)];
                trial[j] = std::clamp(p_[j] + delta[c], lower_[j], upper_[j]);
            }
            // Taken from the clamped point and not from delta, so the step size and the predicted
            // gain describe the move really made.
            const VectorXd step = trial - p_;
            const double relativeStep = (step.array().abs() / trial.array().abs().max(1.0)).maxCoeff();
            // The fall promised by the linear model. Clamping can bend the step so far that the
            // model predicts no fall; the trial is then refused and the damping raised.
            const double predicted = f_ - 0.5 * (r_ + J_ * step).squaredNorm();

            // Tested before the call, so the limit is never exceeded. The evaluation at the start
            // counts towards it.
            if (result_.residualEvaluations >= options_.maxResidualEvaluations)
                return Status::failure(Condition::ResidualEvaluationLimit, Severity::Fatal,
                                       "the residual evaluation limit was reached");
            VectorXd trialResiduals;
            const bool finite = evaluateResiduals(trial, trialResiduals);
            const double trialF = finite ? 0.5 * trialResiduals.squaredNorm() : 0.0;

            if (finite && predicted > 0.0 && trialF < f_) {
                const double actual = f_ - trialF;
                const double rho = actual / predicted;
                // The damping follows how well the model predicted the gain. rho = 1 divides it by
                // 3, rho = 0.5 leaves it as it is, and rho = 0.1 multiplies it by 1 + 0.8^3 =
                // 1.512 although the step is accepted.
                lambda_ *= std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * rho - 1.0, 3));
                growth_ = 2.0;
                tinyStep = relativeStep <= options_.stepTolerance;
                // Both gains must be small: a small actual gain where the model promised a large
                // one points to a poor step, not to the end of the descent.
                tinyReduction = actual <= options_.relativeFunctionTolerance * f_ &&
                                predicted <= options_.relativeFunctionTolerance * f_;
                // Point, residuals and sum change together and before the limit test, so stopping
                // at the limit still returns the improved point.
                p_ = trial;
                r_ = trialResiduals;
                f_ = trialF;
                if (result_.jacobianEvaluations >= options_.maxJacobianEvaluations)
                    return Status::failure(Condition::JacobianEvaluationLimit, Severity::Fatal,
                                           "the Jacobian evaluation limit was reached");
                evaluateJacobian();
                return Status::success();
            }
            // Refusals raise the damping by 2, then 4, then 8, so three in a row take 0.001 to
            // 0.064. Starting there, the fifteenth in a row passes kMaxDamping, which ends the
            // loop if the evaluation limit or a negligible step has not done so.
            lambda_ *= growth_;
            growth_ *= 2.0;
            if (relativeStep <= options_.stepTolerance || lambda_ > kMaxDamping)
                return Status::failure(Condition::FalseConvergence, Severity::Fatal,
                                       "no step reduces the sum of squares although the gradient is not small");
        }
    }

    const ResidualFunction& residualFn_;
    const JacobianFunction& jacobianFn_;
    const Index m_;
    // Must stay declared ahead of the bounds: members are initialised in this order, and the
    // bounds use it as their length.
    const Index k_;
    const VectorXd lower_;
    const VectorXd upper_;
    const BoundedLeastSquaresOptions& options_;
    BoundedLeastSquaresResult& result_;
    VectorXd p_;
    VectorXd r_;
    MatrixXd J_;
    VectorXd scale_;
    double f_ = 0.0;
    // Damping and its growth carry over from one step to the next; an accepted step resets the
    // growth but only rescales the damping.
    double lambda_ = 1e-3;
    double growth_ = 2.0;
};

}  // namespace

BoundedLeastSquaresResult boundedLeastSquares(const ResidualFunction& residuals, const JacobianFunction& jacobian,
                                              int m, std::span<const double> start, std::span<const double> lower,
                                              std::span<const double> upper,
                                              const BoundedLeastSquaresOptions& options) {
    BoundedLeastSquaresResult result;
    result.status = validate(residuals, jacobian, m, start, lower, upper, options);
    // Refused input returns before either function is called.
    if (!result.status.ok()) return result;
    // The solver writes its counters into `result` while it runs; the status is set once run()
    // returns.
    Solver solver(residuals, jacobian, m, lower, upper, options, result);
    result.status = solver.run(start);
    const VectorXd& p = solver.point();
    result.solution.assign(p.data(), p.data() + p.size());
    const VectorXd& r = solver.residuals();
    result.residuals.assign(r.data(), r.data() + r.size());
    // Copied column by column, in the layout the Jacobian function fills. It is empty when the
    // residuals at the start were not finite, as no Jacobian was evaluated.
    const MatrixXd& jac = solver.jacobianMatrix();
    result.jacobian.assign(jac.data(), jac.data() + jac.size());
    return result;
}

}  // namespace platform::numerics
