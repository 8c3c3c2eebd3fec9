/*
 * Works on what an engine run left in the shared context: input records the engine wrote to, the
 * callback's plot array and the result objects of the strategy. Each long-term pass is scanned
 * into its own half of the year slots, and once both passes are in, the earlier year per distress
 * is stored. The steps must run before the records are zeroed and the references released. A
 * failing step is logged as a warning and does not throw to its caller, so the engine's status
 * survives it.
 */
#include "bridge/marshaller/PostProcessing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bridge/common/LateBound.h"
#include "bridge/marshaller/EngineUnits.h"
#include "bridge/marshaller/StrategyInputs.h"
#include "engine/calendar/Calendar.h"
#include "platform/automation/ComError.h"
#include "platform/automation/OleDate.h"

namespace KV3WrapperZEHA {

using platform::automation::Arg;

namespace {

// clsAnalysisEAJPCP
constexpr int32_t kSetTemperatures = 6;
constexpr int32_t kSetTime = 7;
constexpr int32_t kStrngLossFct = 10;
// clsAnalysisEACRCP, its cold-day result set and the run statuses the check passes on.
constexpr int32_t kLimitCrackWidth = 11;
constexpr int32_t kColdDaySet = 4;
constexpr int32_t kCrackWidthAverage = 6;
constexpr int32_t kRunFinished = 1;
constexpr int32_t kRunFinishedWithWarning = 5;
// clsAnalysisLTJPCP: the threshold year of each examined column.
struct ThresholdColumn {
    // Counts from 1, as the plot array's columns do; the year slots and the limits use this number
    // less one.
    std::size_t column;
    int32_t yearProperty;
    bool falling;  // reached when the value falls to the limit (PSI), else when it rises to it
};
// Column 2 has no entry, so its slot keeps the whole period and nothing is stored for it.
constexpr ThresholdColumn kThresholdColumns[] = {
    {1, 10, false}, {3, 11, false}, {4, 12, false}, {5, 13, false}, {6, 14, false}, {7, 15, true},
};
constexpr std::size_t kColumns = orfkv3::ltjpcp_plot_array::columns;
constexpr std::size_t kPoints = orfkv3::ltjpcp_plot_array::rows;
// The pass number indexes scanFailed and picks the half of the year slots, so the two values must
// stay 0 and 1.
constexpr int32_t kBaseCasePass = 0;
constexpr int32_t kComparisonPass = 1;

const char* passName(int32_t pass) { return pass == kBaseCasePass ? "base-case" : "comparison"; }

// Runs body; a failure is logged under source as a warning and ends the body. A failure after
// the engine run does not concern the input stage.
template <class Body>
bool trapAfterRun(MarshalContext& c, const char* source, Body&& body) {
    // Unlike the context's own trap, this leaves inputFailed alone. What the body wrote before it
    // threw stays written.
    try {
        body();
        return true;
    } catch (...) {
        c.logCurrentError(source, kEventTypeWarning);
        return false;
    }
}

// An index of -1 addresses a scalar property; array properties take the element's index, from 0
// here.
void setResult(const DispatchPtr& results, int32_t id, float value, int32_t index) {
    bridge::callMethod(results, "SetPropValue", {Arg(id), Arg(Variant(value)), Arg(index)});
}

}  // namespace

void PersistEAJCPResults(MarshalContext& c) {
    trapAfterRun(c, "PersistEAJCPResults", [&] {
        const DispatchPtr results = inputObject(c.strategy, "clsAnalysisEAJPCP");
        // The engine wrote its set temperatures and times into the first layer of the first group,
        // so they are read back from the input record. They are stored as the record holds them,
        // without a unit conversion.
        const orfkv3::geometric_layers& slab = c.inputs().layer_group[0].t_geolyr[0];
        // A failed write ends the whole step: the elements already stored remain, and the strength
        // loss factor below is not written.
        for (int32_t i = 0; i < 10; ++i) {
            setResult(results, kSetTemperatures, slab.x_settemp[i], i);
            setResult(results, kSetTime, slab.x_settime[i], i);
        }
        setResult(results, kStrngLossFct, c.inputs().pcc_material[0].x_strngloss, -1);
    });
}

int32_t CheckCrackWidthLimitEACRCP(MarshalContext& c, int32_t status) {
    if (status != kRunFinished && status != kRunFinishedWithWarning) return status;
    // Holds the incoming status until the very end, so a failure anywhere in the check returns
    // what the engine gave.
    int32_t result = status;
    trapAfterRun(c, "CheckCrackWidthLimitEACRCP", [&] {
        const DispatchPtr results = inputObject(c.strategy, "clsAnalysisEACRCP");
        const DispatchPtr cold = bridge::getObject(results, "clsAnalysisEACRCPData", {Arg(kColdDaySet)});
        // A cold day without a crack has no width (an empty cell), and a limit left empty
        // judges nothing.
        const Variant widthValue = propValue(cold, kCrackWidthAverage);
        // Both raw values are tested before either is converted, because an empty text has no
        // number to convert.
        const Variant limitValue = propValue(results, kLimitCrackWidth);
        if (widthValue.isEmpty() || widthValue.toString().empty() || limitValue.toString().empty()) return;
        const float width = valueIn(c, cold, kCrackWidthAverage, units::UnitInches);
        const float limit = valueIn(c, results, kLimitCrackWidth, units::UnitInches);
        // Written as negated comparisons so that a NaN on either side also ends the check. A width
        // equal to the limit passes: with a limit of 0.02 in, 0.02 changes nothing, while 0.025 is
        // logged as 0.635 mm and turns status 1 into 5.
        if (!(limit > 0.0f) || !(width > limit)) return;
        char text[200];
        std::snprintf(text, sizeof text,
                      "The design exceeds its crack-width limit: the crack width on the coldest day (day %.0f) "
                      "is %.4f in (%.3f mm), above the limit of %.4f in (%.3f mm)",
                      c.inputs().enviroment_info.x_daytempmin, width, width * 25.4, limit, limit * 25.4);
        c.logEvent(std::nullopt, "CheckCrackWidthLimitEACRCP", text, kEventTypeWarning);
        result = kRunFinishedWithWarning;
    });
    return result;
}

void CheckThresholdHitsLTJPCP(MarshalContext& c) {
    const int32_t pass = c.baseCase ? kBaseCasePass : kComparisonPass;
    ThresholdWork& work = c.thresholds();
    const bool done = trapAfterRun(c, "CheckThresholdHitsLTJPCP", [&] {
        // Takes a copy of the callback's plot array, so the scan reads the points of the run that
        // has just ended. It must therefore run before the next pass starts.
        std::memcpy(&work.plot, &c.callback->LTJPCPPlotArray(), sizeof work.plot);
        const float period = c.inputs().lt_analysis_info.x_period;
        // The base case fills the first kColumns slots and the comparison the next kColumns, so
        // the second scan leaves the first one's years intact.
        float* years = work.years + (pass == kBaseCasePass ? 0 : kColumns);
        for (std::size_t i = 1; i <= kColumns; ++i) {
            // The period is the default result, kept when no point reaches the limit.
            years[i - 1] = period;
            // The points of the period, a quarter year apart; the current rounding mode rounds
            // halves to even.
            const double n = std::nearbyint(static_cast<double>(period) * 4.0 + 1.0);
            const ThresholdColumn* rule = nullptr;
            for (const ThresholdColumn& t : kThresholdColumns)
                if (t.column == i) rule = &t;
            const float limit = c.inputs().ltdistress_threshold[i - 1].x_thrshval;
            for (double j = 1; j <= n; ++j) {
                // Tested inside the loop, so a column that hits its limit early never gets here. A
                // column without a rule walks all its points, so a period that is too long still
                // fails the scan.
                if (j > static_cast<double>(kPoints))
                    throw platform::automation::ComError(
                        platform::automation::errors::SubscriptOutOfRange, "KV3WrapperZEHA",
                        "The " + std::string(passName(pass)) + " run's analysis period of " + std::to_string(period) +
                            " years needs more than the " + std::to_string(kPoints) + " points of the plot array");
                const orfkv3::tPlotPoint& p = work.plot.at(i, static_cast<std::size_t>(j));
                // Reaching the limit exactly counts as a hit, and the first such point wins
                // because the loop ends there.
                if (rule && (rule->falling ? p.xY <= limit : p.xY >= limit)) {
                    years[i - 1] = p.xX;
                    break;
                }
            }
        }
    });
    // Set on success as well, which clears the mark of an earlier scan of the same pass.
    work.scanFailed[pass] = !done;
}

void SetThresholdHitsLTJPCP(MarshalContext& c) {
    trapAfterRun(c, "SetThresholdHitsLTJPCP", [&] {
        const ThresholdWork& work = c.thresholds();
        // Both scans are checked before anything is written, so years from a complete pass are
        // never mixed with those of a failed one.
        for (const int32_t pass : {kBaseCasePass, kComparisonPass})
            if (work.scanFailed[pass]) {
                c.logEvent(std::nullopt, "SetThresholdHitsLTJPCP",
                           std::string("No threshold year is stored: the threshold scan of the ") + passName(pass) +
                               " run failed",
                           kEventTypeWarning);
                return;
            }
        const DispatchPtr results = inputObject(c.longTermStrategy, "clsAnalysisLTJPCP");
        for (const ThresholdColumn& t : kThresholdColumns) {
            // A pass that never reached the limit holds the period, so the minimum prefers a real
            // hit: 12.25 and 20 store 12.25. If neither pass hit, the period itself is stored.
            const float v = std::fmin(work.years[t.column - 1], work.years[kColumns + t.column - 1]);
            setResult(results, t.yearProperty, v, -1);
        }
    });
}

int32_t CorrectHourOfYear(MarshalContext& c, const int32_t& hour) {
    int32_t result = 0;
    trapAfterRun(c, "CorrectHourOfYear", [&] { result = orfkv3::calendar::CorrectHourOfYear(hour); });
    return result;
}

// Leaves the leap-year rule to the platform's date routine instead of testing divisibility here.
bool IsLeapYear(int16_t year) { return platform::automation::DaysInMonth(year, 2) == 29; }

}  // namespace KV3WrapperZEHA
