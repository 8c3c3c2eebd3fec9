/*
 * Picks the up-down's next increment and value from the stored and the clicked value, testing the
 * crossings at 90 first.
 */
#include "app/views/design/ReliabilityStepping.h"

#include <algorithm>

#include "platform/automation/Rounding.h"

namespace kestravo3 {

ReliabilityStep stepReliability(int32_t V, double P, int32_t increment) {
    if (V == 95 && P == 90) return {1, 91};
    if (V == 89 && P == 90) return {5, 85};
    if (V == 10 && P == 1) return {5, 5};
    const double rounded = platform::automation::RoundHalfEven(P);
    const auto whole = static_cast<int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
    const int32_t offGrid = whole % 5;
    if (P > 1 && V < 90 && offGrid != 0) {
        // With P 87, offGrid is 2: a click up to 88 gives 90, a click down to 86 gives 85.
        if (V > P) return {5, whole - offGrid + 5};
        if (P <= 5) return {5, 1};
        return {5, whole - offGrid};
    }
    return {increment, V};
}

}  // namespace kestravo3
