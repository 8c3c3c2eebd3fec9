#pragma once
// The look of one series: its line (colour, width, pattern), its point symbols (shape, colour,
// size) and its fill (colour, pattern) for bars, stacked bars, areas and pie slices. Until a fill
// colour is set, the fill follows the line colour.
#include <memory>
#include <optional>
#include <vector>

#include "platform/chart/ChartData.h"
#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart {

// The colour and symbol a series has until styled: a palette by series number.
OleColor defaultSeriesColor(int series);
SymbolShape defaultSeriesSymbol(int series);

class LineStyle : public ChartNode {
public:
    LineStyle(std::shared_ptr<ChartContext> context, OleColor color) : ChartNode(std::move(context)), color_(color) {}

    int32_t Color() const { return color_; }
    void SetColor(int32_t color) { assign(color_, storedColor(color)); }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width);
    int32_t Pattern() const { return static_cast<int32_t>(pattern_); }
    void SetPattern(int32_t pattern);

    LinePattern pattern() const { return pattern_; }

    const automation::MemberTable& memberTable() const override;

private:
    OleColor color_;
    int32_t width_ = 1;
    LinePattern pattern_ = LinePattern::Solid;
};

class SymbolStyle : public ChartNode {
public:
    SymbolStyle(std::shared_ptr<ChartContext> context, OleColor color, SymbolShape shape)
        : ChartNode(std::move(context)), color_(color), shape_(shape) {}

    int32_t Shape() const { return static_cast<int32_t>(shape_); }
    void SetShape(int32_t shape);
    int32_t Color() const { return color_; }
    void SetColor(int32_t color) { assign(color_, storedColor(color)); }
    int32_t Size() const { return size_; }
    void SetSize(int32_t size);

    SymbolShape shape() const { return shape_; }

    const automation::MemberTable& memberTable() const override;

private:
    OleColor color_;
    SymbolShape shape_;
    int32_t size_ = 5;
};

class FillStyle : public ChartNode {
public:
    FillStyle(std::shared_ptr<ChartContext> context, const LineStyle& line)
        : ChartNode(std::move(context)), line_(&line) {}

    int32_t Color() const { return color_ ? *color_ : line_->Color(); }
    void SetColor(int32_t color);
    int32_t Pattern() const { return static_cast<int32_t>(pattern_); }
    void SetPattern(int32_t pattern);

    FillPattern pattern() const { return pattern_; }

    const automation::MemberTable& memberTable() const override;

private:
    const LineStyle* line_;  // the series' line, owned by the same style
    std::optional<OleColor> color_;
    FillPattern pattern_ = FillPattern::Solid;
};

class ChartStyle : public ChartNode {
public:
    ChartStyle(std::shared_ptr<ChartContext> context, int series);

    std::shared_ptr<LineStyle> Line() const { return line_; }
    std::shared_ptr<SymbolStyle> Symbol() const { return symbol_; }
    std::shared_ptr<FillStyle> Fill() const { return fill_; }

    const automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<LineStyle> line_;
    std::shared_ptr<SymbolStyle> symbol_;
    std::shared_ptr<FillStyle> fill_;
};

// The styles of a group by series number (from 1). A style exists for any series number up to
// the limit, whether or not the series exists yet, and keeps its settings when series come and go.
class StyleCollection : public ChartNode {
public:
    explicit StyleCollection(std::shared_ptr<ChartContext> context) : ChartNode(std::move(context)) {}

    std::shared_ptr<ChartStyle> Item(int32_t series) const;
    int32_t Count() const;  // the group's series count

    // The style of a series for drawing (default look when never styled).
    const ChartStyle& style(int series) const { return *Item(series); }

    void setData(std::shared_ptr<const ChartData> data) { data_ = std::move(data); }

    const automation::MemberTable& memberTable() const override;

private:
    mutable std::vector<std::shared_ptr<ChartStyle>> styles_;
    std::shared_ptr<const ChartData> data_;
};

}  // namespace platform::chart
