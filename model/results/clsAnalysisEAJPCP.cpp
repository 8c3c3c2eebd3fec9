/*
 * Collects early-age results hour by hour and turns them into a warning text and an
 * opening-strength text. InitData comes first: it sizes the series to 73 points, and AddPoint
 * neither stores nor draws a value whose index lies outside its series. AddPoint then converts,
 * stores, draws and announces each value. ShowWarnings and SetLabels work afterwards on the values
 * held by the stress chart, not on the stored arrays, so they see what has been plotted. SetLabels
 * runs ShowWarnings itself.
 */
#include "model/results/clsAnalysisEAJPCP.h"

#include <cmath>

#include "model/core/ModelEvents.h"
#include "model/core/mod_Utility.h"
#include "platform/automation/Format.h"
#include "platform/system/YieldHook.h"

namespace kv3dom {

using namespace platform::automation;
using namespace results;
namespace chart = platform::chart;

namespace {

// Input ids read from the strategy.
constexpr int32_t kDisplayOpening = 20;    // clsEAConstruction.bDisplayOpening
constexpr int32_t kStrengthOpening = 18;   // clsEAConstruction.sStrengthOpening
constexpr int32_t kStrengthType = 19;      // clsEAConstruction.iStrengthType
constexpr int32_t kConstructionTime = 16;  // clsEAEnvironment.iConstructionTime

// The hourly series InitData resets, in its order.
constexpr int32_t kHourlySeries[] = {eajpcpYDataPCCStrength,   eajpcpYDataCriticalStress, eajpcpYDataStressTop,
                                     eajpcpYDataStressBottom,  eajpcpYDataBearingStress,  eajpcpYDataBearingStrength,
                                     eajpcpYDataFlatCurlStress};

// One row of the formula c x v^b. With b = 1 the row is a plain factor; the compressive row is a
// power law.
struct OpeningConversion {
    int32_t type;
    double b;
    double c;
};
constexpr OpeningConversion kOpeningConversions[] = {
    {1, 1, 0.718},     // third-point flexural
    {2, 1, 0.62},      // centre-point flexural
    {3, 0.667, 1.65},  // compressive
};

}  // namespace

// Looks up the strength type and applies its row. Type 2 turns 500 into 0.62 x 500 = 310; type 3
// turns 3000 into 1.65 x 3000^0.667, about 344.
float ConvertOpeningStrength(float v, int32_t iStrengthType) {
    for (const OpeningConversion& k : kOpeningConversions)
        if (k.type == iStrengthType) return static_cast<float>(k.c * std::pow(static_cast<double>(v), k.b));
    return v;
}

clsAnalysisEAJPCP::clsAnalysisEAJPCP() : evap_(std::make_shared<clsAnalysisEvap>()) {}

// The back link of evap_ is set here because the constructor cannot yet hand out a shared pointer
// to its own object.
std::shared_ptr<clsAnalysisEAJPCP> clsAnalysisEAJPCP::create() {
    auto object = std::make_shared<clsAnalysisEAJPCP>();
    object->evap_->SetParent(object);
    return object;
}

float clsAnalysisEAJPCP::valueAt(int32_t id, int32_t hour) const {
    const tArray& a = arrayAt(id);
    // Checked against the real length of the vector, not iNumElements, so a count that runs ahead
    // of the data cannot cause a read past the end.
    if (hour < 0 || static_cast<std::size_t>(hour) >= a.xSingle.size())
        throw ComError(errors::SubscriptOutOfRange, className(), "Subscript out of range");
    return a.xSingle[static_cast<std::size_t>(hour)];
}

// The index is the zero-based hour. An index outside the series stores and draws nothing, yet the
// event still goes out, then with the value as it was passed in.
void clsAnalysisEAJPCP::AddPoint(int32_t ai_PropID, int32_t ai_Index, float xYData) {
    tArray& a = arrayAt(ai_PropID);
    float value = xYData;
    if (ai_Index >= 0 && ai_Index < a.iNumElements) {
        // Values arrive in psi. A series shown in kPa is converted before storing, so 500 psi is
        // kept as about 3447; the event carries the converted number too.
        if (propertyAt(ai_PropID).iUnit == UnitKPa) value = ConvertUnit(UnitPSI, UnitKPa, Variant(xYData));
        // The compressive strength is announced but not stored. The size test guards against a
        // series whose count was set without its vector being filled.
        if (ai_PropID != eajpcpYDataCompStrength && static_cast<std::size_t>(ai_Index) < a.xSingle.size())
            a.xSingle[static_cast<std::size_t>(ai_Index)] = value;
        // Nothing is drawn on a chart that is not bound.
        if (ai_PropID == eajpcpYDataStressBottom && chart_) PlotPoint(ai_Index);
        if (ai_PropID == eajpcpYDataFlatCurlStress && chartDowel_) PlotPointDowel(ai_Index);
        if (chart_) ScaleStressAxes();
    }
    raiseDataChange(ai_PropID, Variant(value), Variant(ai_Index));
}

// Starts a new run: X becomes the hours 0 to 72, so an hour equals its array index, and the series
// are filled with holes so that hours not yet computed are not taken for zeros. Both charts have
// to be bound, as their X vectors are renewed here.
void clsAnalysisEAJPCP::InitData() {
    tArray& x = arrayAt(eajpcpXData);
    x.iNumElements = kEarlyAgePoints;
    x.xSingle.resize(kEarlyAgePoints);
    for (int32_t i = 0; i < kEarlyAgePoints; ++i) x.xSingle[static_cast<std::size_t>(i)] = static_cast<float>(i);
    for (int32_t id : kHourlySeries) fillHoles(arrayAt(id), kEarlyAgePoints);
    chart::Chart& stress = boundChart(chart_);
    chart::Chart& dowel = boundChart(chartDowel_);
    copyXVector(stress.group(1));
    copyXVector(stress.group(2));
    copyXVector(dowel.group(1));
}

void clsAnalysisEAJPCP::copyXVector(chart::ChartGroup& group) const {
    const tArray& x = arrayAt(eajpcpXData);
    // A group without series has nowhere to put the X vector, so it is passed over.
    if (x.iNumElements < 1 || group.Data()->NumSeries() < 1) return;
    group.Data()->CopyXVectorIn(1, singleVector(x.xSingle));
}

int32_t clsAnalysisEAJPCP::environmentConstructionTime() const {
    // Read from the strategy's input at each call and not from iConstructionTime_, so a changed
    // input counts at once.
    return inputValue(Parent(), "clsEAEnvironment", kConstructionTime).toLong();
}

void clsAnalysisEAJPCP::ShowWarnings() {
    try {
        if (arrayAt(eajpcpXData).iNumElements < 1) return;
        const chart::ChartData& data = *boundChart(chart_).group(1).Data();
        std::vector<int32_t> starts;
        bool inRun = false;
        for (int32_t p = 1; p <= kEarlyAgePoints; ++p) {
            const double s = data.Y(1, p);
            const double c = data.Y(2, p);
            // Series 1 is the strength and series 2 the critical stress. Equality already counts
            // as exceeding. Holes and zeros are hours without a usable value; they also end a run,
            // so a gap inside a long one yields two starts.
            const bool exceeds = c >= s && s != kHole && c != kHole && s != 0 && c != 0;
            // Only the first point of each run is noted: with points 5, 6, 7 and 20 exceeding, the
            // list is 5 and 20, shown as "4, 19 hours" in elapsed time.
            if (exceeds && !inRun) starts.push_back(p);
            inRun = exceeds;
        }
        // The list of starts is complete and local by now, so events handled here cannot change
        // it.
        platform::system::yieldEvents();
        std::string text;
        if (!starts.empty()) {
            text = "Warning! Stress begins to exceed Strength at: ";
            const int32_t construction = bElapsedTime_ ? 0 : environmentConstructionTime();
            for (std::size_t i = 0; i < starts.size(); ++i) {
                if (i > 0) text += ", ";
                // Points count from 1 and hours from 0, hence the minus 1. With construction at 8,
                // point 13 is 12 hours elapsed, or clock hour 20.
                text += bElapsedTime_ ? std::to_string(starts[i] - 1) : clockText(construction - 1 + starts[i]);
            }
            if (bElapsedTime_) text += " hours";
        }
        // Written even when no run was found, so that an earlier warning is cleared.
        propertyAt(eajpcpWarnings).vValue = Variant(text);
    } catch (...) {
        // An error is logged and goes no further, so SetLabels carries on; the previous warning
        // text then stays.
        logEvent(currentError(), "ShowWarnings", "", 48);
    }
}

void clsAnalysisEAJPCP::SetLabels() {
    ShowWarnings();
    if (arrayAt(eajpcpXData).iNumElements < 1) return;
    const int32_t u = propertyAt(eajpcpYDataPCCStrength).iUnit;
    const DispatchPtr strategy = Parent();
    const Variant display = inputValue(strategy, "clsEAConstruction", kDisplayOpening);
    // A missing setting counts as off. Null and empty are tested first, so toBoolean is not asked
    // to convert them.
    if (display.isNull() || display.isEmpty() || !display.toBoolean()) {
        SetPropValue(eajpcpOpening, Variant(std::string()));
        return;
    }
    const tProperty opening = inputRecord(strategy, "clsEAConstruction", kStrengthOpening);
    float v = ConvertUnit(opening.iUnit, u, Variant(Variant(opening.vValue).toSingle()));
    v = ConvertOpeningStrength(v, inputValue(strategy, "clsEAConstruction", kStrengthType).toLong());

    std::string text = "Opening strength for traffic is not reached in the first 72 hours.";
    chart::ChartData& data = *boundChart(chart_).group(1).Data();
    bool reached = false;
    for (int32_t i = 1; i <= kEarlyAgePoints; ++i) {
        const double s = data.Y(1, i);
        // Marks the first hour at or above the opening strength. Later hours fall into the other
        // branch even if they are stronger, which leaves a single marker in series 3.
        if (!reached && s >= v) {
            reached = true;
            data.SetY(3, i, s);
            // Point 25 reads as "after 24 hours", with the clock time counted from the
            // construction time.
            text = "Opening strength of " + FormatNumber(v, "0", 7) + " " + unitText(u) + " was reached after " +
                   std::to_string(i - 1) + " hours (" + clockText(environmentConstructionTime() - 1 + i) + ").";
        } else {
            data.SetY(3, i, kHole);
        }
    }
    SetPropValue(eajpcpOpening, Variant(text));
}

const MemberTable& clsAnalysisEAJPCP::memberTable() const {
    using C = clsAnalysisEAJPCP;
    // PlotPoint, PlotPointDowel, ScaleStressAxes and SmoothChartAnalysis are public in C++ but not
    // published in this table.
    static const MemberTable table("clsAnalysisEAJPCP",
                                   {
                                       method<&C::AddPoint>("AddPoint"),
                                       propertyMembers::iNumProperties,
                                       propertyMembers::GetPropValue,
                                       propertyMembers::SetPropValue,
                                       propertyMembers::GetPropUDT,
                                       propertyMembers::GetArrayUDT,
                                       propertyMembers::bAllowEventsGet,
                                       propertyMembers::bAllowEventsLet,
                                       method<&C::InitData>("InitData"),
                                       method<&C::UpdateXAxis>("UpdateXAxis"),
                                       method<&C::PlotAll>("PlotAll"),
                                       method<&C::ShowWarnings>("ShowWarnings"),
                                       method<&C::SetYUnit>("SetYUnit"),
                                       method<&C::InitAnalysisChart>("InitAnalysisChart"),
                                       setter<&C::Chart>("Chart"),
                                       method<&C::UpdateXAxisDowel>("UpdateXAxisDowel"),
                                       method<&C::PlotAllDowel>("PlotAllDowel"),
                                       method<&C::SetYUnitDowel>("SetYUnitDowel"),
                                       method<&C::InitAnalysisChartDowel>("InitAnalysisChartDowel"),
                                       setter<&C::ChartDowel>("ChartDowel"),
                                       getter<&C::clsAnalysisEvapObject>("clsAnalysisEvap"),
                                       getter<&C::Parent>("Parent"),
                                       method<&C::SetLabels>("SetLabels"),
                                   });
    return table;
}

}  // namespace kv3dom
