#pragma once
// Design values of a load effect and a resistance for a reliability level.
#include <cstdint>

namespace orfkv3 {

// Raises the load effect Sa and lowers the resistance Sb (coefficients of variation Va, Vb) so
// that their margin is the standard normal quantile of R percent times the deviation of their
// difference, shared in proportion to their deviations; neither result goes below 0.
// Returns 1, or 3 with the error state set (the quantile is undefined for R outside (0, 100)),
// the trail extended by "/relia_adj" and SaStar, SbStar left unwritten.
int32_t RELIA_ADJ(double R, double Sa, double Sb, double Va, double Vb, double& SaStar, double& SbStar);

// The shift factor w for the quantile z and the deviations of both sides.
double relia_adj_weight(double z, double sigmaA, double sigmaB);

}  // namespace orfkv3
