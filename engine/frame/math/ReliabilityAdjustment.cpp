/*
 * Shifts a load effect and a resistance in opposite directions, each by a common factor w times
 * its own deviation, with w derived from the normal quantile of R.
 */
#include "engine/frame/math/ReliabilityAdjustment.h"

#include <cmath>

#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/NormalQuantile.h"

namespace orfkv3 {

// The denominator is at least 2, so it needs no zero check; with both deviations 0 the weight is z
// / 2.
double relia_adj_weight(double z, double sigmaA, double sigmaB) {
    return z * std::sqrt(1.0 + sigmaA * sigmaA + sigmaB * sigmaB) /
           (std::sqrt(1.0 + sigmaA * sigmaA) + std::sqrt(1.0 + sigmaB * sigmaB));
}

int32_t RELIA_ADJ(double R, double Sa, double Sb, double Va, double Vb, double& SaStar, double& SbStar) {
    const double sigmaA = std::abs(Sa * Va);
    const double sigmaB = std::abs(Sb * Vb);
    const platform::numerics::QuantileResult z = platform::numerics::normalQuantile(R / 100.0);
    if (!z.status.ok())
        return math_fail_keeping_trail("error calling imsl ANORIN - check in file 0relia_adj.txt", kMathLibraryError,
                                       "relia_adj");
    // R = 50 gives z = 0 and no shift; a smaller R makes w negative and reverses both shifts.
    const double w = relia_adj_weight(z.value, sigmaA, sigmaB);
    double a = Sa + w * sigmaA;
    if (a < 0.0) a = 0.0;
    double b = Sb - w * sigmaB;
    if (b < 0.0) b = 0.0;
    SaStar = a;
    SbStar = b;
    return kMathSuccess;
}

}  // namespace orfkv3
