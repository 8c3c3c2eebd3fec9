#pragma once
// Rounding to whole numbers: halves to the even neighbour (the platform's integer conversions)
// and halves away from zero (the format patterns).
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

// The platform's integer division (a \ b): both operands rounded to whole numbers, halves to
// even, then the quotient truncated toward zero. A divisor that rounds to 0 raises Division by
// zero (11); a result outside the Long range raises Overflow (6).
int32_t IntegerDivide(double a, double b);

}  // namespace platform::automation
