/*
 * Sorts numbers into ascending order and applies the same rearrangement to a companion array of
 * integers. Both overloads forward to one template, which sorts positions instead of values and
 * then gathers both arrays through them.
 */
#include "platform/numerics/SortPermutation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace platform::numerics {

namespace {

template <typename Real>
Status sortCarryingPermutation(std::span<const Real> values, std::span<Real> sorted,
                               std::span<std::int32_t> permutation) {
    if (values.empty()) return Status::invalidArgument("there is nothing to sort");
    if (sorted.size() != values.size() || permutation.size() != values.size())
        return Status::invalidArgument("the sorted values and the permutation must be as long as the values");
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // NaN compares as larger than any number and equal to another NaN.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Real u = values[a];
        const Real v = values[b];
        // A NaN never sorts before anything, which makes two NaNs equivalent and gives
        // std::stable_sort the strict weak ordering it requires; u < v alone would not.
        if (std::isnan(u)) return false;
        if (std::isnan(v)) return true;
        return u < v;
    });
    // Gathering goes through temporaries because permutation is both source and target and sorted
    // may be values itself. Values {3, 1, 2} with permutation {10, 20, 30} give order {1, 2, 0},
    // hence {1, 2, 3} and {20, 30, 10}.
    std::vector<Real> sortedValues(values.size());
    std::vector<std::int32_t> carried(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sortedValues[i] = values[order[i]];
        carried[i] = permutation[order[i]];
    }
    std::copy(sortedValues.begin(), sortedValues.end(), sorted.begin());
    std::copy(carried.begin(), carried.end(), permutation.begin());
    return Status::success();
}

}  // namespace

Status sortWithPermutation(std::span<const double> values, std::span<double> sorted,
                           std::span<std::int32_t> permutation) {
    return sortCarryingPermutation(values, sorted, permutation);
}

Status sortWithPermutation(std::span<const float> values, std::span<float> sorted,
                           std::span<std::int32_t> permutation) {
    return sortCarryingPermutation(values, sorted, permutation);
}

}  // namespace platform::numerics
