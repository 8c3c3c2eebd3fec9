#pragma once
// Least-squares polynomial fit through the numerical library, evaluated at given abscissae.
#include <cstdint>
#include <optional>
#include <span>

namespace orfkv3 {

// Fits a polynomial to the points (x[i], y[i]), i < x.size() (y holds at least as many), and
// writes its values at xout into yout, each clamped first to ylow and then to yhigh when they
// are given. The degree is ndeg when given, otherwise 8 for more than 10 points and
// max(n - 2, 1) below that. Returns 1, or 3 with the error state set, the trail extended by
// "/polycurvfit" and every yout left at 0. yout must hold at least xout.size() values.
int32_t POLYCURVFIT(std::span<const double> x, std::span<const double> y, std::span<const double> xout,
                    std::span<double> yout, std::optional<double> ylow = std::nullopt,
                    std::optional<double> yhigh = std::nullopt, std::optional<int32_t> ndeg = std::nullopt);

// The degree POLYCURVFIT uses for n points without ndeg (n >= 2; n = 0 gives 1).
int32_t polycurvfit_default_degree(std::size_t n);

}  // namespace orfkv3
