#pragma once
// Module ORF_MECHPROP: mechanical properties of the concrete and the default properties of
// its aggregates. Routines return 1 on success and 3 after a failure, which they leave in
// the error state with their name in the routine trail.
#include <cstdint>

namespace orfkv3 {

// Property indices of the default aggregate table.
inline constexpr int32_t idx_aggprop_specificgravity = 1;
inline constexpr int32_t idx_aggprop_specificheat = 2;
inline constexpr int32_t idx_aggprop_thermaldiffusivity = 3;
inline constexpr int32_t idx_aggprop_concretecte = 4;
inline constexpr int32_t idx_aggprop_conductivity = 5;

// Default value and unit id of an aggregate property: aggregate type 1 to 7 (7 takes the
// values of 1), property 1 to 5.
int32_t AGGPROP_DFLT(int32_t aggtype, int32_t property, int32_t& unit, double& value);

// 28-day modulus (psi) from the 28-day compressive strength fc (psi) and the aggregate type:
// e28 = 33 w^1.5 sqrt(fc) with the unit weight w = 33 + 42.6 G (lb/ft**3) from the default
// specific gravity G. e28 is not written on a failure.
int32_t PCCMOD28D_FROM_STRNG28D(int32_t aggtype, double fc, double& e28);

}  // namespace orfkv3
