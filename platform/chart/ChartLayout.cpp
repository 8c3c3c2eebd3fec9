#include "platform/chart/ChartLayout.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "platform/chart/Chart.h"

namespace platform::chart {

namespace {

constexpr double Margin = 6;
constexpr double TickLength = 4;
constexpr double DefaultHeaderPoints = 10;

double widestText(const QStringList& texts, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, metrics.horizontalAdvance(t));
    return widest;
}

double titlePoints(const ChartTitle& title, double ownerPoints) {
    return title.FontSize() > 0 ? title.FontSize() : ownerPoints;
}

}  // namespace

QFont chartFont(double points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    font.setBold(bold);
    return font;
}

QStringList annotationTexts(const Axis& axis, const AxisScale& scale) {
    QStringList texts;
    for (const auto& a : axis.annotations(scale)) texts << QString::fromStdString(a.text);
    return texts;
}

const AxisScale& ChartLayout::scaleOf(AxisId axis) const {
    switch (axis) {
        case AxisId::X: return x;
        case AxisId::Y: return y;
        case AxisId::Y2: return y2;
    }
    return y;
}

QPointF ChartLayout::toPixel(AxisId yAxis, QPointF data) const {
    const AxisScale& ys = scaleOf(yAxis);
    return QPointF(plot.left() + (data.x() - x.min) / (x.max - x.min) * plot.width(),
                   plot.bottom() - (data.y() - ys.min) / (ys.max - ys.min) * plot.height());
}

QPointF ChartLayout::toData(AxisId yAxis, QPointF pixel) const {
    const AxisScale& ys = scaleOf(yAxis);
    return QPointF(x.min + (pixel.x() - plot.left()) / plot.width() * (x.max - x.min),
                   ys.min + (plot.bottom() - pixel.y()) / plot.height() * (ys.max - ys.min));
}

int32_t ChartLayout::regionOf(QPointF pixel) const {
    if (plot.contains(pixel)) return regions::PlotArea;
    if (!header.isEmpty() && header.contains(pixel)) return regions::Header;
    if (bounds.contains(pixel)) return regions::ChartArea;
    return regions::OutsideChart;
}

ChartLayout layoutChart(const Chart& chart, QSizeF size) {
    ChartLayout layout;
    layout.bounds = QRectF(QPointF(0, 0), size);
    const double w = size.width(), h = size.height();
    double top = Margin;

    const ChartTitle& header = chart.header();
    if (header.visible()) {
        const QFontMetricsF metrics(chartFont(titlePoints(header, DefaultHeaderPoints), header.IsBold()));
        layout.header = QRectF(Margin, Margin, std::max(0.0, w - 2 * Margin), metrics.height());
        top += metrics.height() + 4;
    }
    if (chart.isPie()) {
        layout.pie = true;
        layout.plot = QRectF(Margin, top, std::max(10.0, w - 2 * Margin), std::max(10.0, h - top - Margin));
        return layout;
    }

    const Axis& ax = chart.axis(AxisId::X);
    const Axis& ay = chart.axis(AxisId::Y);
    const Axis& ay2 = chart.axis(AxisId::Y2);
    layout.showX = ax.IsShowing();
    layout.showY = ay.IsShowing();
    layout.showY2 = ay2.IsShowing();
    layout.x = ax.scale();
    layout.y = ay.scale();
    layout.y2 = ay2.scale();

    double bottom = h - Margin;
    double left = Margin;
    double right = w - Margin;
    if (layout.showX) {
        bottom -= TickLength + QFontMetricsF(chartFont(ax.FontSize())).height() + 2;
        if (ax.Title()->visible())
            bottom -= QFontMetricsF(chartFont(titlePoints(*ax.Title(), ax.FontSize()), ax.Title()->IsBold())).height() + 2;
    }
    if (layout.showY) {
        const QFont font = chartFont(ay.FontSize());
        top += QFontMetricsF(font).height() / 2;  // room for the top number
        if (ay.Title()->visible())
            left += QFontMetricsF(chartFont(titlePoints(*ay.Title(), ay.FontSize()), ay.Title()->IsBold())).height() + 4;
        left += widestText(annotationTexts(ay, layout.y), font) + 3 + TickLength;
    }
    if (layout.showY2) {
        right -= widestText(annotationTexts(ay2, layout.y2), chartFont(ay2.FontSize())) + 3 + TickLength;
        if (ay2.Title()->visible())
            right -= QFontMetricsF(chartFont(titlePoints(*ay2.Title(), ay2.FontSize()), ay2.Title()->IsBold())).height() + 4;
    }
    if (layout.showX) {
        // The first and last numbers of X are centred on the plot's edges: keep them on the chart.
        const QStringList texts = annotationTexts(ax, layout.x);
        if (!texts.isEmpty()) {
            const QFontMetricsF metrics(chartFont(ax.FontSize()));
            left = std::max(left, Margin + metrics.horizontalAdvance(texts.front()) / 2);
            if (!layout.showY2) right = std::min(right, w - Margin - metrics.horizontalAdvance(texts.back()) / 2);
        }
    }
    layout.plot = QRectF(left, top, std::max(10.0, right - left), std::max(10.0, bottom - top));
    return layout;
}

}  // namespace platform::chart
