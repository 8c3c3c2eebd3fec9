#pragma once

#include "platform/numerics/Status.h"

#include <span>
#include <vector>

namespace platform::numerics {

struct CompositeDesign {
    Status status;
    int variables = 0;
    int factorialRuns = 0;  // F = 2^(variables - fraction)
    int fraction = 0;       // the fraction exponent p
    int runs = 0;           // F + centre runs + 2 * variables
    double alpha = 0.0;     // axial distance in units of the factorial half-step
    std::vector<double> x;  // runs x variables, column by column (leading dimension runs)

    double at(int run, int variable) const {
        return x[static_cast<std::size_t>(variable) * static_cast<std::size_t>(runs) + static_cast<std::size_t>(run)];
    }
};

// The fraction exponent p of the two-level part for 2 to 12 variables: 0 up to 4 variables,
// 1 for 5 to 7, 2 for 8 and 9, 3 for 10, 4 for 11 and 12; -1 outside 2 to 12.
int compositeDesignFraction(int variables);

// Orthogonal central composite design between lower[j] and upper[j]: the factorial runs at the
// centre plus or minus (upper - lower) / (2 alpha) in standard order (first variable alternating
// fastest), then the centre runs, then two axial runs per variable at its lower and upper limit.
// For 5 or more variables, replicate (0 to 2^p - 1) chooses the fractional replicate: bit g set
// negates generator g (replicate 0 is the principal fraction). Every fraction has resolution V
// or higher. Stands in for RCOMP.
// InvalidArgument: variables outside 2 to 12, bounds of another length, an upper limit not above
// its lower limit, a limit that is not finite, centre runs below 1, replicate out of range.
CompositeDesign centralCompositeDesign(std::span<const double> lower, std::span<const double> upper, int centreRuns,
                                       int replicate);

}  // namespace platform::numerics
