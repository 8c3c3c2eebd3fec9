#pragma once
// Reading numbers from text and the decimal digits of numbers, shared by the conversions and the
// format patterns. Nothing here depends on the process locale.
#include <string>
#include <string_view>

namespace platform::automation::detail {

enum class NumberParse { NotNumeric, Ok, Overflow };

// The platform's numeric-text rule (see IsNumeric in Variant.h).
NumberParse parseNumericText(std::string_view text, double& result);

// A number as decimal digits: |value| = 0.digits[0, count) x 10^exponent (no leading or trailing
// zeros; count 0 for zero and for what is not finite), rounded to at most `significant` digits
// (1 to 40), halves away from zero on the decimal digits. In a fixed buffer: the writers format
// many thousands of numbers.
struct DigitBuffer {
    char digits[64];
    int count = 0;
    int exponent = 0;
};
void roundedDigits(double value, int significant, DigitBuffer& d);
// Rounds the digits so that none is left below 10^-decimals (halves away from zero).
void roundToDecimals(DigitBuffer& d, int decimals);

// The general text form with the given number of significant digits.
std::string generalNumberText(double value, int significant);

}  // namespace platform::automation::detail
