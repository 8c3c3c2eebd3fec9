// The two charts of the early-age JPCP results: stress and strength, and dowel bearing.
#include "model/core/ModelEvents.h"
#include "model/results/clsAnalysisEAJPCP.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

constexpr int32_t kPatternDash = static_cast<int32_t>(chart::LinePattern::LongDash);
constexpr double kFixedMaxPsi = 1000;
constexpr double kFixedMaxOther = 10000;

// The axis covers the first 72 hours. Only range, grid and font are set here; spacing and
// annotation come from applyXAxis.
void hourGrid(chart::Axis& x) {
    gridLines(x, kGridGrey, chart::LinePattern::LongDash);
    x.Min()->SetValue(0);
    x.Max()->SetValue(72);
    x.SetFontSize(10);
}

void valueGrid(chart::Axis& y, const std::string& title) {
    y.Title()->SetText(title);
    gridLines(y, kGridGrey, chart::LinePattern::LongDash);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Min()->SetValue(0);
}

// The number of series is set by setUpGroup before the loop gives each series its point count.
// Chart series and points count from 1, the data arrays from 0.
void sharedXGroup(chart::ChartGroup& group, chart::ChartType type, int32_t series) {
    setUpGroup(group, type, chart::DataLayout::SharedX, series);
    for (int32_t s = 1; s <= series; ++s) group.Data()->SetNumPoints(s, kEarlyAgePoints);
}

std::string stressTitle(int32_t unit) { return "Tensile Stress and Strength (" + unitText(unit) + ")"; }
std::string dowelTitle(int32_t unit) { return "Dowel Bearing Strength and Stress (" + unitText(unit) + ")"; }

}  // namespace

// Prepares the stress chart without plotting any Y values. The fill mode is stored here and later
// read by PlotAll and PlotPoint, so changing it means calling this again before plotting.
void clsAnalysisEAJPCP::InitAnalysisChart(bool ab_Fill) {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.Interior()->SetBackgroundColor(kLightGrey);
    valueGrid(c.axis(chart::AxisId::Y), stressTitle(propertyAt(eajpcpYDataPCCStrength).iUnit));
    c.axis(chart::AxisId::Y2).Min()->SetValue(0);
    hourGrid(c.axis(chart::AxisId::X));
    // Must be set before the groups are built, since the line width, the chart type and the fill
    // pattern below depend on it.
    bFill_ = ab_Fill;

    chart::ChartGroup& g1 = c.group(1);
    sharedXGroup(g1, chart::ChartType::Plot, 3);
    styleLine(g1, 1, kBlue, 2);
    styleLine(g1, 2, kRed, bFill_ ? 3 : 2);
    // Series 3 shows symbols without a line. It is styled by hand because styleLine would turn the
    // symbols off.
    const auto marker = g1.styles().Item(3);
    marker->Line()->SetPattern(static_cast<int32_t>(chart::LinePattern::None));
    marker->Symbol()->SetShape(static_cast<int32_t>(chart::SymbolShape::Diamond));
    marker->Symbol()->SetColor(kGreen);
    marker->Symbol()->SetSize(10);
    copyXVector(g1);

    chart::ChartGroup& g2 = c.group(2);
    sharedXGroup(g2, bFill_ ? chart::ChartType::Area : chart::ChartType::Plot, 2);
    styleLine(g2, 1, kYellow, 2);
    styleLine(g2, 2, kCyan, 2);
    const int32_t fill = static_cast<int32_t>(bFill_ ? chart::FillPattern::Solid : chart::FillPattern::None);
    g2.styles().Item(1)->Fill()->SetColor(kYellow);
    g2.styles().Item(2)->Fill()->SetColor(kCyan);
    g2.styles().Item(1)->Fill()->SetPattern(fill);
    g2.styles().Item(2)->Fill()->SetPattern(fill);
    copyXVector(g2);

    // Clearing the labels first leaves exactly one label, however often the chart is initialised.
    c.ChartLabels()->RemoveAll();
    const auto label = c.ChartLabels()->Add();
    label->Interior()->SetBackgroundColor(kYellow);
    label->SetText("");
    c.SetIsBatched(false);
}

void clsAnalysisEAJPCP::InitAnalysisChartDowel() {
    chart::Chart& c = boundChart(chartDowel_);
    c.SetIsBatched(true);
    c.Interior()->SetBackgroundColor(kLightGrey);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    valueGrid(y, dowelTitle(propertyAt(eajpcpYDataBearingStrength).iUnit));
    // The maximum is left automatic, so unlike the stress chart this one needs no rescaling after
    // a plot or unit change.
    y.Max()->SetIsDefault(true);
    hourGrid(c.axis(chart::AxisId::X));
    chart::ChartGroup& g1 = c.group(1);
    sharedXGroup(g1, chart::ChartType::Plot, 3);
    styleLine(g1, 1, kBlue, 2, kPatternDash);
    styleLine(g1, 2, kRed, 2, kPatternDash);
    styleLine(g1, 3, kYellow, 2, kPatternDash);
    g1.Data()->SetSeriesDisplay(3, static_cast<int32_t>(chart::SeriesDisplay::Show));
    copyXVector(g1);
    c.group(2).Data()->SetNumSeries(0);
    c.SetIsBatched(false);
}

// Turns batching on and leaves it on, so that callers can add changes to the same update; each
// caller has to switch it off afterwards.
void clsAnalysisEAJPCP::applyXAxis(chart::Chart& c, bool dowel) {
    c.SetIsBatched(true);
    chart::Axis& x = c.axis(chart::AxisId::X);
    x.Precision()->SetValue(0);
    // A number every 6 hours over the 0 to 72 range gives 13 labels, 0 and 72 included.
    x.NumSpacing()->SetValue(6);
    if (dowel) {
        x.TickSpacing()->SetValue(3);
        x.MajorGrid()->Spacing()->SetValue(6);
    } else {
        x.TickSpacing()->SetIsDefault(true);
        x.MajorGrid()->Spacing()->SetIsDefault(true);
    }
    applyHourAxisMode(x, bElapsedTime_, iConstructionTime_);
}

// Arguments that are not given keep the stored mode and hour. Both charts share these two fields,
// but only the stress chart is redrawn here; the dowel chart picks up the change at its own
// update.
void clsAnalysisEAJPCP::UpdateXAxis(std::optional<Variant> ab_ElapsedTime, std::optional<int32_t> iConstructionTime) {
    givenBoolean(ab_ElapsedTime, bElapsedTime_);
    givenHour(iConstructionTime, iConstructionTime_);
    chart::Chart& c = boundChart(chart_);
    applyXAxis(c, false);
    SetLabels();
    c.SetIsBatched(false);
}

void clsAnalysisEAJPCP::UpdateXAxisDowel(std::optional<Variant> ab_ElapsedTime,
                                         std::optional<int32_t> iConstructionTime) {
    givenBoolean(ab_ElapsedTime, bElapsedTime_);
    givenHour(iConstructionTime, iConstructionTime_);
    chart::Chart& c = boundChart(chartDowel_);
    applyXAxis(c, true);
    c.SetIsBatched(false);
}

void clsAnalysisEAJPCP::PlotAll(bool /*ab_Fill: the fill mode is InitAnalysisChart's*/,
                                std::optional<Variant> ab_Autoscale) {
    // Stored before the check for data, so the choice is kept even when there is nothing to plot
    // yet.
    givenBoolean(ab_Autoscale, bAutoscale_);
    if (arrayAt(eajpcpXData).iNumElements < 1) return;
    chart::Chart& c = boundChart(chart_);
    // Restores the state it found instead of switching batching off, so a call from SetYUnit stays
    // inside that method's larger batch.
    BatchedState batch(c);
    chart::ChartData& g1 = *c.group(1).Data();
    chart::ChartData& g2 = *c.group(2).Data();
    g1.CopyYVectorIn(1, singleVector(arrayAt(eajpcpYDataPCCStrength).xSingle));
    g1.CopyYVectorIn(2, singleVector(arrayAt(eajpcpYDataCriticalStress).xSingle));
    g2.CopyYVectorIn(1, singleVector(arrayAt(eajpcpYDataStressTop).xSingle));
    g2.CopyYVectorIn(2, singleVector(arrayAt(eajpcpYDataStressBottom).xSingle));
    // Smoothing overwrites points of the copied vectors, so it has to follow the copies. It starts
    // at 1 because each step looks back one point, and it must ascend: a step may fill a hole that
    // the step before it set.
    if (bFill_)
        for (int32_t a = 1; a <= kEarlyAgePoints - 1; ++a) SmoothChartAnalysis(a);
    SetLabels();
    ScaleStressAxes();
}

void clsAnalysisEAJPCP::PlotAllDowel() {
    if (arrayAt(eajpcpXData).iNumElements < 1) return;
    chart::Chart& c = boundChart(chartDowel_);
    BatchedState batch(c);
    chart::ChartData& g1 = *c.group(1).Data();
    g1.CopyYVectorIn(1, singleVector(arrayAt(eajpcpYDataBearingStrength).xSingle));
    g1.CopyYVectorIn(2, singleVector(arrayAt(eajpcpYDataBearingStress).xSingle));
    g1.CopyYVectorIn(3, singleVector(arrayAt(eajpcpYDataFlatCurlStress).xSingle));
}

// The fixed maximum depends on the unit of the strength series: 1000 for psi, 10000 otherwise. Y2
// then takes over the maximum of Y; as both minima are 0, the two axes cover the same range.
void clsAnalysisEAJPCP::ScaleStressAxes() {
    chart::Chart& c = boundChart(chart_);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    if (bAutoscale_) y.Max()->SetIsDefault(true);
    else y.Max()->SetValue(propertyAt(eajpcpYDataPCCStrength).iUnit == UnitPSI ? kFixedMaxPsi : kFixedMaxOther);
    c.axis(chart::AxisId::Y2).Max()->SetValue(y.Max()->Value());
}

// Here a is the 0-based data index, so hour 0 goes to chart point 1. The plain values are written
// first because smoothing then replaces some of them; point 0 has no predecessor and is not
// smoothed.
void clsAnalysisEAJPCP::PlotPoint(int32_t a) {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    chart::ChartData& g1 = *c.group(1).Data();
    chart::ChartData& g2 = *c.group(2).Data();
    g1.SetY(1, a + 1, valueAt(eajpcpYDataPCCStrength, a));
    g1.SetY(2, a + 1, valueAt(eajpcpYDataCriticalStress, a));
    g2.SetY(1, a + 1, valueAt(eajpcpYDataStressTop, a));
    g2.SetY(2, a + 1, valueAt(eajpcpYDataStressBottom, a));
    if (bFill_ && a > 0) SmoothChartAnalysis(a);
    c.SetIsBatched(false);
}

void clsAnalysisEAJPCP::PlotPointDowel(int32_t a) {
    chart::Chart& c = boundChart(chartDowel_);
    c.SetIsBatched(true);
    chart::ChartData& g1 = *c.group(1).Data();
    g1.SetY(1, a + 1, valueAt(eajpcpYDataBearingStrength, a));
    g1.SetY(2, a + 1, valueAt(eajpcpYDataBearingStress, a));
    g1.SetY(3, a + 1, valueAt(eajpcpYDataFlatCurlStress, a));
    c.SetIsBatched(false);
}

// Keeps only the larger of the top and bottom stress visible at point a and closes the gap where
// the larger one changes. It compares the stored arrays, not the chart, so points altered by
// earlier steps do not affect the decision. Errors are logged and not passed on, so the remaining
// points are still plotted.
void clsAnalysisEAJPCP::SmoothChartAnalysis(int32_t a) {
    try {
        chart::ChartData& g2 = *boundChart(chart_).group(2).Data();
        const float t = valueAt(eajpcpYDataStressTop, a), b = valueAt(eajpcpYDataStressBottom, a);
        const float t0 = valueAt(eajpcpYDataStressTop, a - 1), b0 = valueAt(eajpcpYDataStressBottom, a - 1);
        const bool topDominates = t > b;  // a tie counts for the bottom
        const int32_t dominating = topDominates ? 1 : 2;
        const int32_t other = topDominates ? 2 : 1;
        g2.SetY(other, a + 1, kHole);
        // With top going 80 to 120, bottom 100 to 90 and critical stress rising, the top series
        // gets 100 at the previous point, where it had a hole. If the critical stress does not
        // rise, the bottom series gets the top's 120 at point a instead. Either way the two areas
        // meet.
        const bool dominatedBefore = topDominates ? t0 > b0 : b0 > t0;
        if (dominatedBefore) return;
        // The curves crossed between a - 1 and a.
        if (valueAt(eajpcpYDataCriticalStress, a) > valueAt(eajpcpYDataCriticalStress, a - 1))
            g2.SetY(dominating, a, topDominates ? b0 : t0);
        else g2.SetY(other, a + 1, topDominates ? t : b);
    } catch (...) {
        logEvent(currentError(), "SmoothChartAnalysis", "", 48);
    }
}

// The series are converted before the replot because ScaleStressAxes reads the new unit from the
// strength property. Passing no autoscale value keeps the current setting.
void clsAnalysisEAJPCP::SetYUnit(int32_t ai_NewUnit) {
    for (int32_t id :
         {eajpcpYDataCriticalStress, eajpcpYDataPCCStrength, eajpcpYDataStressBottom, eajpcpYDataStressTop})
        ConvertSeriesKeepingHoles(propertyAt(id), arrayAt(id), ai_NewUnit);
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.axis(chart::AxisId::Y).Title()->SetText(stressTitle(ai_NewUnit));
    PlotAll(bFill_, std::nullopt);
    c.SetIsBatched(false);
}

void clsAnalysisEAJPCP::SetYUnitDowel(int32_t ai_NewUnit) {
    for (int32_t id : {eajpcpYDataBearingStrength, eajpcpYDataBearingStress, eajpcpYDataFlatCurlStress})
        ConvertSeriesKeepingHoles(propertyAt(id), arrayAt(id), ai_NewUnit);
    chart::Chart& c = boundChart(chartDowel_);
    c.SetIsBatched(true);
    c.axis(chart::AxisId::Y).Title()->SetText(dowelTitle(ai_NewUnit));
    PlotAllDowel();
    c.SetIsBatched(false);
}

}  // namespace kv3dom
