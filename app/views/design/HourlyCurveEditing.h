#pragma once
// The rules of the hourly environment page's chart editing, as pure functions over the 73 hourly
// values (index = hour 0 to 72; point p of the chart's curve is hour p - 1). An empty hour is a
// hole (NaN here): it is never marked, never refitted and never dragged along.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestravo3::hourly {

inline constexpr int kHours = 73;
using Values = std::array<float, kHours>;

bool isHole(float value);

// The daily highs and lows of a curve.
struct HiLoMarker {
    int32_t point;  // 2 to 72
    bool high;
};
struct HiLoMarks {
    std::vector<HiLoMarker> markers;            // in hour order
    std::array<int32_t, kHours> markerCount{};  // markers found up to and including each hour
    std::array<bool, kHours> rowShown{};        // grid row r = hour r - 1; hours 0 and 72 never
    std::array<std::string, kHours> type{};     // the "Type" cell of each hour: "High", "Low" or ""
};
// A point is a High above both neighbours, a Low at or below both (a plateau can be a Low, never
// a High); a marker of the other type than the last needs 6 points of distance, one of the same
// type replaces the last when it is more extreme.
HiLoMarks MarkHiLo(const Values& v);

// The half-sine arc between hours a and b (they keep their values), rising or falling: the hours
// between get amp x sin(phase + k x 3.14159 / (b - a + 1)) + mid. An arc with an empty end is
// left as it is; an empty hour inside it stays empty.
void FitHalfSine(Values& v, int32_t a, int32_t b, bool rising);

// The neighbour mode: the chart values of the points around point p (1 to 73) when it is dragged
// to xValue, from the values before the drag: (point, value) for every point that follows.
std::vector<std::pair<int32_t, float>> DragNeighbours(const Values& before, int32_t p, float xValue);
// The weight of the d-th following point (d >= 1).
float followingWeight(int32_t d);

}  // namespace kestravo3::hourly
