/*
 * Joins a group's data, styles and chart type, works out the ranges its values need on the axes,
 * and translates between data values and pixels. The extents are computed from the data on each
 * call, in a way that depends on the chart type. Hit testing and the conversions lay out the chart
 * anew at its pixel size, so they follow its present state but cost a full layout each time. The
 * late-bound HitTest, PixelToData and DataToPixel wrap hitTest, toData and toPixel, put the
 * results into Variants and return the region.
 */
#include "platform/chart/ChartGroup.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartImage.h"
#include "platform/chart/ChartLayout.h"

namespace platform::chart {

using namespace automation;

ChartGroup::ChartGroup(std::shared_ptr<ChartContext> context, int number)
    : ChartNode(context),
      number_(number),
      data_(std::make_shared<ChartData>(context)),
      styles_(std::make_shared<StyleCollection>(context)) {
    styles_->setData(data_);
    // A new chart has one empty series in its first group, so that callers that fill series 1
    // without setting a series count find it; the second group starts without series.
    if (number == 1) data_->SetNumSeries(1);
}

// Checked before the cast, so type_ always holds one of the five types the rest of the class tells
// apart.
void ChartGroup::SetChartType(int32_t type) {
    if (type < 1 || type > 5) raiseInvalidArgument("ChartType", "1 lines, 2 bars, 3 stacked bars, 4 pie or 5 areas");
    assign(type_, static_cast<chart::ChartType>(type));
}

// Without a series number the result is the collection, with one the style of that series.
Variant ChartGroup::Styles(std::optional<int32_t> series) const {
    if (!series) return Variant(std::static_pointer_cast<Dispatch>(styles_));
    return Variant(std::static_pointer_cast<Dispatch>(styles_->Item(*series)));
}

// Only excluded series are left out. Hidden ones still count, so hiding a series does not shift
// the axis, while excluding it can.
DataExtent ChartGroup::xExtent() const {
    DataExtent e;
    if (type_ == chart::ChartType::Pie) return e;
    for (int s = 1; s <= data_->NumSeries(); ++s) {
        if (data_->display(s) == SeriesDisplay::Exclude) continue;
        for (int p = 1; p <= data_->pointCount(s); ++p) e.include(data_->x(s, p));
    }
    // Bars are centred on their x value, so the first and last need half a slot beyond the data:
    // bars at 1, 2 and 3 get a pad of 0.5.
    if (isBarLike() && !e.empty) e.pad = halfSlot();
    return e;
}

// Stacked bars need the range of their sums, the other types that of the single values. As in
// xExtent, hidden series count and excluded ones do not.
DataExtent ChartGroup::yExtent() const {
    DataExtent e;
    if (type_ == chart::ChartType::Pie) return e;
    if (type_ == chart::ChartType::StackingBar) {
        // Stacks are formed by point number, not by x value. Negative and positive values pile up
        // apart: 3, -2 and 4 at one point give -2 below and 7 above, not a total of 5.
        std::map<int, std::pair<double, double>> stacks;  // point: (sum below 0, sum above 0)
        for (int s = 1; s <= data_->NumSeries(); ++s) {
            if (data_->display(s) == SeriesDisplay::Exclude) continue;
            for (int p = 1; p <= data_->pointCount(s); ++p) {
                const double y = data_->y(s, p);
                // A hole adds nothing to its stack; added as NaN it would spoil the whole sum.
                if (std::isnan(y)) continue;
                auto& [below, above] = stacks[p];
                (y < 0 ? below : above) += y;
            }
        }
        // Both sums start at 0, so a stack with values of one sign brings zero into the range
        // through the other sum.
        for (const auto& [p, sums] : stacks) {
            e.include(sums.first);
            e.include(sums.second);
        }
    } else {
        for (int s = 1; s <= data_->NumSeries(); ++s) {
            if (data_->display(s) == SeriesDisplay::Exclude) continue;
            for (int p = 1; p <= data_->pointCount(s); ++p) e.include(data_->y(s, p));
        }
    }
    // Bars and areas grow from zero.
    if (!e.empty && type_ != chart::ChartType::Plot) e.include(0.0);
    return e;
}

// Half the smallest distance between different x values, taken over all series that are not
// excluded: x values 1, 2 and 4 have gaps of 1 and 2 and give 0.5. Where there are no two
// different values the result is 0.5 as well.
double ChartGroup::halfSlot() const {
    std::vector<double> xs;
    for (int s = 1; s <= data_->NumSeries(); ++s) {
        if (data_->display(s) == SeriesDisplay::Exclude) continue;
        for (int p = 1; p <= data_->pointCount(s); ++p) {
            const double x = data_->x(s, p);
            if (!std::isnan(x)) xs.push_back(x);
        }
    }
    // Sorting puts the closest values next to each other, so comparing neighbours finds the
    // smallest gap.
    std::sort(xs.begin(), xs.end());
    double gap = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        // Series with the same x values produce distances of 0, which must not count as a gap. A
        // gap of 0 here means that none was found yet.
        if (d > 0 && (gap == 0 || d < gap)) gap = d;
    }
    return gap > 0 ? gap / 2 : 0.5;
}

// Finds the region under the pixel and the nearest point of the shown series. There is no limit on
// the distance, so a far point is reported too and the caller has to judge r.distance. Without a
// chart or a GUI application the result keeps its defaults.
HitResult ChartGroup::hitTest(QPointF pixel, Focus focus) const {
    HitResult r;
    Chart* c = chart();
    if (!c || !ensureGuiApplication()) return r;
    const ChartLayout layout = layoutChart(*c, QSizeF(c->pixelSize()));
    // Set before the pie case returns, so a pie still reports its region.
    r.region = layout.regionOf(pixel);
    if (type_ == chart::ChartType::Pie) return r;  // slices have no points to be near
    const AxisId axis = yAxis();
    for (int s = 1; s <= data_->NumSeries(); ++s) {
        // Stricter than the extents: a hidden series keeps its place in the range but cannot be
        // hit.
        if (data_->display(s) != SeriesDisplay::Show) continue;
        for (int p = 1; p <= data_->pointCount(s); ++p) {
            const double x = data_->x(s, p), y = data_->y(s, p);
            if (std::isnan(x) || std::isnan(y)) continue;
            const QPointF at = layout.toPixel(axis, QPointF(x, y));
            const double dx = at.x() - pixel.x(), dy = at.y() - pixel.y();
            // With focus X or Y only the distance along that axis counts. A point 3 pixels across
            // and 4 down is 3, 4 or, with both, 5 away.
            const double d = focus == Focus::X ? std::abs(dx) : focus == Focus::Y ? std::abs(dy) : std::hypot(dx, dy);
            // Series 0 means that no point was found yet. The strict comparison lets the earlier
            // series and point win a tie.
            if (r.series == 0 || d < r.distance) {
                r.series = s;
                r.point = p;
                r.distance = d;
            }
        }
    }
    return r;
}

// Uses the group's own y axis, so the same value can land on different pixels for the two groups.
// Without a chart or a GUI application the result is the point 0, 0, which cannot be told from a
// real one.
QPointF ChartGroup::toPixel(QPointF data) const {
    Chart* c = chart();
    if (!c || !ensureGuiApplication()) return {};
    return layoutChart(*c, QSizeF(c->pixelSize())).toPixel(yAxis(), data);
}

QPointF ChartGroup::toData(QPointF pixel) const {
    Chart* c = chart();
    if (!c || !ensureGuiApplication()) return {};
    return layoutChart(*c, QSizeF(c->pixelSize())).toData(yAxis(), pixel);
}

// The focus is checked before the cast to the enum. The outputs are written also when no point was
// found, with series 0 in that case.
int32_t ChartGroup::HitTest(int32_t x, int32_t y, int32_t focus, Variant& series, Variant& point,
                            Variant& distance) const {
    if (focus < 1 || focus > 3) raiseInvalidArgument("HitTest", "a focus of 1 (x), 2 (y) or 3 (x and y)");
    const HitResult r = hitTest(QPointF(x, y), static_cast<Focus>(focus));
    series = Variant(r.series);
    point = Variant(r.point);
    // Rounded to whole pixels, by default with halves to even, so 2.5 becomes 2.
    distance = Variant(static_cast<int32_t>(std::nearbyint(r.distance)));
    return r.region;
}

int32_t ChartGroup::PixelToData(int32_t x, int32_t y, Variant& dataX, Variant& dataY) const {
    const QPointF d = toData(QPointF(x, y));
    dataX = Variant(d.x());
    dataY = Variant(d.y());
    Chart* c = chart();
    // The outputs are already set at this point, to 0 and 0, as toData gives without a chart.
    if (!c) return regions::OutsideChart;
    return layoutChart(*c, QSizeF(c->pixelSize())).regionOf(QPointF(x, y));
}

int32_t ChartGroup::DataToPixel(double dataX, double dataY, Variant& x, Variant& y) const {
    const QPointF p = toPixel(QPointF(dataX, dataY));
    // A value far outside the axis range can give a pixel no int32_t holds, and casting that would
    // be undefined. The limit of 1e9 fits: a position of 5e12 is returned as 1000000000.
    x = Variant(static_cast<int32_t>(std::nearbyint(std::clamp(p.x(), -1e9, 1e9))));
    y = Variant(static_cast<int32_t>(std::nearbyint(std::clamp(p.y(), -1e9, 1e9))));
    Chart* c = chart();
    if (!c) return regions::OutsideChart;
    // The region is taken from the position before rounding and limiting.
    return layoutChart(*c, QSizeF(c->pixelSize())).regionOf(p);
}

const MemberTable& ChartGroup::memberTable() const {
    static const MemberTable table("ChartGroup", {
                                                     getter<&ChartGroup::ChartType>("ChartType"),
                                                     letter<&ChartGroup::SetChartType>("ChartType"),
                                                     getter<&ChartGroup::Data>("Data"),
                                                     getter<&ChartGroup::Styles>("Styles"),
                                                     method<&ChartGroup::HitTest>("HitTest"),
                                                     method<&ChartGroup::PixelToData>("PixelToData"),
                                                     method<&ChartGroup::DataToPixel>("DataToPixel"),
                                                 });
    return table;
}

// Numbers start at 1, so number 1 is element 0; others raise an error before the vector is
// touched.
std::shared_ptr<ChartGroup> ChartGroupCollection::Item(int32_t index) const {
    if (index < 1 || index > Count()) raiseBadIndex("ChartGroups", index);
    return groups_[static_cast<std::size_t>(index - 1)];
}

// Item has the id of the default member, so late-bound callers can index the collection directly.
const MemberTable& ChartGroupCollection::memberTable() const {
    static const MemberTable table("ChartGroupCollection",
                                   {
                                       getter<&ChartGroupCollection::Item>("Item", dispids::Value),
                                       getter<&ChartGroupCollection::Count>("Count"),
                                   });
    return table;
}

}  // namespace platform::chart
