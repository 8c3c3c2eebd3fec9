/*
 * Builds the run table of a central composite design for 2 to 12 variables. centralCompositeDesign
 * checks its input, takes the fraction exponent p from compositeDesignFraction, sizes the table,
 * derives alpha, then fills one column per variable: factorial, centre and axial runs. The first
 * variables - p columns read their level from the bits of the run index; the other p get theirs
 * from the generator masks. The generator table and the fraction exponents must agree, as p is the
 * number of masks read.
 */
#include "platform/numerics/CompositeDesign.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace platform::numerics {

namespace {

constexpr int kMinVariables = 2;
constexpr int kMaxVariables = 12;
// A centre-run count beyond this is surely a mistake and would only exhaust memory.
constexpr int kMaxCentreRuns = 1000000;

// Generators of the fractional designs, per number of variables: generator g defines the
// column of variable (variables - p + g) as the product of the base variables whose bits are
// set (bit 0 = variable 1). Each set gives resolution V or higher.
struct Generators {
    int variables;
    std::array<unsigned, 4> masks;
};
// Masks left out of a row are zero and are not read, because the fill loop asks for only the first
// p.
constexpr std::array<Generators, 8> kGenerators{{
    {5, {0x0f}},
    {6, {0x1f}},
    {7, {0x3f}},
    {8, {0x1f, 0x27}},
    {9, {0x1f, 0x67}},
    {10, {0x3f, 0x4f, 0x73}},
    {11, {0x7f, 0x0f, 0x33, 0x55}},
    {12, {0xff, 0x1f, 0x67, 0xab}},
}};

const std::array<unsigned, 4>& generatorsFor(int variables) {
    for (const Generators& g : kGenerators)
        if (g.variables == variables) return g.masks;
    // Static, because a reference to it is returned. Up to 4 variables p is 0 and no mask is read.
    static constexpr std::array<unsigned, 4> none{};
    return none;
}

}  // namespace

int compositeDesignFraction(int variables) {
    if (variables < kMinVariables || variables > kMaxVariables) return -1;
    if (variables <= 4) return 0;
    if (variables <= 7) return 1;
    if (variables <= 9) return 2;
    if (variables == 10) return 3;
    return 4;
}

CompositeDesign centralCompositeDesign(std::span<const double> lower, std::span<const double> upper, int centreRuns,
                                       int replicate) {
    CompositeDesign design;
    const int nvar = static_cast<int>(lower.size());
    const int p = compositeDesignFraction(nvar);
    if (p < 0) {
        design.status = Status::invalidArgument("the number of variables must lie between 2 and 12");
        return design;
    }
    // Must come before the loop below, which indexes both spans up to the length of lower.
    if (upper.size() != lower.size()) {
        design.status = Status::invalidArgument("the lower and upper limits differ in number");
        return design;
    }
    for (int j = 0; j < nvar; ++j) {
        if (!std::isfinite(lower[static_cast<std::size_t>(j)]) || !std::isfinite(upper[static_cast<std::size_t>(j)]) ||
            !(upper[static_cast<std::size_t>(j)] > lower[static_cast<std::size_t>(j)])) {
            design.status = Status::invalidArgument("every upper limit must lie above its lower limit");
            return design;
        }
    }
    if (centreRuns < 1 || centreRuns > kMaxCentreRuns) {
        design.status = Status::invalidArgument("the number of centre runs must be at least 1");
        return design;
    }
    if (p > 0 && (replicate < 0 || replicate >= (1 << p))) {
        design.status = Status::invalidArgument("the fractional replicate is out of range");
        return design;
    }

    const int base = nvar - p;
    const int f = 1 << base;
    design.variables = nvar;
    design.fraction = p;
    design.factorialRuns = f;
    design.runs = f + centreRuns + 2 * nvar;
    const double fd = f;
    // With 2 variables and 1 centre run, F = 4 and N = 9, so alpha = sqrt((sqrt(36) - 4) / 2) = 1
    // and the factorial runs fall on the limits. N exceeds F, so the root is real.
    design.alpha = std::sqrt((std::sqrt(fd * design.runs) - fd) / 2.0);
    design.x.assign(static_cast<std::size_t>(design.runs) * static_cast<std::size_t>(nvar), 0.0);

    const auto& masks = generatorsFor(nvar);
    for (int j = 0; j < nvar; ++j) {
        const double lo = lower[static_cast<std::size_t>(j)];
        const double hi = upper[static_cast<std::size_t>(j)];
        const double centre = 0.5 * (lo + hi);
        const double half = (hi - lo) / (2.0 * design.alpha);
        double* column = design.x.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(design.runs);
        for (int run = 0; run < f; ++run) {
            int sign;
            if (j < base) {
                // Run 2 (binary 10) puts variable 1 low and variable 2 high.
                sign = (run >> j & 1) ? 1 : -1;
            } else {
                const int g = j - base;
                // Product of the base levels: -1 for each base variable of the word at its low level.
                const unsigned lows = masks[static_cast<std::size_t>(g)] & ~static_cast<unsigned>(run);
                // An even number of lows multiplies to +1. With 5 variables and mask 0x0f, run 0
                // has four lows, so variable 5 is high; run 1 has three, so it is low.
                sign = (std::popcount(lows) % 2 == 0) ? 1 : -1;
                if (replicate >> g & 1) sign = -sign;
            }
            column[run] = centre + sign * half;
        }
        for (int c = 0; c < centreRuns; ++c) column[f + c] = centre;
        // All axial runs start at the centre; only this variable's own pair then moves to its
        // limits.
        for (int a = 0; a < 2 * nvar; ++a) column[f + centreRuns + a] = centre;
        column[f + centreRuns + 2 * j] = lo;
        column[f + centreRuns + 2 * j + 1] = hi;
    }
    return design;
}

}  // namespace platform::numerics
