#pragma once
// The one renderer of the chart: draws a chart with a QPainter on any paint device, a widget
// on screen or an image off screen alike.
#include <QPainter>
#include <QRectF>

namespace platform::chart {

class Chart;

struct RenderOptions {
    bool transparentBackground = false;
};

// Draws the chart into rect (its layout is computed for rect's size).
void renderChart(QPainter& painter, const Chart& chart, const QRectF& rect, const RenderOptions& options = {});

}  // namespace platform::chart
