#include "platform/automation/Rounding.h"

#include <cmath>

#include "platform/automation/ComError.h"

namespace platform::automation {

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which the suite leaves at round-to-nearest-even;
    // do it explicitly so that nothing depends on that mode.
    if (!std::isfinite(value)) return value;
    double whole = std::floor(value);
    double diff = value - whole;
    if (diff > 0.5) return whole + 1.0;
    if (diff < 0.5) return whole;
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

double RoundHalfAwayFromZero(double value) {
    if (!std::isfinite(value)) return value;
    // Work on the exact fraction: floor(x + 0.5) would round 0.49999999999999994 up.
    double magnitude = std::fabs(value);
    double whole = std::trunc(magnitude);
    if (magnitude - whole >= 0.5) whole += 1.0;
    return std::copysign(whole, value);
}

namespace {

double roundedInRange(double value, double low, double high) {
    double r = RoundHalfEven(value);
    if (!(r >= low && r <= high)) throw ComError(errors::Overflow, "", "Overflow");
    return r;
}

}  // namespace

int16_t RoundHalfEvenToInteger(double value) {
    return static_cast<int16_t>(roundedInRange(value, -32768.0, 32767.0));
}

int32_t RoundHalfEvenToLong(double value) {
    return static_cast<int32_t>(roundedInRange(value, -2147483648.0, 2147483647.0));
}

uint8_t RoundHalfEvenToByte(double value) {
    return static_cast<uint8_t>(roundedInRange(value, 0.0, 255.0));
}

int32_t IntegerDivide(double a, double b) {
    const double divisor = RoundHalfEven(b);
    if (divisor == 0.0) throw ComError(11, "", "Division by zero");
    return RoundHalfEvenToLong(std::trunc(RoundHalfEven(a) / divisor));
}

}  // namespace platform::automation
