/*
 * Derives the dependent concrete inputs whenever one of their sources changes. A new 28-day
 * strength or coefficient recomputes the tensile and compressive strengths, a new strength type or
 * estimate switch may also reload coefficients or predict the modulus, and a new mix content
 * refreshes the total and ratios. Derived values are written back through SetPropValue, so they
 * pass through the same hooks as entered ones, and a new branch in afterChange must not set the
 * property that triggers it. The two charts read the stored arrays and need their Init method run
 * before the Plot method.
 */
#include "model/inputs/clsPCC.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Format.h"
#include "platform/automation/ObjectFactory.h"

namespace kv3dom {

using namespace platform::automation;
using platform::chart::AxisId;
using platform::chart::Chart;
using platform::chart::OleColor;
using platform::chart::rgb;

namespace {

constexpr int32_t UnitPSI = 16;
constexpr float kHole = -9999;

// Each row holds tensile A and B, then compressive A and B, for strength = A * s^B with s in psi.
// The rows follow the strength types 1 to 4. A third-point flexural strength of 650 psi gives
// 0.718 * 650 = 467 psi tensile and 0.287 * 650^1.5 = 4756 psi compressive.
constexpr std::array<StrengthCoefficients, 4> kCoefficients = {{
    {"0.718", "1.000", "0.287", "1.500"},  // third-point flexural
    {"0.620", "1.00", "0.230", "1.500"},   // centre-point flexural
    {"1.650", "0.667", "1.0", "1.0"},      // compressive
    {"1.00", "1.00", "0.472", "1.500"},    // indirect tensile
}};

// The mix's slice colours in constituent order.
constexpr std::array<OleColor, 7> kMixColors = {rgb(219, 219, 219), rgb(210, 180, 140), rgb(0, 0, 255),
                                                rgb(255, 255, 0),   rgb(64, 224, 208),  rgb(255, 0, 255),
                                                rgb(173, 255, 47)};

// Positions of the first four constituents in the sConstituents array; the calculations index by
// them, so the order must match the stored data.
enum eKV3PCCMixConst : int32_t { CoarseAggregate, FineAggregate, Water, Cement };

// A ratio as "0.000" text; "0.000" when the divisor is not above 0.001.
std::string ratioText(float numerator, float divisor) {
    return FormatNumber(divisor > 0.001f ? numerator / divisor : 0.0f, "0.000", 7);
}

}  // namespace

// Types count from 1 and the table from 0. An unknown type gives null, which callers must test.
const StrengthCoefficients* DefaultStrengthCoefficientsOf(int32_t strengthType) {
    if (strengthType < 1 || strengthType > 4) return nullptr;
    return &kCoefficients[static_cast<std::size_t>(strengthType - 1)];
}

clsPCC::clsPCC() : InputObject({.indexesNothing = true, .hasArrays = true}) {}

bool clsPCC::estimatesModulus() const { return propertyAt(bEstimate28DayModulus).vValue.toBoolean(); }

void clsPCC::afterElementChange(int32_t id, int32_t) {
    if (id == sConstituents && isText(id)) PCCMixCalculations();
}

void clsPCC::afterChange(int32_t id, const Variant&, std::optional<int32_t>) {
    // Text properties are dealt with here and return; the chain further down is reached only by
    // properties of other types, such as the choices and switches.
    if (isText(id)) {
        if (id == s28DayStrength) {
            // The strengths come first, so that the predictor, which is handed the whole strategy,
            // finds them already matching the new 28-day strength.
            CalcStrengths();
            if (estimatesModulus()) PredictModulus();
        } else if (id >= sTensileA && id <= sCompressiveB) {
            CalcStrengths();
        } else if (id == sNumMaturityPoints) {
            // The three maturity arrays are resized together, because the strength-gain plot pairs
            // their elements by index up to this count.
            const int32_t n = ConvertToDataType(DataTypeLong, propertyAt(id).vValue).toLong();
            for (int32_t array : {sMaturityAges, sMaturityStrengths, sMaturityValues})
                ResizeKeepingValues(arrayAt(array), propertyAt(array).iDataType, n);
        }
        return;
    }
    if (id == iPCCStrengthType) {
        if (propertyAt(bEstimateStrengthCoeff).vValue.toBoolean()) {
            // Setting the coefficients one after another can already run CalcStrengths on a
            // mixture of old and new ones. The call that follows works on the full set and settles
            // the result.
            DefaultStrengthCoefficients();
            CalcStrengths();
        }
        if (estimatesModulus()) PredictModulus();
    } else if (id == bEstimateStrengthCoeff) {
        if (propertyAt(id).vValue.toBoolean()) {
            DefaultStrengthCoefficients();
            CalcStrengths();
        }
    } else if (id == s28DayStrength || id == bEstimate28DayModulus) {
        if (estimatesModulus()) PredictModulus();
    } else if (id == bEstimatePCCCTE || id == iAggType) {
        // Runs when the estimate is switched on and when the aggregate type changes while it is
        // on. With the estimate off, the entered expansion values stay untouched.
        if (propertyAt(bEstimatePCCCTE).vValue.toBoolean()) {
            const int32_t aggType = ConvertToDataType(DataTypeLong, propertyAt(iAggType).vValue).toLong();
            // Each default is asked for in the unit its own property holds, so no conversion
            // follows.
            SetPropValue(sAggCTE, Variant(GetDefaultAggCTE(aggType, propertyAt(sAggCTE).iUnit)));
            SetPropValue(sPCCCTE, Variant(GetDefaultPCCCTE(aggType, propertyAt(sPCCCTE).iUnit)));
        }
    }
}

void clsPCC::DefaultStrengthCoefficients() {
    const auto* c =
        DefaultStrengthCoefficientsOf(ConvertToDataType(DataTypeLong, propertyAt(iPCCStrengthType).vValue).toLong());
    // For a type outside the table the present coefficients are kept.
    if (!c) return;
    SetPropValue(sTensileA, Variant(c->tensileA));
    SetPropValue(sTensileB, Variant(c->tensileB));
    SetPropValue(sCompressiveA, Variant(c->compressiveA));
    SetPropValue(sCompressiveB, Variant(c->compressiveB));
}

void clsPCC::CalcStrengths() {
    // The coefficients are those of a strength in psi: the strength is taken in psi and each
    // result brought into its own property's unit.
    const tProperty& strength = propertyAt(s28DayStrength);
    const double s = ConvertValue(DataTypeSingle, strength.vValue, strength.iUnit, UnitPSI).toSingle();
    auto derived = [&](int32_t target, int32_t a, int32_t b) {
        // For a compressive strength of 4000 psi the tensile result is 1.650 * 4000^0.667, about
        // 417 psi, while A = B = 1.0 returns the compressive strength unchanged.
        const double value = NumericValue(propertyAt(a).vValue) * std::pow(s, NumericValue(propertyAt(b).vValue));
        if (!std::isfinite(value))
            throw ComError(errors::InvalidProcedureCall, className(), "Invalid procedure call or argument");
        // Conversion comes before rounding, so the whole number is a whole number of the target's
        // own unit and not a converted psi figure.
        const Variant inUnit = ConvertValue(DataTypeDouble, Variant(value), UnitPSI, propertyAt(target).iUnit);
        SetPropValue(target, Variant(Format(inUnit, "0")));
    };
    derived(sTensileStrength, sTensileA, sTensileB);
    derived(sCompStrength, sCompressiveA, sCompressiveB);
}

void clsPCC::PredictModulus() {
    const std::shared_ptr<Dispatch> predictor = createObject(kModulusPredictorProgID);
    // The predictor gets the owning strategy by reference and its return value is not used, so
    // nothing is stored by this method itself.
    Variant strategy(std::static_pointer_cast<Dispatch>(Parent()));
    predictor->invoke("PredictPCCMod", CallKind::Method, {byRef(strategy)});
}

Variant clsPCC::PCCMixCalculations() {
    std::vector<float> c = NumericElements(arrayAt(sConstituents));
    // Missing constituents count as zero, which keeps the four fixed positions readable for a
    // short or empty array.
    c.resize(std::max<std::size_t>(c.size(), 4), 0.0f);
    float total = 0;
    for (float v : c) total += v;
    SetPropValue(sContentsTotal, Variant(SingleText(total)));
    SetPropValue(sWaterCementRatio, Variant(ratioText(c[Water], c[Cement])));
    // Whatever is neither aggregate nor water counts as cementitious, so the cement and every
    // constituent after it. Contents of 1800, 1200, 250, 500 and 100 total 3850: water over cement
    // is 250 / 500 = 0.500, and water over cementitious 250 / 600 = 0.417.
    const float cementitious = total - c[CoarseAggregate] - c[FineAggregate] - c[Water];
    SetPropValue(sWaterCementitousRatio, Variant(ratioText(c[Water], cementitious)));
    // Raised after the total and both ratios are stored, so a listener that reads them on this
    // event gets the new set.
    raiseDataChange(MixCalculations, Variant(int32_t{0}), nothing());
    return Variant();
}

void clsPCC::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    tProperty& p = propertyAt(ai_ID);
    // Relabelling keeps the number and raises no event for this property; the project still counts
    // as changed.
    if (!bConvertValue) {
        p.iUnit = iNewUnit;
        SetProjectChanged(true);
    } else if (p.bIsArray) {
        const bool wholeNumbers = ai_ID == sMaturityValues || ai_ID == sMaturityStrengths;
        // A failed conversion leaves the old unit beside the old numbers and ends the call, so no
        // event is raised. Maturity values and strengths are formatted as whole numbers.
        if (!ConvertPropValueArray(p, arrayAt(ai_ID), iNewUnit, wholeNumbers ? "0" : "")) return;
        p.iUnit = iNewUnit;
        if (ai_ID == sConstituents) {
            // The total is a sum of the constituents and has to share their unit. It is converted
            // separately, and its unit moves only if its number did.
            tProperty& total = propertyAt(sContentsTotal);
            if (ConvertPropValue(total, iNewUnit)) total.iUnit = iNewUnit;
        }
        raiseDataChange(ai_ID, Variant(int32_t{0}), Variant(int32_t{-1}));
    } else {
        if (!ConvertPropValue(p, iNewUnit)) return;
        p.iUnit = iNewUnit;
        raiseDataChange(ai_ID, p.vValue, nothing());
    }
    // A relabelled strength is a different strength in psi although its number is the same, so the
    // derived strengths are recomputed on that path too.
    if (ai_ID == s28DayStrength) CalcStrengths();
}

void clsPCC::InitStrengthGainChart(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    const auto unitText = [](int32_t unit) {
        if (!sharedState().definitions) throw ComError(91, "clsPCC", "Object variable or With block variable not set");
        // Unit numbers start at 1 and the text list at 0.
        return sharedState().definitions->sUnitText(unit - 1);
    };
    std::string xTitle;
    if (iData == sMaturityAges) xTitle = "Equivalent Age (hours)";
    if (iData == sMaturityValues) xTitle = "Maturity (" + unitText(propertyAt(sMaturityValues).iUnit) + ")";
    const std::string yTitle = "Strength (" + unitText(propertyAt(sMaturityStrengths).iUnit) + ")";
    ChartBatch batch(chart);
    chart.axis(AxisId::X).Title()->SetText(xTitle);
    chart.axis(AxisId::Y).Title()->SetText(yTitle);
    platform::chart::ChartGroup& group = chart.group(1);
    group.SetChartType(static_cast<int32_t>(platform::chart::ChartType::Plot));
    group.Data()->SetNumSeries(1);
    group.Data()->SetHoleValue(kHole);
    // The plot data and the chart must agree on the hole value; otherwise a point marked as
    // missing would be drawn at -9999.
    strengthPlot_->setXHoleValue(kHole);
    const auto style = group.styles().Item(1);
    style->Symbol()->SetShape(static_cast<int32_t>(platform::chart::SymbolShape::Dot));
    style->Symbol()->SetColor(static_cast<int32_t>(rgb(255, 0, 0)));
    style->Symbol()->SetSize(5);
    style->Line()->SetPattern(static_cast<int32_t>(platform::chart::LinePattern::None));
    for (AxisId axis : {AxisId::X, AxisId::Y}) {
        chart.axis(axis).MajorGrid()->SetColor(static_cast<int32_t>(rgb(190, 190, 190)));
        chart.axis(axis).MajorGrid()->SetIsShowing(true);
        chart.axis(axis).Min()->SetValue(0);
        // The top follows the strengths, whatever an earlier picture of the hidden chart fixed.
        chart.axis(axis).Max()->SetIsDefault(true);
    }
}

bool clsPCC::PlotStrengthGain(int32_t iData, std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    const std::string image = iData == sMaturityAges || iData == sMaturityValues ? "strengthgain.png" : "";
    const int32_t n = ConvertToDataType(DataTypeLong, propertyAt(sNumMaturityPoints).vValue).toLong();
    // The number of points is set before the loop fills them in.
    strengthPlot_->setINumPoints(n);
    const tArray& xs = arrayAt(iData);
    const tArray& strengths = arrayAt(sMaturityStrengths);
    float minX = 0, maxX = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Variant x = GetArrayElementValue(xs, i, propertyAt(iData).iDataType);
        // A blank age or maturity turns its strength into a hole. The point keeps its place in the
        // series, so later points stay paired with their own strengths.
        const bool empty = x.isEmpty() || (x.isString() && x.text().empty());
        const float xv = NumericValue(x);
        strengthPlot_->setXXData(static_cast<int16_t>(i), xv);
        strengthPlot_->setXYData(
            static_cast<int16_t>(i),
            empty ? kHole : NumericValue(GetArrayElementValue(strengths, i, propertyAt(sMaturityStrengths).iDataType)));
        // The first point seeds both bounds, so the zero they start from does not count: ages 24,
        // 72 and 168 give 24 to 168. With no points both stay 0.
        minX = i == 0 ? xv : std::min(minX, xv);
        maxX = i == 0 ? xv : std::max(maxX, xv);
    }
    strengthPlot_->setXMinX(minX);
    strengthPlot_->setXMaxX(maxX);
    CopyPlotDataToChart(std::static_pointer_cast<Dispatch>(chart.shared_from_this()), 1, *strengthPlot_, false, true);
    // An image is written only for the hidden chart, and only for the two X series that have a
    // file name; a caller's own chart is just drawn on.
    if (DrawsOnHiddenChart(ao_Chart) && !image.empty()) SaveReportImage(image, false);
    return true;
}

void clsPCC::InitPCCMixChart(std::optional<ChartPtr> ao_Chart) {
    // Prepares the pie for seven slices, one colour of kMixColors each; PlotPCCMix fills the same
    // plot data from the constituents.
    InitPieChart(ChartOrHidden(ao_Chart), *mixPlot_, kMixColors, 7);
}

bool clsPCC::PlotPCCMix(std::optional<ChartPtr> ao_Chart) {
    Chart& chart = ChartOrHidden(ao_Chart);
    PlotPieSlices(chart, *mixPlot_, NumericElements(arrayAt(sConstituents)));
    if (DrawsOnHiddenChart(ao_Chart)) SaveReportImage("pccmix.jpg", true);
    return true;
}

const MemberTable& clsPCC::memberTable() const {
    using C = clsPCC;
    static const MemberTable table =
        arrayInputMembers("clsPCC", {
                                        method<&C::InitStrengthGainChart>("InitStrengthGainChart"),
                                        method<&C::PlotStrengthGain>("PlotStrengthGain"),
                                        method<&C::InitPCCMixChart>("InitPCCMixChart"),
                                        method<&C::PlotPCCMix>("PlotPCCMix"),
                                        method<&C::PCCMixCalculations>("PCCMixCalculations"),
                                        propertyMembers::SetUnit,
                                        inputMembers::Parent,
                                    });
    return table;
}

}  // namespace kv3dom
