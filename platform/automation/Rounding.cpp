#include "platform/automation/Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

int16_t RoundHalfEvenToInteger(double value) { return static_cast<int16_t>(roundedInRange(value, -32768.0, 32767.0)); }

int32_t RoundHalfEvenToLong(double value) {
    return static_cast<int32_t>(roundedInRange(value, -2147483648.0, 2147483647.0));
}

uint8_t RoundHalfEvenToByte(double value) { return static_cast<uint8_t>(roundedInRange(value, 0.0, 255.0)); }

double RoundHalfEvenDecimals(double value, int decimals) {
    if (decimals < 0) throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
    if (!std::isfinite(value) || value == 0.0) return value;
    // The 15 significant digits d0.d1...d14 and the exponent of the first one.
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = std::atoi(p + 1);
    // Digits kept: those worth at least 10^-decimals.
    const int keep = exponent + decimals + 1;
    if (keep >= static_cast<int>(digits.size())) return value;
    if (keep < 0) return std::copysign(0.0, value);
    long long kept = keep == 0 ? 0 : std::stoll(digits.substr(0, static_cast<std::size_t>(keep)));
    const char first = digits[static_cast<std::size_t>(keep)];
    const bool restNonZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
    if (first > '5' || (first == '5' && (restNonZero || kept % 2 != 0))) ++kept;
    // kept x 10^-decimals, read from its decimal text so that no scaling error creeps in.
    const std::string result = std::to_string(kept) + "e-" + std::to_string(decimals);
    return std::copysign(std::strtod(result.c_str(), nullptr), value);
}

int32_t IntegerDivide(double dividend, double divisor) {
    const int64_t a = RoundHalfEvenToLong(dividend);
    const int64_t b = RoundHalfEvenToLong(divisor);
    if (b == 0) throw ComError(errors::DivisionByZero, "", "Division by zero");
    const int64_t q = a / b;
    if (q > INT32_MAX) throw ComError(errors::Overflow, "", "Overflow");
    return static_cast<int32_t>(q);
}

}  // namespace platform::automation
