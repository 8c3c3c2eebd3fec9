/*
 * Builds three ready-made charts for the tests, with the small conversions they need. Each builder
 * creates a chart, opens a batch, sets types, counts, colours and axes, copies the values in
 * through singles, and ends the batch before handing the chart out. A series must get its point
 * count before its values, because values beyond the existing points are left out. Series are
 * numbered from 1 while the C++ arrays start at 0, hence the s - 1 in the loops. The pie's colours
 * and values live in functions of their own, and both lists are read by slice number.
 */
#pragma once
// Helpers of the chart tests: Single arrays as the callers pass them, late-bound calls, the
// test's own folder, and the typical charts of the suite (stress against strength over 72
// hours, a monthly bar chart, a mix pie).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/automation/OleDate.h"
#include "platform/chart/Chart.h"
#include "testsupport/TestSupport.h"

namespace platform::chart::testing {

using automation::Arg;
using automation::CallKind;
using automation::Variant;

// The bounds are inclusive and start at 0, so three values give an array from 0 to 2, and element
// 0 becomes point 1 when the chart copies it in.
inline Variant singles(const std::vector<float>& values) {
    automation::SafeArray a(automation::VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    for (std::size_t i = 0; i < values.size(); ++i) a.data<float>()[i] = values[i];
    return Variant(std::move(a));
}

// Only for members whose value is an object, since the result goes through toObject. The returned
// pointer shares ownership, so calls can be nested: the inner object lives until the whole
// expression ends.
inline std::shared_ptr<automation::Dispatch> get(automation::Dispatch& object, const char* member,
                                                 std::initializer_list<Arg> args = {}) {
    return object.invoke(member, CallKind::PropertyGet, args).toObject();
}

inline std::filesystem::path testFolder() { return ovtest::tempRoot(); }

// Stress against strength over 72 hours, in time of day from 7 AM, as the early-age result
// chart draws it: strength and stress lines in group 1, top and bottom stress areas in group 2.
inline std::shared_ptr<Chart> stressStrengthChart() {
    auto chart = Chart::create();
    chart->SetIsBatched(true);
    chart->Interior()->SetBackgroundColor(rgb(209, 209, 209));
    Axis& y = chart->axis(AxisId::Y);
    y.Title()->SetText("Tensile Stress and Strength (psi)");
    y.MajorGrid()->SetColor(rgb(127, 127, 127));
    y.MajorGrid()->SetPattern(2);
    y.Min()->SetValue(0);
    Axis& x = chart->axis(AxisId::X);
    x.MajorGrid()->SetColor(rgb(127, 127, 127));
    x.MajorGrid()->SetPattern(2);
    x.Min()->SetValue(0);
    x.Max()->SetValue(72);
    x.SetFontSize(10);
    x.SetAnnotationMethod(static_cast<int32_t>(Annotation::TimeLabels));
    x.Title()->SetText("Time Of Day");
    // An OLE date counts days, so 7.0 / 24 adds seven hours. Hour 0 on the axis is therefore 7 AM,
    // and hour 6 is 1 PM.
    x.SetTimeBase(Variant::fromDate(automation::DateSerial(2000, 1, 1) + 7.0 / 24));
    x.SetTimeUnit(static_cast<int32_t>(TimeUnit::Hours));
    x.SetTimeFormat("%#I %p");
    x.NumSpacing()->SetValue(6);
    x.Precision()->SetValue(0);

    // Both ends of the 72 hours are included, which makes 73 points. The marker series starts at
    // -9999 throughout, so only an hour overwritten below carries a real value.
    std::vector<float> hours(73), strength(73), stress(73), top(73), bottom(73), marker(73, -9999);
    for (int h = 0; h <= 72; ++h) {
        hours[h] = float(h);
        // Strength begins at hour 4 with about 45 and levels off towards 650, reaching about 645
        // at hour 72. The earlier hours get -9999 in place of a value.
        strength[h] = h < 4 ? -9999.0f : float(650 * (1 - std::exp(-(h - 3) / 14.0)));
        // The sine repeats every 24 hours, and h * 1.5 adds a steady rise: hour 6 gives 120 + 90 +
        // 9 = 219.
        stress[h] = float(120 + 90 * std::sin(h * 3.14159 / 12) + h * 1.5);
        // Top and bottom swing in opposite directions around 100, so they cross every 12 hours.
        // Hour 6 gives 180 and 20.
        top[h] = float(100 + 80 * std::sin(h * 3.14159 / 12));
        bottom[h] = float(100 - 80 * std::sin(h * 3.14159 / 12));
    }
    // Has to follow the loop, which computes the strength it copies. The marker then sits on the
    // strength line at hour 30, at about 555.
    marker[30] = strength[30];

    ChartGroup& g2 = chart->group(2);
    g2.SetChartType(static_cast<int32_t>(ChartType::Area));
    ChartData& d2 = *g2.Data();
    d2.SetNumSeries(2);
    const OleColor areaColors[] = {rgb(255, 255, 0), rgb(0, 255, 255)};
    const std::vector<float>* areaValues[] = {&top, &bottom};
    for (int s = 1; s <= 2; ++s) {
        // A new series has no points, so copying the values before this call would drop them all.
        d2.SetNumPoints(s, 73);
        g2.styles().style(s).Fill()->SetColor(areaColors[s - 1]);
        d2.CopyYVectorIn(s, singles(*areaValues[s - 1]));
    }
    // Series 1 stands for the whole group here: the x vector is shared until a layout per series
    // is chosen, so one copy serves both areas.
    d2.CopyXVectorIn(1, singles(hours));

    ChartGroup& g1 = chart->group(1);
    ChartData& d1 = *g1.Data();
    d1.SetNumSeries(3);
    const OleColor lineColors[] = {rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 255, 0)};
    const std::vector<float>* lineValues[] = {&strength, &stress, &marker};
    for (int s = 1; s <= 3; ++s) {
        d1.SetNumPoints(s, 73);
        const ChartStyle& style = g1.styles().style(s);
        style.Line()->SetColor(lineColors[s - 1]);
        style.Line()->SetWidth(s == 3 ? 1 : 2);
        style.Symbol()->SetShape(static_cast<int32_t>(s == 3 ? SymbolShape::Diamond : SymbolShape::None));
        style.Symbol()->SetColor(lineColors[s - 1]);
        style.Symbol()->SetSize(10);
        d1.CopyYVectorIn(s, singles(*lineValues[s - 1]));
    }
    d1.CopyXVectorIn(1, singles(hours));
    // Hands over the Y axis's maximum as a setting object, not as a number; no value was set on it
    // above. The cast to Dispatch gives the Variant the object type it is built from.
    chart->axis(AxisId::Y2).LetMax(Variant(std::static_pointer_cast<automation::Dispatch>(y.Max())));
    chart->axis(AxisId::Y2).Min()->SetValue(0);
    // Needed before the chart is handed out: while batched it holds back its redraws.
    chart->SetIsBatched(false);
    return chart;
}

// Monthly rainfall as blue bars with the months' names on the x axis.
inline std::shared_ptr<Chart> monthlyBarChart() {
    auto chart = Chart::create();
    chart->SetIsBatched(true);
    ChartGroup& g = chart->group(1);
    g.SetChartType(static_cast<int32_t>(ChartType::Bar));
    ChartData& d = *g.Data();
    d.SetNumSeries(1);
    d.SetNumPoints(1, 12);
    g.styles().style(1).Line()->SetColor(rgb(0, 0, 255));
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::vector<float> rain = {2.9f, 2.6f, 3.4f, 3.6f, 4.2f, 4.1f, 3.9f, 3.5f, 3.1f, 2.8f, 3.2f, 3.0f};
    std::vector<float> x;
    Axis& ax = chart->axis(AxisId::X);
    ax.SetAnnotationMethod(static_cast<int32_t>(Annotation::ValueLabels));
    for (int m = 1; m <= 12; ++m) {
        x.push_back(float(m));
        // Ties each name to an x value, not to a position in the list: Jan stands at 1 and Dec at
        // 12, matching the x vector built in the same loop.
        ax.ValueLabels()->Add(m, months[m - 1]);
    }
    d.CopyXVectorIn(1, singles(x));
    d.CopyYVectorIn(1, singles(rain));
    ax.DataMin()->SetValue(1);
    ax.DataMax()->SetValue(12);
    ax.Title()->SetText("Month");
    Axis& ay = chart->axis(AxisId::Y);
    ay.Title()->SetText("Rainfall (in)");
    ay.Min()->SetValue(0);
    ax.MajorGrid()->SetIsShowing(false);
    chart->SetIsBatched(false);
    return chart;
}

// The mix proportions as a pie of seven slices in the constituents' colours.
inline const std::vector<OleColor>& pieColors() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order must match pieValues, as slice s takes entry s - 1 of both.
    static const std::vector<OleColor> colors = {rgb(219, 219, 219), rgb(210, 180, 140), rgb(0, 0, 255),
                                                 rgb(255, 255, 0),   rgb(64, 224, 208),  rgb(255, 0, 255),
                                                 rgb(173, 255, 47)};
    return colors;
}

// The values are amounts, not percentages. They add up to 4050, so the first slice, 1800, is four
// ninths of the pie, or 160 degrees.
inline const std::vector<float>& pieValues() {
    static const std::vector<float> values = {1800, 1200, 280, 500, 120, 90, 60};
    return values;
}

// Each slice is a series of its own with a single point, which lets every slice take its colour
// from its series style. No x vector is copied in.
inline std::shared_ptr<Chart> pieChart() {
    auto chart = Chart::create();
    chart->SetIsBatched(true);
    chart->Interior()->SetBackgroundColor(rgb(240, 240, 240));
    ChartGroup& g = chart->group(1);
    g.SetChartType(static_cast<int32_t>(ChartType::Pie));
    ChartData& d = *g.Data();
    d.SetNumSeries(7);
    for (int s = 1; s <= 7; ++s) {
        d.SetNumPoints(s, 1);
        g.styles().style(s).Fill()->SetColor(pieColors()[s - 1]);
        d.CopyYVectorIn(s, singles({pieValues()[s - 1]}));
    }
    chart->SetIsBatched(false);
    return chart;
}

}  // namespace platform::chart::testing
