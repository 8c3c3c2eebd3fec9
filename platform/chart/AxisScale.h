#pragma once
// Axis ranges and spacings: the automatic range around the data, "nice" steps, the number of
// decimals, and the texts of numbers. Pure calculations, used by the axes and the renderer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/chart/ChartTypes.h"

namespace platform::chart {

// The values of the data on one axis. pad widens an automatic range on both sides (half a bar).
struct DataExtent {
    double min = 0;
    double max = 0;
    bool empty = true;
    double pad = 0;

    void include(double value);
    void include(const DataExtent& other);
};

struct AxisScale {
    double min = 0;
    double max = 1;
    double numSpacing = 1;   // between numbers or time labels
    double tickSpacing = 1;  // between tick marks
    double gridSpacing = 1;  // between grid lines
    int decimals = 0;        // of the numbers
};

// What an axis fixes; an empty optional is automatic.
struct AxisSettings {
    std::optional<double> dataMin, dataMax, min, max;
    std::optional<double> numSpacing, tickSpacing, gridSpacing;
    std::optional<int> decimals;
    bool roundRange = true;  // an automatic end is rounded out to the numbering step
    bool headroom = false;   // an automatic end keeps some room beyond the data (value axes)
    bool timeLabels = false;
    TimeUnit timeUnit = TimeUnit::Hours;
    // What an automatic step must leave room for: the axis's length in pixels and the pixels
    // along the axis one label needs at a step on the range lo to hi. Without them the step
    // divides the range into about five.
    double lengthPixels = 0;
    std::function<double(double step, double lo, double hi)> labelPixels;
};

// A step of 1, 2, 2.5 or 5 times a power of ten that divides range into about `divisions`.
double niceStep(double range, int divisions);
// The same for time labels: whole hours (1, 2, 3, 6, 12, 24 ...), minutes and seconds (1, 2, 5,
// 10, 15, 30), other units as niceStep.
double niceTimeStep(double range, TimeUnit unit, int divisions);
// Decimals needed to write multiples of step exactly (at most 6).
int decimalsFor(double step);
// The smallest step of the kind niceStep or niceTimeStep gives whose labels fit: step / range of
// the axis's length is at least what a label needs, and lo and hi are whole multiples of it. The
// step of about five divisions when none fits or nothing is known of the axis's length.
double fittingStep(double range, const AxisSettings& settings, double lo, double hi);

// About how wide a text is in the chart's font of em pixels, without measuring it (the scale
// is worked out also where nothing can draw): the average advance of the font's digits, capitals,
// small letters, spaces and signs.
double estimatedTextPixels(std::string_view text, double em);

// The data range (fixed or from the data), the shown range and the spacings of one axis.
// A range of no width is widened; an inverted fixed range is swapped.
AxisScale computeScale(const DataExtent& data, const AxisSettings& settings);
// The data range alone (DataMin, DataMax as read back).
DataExtent dataRange(const DataExtent& data, const AxisSettings& settings);

// The pixel size of the chart's font at a size in points, at 96 dots per inch.
inline double chartFontPixels(double points) { return std::max(1.0, std::round(points * 96.0 / 72.0)); }
// The height of a line of the chart's font, about, in pixels.
inline double chartLinePixels(double points) { return chartFontPixels(points) * 1.17; }

// A number with a fixed number of decimals, "." as the decimal point, never "-0".
std::string formatNumber(double value, int decimals);

// The values k * step (k whole) from min to max, allowing for rounding.
template <class F>
void forEachStep(double min, double max, double step, F&& f) {
    if (!(step > 0) || !(max >= min)) return;
    const double eps = step * 1e-9;
    long long first = static_cast<long long>(std::ceil((min - eps) / step));
    for (long long k = first;; ++k) {
        double v = static_cast<double>(k) * step;
        if (v > max + eps) break;
        if (k - first > 100000) break;
        f(std::abs(v) < eps ? 0.0 : v);
    }
}

}  // namespace platform::chart
