#pragma once
// A chart group: a chart type, its data and its series styles, drawn against X and Y (group 1)
// or X and Y2 (group 2). Hit testing and the pixel/data conversions work in pixels of the
// chart at its current size. A new chart's group 1 holds one series without points; group 2 none.
#include <memory>
#include <vector>

#include <QPointF>

#include "platform/chart/AxisScale.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartStyle.h"

namespace platform::chart {

struct HitResult {
    int32_t region = regions::OutsideChart;
    int32_t series = 0;  // 0: no point
    int32_t point = 0;
    double distance = 0;  // pixels
};

class ChartGroup : public ChartNode {
public:
    ChartGroup(std::shared_ptr<ChartContext> context, int number);

    int number() const { return number_; }
    AxisId yAxis() const { return number_ == 1 ? AxisId::Y : AxisId::Y2; }

    int32_t ChartType() const { return static_cast<int32_t>(type_); }
    void SetChartType(int32_t type);
    std::shared_ptr<ChartData> Data() const { return data_; }
    automation::Variant Styles(std::optional<int32_t> series) const;

    // Late-bound hit test and conversions; pixels are whole numbers, results by reference.
    int32_t HitTest(int32_t x, int32_t y, int32_t focus, automation::Variant& series, automation::Variant& point,
                    automation::Variant& distance) const;
    int32_t PixelToData(int32_t x, int32_t y, automation::Variant& dataX, automation::Variant& dataY) const;
    int32_t DataToPixel(double dataX, double dataY, automation::Variant& x, automation::Variant& y) const;

    // The nearest shown point of this group to a pixel, and the region the pixel lies in.
    HitResult hitTest(QPointF pixel, Focus focus) const;
    QPointF toPixel(QPointF data) const;
    QPointF toData(QPointF pixel) const;

    chart::ChartType type() const { return type_; }
    const ChartData& data() const { return *data_; }
    const StyleCollection& styles() const { return *styles_; }
    bool isBarLike() const { return type_ == chart::ChartType::Bar || type_ == chart::ChartType::StackingBar; }
    bool hasSeries() const { return data_->NumSeries() > 0; }

    // The values on each axis of the series that count for the ranges (all but excluded ones).
    DataExtent xExtent() const;
    DataExtent yExtent() const;
    // Half the smallest x spacing of the points (the half width of a bar slot); 0.5 for one x.
    double halfSlot() const;

    const automation::MemberTable& memberTable() const override;

private:
    int number_;
    chart::ChartType type_ = chart::ChartType::Plot;
    std::shared_ptr<ChartData> data_;
    std::shared_ptr<StyleCollection> styles_;
};

class ChartGroupCollection : public ChartNode {
public:
    ChartGroupCollection(std::shared_ptr<ChartContext> context, std::vector<std::shared_ptr<ChartGroup>> groups)
        : ChartNode(std::move(context)), groups_(std::move(groups)) {}

    std::shared_ptr<ChartGroup> Item(int32_t index) const;  // 1 or 2
    int32_t Count() const { return static_cast<int32_t>(groups_.size()); }

    const automation::MemberTable& memberTable() const override;

private:
    std::vector<std::shared_ptr<ChartGroup>> groups_;
};

}  // namespace platform::chart
