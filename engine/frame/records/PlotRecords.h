#pragma once
// The plot arrays the engine writes its results into: points of the host's callback object,
// reached through the handle in the general record's plot-data field. Each array has a type of
// its own, so a handle resolves only to the array of the analysis it was made for.
#include <cstddef>

#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// One point of a plot array.
struct tPlotPoint {
    std::int32_t iIndex;  // hour, season count or point number, as the writer numbers it
    float xX;
    float xY;
    std::int32_t reserved;  // neither side reads or writes it
};
static_assert(sizeof(tPlotPoint) == 16);

// Columns x rows of points, the column varying fastest; column and row count from 1.
template <std::size_t Columns, std::size_t Rows>
struct plot_array {
    static constexpr std::size_t columns = Columns;
    static constexpr std::size_t rows = Rows;
    tPlotPoint points[Rows][Columns];

    // Whether (column, row) lies inside the array.
    static constexpr bool contains(std::int64_t column, std::int64_t row) {
        return column >= 1 && column <= static_cast<std::int64_t>(Columns) && row >= 1 &&
               row <= static_cast<std::int64_t>(Rows);
    }
    // The point at (column, row); the caller checks the bounds with contains().
    tPlotPoint& at(std::size_t column, std::size_t row) { return points[row - 1][column - 1]; }
    const tPlotPoint& at(std::size_t column, std::size_t row) const { return points[row - 1][column - 1]; }
};

#pragma pack(pop)

using eajpcp_plot_array = plot_array<7, 73>;   // early-age JPCP: 7 series, hours 0 to 72
using eabco_plot_array = plot_array<4, 73>;    // early-age bonded overlay: 4 series
using eacrcp_plot_array = plot_array<2, 600>;  // early-life CRCP crack model: 2 series, 600 points
using ltjpcp_plot_array = plot_array<9, 201>;  // long-term JPCP: 9 columns, 201 seasons

static_assert(sizeof(eajpcp_plot_array) == 16 * 7 * 73);
static_assert(sizeof(ltjpcp_plot_array) == 28944);
static_assert(sizeof(eacrcp_plot_array) == 16 * 2 * 600);

}  // namespace orfkv3
