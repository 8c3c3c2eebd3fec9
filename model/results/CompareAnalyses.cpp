// The result comparison of early-age JPCP strategies: the series of every selected strategy
// (strength, critical stress, their difference or their ratio), in the base strategy's unit,
// on one chart over the 73 hours after construction began.
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsComparison.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

// Values of compStrategyType that have a comparison of their own; another type adds no series.
constexpr int32_t kTypeEACRCP = 1;
constexpr int32_t kTypeEAJPCP = 3;
constexpr int32_t kStatusAnalyzed = 4;

// The numbers are also 1-based positions in the definition list that supplies the chart header, so
// they must keep its order.
enum AnalysisKind : int32_t { kStrength = 1, kStress = 2, kDifference = 3, kRatio = 4 };

// Points start at hour 0, so 73 of them end at hour 72.
constexpr int32_t kLastHour = kEarlyAgePoints - 1;
constexpr int32_t kLabelStep = 6;
// In percent: the ratio at which the stress equals the strength.
constexpr double kFullRatio = 100;

// A null result raises error 91 here, so callers can use the strategy without a check.
DispatchPtr strategyOf(const DispatchPtr& strategies, const std::string& key) {
    const DispatchPtr s = strategies->invoke("Item", CallKind::PropertyGet, {Arg(key)}).toObject();
    if (!s) throw ComError(91, "", "Object variable or With block variable not set");
    return s;
}

std::vector<float> hours() {
    std::vector<float> h(kEarlyAgePoints);
    for (int32_t i = 0; i < kEarlyAgePoints; ++i) h[static_cast<std::size_t>(i)] = static_cast<float>(i);
    return h;
}

// Strength minus stress, and stress over strength in percent (no stress over no strength is 0).
// An hour without a value in either series, or with a stress over no strength, has none.
float difference(float strength, float stress) {
    // The hole marker is an ordinary number, so it is tested before the arithmetic; otherwise it
    // would come out as a believable value.
    if (strength == kHole || stress == kHole) return kHole;
    return strength - stress;
}
float ratio(float strength, float stress) {
    if (strength == kHole || stress == kHole) return kHole;
    // Tested before the division, which would otherwise give infinity or NaN.
    if (strength == 0) return stress == 0 ? 0.0f : kHole;
    // A stress of 300 against a strength of 400 gives 75.
    return stress / strength * 100.0f;
}

// Applies the rule hour by hour. Both series must have the same length, because the loop indexes
// stress with the length of strength.
std::vector<float> combine(const std::vector<float>& strength, const std::vector<float>& stress,
                           float (*rule)(float, float)) {
    if (strength.size() != stress.size())
        throw ComError(errors::SubscriptOutOfRange, "", "The strength and stress series differ in length");
    std::vector<float> out(strength.size());
    for (std::size_t h = 0; h < out.size(); ++h) out[h] = rule(strength[h], stress[h]);
    return out;
}

// The values together with the record that tells their unit. Both are copies, so they can be
// changed without touching the analysis they came from.
struct StrategyResult {
    tProperty record;
    tArray values;
};

StrategyResult resultOf(const DispatchPtr& analysis, int32_t id) {
    return {analysis->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>(),
            analysis->invoke("GetArrayUDT", CallKind::Method, {Arg(id)}).recordAs<tArray>()};
}

}  // namespace

// --- clsComparison.CompareAnalyses ---------------------------------------------------------

bool clsComparison::CompareAnalyses(const DispatchPtr& ao_Strategies) {
    // Whatever fails inside is logged and turned into false. The status is set last, so a failed
    // comparison does not become analyzed, though series added before the failure remain.
    try {
        // No base strategy chosen yet is not an error, so nothing is logged.
        const std::string baseKey = Variant(propertyAt(compBaseStrategyKey).vValue).toString();
        if (baseKey.empty()) return false;
        if (!ao_Strategies) throw ComError(91, "", "Object variable or With block variable not set");
        const tArray selected = arrayAt(compSelectedStrategies);
        const DispatchPtr base = strategyOf(ao_Strategies, baseKey);
        const int32_t type = Variant(propertyAt(compStrategyType).vValue).toLong();
        // Checks a comparison object on first use; the plain calls through the same pointer
        // further down rely on it.
        const auto needed = [](const auto& object) -> auto& {
            if (!object) throw ComError(91, "", "Object variable or With block variable not set");
            return *object;
        };
        // The reset comes before the loop, or the series of the previous comparison would stay in
        // front of the new ones.
        if (type == kTypeEAJPCP) {
            needed(eajpcp_).InitChart();
            eajpcp_->ResetSeries();
        } else if (type == kTypeEACRCP) {
            needed(eacrcp_).InitChart();
            eacrcp_->ResetSeries();
        }
        // The order of the selection becomes the order of the series, and with it their colors. A
        // count larger than the list makes at() throw.
        for (int32_t i = 0; i < selected.iNumElements; ++i) {
            const DispatchPtr strategy = strategyOf(ao_Strategies, selected.sString.at(static_cast<std::size_t>(i)));
            // For JPCP strategies this only collects the series; PlotAll draws them.
            if (type == kTypeEAJPCP) eajpcp_->AddStrategyResults(base, strategy);
            else if (type == kTypeEACRCP) eacrcp_->AddStrategyResults(base, strategy);
        }
        SetPropValue(compStatus, Variant(kStatusAnalyzed));
        return true;
    } catch (...) {
        logEvent(currentError(), "clsComparison.CompareAnalyses", "", -1);
        return false;
    }
}

// --- clsComparisonEAJPCP -------------------------------------------------------------------

int32_t clsComparisonEAJPCP::iAnalysis() const { return Variant(propertyAt(jpcpCompAnalysis).vValue).toLong(); }

void clsComparisonEAJPCP::InitData() {
    // The second condition stops at the properties that exist, since a comparison may hold fewer
    // than five.
    for (int32_t id = jpcpCompXData; id <= 5 && id <= iNumProperties_; ++id) fillHoles(arrayAt(id), kEarlyAgePoints);
}

void clsComparisonEAJPCP::LoadPropertyNodes(const std::optional<platform::xml::NodeList>& nodes, bool bLoadValues) {
    LoadProperties(nodes, bLoadValues);
    // Without the x property there is nowhere to put the hours.
    if (iNumProperties_ < jpcpCompXData) return;
    tArray& x = arrayAt(jpcpCompXData);
    fillHoles(x, kEarlyAgePoints);
    // The hours are always rebuilt here, whatever values the nodes held.
    x.xSingle = hours();
}

// Drops the series but keeps the properties up to the x data. The vectors are indexed by property
// id with an entry 0, hence the + 1, and the next series added takes the id right after the x
// data.
void clsComparisonEAJPCP::ResetSeries() {
    iNumProperties_ = jpcpCompXData;
    properties_.resize(jpcpCompXData + 1);
    arrays_.resize(jpcpCompXData + 1);
}

// Appends one series. The two vectors and iNumProperties_ must grow together, because a series is
// found by its id in both.
void clsComparisonEAJPCP::AddSeries(const std::vector<float>& values, int32_t unit) {
    tProperty p;
    p.bHasUnits = true;
    p.bIsArray = true;
    p.iDataType = DataTypeSingle;
    p.iUnit = unit;
    tArray a;
    // Filled with holes first, so a series that is too short ends in holes rather than zeros; one
    // that is too long is cut by the copy below.
    fillHoles(a, kEarlyAgePoints);
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), a.xSingle.size()), a.xSingle.begin());
    properties_.push_back(std::move(p));
    arrays_.push_back(std::move(a));
    ++iNumProperties_;
}

void clsComparisonEAJPCP::AddStrategyResults(const DispatchPtr& baseStrategy, const DispatchPtr& strategy) {
    const DispatchPtr r = inputObject(strategy, "clsAnalysisEAJPCP");
    const DispatchPtr b = inputObject(baseStrategy, "clsAnalysisEAJPCP");
    // Both series are read whatever the analysis, because the difference and the ratio need the
    // two of them.
    const StrategyResult strength = resultOf(r, eajpcpYDataPCCStrength);
    const StrategyResult stress = resultOf(r, eajpcpYDataCriticalStress);
    // The unit comes from the base strategy, so that all series can share one y axis.
    const auto baseUnit = [&](int32_t id) {
        return b->invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>().iUnit;
    };
    // The values, the record whose unit they are in, and the unit wanted (none for the ratio).
    StrategyResult series;
    int32_t target = 0;
    switch (iAnalysis()) {
    case kStrength:
        series = strength;
        target = baseUnit(eajpcpYDataPCCStrength);
        break;
    case kStress:
        series = stress;
        target = baseUnit(eajpcpYDataCriticalStress);
        break;
    case kDifference:
        // The record of the strength gives the result its unit. The stress is subtracted as
        // stored, so a strategy must hold both series in the same unit.
        series = strength;
        series.values.xSingle = combine(strength.values.xSingle, stress.values.xSingle, difference);
        target = baseUnit(eajpcpYDataPCCStrength);
        break;
    case kRatio:
        // The target stays 0 here, which skips the conversion below and stores the ratio without a
        // unit.
        series = strength;
        series.values.xSingle = combine(strength.values.xSingle, stress.values.xSingle, ratio);
        break;
    // CompareAnalyses catches this, logs it and returns false.
    default: throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
    }
    const std::string key = strategy->invoke("sKey", CallKind::PropertyGet).toString();
    const std::string base = baseStrategy->invoke("sKey", CallKind::PropertyGet).toString();
    // Only another strategy's series is converted; a failure is logged and leaves the values.
    if (key != base && target != 0) ConvertSeriesKeepingHoles(series.record, series.values, target);
    // The base strategy's own series needs no conversion, as the target is the unit it is already
    // in.
    AddSeries(series.values.xSingle, target);
}

void clsComparisonEAJPCP::SetYAxisTitle() {
    chart::Chart& c = boundChart(chart_);
    const int32_t analysis = iAnalysis();
    const auto& definitions = sharedState().definitions;
    if (!definitions) throw ComError(91, "", "Object variable or With block variable not set");
    const tDefinition list = definitions->GetDefinition(sComparisonEAJPCP);
    // Guards the lookup of analysis - 1 in the name list below.
    if (analysis < 1 || analysis > static_cast<int32_t>(list.sName.size()))
        throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range");
    // The ratio has no unit, so no unit text is read for it.
    const auto unit = [&] { return "(" + unitText(propertyAt(jpcpCompFirstSeries).iUnit) + ")"; };
    std::string title;
    switch (analysis) {
    // The unit is read from the first series and stands for the others, which were brought to the
    // same one.
    case kStrength: title = "PCC Strength " + unit(); break;
    case kStress: title = "Critical Stress " + unit(); break;
    case kDifference: title = "Strength-Stress Difference " + unit(); break;
    case kRatio: title = "Stress/Strength Ratio (%)"; break;
    default: break;
    }
    c.SetIsBatched(true);
    c.Header()->SetText(list.sName[static_cast<std::size_t>(analysis - 1)]);
    c.axis(chart::AxisId::Y).Title()->SetText(title);
    c.SetIsBatched(false);
}

void clsComparisonEAJPCP::PlotAll() {
    // With no series the chart is left as it is.
    if (iNumProperties_ < jpcpCompFirstSeries) return;
    // Has to come before the BatchedState, because it ends by switching batching off.
    SetYAxisTitle();
    chart::Chart& c = boundChart(chart_);
    BatchedState batch(c);
    const auto& colors = sharedState().comparisonColors;
    chart::ChartGroup& g1 = c.group(1);
    const int32_t count = iNumProperties_ - jpcpCompXData;
    // There is one color per series. The check runs before the data is touched, so a refused plot
    // keeps the old series.
    if (count > static_cast<int32_t>(colors.size()))
        throw ComError(errors::SubscriptOutOfRange, "", "A comparison draws at most four strategies");
    // Going through 0 discards the old series with their points before the new ones are made.
    g1.Data()->SetNumSeries(0);
    g1.Data()->SetNumSeries(count);
    for (int32_t s = 1; s <= count; ++s) {
        // The number of points is set before the vectors are copied in.
        g1.Data()->SetNumPoints(s, kEarlyAgePoints);
        // The hours are the same for all series, so they are copied once, with the first.
        if (s == 1) g1.Data()->CopyXVectorIn(1, singleVector(arrayAt(jpcpCompXData).xSingle));
        g1.Data()->CopyYVectorIn(s, singleVector(arrayAt(jpcpCompXData + s).xSingle));
        styleLine(g1, s, colors[static_cast<std::size_t>(s - 1)], 2);
    }
    chart::Axis& y = c.axis(chart::AxisId::Y);
    chart::ChartGroup& g2 = c.group(2);
    const int32_t analysis = iAnalysis();
    // Relies on the enum order: strength, stress and difference are 1 to 3.
    if (analysis >= kStrength && analysis <= kDifference) {
        // Releases a maximum that an earlier ratio plot may have fixed, and the next line removes
        // its 100 % line.
        y.Max()->SetIsDefault(true);
        g2.Data()->SetNumSeries(0);
    } else if (analysis == kRatio) {
        y.Max()->SetIsDefault(true);
        // Keeps the 100 % line in view: ratios up to 75 get an axis to 100, while data reaching
        // 130 keeps the automatic maximum.
        if (y.DataMax()->Value() < kFullRatio) y.Max()->SetValue(kFullRatio);
        // The 100 % line, on the second y axis at the first one's scale.
        setUpGroup(g2, chart::ChartType::Plot, chart::DataLayout::SharedX, 1);
        g2.Data()->SetNumPoints(1, 2);
        g2.Data()->SetX(1, 1, 0);
        g2.Data()->SetX(1, 2, kLastHour);
        g2.Data()->SetY(1, 1, kFullRatio);
        g2.Data()->SetY(1, 2, kFullRatio);
        styleLine(g2, 1, kRed, 2);
        // Comes last, when the first axis has its final maximum; otherwise the line would be drawn
        // at another height than 100.
        matchY2ToY(c);
    }
}

// Converts the stored series in place and then redraws. The conversion goes first, because PlotAll
// takes the unit in the axis title from the first series.
void clsComparisonEAJPCP::SetYUnit(int32_t ai_NewUnit) {
    for (int32_t id = jpcpCompFirstSeries; id <= iNumProperties_; ++id)
        ConvertSeriesKeepingHoles(propertyAt(id), arrayAt(id), ai_NewUnit);
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    PlotAll();
    c.SetIsBatched(false);
}

void clsComparisonEAJPCP::InitChart() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    initCommonChart(c);
    // Fixes the end of the axis at hour 72, so that automatic scaling cannot extend it past the
    // data.
    c.axis(chart::AxisId::X).Max()->SetValue(kLastHour);
    c.SetIsBatched(false);
}

// Switches the x axis between elapsed hours and clock times. Only labels and spacing change, as
// the x values remain hours since construction. The last parameter is not used.
void clsComparisonEAJPCP::UpdateXAxis(bool ab_ElapsedTime, int32_t iConstructionTime, std::optional<int32_t>) {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    chart::Axis& x = c.axis(chart::AxisId::X);
    // Old labels go first, or a second call would add to them.
    x.ValueLabels()->RemoveAll();
    if (ab_ElapsedTime) {
        x.SetAnnotationMethod(static_cast<int32_t>(chart::Annotation::Values));
        x.Title()->SetText(kElapsedTitle);
        x.NumSpacing()->SetValue(kLabelStep);
        x.Precision()->SetValue(0);
        x.TickSpacing()->SetValue(3);
        x.MajorGrid()->Spacing()->SetValue(kLabelStep);
    } else {
        x.SetAnnotationMethod(static_cast<int32_t>(chart::Annotation::ValueLabels));
        x.Title()->SetText("Time Of Day");
        // These defaults undo the fixed spacing that the elapsed time branch may have set earlier.
        x.NumSpacing()->SetIsDefault(true);
        x.TickSpacing()->SetIsDefault(true);
        x.MajorGrid()->Spacing()->SetIsDefault(true);
        x.Precision()->SetIsDefault(true);
        // Adds 13 labels, at hours 0, 6 and so on to 72. The sum is passed on without reduction to
        // one day: with a start at 8, the label at hour 18 asks clockText for 26.
        for (int32_t h = 0; h <= kLastHour; h += kLabelStep) x.ValueLabels()->Add(h, clockText(iConstructionTime + h));
    }
    c.SetIsBatched(false);
}

// Maps the member names used by invoke to the methods. The table is built on the first call and
// shared by all objects. ResetSeries and AddStrategyResults are not in it, as clsComparison calls
// them directly.
const MemberTable& clsComparisonEAJPCP::memberTable() const {
    using C = clsComparisonEAJPCP;
    static const MemberTable table("clsComparisonEAJPCP", {
                                                              propertyMembers::iNumProperties,
                                                              propertyMembers::GetPropValue,
                                                              propertyMembers::SetPropValue,
                                                              propertyMembers::GetPropUDT,
                                                              propertyMembers::GetArrayUDT,
                                                              method<&C::InitData>("InitData"),
                                                              method<&C::UpdateXAxis>("UpdateXAxis"),
                                                              method<&C::PlotAll>("PlotAll"),
                                                              method<&C::SetYUnit>("SetYUnit"),
                                                              method<&C::InitChart>("InitChart"),
                                                              setter<&C::Chart>("Chart"),
                                                          });
    return table;
}

}  // namespace kv3dom
