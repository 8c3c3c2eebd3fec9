#pragma once
// The stepping rule of the reliability up-down: below 90 the reliability moves in steps of 5 on
// multiples of 5 (a value off the grid snaps first to the neighbouring multiple in the
// direction of the click, or to 1 below 5); from 90 up it moves in steps of 1.
#include <cstdint>

namespace kestravo3 {

struct ReliabilityStep {
    int32_t increment;  // the up-down's increment from now on
    int32_t value;      // the value to store
    bool operator==(const ReliabilityStep&) const = default;
};

// V: the up-down's new value after the click; P: the stored reliability before it (a number);
// increment: the up-down's increment now.
ReliabilityStep stepReliability(int32_t V, double P, int32_t increment);

}  // namespace kestravo3
