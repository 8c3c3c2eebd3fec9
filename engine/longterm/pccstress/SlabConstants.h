#pragma once
// Constants shared by the slab stress routines.
#include "engine/models/MachineNumbers.h"

namespace orfkv3 {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kSqrt2 = 1.4142135623730951;
inline constexpr double kSqrt8 = 2.8284271247461903;

}  // namespace orfkv3
