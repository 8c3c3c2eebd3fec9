/*
 * Computes how many 18-kip single axle passes equal one pass of a given axle load, and the
 * variance of that factor. A surface type selects one of two constant coefficient sets;
 * load_equivalency evaluates the equation with it and keeps the intermediate terms, which
 * lef_variance then needs together with the same coefficients, pt and S. The CONVERT2 functions
 * take pounds and return only the factor.
 */
#include "engine/longterm/traffic/LoadEquivalency.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace orfkv3::traffic {

namespace {

constexpr double kLn10 = 2.302585092994046;

// A single-precision coefficient as the module computes with it.
constexpr double widened(float value) { return static_cast<double>(value); }

// The braces below fill SurfaceCoefficients by position, so their order must follow the struct.
// Widening keeps the single-precision error: 4.79f enters as 4.78999996, and a double literal
// would change the results.
SurfaceCoefficients make_coefficients(float c0, float loadExponent, float groupExponent, float b0, float b1,
                                      double beta18Numerator, float p, float e, float q) {
    return {widened(c0),
            widened(loadExponent),
            widened(loadExponent) * std::log10(19.0),
            widened(groupExponent),
            widened(b0),
            widened(b1),
            beta18Numerator,
            widened(p),
            widened(e),
            widened(q)};
}

// 0.081 x 19^3.23 and 3.63 x 19^5.2, each rounded to a single-precision value.
const SurfaceCoefficients kFlexible =
    make_coefficients(4.2f, 4.79f, 4.33f, 0.40f, 0.081f, 1093.6016845703125, 3.23f, 5.19f, 3.23f);
const SurfaceCoefficients kRigid = make_coefficients(4.5f, 4.62f, 3.28f, 1.00f, 3.63f, 16196647.0, 5.20f, 8.46f, 3.52f);

constexpr double kTerminalReference = widened(1.5f);

}  // namespace

// The pointer refers to a constant of this module, so the caller must not free it, and has to test
// for null.
const SurfaceCoefficients* surface_coefficients(int32_t iRIGIDFLEX) {
    switch (iRIGIDFLEX) {
    case idx_esalcvsurf_asph: return &kFlexible;
    case idx_esalcvsurf_pcc: return &kRigid;
    default: return nullptr;
    }
}

// Nothing is checked here: pt must lie below c0 (4.2 flexible, 4.5 rigid) and axleGroup must be at
// least 1 for the logarithms to exist. A single axle of 18 kips gives l2 = 1 and a sum of 19, so
// the terms cancel and lef is 1 apart from rounding.
LoadEquivalency load_equivalency(const SurfaceCoefficients& c, int32_t axleGroup, double pt, double S,
                                 double loadKips) {
    const double l2 = axleGroup;
    const double sTerm = std::pow(S + 1.0, c.e);
    LoadEquivalency f{};
    f.gt = std::log10((c.c0 - pt) / (c.c0 - kTerminalReference));
    f.betaX = c.b0 + c.b1 * std::pow(loadKips + l2, c.p) / (sTerm * std::pow(l2, c.q));
    f.beta18 = c.b0 + c.beta18Numerator / sTerm;
    const double log10WxOverW18 = c.standardTerm - c.loadExponent * std::log10(loadKips + l2) +
                                  c.groupExponent * std::log10(l2) + f.gt / f.betaX - f.gt / f.beta18;
    f.lef = std::pow(10.0, -log10WxOverW18);
    return f;
}

double lef_variance(const SurfaceCoefficients& c, const LoadEquivalency& f, double pt, double S, double varPt,
                    double varS) {
    // Each term is a squared partial derivative times a variance, so signs drop out. Here
    // d(lef)/d(gt) is multiplied by d(gt)/d(pt) = 1 / ((pt - c0) ln 10).
    const double serviceability =
        square(kLn10 * f.lef * (1.0 / f.betaX - 1.0 / f.beta18)) * square(1.0 / ((pt - c.c0) * kLn10)) * varPt;
    // The derivative of beta by S is -e (beta - b0) / (S + 1). At pt = 1.5 gt is 0, so this term
    // and the next vanish.
    const double sThroughBeta18 =
        square(kLn10 * f.lef * f.gt / square(f.beta18)) * square(c.e * (f.beta18 - c.b0) / (S + 1.0)) * varS;
    const double sThroughBetaX =
        square(kLn10 * f.lef * f.gt / square(f.betaX)) * square(c.e * (f.betaX - c.b0) / (S + 1.0)) * varS;
    return serviceability + sThroughBeta18 + sThroughBetaX;
}

double CONVERT2EASL_FLEX(int32_t axleGroup, double pt, double SN, double loadPounds) {
    return load_equivalency(kFlexible, axleGroup, pt, SN, loadPounds / 1000.0).lef;
}

// Only the thickness measure of the chosen surface is used: SN for asphalt, D for concrete.
// Another surface type records an error and returns 0.
double CONVERT2ESAL(int32_t iRIGIDFLEX, int32_t axleGroup, double pt, double SN, double D, double loadPounds) {
    switch (iRIGIDFLEX) {
    case idx_esalcvsurf_asph: return CONVERT2EASL_FLEX(axleGroup, pt, SN, loadPounds);
    case idx_esalcvsurf_pcc: return load_equivalency(kRigid, axleGroup, pt, D, loadPounds / 1000.0).lef;
    default:
        LOG_ORFERR("iRIGIDFLEX should be either idx_esalcvsurf_asph or idx_esalcvsurf_pcc", "CONVERT2ESAL",
                   kRoutineError, SeveritySomeFailure);
        return 0.0;
    }
}

}  // namespace orfkv3::traffic
