/*
 * Computes the log-likelihood of a single censored observation, along with survival, hazard and
 * mean failure time for given parameters. The likelihood formulas are written once in Jet
 * arithmetic, so each operator carries value, gradient and Hessian in eta and theta together. A
 * model is handled either as a standardised location-scale family, where time becomes w = (y -
 * eta) / sigma, or through its cumulative hazard. The pointwise functions reuse the same formulas
 * with constant Jets and read just the value. Work stays in logarithms as long as possible, so
 * that tail probabilities too small for a double still give finite likelihoods.
 */
#include "platform/numerics/SurvivalModels.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include "platform/numerics/detail/NoThrowPolicy.h"

#include <cmath>
#include <limits>

namespace platform::numerics::survival {

namespace {

using detail::NoThrowPolicy;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHalfLogTwoPi = 0.91893853320467274178;
constexpr double kEulerGamma = 0.57721566490153286061;
// Turns a normal quantile into an erfc argument: P(Z > x) = 0.5 erfc(x sqrt(1/2)).
constexpr double kSqrtHalf = 0.70710678118654752440;

double erfc(double x) { return boost::math::erfc(x, NoThrowPolicy()); }
double tgamma(double x) { return boost::math::tgamma(x, NoThrowPolicy()); }

// --- jet arithmetic --------------------------------------------------------------------------

Jet operator+(const Jet& a, const Jet& b) {
    return {a.v + b.v, a.d0 + b.d0, a.d1 + b.d1, a.h00 + b.h00, a.h01 + b.h01, a.h11 + b.h11};
}
Jet operator-(const Jet& a) { return {-a.v, -a.d0, -a.d1, -a.h00, -a.h01, -a.h11}; }
Jet operator-(const Jet& a, const Jet& b) { return a + (-b); }
Jet operator+(const Jet& a, double c) {
    Jet r = a;
    r.v += c;
    return r;
}
Jet operator*(double c, const Jet& a) { return {c * a.v, c * a.d0, c * a.d1, c * a.h00, c * a.h01, c * a.h11}; }
Jet operator*(const Jet& a, const Jet& b) {
    // Second-order product rule. Squaring eta = 3, the Jet {3, 1}, gives v = 9, d0 = 2 * 3 = 6 and
    // h00 = 2 * 1 * 1 = 2, as for eta^2.
    return {a.v * b.v,
            a.d0 * b.v + a.v * b.d0,
            a.d1 * b.v + a.v * b.d1,
            a.h00 * b.v + 2.0 * a.d0 * b.d0 + a.v * b.h00,
            a.h01 * b.v + a.d0 * b.d1 + a.d1 * b.d0 + a.v * b.h01,
            a.h11 * b.v + 2.0 * a.d1 * b.d1 + a.v * b.h11};
}

// f(a) from f, f' and f'' at a.v.
Jet chain(const Jet& a, double f, double f1, double f2) {
    // Second-order chain rule: the Hessian needs both f' times the inner Hessian and f'' times the
    // product of inner gradients. The caller must evaluate f, f1 and f2 at a.v itself.
    return {f,
            f1 * a.d0,
            f1 * a.d1,
            f1 * a.h00 + f2 * a.d0 * a.d0,
            f1 * a.h01 + f2 * a.d0 * a.d1,
            f1 * a.h11 + f2 * a.d1 * a.d1};
}

Jet operator/(const Jet& a, const Jet& b) {
    const double inv = 1.0 / b.v;
    // Division is a times 1/b, with 1/b differentiated as -1/b^2 and 2/b^3, so b.v must not be 0.
    return a * chain(b, inv, -inv * inv, 2.0 * inv * inv * inv);
}

Jet exp(const Jet& a) {
    const double e = std::exp(a.v);
    return chain(a, e, e, e);
}
Jet log(const Jet& a) { return chain(a, std::log(a.v), 1.0 / a.v, -1.0 / (a.v * a.v)); }

// log(1 + e^x), without overflow.
Jet softplus(const Jet& a) {
    const double x = a.v;
    // Factoring out e^x for positive x keeps the exponential small: at x = 800 the result is 800,
    // where e^800 would overflow.
    const double value = x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
    const double s = 1.0 / (1.0 + std::exp(-x));  // sigmoid
    // Computed directly because 1 - s would round to 0 once s rounds to 1, losing the second
    // derivative for large x.
    const double sc = 1.0 / (1.0 + std::exp(x));  // 1 - sigmoid
    return chain(a, value, s, s * sc);
}

// log(1 - e^-x) for x >= 0.
double log1mexp(double x) { return x < 0.6931471805599453 ? std::log(-std::expm1(-x)) : std::log1p(-std::exp(-x)); }
Jet log1mexp(const Jet& a) {
    const double x = a.v;
    const double em1 = std::expm1(x);
    // The second derivative is -e^x / (e^x - 1)^2, written as -1 / ((e^x - 1)(1 - e^-x)) so that a
    // large x gives 0 and not inf / inf. At x = 0 the value is -inf and the derivatives are not
    // finite, so callers need x > 0.
    return chain(a, log1mexp(x), 1.0 / em1, -1.0 / (em1 * -std::expm1(-x)));
}

// log P(Z > x) of a standard normal Z, accurate far into both tails.
double normalLogSurvival(double x) {
    if (std::isnan(x)) return kNaN;
    // Here survival is close to 1, so log1p of the small lower tail keeps its digits: x = -10
    // gives about -7.6e-24, where log of the rounded survival would give 0.
    if (x < 0.0) return std::log1p(-0.5 * erfc(-x * kSqrtHalf));
    // The switch at 30 comes before erfc underflows, which happens a little above x = 37.
    if (x < 30.0) return std::log(0.5 * erfc(x * kSqrtHalf));
    // Asymptotic series of the Mills ratio; its first omitted term is below 1e-12 here.
    const double r = 1.0 / (x * x);
    const double series = 1.0 - r * (1.0 - 3.0 * r * (1.0 - 5.0 * r * (1.0 - 7.0 * r)));
    return -0.5 * x * x - std::log(x) - kHalfLogTwoPi + std::log(series);
}
Jet normalLogSurvival(const Jet& a) {
    const double x = a.v;
    const double value = normalLogSurvival(x);
    // Dividing through logarithms avoids 0 / 0 far out, where density and survival both underflow.
    // At x = 0 lambda is 0.3989 / 0.5 = 0.798.
    const double lambda = std::exp(-0.5 * x * x - kHalfLogTwoPi - value);  // density / survival
    return chain(a, value, -lambda, -lambda * (lambda - x));
}

// --- the standardised location-scale families ------------------------------------------------

enum class Family { Normal, Logistic, LeastExtremeValue, ExtremeValue };

// Log density of the standardised w, not of the time: callers must still subtract log(sigma), and
// log(t) for the log-time models. For the logistic at w = 0 it is -2 log 2, a density of 0.25.
Jet logDensity(Family family, const Jet& w) {
    switch (family) {
    case Family::Normal: return (-0.5 * (w * w)) + (-kHalfLogTwoPi);
    case Family::Logistic: return w - 2.0 * softplus(w);
    case Family::LeastExtremeValue: return w - exp(w);
    case Family::ExtremeValue: return (-w) - exp(-w);
    }
    return Jet::constant(kNaN);
}

Jet logSurvival(Family family, const Jet& w) {
    switch (family) {
    case Family::Normal: return normalLogSurvival(w);
    case Family::Logistic: return -softplus(w);
    case Family::LeastExtremeValue: return -exp(w);
    // Survival is 1 - exp(-e^-w), which is log1mexp's form with x = e^-w.
    case Family::ExtremeValue: return log1mexp(exp(-w));
    }
    return Jet::constant(kNaN);
}

// The symmetric normal and logistic use F(w) = S(-w). The two extreme value families mirror each
// other instead, so each one's cdf has the form of the other's survival function.
Jet logCdf(Family family, const Jet& w) {
    switch (family) {
    case Family::Normal: return normalLogSurvival(-w);
    case Family::Logistic: return -softplus(-w);
    case Family::LeastExtremeValue: return log1mexp(exp(w));
    case Family::ExtremeValue: return -exp(-w);
    }
    return Jet::constant(kNaN);
}

// log(F(w2) - F(w1)) for w1 < w2, from whichever tail keeps its digits.
Jet logIntervalProbability(Family family, const Jet& w1, const Jet& w2) {
    // Above the centre both cdf values approach 1 and their difference cancels, so the survival
    // side is used: S1 - S2 = S1 (1 - S2/S1). For the logistic with w1 = 0 and w2 = log 3, S1 =
    // 0.5 and S2 = 0.25, giving log 0.5 + log 0.5 = log 0.25.
    if (w1.v >= 0.0) {
        const Jet s1 = logSurvival(family, w1);
        return s1 + log1mexp(s1 - logSurvival(family, w2));
    }
    const Jet f2 = logCdf(family, w2);
    return f2 + log1mexp(f2 - logCdf(family, w1));
}

struct LocationScale {
    Family family;
    bool logTime;
};

// The location-scale form of models 2 to 9; false for the hazard models 0, 1 and 10.
bool locationScale(SurvivalModel model, LocationScale& out) {
    // The hazard models reach the default and leave out unset, so callers must test the result
    // before reading it.
    switch (model) {
    case SurvivalModel::LogNormal: out = {Family::Normal, true}; return true;
    case SurvivalModel::Normal: out = {Family::Normal, false}; return true;
    case SurvivalModel::LogLogistic: out = {Family::Logistic, true}; return true;
    case SurvivalModel::Logistic: out = {Family::Logistic, false}; return true;
    case SurvivalModel::LogLeastExtremeValue: out = {Family::LeastExtremeValue, true}; return true;
    case SurvivalModel::LeastExtremeValue: out = {Family::LeastExtremeValue, false}; return true;
    case SurvivalModel::LogExtremeValue: out = {Family::ExtremeValue, true}; return true;
    case SurvivalModel::ExtremeValue: out = {Family::ExtremeValue, false}; return true;
    default: return false;
    }
}

Jet locationScaleLogLikelihood(const LocationScale& ls, const Observation& o, const Jet& eta, const Jet& sigma) {
    // Time enters as a constant, so derivatives arise from eta and sigma alone.
    const auto standardised = [&](double t) { return (Jet::constant(ls.logTime ? std::log(t) : t) - eta) / sigma; };
    switch (o.code) {
    case Censoring::Exact: {
        // Subtracting log(sigma) converts the density of w into that of y, since dw/dy = 1/sigma.
        Jet l = logDensity(ls.family, standardised(o.lower)) - log(sigma);
        // The further factor dy/dt = 1/t gives a density in time itself. It shifts the
        // log-likelihood but leaves the derivatives alone.
        if (ls.logTime) l = l + (-std::log(o.lower));
        return l;
    }
    case Censoring::Right: return logSurvival(ls.family, standardised(o.lower));
    case Censoring::Left: return logCdf(ls.family, standardised(o.upper));
    case Censoring::Interval: return logIntervalProbability(ls.family, standardised(o.lower), standardised(o.upper));
    }
    return Jet::constant(kNaN);
}

// Cumulative hazard and log hazard of the hazard models at t.
Jet hazardModelCumulative(SurvivalModel model, double t, const Jet& eta, const Jet& theta) {
    switch (model) {
    case SurvivalModel::Exponential: return t * exp(-eta);
    case SurvivalModel::LinearHazard: return t * exp(-eta) + (t * t) * theta;
    // survivalAt may pass t = 0: the value is then exp(-inf) = 0, while the derivatives become NaN
    // from 0 * inf, so only v is usable there.
    default: return exp(theta * (Jet::constant(std::log(t)) - eta));  // Weibull
    }
}
Jet hazardModelLogHazard(SurvivalModel model, double t, const Jet& eta, const Jet& theta) {
    // Each case is the log of dH/dt for the matching case of hazardModelCumulative; the two must
    // be changed together.
    switch (model) {
    case SurvivalModel::Exponential: return -eta;
    case SurvivalModel::LinearHazard: return log(exp(-eta) + (2.0 * t) * theta);
    default: return log(theta) + (theta + (-1.0)) * Jet::constant(std::log(t)) - theta * eta;  // Weibull
    }
}

Jet hazardModelLogLikelihood(SurvivalModel model, const Observation& o, const Jet& eta, const Jet& theta) {
    switch (o.code) {
    case Censoring::Exact:
        // log f = log h - H. For the linear hazard with t = 2, eta = 0 and theta = 0.5, h = 1 + 2
        // = 3 and H = 2 + 2 = 4, giving log 3 - 4 = -2.90.
        return hazardModelLogHazard(model, o.lower, eta, theta) - hazardModelCumulative(model, o.lower, eta, theta);
    case Censoring::Right: return -hazardModelCumulative(model, o.lower, eta, theta);
    case Censoring::Left: return log1mexp(hazardModelCumulative(model, o.upper, eta, theta));
    case Censoring::Interval: {
        const Jet h1 = hazardModelCumulative(model, o.lower, eta, theta);
        // S1 - S2 = e^-H1 (1 - e^-(H2 - H1)), which avoids subtracting two nearly equal
        // probabilities. H1 = 1 and H2 = 3 give -1 + log(1 - e^-2) = -1.145.
        return (-h1) + log1mexp(hazardModelCumulative(model, o.upper, eta, theta) - h1);
    }
    }
    return Jet::constant(kNaN);
}

// e^(x^2) erfc(x) for x >= 0.
double scaledErfc(double x) {
    // The direct product is limited to x < 25 because e^(x^2) overflows near x = 26.6, about where
    // erfc underflows; beyond that an asymptotic series takes over.
    if (x < 25.0) return std::exp(x * x) * erfc(x);
    const double r = 1.0 / (2.0 * x * x);
    return (1.0 - r * (1.0 - 3.0 * r)) / (x * boost::math::constants::root_pi<double>());
}

}  // namespace

// To obtain derivatives the caller seeds eta with Jet::variable0 and theta with Jet::variable1; a
// parameter passed as a constant contributes zero derivatives.
Jet observationLogLikelihood(SurvivalModel model, const Observation& observation, const Jet& eta, const Jet& theta) {
    LocationScale ls;
    if (locationScale(model, ls)) return locationScaleLogLikelihood(ls, observation, eta, theta);
    return hazardModelLogLikelihood(model, observation, eta, theta);
}

double cumulativeHazard(SurvivalModel model, double t, double eta, double theta) {
    const SurvivalModelTraits* traits = survivalModelTraits(static_cast<int>(model));
    if (traits == nullptr) return kNaN;
    if (t < 0.0 || (traits->positiveTimes && t == 0.0)) return 0.0;
    LocationScale ls;
    if (locationScale(model, ls)) {
        const double w = ((ls.logTime ? std::log(t) : t) - eta) / theta;
        // Uses H = -log S directly, so H stays finite even where S itself would underflow to 0.
        return -logSurvival(ls.family, Jet::constant(w)).v;
    }
    return hazardModelCumulative(model, t, Jet::constant(eta), Jet::constant(theta)).v;
}

SurvivalPoint survivalAt(SurvivalModel model, double t, double eta, double theta) {
    const SurvivalModelTraits* traits = survivalModelTraits(static_cast<int>(model));
    if (traits == nullptr || std::isnan(t) || std::isnan(eta) || std::isnan(theta)) return {kNaN, kNaN};
    LocationScale ls;
    if (locationScale(model, ls)) {
        // Returns before log(t) is taken, which has no finite value here.
        if (ls.logTime && t <= 0.0) return {1.0, 0.0};
        const double w = ((ls.logTime ? std::log(t) : t) - eta) / theta;
        const double logS = logSurvival(ls.family, Jet::constant(w)).v;
        // logF holds the log density of the time, not of the cdf; the hazard below is exp(logF -
        // logS).
        double logF = logDensity(ls.family, Jet::constant(w)).v - std::log(theta);
        if (ls.logTime) logF -= std::log(t);
        const double s = std::exp(logS);
        return {s, s > 0.0 ? std::exp(logF - logS) : kNaN};
    }
    if (t < 0.0) return {1.0, 0.0};
    const double s = std::exp(-hazardModelCumulative(model, t, Jet::constant(eta), Jet::constant(theta)).v);
    double h = 0.0;
    // The log form would compute 0 * log(0) = NaN at t = 0 with theta = 1. Here pow(0, 0) = 1
    // gives the correct e^-eta; theta below 1 gives infinity and above 1 gives 0.
    if (model == SurvivalModel::Weibull) {
        // theta e^(-theta eta) t^(theta - 1), with its limit at t = 0
        h = theta * std::exp(-theta * eta) * std::pow(t, theta - 1.0);
    } else {
        h = std::exp(hazardModelLogHazard(model, t, Jet::constant(eta), Jet::constant(theta)).v);
    }
    return {s, s > 0.0 ? h : kNaN};
}

double expectedTime(SurvivalModel model, double eta, double theta) {
    const double pi = boost::math::constants::pi<double>();
    switch (model) {
    case SurvivalModel::Exponential: return std::exp(eta);
    // With theta = 1 the gamma factor is 1 and the mean equals the exponential model's.
    case SurvivalModel::Weibull: return std::exp(eta) * tgamma(1.0 + 1.0 / theta);
    case SurvivalModel::LinearHazard: {
        const double a = std::exp(-eta);
        // Without the quadratic term the model is exponential with mean 1/a; returning here also
        // avoids dividing by root = 0.
        if (theta <= 0.0) return 1.0 / a;
        const double root = std::sqrt(theta);
        // The mean is the integral of S(t) = exp(-a t - theta t^2) over t >= 0. Completing the
        // square gives e^(z^2) erfc(z) with z = a / (2 root), hence the scaled erfc.
        return 0.5 * boost::math::constants::root_pi<double>() / root * scaledErfc(a / (2.0 * root));
    }
    case SurvivalModel::LogNormal: return std::exp(eta + 0.5 * theta * theta);
    // From theta = 1 on the upper tail is too heavy for a finite mean. At theta = 0.5 the factor
    // on e^eta is pi / 2.
    case SurvivalModel::LogLogistic: return theta < 1.0 ? std::exp(eta) * pi * theta / std::sin(pi * theta) : kNaN;
    case SurvivalModel::LogLeastExtremeValue: return std::exp(eta) * tgamma(1.0 + theta);
    case SurvivalModel::LogExtremeValue: return theta < 1.0 ? std::exp(eta) * tgamma(1.0 - theta) : kNaN;
    case SurvivalModel::Normal:
    case SurvivalModel::Logistic: return eta;
    // The standard least extreme value distribution has mean -gamma (Euler's constant) and its
    // mirror image has +gamma, hence the opposite signs.
    case SurvivalModel::LeastExtremeValue: return eta - kEulerGamma * theta;
    case SurvivalModel::ExtremeValue: return eta + kEulerGamma * theta;
    }
    return kNaN;
}

// Both tails together are 2 * 0.5 erfc(|z| / sqrt 2), so the halves cancel; z = 1.96 gives about
// 0.05.
double twoSidedNormalPValue(double z) { return erfc(std::fabs(z) * kSqrtHalf); }

}  // namespace platform::numerics::survival
