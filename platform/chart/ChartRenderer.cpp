/*
 * Draws a chart in layers with a QPainter, from a layout computed once per call. The layout
 * supplies the rectangles, scales and wrapped texts, and the Painter class turns data values into
 * pixels through its toPixel. A pie chart gets only slices, while the other types get grids, then
 * data, then the frame and axes. The header comes before these and the free labels after them, so
 * later layers cover earlier ones. Drawing steps that change the clip or the antialiasing save and
 * restore the painter around it, while pens, brushes and fonts are set anew by each step that
 * needs them.
 */
#include "platform/chart/ChartRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartLayout.h"

namespace platform::chart {

namespace {

constexpr double TickLength = 4;

QColor toQColor(OleColor color) {
    const OleColor c = resolveColor(color);
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// Returns a NoPen pen when there is nothing to draw, and callers test for that style. A width of 0
// has to be caught here because Qt would draw such a pen as a one-pixel line.
QPen linePen(OleColor color, int width, LinePattern pattern) {
    if (pattern == LinePattern::None || width <= 0) return QPen(Qt::NoPen);
    QPen pen(toQColor(color), width);
    // Flat caps keep dashes at their nominal length; other caps would extend each dash into the
    // gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (pattern) {
    case LinePattern::Solid: pen.setStyle(Qt::SolidLine); break;
    case LinePattern::LongDash: pen.setStyle(Qt::DashLine); break;
    case LinePattern::Dotted: pen.setStyle(Qt::DotLine); break;
    // Qt measures dash patterns in pen widths, so a pen 3 wide draws 6 on and 6 off.
    case LinePattern::ShortDash: pen.setDashPattern({2, 2}); break;
    case LinePattern::LongShortLongDash: pen.setStyle(Qt::DashDotDotLine); break;
    case LinePattern::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case LinePattern::None: break;
    }
    return pen;
}

// Qt's Dense patterns get thinner as their number rises, which is why 25 percent maps to Dense5
// and 75 percent to Dense3. Whatever lies below shows through the gaps of a pattern.
QBrush fillBrush(const FillStyle& fill) {
    const QColor c = toQColor(fill.Color());
    switch (fill.pattern()) {
    case FillPattern::None: return Qt::NoBrush;
    case FillPattern::Solid: return QBrush(c, Qt::SolidPattern);
    case FillPattern::Percent25: return QBrush(c, Qt::Dense5Pattern);
    case FillPattern::Percent50: return QBrush(c, Qt::Dense4Pattern);
    case FillPattern::Percent75: return QBrush(c, Qt::Dense3Pattern);
    case FillPattern::HorizontalStripe: return QBrush(c, Qt::HorPattern);
    case FillPattern::VerticalStripe: return QBrush(c, Qt::VerPattern);
    case FillPattern::DiagonalStripe: return QBrush(c, Qt::BDiagPattern);
    case FillPattern::CrossHatch: return QBrush(c, Qt::CrossPattern);
    }
    return Qt::NoBrush;
}

// A 1-pixel line on whole pixels, so it draws crisp.
double crisp(double v) { return std::floor(v) + 0.5; }

// Draws one marker centred on a point, with size as the full width and height of its box. The pen
// and a solid brush are set up front, so closed shapes come out filled unless their case clears
// the brush.
void drawSymbol(QPainter& p, QPointF at, const SymbolStyle& symbol) {
    const double size = symbol.Size();
    if (symbol.shape() == SymbolShape::None || size <= 0) return;
    const double r = size / 2;
    const QColor c = toQColor(symbol.Color());
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    QPainterPath path;
    switch (symbol.shape()) {
    case SymbolShape::Dot: p.drawEllipse(at, r, r); return;
    case SymbolShape::Box: p.drawRect(QRectF(at.x() - r, at.y() - r, size, size)); return;
    case SymbolShape::Triangle:
        p.drawPolygon(
            QPolygonF({QPointF(at.x(), at.y() - r), QPointF(at.x() + r, at.y() + r), QPointF(at.x() - r, at.y() + r)}));
        return;
    case SymbolShape::Diamond:
        p.drawPolygon(QPolygonF({QPointF(at.x(), at.y() - r), QPointF(at.x() + r, at.y()), QPointF(at.x(), at.y() + r),
                                 QPointF(at.x() - r, at.y())}));
        return;
    case SymbolShape::Star:
        // The diagonal arms use offsets of 0.6 and 0.8 of r, so they are as long as the horizontal
        // one: with r = 5 they reach 3 across and 4 down, a distance of 5.
        p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        p.drawLine(QPointF(at.x() - r * 0.6, at.y() - r * 0.8), QPointF(at.x() + r * 0.6, at.y() + r * 0.8));
        p.drawLine(QPointF(at.x() - r * 0.6, at.y() + r * 0.8), QPointF(at.x() + r * 0.6, at.y() - r * 0.8));
        return;
    case SymbolShape::VerticalLine: p.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r)); return;
    case SymbolShape::HorizontalLine: p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y())); return;
    case SymbolShape::Cross:
        p.drawLine(QPointF(at.x() - r, at.y() - r), QPointF(at.x() + r, at.y() + r));
        p.drawLine(QPointF(at.x() - r, at.y() + r), QPointF(at.x() + r, at.y() - r));
        return;
    case SymbolShape::Circle:
        // Clearing the brush set above is what makes this an outline rather than a filled dot;
        // Square does the same against Box.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
        return;
    case SymbolShape::Square:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(at.x() - r, at.y() - r, size, size));
        return;
    case SymbolShape::None: return;
    }
}

// Holds references to the painter, chart and layout, so all three must outlive it. It works in the
// layout's coordinates, which start at 0,0, and relies on renderChart having moved the origin
// there.
class Painter {
public:
    Painter(QPainter& p, const Chart& chart, const ChartLayout& layout) : p_(p), chart_(chart), l_(layout) {
        fg_ = toQColor(chart.interior().ForegroundColor());
    }

    void header() {
        const ChartTitle& h = chart_.header();
        if (!h.visible()) return;
        const QFont font = chartFont(chart_.headerPoints(), h.IsBold());
        const double line = QFontMetricsF(font).lineSpacing();
        p_.setFont(font);
        p_.setPen(fg_);
        // The layout has already split the text, so each line just moves down by one line spacing:
        // from a top of 10 with a spacing of 15, lines start at 10, 25 and 40.
        double y = l_.header.top();
        for (const QString& text : l_.headerLines) {
            p_.drawText(QRectF(l_.header.left(), y, l_.header.width(), line),
                        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
            y += line;
        }
    }

    void grids() {
        p_.save();
        p_.setClipRect(l_.plot);
        // Grid lines are horizontal or vertical and placed on pixel centres, so antialiasing could
        // only blur them. The restore below brings it back for the data.
        p_.setRenderHint(QPainter::Antialiasing, false);
        gridOf(AxisId::X);
        gridOf(AxisId::Y);
        if (l_.showY2) gridOf(AxisId::Y2);
        p_.restore();
    }

    void groups() {
        p_.save();
        // The clip is one pixel wider than the plot on each side, so that strokes lying on its
        // edge are not cut in half. It replaces the clip of the whole chart until the restore.
        p_.setClipRect(l_.plot.adjusted(-1, -1, 1, 1));
        // Group 2 first, so that the lines of group 1 show over its areas.
        for (int g : {2, 1}) {
            const ChartGroup& group = chart_.group(g);
            if (!group.hasSeries()) continue;
            switch (group.type()) {
            case ChartType::Plot: lines(group); break;
            case ChartType::Area: areas(group); break;
            case ChartType::Bar: bars(group); break;
            case ChartType::StackingBar: stackedBars(group); break;
            case ChartType::Pie: break;  // only group 1 can make the chart a pie
            }
        }
        p_.restore();
    }

    // Runs after the data so that the frame covers strokes and fills that reach the edge of the
    // plot. The axes are called after the restore because each of them saves and sets up its own
    // state.
    void frameAndAxes() {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(QPen(fg_, 1));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(crisp(l_.plot.left()), crisp(l_.plot.top()), std::floor(l_.plot.width()),
                           std::floor(l_.plot.height())));
        p_.restore();
        if (l_.showX) xAxis();
        if (l_.showY) yAxis(AxisId::Y, false);
        if (l_.showY2) yAxis(AxisId::Y2, true);
    }

    // Takes the first point of each shown series in group 1 as one slice. Missing, zero and
    // negative values are left out of both the slices and the total, so the remaining slices
    // always fill the circle.
    void pie() {
        const ChartGroup& group = chart_.group(1);
        const ChartData& data = group.data();
        std::vector<std::pair<int, double>> slices;
        double total = 0;
        for (int s = 1; s <= data.NumSeries(); ++s) {
            if (data.display(s) != SeriesDisplay::Show || data.pointCount(s) < 1) continue;
            const double v = data.y(s, 1);
            if (std::isnan(v) || v <= 0) continue;
            slices.push_back({s, v});
            total += v;
        }
        // Leaves 4 pixels free on each side of the shorter dimension, and never goes below a
        // diameter of 4: a plot of 200 by 120 gives a circle of 112.
        const double d = std::max(4.0, std::min(l_.plot.width(), l_.plot.height()) - 8);
        const QRectF circle(l_.plot.center().x() - d / 2, l_.plot.center().y() - d / 2, d, d);
        // Only positive values were added, so this means there are no slices at all, and an empty
        // circle stands in for them.
        if (total <= 0) {
            p_.setPen(QPen(fg_, 1));
            p_.setBrush(Qt::NoBrush);
            p_.drawEllipse(circle);
            return;
        }
        // From twelve o'clock, clockwise, in series order.
        double start = 90.0;
        for (const auto& [s, v] : slices) {
            const double span = v / total * 360.0;
            const FillStyle& fill = *group.styles().style(s).Fill();
            p_.setPen(QPen(toQColor(fill.Color()).darker(160), 1));
            p_.setBrush(fillBrush(fill));
            // Qt takes angles in sixteenths of a degree and counts them counterclockwise, hence
            // the negative span. For values 1 and 3 the first slice starts at 1440 and spans
            // -1440, the second starts at 0 and spans -4320. Only the arguments are rounded; start
            // stays a double, so rounding errors do not add up from slice to slice.
            p_.drawPie(circle, static_cast<int>(std::lround(start * 16)), -static_cast<int>(std::lround(span * 16)));
            start -= span;
        }
    }

    // The box outline uses the chart's text colour, while the fill and the text use the label's
    // own colours. The pen therefore has to be switched between the box and its text, for every
    // label.
    void labels() {
        p_.setFont(chartFont(8));
        for (const LabelBox& b : labelBoxes(chart_, l_)) {
            p_.setPen(QPen(fg_, 1));
            p_.setBrush(toQColor(b.label->Interior()->BackgroundColor()));
            p_.drawRect(b.box);
            p_.setPen(toQColor(b.label->Interior()->ForegroundColor()));
            p_.drawText(b.box, Qt::AlignCenter, b.text);
        }
    }

private:
    void gridOf(AxisId id) {
        const AxisGrid& grid = *chart_.axis(id).MajorGrid();
        if (!grid.IsShowing()) return;
        QPen pen = linePen(grid.Color(), grid.Width(), grid.pattern());
        // Without a visible pen the function leaves before the grid values are worked out.
        if (pen.style() == Qt::NoPen) return;
        // Square caps carry each line half its width past its ends, and the clip set in grids()
        // trims that at the plot.
        pen.setCapStyle(Qt::SquareCap);
        p_.setPen(pen);
        for (double v : gridValues(chart_, l_, id)) {
            if (id == AxisId::X) {
                // The point is mapped with the Y axis although an X value is wanted: only the x of
                // the result is used, so the 0 given for y has no effect.
                const double x = crisp(l_.toPixel(AxisId::Y, QPointF(v, 0)).x());
                p_.drawLine(QPointF(x, l_.plot.top()), QPointF(x, l_.plot.bottom()));
            } else {
                const double y = crisp(l_.toPixel(id, QPointF(0, v)).y());
                p_.drawLine(QPointF(l_.plot.left(), y), QPointF(l_.plot.right(), y));
            }
        }
    }

    // Draws ticks, then annotations, then the title. The ticks need antialiasing off, so they sit
    // between a save and a restore; the restore also drops the pen, which is why it is set again
    // for the text.
    void xAxis() {
        const Axis& axis = chart_.axis(AxisId::X);
        const AxisScale& s = l_.x;
        const double base = crisp(l_.plot.bottom());
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(QPen(fg_, 1));
        auto tick = [&](double v) {
            const double x = crisp(l_.toPixel(AxisId::Y, QPointF(v, 0)).x());
            p_.drawLine(QPointF(x, base), QPointF(x, base + TickLength));
        };
        const auto annotations = axis.annotations(s);
        // Value labels may sit at arbitrary values, so each gets its own tick. The other
        // annotation kinds get ticks at the regular spacing from the scale's minimum to its
        // maximum.
        if (axis.annotation() == Annotation::ValueLabels) {
            for (const auto& a : annotations) tick(a.value);
        } else {
            forEachStep(s.min, s.max, s.tickSpacing, tick);
        }
        p_.restore();
        const QFont font = chartFont(axis.FontSize());
        const QFontMetricsF metrics(font);
        p_.setFont(font);
        p_.setPen(fg_);
        for (const AxisLabel& a : axisLabels(chart_, l_, AxisId::X)) p_.drawText(a.rect, Qt::AlignCenter, a.text);
        const ChartTitle& title = *axis.Title();
        if (title.visible()) {
            p_.setFont(chartFont(title.FontSize() > 0 ? title.FontSize() : axis.FontSize(), title.IsBold()));
            // The titles array is indexed by axis: slot 0 belongs to X, and yAxis() takes its slot
            // from the axis id.
            p_.drawText(l_.xTitle, Qt::AlignHCenter | Qt::AlignTop, l_.titles[0]);
        }
    }

    // Serves both vertical axes. The right flag picks the plot edge, the direction of the ticks,
    // the alignment of the annotations and the turn of the title, so the two sides mirror each
    // other.
    void yAxis(AxisId id, bool right) {
        const Axis& axis = chart_.axis(id);
        const AxisScale& s = l_.scaleOf(id);
        const double edge = crisp(right ? l_.plot.right() : l_.plot.left());
        // Ticks point away from the plot: from a left edge at 40.5 they run to 36.5, and on the
        // right they run the other way.
        const double dir = right ? 1 : -1;
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(QPen(fg_, 1));
        auto tick = [&](double v) {
            const double y = crisp(l_.toPixel(id, QPointF(0, v)).y());
            p_.drawLine(QPointF(edge, y), QPointF(edge + dir * TickLength, y));
        };
        const auto annotations = axis.annotations(s);
        if (axis.annotation() == Annotation::ValueLabels) {
            for (const auto& a : annotations) tick(a.value);
        } else {
            forEachStep(s.min, s.max, s.tickSpacing, tick);
        }
        p_.restore();
        p_.setFont(chartFont(axis.FontSize()));
        p_.setPen(fg_);
        for (const AxisLabel& a : axisLabels(chart_, l_, id))
            p_.drawText(a.rect, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, a.text);
        const ChartTitle& title = *axis.Title();
        if (title.visible()) {
            const QFont tf = chartFont(title.FontSize() > 0 ? title.FontSize() : axis.FontSize(), title.IsBold());
            const QRectF box = yTitleBox(chart_, l_, id);
            const double th = box.width();
            p_.save();
            p_.setFont(tf);
            // The origin moves to the middle of the title before the turn; in the reverse order
            // the offset itself would be rotated. The text rectangle is then centred on 0,0, with
            // the width of the title box as its height and the chart's full height as its length.
            // The left title reads upwards and the right one downwards.
            p_.translate(box.center().x(), l_.plot.center().y());
            p_.rotate(right ? 90 : -90);
            p_.drawText(QRectF(-l_.bounds.height() / 2, -th / 2, l_.bounds.height(), th), Qt::AlignCenter,
                        l_.titles[static_cast<int>(id)]);
            p_.restore();
        }
    }

    // Draws each shown series as one or more polylines. Symbols are collected on the way and drawn
    // after the series' last line piece, so its line never crosses over its own symbols.
    void lines(const ChartGroup& group) {
        const ChartData& data = group.data();
        const AxisId axis = group.yAxis();
        for (int s = 1; s <= data.NumSeries(); ++s) {
            if (data.display(s) != SeriesDisplay::Show) continue;
            const ChartStyle& style = group.styles().style(s);
            const QPen pen = linePen(style.Line()->Color(), style.Line()->Width(), style.Line()->pattern());
            QPolygonF run;
            // Ends the current piece of line. A piece of one point draws no line but still gets
            // its symbol: y values 1, 2, hole, 4 give a line through the first two and a lone
            // symbol for the fourth.
            auto flush = [&] {
                if (run.size() >= 2 && pen.style() != Qt::NoPen) {
                    p_.setPen(pen);
                    p_.setBrush(Qt::NoBrush);
                    p_.drawPolyline(run);
                }
                run.clear();
            };
            std::vector<QPointF> symbols;
            for (int pt = 1; pt <= data.pointCount(s); ++pt) {
                const double x = data.x(s, pt), y = data.y(s, pt);
                if (std::isnan(x) || std::isnan(y)) {
                    flush();  // a hole breaks the line
                    continue;
                }
                const QPointF at = l_.toPixel(axis, QPointF(x, y));
                run << at;
                symbols.push_back(at);
            }
            // The last piece has no hole after it to end it, so it is drawn here.
            flush();
            for (const QPointF& at : symbols) drawSymbol(p_, at, *style.Symbol());
        }
    }

    void areas(const ChartGroup& group) {
        const ChartData& data = group.data();
        const AxisId axis = group.yAxis();
        const AxisScale& ys = l_.scaleOf(axis);
        // Areas stand on zero, or on the scale limit nearest to it when zero is out of range: a
        // scale from 10 to 50 gives a baseline at 10, one from -5 to 5 gives 0. The clamp needs a
        // minimum that is not above the maximum.
        const double baseline = l_.toPixel(axis, QPointF(0, std::clamp(0.0, ys.min, ys.max))).y();
        for (int s = 1; s <= data.NumSeries(); ++s) {
            if (data.display(s) != SeriesDisplay::Show) continue;
            const ChartStyle& style = group.styles().style(s);
            const QBrush brush = fillBrush(*style.Fill());
            // An area without fill would be invisible, so it gets its line style as an outline, at
            // least 1 pixel wide. A line pattern of None still yields no outline.
            const QPen outline =
                brush.style() == Qt::NoBrush
                    ? linePen(style.Line()->Color(), std::max(1, style.Line()->Width()), style.Line()->pattern())
                    : QPen(Qt::NoPen);
            QPolygonF run;
            auto flush = [&] {
                if (run.size() >= 2) {
                    QPolygonF shape = run;
                    // Drops from the last point to the baseline and runs back below the first;
                    // drawPolygon closes the shape. The outline further down uses run instead, so
                    // only the data edge is stroked, not the sides or the base.
                    shape << QPointF(run.back().x(), baseline) << QPointF(run.front().x(), baseline);
                    p_.setPen(Qt::NoPen);
                    p_.setBrush(brush);
                    p_.drawPolygon(shape);
                    if (outline.style() != Qt::NoPen) {
                        p_.setPen(outline);
                        p_.setBrush(Qt::NoBrush);
                        p_.drawPolyline(run);
                    }
                }
                run.clear();
            };
            for (int pt = 1; pt <= data.pointCount(s); ++pt) {
                const double x = data.x(s, pt), y = data.y(s, pt);
                if (std::isnan(x) || std::isnan(y)) {
                    flush();
                    continue;
                }
                run << l_.toPixel(axis, QPointF(x, y));
            }
            flush();
        }
    }

    void bar(const QRectF& r, const FillStyle& fill) {
        p_.setPen(QPen(toQColor(fill.Color()).darker(160), 1));
        p_.setBrush(fillBrush(fill));
        // Pixel y grows downwards, so a value below the baseline gives a rectangle of negative
        // height, which normalized() turns the right way round.
        p_.drawRect(r.normalized());
    }

    void bars(const ChartGroup& group) {
        const ChartData& data = group.data();
        const AxisId axis = group.yAxis();
        // Only shown series take up room, so hiding one widens the bars of the others.
        std::vector<int> shown;
        for (int s = 1; s <= data.NumSeries(); ++s) {
            if (data.display(s) == SeriesDisplay::Show) shown.push_back(s);
        }
        if (shown.empty()) return;
        // The slot is the pixel distance between two mapped x values that lie a full slot apart.
        // The absolute value keeps it positive whichever way x runs.
        const double slot =
            std::abs(l_.toPixel(axis, QPointF(group.halfSlot() * 2, 0)).x() - l_.toPixel(axis, QPointF(0, 0)).x());
        // Bars fill 80 percent of the slot, centred on the point. With a slot of 100 and two
        // series each bar is 40 wide: the first spans -40 to 0 around the point, the second 0 to
        // 40.
        const double each = slot * 0.8 / double(shown.size());
        const double baseline =
            l_.toPixel(axis, QPointF(0, std::clamp(0.0, l_.scaleOf(axis).min, l_.scaleOf(axis).max))).y();
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const int s = shown[k];
            const FillStyle& fill = *group.styles().style(s).Fill();
            for (int pt = 1; pt <= data.pointCount(s); ++pt) {
                const double x = data.x(s, pt), y = data.y(s, pt);
                if (std::isnan(x) || std::isnan(y)) continue;
                const QPointF at = l_.toPixel(axis, QPointF(x, y));
                const double left = at.x() - slot * 0.4 + each * double(k);
                bar(QRectF(QPointF(left, at.y()), QPointF(left + each, baseline)), fill);
            }
        }
    }

    // Keeps two running sums per point number, so negative values stack downwards without eating
    // into the positive ones: 3, -2 and 4 give bars from 0 to 3, 0 to -2 and 3 to 7.
    void stackedBars(const ChartGroup& group) {
        const ChartData& data = group.data();
        const AxisId axis = group.yAxis();
        const double slot =
            std::abs(l_.toPixel(axis, QPointF(group.halfSlot() * 2, 0)).x() - l_.toPixel(axis, QPointF(0, 0)).x());
        std::map<int, std::pair<double, double>> stacks;  // point: (sum below 0, sum above 0)
        for (int s = 1; s <= data.NumSeries(); ++s) {
            const bool draw = data.display(s) == SeriesDisplay::Show;
            if (data.display(s) == SeriesDisplay::Exclude) continue;
            const FillStyle& fill = *group.styles().style(s).Fill();
            for (int pt = 1; pt <= data.pointCount(s); ++pt) {
                const double x = data.x(s, pt), y = data.y(s, pt);
                if (std::isnan(x) || std::isnan(y)) continue;
                double& sum = y < 0 ? stacks[pt].first : stacks[pt].second;
                const double from = sum;
                sum += y;
                // A series that is neither shown nor excluded has already been added to the sum,
                // so it leaves a gap of its size and later bars stay where they were.
                if (!draw) continue;
                const QPointF a = l_.toPixel(axis, QPointF(x, from)), b = l_.toPixel(axis, QPointF(x, sum));
                bar(QRectF(QPointF(a.x() - slot * 0.35, a.y()), QPointF(a.x() + slot * 0.35, b.y())), fill);
            }
        }
    }

    QPainter& p_;
    const Chart& chart_;
    const ChartLayout& l_;
    QColor fg_;
};

}  // namespace

// Moves the origin to the corner of rect, so that the layout only depends on its size. The outer
// save and restore hand the painter back with the state it came with.
void renderChart(QPainter& painter, const Chart& chart, const QRectF& rect, const RenderOptions& options) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), rect.size()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const ChartLayout layout = layoutChart(chart, rect.size());
    // With a transparent background the pixels already on the device stay visible behind the
    // chart.
    if (!options.transparentBackground) painter.fillRect(layout.bounds, toQColor(chart.interior().BackgroundColor()));
    Painter p(painter, chart, layout);
    p.header();
    if (layout.pie) {
        p.pie();
    } else {
        p.grids();
        p.groups();
        p.frameAndAxes();
    }
    p.labels();
    painter.restore();
}

}  // namespace platform::chart
