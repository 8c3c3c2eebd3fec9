/*
 * Keeps six distress series of a pavement for a base case and a comparison run, and plots one
 * distress at a time as values, change or percent change. InitData lays out the time steps and
 * fills the series with holes, AddPoint puts in results one by one, and PlotAll draws the distress
 * and mode held in the two plot-type properties. Comparison ids follow the base ids at a fixed
 * offset, which is how the methods find the partner of a series. The limits, and the units of
 * faulting and ride index, come from the parent strategy.
 */
#include "model/results/clsAnalysisLTJPCP.h"

#include <algorithm>
#include <cmath>

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/Format.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

// clsStrategyInfo ids.
constexpr int32_t kAnalysisPeriod = 6;
constexpr int32_t kMaxJointFaulting = 11;
constexpr int32_t kMaxIRI = 16;
constexpr int32_t kLongTermPlotsList = 31;  // definitions list naming the distresses

// The limit of each distress (clsStrategyInfo ids), by base-case series id.
struct Threshold {
    int32_t series;
    int32_t limit;
};
constexpr Threshold kThresholds[] = {{ltYDataFaulting1, 11},           {ltYDataCornerCracking1, 13},
                                     {ltYDataTransverseCracking1, 14}, {ltYDataLongCracking1, 15},
                                     {ltYDataRideIndex1, 16},          {ltYDataServiceability1, 17}};

constexpr int32_t kBaseGridGrey = platform::chart::rgb(190, 190, 190);
constexpr int32_t kShow = static_cast<int32_t>(chart::SeriesDisplay::Show);
constexpr int32_t kExclude = static_cast<int32_t>(chart::SeriesDisplay::Exclude);

// Exact comparison works because a hole is the stored constant itself and not a calculated number.
bool isHole(float v) { return v == kHole; }

}  // namespace

// The result is as long as the shorter input. Base {0.25, hole} and comparison {0.75, 1} give
// {0.5, hole}.
std::vector<float> LongTermChange(const std::vector<float>& base, const std::vector<float>& comparison) {
    std::vector<float> change(std::min(base.size(), comparison.size()));
    for (std::size_t i = 0; i < change.size(); ++i)
        change[i] = isHole(base[i]) || isHole(comparison[i]) ? kHole : comparison[i] - base[i];
    return change;
}

// Turns the change into percent in place: a base of 4 and a comparison of 5 give a change of 1 and
// so 25. A zero base is handled apart, since it cannot be divided by.
std::vector<float> LongTermChangePercent(const std::vector<float>& base, const std::vector<float>& comparison) {
    std::vector<float> percent = LongTermChange(base, comparison);
    for (std::size_t i = 0; i < percent.size(); ++i) {
        if (isHole(percent[i])) continue;
        if (base[i] == 0) percent[i] = percent[i] == 0 ? 0.0f : kHole;
        else percent[i] = percent[i] / base[i] * 100.0f;
    }
    return percent;
}

void clsAnalysisLTJPCP::InitSeries(int32_t id, int32_t n) { fillHoles(arrayAt(id), n); }

// Run before AddPoint, which drops points outside the arrays sized here. A period of 20 years
// gives 20 * 4 + 1 = 81 points, from 0 in steps of 0.25 up to 20 itself. Running it again puts the
// series back to holes.
void clsAnalysisLTJPCP::InitData() {
    const DispatchPtr strategy = Parent();
    const double period = inputValue(strategy, "clsStrategyInfo", kAnalysisPeriod).toDouble();
    // Rounded to the nearest whole number, halves to the even one.
    const auto n = static_cast<int32_t>(std::nearbyint(period * 4 + 1));
    tArray& x = arrayAt(ltXData);
    x.iNumElements = n;
    x.iLowerBound = 0;
    x.iUpperBound = n - 1;
    x.xSingle.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    for (int32_t i = 0; i < n; ++i) x.xSingle[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.25f;
    const int32_t faultingUnit = inputRecord(strategy, "clsStrategyInfo", kMaxJointFaulting).iUnit;
    const int32_t iriUnit = inputRecord(strategy, "clsStrategyInfo", kMaxIRI).iUnit;
    for (int32_t base = ltYDataFaulting1; base <= ltYDataServiceability1; ++base) {
        // For faulting the pair is 2 and 16. Faulting and ride index take the unit of their limit
        // in the strategy, so that series and limit line fit on one axis.
        for (int32_t id : {base, base + kComparisonOffset}) {
            InitSeries(id, n);
            if (base == ltYDataFaulting1) propertyAt(id).iUnit = faultingUnit;
            if (base == ltYDataRideIndex1) propertyAt(id).iUnit = iriUnit;
        }
    }
    // The stored data is complete without a chart; only the x values of series 1 and 2 remain to
    // be passed on.
    if (!chart_) return;
    chart::ChartData& data = *chart_->group(1).Data();
    for (int32_t s = 1; s <= 2; ++s) {
        data.SetNumPoints(s, n);
        data.CopyXVectorIn(s, singleVector(x.xSingle));
    }
}

// Stores one result and, if its distress is the selected one, draws it at once. An index outside
// the series stores and draws nothing, yet the event is raised all the same. It carries the number
// as it came in, before conversion.
void clsAnalysisLTJPCP::AddPoint(int32_t ai_PropID, int32_t ai_Index, float xYData) {
    tArray& a = arrayAt(ai_PropID);
    if (ai_Index >= 0 && ai_Index < a.iNumElements && static_cast<std::size_t>(ai_Index) < a.xSingle.size()) {
        float value = xYData;
        // Brings a comparison id back to its base id, as in 16 - 14 = 2, so that both runs are
        // converted alike.
        const int32_t base = ai_PropID > kComparisonOffset ? ai_PropID - kComparisonOffset : ai_PropID;
        if (base == ltYDataFaulting1)
            value = ConvertUnit(UnitInches, inputRecord(Parent(), "clsStrategyInfo", kMaxJointFaulting).iUnit,
                                Variant(xYData));
        else if (base == ltYDataRideIndex1)
            value = ConvertUnit(UnitInchesPerMile, inputRecord(Parent(), "clsStrategyInfo", kMaxIRI).iUnit,
                                Variant(xYData));
        // Kept with four decimals, so 0.123456 is stored as 0.1235; the chart point below gets the
        // unrounded value.
        a.xSingle[static_cast<std::size_t>(ai_Index)] = Variant(FormatNumber(value, "0.0000", 7)).toSingle();
        // Base ids lie below ltLTPlotType and go to series 1, comparison ids lie above it and go
        // to series 2. Chart points count from 1, the index from 0.
        const int32_t shown = scalarLong(ltLTPlotType);
        // Nothing is drawn on a chart that is not bound (a run without a view still keeps its points).
        if (chart_ && (ai_PropID == shown || ai_PropID == shown + kComparisonOffset))
            boundChart(chart_).group(1).Data()->SetY(ai_PropID < ltLTPlotType ? 1 : 2, ai_Index + 1, value);
    }
    raiseDataChange(ai_PropID, Variant(xYData), Variant(ai_Index));
}

void clsAnalysisLTJPCP::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    if (storeValue(ai_ID, Value)) raiseDataChange(ai_ID, Value, nothing());
}

// Works on one id and raises no event. The base and comparison series of a distress have separate
// ids, so each needs its own call.
void clsAnalysisLTJPCP::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    SetUnitWithoutEvent(propertyAt(ai_ID), arrayAt(ai_ID), iNewUnit, bConvertValue, true);
}

// Builds the title from the distress name, the mode and the unit. The ride index in value mode
// goes without the word Values. A plot type outside 2 to 7 or an unknown mode gives an empty
// title, which replaces the old one.
void clsAnalysisLTJPCP::SetYAxisTitle() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    const int32_t type = scalarLong(ltLTPlotType);
    const int32_t mode = scalarLong(ltLTPlotType2);
    const auto& definitions = sharedState().definitions;
    const std::string name = definitions ? definitions->GetNameByData(kLongTermPlotsList, type) : std::string();
    const std::string faultingUnit = unitText(propertyAt(ltYDataFaulting1).iUnit);
    const std::string iriUnit = unitText(propertyAt(ltYDataRideIndex1).iUnit);
    std::string title;
    if (type >= ltYDataFaulting1 && type <= ltYDataServiceability1) {
        if (mode == ltChangePercent) {
            title = name + " Change (%)";
        } else if (mode == ltValues || mode == ltChange) {
            const std::string word = mode == ltValues ? " Values" : " Change";
            if (type == ltYDataFaulting1) title = name + word + " (" + faultingUnit + ")";
            else if (type == ltYDataRideIndex1)
                title = name + (mode == ltValues ? "" : " Change") + " (" + iriUnit + ")";
            else if (type == ltYDataServiceability1) title = name + word + " (PSI)";
            else {
                // Cracking values are shown in their unit as well (a change keeps the bare title:
                // a change of a percentage would read as the percentage change).
                const int32_t unitId = propertyAt(type).iUnit;
                const std::string unit = mode == ltValues && unitId > 0 ? unitText(unitId) : std::string();
                title = name + word + (unit.empty() ? std::string() : " (" + unit + ")");
            }
        }
    }
    c.axis(chart::AxisId::Y).Title()->SetText(title);
    c.SetIsBatched(false);
}

// Draws the limit as a flat line in series 3, from year 0 to the last year. Hiding only excludes
// the series from display. The limit is read from the strategy whenever the line is shown, so a
// changed limit appears with the next call.
void clsAnalysisLTJPCP::SetThresholdLine(bool bShow, int32_t iPlotType) {
    chart::Chart& c = boundChart(chart_);
    chart::ChartData& data = *c.group(1).Data();
    const std::vector<float>& x = arrayAt(ltXData).xSingle;
    const float last = x.empty() ? 0.0f : *std::max_element(x.begin(), x.end());
    if (data.NumSeries() < 3) data.SetNumSeries(3);
    data.SetNumPoints(3, 2);
    data.SetX(3, 1, 0);
    data.SetX(3, 2, last);
    if (!bShow) {
        data.SetSeriesDisplay(3, kExclude);
        return;
    }
    float limit = 0;
    for (const Threshold& t : kThresholds)
        if (t.series == iPlotType) limit = inputValue(Parent(), "clsStrategyInfo", t.limit).toSingle();
    data.SetY(3, 1, limit);
    data.SetY(3, 2, limit);
    data.SetSeriesDisplay(3, kShow);
}

void clsAnalysisLTJPCP::PlotAll() {
    const tArray& x = arrayAt(ltXData);
    if (x.iNumElements < 1) {
        // Nothing to draw yet; the chart still names what it shows.
        if (chart_) SetYAxisTitle();
        return;
    }
    // Comes before the batch below, because it ends by switching batching off.
    SetYAxisTitle();
    chart::Chart& c = boundChart(chart_);
    BatchedState batch(c);
    chart::ChartData& data = *c.group(1).Data();
    for (int32_t s = 1; s <= 2; ++s) {
        data.SetNumPoints(s, x.iNumElements);
        data.CopyXVectorIn(s, singleVector(x.xSingle));
    }
    const int32_t type = scalarLong(ltLTPlotType);
    const int32_t mode = scalarLong(ltLTPlotType2);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    // The limit is an absolute value, so it is shown with the values but not with a change. It is
    // hidden first and comes back once the new series are in.
    if (mode == ltValues) {
        SetThresholdLine(false, type);
        data.CopyYVectorIn(1, singleVector(arrayAt(type).xSingle));
        data.CopyYVectorIn(2, singleVector(arrayAt(type + kComparisonOffset).xSingle));
        data.SetSeriesDisplay(2, kShow);
        SetThresholdLine(true, type);
        y.Min()->SetValue(0);
        // Undoes the fixed number of decimals that the change modes set.
        y.Precision()->SetIsDefault(true);
    } else if (mode == ltChange || mode == ltChangePercent) {
        SetThresholdLine(false, type);
        const std::vector<float>& base = arrayAt(type).xSingle;
        const std::vector<float>& comparison = arrayAt(type + kComparisonOffset).xSingle;
        const std::vector<float> shown =
            mode == ltChange ? LongTermChange(base, comparison) : LongTermChangePercent(base, comparison);
        // The change takes the place of the base case in series 1, so series 2 is not needed.
        data.CopyYVectorIn(1, singleVector(shown));
        data.SetSeriesDisplay(2, kExclude);
        SetThresholdLine(false, type);
        // Starting from 0 means that only a drop below zero frees the axis minimum: changes of 1,
        // -2 and 3 give -2 and an automatic minimum, while 1 and 3 keep it at 0. Holes are
        // skipped, since their marker is not a result.
        float smallest = 0;
        for (float v : shown)
            if (!isHole(v)) smallest = std::min(smallest, v);
        if (smallest < 0) y.Min()->SetIsDefault(true);
        else y.Min()->SetValue(0);
        y.Precision()->SetValue(mode == ltChangePercent ? 0 : (type == ltYDataFaulting1 ? 3 : 2));
    }
}

void clsAnalysisLTJPCP::InitAnalysisChart() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.Interior()->SetBackgroundColor(kWhite);
    c.Header()->SetIsShowing(false);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    gridLines(y, kBaseGridGrey, chart::LinePattern::LongDash);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Min()->SetIsDefault(true);
    y.SetFontSize(10);
    chart::Axis& x = c.axis(chart::AxisId::X);
    gridLines(x, kBaseGridGrey, chart::LinePattern::LongDash);
    x.MajorGrid()->Spacing()->SetIsDefault(true);
    x.Min()->SetValue(0);
    x.Max()->SetIsDefault(true);
    automaticNumberAxis(x);
    x.Title()->SetText("Pavement Life (years)");
    chart::ChartGroup& g = c.group(1);
    // The general layout gives each series its own x values, which the two-point limit line needs
    // beside the longer data series.
    setUpGroup(g, chart::ChartType::Plot, chart::DataLayout::General, 3);
    styleLine(g, 1, kBlue, 2);
    styleLine(g, 2, kRed, 2);
    // Red like the comparison run, and told apart from it by the dashes.
    styleLine(g, 3, kRed, 2, static_cast<int32_t>(chart::LinePattern::LongShortLongDash));
    // Takes the time steps present now; if InitData runs later, it sets the counts of series 1 and
    // 2 again.
    const int32_t n = arrayAt(ltXData).iNumElements;
    g.Data()->SetNumPoints(1, n);
    g.Data()->SetNumPoints(2, n);
    g.Data()->SetNumPoints(3, 2);
    c.SetIsBatched(false);
}

const MemberTable& clsAnalysisLTJPCP::memberTable() const {
    using C = clsAnalysisLTJPCP;
    // Built once for all instances. SetYAxisTitle, SetThresholdLine and InitSeries are not listed,
    // so C++ code has to call them directly.
    static const MemberTable table("clsAnalysisLTJPCP", {
                                                            method<&C::AddPoint>("AddPoint"),
                                                            propertyMembers::iNumProperties,
                                                            propertyMembers::GetPropValue,
                                                            propertyMembers::SetPropValue,
                                                            propertyMembers::GetPropUDT,
                                                            propertyMembers::GetArrayUDT,
                                                            propertyMembers::bAllowEventsGet,
                                                            propertyMembers::bAllowEventsLet,
                                                            method<&C::InitData>("InitData"),
                                                            method<&C::PlotAll>("PlotAll"),
                                                            method<&C::InitAnalysisChart>("InitAnalysisChart"),
                                                            setter<&C::Chart>("Chart"),
                                                            getter<&C::Parent>("Parent"),
                                                            propertyMembers::SetUnit,
                                                        });
    return table;
}

}  // namespace kv3dom
