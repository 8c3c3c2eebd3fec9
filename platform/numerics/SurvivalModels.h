#pragma once

// The log-likelihood of one observation under each survival model, with its exact first and
// second derivatives in the observation's linear response and the nuisance parameter, and the
// survival, hazard and expected value of a fitted model. Internal to this library.

#include "platform/numerics/SurvivalFit.h"

namespace platform::numerics::survival {

// A value with its gradient and Hessian in two variables: 0 the linear response eta, 1 the
// nuisance parameter theta. Second-order forward differentiation.
struct Jet {
    double v = 0.0;
    double d0 = 0.0, d1 = 0.0;
    double h00 = 0.0, h01 = 0.0, h11 = 0.0;

    static Jet constant(double value) { return Jet{value}; }
    static Jet variable0(double value) { return Jet{value, 1.0}; }
    static Jet variable1(double value) { return Jet{value, 0.0, 1.0}; }
};

// One observation as the likelihood sees it.
struct Observation {
    Censoring code = Censoring::Exact;
    double lower = 0.0;  // exact time or lower end
    double upper = 0.0;  // upper end (left and interval)
};

// log f(t) for an exact failure, log S(lower) for a right-censored, log F(upper) for a
// left-censored and log(F(upper) - F(lower)) for an interval-censored observation.
Jet observationLogLikelihood(SurvivalModel model, const Observation& observation, const Jet& eta, const Jet& theta);

// The cumulative hazard at t.
double cumulativeHazard(SurvivalModel model, double t, double eta, double theta);

struct SurvivalPoint {
    double survival = 1.0;
    double hazard = 0.0;
};
// Survival probability and hazard rate at t; outside the support (t <= 0 for the models on
// positive times, t < 0 for the linear hazard) the survival is 1 and the hazard 0.
SurvivalPoint survivalAt(SurvivalModel model, double t, double eta, double theta);

// The expected failure time; NaN where it does not exist.
double expectedTime(SurvivalModel model, double eta, double theta);

// P(|Z| > |z|) of a standard normal z.
double twoSidedNormalPValue(double z);

}  // namespace platform::numerics::survival
