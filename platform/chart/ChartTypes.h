#pragma once
// The codes of the chart layer: chart types, data layouts, series display, line and fill
// patterns, symbol shapes, axis annotation, time units, hit-test focus and region codes.
// Colours are OLE colours (0x00BBGGRR), the form the callers' RGB() values take, or system
// colour codes.
#include <cstdint>

#include "platform/automation/OleColor.h"

namespace platform::chart {

// Colours and their resolution are the automation layer's (one routine for every layer).
using platform::automation::blueOf;
using platform::automation::greenOf;
using platform::automation::isSystemColor;
using platform::automation::OleColor;
using platform::automation::redOf;
using platform::automation::resolveColor;
using platform::automation::rgb;
using platform::automation::storedColor;

namespace systemColors {
inline constexpr OleColor ButtonFace = platform::automation::sysColor::ButtonFace;
inline constexpr OleColor WindowBackground = platform::automation::sysColor::Window;
inline constexpr OleColor WindowText = platform::automation::sysColor::WindowText;
}  // namespace systemColors

enum class ChartType : int32_t { Plot = 1, Bar = 2, StackingBar = 3, Pie = 4, Area = 5 };

// SharedX: one x vector shared by every series of the group; General: x values per series.
enum class DataLayout : int32_t { SharedX = 1, General = 2 };

// Show: drawn; Hide: not drawn, still counted in the axis ranges; Exclude: neither.
enum class SeriesDisplay : int32_t { Show = 1, Hide = 2, Exclude = 3 };

enum class LinePattern : int32_t {
    None = 0,
    Solid = 1,
    LongDash = 2,
    Dotted = 3,
    ShortDash = 4,
    LongShortLongDash = 5,
    DashDot = 6
};

enum class FillPattern : int32_t {
    None = 1,
    Solid = 2,
    Percent25 = 3,
    Percent50 = 4,
    Percent75 = 5,
    HorizontalStripe = 6,
    VerticalStripe = 7,
    DiagonalStripe = 8,
    CrossHatch = 9
};

enum class SymbolShape : int32_t {
    None = 1,
    Dot = 2,
    Box = 3,
    Triangle = 4,
    Diamond = 5,
    Star = 6,
    VerticalLine = 7,
    HorizontalLine = 8,
    Cross = 9,
    Circle = 10,
    Square = 11
};

// Values: numbers; ValueLabels: the axis's own (value, text) labels; TimeLabels: the time base
// plus each value in the time unit, in the time format.
enum class Annotation : int32_t { Values = 1, ValueLabels = 2, TimeLabels = 3 };

enum class TimeUnit : int32_t { Seconds = 1, Minutes = 2, Hours = 3, Days = 4, Weeks = 5, Months = 6, Years = 7 };

// What "nearest" means in a hit test: by x pixel distance only, by y only, or by both.
enum class Focus : int32_t { X = 1, Y = 2, XY = 3 };

enum class AxisId : int32_t { X = 0, Y = 1, Y2 = 2 };

// Region codes of a hit test.
namespace regions {
inline constexpr int32_t PlotArea = -100;      // inside the plotting region
inline constexpr int32_t ChartArea = -101;     // on the chart, outside the plotting region
inline constexpr int32_t Header = -102;        // on the header
inline constexpr int32_t OutsideChart = -103;  // not on the chart at all
}  // namespace regions

// Dispatch ids the document model calls the chart by.
namespace chartDispids {
inline constexpr int32_t Interior = 5;
inline constexpr int32_t SaveImageAsJpeg = 27;
inline constexpr int32_t SaveImageAsPng = 28;
}  // namespace chartDispids

inline constexpr double DefaultHoleValue = -9999.0;
inline constexpr int TwipsPerPixel = 15;  // at 96 dots per inch
inline constexpr int TwipsPerInch = 1440;

// Sane limits, checked before anything is allocated.
inline constexpr int32_t MaxSeries = 10000;
inline constexpr int32_t MaxPoints = 1000000;
inline constexpr int32_t MaxImagePixels = 20000;  // per side

}  // namespace platform::chart
