#pragma once
// The load equivalency equations of the 1993 AASHTO pavement design guide, one set of
// coefficients per surface, and the first-order variance of the factor. The coefficients are
// single-precision values widened to double, as the traffic module has always used them.
#include <cstdint>

namespace orfkv3::traffic {

inline double square(double x) { return x * x; }

struct SurfaceCoefficients {
    double c0;             // serviceability term: log10((c0 - pt) / (c0 - 1.5))
    double loadExponent;   // on log10(Lx + L2)
    double standardTerm;   // loadExponent x log10(19), the term of the 18-kip single axle
    double groupExponent;  // on log10(L2)
    double b0;             // beta = b0 + b1 (Lx + L2)^p / ((S + 1)^e L2^q)
    double b1;
    double beta18Numerator;  // b1 x 19^p, rounded to a single-precision value
    double p;
    double e;
    double q;
};

// Flexible (1) or rigid (2) surface; nullptr for any other surface type.
const SurfaceCoefficients* surface_coefficients(int32_t iRIGIDFLEX);

// One factor with the terms its variance needs.
struct LoadEquivalency {
    double lef;     // W18 / Wx
    double gt;      // serviceability term
    double betaX;   // beta of the axle group and load
    double beta18;  // beta of the 18-kip single axle
};

// S is the structural number on a flexible surface, the slab thickness in inches on a rigid one.
LoadEquivalency load_equivalency(const SurfaceCoefficients& c, int32_t axleGroup, double pt, double S, double loadKips);

// var(LEF) from the variances of pt and S; the load of a bin is taken as exact, and the two
// contributions of S (through beta18 and through betaX) are added as separate squares.
double lef_variance(const SurfaceCoefficients& c, const LoadEquivalency& f, double pt, double S, double varPt,
                    double varS);

}  // namespace orfkv3::traffic
