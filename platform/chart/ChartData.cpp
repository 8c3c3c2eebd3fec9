/*
 * Stores the points of a chart group and converts between the numbering from 1 that callers use
 * and the vectors beneath. A point without a value is kept as NaN, which the late-bound readers
 * turn into the hole value, while x() and y(), used for drawing, turn the hole value into NaN. The
 * x vector in use, shared or per series, is at least as long as the y vector of each series it
 * serves; SetLayout and SetNumPoints keep it so, and the index checks depend on it. Setters check
 * first, then store, then call changed().
 */
#include "platform/chart/ChartData.h"

#include <limits>

#include "platform/chart/Chart.h"

namespace platform::chart {

using namespace automation;

namespace {
// Marks a value that was not set. NaN compares unequal even to itself, so it must be tested with
// std::isnan.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Keeps NaN from callers out of the vectors, where it would pass for a point that was never set,
// and infinities with it.
void checkFinite(const char* member, double value) {
    if (!std::isfinite(value)) raiseInvalidArgument(member, "a finite number");
}
}  // namespace

// The conversion runs while layout_ still has its old value, and an unchanged layout returns
// early, since converting again would lose x values.
void ChartData::SetLayout(int32_t layout) {
    if (layout != 1 && layout != 2) raiseInvalidArgument("Layout", "1 (one shared x vector) or 2 (x per series)");
    const auto newLayout = static_cast<DataLayout>(layout);
    if (newLayout == layout_) return;
    // The x values carry over: a shared vector is given to every series, or series 1's becomes shared.
    if (newLayout == DataLayout::General) {
        // Each series gets as many x values as it has points. With a shared vector of 10, 20, 30,
        // a series of two points gets 10, 20.
        for (auto& s : series_) {
            s.x.assign(s.y.size(), NoValue);
            for (std::size_t i = 0; i < s.x.size(); ++i) s.x[i] = i < sharedX_.size() ? sharedX_[i] : double(i + 1);
        }
        sharedX_.clear();
    } else {
        // The x values of series 2 and later are dropped here, and going back to the general
        // layout does not restore them.
        sharedX_ = series_.empty() ? std::vector<double>{} : series_.front().x;
        std::size_t longest = 0;
        for (auto& s : series_) {
            longest = std::max(longest, s.y.size());
            s.x.clear();
        }
        // Series 1 may be shorter than others, so the shared vector is filled up with point
        // numbers: x values 10, 20 and a longest series of 4 points give 10, 20, 3, 4.
        growSharedX(longest);
    }
    layout_ = newLayout;
    changed();
}

// Shrinking drops the last series with their data; growing adds series without points that are
// shown. The shared x vector is left as it is. References obtained from at() must not be kept
// across this call, as the resize can move the series.
void ChartData::SetNumSeries(int32_t count) {
    if (count < 0 || count > MaxSeries)
        raiseInvalidArgument("NumSeries", "a series count from 0 to " + std::to_string(MaxSeries));
    if (static_cast<std::size_t>(count) == series_.size()) return;
    series_.resize(static_cast<std::size_t>(count));
    changed();
}

// The member's name is passed along only for the error, so that it names the property the caller
// used.
ChartData::Series& ChartData::at(const char* member, int32_t series) {
    if (series < 1 || series > NumSeries()) raiseBadIndex(member, series);
    return series_[static_cast<std::size_t>(series - 1)];
}

const ChartData::Series& ChartData::at(const char* member, int32_t series) const {
    if (series < 1 || series > NumSeries()) raiseBadIndex(member, series);
    return series_[static_cast<std::size_t>(series - 1)];
}

// The length of y decides, also for an x index. That is enough because the x vector in use is
// never shorter than y.
std::size_t ChartData::pointIndex(const char* member, const Series& s, int32_t point) const {
    if (point < 1 || static_cast<std::size_t>(point) > s.y.size()) raiseBadIndex(member, point);
    return static_cast<std::size_t>(point - 1);
}

// Only lengthens: a vector of 2 values grown to 4 gets 3 and 4 at its end, and one already long
// enough stays untouched.
void ChartData::growSharedX(std::size_t count) {
    while (sharedX_.size() < count) sharedX_.push_back(double(sharedX_.size() + 1));
}

int32_t ChartData::NumPoints(int32_t series) const { return static_cast<int32_t>(at("NumPoints", series).y.size()); }

void ChartData::SetNumPoints(int32_t series, int32_t count) {
    Series& s = at("NumPoints", series);
    if (count < 0 || count > MaxPoints)
        raiseInvalidArgument("NumPoints", "a point count from 0 to " + std::to_string(MaxPoints));
    const auto n = static_cast<std::size_t>(count);
    if (n == s.y.size()) return;
    // New points have no value until one is set (they read as the hole value); a new x is the
    // point's number.
    s.y.resize(n, NoValue);
    // In the general layout x is kept exactly as long as y, so it grows or is cut with it. The
    // shared vector is not cut when a series shrinks, because other series may still use its end.
    if (layout_ == DataLayout::General) {
        while (s.x.size() < n) s.x.push_back(double(s.x.size() + 1));
        s.x.resize(n);
    } else {
        growSharedX(n);
    }
    changed();
}

// A point without a value reads as the hole value of the moment, so changing HoleValue changes
// what such a point returns.
double ChartData::X(int32_t series, int32_t point) const {
    const Series& s = at("X", series);
    const double v = xVector(s)[pointIndex("X", s, point)];
    return std::isnan(v) ? hole_ : v;
}

// With a shared vector this moves the point of that number in every series, not only in the one
// named.
void ChartData::SetX(int32_t series, int32_t point, double value) {
    checkFinite("X", value);
    Series& s = at("X", series);
    double& target = xVector(s)[pointIndex("X", s, point)];
    if (target == value) return;
    target = value;
    changed();
}

double ChartData::Y(int32_t series, int32_t point) const {
    const Series& s = at("Y", series);
    const double v = s.y[pointIndex("Y", s, point)];
    return std::isnan(v) ? hole_ : v;
}

void ChartData::SetY(int32_t series, int32_t point, double value) {
    checkFinite("Y", value);
    Series& s = at("Y", series);
    double& target = s.y[pointIndex("Y", s, point)];
    // An unset point holds NaN, which equals nothing, so its first value is always stored and
    // reported.
    if (target == value) return;
    target = value;
    changed();
}

// Copies at most limit values, and limit must not exceed the target's length. Surplus elements are
// ignored, and a shorter array leaves the remaining points as they were: 5 values for 3 points
// fill 3, 2 values fill the first two.
void ChartData::copyIn(std::vector<double>& target, std::size_t limit, const Variant& values) {
    if (!values.isArray()) raiseInvalidArgument("CopyVectorIn", "an array of numbers");
    const SafeArray& a = values.array();
    if (a.dims() != 1) raiseInvalidArgument("CopyVectorIn", "a one-dimensional array");
    const std::size_t n = std::min(limit, a.count());
    // Gathered apart from the target, so that a bad element in the middle raises its error before
    // any point has changed.
    std::vector<double> copied(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Counted from the array's own lower bound, so arrays starting at 0 or at 1 both put their
        // first element into point 1.
        const double v = a.get({a.lowerBound() + static_cast<int32_t>(i)}).toDouble();
        checkFinite("CopyVectorIn", v);
        copied[i] = v;
    }
    std::copy(copied.begin(), copied.end(), target.begin());
    if (n > 0) changed();
}

// The number of points does not grow to suit the array, so NumPoints has to be set beforehand. In
// the shared layout the limit is the length of the shared vector, which can exceed this series'
// point count.
void ChartData::CopyXVectorIn(int32_t series, const Variant& values) {
    Series& s = at("CopyXVectorIn", series);
    std::vector<double>& x = xVector(s);
    copyIn(x, x.size(), values);
}

void ChartData::CopyYVectorIn(int32_t series, const Variant& values) {
    Series& s = at("CopyYVectorIn", series);
    copyIn(s.y, s.y.size(), values);
}

// Fills a one-dimensional array the caller already has, up to the shorter of the two lengths, and
// keeps its bounds. Anything else in values, an empty array included, is replaced by a new array.
void ChartData::copyOut(const std::vector<double>& source, std::size_t count, double hole, Variant& values) {
    auto valueAt = [&](std::size_t i) { return std::isnan(source[i]) ? hole : source[i]; };
    if (values.isArray() && values.array().dims() == 1 && values.array().count() > 0) {
        SafeArray& a = values.array();
        const std::size_t n = std::min(count, a.count());
        for (std::size_t i = 0; i < n; ++i) a.set({a.lowerBound() + static_cast<int32_t>(i)}, Variant(valueAt(i)));
        return;
    }
    // The new array holds Single values and starts at 0, so 3 points become elements 0 to 2.
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(count) - 1}});
    for (std::size_t i = 0; i < count; ++i) a.data<float>()[i] = static_cast<float>(valueAt(i));
    values = Variant(std::move(a));
}

// Limited to the series' own points, as a shared vector may go on beyond them.
void ChartData::CopyXVectorOut(int32_t series, Variant& values) const {
    const Series& s = at("CopyXVectorOut", series);
    copyOut(xVector(s), s.y.size(), hole_, values);
}

void ChartData::CopyYVectorOut(int32_t series, Variant& values) const {
    const Series& s = at("CopyYVectorOut", series);
    copyOut(s.y, s.y.size(), hole_, values);
}

int32_t ChartData::SeriesDisplay(int32_t series) const {
    return static_cast<int32_t>(at("SeriesDisplay", series).display);
}

// The range is checked before the cast, so display holds one of the three known states.
void ChartData::SetSeriesDisplay(int32_t series, int32_t display) {
    Series& s = at("SeriesDisplay", series);
    if (display < 1 || display > 3) raiseInvalidArgument("SeriesDisplay", "1 shown, 2 hidden or 3 excluded");
    const auto d = static_cast<chart::SeriesDisplay>(display);
    if (s.display == d) return;
    s.display = d;
    changed();
}

bool ChartData::IsBatched() const { return chart() && chart()->IsBatched(); }

// The batch belongs to the whole chart: set through one group's data, it holds back Changed for
// all parts. Without a chart the call does nothing.
void ChartData::SetIsBatched(bool batched) {
    if (Chart* c = chart()) c->SetIsBatched(batched);
}

bool ChartData::isHole(double value) const {
    return std::isnan(value) || static_cast<float>(value) == static_cast<float>(hole_);
}

// Unlike X(), this does not check its numbers: callers must stay within 1 to NumSeries() and 1 to
// pointCount(series).
double ChartData::x(int series, int point) const {
    const Series& s = series_[static_cast<std::size_t>(series - 1)];
    const double v = xVector(s)[static_cast<std::size_t>(point - 1)];
    return isHole(v) ? NoValue : v;
}

double ChartData::y(int series, int point) const {
    const double v = series_[static_cast<std::size_t>(series - 1)].y[static_cast<std::size_t>(point - 1)];
    return isHole(v) ? NoValue : v;
}

const MemberTable& ChartData::memberTable() const {
    static const MemberTable table("ChartData", {
                                                    getter<&ChartData::Layout>("Layout"),
                                                    letter<&ChartData::SetLayout>("Layout"),
                                                    getter<&ChartData::NumSeries>("NumSeries"),
                                                    letter<&ChartData::SetNumSeries>("NumSeries"),
                                                    getter<&ChartData::NumPoints>("NumPoints"),
                                                    letter<&ChartData::SetNumPoints>("NumPoints"),
                                                    getter<&ChartData::HoleValue>("HoleValue"),
                                                    letter<&ChartData::SetHoleValue>("HoleValue"),
                                                    getter<&ChartData::X>("X"),
                                                    letter<&ChartData::SetX>("X"),
                                                    getter<&ChartData::Y>("Y"),
                                                    letter<&ChartData::SetY>("Y"),
                                                    method<&ChartData::CopyXVectorIn>("CopyXVectorIn"),
                                                    method<&ChartData::CopyYVectorIn>("CopyYVectorIn"),
                                                    method<&ChartData::CopyXVectorOut>("CopyXVectorOut"),
                                                    method<&ChartData::CopyYVectorOut>("CopyYVectorOut"),
                                                    getter<&ChartData::SeriesDisplay>("SeriesDisplay"),
                                                    letter<&ChartData::SetSeriesDisplay>("SeriesDisplay"),
                                                    getter<&ChartData::IsBatched>("IsBatched"),
                                                    letter<&ChartData::SetIsBatched>("IsBatched"),
                                                });
    return table;
}

}  // namespace platform::chart
