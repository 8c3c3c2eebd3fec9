#pragma once
// Reading numbers from text and the decimal digits of numbers, shared by the conversions and the
// format patterns. Nothing here depends on the process locale.
#include <string>
#include <string_view>

namespace platform::automation::detail {

enum class NumberParse { NotNumeric, Ok, Overflow };

// The platform's numeric-text rule (see IsNumeric in Variant.h).
NumberParse parseNumericText(std::string_view text, double& result);

// A number as decimal digits: value = 0.digits x 10^exponent (digits without leading zeros; empty
// for zero), rounded to at most `significant` digits, halves away from zero on the decimal digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(double value, int significant);
// Rounds the digits so that none is left below 10^-decimals (halves away from zero).
void roundToDecimals(DecimalDigits& d, int decimals);

// The general text form with the given number of significant digits.
std::string generalNumberText(double value, int significant);

}  // namespace platform::automation::detail
