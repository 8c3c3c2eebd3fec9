/*
 * Produces uniform deviates from a multiplicative congruential generator and turns them into
 * normal deviates by inverting the normal distribution function. The uniform and normal fills draw
 * from one shared state, so their call order determines the values. State 0 means unseeded: the
 * next draw then takes a seed from the clock, while a nonzero seed gives a repeatable sequence.
 */
#include "platform/numerics/RandomGenerator.h"

#include <chrono>
#include <cmath>

namespace platform::numerics {

namespace {

// The time of day in microseconds, brought into 1 .. 2^31 - 2.
std::int32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    const auto range = static_cast<std::int64_t>(RandomGenerator::kModulus) - 1;
    // The second remainder brings a negative clock value into range, and adding 1 keeps the seed
    // off 0, the unseeded mark.
    return static_cast<std::int32_t>(((micros % range) + range) % range + 1);
}

double polynomial(const double (&c)[8], double r) {
    // Horner's rule from the highest power down; c[0] is the constant term.
    double v = c[7];
    for (int k = 6; k >= 0; --k) v = v * r + c[k];
    return v;
}

// Coefficients of AS 241 (PPND16): numerators a, c, e and denominators b, d, f (constant 1).
constexpr double kA[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2, 1.9715909503065514427e+3,
                          1.3731693765509461125e+4, 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                          3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kB[8] = {1.0,
                          4.2313330701600911252e+1,
                          6.8718700749205790830e+2,
                          5.3941960214247511077e+3,
                          2.1213794301586595867e+4,
                          3.9307895800092710610e+4,
                          2.8729085735721942674e+4,
                          5.2264952788528545610e+3};
constexpr double kC[8] = {1.42343711074968357734e0,  4.63033784615654529590e0, 5.76949722146069140550e0,
                          3.64784832476320460504e0,  1.27045825245236838258e0, 2.41780725177450611770e-1,
                          2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kD[8] = {1.0,
                          2.05319162663775882187e0,
                          1.67638483018380384940e0,
                          6.89767334985100004550e-1,
                          1.48103976427480074590e-1,
                          1.51986665636164571966e-2,
                          5.47593808499534494600e-4,
                          1.05075007164441684324e-9};
constexpr double kE[8] = {6.65790464350110377720e0,  5.46378491116411436990e0,  1.78482653991729133580e0,
                          2.96560571828504891230e-1, 2.65321895265761230930e-2, 1.24266094738807843860e-3,
                          2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kF[8] = {1.0,
                          5.99832206555887937690e-1,
                          1.36929880922735805310e-1,
                          1.48753612908506148525e-2,
                          7.86869131145613259100e-4,
                          1.84631831751005468180e-5,
                          1.42151175831644588870e-7,
                          2.04426310338993978564e-15};

}  // namespace

// Uses just frexp and basic arithmetic, not the library logarithm. x must be positive and finite.
double portableLog(double x) {
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [0.5, 1): exact
    constexpr double kSqrtHalf = 0.70710678118654752440;
    // Moves m into [sqrt(1/2), sqrt(2)), around 1, where s is small. For x = 1, frexp gives 0.5
    // and exponent 1; this step makes them 1 and 0, so the result is exactly 0.
    if (m < kSqrtHalf) {
        m *= 2.0;
        --exponent;
    }
    // log m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), |s| <= 0.1716.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    // Thirteen terms, 1/25 down to 1, summed from the smallest.
    double series = 1.0 / 25.0;
    for (int k = 11; k >= 0; --k) series = series * s2 + 1.0 / (2.0 * k + 1.0);
    constexpr double kLn2High = 6.93147180369123816490e-01;  // ln 2 split so that e * high is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    const double e = exponent;
    return e * kLn2High + (2.0 * s * series + e * kLn2Low);
}

// u must lie strictly between 0 and 1, since a tail of 0 has no logarithm. The centre uses a ratio
// in 0.425^2 - q^2, the tails one in the root of -log of the tail probability.
double normalDeviateFromUniform(double u) {
    const double q = u - 0.5;
    if (std::abs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        return q * polynomial(kA, r) / polynomial(kB, r);
    }
    // Taking the nearer tail lets both sides share one formula, with the sign restored at the end.
    // For u = 0.975 the tail is 0.025 and r about 1.92, giving about 1.96.
    double r = q < 0.0 ? u : 1.0 - u;
    r = std::sqrt(-portableLog(r));
    double value;
    // r = 5 corresponds to a tail of exp(-25), about 1.4e-11.
    if (r <= 5.0) {
        r -= 1.6;
        value = polynomial(kC, r) / polynomial(kD, r);
    } else {
        r -= 5.0;
        value = polynomial(kE, r) / polynomial(kF, r);
    }
    return q < 0.0 ? -value : value;
}

Status RandomGenerator::setSeed(std::int32_t seed) {
    // A rejected seed leaves the current state untouched. Seed 0 is accepted and requests clock
    // seeding at the next draw.
    if (seed < 0 || seed >= kModulus) return Status::invalidArgument("the seed must lie between 0 and 2147483646");
    state_ = seed;
    return Status::success();
}

void RandomGenerator::ensureSeeded() {
    // Zero would also stay zero under the multiplication, so it must be replaced before a step.
    if (state_ == 0) state_ = seedFromClock();
}

double RandomGenerator::uniform() {
    ensureSeeded();
    // The product is formed in 64 bits because it can exceed 32. The state advances first, so the
    // seed itself is not returned as a deviate.
    state_ = static_cast<std::int32_t>(static_cast<std::int64_t>(state_) * kMultiplier % kModulus);
    return static_cast<double>(state_) / static_cast<double>(kModulus);
}

void RandomGenerator::uniforms(std::span<double> out) {
    for (double& v : out) v = uniform();
}

void RandomGenerator::normals(std::span<double> out) {
    // One uniform per normal, so n normals advance the state by as many steps as n uniforms.
    for (double& v : out) v = normalDeviateFromUniform(uniform());
}

}  // namespace platform::numerics
