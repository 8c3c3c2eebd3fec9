#pragma once
// Constants shared by the slab stress routines.

namespace orfkv3 {

// Lower bound of a 64-bit real that must be positive (named "epsilon(1.d0)" in messages).
inline constexpr double kEpsilonDouble = 2.220446049250313e-16;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kSqrt2 = 1.4142135623730951;
inline constexpr double kSqrt8 = 2.8284271247461903;

// A single-precision literal of the regressions, used at its widened double value.
constexpr double widened(float literal) { return static_cast<double>(literal); }

}  // namespace orfkv3
