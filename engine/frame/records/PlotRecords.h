#pragma once
// The plot arrays of the host's callback object that the engine writes in place: points of
// 16 bytes, column fastest. The general record's plot-array field holds the handle of the array
// of the requested analysis.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// One point of a result series.
struct tPlotPoint {
    std::int32_t iIndex;
    float xX;
    float xY;
    std::int32_t reserved;  // written by neither side
};
static_assert(sizeof(tPlotPoint) == 16);

// The long-term JPCP plot array: 201 rows of 9 columns (row 1 age 0, then one row a season).
struct LTJPCPPlotArray {
    static constexpr int kColumns = 9;
    static constexpr int kRows = 201;
    tPlotPoint point[kRows][kColumns];
    // Row r (1-based), column c (1-based).
    tPlotPoint& at(int r, int c) { return point[r - 1][c - 1]; }
    const tPlotPoint& at(int r, int c) const { return point[r - 1][c - 1]; }
};
static_assert(sizeof(LTJPCPPlotArray) == 144 * 201);

#pragma pack(pop)

}  // namespace orfkv3
