#pragma once
// Column-major matrices as the numerical routines take them: a view, and the rule for whether
// a matrix of a given shape and leading dimension fits into its storage.
#include <cstddef>
#include <span>

namespace platform::numerics {

// True when a rows x cols column-major matrix with leading dimension ld fits into size
// elements: the shape is possible (no negative extent, ld at least rows and at least 1) and the
// last element, (rows - 1) + (cols - 1) ld, lies inside. An empty matrix needs no storage.
inline bool matrixFits(std::size_t size, long long rows, long long cols, long long ld) {
    if (rows < 0 || cols < 0 || ld < rows || ld < 1) return false;
    if (rows == 0 || cols == 0) return true;
    return size >= static_cast<std::size_t>(cols - 1) * static_cast<std::size_t>(ld) + static_cast<std::size_t>(rows);
}

// A read-only view of a column-major matrix: element (i, j) is values[j * leadingDimension + i].
struct MatrixView {
    std::span<const double> values;
    int rows = 0;
    int columns = 0;
    int leadingDimension = 0;

    bool fitsStorage() const { return matrixFits(values.size(), rows, columns, leadingDimension); }

    double operator()(int i, int j) const {
        return values[static_cast<std::size_t>(j) * static_cast<std::size_t>(leadingDimension) +
                      static_cast<std::size_t>(i)];
    }
};

}  // namespace platform::numerics
