#pragma once
// Where the parts of a chart go at a given size: the header, the plotting region and the scales
// of the three axes, and the mapping between data values and pixels. The renderer, the hit test
// and the conversions all use this one layout, so what is drawn and what is hit agree.
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <vector>

#include "platform/chart/AxisScale.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart {

class Chart;
class Axis;
class ChartLabel;

struct ChartLayout {
    QRectF bounds;
    QRectF header;            // empty without a header
    QStringList headerLines;  // the header's text as drawn: wrapped, at most two lines
    QRectF plot;
    bool pie = false;
    AxisScale x, y, y2;
    bool showX = true, showY = true, showY2 = false;
    QString titles[3];  // the axis titles as drawn, fitted to their room, by AxisId
    QRectF xTitle;      // where the X axis's title is drawn: below the plot, inside the chart

    const AxisScale& scaleOf(AxisId axis) const;
    // Data of the group drawn against yAxis (Y or Y2) to pixels and back.
    QPointF toPixel(AxisId yAxis, QPointF data) const;
    QPointF toData(AxisId yAxis, QPointF pixel) const;
    int32_t regionOf(QPointF pixel) const;
};

ChartLayout layoutChart(const Chart& chart, QSizeF size);

// Fonts sized in points at 96 dots per inch, the same on a screen and in an image.
QFont chartFont(double points, bool bold = false);

// The annotation texts of an axis on a scale.
QStringList annotationTexts(const Axis& axis, const AxisScale& scale);

// One annotation text of an axis as drawn, with its box.
struct AxisLabel {
    double value;
    QString text;
    QRectF rect;
};
// The annotation texts of a shown axis as they are drawn: at their values, and where neighbours
// would run together thinned evenly (every second, third ... text from the first on).
std::vector<AxisLabel> axisLabels(const Chart& chart, const ChartLayout& layout, AxisId axis);

// The values an axis's grid lines are drawn at: on the texts of an axis with value labels (unless
// the grid spacing is fixed), else every grid spacing.
std::vector<double> gridValues(const Chart& chart, const ChartLayout& layout, AxisId axis);

// The box of a shown Y or Y2 axis's title, upright (the text runs along its height), beside the
// axis's widest drawn text; empty without a title.
QRectF yTitleBox(const Chart& chart, const ChartLayout& layout, AxisId axis);

// A shown label of the chart: its text and its box, stacked down the plot's right edge.
struct LabelBox {
    const ChartLabel* label;
    QString text;
    QRectF box;
};
std::vector<LabelBox> labelBoxes(const Chart& chart, const ChartLayout& layout);

// Every text the renderer draws: what shows, the whole text it stands for (they differ where
// the text was shortened to its room) and where its ink lies (a label: its framed box; a Y
// title: its upright box).
struct DrawnText {
    QString shown;
    QString whole;
    QRectF box;
};
std::vector<DrawnText> drawnTexts(const Chart& chart, const ChartLayout& layout);

}  // namespace platform::chart
