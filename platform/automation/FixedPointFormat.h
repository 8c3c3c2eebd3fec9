#pragma once
// The digit patterns the programs write most ("0", "0.00", "###0.0", "0.###########"): "0" and
// "#" placeholders with at most one "." after one or more integer placeholders, nothing else.
// Format lays them out here in one pass; every other pattern goes through its general code,
// which gives the same text for these.
#include <string>
#include <string_view>

namespace platform::automation::detail {

struct FixedPointPattern {
    int minIntegerDigits = 0;   // the placeholders from the first "0" before the point on
    bool point = false;         // the point is shown even with no digit after it ("2.")
    int fractionDigits = 0;     // placeholders after the point
    int minFractionDigits = 0;  // those up to the last "0" after the point
};

// False (p unspecified) for a pattern of any other form.
bool readFixedPointPattern(std::string_view pattern, FixedPointPattern& p);

// value rounded to the pattern's decimals on its `significant` decimal digits, halves away from
// zero; a negative number that rounds to zero shows no sign. Not for NaN or infinities.
std::string formatFixedPoint(double value, const FixedPointPattern& p, int significant);

}  // namespace platform::automation::detail
