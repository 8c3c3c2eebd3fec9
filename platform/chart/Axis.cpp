/*
 * Turns the settings of the X, Y and Y2 axes into the scale and texts the chart draws, and offers
 * those settings by name to automation callers. A setting held in an AxisValue is a fixed number
 * or empty; reading an empty one goes through the chart to Axis::currentValue and so to a freshly
 * computed scale. Axis::scale gathers the fixed numbers in settings(), which has fitStepToLabels
 * add the pixel measures, and hands them to computeScale with the data extent. The resulting scale
 * is then passed to annotations() for the texts. No computed scale is kept here, so a read follows
 * the settings of that moment.
 */
#include "platform/chart/Axis.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/chart/Chart.h"
#include "platform/chart/TimeFormat.h"

namespace platform::chart {

using namespace automation;

// --- AxisValue -------------------------------------------------------------------------------

double AxisValue::Value() const {
    // A fixed number wins without any computing. An automatic one is worked out by the owning axis
    // on each read, and without a chart it reads 0.
    if (fixed_) return *fixed_;
    if (Chart* c = chart()) return c->axis(axis_).currentValue(kind_);
    return 0;
}

void AxisValue::SetValue(double value) {
    // NaN and infinities stop here, so the range checks below compare ordinary numbers.
    if (!std::isfinite(value)) raiseInvalidArgument("Value", "a finite number");
    if (kind_ == AxisValueKind::NumSpacing || kind_ == AxisValueKind::TickSpacing ||
        kind_ == AxisValueKind::GridSpacing) {
        if (!(value > 0)) raiseInvalidArgument("Value", "a spacing above 0");
    }
    if (kind_ == AxisValueKind::Precision) {
        if (value < 0 || value > 15) raiseInvalidArgument("Value", "0 to 15 decimals");
        // Rounded before it is stored, so that the cast to int in Axis::settings loses nothing:
        // 2.7 is kept as 3.
        value = std::nearbyint(value);
    }
    // An automatic setting passes this test even when the number equals its current reading,
    // because going from automatic to fixed is itself a change.
    if (fixed_ && *fixed_ == value) return;
    fixed_ = value;
    changed();
}

void AxisValue::SetIsDefault(bool isDefault) {
    if (isDefault == IsDefault()) return;
    if (isDefault) {
        fixed_.reset();
        changed();
    } else {
        // fixed_ is empty at this point, so Value() gives the automatic reading and SetValue pins
        // it. From then on the setting no longer follows the data.
        SetValue(Value());
    }
}

// Takes the number of another setting at this moment, not a link to it: later changes to the other
// one do not follow. The source may be automatic or of a different kind; the target ends up fixed
// and applies the checks of its own kind.
void AxisValue::assignFrom(const Variant& value) {
    if (value.type() == VarType::Object) {
        auto other = std::dynamic_pointer_cast<AxisValue>(value.toObject());
        // An object of another class and a null object both give a null pointer from the cast and
        // are refused here.
        if (!other) raiseInvalidArgument("Value", "a number or an axis value");
        SetValue(other->Value());
        return;
    }
    SetValue(value.toDouble());
}

const MemberTable& AxisValue::memberTable() const {
    // Built on the first call and shared by all instances. A getter and a letter under the same
    // name form one property that can be read and assigned.
    static const MemberTable table("ValueObject", {
                                                      getter<&AxisValue::Value>("Value", dispids::Value),
                                                      letter<&AxisValue::SetValue>("Value"),
                                                      getter<&AxisValue::IsDefault>("IsDefault"),
                                                      letter<&AxisValue::SetIsDefault>("IsDefault"),
                                                  });
    return table;
}

// --- Value labels ----------------------------------------------------------------------------

const MemberTable& ValueLabel::memberTable() const {
    static const MemberTable table("ValueLabel", {
                                                     getter<&ValueLabel::Value>("Value"),
                                                     letter<&ValueLabel::SetValue>("Value"),
                                                     getter<&ValueLabel::Text>("Text"),
                                                     letter<&ValueLabel::SetText>("Text"),
                                                 });
    return table;
}

// The caller and the collection share the returned label, so editing it later changes what the
// axis shows. Labels stay in the order they were added, and two may have the same value.
std::shared_ptr<ValueLabel> ValueLabelCollection::Add(double value, std::string text) {
    if (!std::isfinite(value)) raiseInvalidArgument("ValueLabels.Add", "a finite value");
    if (labels_.size() >= 10000) raiseInvalidArgument("ValueLabels.Add", "at most 10000 labels");
    labels_.push_back(std::make_shared<ValueLabel>(context(), value, std::move(text)));
    changed();
    return labels_.back();
}

void ValueLabelCollection::RemoveAll() {
    // An empty collection reports no change.
    if (labels_.empty()) return;
    labels_.clear();
    changed();
}

std::shared_ptr<ValueLabel> ValueLabelCollection::Item(int32_t index) const {
    // Indexes count from 1, so 1 is labels_[0]; with no labels Count() is 0 and each index is
    // refused.
    if (index < 1 || index > Count()) raiseBadIndex("ValueLabels.Item", index);
    return labels_[static_cast<std::size_t>(index - 1)];
}

const MemberTable& ValueLabelCollection::memberTable() const {
    static const MemberTable table("ValueLabelCollection",
                                   {
                                       getter<&ValueLabelCollection::Item>("Item", dispids::Value),
                                       method<&ValueLabelCollection::Add>("Add"),
                                       method<&ValueLabelCollection::RemoveAll>("RemoveAll"),
                                       getter<&ValueLabelCollection::Count>("Count"),
                                   });
    return table;
}

// --- Grid ------------------------------------------------------------------------------------

AxisGrid::AxisGrid(std::shared_ptr<ChartContext> context, AxisId axis, bool showing)
    : ChartNode(context),
      showing_(showing),
      spacing_(std::make_shared<AxisValue>(context, axis, AxisValueKind::GridSpacing)) {}

void AxisGrid::SetPattern(int32_t pattern) {
    // Checked before the cast, so that numbers beyond DashDot do not become a LinePattern.
    if (pattern < 0 || pattern > static_cast<int32_t>(LinePattern::DashDot))
        raiseInvalidArgument("Pattern", "a line pattern from 0 to 6");
    assign(pattern_, static_cast<LinePattern>(pattern));
}

void AxisGrid::SetWidth(int32_t width) {
    if (width < 1 || width > 100) raiseInvalidArgument("Width", "a width from 1 to 100 pixels");
    assign(width_, width);
}

const MemberTable& AxisGrid::memberTable() const {
    static const MemberTable table("Grid", {
                                               getter<&AxisGrid::Color>("Color"),
                                               letter<&AxisGrid::SetColor>("Color"),
                                               getter<&AxisGrid::Pattern>("Pattern"),
                                               letter<&AxisGrid::SetPattern>("Pattern"),
                                               getter<&AxisGrid::Width>("Width"),
                                               letter<&AxisGrid::SetWidth>("Width"),
                                               getter<&AxisGrid::IsShowing>("IsShowing"),
                                               letter<&AxisGrid::SetIsShowing>("IsShowing"),
                                               getter<&AxisGrid::Spacing>("Spacing"),
                                               letter<&AxisGrid::LetSpacing>("Spacing"),
                                           });
    return table;
}

// --- Axis ------------------------------------------------------------------------------------

Axis::Axis(std::shared_ptr<ChartContext> context, AxisId id)
    : ChartNode(context),
      id_(id),
      title_(std::make_shared<ChartTitle>(context)),
      min_(std::make_shared<AxisValue>(context, id, AxisValueKind::Min)),
      max_(std::make_shared<AxisValue>(context, id, AxisValueKind::Max)),
      dataMin_(std::make_shared<AxisValue>(context, id, AxisValueKind::DataMin)),
      dataMax_(std::make_shared<AxisValue>(context, id, AxisValueKind::DataMax)),
      numSpacing_(std::make_shared<AxisValue>(context, id, AxisValueKind::NumSpacing)),
      tickSpacing_(std::make_shared<AxisValue>(context, id, AxisValueKind::TickSpacing)),
      precision_(std::make_shared<AxisValue>(context, id, AxisValueKind::Precision)),
      grid_(std::make_shared<AxisGrid>(context, id, id != AxisId::Y2)),
      valueLabels_(std::make_shared<ValueLabelCollection>(context)),
      showing_(id != AxisId::Y2) {}

// AxisCollection::Item upper-cases the requested name and compares it with these, so they must
// stay in upper case.
std::string Axis::name() const {
    switch (id_) {
    case AxisId::X: return "X";
    case AxisId::Y: return "Y";
    case AxisId::Y2: return "Y2";
    }
    return {};
}

void Axis::SetAnnotationMethod(int32_t method) {
    // The number is cast straight to Annotation, so the enumerators must keep the numbering given
    // in this message.
    if (method < 1 || method > 3) raiseInvalidArgument("AnnotationMethod", "1 values, 2 value labels or 3 time labels");
    assign(annotation_, static_cast<Annotation>(method));
}

Variant Axis::TimeBase() const { return Variant::fromDate(timeBase_); }

void Axis::SetTimeBase(const Variant& date) {
    // The date is held as a count of days, in which 36526 is 1 January 2000; the range is checked
    // before the old base is replaced.
    const double d = date.toDate();
    if (!IsInDateRange(d)) raiseInvalidArgument("TimeBase", "a date");
    assign(timeBase_, d);
}

void Axis::SetTimeUnit(int32_t unit) {
    if (unit < 1 || unit > 7) raiseInvalidArgument("TimeUnit", "a time unit from 1 (seconds) to 7 (years)");
    assign(timeUnit_, static_cast<chart::TimeUnit>(unit));
}

void Axis::SetFontSize(double points) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(points >= 1 && points <= 200)) raiseInvalidArgument("FontSize", "a size from 1 to 200 points");
    assign(fontSize_, points);
}

AxisSettings Axis::settings() const {
    AxisSettings s;
    // Reads fixed() and not Value(): Value() on an automatic setting would ask for the scale,
    // which calls this method again without end. An empty optional tells computeScale to work the
    // number out.
    s.dataMin = dataMin_->fixed();
    s.dataMax = dataMax_->fixed();
    s.min = min_->fixed();
    s.max = max_->fixed();
    s.numSpacing = numSpacing_->fixed();
    s.tickSpacing = tickSpacing_->fixed();
    s.gridSpacing = grid_->Spacing()->fixed();
    if (auto p = precision_->fixed()) s.decimals = static_cast<int>(*p);
    s.timeLabels = annotation_ == Annotation::TimeLabels;
    s.timeUnit = timeUnit_;
    Chart* c = chart();
    // With bars on the X axis its automatic ends stay where the data and its pad put them, instead
    // of moving out to a whole step.
    s.roundRange = !(id_ == AxisId::X && c && c->xHasBars());
    // Y and Y2 get 5% of the range beyond each automatic end; X does not.
    s.headroom = id_ != AxisId::X;
    // Value labels stand at their own values, so no step has to fit them; without these measures
    // fittingStep falls back to about five divisions.
    if (c && annotation_ != Annotation::ValueLabels) fitStepToLabels(*c, s);
    return s;
}

// Supplies the two things fittingStep needs: the axis length and a callback giving the pixels one
// label takes at a given step. With 400 pixels for 0 to 10, a step of 0.5 has 20 pixels and a step
// of 1 has 40; if a line is 12 pixels high, a vertical axis needs 30 and so gets step 1.
void Axis::fitStepToLabels(const Chart& c, AxisSettings& s) const {
    // The axis's length, about, from the chart's size less the room of the texts round the
    // plot; the same whenever the scale is asked for, drawn or read back.
    const QSize size = c.pixelSize();
    constexpr double margins = 2 * 6 + 8;
    // Width taken by an axis at the side, estimated from its font, title and visibility alone.
    // Measuring its real numbers would need its scale, and the axes would then depend on each
    // other's results. A 10 pixel font without a visible title takes 10 * 5 + 7 = 57.
    auto yRoom = [&](AxisId id) {
        const Axis& a = c.axis(id);
        if (!a.IsShowing()) return 0.0;
        return chartFontPixels(a.FontSize()) * 5 + (a.Title()->visible() ? chartLinePixels(a.FontSize()) : 0) + 7;
    };
    if (id_ == AxisId::X) {
        s.lengthPixels = size.width() - margins - yRoom(AxisId::Y) - yRoom(AxisId::Y2);
    } else {
        const Axis& x = c.axis(AxisId::X);
        double room = margins + chartLinePixels(fontSize_) / 2;
        if (c.header().visible()) room += chartLinePixels(c.headerPoints()) + 4;
        if (x.IsShowing())
            room += chartLinePixels(x.FontSize()) + 6 + (x.Title()->visible() ? chartLinePixels(x.FontSize()) : 0);
        s.lengthPixels = size.height() - room;
    }
    // Also catches a negative length, when the texts need more than the chart has. fittingStep
    // treats 0 as no measure, and labelPixels stays unset.
    if (s.lengthPixels < 20) {
        s.lengthPixels = 0;  // too small to measure: about five steps
        return;
    }
    // The callbacks below run inside computeScale, after this function has returned, so they
    // capture em, the line height and the decimals by value. A reference to a local or to s would
    // dangle.
    const double em = chartFontPixels(fontSize_);
    if (id_ != AxisId::X) {
        // Numbers one above the other: two and a half lines apart at least.
        s.labelPixels = [line = chartLinePixels(fontSize_)](double, double, double) { return line * 2.5; };
        return;
    }
    // Texts side by side: the widest of them and a gap.
    s.labelPixels = [this, em, fixedDecimals = s.decimals](double step, double lo, double hi) {
        // Over a thousand labels cannot fit, so the answer is a width larger than any real axis,
        // given without formatting them all.
        if ((hi - lo) / step > 1000) return 1e9;
        // With no fixed precision, a candidate is measured with the decimals it would be written
        // with: step 0.25 needs 2.
        const int decimals = fixedDecimals ? *fixedDecimals : decimalsFor(step);
        double widest = 0;
        // Each text is measured because widths differ along one axis: "-10" is wider than "5".
        forEachStep(lo, hi, step, [&](double v) {
            const std::string text = annotation_ == Annotation::TimeLabels
                                         ? formatTime(addTime(timeBase_, v, timeUnit_), timeFormat_)
                                         : formatNumber(v, decimals);
            widest = std::max(widest, estimatedTextPixels(text, em));
        });
        // At an em of 10 pixels "100" is estimated at 3 * 0.64 * 10 = 19.2, so with the gap a step
        // must span at least 34.2 pixels.
        return widest + em * 1.5;
    };
}

DataExtent Axis::dataRange() const {
    Chart* c = chart();
    // The qualifier is needed: a plain dataRange would find this member, not the free function.
    // There, fixed ends replace those of the data, and ends in the wrong order are swapped.
    return chart::dataRange(c ? c->extentOf(id_) : DataExtent{}, settings());
}

AxisScale Axis::scale() const {
    Chart* c = chart();
    DataExtent extent = c ? c->extentOf(id_) : DataExtent{};
    // Y2 with nothing of its own to show follows Y.
    if (id_ == AxisId::Y2 && c && extent.empty && !dataMin_->fixed() && !dataMax_->fixed()) {
        // Goes one level deep, since Y does not take this branch.
        const AxisScale y = c->axis(AxisId::Y).scale();
        AxisSettings s = settings();
        // An end fixed on Y2 itself wins over Y's. Both ends then count as fixed, so computeScale
        // adds no headroom and does no rounding a second time. Spacings and decimals still come
        // from Y2's own settings. If Y2 starts at 20 and Y ends at 12, the ends are swapped to 12
        // to 20.
        if (!s.min) s.min = y.min;
        if (!s.max) s.max = y.max;
        return computeScale(extent, s);
    }
    return computeScale(extent, settings());
}

double Axis::currentValue(AxisValueKind kind) const {
    switch (kind) {
    case AxisValueKind::DataMin: return dataRange().min;
    case AxisValueKind::DataMax: return dataRange().max;
    default: break;
    }
    const AxisScale s = scale();
    switch (kind) {
    case AxisValueKind::Min: return s.min;
    case AxisValueKind::Max: return s.max;
    case AxisValueKind::NumSpacing: return s.numSpacing;
    case AxisValueKind::TickSpacing: return s.tickSpacing;
    case AxisValueKind::GridSpacing: return s.gridSpacing;
    // A fixed precision is read back by AxisValue::Value as it was set, even where computeScale
    // raises the decimals drawn: precision 0 with step 0.25 is written with 2.
    case AxisValueKind::Precision: return s.decimals;
    default: return 0;
    }
}

std::vector<AxisAnnotation> Axis::annotations(const AxisScale& s) const {
    std::vector<AxisAnnotation> out;
    // Tolerance for rounding errors at the ends, in proportion to the range: 1e-8 for 0 to 10, so
    // a label that computes to just above 10 is kept.
    const double eps = (s.max - s.min) * 1e-9;
    switch (annotation_) {
    case Annotation::ValueLabels:
        // Labels outside the range are left out, and the rest keep the order of adding, not of
        // value. The numbering step plays no part here.
        for (const auto& label : valueLabels_->labels()) {
            if (label->Value() >= s.min - eps && label->Value() <= s.max + eps)
                out.push_back({label->Value(), label->Text()});
        }
        break;
    case Annotation::TimeLabels:
        // v counts time units from timeBase_, so with the default hours 3 is three hours after the
        // base.
        forEachStep(s.min, s.max, s.numSpacing, [&](double v) {
            out.push_back({v, formatTime(addTime(timeBase_, v, timeUnit_), timeFormat_)});
        });
        break;
    case Annotation::Values:
        // Uses the decimals of the scale, not precision_, so that neighbouring numbers stay
        // distinct where computeScale raised them.
        forEachStep(s.min, s.max, s.numSpacing, [&](double v) { out.push_back({v, formatNumber(v, s.decimals)}); });
        break;
    }
    return out;
}

const MemberTable& Axis::memberTable() const {
    // Letting Min, Max or a spacing stores into the existing AxisValue, so a reference a caller
    // holds to it stays current. Title, MajorGrid and ValueLabels have no letter: they are changed
    // through their own members.
    static const MemberTable table("Axis", {
                                               getter<&Axis::Title>("Title"),
                                               getter<&Axis::Min>("Min"),
                                               letter<&Axis::LetMin>("Min"),
                                               getter<&Axis::Max>("Max"),
                                               letter<&Axis::LetMax>("Max"),
                                               getter<&Axis::DataMin>("DataMin"),
                                               letter<&Axis::LetDataMin>("DataMin"),
                                               getter<&Axis::DataMax>("DataMax"),
                                               letter<&Axis::LetDataMax>("DataMax"),
                                               getter<&Axis::NumSpacing>("NumSpacing"),
                                               letter<&Axis::LetNumSpacing>("NumSpacing"),
                                               getter<&Axis::TickSpacing>("TickSpacing"),
                                               letter<&Axis::LetTickSpacing>("TickSpacing"),
                                               getter<&Axis::Precision>("Precision"),
                                               letter<&Axis::LetPrecision>("Precision"),
                                               getter<&Axis::MajorGrid>("MajorGrid"),
                                               getter<&Axis::AnnotationMethod>("AnnotationMethod"),
                                               letter<&Axis::SetAnnotationMethod>("AnnotationMethod"),
                                               getter<&Axis::ValueLabels>("ValueLabels"),
                                               getter<&Axis::TimeBase>("TimeBase"),
                                               letter<&Axis::SetTimeBase>("TimeBase"),
                                               getter<&Axis::TimeUnit>("TimeUnit"),
                                               letter<&Axis::SetTimeUnit>("TimeUnit"),
                                               getter<&Axis::TimeFormat>("TimeFormat"),
                                               letter<&Axis::SetTimeFormat>("TimeFormat"),
                                               getter<&Axis::FontSize>("FontSize"),
                                               letter<&Axis::SetFontSize>("FontSize"),
                                               getter<&Axis::IsShowing>("IsShowing"),
                                               letter<&Axis::SetIsShowing>("IsShowing"),
                                           });
    return table;
}

// --- Axes and the chart area -----------------------------------------------------------------

std::shared_ptr<Axis> AxisCollection::Item(const Variant& index) const {
    // A string is matched as a name even if it holds digits, so "1" finds no axis while the number
    // 1 gives X.
    if (index.type() == VarType::String) {
        std::string name = index.text();
        // The lambda takes unsigned char because toupper is undefined for negative values, which a
        // plain char can hold. The copy is changed, so the error below quotes the caller's own
        // spelling.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        for (const auto& axis : axes_) {
            if (axis->name() == name) return axis;
        }
        throw ComError(errors::SubscriptOutOfRange, "Chart.Axes", "Axes: no axis named \"" + index.text() + "\"");
    }
    const int32_t n = index.toLong();
    if (n < 1 || n > Count()) raiseBadIndex("Axes", n);
    return axes_[static_cast<std::size_t>(n - 1)];
}

const MemberTable& AxisCollection::memberTable() const {
    static const MemberTable table("AxisCollection", {
                                                         getter<&AxisCollection::Item>("Item", dispids::Value),
                                                         getter<&AxisCollection::Count>("Count"),
                                                     });
    return table;
}

ChartArea::ChartArea(std::shared_ptr<ChartContext> context) : ChartNode(context) {
    // The order matters twice: axis() and axisPtr() index this vector by the AxisId value, and
    // callers number the axes 1 to 3 in the same order.
    for (AxisId id : {AxisId::X, AxisId::Y, AxisId::Y2}) axes_.push_back(std::make_shared<Axis>(context, id));
    // Made after the loop because the collection gets its own copy of the vector. Both hold the
    // same Axis objects, but an axis added to axes_ later would not appear in it.
    collection_ = std::make_shared<AxisCollection>(context, axes_);
}

Variant ChartArea::Axes(std::optional<Variant> index) const {
    // An omitted index arrives either as no value at all or as a Variant marked missing; both mean
    // the whole collection.
    if (!index || index->isMissing()) return Variant(std::static_pointer_cast<Dispatch>(collection_));
    return Variant(std::static_pointer_cast<Dispatch>(collection_->Item(*index)));
}

const MemberTable& ChartArea::memberTable() const {
    static const MemberTable table("ChartArea", {
                                                    getter<&ChartArea::Axes>("Axes"),
                                                });
    return table;
}

}  // namespace platform::chart
