#pragma once
// The data of one chart group: series of points, an x vector shared by all series or x values
// per series, the hole value (points holding it are not drawn), and each series' display.
// Series and points are numbered from 1; element 0 of a copied vector is point 1.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/chart/AxisScale.h"
#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart {

class ChartData : public ChartNode {
public:
    explicit ChartData(std::shared_ptr<ChartContext> context) : ChartNode(std::move(context)) {}

    // Late-bound members.
    int32_t Layout() const { return static_cast<int32_t>(layout_); }
    void SetLayout(int32_t layout);
    int32_t NumSeries() const { return static_cast<int32_t>(series_.size()); }
    void SetNumSeries(int32_t count);
    int32_t NumPoints(int32_t series) const;
    void SetNumPoints(int32_t series, int32_t count);
    double HoleValue() const { return hole_; }
    void SetHoleValue(double hole) { assign(hole_, hole); }
    double X(int32_t series, int32_t point) const;
    void SetX(int32_t series, int32_t point, double value);
    double Y(int32_t series, int32_t point) const;
    void SetY(int32_t series, int32_t point, double value);
    void CopyXVectorIn(int32_t series, const automation::Variant& values);
    void CopyYVectorIn(int32_t series, const automation::Variant& values);
    void CopyXVectorOut(int32_t series, automation::Variant& values) const;
    void CopyYVectorOut(int32_t series, automation::Variant& values) const;
    int32_t SeriesDisplay(int32_t series) const;
    void SetSeriesDisplay(int32_t series, int32_t display);
    bool IsBatched() const;
    void SetIsBatched(bool batched);

    // For drawing: a point's values (NaN for a point without data or holding the hole value).
    DataLayout layout() const { return layout_; }
    int pointCount(int series) const { return static_cast<int>(series_[series - 1].y.size()); }
    double x(int series, int point) const;  // NaN when a hole
    double y(int series, int point) const;  // NaN when a hole
    chart::SeriesDisplay display(int series) const { return series_[series - 1].display; }
    bool isHole(double value) const;

    const automation::MemberTable& memberTable() const override;

private:
    struct Series {
        std::vector<double> x;  // General layout only
        std::vector<double> y;
        chart::SeriesDisplay display = chart::SeriesDisplay::Show;
    };

    Series& at(const char* member, int32_t series);
    const Series& at(const char* member, int32_t series) const;
    std::size_t pointIndex(const char* member, const Series& s, int32_t point) const;
    std::vector<double>& xVector(Series& s) { return layout_ == DataLayout::SharedX ? sharedX_ : s.x; }
    const std::vector<double>& xVector(const Series& s) const {
        return layout_ == DataLayout::SharedX ? sharedX_ : s.x;
    }
    void growSharedX(std::size_t count);
    void copyIn(std::vector<double>& target, std::size_t limit, const automation::Variant& values);
    static void copyOut(const std::vector<double>& source, std::size_t count, double hole, automation::Variant& values);

    DataLayout layout_ = DataLayout::SharedX;
    std::vector<Series> series_;
    std::vector<double> sharedX_;
    double hole_ = DefaultHoleValue;
};

}  // namespace platform::chart
