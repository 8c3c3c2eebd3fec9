/*
 * Fits parametric survival models to censored, frequency-weighted rows by maximum likelihood, and
 * tabulates survival and hazard from given coefficients. survivalFit checks and reads the rows,
 * turns covariates into regressors with DesignBuilder, maximises LikelihoodFunction by Newton
 * steps with halving, and derives covariance, coefficient and case statistics at the result.
 * survivalTable rebuilds the regressors from the class values and coefficients of a fit, so it
 * needs the same model and design. In every coefficient vector the nuisance parameter, if the
 * model has one, comes first, then the intercept, then the effects.
 */
#include "platform/numerics/SurvivalFit.h"

#include "platform/numerics/SurvivalModels.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace platform::numerics {

namespace {

using survival::Jet;
using survival::Observation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEulerGamma = 0.57721566490153286061;
constexpr double kPi = 3.14159265358979323846;
// The halving loop includes both ends, so a step is tried at up to 31 lengths, from full down to
// 2^-30.
constexpr int kMaxStepHalvings = 30;

// The model table: number, name, positive times, nuisance parameter, nuisance may be zero.
constexpr SurvivalModelTraits kModels[kSurvivalModelCount] = {
    {SurvivalModel::Exponential, "exponential", true, false, false},
    {SurvivalModel::LinearHazard, "linear hazard", false, true, true},
    {SurvivalModel::LogNormal, "log-normal", true, true, false},
    {SurvivalModel::Normal, "normal", false, true, false},
    {SurvivalModel::LogLogistic, "log-logistic", true, true, false},
    {SurvivalModel::Logistic, "logistic", false, true, false},
    {SurvivalModel::LogLeastExtremeValue, "log least extreme value", true, true, false},
    {SurvivalModel::LeastExtremeValue, "least extreme value", false, true, false},
    {SurvivalModel::LogExtremeValue, "log extreme value", true, true, false},
    {SurvivalModel::ExtremeValue, "extreme value", false, true, false},
    {SurvivalModel::Weibull, "Weibull", true, true, false},
};

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

bool validColumn(const MatrixView& x, int column) { return column >= 0 && column < x.columns; }
bool optionalColumn(const MatrixView& x, int column) { return column == -1 || validColumn(x, column); }

bool validView(const MatrixView& x) { return x.rows >= 1 && x.columns >= 1 && x.fitsStorage(); }

// A nuisance parameter the model accepts.
bool validNuisance(const SurvivalModelTraits& traits, double theta) {
    if (!traits.hasNuisance) return true;
    if (!std::isfinite(theta)) return false;
    return traits.nuisanceMayBeZero ? theta >= 0.0 : theta > 0.0;
}

// Turns rows into regressor vectors: the intercept, then each effect's products.
class DesignBuilder {
public:
    // Counts the coefficients by the rule that regressors follows: a continuous column multiplies
    // an effect's terms by 1, a classification column with L values by L - 1. Crossing a
    // three-valued, a two-valued and a continuous column gives 2 * 1 * 1 = 2. The design is kept
    // by reference and must outlive the builder.
    DesignBuilder(const SurvivalDesign& design, std::vector<std::vector<double>> classValues)
        : design_(design), classValues_(std::move(classValues)) {
        for (const auto& effect : design_.effects) {
            int n = 1;
            for (int column : effect) {
                const int c = classOf(column);
                n *= c < 0 ? 1 : static_cast<int>(classValues_[idx(c)].size()) - 1;
            }
            count_ += std::max(n, 0);
        }
        if (design_.intercept) ++count_;
    }

    int count() const { return count_; }

    // The row's regressors; false when a classification value is not among the known ones.
    bool regressors(const MatrixView& x, int row, std::vector<double>& out) const {
        out.clear();
        if (design_.intercept) out.push_back(1.0);
        std::vector<double> terms, next;
        for (const auto& effect : design_.effects) {
            terms.assign(1, 1.0);
            for (int column : effect) {
                const double value = x(row, column);
                const int c = classOf(column);
                if (c < 0) {
                    for (double& t : terms) t *= value;
                    continue;
                }
                // Each term so far splits into one slot per value except the last, which is the
                // reference level. With values {1, 2, 3} and terms {5}, a row holding 2 gives {0,
                // 5} and a row holding 3 gives {0, 0}. Slots of later columns vary fastest, and
                // the coefficient order depends on this.
                const std::vector<double>& values = classValues_[idx(c)];
                const auto found = std::find(values.begin(), values.end(), value);
                if (found == values.end()) return false;
                const auto level = static_cast<std::size_t>(found - values.begin());
                next.clear();
                for (double t : terms)
                    for (std::size_t j = 0; j + 1 < values.size(); ++j) next.push_back(j == level ? t : 0.0);
                terms.swap(next);
            }
            out.insert(out.end(), terms.begin(), terms.end());
        }
        return true;
    }

private:
    // The position in classColumns is also the index into classValues_, so both must have the same
    // order; -1 means a continuous column.
    int classOf(int column) const {
        const auto& c = design_.classColumns;
        const auto it = std::find(c.begin(), c.end(), column);
        return it == c.end() ? -1 : static_cast<int>(it - c.begin());
    }

    const SurvivalDesign& design_;
    std::vector<std::vector<double>> classValues_;
    int count_ = 0;
};

bool validDesign(const MatrixView& x, const SurvivalDesign& design) {
    if (!optionalColumn(x, design.fixedColumn)) return false;
    for (std::size_t i = 0; i < design.classColumns.size(); ++i) {
        if (!validColumn(x, design.classColumns[i])) return false;
        // classOf finds the first match only, so the value list of a repeated column would never
        // be used.
        for (std::size_t j = 0; j < i; ++j)
            if (design.classColumns[j] == design.classColumns[i]) return false;
    }
    for (const auto& effect : design.effects) {
        // An empty effect would keep its initial term 1 in regressors, a constant that repeats the
        // intercept when there is one.
        if (effect.empty()) return false;
        for (int column : effect)
            if (!validColumn(x, column)) return false;
    }
    return true;
}

// True when a design column of the row holds NaN.
bool designValueMissing(const MatrixView& x, const SurvivalDesign& design, int row) {
    if (design.fixedColumn >= 0 && std::isnan(x(row, design.fixedColumn))) return true;
    for (int column : design.classColumns)
        if (std::isnan(x(row, column))) return true;
    for (const auto& effect : design.effects)
        for (int column : effect)
            if (std::isnan(x(row, column))) return true;
    return false;
}

// One row of the fit's data.
struct Row {
    bool missing = false;
    Observation observation;
    double frequency = 1.0;
    double offset = 0.0;
    std::vector<double> regressors;
};

// Reads the censoring, times and frequency of a row; an error text for input the fit rejects.
std::string readObservation(const MatrixView& x, const SurvivalColumns& columns, const SurvivalModelTraits& traits,
                            int r, Row& row) {
    double code = 0.0;
    if (columns.censoring >= 0) code = x(r, columns.censoring);
    if (columns.frequency >= 0) row.frequency = x(r, columns.frequency);
    // This comes first because NaN would fail the code test below and reject the whole fit,
    // whereas a missing value should just exclude the row.
    if (std::isnan(code) || std::isnan(row.frequency)) {
        row.missing = true;
        return "";
    }
    if (code != std::floor(code) || code < 0.0 || code > 3.0)
        return "censoring code of row " + std::to_string(r + 1) + " is not 0, 1, 2 or 3";
    if (row.frequency < 0.0) return "frequency of row " + std::to_string(r + 1) + " is negative";
    Observation& o = row.observation;
    o.code = static_cast<Censoring>(static_cast<int>(code));
    // A left-censored row uses its upper time alone, an interval-censored row both, any other row
    // its lower time alone. A NaN in an unused time does not matter.
    const bool needsLower = o.code != Censoring::Left;
    const bool needsUpper = o.code == Censoring::Left || o.code == Censoring::Interval;
    if (needsUpper && columns.upper < 0)
        return "row " + std::to_string(r + 1) + " is left- or interval-censored and there is no upper time column";
    if (needsLower) o.lower = x(r, columns.lower);
    if (needsUpper) o.upper = x(r, columns.upper);
    if ((needsLower && std::isnan(o.lower)) || (needsUpper && std::isnan(o.upper))) {
        row.missing = true;
        return "";
    }
    if (o.code == Censoring::Interval) {
        if (o.upper < o.lower)
            return "upper end of the failure interval of row " + std::to_string(r + 1) + " lies below its lower end";
        // An interval of no width has probability 0 in a continuous model, which would make the
        // whole likelihood 0; an exact failure contributes a density instead.
        if (o.upper == o.lower) o.code = Censoring::Exact;
    }
    const auto outside = [&](double t) {
        if (traits.positiveTimes) return !(t > 0.0);
        if (traits.nuisanceMayBeZero) return !(t >= 0.0);  // the linear hazard starts at time 0
        return !std::isfinite(t);
    };
    if ((needsLower && outside(o.lower)) || (needsUpper && outside(o.upper)))
        return "failure time of row " + std::to_string(r + 1) + " is outside the " + traits.name + " model's range";
    return "";
}

// Log-likelihood with its gradient and Hessian in the coefficients (nuisance first).
struct Evaluation {
    double logLikelihood = 0.0;
    Eigen::VectorXd gradient;
    Eigen::MatrixXd hessian;
};

// The parameter vector p holds theta in p[0] when the model has a nuisance parameter, with the
// regression coefficients after it. The rows are kept by reference: they must outlive this object,
// and those not missing must have their regressors filled.
class LikelihoodFunction {
public:
    LikelihoodFunction(SurvivalModel model, const SurvivalModelTraits& traits, const std::vector<Row>& rows, int nbeta)
        : model_(model), nuisance_(traits.hasNuisance ? 1 : 0), rows_(rows), nbeta_(nbeta) {}

    int size() const { return nuisance_ + nbeta_; }
    double theta(const Eigen::VectorXd& p) const { return nuisance_ ? p[0] : 0.0; }

    double eta(const Row& row, const Eigen::VectorXd& p) const {
        double e = row.offset;
        for (int j = 0; j < nbeta_; ++j) e += row.regressors[idx(j)] * p[nuisance_ + j];
        return e;
    }

    // Differentiates with eta as variable 0 and theta as variable 1, so d0 and d1 are the first
    // derivatives and h00, h01 and h11 the second.
    Jet observation(const Row& row, const Eigen::VectorXd& p) const {
        return survival::observationLogLikelihood(model_, row.observation, Jet::variable0(eta(row, p)),
                                                  Jet::variable1(theta(p)));
    }

    // Sums frequency-weighted row terms by the chain rule. Since eta is linear in the
    // coefficients, the second derivative for coefficients j and k is h00 * xj * xk, and for j and
    // theta h01 * xj. Without derivatives, gradient and Hessian stay empty, which keeps trial
    // steps cheap.
    Evaluation evaluate(const Eigen::VectorXd& p, bool derivatives) const {
        Evaluation e;
        const int n = size();
        if (derivatives) {
            e.gradient = Eigen::VectorXd::Zero(n);
            e.hessian = Eigen::MatrixXd::Zero(n, n);
        }
        Eigen::VectorXd z(n);  // d eta / d coefficients, with the nuisance slot for d theta
        for (const Row& row : rows_) {
            // A row of frequency 0 must be skipped, not just weighted: a likelihood of 0 there
            // would otherwise make the total minus infinity.
            if (row.missing || row.frequency == 0.0) continue;
            const Jet l = observation(row, p);
            if (!std::isfinite(l.v)) {
                // One such row settles the total. Gradient and Hessian are incomplete at this
                // point, so callers must look at the log-likelihood first.
                e.logLikelihood = -std::numeric_limits<double>::infinity();
                return e;
            }
            e.logLikelihood += row.frequency * l.v;
            if (!derivatives) continue;
            for (int j = 0; j < nbeta_; ++j) {
                const double xj = row.regressors[idx(j)];
                e.gradient[nuisance_ + j] += row.frequency * l.d0 * xj;
                for (int k = 0; k <= j; ++k)
                    e.hessian(nuisance_ + j, nuisance_ + k) += row.frequency * l.h00 * xj * row.regressors[idx(k)];
                if (nuisance_) e.hessian(nuisance_ + j, 0) += row.frequency * l.h01 * xj;
            }
            if (nuisance_) {
                e.gradient[0] += row.frequency * l.d1;
                e.hessian(0, 0) += row.frequency * l.h11;
            }
        }
        // Only the lower triangle was accumulated; this mirrors it into the upper one.
        if (derivatives) e.hessian = e.hessian.selfadjointView<Eigen::Lower>();
        return e;
    }

private:
    SurvivalModel model_;
    int nuisance_;
    const std::vector<Row>& rows_;
    int nbeta_;
};

// A representative time of an observation for the starting estimates.
double representativeTime(const Observation& o) {
    switch (o.code) {
    case Censoring::Left: return o.upper;
    case Censoring::Interval: return 0.5 * (o.lower + o.upper);
    default: return o.lower;
    }
}

// Starting estimates from moments of the observed times, all effects 0.
Eigen::VectorXd startingEstimates(SurvivalModel model, const SurvivalModelTraits& traits, const std::vector<Row>& rows,
                                  const SurvivalDesign& design, int n) {
    Eigen::VectorXd p = Eigen::VectorXd::Zero(n);
    const int nuisance = traits.hasNuisance ? 1 : 0;
    double weight = 0.0, failures = 0.0, total = 0.0, sum = 0.0, sumSquares = 0.0, offsets = 0.0;
    for (const Row& row : rows) {
        if (row.missing || row.frequency == 0.0) continue;
        const double t = representativeTime(row.observation);
        const double y = traits.positiveTimes ? std::log(t) : t;
        weight += row.frequency;
        sum += row.frequency * y;
        sumSquares += row.frequency * y * y;
        total += row.frequency * t;
        offsets += row.frequency * row.offset;
        if (row.observation.code != Censoring::Right) failures += row.frequency;
    }
    const double mean = sum / weight;
    double sd = std::sqrt(std::max(sumSquares / weight - mean * mean, 0.0));
    // Equal times have no spread, but the scale parameters derived from sd must be positive.
    if (!(sd > 0.0)) sd = 1.0;
    double eta = mean, theta = 1.0;
    switch (model) {
    case SurvivalModel::Exponential:
    case SurvivalModel::Weibull:
    case SurvivalModel::LinearHazard:
        // Total time per failure estimates the mean lifetime, and eta is its logarithm: 100 time
        // units with 4 failures give log(25), about 3.22. Left- and interval-censored rows count
        // as failures. The lower limits prevent log(0) and division by 0.
        eta = std::log(std::max(total, 1e-300) / std::max(failures, 1.0));
        theta = model == SurvivalModel::LinearHazard ? 0.0 : 1.0;
        break;
    case SurvivalModel::LogNormal:
    case SurvivalModel::Normal: theta = sd; break;
    case SurvivalModel::LogLogistic:
    // A logistic distribution of scale theta has standard deviation theta * pi / sqrt(3);
    // inverted, sd = 2 gives about 1.10.
    case SurvivalModel::Logistic: theta = sd * std::sqrt(3.0) / kPi; break;
    case SurvivalModel::LogLeastExtremeValue:
    case SurvivalModel::LeastExtremeValue:
        // Here the standard deviation is theta * pi / sqrt(6) and the mean lies Euler's constant
        // times theta below eta, so sd = 2 gives theta of about 1.56 and eta of about mean + 0.90.
        // The extreme value models below are the mirror image.
        theta = sd * std::sqrt(6.0) / kPi;
        eta = mean + kEulerGamma * theta;
        break;
    case SurvivalModel::LogExtremeValue:
    case SurvivalModel::ExtremeValue:
        theta = sd * std::sqrt(6.0) / kPi;
        eta = mean - kEulerGamma * theta;
        break;
    }
    if (nuisance) p[0] = theta;
    // With all effects at 0, the intercept alone must bring the average of eta to its target. eta
    // includes the offset, so the mean offset is taken off.
    if (design.intercept) p[nuisance] = eta - offsets / weight;
    return p;
}

// The Newton-Raphson direction, with the information matrix shifted until it is positive
// definite where the likelihood is not concave.
Eigen::VectorXd newtonStep(const Evaluation& e) {
    const Eigen::MatrixXd information = -e.hessian;
    const double scale = std::max(information.diagonal().cwiseAbs().maxCoeff(), 1e-12);
    // Shift 0 is the plain Newton step; then come 1e-10 * scale and ten times more each round. For
    // a diagonal matrix with {4, -2}, scale is 4: shifts up to 0.4 fail, but 4 gives {8, 2}, which
    // factorises. A positive definite matrix makes the step point uphill, which the halving in
    // maximise relies on.
    for (double shift = 0.0; shift < 1e30 * scale; shift = shift == 0.0 ? 1e-10 * scale : shift * 10.0) {
        Eigen::MatrixXd shifted = information;
        shifted.diagonal().array() += shift;
        Eigen::LLT<Eigen::MatrixXd> llt(shifted);
        if (llt.info() == Eigen::Success) return llt.solve(e.gradient);
    }
    return e.gradient / scale;
}

struct Maximum {
    Eigen::VectorXd estimate;
    Eigen::VectorXd update;
    int iterations = 0;
    Condition condition = Condition::None;
};

// Takes the step newtonStep proposes and halves it until the log-likelihood no longer drops. The
// start must have a finite likelihood, or its derivatives are incomplete. With an iteration limit
// of 0 the start itself is returned, so that survivalFit computes its statistics at given
// coefficients.
Maximum maximise(const LikelihoodFunction& f, const SurvivalModelTraits& traits, Eigen::VectorXd p,
                 const SurvivalFitOptions& options) {
    Maximum m;
    m.update = Eigen::VectorXd::Zero(p.size());
    Evaluation current = f.evaluate(p, true);
    for (int iteration = 1; iteration <= options.maxIterations; ++iteration) {
        m.iterations = iteration;
        Eigen::VectorXd step = newtonStep(current);
        // The linear hazard's quadratic term stays at or above 0.
        if (traits.nuisanceMayBeZero && p[0] + step[0] < 0.0) step[0] = -p[0];
        // Judged on the full step, so that a step made tiny by halving does not pass for
        // convergence. The tolerance is relative for coefficients above 1 in size and absolute
        // below: with epsilon 0.001, a coefficient of 50 may move by 0.05 and one of 0.2 by 0.001.
        bool converged = true;
        for (Eigen::Index j = 0; j < p.size(); ++j)
            if (std::fabs(step[j]) > options.epsilon * std::max(std::fabs(p[j]), 1.0)) converged = false;
        double factor = 1.0;
        bool accepted = false;
        for (int halving = 0; halving <= kMaxStepHalvings; ++halving, factor *= 0.5) {
            const Eigen::VectorXd trial = p + factor * step;
            // The loop still halves the factor on continue, so a step out of range is shortened
            // until it fits: theta 1 with step -3 gives -2, -0.5, then 0.25, which is tried.
            if (!validNuisance(traits, f.theta(trial))) continue;
            const double ll = f.evaluate(trial, false).logLikelihood;
            // The slack, about 1e-9 at a log-likelihood of -1000, keeps rounding noise near the
            // maximum from refusing a good step.
            if (std::isfinite(ll) && ll >= current.logLikelihood - 1e-12 * (1.0 + std::fabs(current.logLikelihood))) {
                m.update = factor * step;
                p = trial;
                current = f.evaluate(p, true);
                accepted = true;
                break;
            }
        }
        // If no length is accepted but the full step was within tolerance, the current point
        // counts as the maximum and no condition is set.
        if (!accepted) {
            if (!converged) m.condition = Condition::StepHalvingLimit;
            break;
        }
        if (converged) break;
        if (iteration == options.maxIterations) m.condition = Condition::IterationLimit;
    }
    m.estimate = p;
    return m;
}

// Covers the conditions that can accompany a finished fit. NoValidData and NonFiniteLikelihood end
// survivalFit early and have their status set there.
Status conditionStatus(Condition condition) {
    switch (condition) {
    case Condition::IterationLimit:
        return Status::failure(condition, Severity::Warning,
                               "convergence was assumed after the maximum number of iterations");
    case Condition::StepHalvingLimit:
        return Status::failure(condition, Severity::Warning, "convergence was assumed after too many step halvings");
    case Condition::ExpectedValueUndefined:
        return Status::failure(condition, Severity::Warning,
                               "the expected failure time does not exist for a nuisance parameter of 1 or more");
    case Condition::SingularInformation:
        return Status::failure(condition, Severity::Fatal,
                               "the information matrix is not positive definite: no covariance");
    default: return Status::success();
    }
}

}  // namespace

// The model number is the index into kModels, so the table must stay in the order of the
// SurvivalModel values.
const SurvivalModelTraits* survivalModelTraits(int model) noexcept {
    if (model < 0 || model >= kSurvivalModelCount) return nullptr;
    return &kModels[model];
}

SurvivalFit survivalFit(const MatrixView& x, SurvivalModel model, const SurvivalColumns& columns,
                        const SurvivalDesign& design, const SurvivalFitOptions& options) {
    SurvivalFit fit;
    const SurvivalModelTraits* traits = survivalModelTraits(static_cast<int>(model));
    const auto reject = [&fit](std::string message) {
        fit.status = Status::invalidArgument(std::move(message));
        return fit;
    };
    if (traits == nullptr) return reject("survival model must be 0 to 10");
    if (!validView(x) || x.rows < 2) return reject("data must hold at least 2 rows within its leading dimension");
    if (!validColumn(x, columns.lower) || !optionalColumn(x, columns.upper) || !optionalColumn(x, columns.frequency) ||
        !optionalColumn(x, columns.censoring))
        return reject("time, frequency or censoring column outside the data");
    if (!validDesign(x, design)) return reject("fixed-term, classification or effect column outside the data");
    // The negated comparison also refuses a NaN epsilon, with which every step would look
    // converged.
    if (options.maxIterations < 0 || !(options.epsilon >= 0.0))
        return reject("iteration limit and convergence criterion must not be negative");
    if (options.maxIterations == 0 && options.initial.empty()) return reject("no iterations needs initial estimates");

    // Rows, missing values and the distinct values of the classification variables.
    std::vector<Row> rows(idx(x.rows));
    std::vector<std::vector<double>> classValues(design.classColumns.size());
    for (int r = 0; r < x.rows; ++r) {
        Row& row = rows[idx(r)];
        // A bad code or time rejects the whole fit even in a row that a missing covariate would
        // exclude, because covariates are looked at afterwards.
        const std::string error = readObservation(x, columns, *traits, r, row);
        if (!error.empty()) return reject(error);
        row.missing = row.missing || designValueMissing(x, design, r);
        if (row.missing) continue;
        for (std::size_t c = 0; c < design.classColumns.size(); ++c)
            classValues[c].push_back(x(r, design.classColumns[c]));
    }
    std::size_t distinct = 0;
    for (auto& values : classValues) {
        // The ascending order decides the coding: the largest value gets no regressor and becomes
        // the reference level. NaN cannot occur here, since missing rows were left out.
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        distinct += values.size();
    }
    if (distinct > idx(std::max(options.maxClassValues, 0)))
        return reject("more distinct classification values than the capacity given");

    const DesignBuilder builder(design, classValues);
    const int nuisance = traits->hasNuisance ? 1 : 0;
    const int n = nuisance + builder.count();
    if (n < 1) return reject("the model has no coefficient");
    if (!options.initial.empty() &&
        (options.initial.size() != idx(n) || (nuisance && !validNuisance(*traits, options.initial[0]))))
        return reject("initial estimates of another size or with a nuisance parameter outside the model's range");

    fit.observationCodes.assign(idx(x.rows), kSurvivalObservationUsed);
    double weight = 0.0;
    for (int r = 0; r < x.rows; ++r) {
        Row& row = rows[idx(r)];
        if (row.missing) {
            fit.observationCodes[idx(r)] = kSurvivalObservationMissing;
            ++fit.missingRows;
            continue;
        }
        // The result needs no check: the class values were collected from these same rows, so each
        // one is found.
        builder.regressors(x, r, row.regressors);
        if (design.fixedColumn >= 0) row.offset = x(r, design.fixedColumn);
        weight += row.frequency;
    }
    // The columns' values are laid end to end with a count for each: {1, 2} and {5, 6, 7} give
    // counts {2, 3} and values {1, 2, 5, 6, 7}. survivalTable takes them back in this layout.
    fit.classValueCounts.clear();
    for (const auto& values : classValues) {
        fit.classValueCounts.push_back(static_cast<int>(values.size()));
        fit.classValues.insert(fit.classValues.end(), values.begin(), values.end());
    }
    if (!(weight > 0.0)) {
        fit.status = Status::failure(Condition::NoValidData, Severity::Fatal,
                                     "no observation with a positive frequency and no missing value");
        return fit;
    }

    // Maximum likelihood.
    const LikelihoodFunction f(model, *traits, rows, builder.count());
    Eigen::VectorXd start = options.initial.empty() ? startingEstimates(model, *traits, rows, design, n)
                                                    : Eigen::Map<const Eigen::VectorXd>(options.initial.data(), n);
    if (!std::isfinite(f.evaluate(start, false).logLikelihood)) {
        fit.status = Status::failure(Condition::NonFiniteLikelihood, Severity::Fatal,
                                     "the likelihood of the data is 0 at the starting estimates");
        return fit;
    }
    const Maximum m = maximise(f, *traits, start, options);
    Condition condition = m.condition;
    fit.iterations = m.iterations;
    fit.coefficientCount = n;
    fit.update.assign(m.update.data(), m.update.data() + n);

    // Statistics at the estimates.
    const Evaluation e = f.evaluate(m.estimate, true);
    fit.logLikelihood = e.logLikelihood;
    Eigen::MatrixXd covariance = Eigen::MatrixXd::Constant(n, n, kNaN);
    // The inverse of the negative Hessian estimates the covariance. If the factorisation fails,
    // covariance and standard errors stay NaN while the estimates are kept, and a condition from
    // the maximisation takes precedence.
    const Eigen::LLT<Eigen::MatrixXd> llt(-e.hessian);
    if (llt.info() == Eigen::Success) {
        covariance = llt.solve(Eigen::MatrixXd::Identity(n, n));
    } else if (condition == Condition::None) {
        condition = Condition::SingularInformation;
    }
    fit.covariance.assign(covariance.data(), covariance.data() + idx(n) * idx(n));
    // Stored column by column: statistic c of coefficient j is at c * n + j, so with n = 3 the z
    // value (c = 2) of coefficient 1 is element 7. fit.cases is laid out alike, with rows in place
    // of coefficients.
    fit.coefficients.assign(idx(n) * kSurvivalCoefficientColumns, kNaN);
    for (int j = 0; j < n; ++j) {
        const double estimate = m.estimate[j];
        const double se = std::sqrt(covariance(j, j));
        const double z = estimate / se;
        const double row[kSurvivalCoefficientColumns] = {estimate, se, z, survival::twoSidedNormalPValue(z)};
        for (int c = 0; c < kSurvivalCoefficientColumns; ++c) fit.coefficients[idx(c) * idx(n) + idx(j)] = row[c];
    }
    // Frequency-weighted means of the regressors; the nuisance slot has no regressor and stays 0.
    fit.means.assign(idx(n), 0.0);
    for (const Row& row : rows) {
        if (row.missing) continue;
        for (int j = 0; j < builder.count(); ++j)
            fit.means[idx(nuisance + j)] += row.frequency * row.regressors[idx(j)] / weight;
    }

    // Case statistics.
    const double theta = f.theta(m.estimate);
    const Eigen::MatrixXd betaCovariance = covariance.bottomRightCorner(builder.count(), builder.count());
    fit.cases.assign(idx(x.rows) * kSurvivalCaseColumns, kNaN);
    bool expectedUndefined = false;
    for (int r = 0; r < x.rows; ++r) {
        const Row& row = rows[idx(r)];
        if (row.missing) continue;
        const double eta = f.eta(row, m.estimate);
        // Rows of frequency 0 get case statistics too, although they had no part in the fit, and
        // the frequency does not scale these statistics.
        const Jet l = f.observation(row, m.estimate);
        const Eigen::Map<const Eigen::VectorXd> xr(row.regressors.data(), builder.count());
        const Observation& o = row.observation;
        const double predicted = survival::expectedTime(model, eta, theta);
        expectedUndefined = expectedUndefined || std::isnan(predicted);
        // The second value is the row's information about eta times the variance of its linear
        // predictor, a measure of leverage. The third, the derivative of the log-likelihood in
        // eta, is 0 where the row alone would not move eta.
        const double values[kSurvivalCaseColumns] = {
            predicted, -l.h00 * xr.dot(betaCovariance * xr), l.d0,
            survival::cumulativeHazard(model, o.code == Censoring::Left ? o.upper : o.lower, eta, theta),
            std::exp(l.v)};
        for (int c = 0; c < kSurvivalCaseColumns; ++c) fit.cases[idx(c) * idx(x.rows) + idx(r)] = values[c];
    }
    // Set last so that it does not hide a condition found earlier.
    if (condition == Condition::None && expectedUndefined) condition = Condition::ExpectedValueUndefined;
    fit.status = conditionStatus(condition);
    return fit;
}

SurvivalTable survivalTable(const MatrixView& xpt, SurvivalModel model, const SurvivalDesign& design,
                            std::span<const int> classValueCounts, std::span<const double> classValues,
                            std::span<const double> coefficients, double time, int points, double delta) {
    SurvivalTable table;
    const SurvivalModelTraits* traits = survivalModelTraits(static_cast<int>(model));
    const auto reject = [&table](const char* message) {
        table.status = Status::invalidArgument(message);
        return table;
    };
    if (traits == nullptr) return reject("survival model must be 0 to 10");
    if (!validView(xpt) || !validDesign(xpt, design)) return reject("covariate rows or their columns are not valid");
    if (points < 1) return reject("at least one time point is needed");
    if (classValueCounts.size() != design.classColumns.size()) return reject("class value counts do not match");
    std::vector<std::vector<double>> values;
    std::size_t used = 0;
    for (int count : classValueCounts) {
        // Checked before slicing, because the iterators below must not run past the end of
        // classValues.
        if (count < 0 || used + idx(count) > classValues.size())
            return reject("class values do not match their counts");
        values.emplace_back(classValues.begin() + static_cast<std::ptrdiff_t>(used),
                            classValues.begin() + static_cast<std::ptrdiff_t>(used + idx(count)));
        used += idx(count);
    }
    const DesignBuilder builder(design, values);
    const int nuisance = traits->hasNuisance ? 1 : 0;
    if (coefficients.size() != idx(nuisance + builder.count()) || builder.count() + nuisance < 1)
        return reject("number of coefficients does not match the model");
    const double theta = nuisance ? coefficients[0] : 0.0;
    if (!validNuisance(*traits, theta)) return reject("nuisance parameter outside the model's range");

    table.points = points;
    table.rows = xpt.rows;
    const std::size_t npt = idx(points);
    // Column 0 holds the times; row r then has its survival in column 2r + 1 and its hazard in
    // column 2r + 2, each of npt entries. With 5 points, row 1 starts at elements 15 and 20.
    table.table.assign(npt * (2 * idx(xpt.rows) + 1), kNaN);
    for (std::size_t k = 0; k < npt; ++k) table.table[k] = time + static_cast<double>(k) * delta;
    table.linearResponse.assign(idx(xpt.rows), kNaN);
    std::vector<double> regressors;
    bool zeroSurvival = false;
    for (int r = 0; r < xpt.rows; ++r) {
        double eta = kNaN;
        if (!designValueMissing(xpt, design, r)) {
            if (!builder.regressors(xpt, r, regressors)) return reject("a class value the fit did not see");
            eta = design.fixedColumn >= 0 ? xpt(r, design.fixedColumn) : 0.0;
            for (int j = 0; j < builder.count(); ++j) eta += regressors[idx(j)] * coefficients[idx(nuisance + j)];
        }
        table.linearResponse[idx(r)] = eta;
        double* survivalColumn = table.table.data() + (2 * idx(r) + 1) * npt;
        double* hazardColumn = survivalColumn + npt;
        // A missing row has eta NaN, which equals nothing, so it is never copied from its
        // neighbour. The copy moves survival and hazard together, as the two columns are adjacent.
        if (r > 0 && eta == table.linearResponse[idx(r - 1)]) {  // the same curve as the row before
            std::copy(survivalColumn - 2 * npt, survivalColumn, survivalColumn);
            continue;
        }
        for (std::size_t k = 0; k < npt; ++k) {
            const survival::SurvivalPoint p = survival::survivalAt(model, table.table[k], eta, theta);
            survivalColumn[k] = p.survival;
            hazardColumn[k] = p.hazard;
            zeroSurvival = zeroSurvival || p.survival == 0.0;
        }
    }
    // Copied rows need no test of their own, since the row they came from has already set the
    // flag.
    if (zeroSurvival)
        table.status = Status::failure(Condition::ZeroSurvivalProbability, Severity::Warning,
                                       "some survival probabilities are 0: their hazards cannot be computed");
    return table;
}

}  // namespace platform::numerics
