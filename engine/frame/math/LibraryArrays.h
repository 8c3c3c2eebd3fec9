#pragma once
// Copies between the wrappers' column-major argument matrices (any leading dimension, single
// or double precision) and the contiguous double arrays the numerical layer works on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/numerics/MatrixView.h"

namespace orfkv3::math_detail {

using platform::numerics::matrixFits;

// The rows x cols matrix as a contiguous double array (leading dimension rows).
template <typename T>
std::vector<double> gather_matrix(std::span<const T> a, int32_t rows, int32_t cols, int32_t ld) {
    std::vector<double> out(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (std::size_t j = 0; j < static_cast<std::size_t>(cols); ++j)
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i)
            out[j * static_cast<std::size_t>(rows) + i] = static_cast<double>(a[j * static_cast<std::size_t>(ld) + i]);
    return out;
}

// Writes a contiguous rows x cols double matrix into a with leading dimension ld.
template <typename T>
void scatter_matrix(std::span<T> a, int32_t ld, const std::vector<double>& values, int32_t rows, int32_t cols) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(cols); ++j)
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i)
            a[j * static_cast<std::size_t>(ld) + i] = static_cast<T>(values[j * static_cast<std::size_t>(rows) + i]);
}

}  // namespace orfkv3::math_detail
