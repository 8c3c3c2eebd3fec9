/*
 * Keeps the slab support inputs in step with each other and draws the stress between slab and base
 * against movement. A change to a property arrives in afterChange, which may copy the subgrade
 * modulus or write the default stress and movement of the base type back through SetPropValue. For
 * the chart, PlotMovement passes the stored values through RestraintCurve, a pure function, and
 * writes its points to series 1. Curve and axis titles both use the units the properties hold at
 * that moment, so after a unit change both have to be refreshed.
 */
#include "model/inputs/clsSlabSupport.h"

#include <array>
#include <cmath>

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/InputCharts.h"
#include "model/inputs/clsStrategy.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::AxisId;
using platform::chart::Chart;

namespace {

// Unit ids for ConvertUnit, matching the units in which kDefaultRestraint is written.
constexpr int32_t UnitInches = 1;
constexpr int32_t UnitPSI = 16;
constexpr int32_t kShown = 1;
constexpr int32_t kHidden = 2;

// Stress in psi, then movement in inches. The row is the base type less 1, so the rows must stay
// in the order of eOVIBaseTypes.
constexpr std::array<DefaultRestraint, 8> kDefaultRestraint = {{
    {10, 0.01f},    // asphalt concrete, rough
    {5, 0.02f},     // asphalt concrete, smooth
    {15, 0.02f},    // asphalt-stabilised, rough
    {6, 0.025f},    // asphalt-stabilised, smooth
    {15, 0.001f},   // cement-stabilised
    {1.5f, 0.03f},  // lime-treated clay
    {1, 0.04f},     // untreated clay subgrade
    {2, 0.02f},     // unbound aggregate
}};

float asSingle(const Variant& value) { return ConvertToDataType(DataTypeSingle, value).toSingle(); }

}  // namespace

DefaultRestraint defaultRestraintOf(int32_t baseType) {
    // Keeps the index inside the table; a base type of 0 would otherwise turn into a huge unsigned
    // index.
    if (baseType < 1 || baseType > 8) return {0, 0};
    return kDefaultRestraint[static_cast<std::size_t>(baseType - 1)];
}

// Expects m and f in the units of the chart axes. The end e lies beyond m in each of its three
// cases, so the level part at f is always in view: m = 0.02 gives e = 0.1, m = 0.2 gives e = 1.
std::vector<std::pair<float, float>> RestraintCurve(int32_t iData, float m, float f, float s) {
    // The x range ends at 5 m, or at 0.1 or 0.01 for small movements (in m's own unit).
    const float e = m >= 0.1f ? 5 * m : (m >= 0.01f ? 0.1f : 0.01f);
    std::vector<std::pair<float, float>> points;
    if (iData == bDefaultRestraint || iData == bLinearRestraint) {
        // A straight rise from the origin to (m, f), then level to e.
        if (m > 0 && f > 0) points = {{0.0f, 0.0f}, {m, f}, {e, f}};
    } else if (iData == bNonLinearRestraint) {
        if (m > 0 && f > 0 && s > 0) {
            // The curve is f * (x / m)^(1 / s), so s must be above 0. With m = 0.02, f = 2 and s =
            // 2, the step is 0.0005; point i = 10 has x = 0.005 and y = 2 * sqrt(0.25) = 1.
            const double n = 1.0 / s;
            const float step = e / 200;  // rounded to single precision
            points.emplace_back(0.0f, 0.0f);
            // With the origin this makes 200 points, the last one a step short of e.
            for (int i = 1; i < 200; ++i) {
                const float x = static_cast<float>(i) * step;
                // Past x = m the power exceeds 1, and the minimum holds the curve at f.
                const double y = std::min(static_cast<double>(f), f * std::pow(x / static_cast<double>(m), n));
                points.emplace_back(x, static_cast<float>(y));
            }
        }
    }
    return points;
}

clsSlabSupport::clsSlabSupport() : InputObject({}) {}

void clsSlabSupport::afterChange(int32_t id, const Variant& value, std::optional<int32_t>) {
    if (id == sSubgradeModulus && isText(id)) {
        const Variant base = propertyAt(iBaseType).vValue;
        // On a clay base, treated or not, the subbase takes the modulus entered for the subgrade.
        if (base == Variant(int32_t{OVIBaseLimeTreatedClay}) || base == Variant(int32_t{OVIBaseUntreatedClaySubgrade}))
            SetPropValue(sSubbaseModulus, value);
    } else if ((id == iBaseType || id == bDefaultRestraint) && !isText(id)) {
        // Runs when the default is switched on or the base type changes while it is on. Switching
        // it off leaves the last stress and movement in place.
        if (propertyAt(bDefaultRestraint).vValue.toBoolean()) SetDefaultRestraint();
    }
}

// Writes sForce and sMovement, which afterChange does not react to, so this cannot loop. An
// unknown base type stores zeros, for which RestraintCurve returns no points.
void clsSlabSupport::SetDefaultRestraint() {
    const DefaultRestraint d =
        defaultRestraintOf(ConvertToDataType(DataTypeLong, propertyAt(iBaseType).vValue).toLong());
    // The table values are converted to the unit each property has now; the units themselves stay.
    const float force = ConvertUnit(UnitPSI, propertyAt(sForce).iUnit, Variant(d.forcePsi));
    const float movement = ConvertUnit(UnitInches, propertyAt(sMovement).iUnit, Variant(d.movementInches));
    SetPropValue(sForce, Variant(force));
    SetPropValue(sMovement, Variant(movement));
}

std::string clsSlabSupport::unitTextOf(int32_t id) const {
    const auto& definitions = sharedState().definitions;
    if (!definitions) throw ComError(91, className(), "Object variable or With block variable not set");
    // Unit ids count from 1 and the text list from 0, so unit 16 asks for entry 15.
    return definitions->sUnitText(propertyAt(id).iUnit - 1);
}

void clsSlabSupport::InitPlot(std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    plot_->setXHoleValue(-9999);
    ChartBatch batch(chart);
    chart.group(1).styles().Item(1)->Line()->SetColor(static_cast<int32_t>(platform::chart::rgb(0, 0, 255)));
    chart.axis(AxisId::X).Title()->SetText("Movement (" + unitTextOf(sMovement) + ")");
    chart.axis(AxisId::Y).Title()->SetText("Restraint Stress (" + unitTextOf(sForce) + ")");
}

// Changes the titles only; the plotted points keep their old numbers until PlotMovement runs
// again.
void clsSlabSupport::UpdatePlotUnits(const ChartPtr& ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    ChartBatch batch(chart);
    chart.axis(AxisId::X).Title()->SetText("Movement (" + unitTextOf(sMovement) + ")");
    chart.axis(AxisId::Y).Title()->SetText("Critical Restraint Stress (" + unitTextOf(sForce) + ")");
}

bool clsSlabSupport::PlotMovement(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    PlotRestraint(iData, chart);
    // Saved after PlotRestraint has returned, when its ChartBatch has already ended.
    if (DrawsOnHiddenChart(ao_Chart)) SaveReportImage("slabsupport.png", false);
    return true;
}

void clsSlabSupport::PlotRestraint(int32_t iData, Chart& chart) {
    const float m = asSingle(propertyAt(sMovement).vValue);
    const float f = asSingle(propertyAt(sForce).vValue);
    ChartBatch batch(chart);
    platform::chart::ChartData& data = *chart.group(1).Data();
    // Another iData leaves the series as it was, and only the Y maximum below is set again.
    if (iData >= bDefaultRestraint && iData <= bNonLinearRestraint) {
        // The slope is read for the non-linear model only; RestraintCurve ignores it for the
        // others.
        const float s = iData == bNonLinearRestraint ? asSingle(propertyAt(sSlope).vValue) : 0;
        const auto points = RestraintCurve(iData, m, f, s);
        if (data.NumSeries() < 1) data.SetNumSeries(1);
        if (points.empty()) {
            // Without a curve the series is hidden, and its old points stay in the data.
            data.SetSeriesDisplay(1, kHidden);
        } else {
            data.SetNumPoints(1, static_cast<int32_t>(points.size()));
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Chart points count from 1, the vector from 0.
                data.SetX(1, static_cast<int32_t>(i + 1), points[i].first);
                data.SetY(1, static_cast<int32_t>(i + 1), points[i].second);
            }
            // An earlier call may have hidden the series.
            data.SetSeriesDisplay(1, kShown);
        }
    }
    // Leaves a tenth of headroom above the curve: a largest value of 10 gives a maximum of 11.
    platform::chart::Axis& y = chart.axis(AxisId::Y);
    y.Max()->SetValue(1.1 * y.DataMax()->Value());
}

const MemberTable& clsSlabSupport::memberTable() const {
    using C = clsSlabSupport;
    static const MemberTable table("clsSlabSupport", {
                                                         method<&C::UpdatePlotUnits>("UpdatePlotUnits"),
                                                         method<&C::InitPlot>("InitPlot"),
                                                         method<&C::PlotMovement>("PlotMovement"),
                                                         propertyMembers::iNumProperties,
                                                         propertyMembers::GetPropValue,
                                                         propertyMembers::SetPropValue,
                                                         propertyMembers::GetPropUDT,
                                                         propertyMembers::bAllowEventsGet,
                                                         propertyMembers::bAllowEventsLet,
                                                         getter<&C::clsSlabSupportPlot>("clsSlabSupportPlot"),
                                                         propertyMembers::SetUnit,
                                                     });
    return table;
}

}  // namespace kv3dom
