#pragma once

#include "platform/numerics/Status.h"

#include <cstdint>
#include <span>

namespace platform::numerics {

// The multiplicative congruential generator x' = 16807 x mod (2^31 - 1) with uniform deviates
// x / (2^31 - 1), and standard normal deviates by our own inverse-normal transform of one
// uniform each, written with basic IEEE arithmetic only, so that a seed gives the same deviates
// on every machine. Stands in for the library's uniform generator, its seed query and seed
// setting, and DRNNOA. The whole state is the current seed: it carries on from call to call.
class RandomGenerator {
public:
    static constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
    static constexpr std::int32_t kMultiplier = 16807;

    // The current seed; 0 while the generator has never been seeded.
    std::int32_t seed() const noexcept { return state_; }
    // 1 to 2^31 - 2 sets the seed; 0 leaves the generator unseeded, so that its next deviate
    // takes a seed from the time of day. InvalidArgument (state unchanged) for any other value.
    Status setSeed(std::int32_t seed);
    // Back to the never-seeded state.
    void reset() noexcept { state_ = 0; }

    // One uniform deviate in (0, 1); seeds from the time of day first when never seeded.
    double uniform();
    void uniforms(std::span<double> out);
    // Standard normal deviates, one uniform consumed per deviate.
    void normals(std::span<double> out);

private:
    void ensureSeeded();
    std::int32_t state_ = 0;
};

// The inverse-normal transform the generator uses (rational approximations of Wichura's
// algorithm AS 241, accurate to about 1e-16, with a logarithm of our own). u in (0, 1).
double normalDeviateFromUniform(double u);

// Natural logarithm of a positive normal double from frexp and a fixed series, identical on
// every IEEE machine (unlike the C library's log, whose last bit may differ).
double portableLog(double x);

}  // namespace platform::numerics
