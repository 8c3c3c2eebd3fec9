/*
 * Keeps the crack-spacing results of five time periods and draws the chosen one as bars, with the
 * two spacing limits as vertical lines. A run's numbers enter a result set through its
 * SetDataArray and SetPropValue, which bring them into the units shown. The owning object picks a
 * set by its time-period property, and Plot copies that set's arrays to the chart.
 * InitAnalysisChart belongs before Plot, because it sets up the two series per chart group that
 * Plot fills. A unit change goes through SetXUnit, which converts all five sets but redraws just
 * the chosen one.
 */
#include "model/results/clsAnalysisEACRCP.h"

#include "model/core/mod_Array.h"
#include "model/core/mod_Utility.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

// The unit of the crack-spacing classes a run gives (feet).
constexpr int32_t kEngineSpacingUnit = 2;

// clsGeometry ids of the crack-spacing limits.
constexpr int32_t kCrackSpacingMin = 5;
constexpr int32_t kCrackSpacingMax = 7;

constexpr int32_t kShow = static_cast<int32_t>(chart::SeriesDisplay::Show);
constexpr int32_t kHide = static_cast<int32_t>(chart::SeriesDisplay::Hide);
constexpr int32_t kExclude = static_cast<int32_t>(chart::SeriesDisplay::Exclude);

}  // namespace

// --- clsAnalysisEACRCPData ---------------------------------------------------------------

void clsAnalysisEACRCPData::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    tProperty& p = propertyAt(ai_ID);
    // Properties of other types are passed over silently: the caller gets no error and the stored
    // value stays.
    if (p.iDataType != DataTypeString) return;
    // The hole test has to come before the conversion. A scaled -9999 would no longer match kHole
    // and would appear as a real result.
    float value = Value.toSingle();
    // The hole value: a period without a crack has no spacing, width, steel stress or bond
    // length, and shows an empty cell.
    if (value == kHole) {
        p.vValue = Variant(std::string());
        return;
    }
    // Converts only when both units are known and differ; a 0 on either side leaves the number as
    // it came.
    if (p.iDefaultUnitUSCS != 0 && p.iUnit != 0 && p.iDefaultUnitUSCS != p.iUnit)
        value = ConvertUnit(p.iDefaultUnitUSCS, p.iUnit, Variant(value));
    p.vValue = Variant(value);
}

void clsAnalysisEACRCPData::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    SetUnitWithoutEvent(propertyAt(ai_ID), arrayAt(ai_ID), iNewUnit, bConvertValue, false);
}

// Empties the three arrays but leaves the summaries and the units alone. The count of 0 is what
// marks a set as empty: bounds of 0 and 0 would also fit an array of one element.
void clsAnalysisEACRCPData::InitData() {
    for (int32_t id : {crcpXData, crcpYDataCumulativeCrackSpacing, crcpYDataIncrementalCrackSpacing}) {
        tArray& a = arrayAt(id);
        a.iNumElements = 0;
        a.iLowerBound = 0;
        a.iUpperBound = 0;
        a.xSingle.clear();
    }
}

void clsAnalysisEACRCPData::SetDataArray(int32_t ai_ID, Variant& av_Array) {
    tArray& a = arrayAt(ai_ID);
    const int32_t n = ArrayLength(av_Array);
    a.iNumElements = n;
    a.iLowerBound = 0;
    // Bounds are zero-based and inclusive, so 20 classes give 0 to 19.
    a.iUpperBound = n - 1;
    if (n > 0) a.xSingle = singlesOf(av_Array);
    // The run's class centres come in feet. They are kept in the unit the page shows them in (an
    // earlier run's, switched there), as the summaries are; the first run's stay in feet.
    if (ai_ID != crcpXData) return;
    tProperty& p = propertyAt(ai_ID);
    const int32_t shown = p.iUnit;
    // The new numbers are labelled as feet before converting. With the label left by an earlier
    // run, source and target unit would look the same and feet would be shown as that unit.
    p.iUnit = kEngineSpacingUnit;
    if (shown != 0 && shown != kEngineSpacingUnit) ConvertPropValueArray(p, a, shown);
}

// Converts the class centres alone. The two frequency arrays hold percentages, which are the same
// in every length unit.
void clsAnalysisEACRCPData::ConvertXUnit(int32_t iNewUnit) {
    ConvertPropValueArray(propertyAt(crcpXData), arrayAt(crcpXData), iNewUnit);
}

const MemberTable& clsAnalysisEACRCPData::memberTable() const {
    using C = clsAnalysisEACRCPData;
    // Built on the first call and then shared by all objects of the class. ConvertXUnit and
    // LoadPropertyNodes are not listed, so they can be reached from C++ only.
    static const MemberTable table("clsAnalysisEACRCPData", {
                                                                propertyMembers::iNumProperties,
                                                                propertyMembers::GetPropValue,
                                                                propertyMembers::SetPropValue,
                                                                propertyMembers::GetPropUDT,
                                                                propertyMembers::GetArrayUDT,
                                                                method<&C::InitData>("InitData"),
                                                                method<&C::SetDataArray>("SetDataArray"),
                                                                getter<&C::Parent>("Parent"),
                                                                propertyMembers::SetUnit,
                                                            });
    return table;
}

// --- clsAnalysisEACRCP -------------------------------------------------------------------

clsAnalysisEACRCP::clsAnalysisEACRCP() : evap_(std::make_shared<clsAnalysisEvap>()) {
    // Each period gets its own object here and no method replaces it, so the loops over sets_ need
    // no null test.
    for (auto& set : sets_) set = std::make_shared<clsAnalysisEACRCPData>();
}

// Objects should be made here rather than by the constructor alone: the link from evap_ back to
// its owner needs a shared pointer to the finished object, which does not exist yet while the
// constructor runs.
std::shared_ptr<clsAnalysisEACRCP> clsAnalysisEACRCP::create() {
    auto object = std::make_shared<clsAnalysisEACRCP>();
    object->evap_->SetParent(object);
    return object;
}

std::shared_ptr<clsAnalysisEACRCPData> clsAnalysisEACRCP::clsAnalysisEACRCPDataAt(int32_t ai_Index) const {
    // The index is zero-based, from 0 for crcpDay1 to 4 for crcpYear; -1 or 5 raises the error
    // instead of reading outside the array.
    if (ai_Index < crcpDay1 || ai_Index > crcpYear)
        throw ComError(errors::SubscriptOutOfRange, className(), "Subscript out of range");
    return sets_[static_cast<std::size_t>(ai_Index)];
}

void clsAnalysisEACRCP::UpdateProgress(float ai_Progress) {
    // Progress is not stored. It exists only as an event under the id -1, so it cannot be read
    // back later.
    raiseDataChange(eacrcpProgress, Variant(ai_Progress), nothing());
}

Variant clsAnalysisEACRCP::GetPropValue(int32_t ai_ID, std::optional<int32_t>) const {
    return propertyAt(ai_ID).vValue;
}

void clsAnalysisEACRCP::SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t>) {
    tProperty& p = propertyAt(ai_ID);
    // Text properties are stored and announced even when the value is unchanged. The others return
    // early on an equal value, which saves a redraw and an event.
    if (p.iDataType == DataTypeString) {
        p.vValue = Value;
    } else {
        if (!valueDiffers(ai_ID, Value)) return;
        p.vValue = Value;
        // These two properties decide what Plot draws. The redraw comes before the event, so a
        // listener finds the chart already showing the new choice.
        if (ai_ID == eacrcpCRCPTimePeriod || ai_ID == eacrcpPlotType) Plot();
    }
    raiseDataChange(ai_ID, Value, nothing());
}

void clsAnalysisEACRCP::SetUnit(int32_t ai_ID, int32_t iNewUnit, bool bConvertValue) {
    SetUnitWithoutEvent(propertyAt(ai_ID), arrayAt(ai_ID), iNewUnit, bConvertValue, false);
}

void clsAnalysisEACRCP::InitData() {
    for (const auto& set : sets_) set->InitData();
}

const clsAnalysisEACRCPData& clsAnalysisEACRCP::selectedSet() const {
    // The property counts periods from 1 while the sets count from 0: a value of 4 selects index
    // 3, crcpDayCritical. A value of 0 becomes -1 and ends in the subscript error.
    return *clsAnalysisEACRCPDataAt(Variant(propertyAt(eacrcpCRCPTimePeriod).vValue).toLong() - 1);
}

std::string crackSpacingAxisTitle(int32_t unit) {
    return unit > 0 ? "Crack Spacing (" + unitText(unit) + ")" : "Crack Spacing";
}

void clsAnalysisEACRCP::InitAnalysisChart() {
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    c.Interior()->SetBackgroundColor(kWhite);
    chart::Axis& x = c.axis(chart::AxisId::X);
    automaticNumberAxis(x);
    x.SetFontSize(10);
    gridLines(x, kGridGrey, chart::LinePattern::Solid);
    // Spacings and frequencies cannot be negative, so both axes start at 0, while the upper end of
    // the X axis is left to the chart.
    x.Min()->SetValue(0);
    x.Max()->SetIsDefault(true);
    chart::Axis& y = c.axis(chart::AxisId::Y);
    y.Title()->SetText(kFrequencyAxisTitle);
    gridLines(y, kGridGrey, chart::LinePattern::LongDash);
    y.MajorGrid()->Spacing()->SetIsDefault(true);
    y.Min()->SetValue(0);

    chart::ChartGroup& bars = c.group(1);
    // Both bar series stand on the same classes, so they share one X vector. Series 1 is the
    // cumulative and series 2 the incremental distribution.
    setUpGroup(bars, chart::ChartType::Bar, chart::DataLayout::SharedX, 2);
    for (int32_t s = 1; s <= 2; ++s) {
        styleLine(bars, s, kBlue, 2);
        bars.styles().Item(s)->Fill()->SetColor(kBlue);
        bars.Data()->SetNumPoints(s, 0);
    }
    chart::ChartGroup& limits = c.group(2);
    // Unlike the bars, each limit line needs X values of its own, hence the general layout.
    setUpGroup(limits, chart::ChartType::Plot, chart::DataLayout::General, 2);
    for (int32_t s = 1; s <= 2; ++s) {
        // No points yet: the lines appear once drawLimitLines supplies their ends.
        limits.Data()->SetNumPoints(s, 0);
        styleLine(limits, s, kRed, 2, static_cast<int32_t>(chart::LinePattern::LongShortLongDash));
    }
    c.SetIsBatched(false);
}

void clsAnalysisEACRCP::drawLimitLines(chart::Chart& c, const clsAnalysisEACRCPData& set) {
    chart::ChartData& limits = *c.group(2).Data();
    limits.SetHoleValue(kHole);
    limits.SetNumSeries(2);
    // The limits are brought into the unit of the average crack spacing, not that of the classes.
    // The two properties must therefore have the same unit when this runs, or the lines stand at
    // the wrong place on the X axis.
    const int32_t unit = set.GetPropUDT(crcpCrackSpacingAverage).iUnit;
    const DispatchPtr strategy = Parent();
    int32_t series = 1;
    for (int32_t id : {kCrackSpacingMin, kCrackSpacingMax}) {
        const tProperty limit = inputRecord(strategy, "clsGeometry", id);
        const float x = ConvertUnit(limit.iUnit, unit, Variant(inputValue(strategy, "clsGeometry", id).toSingle()));
        limits.SetNumPoints(series, 2);
        // Two points with the same X make a vertical line. It runs from 0 to 100 because the Y
        // axis is a percentage.
        limits.SetX(series, 1, x);
        limits.SetX(series, 2, x);
        limits.SetY(series, 1, 0);
        limits.SetY(series, 2, 100);
        ++series;
    }
}

void clsAnalysisEACRCP::Plot() {
    const clsAnalysisEACRCPData& set = selectedSet();
    chart::Chart& c = boundChart(chart_);
    BatchedState batch(c);
    chart::ChartData& bars = *c.group(1).Data();
    const tArray x = set.GetArrayUDT(crcpXData);
    const int32_t xUnit = set.GetPropUDT(crcpXData).iUnit;
    // A set without classes is a normal state, before a run or after InitData, and not an error.
    if (x.iNumElements < 1) {
        // Nothing to draw yet; the chart still names what it shows.
        c.axis(chart::AxisId::X).Title()->SetText(crackSpacingAxisTitle(xUnit));
        bars.SetSeriesDisplay(1, kHide);
        bars.SetSeriesDisplay(2, kHide);
        chart::ChartData& limits = *c.group(2).Data();
        // Takes away the limit lines that an earlier plot of a filled set may have left.
        limits.SetNumPoints(1, 0);
        limits.SetNumPoints(2, 0);
        return;
    }
    c.axis(chart::AxisId::X).Title()->SetText(crackSpacingAxisTitle(xUnit));
    // The point counts follow the class count, which may differ from one set to the next.
    bars.SetNumPoints(1, x.iNumElements);
    bars.SetNumPoints(2, x.iNumElements);
    // One X copy into series 1 serves both series because of the shared layout.
    bars.CopyXVectorIn(1, singleVector(x.xSingle));
    bars.CopyYVectorIn(1, singleVector(set.GetArrayUDT(crcpYDataCumulativeCrackSpacing).xSingle));
    bars.CopyYVectorIn(2, singleVector(set.GetArrayUDT(crcpYDataIncrementalCrackSpacing).xSingle));
    const int32_t plotType = Variant(propertyAt(eacrcpPlotType).vValue).toLong();
    // Both distributions are loaded every time and the plot type just chooses the visible one: 3
    // shows the cumulative bars, 2 the incremental ones.
    if (plotType == 3) {
        bars.SetSeriesDisplay(1, kShow);
        bars.SetSeriesDisplay(2, kExclude);
    } else if (plotType == 2) {
        bars.SetSeriesDisplay(1, kExclude);
        bars.SetSeriesDisplay(2, kShow);
    }
    matchY2ToY(c);
    drawLimitLines(c, set);
}

void clsAnalysisEACRCP::SetXUnit(int32_t ai_NewUnit) {
    // All periods are converted, not just the visible one, so that a later change of period finds
    // its classes in the same unit.
    for (const auto& set : sets_) set->ConvertXUnit(ai_NewUnit);
    chart::Chart& c = boundChart(chart_);
    c.SetIsBatched(true);
    const clsAnalysisEACRCPData& set = selectedSet();
    const tArray x = set.GetArrayUDT(crcpXData);
    // The bar heights do not depend on the unit, so the X vector is all that is copied again.
    if (x.iNumElements > 0) c.group(1).Data()->CopyXVectorIn(1, singleVector(x.xSingle));
    c.axis(chart::AxisId::X).Title()->SetText(crackSpacingAxisTitle(ai_NewUnit));
    drawLimitLines(c, set);
    c.SetIsBatched(false);
}

const MemberTable& clsAnalysisEACRCP::memberTable() const {
    using C = clsAnalysisEACRCP;
    // The quoted names are the published ones and can differ from the C++ names:
    // clsAnalysisEACRCPDataAt is reached as "clsAnalysisEACRCPData". Renaming a method in C++ must
    // not change its string.
    static const MemberTable table("clsAnalysisEACRCP",
                                   {
                                       getter<&C::clsAnalysisEACRCPDataAt>("clsAnalysisEACRCPData"),
                                       method<&C::UpdateProgress>("UpdateProgress"),
                                       propertyMembers::iNumProperties,
                                       propertyMembers::GetPropValue,
                                       propertyMembers::SetPropValue,
                                       propertyMembers::GetPropUDT,
                                       propertyMembers::GetArrayUDT,
                                       propertyMembers::bAllowEventsGet,
                                       propertyMembers::bAllowEventsLet,
                                       method<&C::InitData>("InitData"),
                                       method<&C::Plot>("Plot"),
                                       method<&C::SetXUnit>("SetXUnit"),
                                       method<&C::InitAnalysisChart>("InitAnalysisChart"),
                                       setter<&C::Chart>("Chart"),
                                       propertyMembers::SetUnit,
                                       getter<&C::clsAnalysisEvapObject>("clsAnalysisEvap"),
                                       getter<&C::Parent>("Parent"),
                                   });
    return table;
}

}  // namespace kv3dom
