#pragma once
// Rounding to whole numbers: halves to the even neighbour (the platform's integer conversions)
// and halves away from zero (the format patterns); rounding to decimal places and integer
// division by the platform's rules.
#include <cstdint>

namespace platform::automation {

// Nearest whole number, halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double RoundHalfEven(double value);

// Nearest whole number, halves away from zero: 2.5 gives 3, -2.5 gives -3.
double RoundHalfAwayFromZero(double value);

// RoundHalfEven into the platform's integer kinds; a result outside the kind's range (or NaN)
// raises ComError Overflow (6).
int16_t RoundHalfEvenToInteger(double value);
int32_t RoundHalfEvenToLong(double value);
uint8_t RoundHalfEvenToByte(double value);

// The value rounded to `decimals` places (0 to 15), halves to the even neighbour, as the
// platform's Round(value, decimals). The half is decided on the value's decimal digits (15
// significant, as a Double is shown), so 2.675 rounded to 2 places is 2.68 and 2.665 is 2.66.
// Negative decimals raise Invalid procedure call (5).
double RoundHalfEvenDecimals(double value, int decimals);

// The platform's integer division (a \ b): both operands rounded to whole numbers, halves to
// even, then divided with the remainder dropped (towards zero). A divisor that rounds to 0
// raises Division by zero (11); operands or a result outside the Long range raise Overflow (6).
int32_t IntegerDivide(double dividend, double divisor);

}  // namespace platform::automation
