/*
 * Hands the engine's results over to the strategy's result objects, whose members are called by
 * name. The engine fills plot arrays, which it reaches through the handles from ArrayPointers, and
 * then calls a method with a row or a point count; the method reads the array and passes the
 * values on. CRCP summaries and evaporation points come as arguments instead, and the latter are
 * collected until the last one arrives. The strategy must be set before results come in. Result
 * and event methods run inside trapped, so a failure becomes a logged event and the engine gets a
 * normal return.
 */
#include "bridge/callback/Wrapper.h"

#include <string>

#include "bridge/common/LateBound.h"
#include "bridge/common/TextForms.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/ComError.h"
#include "shared/eventlog/ErrObject.h"

namespace KV3CalcWrapper {

using bridge::callMethod;
using bridge::getObject;
using platform::automation::Arg;
using platform::automation::ComError;
using platform::automation::VarType;
namespace errors = platform::automation::errors;
namespace host = orfkv3::hostwrapper;

namespace {

// Property ids of the result objects the rows go to.
struct ColumnId {
    // Pairs a column of the plot array with the series id given to AddPoint: {5, 12} sends column
    // 5 as series 12.
    std::size_t column;
    int32_t id;
};
// Early-age JPCP: columns 1-4 always, 5-7 (the dowel series) only with dowels.
constexpr ColumnId kEAJPCPColumns[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 12}, {6, 8}, {7, 14}};
// Counts entries from the start of the table above, so the dowel columns must stay at its end.
constexpr std::size_t kEAJPCPAlwaysSent = 4;
// Bonded overlays: columns 1-4.
constexpr ColumnId kEABCOColumns[] = {{1, 5}, {2, 4}, {3, 3}, {4, 2}};
// Long-term JPCP: the base-case series, and the comparison series 14 ids further on.
constexpr ColumnId kLTJPCPColumns[] = {{1, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
// Added to each id of the table above: column 1 goes to id 2 for the base case and to id 16 for
// the comparison.
constexpr int32_t kLTJPCPComparisonOffset = 14;

// Ids of the early-life CRCP data object (summary values and series).
constexpr int32_t kCrackSpacingAverage = 4;
constexpr int32_t kCrackSpacingSD = 5;
constexpr int32_t kCrackWidthAverage = 6;
constexpr int32_t kMaxSteelStress = 7;
constexpr int32_t kBondDevelopmentLength = 8;
// These three go to SetDataArray, while the ids above go to SetPropValue; the two sets are used in
// separate calls.
constexpr int32_t kXData = 1;
constexpr int32_t kIncrementalCrackSpacing = 2;
constexpr int32_t kCumulativeCrackSpacing = 3;

// Ids of the evaporation result object.
constexpr int32_t kEvapXData = 1;
constexpr int32_t kEvapWindSpeeds = 2;
constexpr int32_t kEvapYDataMain = 3;
// Read with a component's index to learn the id under which that component's series is stored.
constexpr int32_t kEvapYDataIDs = 4;
// Wind speeds are not sent by the engine but counted up from zero in this step: seven components
// stand for 0, 5, 10 and so on to 30.
constexpr float kWindSpeedStep = 5.0f;

// Strategy types (eStrategyTypes) and the strategy's type property.
constexpr int32_t kPropStrategyType = 3;
// The type decides which result object receives the evaporation table.
constexpr int32_t kEA_CRCP = 1;
constexpr int32_t kEA_BCO_CRCP = 2;
constexpr int32_t kEA_JPCP = 3;
constexpr int32_t kEA_BCO_JPCP = 4;
constexpr int32_t kLT_JPCP = 5;

constexpr int32_t kEventTypeDefault = -1;
constexpr int32_t kEventTypeWarning = 48;

// Called from inside trapped bodies, so the exception ends up in the event log and not in the
// engine.
[[noreturn]] void outOfRange(std::string_view what) {
    throw ComError(errors::SubscriptOutOfRange, "KV3CalcWrapper.Wrapper",
                   "Subscript out of range: " + std::string(what));
}

// Tests the row while it is still signed. Callers do this before they cast it to size_t, where a
// negative row would turn into a huge index. Only column 1 is tested, on the understanding that
// the columns share the same row range.
template <class PlotArray>
void checkRow(const PlotArray& array, int32_t row, std::string_view what) {
    if (!array.contains(1, row)) outOfRange(what);
}

// Bounds run from 0 to count - 1, so a count of 0 gives 0 to -1, an array without elements.
// Callers must rule out negative counts first.
SafeArray singles(int32_t count) { return SafeArray(VarType::Single, {{0, count - 1}}); }

// Takes the field at its full width N, without looking for a terminating null, and trims the
// blanks that pad it.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(bridge::trimBlanks(bridge::validUtf8(std::string_view(field, N))));
}

}  // namespace

Wrapper::Wrapper()
    : eajpcp_(std::make_shared<orfkv3::eajpcp_plot_array>()),
      eabco_(std::make_shared<orfkv3::eabco_plot_array>()),
      eacrcp_(std::make_shared<orfkv3::eacrcp_plot_array>()),
      ltjpcp_(std::make_shared<orfkv3::ltjpcp_plot_array>()) {
    // ArrayPointers hands the handles out by position, so this order (early-age JPCP, bonded
    // overlay, early-life CRCP, long-term JPCP) is what the engine relies on and must not change.
    arrayHandles_ = {platform::automation::addHandle(eajpcp_), platform::automation::addHandle(eabco_),
                     platform::automation::addHandle(eacrcp_), platform::automation::addHandle(ltjpcp_)};
}

// The handles are released first, so that they no longer lead to the arrays when the members go.
Wrapper::~Wrapper() {
    for (const Handle handle : arrayHandles_) platform::automation::releaseHandle(handle);
    strategy_.reset();
    project_.reset();
    eventLog_.reset();
}

void Wrapper::Project(DispatchPtr project) { project_ = std::move(project); }
void Wrapper::Strategy(DispatchPtr strategy) { strategy_ = std::move(strategy); }
void Wrapper::clsEventLog(std::shared_ptr<ovevent::clsEventLog> log) { eventLog_ = std::move(log); }

// The flag is kept in the project and not here, so both accessors go to the project each time.
// They are not trapped: an error reaches the caller.
bool Wrapper::bCanceled() const { return bridge::getProperty(project_, "bCanceled").toBoolean(); }
void Wrapper::bCanceled(bool value) { bridge::letProperty(project_, "bCanceled", {Arg(value)}); }

// Returns a Long array with indexes 0 to 3, in the order in which the constructor registered the
// arrays.
SafeArray Wrapper::ArrayPointers() const {
    SafeArray pointers(VarType::Long, {{0, 3}});
    for (int32_t i = 0; i < 4; ++i) pointers.set({i}, Variant(arrayHandles_[static_cast<std::size_t>(i)]));
    return pointers;
}

// Runs the body and turns any exception into an event with the given source and type. Nothing is
// undone: values that the body passed on before it failed stay where they are. Without a log the
// error is dropped silently.
template <class Body>
void Wrapper::trapped(std::string_view source, int32_t type, Body body) {
    try {
        body();
    } catch (...) {
        if (!eventLog_) return;
        try {
            // Must run inside the handler, while the exception is still the current one for
            // currentErrObject to describe.
            eventLog_->AddEvent(ovevent::currentErrObject(), std::string(source), {}, type);
        } catch (...) {
            // The log itself failed: the engine still gets its normal return.
        }
    }
}

// Returns true only once the event is in the log and has its number. A bad handle, a missing log,
// or a log that returns no event all give false.
bool Wrapper::AddEventTech(int32_t ai_EventLogPtr) {
    bool logged = false;
    trapped("AddEventTech", kEventTypeDefault, [&] {
        // The argument is a handle, not an address; it is resolved to the engine's record, and an
        // unknown one is reported as an error.
        const auto record = platform::automation::resolveHandle<orfkv3::event_log_record>(ai_EventLogPtr);
        if (!record)
            throw ComError(errors::InvalidProcedureCall, "KV3CalcWrapper.Wrapper",
                           "The engine's event record " + std::to_string(ai_EventLogPtr) + " is not valid");
        const orfkv3::event_log_record event = *record;
        if (!eventLog_) return;
        const auto added =
            eventLog_->AddEvent(std::nullopt, fieldText(event.source), fieldText(event.message), event.type);
        if (!added) return;
        // AddEvent takes no number, so it is set on the event that was returned.
        added->iNumber(event.number);
        logged = true;
    });
    return logged;
}

// Sends one row as one AddPoint call per column, with the series id, the point's index and its
// value. If a call fails, the columns before it have already been sent and the rest are left out.
void Wrapper::AddPointsEAJPCP(int32_t iCurData, int32_t ibDowel) {
    trapped("AddPointsEAJPCP", kEventTypeWarning, [&] {
        const DispatchPtr results = getObject(strategy_, "clsAnalysisEAJPCP");
        checkRow(*eajpcp_, iCurData, "early-age JPCP row " + std::to_string(iCurData));
        // Only the value 1 adds the dowel columns; any other value sends the first four.
        const std::size_t sent = ibDowel == 1 ? std::size(kEAJPCPColumns) : kEAJPCPAlwaysSent;
        for (std::size_t i = 0; i < sent; ++i) {
            const orfkv3::tPlotPoint& p = eajpcp_->at(kEAJPCPColumns[i].column, static_cast<std::size_t>(iCurData));
            callMethod(results, "AddPoint", {Arg(kEAJPCPColumns[i].id), Arg(p.iIndex), Arg(p.xY)});
        }
    });
}

// Shared by both overlay types, which differ only in the result object. It has no trap of its own,
// so it must be called from inside one. The ids run against the columns: column 1 goes to id 5 and
// column 4 to id 2.
void Wrapper::forwardEABCO(int32_t iCurData, std::string_view resultMember) {
    const DispatchPtr results = getObject(strategy_, resultMember);
    checkRow(*eabco_, iCurData, "bonded-overlay row " + std::to_string(iCurData));
    for (const ColumnId& c : kEABCOColumns) {
        const orfkv3::tPlotPoint& p = eabco_->at(c.column, static_cast<std::size_t>(iCurData));
        callMethod(results, "AddPoint", {Arg(c.id), Arg(p.iIndex), Arg(p.xY)});
    }
}

void Wrapper::AddPointsEABCOJPCP(int32_t iCurData) {
    trapped("AddPointsEABCOJPCP", kEventTypeWarning, [&] { forwardEABCO(iCurData, "clsAnalysisEABCOJPCP"); });
}

void Wrapper::AddPointsEABCOCRCP(int32_t iCurData) {
    trapped("AddPointsEABCOCRCP", kEventTypeWarning, [&] { forwardEABCO(iCurData, "clsAnalysisEABCOCRCP"); });
}

void Wrapper::AddPointsLTJPCP(int32_t iCurData) {
    trapped("AddPointsLTJPCP", kEventTypeWarning, [&] {
        const DispatchPtr results = getObject(strategy_, "clsAnalysisLTJPCP");
        checkRow(*ltjpcp_, iCurData, "long-term row " + std::to_string(iCurData));
        // baseCase_ has to be set before the rows of a run arrive, because it alone decides which
        // set of series they join. Column 3, for example, goes to id 3 or to id 17.
        const int32_t offset = baseCase_ ? 0 : kLTJPCPComparisonOffset;
        for (const ColumnId& c : kLTJPCPColumns) {
            const orfkv3::tPlotPoint& p = ltjpcp_->at(c.column, static_cast<std::size_t>(iCurData));
            callMethod(results, "AddPoint", {Arg(c.id + offset), Arg(p.iIndex), Arg(p.xY)});
        }
    });
}

// The values come as arguments, so no plot array is read. The day's data object is looked up once
// and then receives all five.
void Wrapper::SetSummaryEACRCP(int32_t iDayIndex, float axMeanCrackSpace, float axMeanCrackSpaceStd,
                               float axMeanCrackWidth, float axSteelStressAtCrack, float axBondDevLength) {
    trapped("SetSummaryEACRCP", kEventTypeWarning, [&] {
        const DispatchPtr day =
            getObject(getObject(strategy_, "clsAnalysisEACRCP"), "clsAnalysisEACRCPData", {Arg(iDayIndex)});
        callMethod(day, "SetPropValue", {Arg(kBondDevelopmentLength), Arg(axBondDevLength)});
        callMethod(day, "SetPropValue", {Arg(kCrackSpacingAverage), Arg(axMeanCrackSpace)});
        callMethod(day, "SetPropValue", {Arg(kCrackSpacingSD), Arg(axMeanCrackSpaceStd)});
        callMethod(day, "SetPropValue", {Arg(kCrackWidthAverage), Arg(axMeanCrackWidth)});
        callMethod(day, "SetPropValue", {Arg(kMaxSteelStress), Arg(axSteelStressAtCrack)});
    });
}

// Column 1 supplies both the x values and the incremental series, and column 2 the cumulative one.
// All rows are read before the day's object is looked up, so a bad row leaves that object
// unchanged.
void Wrapper::SetDataArrayEACRCP(int32_t iDayIndex, int32_t aiSizeArray) {
    trapped("SetDataArrayEACRCP", kEventTypeWarning, [&] {
        if (aiSizeArray < 0) outOfRange("CRCP point count " + std::to_string(aiSizeArray));
        SafeArray x = singles(aiSizeArray);
        SafeArray incremental = singles(aiSizeArray);
        SafeArray cumulative = singles(aiSizeArray);
        for (int32_t i = 0; i < aiSizeArray; ++i) {
            // Array rows count from 1 and the result arrays from 0, so row 1 lands in element 0.
            checkRow(*eacrcp_, i + 1, "CRCP point " + std::to_string(i + 1));
            const auto point = static_cast<std::size_t>(i + 1);
            x.data<float>()[i] = eacrcp_->at(1, point).xX;
            incremental.data<float>()[i] = eacrcp_->at(1, point).xY;
            cumulative.data<float>()[i] = eacrcp_->at(2, point).xY;
        }
        const DispatchPtr day =
            getObject(getObject(strategy_, "clsAnalysisEACRCP"), "clsAnalysisEACRCPData", {Arg(iDayIndex)});
        callMethod(day, "SetDataArray", {Arg(kXData), Arg(std::move(x))});
        callMethod(day, "SetDataArray", {Arg(kIncrementalCrackSpacing), Arg(std::move(incremental))});
        callMethod(day, "SetDataArray", {Arg(kCumulativeCrackSpacing), Arg(std::move(cumulative))});
    });
}

// Progress goes to the early-life CRCP analysis alone, whatever the strategy's type is.
void Wrapper::UpdateProgress(int32_t aiProgress) {
    trapped("UpdateProgress", kEventTypeWarning,
            [&] { callMethod(getObject(strategy_, "clsAnalysisEACRCP"), "UpdateProgress", {Arg(aiProgress)}); });
}

// Called once for each point in time. Each call stores its point, and the call whose number equals
// iMaxPoints sends the whole table. The buffers are not cleared between runs, so the engine must
// deliver all points from 1 to iMaxPoints; a skipped one would keep its earlier value.
void Wrapper::AddPointsEAEvapor(int32_t iNumWindsComp, int32_t iMaxPoints, int32_t iCurPoint, float xHour,
                                float xEvaporComp1, float xEvaporComp2, float xEvaporComp3, float xEvaporComp4,
                                float xEvaporComp5, float xEvaporComp6, float xEvaporComp7, float xEvaporActual) {
    trapped("Wrapper.AddPointsEAEvapor", kEventTypeWarning, [&] {
        const int32_t k = iCurPoint - 1;
        if (k < 0 || k >= kMaxEvaporationPoints) outOfRange("evaporation point " + std::to_string(iCurPoint));
        const auto point = static_cast<std::size_t>(k);
        evapHours_[point] = xHour;
        evapActual_[point] = xEvaporActual;
        evapComponents_[point] = {xEvaporComp1, xEvaporComp2, xEvaporComp3, xEvaporComp4,
                                  xEvaporComp5, xEvaporComp6, xEvaporComp7};
        // From here on iMaxPoints equals iCurPoint, which has passed the range check, so the loops
        // up to iMaxPoints stay within the buffers.
        if (iCurPoint != iMaxPoints) return;

        if (iNumWindsComp < 0 || iNumWindsComp > kWindComponents)
            throw ComError(
                errors::InvalidProcedureCall, "KV3CalcWrapper.Wrapper",
                "The evaporation table has " + std::to_string(iNumWindsComp) + " wind components; at most 7 are known");
        SafeArray winds = singles(iNumWindsComp);
        // Three components, for example, give the speeds 0, 5 and 10.
        for (int32_t j = 0; j < iNumWindsComp; ++j) winds.data<float>()[j] = kWindSpeedStep * static_cast<float>(j);
        SafeArray hours = singles(iMaxPoints);
        SafeArray actual = singles(iMaxPoints);
        for (int32_t i = 0; i < iMaxPoints; ++i) {
            hours.data<float>()[i] = evapHours_[static_cast<std::size_t>(i)];
            actual.data<float>()[i] = evapActual_[static_cast<std::size_t>(i)];
        }

        const int32_t type = callMethod(strategy_, "GetPropValue", {Arg(kPropStrategyType)}).toLong();
        std::string_view resultMember;
        switch (type) {
        case kEA_JPCP: resultMember = "clsAnalysisEAJPCP"; break;
        case kEA_CRCP: resultMember = "clsAnalysisEACRCP"; break;
        case kEA_BCO_JPCP: resultMember = "clsAnalysisEABCOJPCP"; break;
        case kEA_BCO_CRCP: resultMember = "clsAnalysisEABCOCRCP"; break;
        default: {
            const char* source = type == kLT_JPCP ? "evaporation analysis is not available in LT_JPCP"
                                                  : "CalcWrapper.AddPointsEAEvapor: un-defined strategy type";
            // No exception is thrown here: the event is logged directly and the collected table is
            // not sent.
            if (eventLog_) eventLog_->AddEvent(std::nullopt, source, {}, kEventTypeDefault);
            return;
        }
        }
        const DispatchPtr evap = getObject(getObject(strategy_, resultMember), "clsAnalysisEvap");
        // The object learns both counts before any array is passed to it.
        callMethod(evap, "InitializeProperties", {Arg(iNumWindsComp), Arg(iMaxPoints)});
        callMethod(evap, "SetPropArray", {Arg(kEvapWindSpeeds), Arg(std::move(winds))});
        callMethod(evap, "SetPropArray", {Arg(kEvapXData), Arg(std::move(hours))});
        // The buffer is ordered by point and then by component, while the result object wants one
        // array per component, so each pass gathers one component over all points.
        for (int32_t j = 0; j < iNumWindsComp; ++j) {
            SafeArray component = singles(iMaxPoints);
            for (int32_t i = 0; i < iMaxPoints; ++i)
                component.data<float>()[i] = evapComponents_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const Variant id = callMethod(evap, "GetPropValue", {Arg(kEvapYDataIDs), Arg(j)});
            callMethod(evap, "SetPropArray", {Arg(id), Arg(std::move(component))});
        }
        callMethod(evap, "SetPropArray", {Arg(kEvapYDataMain), Arg(std::move(actual))});
    });
}

// Accepts the engine's call and ignores the values; the member table still lists it, so the call
// succeeds.
void Wrapper::AddPointCompressiveStrength(int32_t, float) {}

const platform::automation::MemberTable& Wrapper::memberTable() const {
    using namespace platform::automation;
    using C = Wrapper;
    // Built on the first call and shared by all instances. The ids come from the engine's own
    // declarations in HOSTWRAPPER.h, which keeps both sides in step. Reading and writing bCanceled
    // or Version are separate entries under one name.
    static const MemberTable table(
        "Wrapper", {
                       setter<&C::Project>("Project", host::SetProject.id),
                       setter<&C::Strategy>("Strategy", host::SetStrategy.id),
                       method<&C::AddEventTech>("AddEventTech", host::AddEventTech.id),
                       setter<&C::clsEventLog>("clsEventLog", host::SetclsEventLog.id),
                       getter<&C::GetbCanceledValue>("bCanceled", host::GetbCanceled.id),
                       letter<&C::LetbCanceledValue>("bCanceled", host::LetbCanceled.id),
                       method<&C::AddPointsEAJPCP>("AddPointsEAJPCP", host::AddPointsEAJPCP.id),
                       method<&C::AddPointsEABCOJPCP>("AddPointsEABCOJPCP", host::AddPointsEABCOJPCP.id),
                       method<&C::AddPointsEABCOCRCP>("AddPointsEABCOCRCP", host::AddPointsEABCOCRCP.id),
                       method<&C::AddPointsEAEvapor>("AddPointsEAEvapor", host::AddPointsEAEvapor.id),
                       method<&C::AddPointsLTJPCP>("AddPointsLTJPCP", host::AddPointsLTJPCP.id),
                       method<&C::SetSummaryEACRCP>("SetSummaryEACRCP", host::SetSummaryEACRCP.id),
                       method<&C::SetDataArrayEACRCP>("SetDataArrayEACRCP", host::SetDataArrayEACRCP.id),
                       method<&C::UpdateProgress>("UpdateProgress", host::UpdateProgress.id),
                       letter<&C::LTJCPBaseCase>("LTJCPBaseCase", host::LetLTJCPBaseCase.id),
                       method<&C::ArrayPointers>("ArrayPointers", host::ArrayPointers.id),
                       method<&C::AddPointCompressiveStrength>("AddPointCompressiveStrength",
                                                               host::AddPointCompressiveStrength.id),
                       getter<&C::GetVersionValue>("Version", host::GetVersion.id),
                       letter<&C::LetVersionValue>("Version", host::LetVersion.id),
                   });
    return table;
}

}  // namespace KV3CalcWrapper
