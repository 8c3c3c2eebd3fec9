#pragma once
// The axes X, Y and Y2 of the chart area: title, ranges (each end fixed or automatic), the
// annotation by numbers, value labels or time labels, spacings, decimals, grid and font size.
// Group 1 is drawn against X and Y, group 2 against X and Y2.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chart/AxisScale.h"
#include "platform/chart/ChartNode.h"
#include "platform/chart/ChartParts.h"

namespace platform::chart {

enum class AxisValueKind { Min, Max, DataMin, DataMax, NumSpacing, TickSpacing, GridSpacing, Precision };

// One setting that is either fixed (a value) or automatic (IsDefault); reading an automatic
// setting gives the value the chart uses now. Letting Value fixes it; letting IsDefault False
// fixes it at its current value.
class AxisValue : public ChartNode {
public:
    AxisValue(std::shared_ptr<ChartContext> context, AxisId axis, AxisValueKind kind)
        : ChartNode(std::move(context)), axis_(axis), kind_(kind) {}

    double Value() const;
    void SetValue(double value);
    bool IsDefault() const { return !fixed_.has_value(); }
    void SetIsDefault(bool isDefault);

    std::optional<double> fixed() const { return fixed_; }
    // A let with a number, or with another setting (whose value it takes).
    void assignFrom(const automation::Variant& value);

    const automation::MemberTable& memberTable() const override;

private:
    AxisId axis_;
    AxisValueKind kind_;
    std::optional<double> fixed_;
};

class ValueLabel : public ChartNode {
public:
    ValueLabel(std::shared_ptr<ChartContext> context, double value, std::string text)
        : ChartNode(std::move(context)), value_(value), text_(std::move(text)) {}

    double Value() const { return value_; }
    void SetValue(double value) { assign(value_, value); }
    std::string Text() const { return text_; }
    void SetText(std::string text) { assign(text_, text); }

    const automation::MemberTable& memberTable() const override;

private:
    double value_;
    std::string text_;
};

class ValueLabelCollection : public ChartNode {
public:
    explicit ValueLabelCollection(std::shared_ptr<ChartContext> context) : ChartNode(std::move(context)) {}

    std::shared_ptr<ValueLabel> Add(double value, std::string text);
    void RemoveAll();
    int32_t Count() const { return static_cast<int32_t>(labels_.size()); }
    std::shared_ptr<ValueLabel> Item(int32_t index) const;  // from 1

    const std::vector<std::shared_ptr<ValueLabel>>& labels() const { return labels_; }

    const automation::MemberTable& memberTable() const override;

private:
    std::vector<std::shared_ptr<ValueLabel>> labels_;
};

class AxisGrid : public ChartNode {
public:
    AxisGrid(std::shared_ptr<ChartContext> context, AxisId axis, bool showing);

    int32_t Color() const { return color_; }
    void SetColor(int32_t color) { assign(color_, storedColor(color)); }
    int32_t Pattern() const { return static_cast<int32_t>(pattern_); }
    void SetPattern(int32_t pattern);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width);
    bool IsShowing() const { return showing_; }
    void SetIsShowing(bool showing) { assign(showing_, showing); }
    std::shared_ptr<AxisValue> Spacing() const { return spacing_; }
    void LetSpacing(const automation::Variant& value) { spacing_->assignFrom(value); }

    LinePattern pattern() const { return pattern_; }

    const automation::MemberTable& memberTable() const override;

private:
    OleColor color_ = rgb(190, 190, 190);
    LinePattern pattern_ = LinePattern::Solid;
    int32_t width_ = 1;
    bool showing_;
    std::shared_ptr<AxisValue> spacing_;
};

struct AxisAnnotation {
    double value;
    std::string text;
};

class Axis : public ChartNode {
public:
    Axis(std::shared_ptr<ChartContext> context, AxisId id);

    AxisId id() const { return id_; }
    std::string name() const;

    std::shared_ptr<ChartTitle> Title() const { return title_; }
    std::shared_ptr<AxisValue> Min() const { return min_; }
    void LetMin(const automation::Variant& v) { min_->assignFrom(v); }
    std::shared_ptr<AxisValue> Max() const { return max_; }
    void LetMax(const automation::Variant& v) { max_->assignFrom(v); }
    std::shared_ptr<AxisValue> DataMin() const { return dataMin_; }
    void LetDataMin(const automation::Variant& v) { dataMin_->assignFrom(v); }
    std::shared_ptr<AxisValue> DataMax() const { return dataMax_; }
    void LetDataMax(const automation::Variant& v) { dataMax_->assignFrom(v); }
    std::shared_ptr<AxisValue> NumSpacing() const { return numSpacing_; }
    void LetNumSpacing(const automation::Variant& v) { numSpacing_->assignFrom(v); }
    std::shared_ptr<AxisValue> TickSpacing() const { return tickSpacing_; }
    void LetTickSpacing(const automation::Variant& v) { tickSpacing_->assignFrom(v); }
    std::shared_ptr<AxisValue> Precision() const { return precision_; }
    void LetPrecision(const automation::Variant& v) { precision_->assignFrom(v); }
    std::shared_ptr<AxisGrid> MajorGrid() const { return grid_; }

    int32_t AnnotationMethod() const { return static_cast<int32_t>(annotation_); }
    void SetAnnotationMethod(int32_t method);
    std::shared_ptr<ValueLabelCollection> ValueLabels() const { return valueLabels_; }
    automation::Variant TimeBase() const;  // a Date
    void SetTimeBase(const automation::Variant& date);
    int32_t TimeUnit() const { return static_cast<int32_t>(timeUnit_); }
    void SetTimeUnit(int32_t unit);
    std::string TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(std::string format) { assign(timeFormat_, format); }
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);
    bool IsShowing() const { return showing_; }
    void SetIsShowing(bool showing) { assign(showing_, showing); }

    // What the chart draws: the scale now, and the annotation texts along it.
    AxisScale scale() const;
    DataExtent dataRange() const;
    std::vector<AxisAnnotation> annotations(const AxisScale& scale) const;
    Annotation annotation() const { return annotation_; }
    double timeBase() const { return timeBase_; }
    chart::TimeUnit timeUnit() const { return timeUnit_; }

    // The automatic (or fixed) value of one of its settings, as read back.
    double currentValue(AxisValueKind kind) const;

    const automation::MemberTable& memberTable() const override;

private:
    AxisSettings settings() const;
    void fitStepToLabels(const Chart& chart, AxisSettings& settings) const;

    AxisId id_;
    std::shared_ptr<ChartTitle> title_;
    std::shared_ptr<AxisValue> min_, max_, dataMin_, dataMax_, numSpacing_, tickSpacing_, precision_;
    std::shared_ptr<AxisGrid> grid_;
    std::shared_ptr<ValueLabelCollection> valueLabels_;
    Annotation annotation_ = Annotation::Values;
    double timeBase_ = 36526.0;  // 1 January 2000
    chart::TimeUnit timeUnit_ = chart::TimeUnit::Hours;
    std::string timeFormat_ = "%#I %p";
    double fontSize_ = 8;
    bool showing_;
};

// The axes by name ("X", "Y", "Y2", any letter case) or by number (1 to 3).
class AxisCollection : public ChartNode {
public:
    AxisCollection(std::shared_ptr<ChartContext> context, std::vector<std::shared_ptr<Axis>> axes)
        : ChartNode(std::move(context)), axes_(std::move(axes)) {}

    std::shared_ptr<Axis> Item(const automation::Variant& index) const;
    int32_t Count() const { return static_cast<int32_t>(axes_.size()); }

    const automation::MemberTable& memberTable() const override;

private:
    std::vector<std::shared_ptr<Axis>> axes_;
};

class ChartArea : public ChartNode {
public:
    explicit ChartArea(std::shared_ptr<ChartContext> context);

    // Axes() is the collection; Axes("X") the axis.
    automation::Variant Axes(std::optional<automation::Variant> index) const;

    Axis& axis(AxisId id) const { return *axes_[static_cast<std::size_t>(id)]; }
    std::shared_ptr<Axis> axisPtr(AxisId id) const { return axes_[static_cast<std::size_t>(id)]; }

    const automation::MemberTable& memberTable() const override;

private:
    std::vector<std::shared_ptr<Axis>> axes_;
    std::shared_ptr<AxisCollection> collection_;
};

}  // namespace platform::chart
