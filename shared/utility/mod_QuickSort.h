#pragma once
// Sorting strings in place by character codes (exact, not by case or locale), ascending or
// descending, over the whole array or a range of its indices. Elements are swapped, never
// copied; equal elements end up in no particular order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Variant.h"
#include "shared/utility/Export.h"

namespace ovutillib::mod_QuickSort {

// A zero-based array: lo and hi default to 0 and size - 1.
OVUTIL_API void QuickSort(std::vector<std::string>& arr, bool bDescending = false,
                          std::optional<int32_t> lo = std::nullopt, std::optional<int32_t> hi = std::nullopt);
// An array of String with its own bounds (lo and hi default to them); raises Type mismatch
// (13) for another kind of array and Subscript out of range (9) for indices outside it.
OVUTIL_API void QuickSort(platform::automation::SafeArray& arr, bool bDescending = false,
                          std::optional<int32_t> lo = std::nullopt, std::optional<int32_t> hi = std::nullopt);

}  // namespace ovutillib::mod_QuickSort
