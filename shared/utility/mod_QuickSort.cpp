/*
 * Sorts strings in place, ascending or descending, between two inclusive bounds. Both QuickSort
 * overloads fill in missing bounds, check them and pass positions counted from 0 to sortRange,
 * which partitions around a random pivot. Equal strings may change their order.
 */
#include "shared/utility/mod_QuickSort.h"

#include <random>
#include <utility>

#include "platform/automation/ObjectErrors.h"

namespace ovutillib::mod_QuickSort {
namespace {

// The process's random generator for pivots: seeded once, never reseeded here.
std::minstd_rand& generator() {
    static std::minstd_rand g;
    return g;
}

// a before b is in order: not greater (ascending) or not smaller (descending).
bool inOrder(const std::string& a, const std::string& b, bool descending) {
    // Compares byte by byte without regard to language, so "Z" comes before "a" in ascending
    // order.
    const int c = a.compare(b);
    return descending ? c >= 0 : c <= 0;
}

// Sorts elements lo..hi of data (indices relative to data).
void sortRange(std::string* data, int64_t lo, int64_t hi, bool descending) {
    while (lo < hi) {
        if (hi - lo == 1) {
            if (!inOrder(data[lo], data[hi], descending)) std::swap(data[lo], data[hi]);
            return;
        }
        std::uniform_int_distribution<int64_t> pick(lo, hi);
        std::swap(data[pick(generator())], data[hi]);
        // The reference stays good during the partition: the pivot is in order with itself, so j
        // leaves hi before any swap. With 3, 1, 2 and pivot 2, the swap gives 1, 3, 2 and the
        // final one 1, 2, 3.
        const std::string& pivot = data[hi];
        int64_t i = lo, j = hi;
        do {
            while (i < j && inOrder(data[i], pivot, descending)) ++i;
            while (j > i && inOrder(pivot, data[j], descending)) --j;
            if (i < j) std::swap(data[i], data[j]);
        } while (i < j);
        std::swap(data[i], data[hi]);
        // The smaller part first (by recursion), the larger one by the loop.
        if (i - lo < hi - i) {
            // Recursing only into the smaller part keeps the depth to about log2 of the length.
            sortRange(data, lo, i - 1, descending);
            lo = i + 1;
        } else {
            sortRange(data, i + 1, hi, descending);
            hi = i - 1;
        }
    }
}

// Ranges of one element or none pass unchecked, which lets an empty array through with its last
// index of -1.
void checkRange(int64_t lo, int64_t hi, int64_t lower, int64_t upper) {
    if (lo < hi && (lo < lower || hi > upper))
        throw platform::automation::ComError(platform::automation::errors::SubscriptOutOfRange, "QuickSort",
                                             "Subscript out of range");
}

}  // namespace

void QuickSort(std::vector<std::string>& arr, bool bDescending, std::optional<int32_t> lo, std::optional<int32_t> hi) {
    const int64_t first = lo.value_or(0);
    const int64_t last = hi ? *hi : static_cast<int64_t>(arr.size()) - 1;
    checkRange(first, last, 0, static_cast<int64_t>(arr.size()) - 1);
    if (first < last) sortRange(arr.data(), first, last, bDescending);
}

void QuickSort(platform::automation::SafeArray& arr, bool bDescending, std::optional<int32_t> lo,
               std::optional<int32_t> hi) {
    using platform::automation::VarType;
    if (arr.elementType() != VarType::String || arr.dims() > 1)
        throw platform::automation::ComError(platform::automation::errors::TypeMismatch, "QuickSort", "Type mismatch");
    if (arr.dims() == 0) return;  // not yet sized: nothing to sort
    const int64_t lower = arr.lowerBound(), upper = arr.upperBound();
    const int64_t first = lo ? *lo : lower;
    const int64_t last = hi ? *hi : upper;
    checkRange(first, last, lower, upper);
    // Bounds are in the array's own numbering: in an array from 1 to 10, the range 3 to 5 becomes
    // positions 2 to 4.
    if (first < last) sortRange(arr.data<std::string>(), first - lower, last - lower, bDescending);
}

}  // namespace ovutillib::mod_QuickSort
