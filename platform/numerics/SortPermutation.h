#pragma once

#include "platform/numerics/Status.h"

#include <cstdint>
#include <span>

namespace platform::numerics {

// Sorts values into ascending order and rearranges permutation in the same way: afterwards
// sorted[i] = values[k] and permutation[i] = the entry that stood at position k. Equal values
// keep their order (stable); NaN values go last, in their order. values is left as it is;
// sorted may be the same array as values. Stands in for SVRGP.
// InvalidArgument: no values, or sorted or permutation of another length than values.
Status sortWithPermutation(std::span<const double> values, std::span<double> sorted,
                           std::span<std::int32_t> permutation);
Status sortWithPermutation(std::span<const float> values, std::span<float> sorted, std::span<std::int32_t> permutation);

}  // namespace platform::numerics
