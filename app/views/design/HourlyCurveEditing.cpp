/*
 * Finds highs and lows in an hourly curve, bends the hours between two ends into a half-sine arc,
 * and works out how neighbours follow a dragged point. The functions share no state. MarkHiLo and
 * DragNeighbours count points from 1, while FitHalfSine takes hours from 0, so a marker's point
 * needs 1 subtracted before it serves as an arc end.
 */
#include "app/views/design/HourlyCurveEditing.h"

#include <cmath>

namespace kestravo3::hourly {

bool isHole(float value) { return std::isnan(value); }

HiLoMarks MarkHiLo(const Values& v) {
    HiLoMarks out;
    auto y = [&](int32_t point) { return v[static_cast<std::size_t>(point - 1)]; };
    enum Type { None, High, Low };
    int32_t lastPoint = 0;  // 0: no marker yet
    Type lastType = None;
    for (int32_t c = 2; c <= kHours - 1; ++c) {
        const std::size_t hour = static_cast<std::size_t>(c - 1);
        // Comparisons with an empty hour are false: a hole and its neighbours are never typed.
        Type type = None;
        if (y(c) > y(c - 1) && y(c) > y(c + 1)) type = High;
        else if (y(c) <= y(c - 1) && y(c) <= y(c + 1)) type = Low;
        bool isNew = false, replaces = false;
        if (type != None) {
            if (lastPoint == 0) {
                isNew = true;
            } else if (type == lastType) {
                // Strictly more extreme, so of two equal highs or lows the earlier one keeps the
                // marker.
                replaces = type == High ? y(c) > y(lastPoint) : y(c) < y(lastPoint);
            } else {
                // An opposite extreme closer than 6 points is dropped and the last marker stays
                // the reference: after a High at point 10, a Low counts from point 16 on.
                isNew = c - lastPoint >= 6;
            }
        }
        if (replaces) {
            const std::size_t last = static_cast<std::size_t>(lastPoint - 1);
            out.rowShown[last] = false;
            out.type[last].clear();
            out.markers.back().point = c;
        } else if (isNew) {
            out.markers.push_back({c, type == High});
            lastType = type;
        }
        if (isNew || replaces) {
            out.type[hour] = type == High ? "High" : "Low";
            lastPoint = c;
            out.rowShown[hour] = true;
        } else {
            out.rowShown[hour] = false;
        }
        out.markerCount[hour] = static_cast<int32_t>(out.markers.size());
    }
    return out;
}

void FitHalfSine(Values& v, int32_t a, int32_t b, bool rising) {
    if (a < 0 || b >= kHours || b <= a) return;
    const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (isHole(v[ia]) || isHole(v[ib])) return;
    const float mid = (v[ia] + v[ib]) * 0.5f;
    // The amplitude has no sign, so the direction comes from rising alone: ends of 10 and 20 give
    // mid 15 and amp 5, and the rising phase of -π/2 starts the sine at its bottom.
    const float amp = std::abs(v[ia] - v[ib]) * 0.5f;
    const float phase = rising ? -1.570796f : 1.570796f;
    for (int32_t i = a + 1; i <= b - 1; ++i) {
        float& target = v[static_cast<std::size_t>(i)];
        if (isHole(target)) continue;
        const int32_t k = i == 1 ? 2 : i - a;
        target = static_cast<float>(amp * std::sin(phase + k * 3.14159 / (b - a + 1)) + mid);
    }
}

float followingWeight(int32_t d) {
    static constexpr float kFirst[] = {0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f};
    if (d >= 1 && d <= 8) return kFirst[d - 1];
    // Continues from the table's last weight and stays positive over the whole curve: the farthest
    // point, d = 72, gets 0.55 - 64 x 0.0085 = 0.006.
    return 0.55f - static_cast<float>(d - 8) * 0.0085f;
}

std::vector<std::pair<int32_t, float>> DragNeighbours(const Values& before, int32_t p, float xValue) {
    std::vector<std::pair<int32_t, float>> out;
    auto follow = [&](int32_t point, float w) {
        // Reads the value from before the drag, so a follower at 10 with weight 0.9 goes to 19
        // when xValue is 20.
        const float old = before[static_cast<std::size_t>(point - 1)];
        if (!isHole(old)) out.emplace_back(point, old + (xValue - old) * w);
    };
    if (p < 1 || p > kHours || isHole(xValue)) return out;
    for (int32_t d = 1; p + d <= kHours; ++d) follow(p + d, followingWeight(d));
    static constexpr float kPreceding[] = {0.8f, 0.5f, 0.1f};
    for (int32_t e = 1; e <= 3 && p - e >= 1; ++e) follow(p - e, kPreceding[e - 1]);
    return out;
}

}  // namespace kestravo3::hourly
