/*
 * Holds the looks of the data series: line, symbol and fill styles, the defaults they start with,
 * and the collection that hands them out by series number. A style is created when it is first
 * asked for, takes its colour and symbol from the series number, and is kept from then on. The
 * setters check their range before storing and report real changes to the chart through the shared
 * context. The renderer reads the same objects that callers change by name.
 */
#include "platform/chart/ChartStyle.h"

namespace platform::chart {

using namespace automation;

// Series count from 1 and the eight colours repeat, so series 1 and 9 are both blue. A number
// below 1 would index before the array; StyleCollection::Item refuses those.
OleColor defaultSeriesColor(int series) {
    static constexpr OleColor palette[] = {
        rgb(0, 0, 255),   rgb(255, 0, 0),   rgb(0, 160, 0),  rgb(255, 160, 0),
        rgb(160, 0, 160), rgb(0, 160, 160), rgb(128, 64, 0), rgb(96, 96, 96),
    };
    return palette[(series - 1) % 8];
}

// Repeats after eight like the colours, so series 9 starts out looking just like series 1. The two
// plain line shapes are never given by default.
SymbolShape defaultSeriesSymbol(int series) {
    static constexpr SymbolShape shapes[] = {SymbolShape::Dot,     SymbolShape::Box,   SymbolShape::Triangle,
                                             SymbolShape::Diamond, SymbolShape::Star,  SymbolShape::Cross,
                                             SymbolShape::Circle,  SymbolShape::Square};
    return shapes[(series - 1) % 8];
}

void LineStyle::SetWidth(int32_t width) {
    if (width < 0 || width > 100) raiseInvalidArgument("Line.Width", "a width from 0 to 100 pixels");
    assign(width_, width);
}

void LineStyle::SetPattern(int32_t pattern) {
    // The number is checked before the cast, so pattern_ cannot take a value outside the
    // enumeration from here.
    if (pattern < 0 || pattern > static_cast<int32_t>(LinePattern::DashDot))
        raiseInvalidArgument("Line.Pattern", "a line pattern from 0 to 6");
    assign(pattern_, static_cast<LinePattern>(pattern));
}

const MemberTable& LineStyle::memberTable() const {
    static const MemberTable table("LineStyle", {
                                                    getter<&LineStyle::Color>("Color"),
                                                    letter<&LineStyle::SetColor>("Color"),
                                                    getter<&LineStyle::Width>("Width"),
                                                    letter<&LineStyle::SetWidth>("Width"),
                                                    getter<&LineStyle::Pattern>("Pattern"),
                                                    letter<&LineStyle::SetPattern>("Pattern"),
                                                });
    return table;
}

void SymbolStyle::SetShape(int32_t shape) {
    // Symbol shapes start at 1, unlike line patterns, so 0 is refused here.
    if (shape < 1 || shape > static_cast<int32_t>(SymbolShape::Square))
        raiseInvalidArgument("Symbol.Shape", "a symbol shape from 1 (none) to 11");
    assign(shape_, static_cast<SymbolShape>(shape));
}

void SymbolStyle::SetSize(int32_t size) {
    if (size < 0 || size > 100) raiseInvalidArgument("Symbol.Size", "a size from 0 to 100 pixels");
    assign(size_, size);
}

const MemberTable& SymbolStyle::memberTable() const {
    static const MemberTable table("SymbolStyle", {
                                                      getter<&SymbolStyle::Shape>("Shape"),
                                                      letter<&SymbolStyle::SetShape>("Shape"),
                                                      getter<&SymbolStyle::Color>("Color"),
                                                      letter<&SymbolStyle::SetColor>("Color"),
                                                      getter<&SymbolStyle::Size>("Size"),
                                                      letter<&SymbolStyle::SetSize>("Size"),
                                                  });
    return table;
}

// color_ can be empty, which is why assign() is not used. The first colour set counts as a change
// whatever it is; after that only a different one does.
void FillStyle::SetColor(int32_t color) {
    const OleColor c = storedColor(color);
    if (color_ && *color_ == c) return;
    color_ = c;
    changed();
}

void FillStyle::SetPattern(int32_t pattern) {
    if (pattern < 1 || pattern > static_cast<int32_t>(FillPattern::CrossHatch))
        raiseInvalidArgument("Fill.Pattern", "a fill pattern from 1 (none) to 9");
    assign(pattern_, static_cast<FillPattern>(pattern));
}

const MemberTable& FillStyle::memberTable() const {
    static const MemberTable table("FillStyle", {
                                                    getter<&FillStyle::Color>("Color"),
                                                    letter<&FillStyle::SetColor>("Color"),
                                                    getter<&FillStyle::Pattern>("Pattern"),
                                                    letter<&FillStyle::SetPattern>("Pattern"),
                                                });
    return table;
}

// The fill is built from *line_, so line_ must be declared before fill_ in the class: members are
// initialized in declaration order. The context is copied each time because every part needs it.
ChartStyle::ChartStyle(std::shared_ptr<ChartContext> context, int series)
    : ChartNode(context),
      line_(std::make_shared<LineStyle>(context, defaultSeriesColor(series))),
      symbol_(std::make_shared<SymbolStyle>(context, defaultSeriesColor(series), defaultSeriesSymbol(series))),
      fill_(std::make_shared<FillStyle>(context, *line_)) {}

const MemberTable& ChartStyle::memberTable() const {
    // There are getters only, so callers by name can alter the three parts but not swap them for
    // others.
    static const MemberTable table("ChartStyle", {
                                                     getter<&ChartStyle::Line>("Line"),
                                                     getter<&ChartStyle::Symbol>("Symbol"),
                                                     getter<&ChartStyle::Fill>("Fill"),
                                                 });
    return table;
}

// Fills the list up to the number asked for: Item(3) on an empty collection creates styles 1, 2
// and 3, each with the defaults of its own number. Later calls return the same objects, so
// settings persist. The limit is MaxSeries, not Count(), so a series can be styled before it has
// data. Creating defaults reports no change.
std::shared_ptr<ChartStyle> StyleCollection::Item(int32_t series) const {
    if (series < 1 || series > MaxSeries) raiseBadIndex("Styles", series);
    while (styles_.size() < static_cast<std::size_t>(series))
        styles_.push_back(std::make_shared<ChartStyle>(context(), static_cast<int>(styles_.size()) + 1));
    return styles_[static_cast<std::size_t>(series - 1)];
}

// Counts the series in the data, not the styles created so far, and gives 0 when no data is
// attached.
int32_t StyleCollection::Count() const { return data_ ? data_->NumSeries() : 0; }

const MemberTable& StyleCollection::memberTable() const {
    static const MemberTable table("StyleCollection", {
                                                          getter<&StyleCollection::Item>("Item", dispids::Value),
                                                          getter<&StyleCollection::Count>("Count"),
                                                      });
    return table;
}

}  // namespace platform::chart
