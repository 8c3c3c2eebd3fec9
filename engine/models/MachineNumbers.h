#pragma once
// Machine numbers of the engine's arithmetic: the epsilons its lower bounds are tested against,
// and single-precision literals and values in double-precision arithmetic.

namespace orfkv3 {

// Lower bounds of a value that must be positive: "epsilon(1.d0)" and "epsilon(1.)" in messages.
inline constexpr double kEpsilonDouble = 2.220446049250313e-16;
inline constexpr double kEpsilonSingle = 1.1920928955078125e-07;

// A constant written as a single-precision literal keeps its single-precision value when
// widened: widened(0.194f) is 0.1940000057220459.
constexpr double widened(float literal) { return static_cast<double>(literal); }

// A double value stored in single precision and read back.
constexpr double to_single(double value) { return static_cast<double>(static_cast<float>(value)); }

}  // namespace orfkv3
