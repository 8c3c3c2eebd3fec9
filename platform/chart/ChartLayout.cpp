/*
 * Works out where the parts of a chart lie at a given size and converts between data and pixels.
 * layoutChart comes first: it takes the header, axis texts and axis titles off the edges and
 * leaves the rest as the plot. The other functions read that finished layout to place the axis
 * texts, the grid, the Y titles and the chart's labels, and drawnTexts gathers the texts with
 * their boxes. Text is measured anew at each step, so the fonts and offsets used to reserve room
 * and those used to place text must be changed together.
 */
#include "platform/chart/ChartLayout.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "platform/chart/Chart.h"

namespace platform::chart {

namespace {

// Margin and TickLength are pixels; the tick length is part of both the room reserved in
// layoutChart and the offsets of the texts.
constexpr double Margin = 6;
constexpr double TickLength = 4;
constexpr int HeaderLines = 2;

double widestText(const QStringList& texts, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, metrics.horizontalAdvance(t));
    return widest;
}

// A title size of zero or less means that the title takes the size of its owner, the axis.
double titlePoints(const ChartTitle& title, double ownerPoints) {
    return title.FontSize() > 0 ? title.FontSize() : ownerPoints;
}

// A text in lines of at most width, at most maxLines of them; the last one elided when the
// text needs more.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    const QFontMetricsF metrics(font);
    QStringList lines;
    // Collapses line breaks and runs of blanks to single spaces, which the search for word ends
    // below relies on.
    QString rest = text.simplified();
    while (!rest.isEmpty() && lines.size() < maxLines) {
        // The last line allowed takes all that is left; elidedText returns a text that fits
        // unchanged.
        if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The longest run of whole words that fits; a single word too long is broken anywhere.
        qsizetype cut = -1;
        // Tries each space in turn and keeps the last one whose prefix fits. In "aaa bbb ccc" the
        // spaces are at 3 and 7; if seven characters are too wide, cut stays 3 and "bbb ccc" goes
        // on to the next line.
        for (qsizetype at = rest.indexOf(' '); at > 0; at = rest.indexOf(' ', at + 1)) {
            if (metrics.horizontalAdvance(rest.left(at)) > width) break;
            cut = at;
        }
        if (cut < 0) {
            // At least one character is taken even when none fits, so that rest shrinks on each
            // pass.
            cut = 1;
            while (cut < rest.size() && metrics.horizontalAdvance(rest.left(cut + 1)) <= width) ++cut;
        }
        lines << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

// An axis title in its room: elided in the middle, so that its start and its unit show.
QString fitted(const ChartTitle& title, double ownerPoints, double room) {
    const QFont font = chartFont(titlePoints(title, ownerPoints), title.IsBold());
    // In a very small chart the room can be negative; it then counts as zero.
    return QFontMetricsF(font).elidedText(QString::fromStdString(title.Text()), Qt::ElideMiddle, std::max(0.0, room));
}

// The smallest k for which every k-th of the spans (start and end along the axis, in order)
// keeps at least gap from the next one taken.
int evenStride(const std::vector<std::pair<double, double>>& spans, double gap) {
    // Spans 0-10, 8-18, 16-26 and 24-34 with gap 4: k = 1 fails as 8 < 14, k = 2 holds as 16 >=
    // 14, so the result is 2. If no k fits, n is returned and only the first span is taken. The
    // result is at least 1, also for no spans, because axisLabels steps its loop by it.
    const int n = static_cast<int>(spans.size());
    for (int k = 1; k < n; ++k) {
        bool fits = true;
        for (int i = 0; i + k < n && fits; i += k)
            fits = spans[static_cast<std::size_t>(i + k)].first >= spans[static_cast<std::size_t>(i)].second + gap;
        if (fits) return k;
    }
    return std::max(1, n);
}

// Where the ink of a one-line text drawn into rect with the alignment lies.
QRectF inkBox(const QFont& font, const QString& text, const QRectF& rect, Qt::Alignment align) {
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(text);
    double x = rect.left();
    // Without a centre or right flag the text starts at the left edge, and without AlignVCenter at
    // the top.
    if (align & Qt::AlignHCenter) x = rect.center().x() - advance / 2;
    else if (align & Qt::AlignRight) x = rect.right() - advance;
    double top = rect.top();
    if (align & Qt::AlignVCenter) top = rect.center().y() - metrics.height() / 2;
    // tightBoundingRect is relative to the baseline, hence the ascent. With the rect centred on y
    // 100, a height of 20 and an ascent of 16, the line's top is 90 and the box is moved down by
    // 106.
    return metrics.tightBoundingRect(text).translated(x, top + metrics.ascent());
}

}  // namespace

std::vector<AxisLabel> axisLabels(const Chart& chart, const ChartLayout& l, AxisId id) {
    const Axis& axis = chart.axis(id);
    const AxisScale& s = l.scaleOf(id);
    const QFontMetricsF metrics(chartFont(axis.FontSize()));
    const double h = metrics.height();
    std::vector<AxisLabel> all;
    for (const auto& a : axis.annotations(s)) {
        const QString text = QString::fromStdString(a.text);
        const double w = metrics.horizontalAdvance(text);
        QRectF box;
        if (id == AxisId::X) {
            // Only the x of the result is used, so the choice of Y and the data value 0 have no
            // effect.
            const double x = l.toPixel(AxisId::Y, QPointF(a.value, 0)).x();
            box = QRectF(x - w / 2 - 1, std::floor(l.plot.bottom()) + 0.5 + TickLength + 1, w + 2, h);
        } else {
            const double y = l.toPixel(id, QPointF(0, a.value)).y();
            // Rounded down to a whole pixel plus a half, the centre of the pixel at the plot's
            // edge; ticks and texts are offset from there.
            const double edge = std::floor(id == AxisId::Y2 ? l.plot.right() : l.plot.left()) + 0.5;
            // Left of the plot each text is moved by its own width, so the Y texts end in one line
            // at the axis.
            const double x = id == AxisId::Y2 ? edge + TickLength + 3 : edge - TickLength - 3 - w;
            box = QRectF(x, y - h / 2, w + 1, h);
        }
        all.push_back({a.value, text, box});
    }
    // Along the axis in drawing order: left to right on X, bottom to top on Y.
    std::vector<std::pair<double, double>> spans;
    for (const AxisLabel& a : all) {
        // Takes off the one pixel of padding on each side, so that the gap is measured between the
        // texts themselves.
        if (id == AxisId::X) spans.push_back({a.rect.left() + 1, a.rect.right() - 1});
        else spans.push_back({-a.rect.bottom(), -a.rect.top()});
    }
    const int stride = evenStride(spans, id == AxisId::X ? 4 : 1);
    std::vector<AxisLabel> drawn;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(stride)) drawn.push_back(all[i]);
    return drawn;
}

std::vector<double> gridValues(const Chart& chart, const ChartLayout& l, AxisId id) {
    const Axis& axis = chart.axis(id);
    const AxisScale& s = l.scaleOf(id);
    std::vector<double> values;
    // These are all the annotations, not the thinned ones of axisLabels, so a grid line is also
    // given where a text was left out.
    if (axis.annotation() == Annotation::ValueLabels && axis.MajorGrid()->Spacing()->IsDefault()) {
        for (const auto& a : axis.annotations(s)) values.push_back(a.value);
        return values;
    }
    forEachStep(s.min, s.max, s.gridSpacing, [&](double v) { values.push_back(v); });
    return values;
}

QRectF yTitleBox(const Chart& chart, const ChartLayout& l, AxisId id) {
    const Axis& axis = chart.axis(id);
    const ChartTitle& title = *axis.Title();
    if (!title.visible() || id == AxisId::X) return {};
    const bool right = id == AxisId::Y2;
    const QFontMetricsF labels(chartFont(axis.FontSize()));
    double widest = 0;
    // Measures the texts left after thinning, whereas layoutChart reserves room for all of them;
    // the title can therefore lie closer to the axis than the room reserved for it.
    for (const AxisLabel& a : axisLabels(chart, l, id)) widest = std::max(widest, labels.horizontalAdvance(a.text));
    const QFontMetricsF metrics(chartFont(titlePoints(title, axis.FontSize()), title.IsBold()));
    const double th = metrics.height();
    const double tw = metrics.horizontalAdvance(l.titles[static_cast<int>(id)]);
    const double edge = std::floor(right ? l.plot.right() : l.plot.left()) + 0.5;
    // Th, the text's height, is the width of the upright box. With the plot's left at 60, a widest
    // text of 20 and th 14, x is 60.5 - 4 - 3 - 20 - 4 - 14 = 15.5.
    const double x = right ? edge + TickLength + 3 + widest + 4 : edge - TickLength - 3 - widest - 4 - th;
    return QRectF(x, l.plot.center().y() - tw / 2, th, tw);
}

std::vector<LabelBox> labelBoxes(const Chart& chart, const ChartLayout& l) {
    const QFontMetricsF metrics(chartFont(8));
    std::vector<LabelBox> boxes;
    double y = l.plot.top() + 4;
    for (const auto& label : chart.labels().labels()) {
        // A skipped label leaves no hole, because y moves on only for a box that is added.
        if (!label->IsShowing() || label->Text().empty()) continue;
        const QString text = QString::fromStdString(label->Text());
        const double w = metrics.horizontalAdvance(text) + 8, h = metrics.height() + 4;
        // The box has four pixels beside the text on each side and ends four pixels inside the
        // plot. It holds a plain pointer to the label, valid only as long as the chart keeps that
        // label.
        boxes.push_back({label.get(), text, QRectF(l.plot.right() - 4 - w, y, w, h)});
        y += h + 2;
    }
    return boxes;
}

std::vector<DrawnText> drawnTexts(const Chart& chart, const ChartLayout& l) {
    std::vector<DrawnText> texts;
    const ChartTitle& header = chart.header();
    if (header.visible() && !l.headerLines.isEmpty()) {
        const QFont font = chartFont(chart.headerPoints(), header.IsBold());
        const double line = QFontMetricsF(font).lineSpacing();
        // Simplified just as in wrapped, so that the lengths of the lines match positions in this
        // text.
        QString rest = QString::fromStdString(header.Text()).simplified();
        double y = l.header.top();
        for (const QString& shown : l.headerLines) {
            // Each line stands for as much of the header as it shows; the last for the rest.
            const bool last = &shown == &l.headerLines.back();
            // Lines before the last are exact prefixes of the rest, so their length is enough; the
            // last may be elided. "Sales by region and year" drawn as "Sales by" and "region…"
            // stands for "Sales by" and "region and year".
            const QString stands = last ? rest : rest.left(shown.size());
            rest = rest.mid(shown.size()).trimmed();
            texts.push_back({shown, stands,
                             inkBox(font, shown, QRectF(l.header.left(), y, l.header.width(), line), Qt::AlignCenter)});
            y += line;
        }
    }
    // A pie's layout has no axis scales, so neither axis texts nor the chart's labels are listed
    // for it.
    if (l.pie) return texts;
    // In the order of the titles array, since i indexes the axis, its showing flag and its title
    // alike.
    const AxisId ids[] = {AxisId::X, AxisId::Y, AxisId::Y2};
    const bool showing[] = {l.showX, l.showY, l.showY2};
    for (int i = 0; i < 3; ++i) {
        if (!showing[i]) continue;
        const AxisId id = ids[i];
        const Axis& axis = chart.axis(id);
        const QFont font = chartFont(axis.FontSize());
        const Qt::Alignment align =
            id == AxisId::X ? Qt::AlignCenter : (id == AxisId::Y2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        for (const AxisLabel& a : axisLabels(chart, l, id)) texts.push_back({a.text, a.text, inkBox(font, a.text, a.rect, align)});
        const ChartTitle& title = *axis.Title();
        if (!title.visible()) continue;
        const QString whole = QString::fromStdString(title.Text());
        const QFont titleFont = chartFont(titlePoints(title, axis.FontSize()), title.IsBold());
        // inkBox measures horizontal text only, so an upright Y title is given its whole box
        // instead.
        texts.push_back({l.titles[i], whole,
                         id == AxisId::X ? inkBox(titleFont, l.titles[0], l.xTitle, Qt::AlignHCenter | Qt::AlignTop)
                                         : yTitleBox(chart, l, id)});
    }
    for (const LabelBox& b : labelBoxes(chart, l)) texts.push_back({b.text, b.text, b.box});
    return texts;
}

QFont chartFont(double points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels does not depend on the resolution of the device, which a size in points
    // would; the fraction is cut off.
    font.setPixelSize(static_cast<int>(chartFontPixels(points)));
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
    // Reached only by a value that the switch does not name.
    return y;
}

// Linear on both axes, with y turned over because pixels count downwards. With the plot's left at
// 50, width 200 and x from 0 to 10, the value 2.5 gives pixel 100. Values outside the scale land
// outside the plot, and each scale's max must differ from its min.
QPointF ChartLayout::toPixel(AxisId yAxis, QPointF data) const {
    const AxisScale& ys = scaleOf(yAxis);
    return QPointF(plot.left() + (data.x() - x.min) / (x.max - x.min) * plot.width(),
                   plot.bottom() - (data.y() - ys.min) / (ys.max - ys.min) * plot.height());
}

// The inverse of toPixel: in that example pixel 100 gives 0 + 50 / 200 * 10 = 2.5. The plot from
// layoutChart is at least 10 pixels a side, so neither division is by zero.
QPointF ChartLayout::toData(AxisId yAxis, QPointF pixel) const {
    const AxisScale& ys = scaleOf(yAxis);
    return QPointF(x.min + (pixel.x() - plot.left()) / plot.width() * (x.max - x.min),
                   ys.min + (plot.bottom() - pixel.y()) / plot.height() * (ys.max - ys.min));
}

int32_t ChartLayout::regionOf(QPointF pixel) const {
    // The smaller areas are tested first, as the bounds normally enclose them; axis texts, ticks
    // and margins thus count as ChartArea.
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
        const QFont font = chartFont(chart.headerPoints(), header.IsBold());
        const double width = std::max(0.0, w - 2 * Margin);
        layout.headerLines = wrapped(QString::fromStdString(header.Text()), font, width, HeaderLines);
        // A visible header with an empty text still takes the height of one line.
        const double height =
            QFontMetricsF(font).lineSpacing() * double(std::max<qsizetype>(1, layout.headerLines.size()));
        layout.header = QRectF(Margin, Margin, width, height);
        top += height + 4;
    }
    // Returns before the axes are read: the scales and the show flags keep their defaults, so a
    // caller must test pie before using them.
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
    // The scales must be set before the sides are measured, since the annotation texts depend on
    // them.
    layout.x = ax.scale();
    layout.y = ay.scale();
    layout.y2 = ay2.scale();

    double bottom = h - Margin;
    double left = Margin;
    double right = w - Margin;
    if (layout.showX) {
        bottom -= TickLength + QFontMetricsF(chartFont(ax.FontSize())).height() + 2;
        if (ax.Title()->visible())
            bottom -=
                QFontMetricsF(chartFont(titlePoints(*ax.Title(), ax.FontSize()), ax.Title()->IsBold())).height() + 2;
    }
    if (layout.showY) {
        const QFont font = chartFont(ay.FontSize());
        top += QFontMetricsF(font).height() / 2;  // room for the top number
        if (ay.Title()->visible())
            left +=
                QFontMetricsF(chartFont(titlePoints(*ay.Title(), ay.FontSize()), ay.Title()->IsBold())).height() + 4;
        // The 3 + TickLength here and the 4 beside the title's height are the offsets that
        // axisLabels and yTitleBox use again.
        left += widestText(annotationTexts(ay, layout.y), font) + 3 + TickLength;
    }
    if (layout.showY2) {
        right -= widestText(annotationTexts(ay2, layout.y2), chartFont(ay2.FontSize())) + 3 + TickLength;
        if (ay2.Title()->visible())
            right -=
                QFontMetricsF(chartFont(titlePoints(*ay2.Title(), ay2.FontSize()), ay2.Title()->IsBold())).height() + 4;
    }
    if (layout.showX) {
        // The first and last numbers of X are centred on the plot's edges: keep them on the chart.
        const QStringList texts = annotationTexts(ax, layout.x);
        if (!texts.isEmpty()) {
            const QFontMetricsF metrics(chartFont(ax.FontSize()));
            left = std::max(left, Margin + metrics.horizontalAdvance(texts.front()) / 2);
            // With Y2 shown, its texts have already moved the right edge inwards. A last text 40
            // wide otherwise keeps the edge at least 26 pixels from the chart's side.
            if (!layout.showY2) right = std::min(right, w - Margin - metrics.horizontalAdvance(texts.back()) / 2);
        }
    }
    // On whole pixels, so that the frame, the grid and the hit test agree to the pixel.
    left = std::round(left);
    top = std::round(top);
    // The far edges are rounded before subtracting, so the size is whole too: left 40 and right
    // 393.6 give a width of 354. The minimum of 10 wins over the margins in a tiny chart.
    layout.plot = QRectF(left, top, std::max(10.0, std::round(right) - left), std::max(10.0, std::round(bottom) - top));
    // Titles longer than their room: X along the chart's width, centred below the plot as far as
    // the chart allows; Y and Y2 along the chart's height, centred on the plot.
    if (layout.showX && ax.Title()->visible()) {
        const ChartTitle& t = *ax.Title();
        layout.titles[0] = fitted(t, ax.FontSize(), w - 2 * Margin);
        const QFontMetricsF metrics(chartFont(titlePoints(t, ax.FontSize()), t.IsBold()));
        const double tw = metrics.horizontalAdvance(layout.titles[0]) + 2;
        // The upper limit is raised to the lower one because std::clamp requires them in order.
        // For w = 200 and tw = 100 the range is 5 to 95; a plot centred on 120 puts the title at
        // 70.
        const double x =
            std::clamp(layout.plot.center().x() - tw / 2, Margin - 1, std::max(Margin - 1, w - Margin + 1 - tw));
        // Repeats the offset of the X texts in axisLabels and adds their height, so the title
        // starts two pixels below them.
        const double y = std::floor(layout.plot.bottom()) + 0.5 + TickLength + 1 +
                         QFontMetricsF(chartFont(ax.FontSize())).height() + 2;
        layout.xTitle = QRectF(x, y, tw, metrics.height());
    }
    const double below = layout.header.isEmpty() ? Margin : layout.header.bottom() + 2;
    // A title centred on the plot may reach only as far as the nearer limit on both sides. With
    // the centre at 110, below at 40 and h = 200, the distances are 70 and 84, which gives a room
    // of 140.
    const double yRoom = 2 * std::min(layout.plot.center().y() - below, h - Margin - layout.plot.center().y());
    if (ay.Title()->visible()) layout.titles[1] = fitted(*ay.Title(), ay.FontSize(), yRoom);
    if (ay2.Title()->visible()) layout.titles[2] = fitted(*ay2.Title(), ay2.FontSize(), yRoom);
    return layout;
}

}  // namespace platform::chart
