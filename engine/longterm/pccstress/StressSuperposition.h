#pragma once
// The factor F by which the long-term stress driver scales the edge curling stress before adding
// it to the adjusted load stress, one per slab dimension, from two regressions (a positive
// temperature difference, and a zero or negative one) on eleven dimensionless parameters.
#include <array>
#include <cstdint>
#include <span>

namespace orfkv3 {

// Factors F(1), F(2) for the slab dimensions L (in), thickness h (in), Poisson's ratio mu, CTE
// alpha (1e-6 per degree), temperature difference dT, modulus E (psi), k (pci), wheel load P
// (lb), contact radius a (in) and radius of relative stiffness l (in). Both factors are first
// set to 0. The slab-weight parameter d_x(5) must lie in [1.06, 9.93]; outside (or not a number)
// the routine records "d_x(5) < 1.06d0 .or. d_x(5) > 9.93d0" (101, severity 2, trail
// "sppfctr_curjnt/stress_superpos") and both factors stay 0. The factor is not bounded.
void STRESS_SUPERPOS(std::span<const double, 2> d_slabdim, double d_pccthick, double d_poisson, double d_cte,
                     double d_tempdiff, double d_pccmod, double d_kvalue, double d_wheelload, double d_loadradius,
                     double d_radrelstiff, std::span<double, 2> d_factor);

namespace superpos {

// The eleven parameters d_x(1..11) of slab dimension i (0 or 1), element k at index k - 1.
std::array<double, 11> parameters(std::span<const double, 2> d_slabdim, int i, double d_pccthick, double d_poisson,
                                  double d_cte, double d_tempdiff, double d_pccmod, double d_kvalue, double d_wheelload,
                                  double d_loadradius, double d_radrelstiff);

// Whether the regressions hold for the slab-weight parameter d_x(5): 1.06 to 9.93, both included.
bool slab_weight_in_range(double d_x5);

// The regressions' factor from the parameters.
double factor_positive(const std::array<double, 11>& d_x);
double factor_negative(const std::array<double, 11>& d_x);

// The piecewise maps of the combinations; each breakpoint belongs to the lower piece.
double positive_f1(double z1);  // breakpoints 3 and 7
double positive_f2(double z2);  // breakpoints 3 and 7
double positive_f3(double z3);  // breakpoints -1 and 0.5
double negative_f1(double w1);  // breakpoints 6 and 12
double negative_f2(double w2);  // breakpoints -1 and 5
double negative_f3(double w3);  // breakpoints -7 and -1

}  // namespace superpos

}  // namespace orfkv3
