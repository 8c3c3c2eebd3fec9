/*
 * Supplies the steps that the result classes and their charts have in common. Chart helpers
 * configure axes, groups and line styles on a chart that boundChart has checked, and series data
 * passes to the chart as Single arrays. Points without a value hold kHole, which setUpGroup
 * registers with the chart as its hole value and which unit conversion puts back afterwards.
 * Strategy inputs are reached by class name through automation calls, with error 91 for a missing
 * object.
 */
#include "model/results/ResultSupport.h"

#include <cmath>

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/Format.h"

namespace kv3dom::results {

using namespace platform::automation;
namespace chart = platform::chart;

ChartPtr chartOf(const DispatchPtr& object) {
    if (!object) return nullptr;  // Set ... = Nothing: no chart
    auto chart = std::dynamic_pointer_cast<chart::Chart>(object);
    if (!chart) throw ComError(errors::TypeMismatch, "", "Type mismatch");
    return chart;
}

chart::Chart& boundChart(const ChartPtr& chart) {
    if (!chart) throw ComError(91, "", "Object variable or With block variable not set");
    return *chart;
}

Variant singleVector(const std::vector<float>& values) {
    SafeArray a(VarType::Single, {{0, static_cast<int32_t>(values.size()) - 1}});
    std::copy(values.begin(), values.end(), a.data<float>());
    return Variant(std::move(a));
}

// The result counts from 0 whatever the source's lower bound, so an array with bounds 1 to 3 fills
// elements 0 to 2. Arrays of more than one dimension also give an empty list.
std::vector<float> singlesOf(const Variant& values) {
    std::vector<float> out;
    if (!values.isArray() || values.array().dims() != 1) return out;
    const SafeArray& a = values.array();
    for (int32_t i = a.lowerBound(); i <= a.upperBound(); ++i) out.push_back(a.get({i}).toSingle());
    return out;
}

void fillHoles(tArray& series, int32_t n) {
    series.iNumElements = n;
    series.iLowerBound = 0;
    series.iUpperBound = n - 1;
    // The max keeps a negative n from turning into a huge unsigned size. With n = 0 the vector is
    // empty and the bounds are 0 and -1.
    series.xSingle.assign(static_cast<std::size_t>(std::max(n, 0)), kHole);
}

bool ConvertSeriesKeepingHoles(tProperty& property, tArray& series, int32_t iNewUnit) {
    // Hole positions are noted before converting, because a converted -9999 would no longer equal
    // kHole; from psi to kPa it would become about -68941. The exact comparison works since holes
    // are written from this same constant.
    std::vector<std::size_t> holes;
    for (std::size_t i = 0; i < series.xSingle.size(); ++i)
        if (series.xSingle[i] == kHole) holes.push_back(i);
    if (!ConvertPropValueArray(property, series, iNewUnit)) return false;
    for (std::size_t i : holes) series.xSingle[i] = kHole;
    return true;
}

// When it returns false, result is untouched, so callers can pass their stored setting directly.
// Any number other than 0 and -2 counts as true, including the automation True of -1.
bool givenBoolean(const std::optional<Variant>& value, bool& result) {
    if (!value || value->isMissing() || value->toDouble() == -2) return false;
    result = value->toDouble() != 0;
    return true;
}

bool givenHour(std::optional<int32_t> value, int32_t& result) {
    if (!value || *value == -1) return false;
    result = *value;
    return true;
}

void applyHourAxisMode(chart::Axis& axis, bool bElapsedTime, int32_t iConstructionTime) {
    if (bElapsedTime) {
        axis.SetAnnotationMethod(static_cast<int32_t>(chart::Annotation::Values));
        axis.Title()->SetText(kElapsedTitle);
        return;
    }
    axis.ValueLabels()->RemoveAll();
    axis.SetAnnotationMethod(static_cast<int32_t>(chart::Annotation::TimeLabels));
    axis.Title()->SetText("Time Of Day");
    // 1 January 2000 00:00 plus the construction hour.
    axis.SetTimeBase(Variant::fromDate(36526.0 + iConstructionTime / 24.0));
    axis.SetTimeUnit(static_cast<int32_t>(chart::TimeUnit::Hours));
    axis.SetTimeFormat("%#I %p");
}

std::string clockText(int32_t hoursAfterMidnight) {
    // The second modulo brings negative hours into 0 to 23: -3 becomes 21 and reads 9 PM, while 27
    // becomes 3 and reads 3 AM.
    const int32_t hour = ((hoursAfterMidnight % 24) + 24) % 24;
    return FormatDate(hour / 24.0, "h AM/PM");
}

void setUpGroup(chart::ChartGroup& group, chart::ChartType type, chart::DataLayout layout, int32_t series) {
    group.SetChartType(static_cast<int32_t>(type));
    group.Data()->SetLayout(static_cast<int32_t>(layout));
    group.Data()->SetHoleValue(kHole);
    group.Data()->SetNumSeries(series);
}

// Copies the values Y has at this moment; a later change of Y needs another call.
void matchY2ToY(chart::Chart& c) {
    const chart::Axis& y = c.axis(chart::AxisId::Y);
    chart::Axis& y2 = c.axis(chart::AxisId::Y2);
    y2.Min()->SetValue(y.Min()->Value());
    y2.Max()->SetValue(y.Max()->Value());
}

// Resets the annotation, spacing and precision that the hourly axis setup fixes. Title, minimum
// and maximum stay as they are.
void automaticNumberAxis(chart::Axis& axis) {
    axis.SetAnnotationMethod(static_cast<int32_t>(chart::Annotation::Values));
    axis.ValueLabels()->RemoveAll();
    axis.NumSpacing()->SetIsDefault(true);
    axis.TickSpacing()->SetIsDefault(true);
    axis.Precision()->SetIsDefault(true);
    axis.MajorGrid()->Spacing()->SetIsDefault(true);
}

void gridLines(chart::Axis& axis, int32_t color, chart::LinePattern pattern) {
    axis.MajorGrid()->SetColor(color);
    axis.MajorGrid()->SetPattern(static_cast<int32_t>(pattern));
}

// Always removes the symbols, so a series that needs markers must have them set after this call.
void styleLine(chart::ChartGroup& group, int32_t series, int32_t color, int32_t width, int32_t pattern) {
    const auto style = group.styles().Item(series);
    style->Line()->SetColor(color);
    style->Line()->SetWidth(width);
    style->Line()->SetPattern(pattern);
    style->Symbol()->SetShape(static_cast<int32_t>(chart::SymbolShape::None));
}

DispatchPtr inputObject(const DispatchPtr& strategy, const std::string& className) {
    if (!strategy) throw ComError(91, "", "Object variable or With block variable not set");
    DispatchPtr object = strategy->invoke(className, CallKind::PropertyGet).toObject();
    if (!object) throw ComError(91, "", "Object variable or With block variable not set");
    return object;
}

Variant inputValue(const DispatchPtr& strategy, const std::string& className, int32_t id) {
    return inputObject(strategy, className)->invoke("GetPropValue", CallKind::Method, {Arg(id)});
}

tProperty inputRecord(const DispatchPtr& strategy, const std::string& className, int32_t id) {
    return inputObject(strategy, className)->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
}

std::string unitText(int32_t unit) {
    const auto& definitions = sharedState().definitions;
    // Unit ids start at 1 but the table at 0, so unit 16 reads entry 15.
    return definitions ? definitions->sUnitText(unit - 1) : std::string();
}

}  // namespace kv3dom::results

namespace kv3dom::results {

namespace {

bool isNumberKind(VarType t) {
    return t == VarType::Integer || t == VarType::Long || t == VarType::Single || t == VarType::Double ||
           t == VarType::Byte;
}

}  // namespace

// Without bConvertValue only the unit changes and the number stays. An array is converted only if
// arrays is set as well.
void SetUnitWithoutEvent(tProperty& property, tArray& values, int32_t iNewUnit, bool bConvertValue, bool arrays) {
    if (bConvertValue) {
        float converted = 0;
        if (!property.bIsArray && property.iDataType == DataTypeString && isNumberKind(property.vValue.type())) {
            // A text property that holds a number as a number (the CRCP summaries) converts like
            // its text would; it stays a number.
            if (!TryConvertUnit(property.iUnit, iNewUnit, property.vValue, converted)) return;
            property.vValue = Variant(converted);
        } else if (!property.bIsArray) ConvertPropValue(property, iNewUnit);
        else if (arrays) ConvertSeriesKeepingHoles(property, values, iNewUnit);
    }
    // Comes last because the conversions above need the old unit as their source.
    property.iUnit = iNewUnit;
}

}  // namespace kv3dom::results
