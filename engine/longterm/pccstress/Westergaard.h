#pragma once
// Closed forms of a concrete slab on a dense-liquid support: the radius of relative stiffness,
// the Westergaard stresses of one wheel of an axle group, and the Westergaard-Bradbury curling
// stresses of a finite slab under a linear temperature difference. Units must be coherent (the
// callers use lb, in, psi and pci). None returns a status: callers test ORF_ERR() after each.
#include <cstdint>
#include <span>

namespace orfkv3 {

// l = (E h^3 / 12 / (1 - mu^2) / k)^0.25. k, E and h are tested in that order; the first below
// epsilon records "d_kvalue < epsilon(1.d0)" (or the modulus or thickness message), code 101,
// severity 3, and leaves l as it was.
void JCP_RELTSTIFF(double d_pccmod, double d_pccthick, double d_poisson, double d_kvalue, double& d_radrelstiff);

// Edge, interior and corner stresses of one wheel of the axle group of load W (contact radius a,
// radius of relative stiffness l). An axle type outside 1 to 6 records "undefined i_axletype",
// code 101, severity 3, and writes nothing.
void WESTRGRD(int32_t i_axletype, double d_pccthick, double d_pccmod, double d_poisson, double d_kvalue,
              double d_radrelstiff, double d_loadradius, double d_axleload, double& d_edgestress,
              double& d_interiorstress, double& d_cornerstress);

// Curling stresses of a slab of dimensions L under the temperature difference dT (CTE alpha in
// 1e-6 per degree): edge stresses C_j sigma0 and interior stresses (C_j + mu C_o) sigma0 /
// (1 - mu^2), sigma0 = E alpha 1e-6 dT / 2. Raises no error of its own; a pending one extends
// the trail by "/curl_wstgdbrdbry" and nothing is written.
void CURL_WSTGDBRDBRY(std::span<const double, 2> d_slabdim, double d_pccmod, double d_poisson, double d_radrelstiff,
                      double d_tempdiff, double d_cte, std::span<double, 2> d_interiorcurl,
                      std::span<double, 2> d_edgecurl);

// The Bradbury coefficient of one slab dimension: C = 1 - 2 cos(lam) cosh(lam) (tan(lam) +
// tanh(lam)) / (sin(2 lam) + sinh(2 lam)) with lam = L / (l sqrt(8)).
double bradbury_coefficient(double d_slabdim, double d_radrelstiff);

}  // namespace orfkv3
