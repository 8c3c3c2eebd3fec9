/*
 * Converts annual ESALs to axle load spectra and back, keeps the spectra totals, and draws the
 * growth and spectra charts. A conversion works on one record in the shared state:
 * SetTrafficDefaults and FillTrafficRecords write it, CallTrafficFunctions2 runs on it, and the
 * caller reads the result from the same place, so these steps must stay in this order. A chart
 * takes two calls: the Init method sets the look, the hole value and the image path, and the Plot
 * method fills in the values and saves the image if the hidden chart was used.
 */
#include "model/inputs/clsTrafficLoading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/inputs/mod_Traffic.h"
#include "platform/automation/Format.h"
#include "platform/automation/Rounding.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::AxisId;
using platform::chart::Chart;
using platform::chart::OleColor;
using platform::chart::rgb;

namespace {

constexpr int32_t UnitInches = 1;
constexpr int32_t UnitPSI = 16;
// Marks a point without a value. GrowthSeries writes it, and the Init methods give the same number
// to the plot series as their hole value, so the two must agree.
constexpr float kHole = -9999;
// The single-axle columns of the conversion record use this many rows; the tandem and tridem
// columns use all of them.
constexpr int32_t kSingleAxleBins = 20;
constexpr OleColor kBlue = rgb(0, 0, 255);
constexpr OleColor kRed = rgb(255, 0, 0);
constexpr OleColor kGrid = rgb(190, 190, 190);
constexpr OleColor kWhite = rgb(255, 255, 255);

// Percent of the day's traffic by hour, starting with hour 0. The entries add up to 100.01, which
// is a whole day within rounding.
constexpr float kHourlyPercent[24] = {0.97f, 0.61f, 0.52f, 0.46f, 0.65f, 1.50f, 5.02f, 8.66f,
                                      5.79f, 4.75f, 4.72f, 5.15f, 5.47f, 5.47f, 6.05f, 7.48f,
                                      8.77f, 8.19f, 5.42f, 3.87f, 3.25f, 3.07f, 2.43f, 1.74f};
// Percent by vehicle class; the five shares add up to 100.
constexpr float kVehiclePercent[5] = {10, 8, 2, 1, 79};

// The spectrum charts, by property id 13 to 21.
struct SpectrumChart {
    int32_t id;
    const char* title;
    const char* image;
    // Load groups along x, 2000 pounds wide: 20 groups reach 40,000 pounds and 45 reach 90,000.
    int32_t bins;
    // True for a chart that stacks the single-tire and dual-tire parts as two series, false for
    // one plain series.
    bool total;
};
constexpr std::array<SpectrumChart, 9> kSpectrumCharts = {{
    {sSingleSingleAxleLoad, "Single Axle, Single Tire Load Spectra", "singlesingle.png", 20, false},
    {sSingleDualAxleLoad, "Single Axle, Dual Tire Load Spectra", "singledual.png", 20, false},
    {sTandemSingleAxleLoad, "Tandem Axle, Single Tire Load Spectra", "tandemsingle.png", 45, false},
    {sTandemDualAxleLoad, "Tandem Axle, Dual Tire Load Spectra", "tandemdual.png", 45, false},
    {sTridemSingleAxleLoad, "Tridem Axle, Single Tire Load Spectra", "triedemsingle.png", 45, false},
    {sTridemDualAxleLoad, "Tridem Axle, Dual Tire Load Spectra", "tridemdual.png", 45, false},
    {sSingleTotalAxleLoad, "Single Axle, Total Load Spectra", "singletotal.png", 20, true},
    {sTandemTotalAxleLoad, "Tandem Axle, Total Load Spectra", "tandemtotal.png", 45, true},
    {sTridemTotalAxleLoad, "Tridem Axle, Total Load Spectra", "tridemtotal.png", 45, true},
}};

// Null for an id that has no spectrum chart; the caller must test for it.
const SpectrumChart* spectrumChartOf(int32_t id) {
    for (const auto& c : kSpectrumCharts)
        if (c.id == id) return &c;
    return nullptr;
}

// The single-tire part of a total (the dual-tire part is the next id), or of a part itself.
int32_t singlePartOf(int32_t total) { return sSingleSingleAxleLoad + 2 * (total - sSingleTotalAxleLoad); }
// The parts have ids 13 to 18 in pairs of single and dual tires, the totals 19 to 21. Tandem dual,
// 16, gives 19 + 3 / 2 = 20 in whole numbers, the tandem total. Holds for part ids only.
int32_t totalOf(int32_t part) { return sSingleTotalAxleLoad + (part - sSingleSingleAxleLoad) / 2; }
// Counted from 13, the single-tire parts lie at even distances and the dual-tire parts at odd
// ones: 14, 16 and 18.
bool isDualTire(int32_t part) { return (part - sSingleSingleAxleLoad) % 2 == 1; }

void styleAxes(Chart& chart, std::initializer_list<AxisId> axes) {
    for (AxisId axis : axes) {
        chart.axis(axis).MajorGrid()->SetColor(static_cast<int32_t>(kGrid));
        chart.axis(axis).MajorGrid()->SetIsShowing(true);
        // PlotTLGrowth later raises this minimum for its y axis.
        chart.axis(axis).Min()->SetValue(0);
    }
}

std::shared_ptr<Dispatch> asObject(Chart& chart) {
    return std::static_pointer_cast<Dispatch>(chart.shared_from_this());
}

}  // namespace

// Gives n + 1 points of year and percent of the base-year traffic, for years 0 to n. r is a
// fraction, F the final percentage and c the crossover year of the S-curve. For a growth function
// other than 1, 2 or 3 the points after the first remain holes.
std::vector<std::pair<float, float>> GrowthSeries(int32_t growthFunction, int32_t n, float r, float F, float c,
                                                  bool bAnnual) {
    std::vector<std::pair<float, float>> p;
    for (int32_t i = 0; i <= n; ++i) p.emplace_back(static_cast<float>(i + 1), kHole);
    // Needs n of at least 0, since a negative n leaves no first point; PlotGrowthFun clamps it.
    p[0] = {0.0f, 100.0f};
    if (growthFunction == 1 || growthFunction == 2) {
        for (int32_t i = 1; i <= n; ++i) {
            // Growth starts after year 1, which is still at 100. With r = 0.04, year 3 gives 108
            // for the linear function 1 and 108.16 for the compound function 2.
            const double y = growthFunction == 1 ? (1 + r * (i - 1.0)) * 100 : std::pow(1.0 + r, i - 1.0) * 100;
            p[static_cast<std::size_t>(i)] = {static_cast<float>(i), static_cast<float>(y)};
        }
    } else if (growthFunction == 3) {
        // The S-curve needs a final value above 100 and a positive rate; otherwise the traffic
        // stays level at 100.
        if (F - 100 > 0 && r > 0) {
            for (int32_t i = 0; i <= n; ++i) {
                // At i - 1 = c the exponent is 0 and the curve is halfway up: with F = 200 and c =
                // 10, year 11 gives 100 + 100 / 2 = 150.
                const double e = std::exp((c - (i - 1.0)) * r);
                const double y = std::min<double>(F, 100 + (F - 100) / (1 + e));
                p[static_cast<std::size_t>(i)] = {static_cast<float>(i), static_cast<float>(y)};
            }
            // Stretched to run from 100 to F.
            const float y0 = p.front().second, yn = p.back().second;
            // Reduces to yn - y0, the height the raw curve covers. With F = 200, y0 = 120 and yn =
            // 180 it is 60, and a raw 135 becomes 15 * 100 / 60 + 100 = 125. A height of 0, as
            // with the single point of n = 0, would divide by zero, so the points are set to 100
            // instead.
            const float d = (F - 100) - (y0 - 100) - (F - yn);
            for (auto& point : p) point.second = d == 0 ? 100.0f : (point.second - y0) * (F - 100) / d + 100;
        } else {
            for (int32_t i = 0; i <= n; ++i) p[static_cast<std::size_t>(i)] = {static_cast<float>(i), 100.0f};
        }
    }
    // The cumulative series is a running sum that includes the 100 of point 0: level traffic gives
    // 100, 200, 300.
    if (!bAnnual)
        for (std::size_t i = 1; i < p.size(); ++i) p[i].second += p[i - 1].second;
    return p;
}

clsTrafficLoading::clsTrafficLoading()
    : InputObject(
          {.indexesNothing = true, .hasArrays = true, .elementRaisesEveryCall = true, .convertsArrays = false}) {}

float clsTrafficLoading::number(int32_t id) const { return NumericValue(propertyAt(id).vValue); }

void clsTrafficLoading::afterChange(int32_t id, const Variant& value, std::optional<int32_t>) {
    if (id == sAnnualESALs && isText(id)) {
        // The result is not used: a change of the ESALs stands even if no spectra can be estimated
        // from them yet.
        EstimateTraffic();
    } else if (id == iGrowthFunction) {
        // Growth function 3 is the S-curve of GrowthSeries; its rate goes by another string id
        // than the rate of the other functions.
        propertyAt(sGrowthRate).iStringID = value == Variant(int32_t{3}) ? 390 : 125;
    }
}

void clsTrafficLoading::afterElementChange(int32_t id, int32_t) {
    // Changes to the totals themselves are outside this range and start no calculation.
    if (id >= sSingleSingleAxleLoad && id <= sTridemDualAxleLoad && isText(id)) CalcSpectraTotal(totalOf(id));
}

void clsTrafficLoading::CalcSpectraTotal(int32_t iData) {
    // Also callable through automation, so ids other than the three totals are turned away before
    // they are used to find arrays.
    if (iData < sSingleTotalAxleLoad || iData > sTridemTotalAxleLoad) return;
    const tArray& single = arrayAt(singlePartOf(iData));
    const tArray& dual = arrayAt(singlePartOf(iData) + 1);
    tArray& total = arrayAt(iData);
    // The length of the total, not that of its parts, sets how many groups are added up.
    for (int32_t i = 0; i < total.iNumElements; ++i) {
        const float sum = NumericValue(GetArrayElementValue(single, i, DataTypeString)) +
                          NumericValue(GetArrayElementValue(dual, i, DataTypeString));
        // Writes straight into the array, so no DataChange is raised for the single elements.
        SetArrayElementValue(total, i, DataTypeString, Variant(SingleText(sum)));
    }
}

void clsTrafficLoading::SetTrafficDefaults() {
    // The distribution lives in the shared state and is the same for every strategy; it is written
    // again before each conversion.
    tTrafficDistribution& d = sharedState().traffic.distribution;
    d.iReserved1 = 11;
    for (int h = 0; h < 24; ++h) {
        d.xHourlyPercent[h] = kHourlyPercent[h];
        d.xHourlyPercentCV[h] = 0.1f;
    }
    for (int v = 0; v < 5; ++v) {
        d.xVehiclePercent[v] = kVehiclePercent[v];
        d.xVehiclePercentCV[v] = 0.1f;
    }
    for (int m = 0; m < 12; ++m) {
        // Twelve equal months of 8.33 make 99.96 percent.
        d.xMonthlyPercent[m] = 8.33f;
        d.xMonthlyPercentCV[m] = 0.1f;
    }
    d.xReserved2 = 40.0f;
    d.xReserved2CV = 0.1f;
    d.iReserved3 = 2;
    d.xReserved4 = 72.0f;
    d.xReserved4CV = 0.1f;
}

void clsTrafficLoading::FillTrafficRecords() {
    clsStrategy& strategy = parent();
    const auto info = strategy.strategyInfo();
    if (!info) throw ComError(91, className(), "Object variable or With block variable not set");
    // Every field is written on every fill: nothing of another strategy's conversion carries over.
    tTrafficConversion& t = sharedState().traffic.conversion;
    t = tTrafficConversion{};
    t.iReserved1 = 2;
    t.iRIGIDFLEX = idx_esalcvsurf_pcc;
    t.xStructuralNumber = 3.0f;
    t.xStructuralNumberCV = 0.1f;

    float thickness[2] = {0, 0};
    const std::string keys[2] = {info->GetPropValue(sEAStrategyKeyBase).toString(),
                                 info->GetPropValue(sEAStrategyKeyComparison).toString()};
    const auto collection = strategy.ParentCollection();
    // Both strategies must be in the collection. If either is missing, both thicknesses stay 0 and
    // so does the average below.
    if (collection && collection->Exists(Variant(keys[0])) && collection->Exists(Variant(keys[1]))) {
        for (int i = 0; i < 2; ++i) {
            const auto geometry = collection->Item(Variant(keys[i]))->geometry();
            if (!geometry) throw ComError(91, className(), "Object variable or With block variable not set");
            const tProperty slab = geometry->GetPropUDT(sSlabThicknessNew);
            // The two slabs may be kept in different units, so they are brought to inches before
            // they are averaged: 10 and 12 inches give 11.
            thickness[i] = ConvertUnit(slab.iUnit, UnitInches, slab.vValue);
        }
    }
    t.xSlabThickness = (thickness[0] + thickness[1]) * 0.5f;
    t.xSlabThicknessCV = 0.1f;
    t.xTerminalPSI = NumericValue(info->GetPropValue(sMinPSI));
    t.xTerminalPSICV = 0.1f;
    t.iSpectraPeriod = 2;
    t.iSpectraMonth = 2;
    // Not a number: 0, the unused input of spectra to ESALs (ESALs to spectra is not called then).
    t.xAnnualESALs = number(sAnnualESALs);
    t.xAnnualESALsCV = 0.1f;
    for (int k = 1; k <= esalcv_load_bins; ++k) {
        for (int g = 1; g <= esalcv_axle_columns; ++g) {
            // Columns 1 and 2 are the single-axle spectra, which end at row 20. In row 21, column
            // 2 is sent as 0, while column 3 takes element 20 of property 15.
            const bool sent = g > 2 || k <= kSingleAxleBins;
            const int32_t id = sSingleSingleAxleLoad + g - 1;
            t.xLoadBins[k - 1][g - 1] =
                sent ? NumericValue(GetArrayElementValue(arrayAt(id), k - 1, DataTypeString)) : 0;
            t.xLoadBinsCV[k - 1][g - 1] = sent ? 0.1f : 0;
        }
    }
    const tProperty& tire = propertyAt(sTirePressure);
    // The conversion record holds the pressure in PSI, whatever unit the input is shown in.
    t.xTirePressure = ConvertUnit(tire.iUnit, UnitPSI, tire.vValue);
    t.xTirePressureCV = 0.1f;
}

void clsTrafficLoading::StoreSpectra() {
    const tTrafficConversion& t = sharedState().traffic.conversion;
    for (int k = 1; k <= esalcv_load_bins; ++k) {
        for (int g = 1; g <= esalcv_axle_columns; ++g) {
            // The same limit as in FillTrafficRecords: these rows were sent as 0 and have no place
            // in the single-axle spectra.
            if (g <= 2 && k > kSingleAxleBins) continue;
            tArray& values = arrayAt(sSingleSingleAxleLoad + g - 1);
            // An array shorter than the record takes as many rows as it has elements; the rest of
            // the result is dropped.
            if (k > values.iNumElements) continue;
            // Axle counts are stored as whole-number text: 12.5 becomes "13".
            const double whole = RoundHalfAwayFromZero(t.xLoadBins[k - 1][g - 1]);
            // Bypasses afterElementChange, which would add up a total for each element; Estimate
            // does that once per total afterwards.
            SetArrayElementValue(values, k - 1, DataTypeString, Variant(FormatNumber(whole, "0")));
        }
    }
}

// Says nothing in the log about a missing strategy, because it also runs on its own after input
// changes, when the choice may not be complete yet.
bool clsTrafficLoading::EstimateTraffic() { return Estimate(false); }

// The same estimate, but a missing base or comparison strategy is logged.
bool clsTrafficLoading::EstimateTrafficForUser() { return Estimate(true); }

bool clsTrafficLoading::Estimate(bool bLogMissingStrategy) {
    // With the estimate switched off the spectra are left as entered, and this counts as success.
    if (!propertyAt(bEstimateSpectra).vValue.toBoolean()) return true;
    const auto info = parent().strategyInfo();
    if (!info) throw ComError(91, className(), "Object variable or With block variable not set");
    // Without both early-age strategies there is no slab to convert for.
    for (const auto& [key, choice] :
         {std::pair{sEAStrategyKeyBase, "base"}, std::pair{sEAStrategyKeyComparison, "comparison"}})
        if (info->GetPropValue(key).toString().empty()) {
            if (bLogMissingStrategy)
                logEvent(std::nullopt, "clsTrafficLoading.EstimateTraffic",
                         std::string("No ") + choice + " early-age strategy is chosen for the long-term strategy.");
            // False means that the spectra were not touched; the first missing key ends the check,
            // base before comparison.
            return false;
        }
    // Without annual ESALs there is nothing to convert: the spectra stay.
    const Variant esals = propertyAt(sAnnualESALs).vValue;
    // Empty text and an unset value are tested separately, so they are refused whatever IsNumeric
    // makes of them.
    if (!IsNumeric(esals) || (esals.isString() && esals.text().empty()) || esals.isEmpty()) {
        logEvent(std::nullopt, "clsTrafficLoading.EstimateTraffic",
                 "The annual ESALs are not a number: \"" + esals.toString() + "\"");
        return false;
    }
    SetTrafficDefaults();
    FillTrafficRecords();
    // The argument true asks for ESALs to spectra. On failure the stored spectra and totals stay
    // as they were, since nothing has been copied back yet.
    if (!CallTrafficFunctions2(true)) return false;
    StoreSpectra();
    // Must follow StoreSpectra, because the totals are added up from the parts just stored.
    for (int32_t total : {sSingleTotalAxleLoad, sTandemTotalAxleLoad, sTridemTotalAxleLoad}) CalcSpectraTotal(total);
    // One event stands for all the arrays, raised when parts and totals agree again.
    raiseDataChange(TrafficSpectra, Variant(int32_t{0}), nothing());
    return true;
}

// Runs the conversion the other way, from the stored spectra to ESALs. af_ESALs is set only on
// success, and the stored annual ESALs are not changed.
bool clsTrafficLoading::EstimateESALs(float& af_ESALs) {
    SetTrafficDefaults();
    FillTrafficRecords();
    if (!CallTrafficFunctions2(false)) return false;
    af_ESALs = sharedState().traffic.conversion.xAnnualESALs;
    return true;
}

// Fills the growth series but does not touch a chart; PlotTLGrowth copies the series afterwards.
void clsTrafficLoading::PlotGrowthFun(bool bAnnual) {
    try {
        const auto info = parent().strategyInfo();
        if (!info) throw ComError(91, className(), "Object variable or With block variable not set");
        const int32_t n =
            ConvertToDataType(DataTypeLong, Variant(NumericValue(info->GetPropValue(sAnalysisPeriod)))).toLong();
        const float rate = number(sGrowthRate);
        // The rate is entered in percent, so 4 becomes 0.04, and a rate of 0 or less counts as no
        // growth. A negative analysis period becomes 0, which leaves the single point of year 0.
        const auto points =
            GrowthSeries(ConvertToDataType(DataTypeLong, propertyAt(iGrowthFunction).vValue).toLong(), std::max(n, 0),
                         rate > 0 ? rate / 100 : 0, number(sADTFinal), number(sCrossOverYear), bAnnual);
        growth_->setINumPoints(static_cast<int32_t>(points.size()));
        float minX = 0, maxX = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            growth_->setXXData(static_cast<int16_t>(i), points[i].first);
            growth_->setXYData(static_cast<int16_t>(i), points[i].second);
            minX = std::min(minX, points[i].first);
            maxX = std::max(maxX, points[i].first);
        }
        growth_->setXMinX(minX);
        growth_->setXMaxX(maxX);
    } catch (...) {
        // Errors end here in the log, so PlotTLGrowth goes on with whatever the series holds.
        logEvent(currentError(), "clsTrafficLoading.PlotGrowthFun");
    }
}

void clsTrafficLoading::InitTLGrowthChart(bool bAnnual, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    // PlotTLGrowth saves under this name, so both calls need the same bAnnual; otherwise one
    // picture lands in the other's file.
    growthImage_ = sharedState().sLocalAppDataPath() + (bAnnual ? "TLGrowthAnnual.png" : "TLGrowthCumulative.png");
    growth_->setXHoleValue(kHole);
    ChartBatch batch(chart);
    chart.Interior()->SetBackgroundColor(static_cast<int32_t>(kWhite));
    chart.Header()->SetIsShowing(false);
    platform::chart::ChartGroup& group = chart.group(1);
    group.SetChartType(static_cast<int32_t>(platform::chart::ChartType::Plot));
    group.Data()->SetNumSeries(1);
    const auto line = group.styles().Item(1)->Line();
    line->SetColor(static_cast<int32_t>(kBlue));
    line->SetWidth(2);
    group.styles().Item(1)->Symbol()->SetShape(static_cast<int32_t>(platform::chart::SymbolShape::None));
    // The growth curve is the only series shown; the second chart group is emptied in case it
    // still holds one.
    chart.group(2).Data()->SetNumSeries(0);
    chart.axis(AxisId::Y).Title()->SetText("Loads / Base-Year ADT (%)");
    chart.axis(AxisId::X).Title()->SetText("Year");
    // Numbers along x, whatever labels an earlier picture of the hidden chart left there.
    chart.axis(AxisId::X).SetAnnotationMethod(static_cast<int32_t>(platform::chart::Annotation::Values));
    styleAxes(chart, {AxisId::X, AxisId::Y});
}

bool clsTrafficLoading::PlotTLGrowth(bool bAnnual, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    {
        ChartBatch batch(chart);
        PlotGrowthFun(bAnnual);
        CopyPlotDataToChart(asObject(chart), 1, *growth_, false, true);
        // The curve starts at 100, so the y axis does too, in place of the 0 set by styleAxes.
        chart.axis(AxisId::Y).Min()->SetValue(100);
    }
    // Comes after the inner block, when the batch has ended. A chart supplied by the caller is not
    // saved, nor is anything before InitTLGrowthChart has set a path.
    if (DrawsOnHiddenChart(ao_Chart) && !growthImage_.empty()) SaveChartImage(growthImage_, false);
    return true;
}

void clsTrafficLoading::InitTLSpectraChart(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    const SpectrumChart* row = spectrumChartOf(iData);
    // An unknown id clears the heading; the series and the image path keep what an earlier call
    // gave them.
    if (!row) {
        chart.Header()->SetText("");
        return;
    }
    spectraImage_ = sharedState().sLocalAppDataPath() + row->image;
    for (const auto& series : {single_, dual_}) {
        series->setXHoleValue(kHole);
        series->setINumPoints(row->bins);
        // Places the points in the middle of their load groups: the first at 1000 pounds, the last
        // of 20 at 39,000.
        for (int32_t j = 0; j < row->bins; ++j) series->setXXData(static_cast<int16_t>(j), 2000.0f * (j + 1) - 1000);
    }
    ChartBatch batch(chart);
    chart.Interior()->SetBackgroundColor(static_cast<int32_t>(kWhite));
    chart.Header()->SetText(row->title);
    chart.Header()->SetIsShowing(true);
    platform::chart::ChartGroup& group = chart.group(1);
    group.SetChartType(
        static_cast<int32_t>(row->total ? platform::chart::ChartType::StackingBar : platform::chart::ChartType::Bar));
    group.Data()->SetNumSeries(row->total ? 2 : 1);
    // A tire type keeps its color across the charts: blue for single tires, red for dual. In a
    // total the first series is the single-tire part.
    const OleColor first = row->total || !isDualTire(iData) ? kBlue : kRed;
    group.styles().Item(1)->Fill()->SetColor(static_cast<int32_t>(first));
    group.styles().Item(1)->Line()->SetColor(static_cast<int32_t>(first));
    if (row->total) {
        group.styles().Item(2)->Fill()->SetColor(static_cast<int32_t>(kRed));
        group.styles().Item(2)->Line()->SetColor(static_cast<int32_t>(kRed));
    }
    styleAxes(chart, {AxisId::Y});
    chart.axis(AxisId::Y).Title()->SetText("Number of Axle Loads per Year");
    chart.axis(AxisId::X).Title()->SetText("Axle Load Group (pounds)");
    // Numbers along x, whatever labels an earlier picture of the hidden chart left there.
    chart.axis(AxisId::X).SetAnnotationMethod(static_cast<int32_t>(platform::chart::Annotation::Values));
    // Ends the axis at the upper edge of the last group, 40,000 pounds for 20 groups, so that the
    // last bar fits.
    chart.axis(AxisId::X).Max()->SetValue(2000.0 * row->bins);
}

bool clsTrafficLoading::PlotTLSpectra(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    {
        ChartBatch batch(chart);
        const auto fill = [&](clsPlotData& series, int32_t id, int32_t chartSeries) {
            const std::vector<float> values = NumericElements(arrayAt(id));
            // Stops at the shorter of series and array; points beyond the array keep the y values
            // they had. The number of points comes from InitTLSpectraChart, which therefore has to
            // run first for the same id.
            for (int32_t j = 0; j < series.iNumPoints() && j < static_cast<int32_t>(values.size()); ++j)
                series.setXYData(static_cast<int16_t>(j), values[static_cast<std::size_t>(j)]);
            CopyPlotDataToChart(asObject(chart), chartSeries, series, false, false);
        };
        if (iData >= sSingleSingleAxleLoad && iData <= sTridemDualAxleLoad) {
            fill(isDualTire(iData) ? *dual_ : *single_, iData, 1);
        } else if (iData >= sSingleTotalAxleLoad && iData <= sTridemTotalAxleLoad) {
            // The two parts stacked, not the stored total.
            fill(*single_, singlePartOf(iData), 1);
            // Series 2 is the dual-tire part, matching the colors set by InitTLSpectraChart.
            fill(*dual_, singlePartOf(iData) + 1, 2);
        }
    }
    if (DrawsOnHiddenChart(ao_Chart) && !spectraImage_.empty()) SaveChartImage(spectraImage_, false);
    return true;
}

const MemberTable& clsTrafficLoading::memberTable() const {
    using C = clsTrafficLoading;
    // clsStrategyInfo calls EstimateTraffic by this name, so the entry must keep it.
    // EstimateTrafficForUser is not listed and can be reached from C++ only.
    static const MemberTable table =
        arrayInputMembers("clsTrafficLoading", {
                                                   method<&C::InitTLGrowthChart>("InitTLGrowthChart"),
                                                   method<&C::PlotTLGrowth>("PlotTLGrowth"),
                                                   method<&C::InitTLSpectraChart>("InitTLSpectraChart"),
                                                   method<&C::PlotTLSpectra>("PlotTLSpectra"),
                                                   method<&C::CalcSpectraTotal>("CalcSpectraTotal"),
                                                   propertyMembers::SetUnit,
                                                   method<&C::EstimateTraffic>("EstimateTraffic"),
                                                   method<&C::EstimateESALs>("EstimateESALs"),
                                               });
    return table;
}

}  // namespace kv3dom
