/*
 * Draws the pictures of a project report by driving the model objects through their named members.
 * Analysis pictures are plotted on the one hidden chart of the shared state and saved as PNG files
 * in the local application data path; the input and rainfall functions only plot and save no file
 * here. Since the hidden chart is shared, its size has to be set before a drawing, and small guard
 * objects give back borrowed charts, property values and event settings when a scope ends, also
 * after an error. The strategy type selects which drawing function runs.
 */
#include "model/core/ReportPictures.h"

#include <optional>
#include <string>
#include <vector>

#include "model/core/SharedState.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisEvap.h"
#include "platform/automation/ComError.h"
#include "platform/system/YieldHook.h"

namespace kv3dom::report {

using namespace platform::automation;

namespace {

// The ids below are only valid for the object they are used with: 8 is a restraint choice of the
// slab support, the time period of the CRCP analysis and a plot type of the long-term analysis.
constexpr int32_t kMonthlyRainfall = 6;
constexpr int32_t kDefaultRestraint = 6, kLinearRestraint = 7, kNonLinearRestraint = 8;
constexpr int32_t kPlotVersusMaturity = 18, kPlotVersusAge = 19, kMaturityAges = 23, kMaturityValues = 24;
constexpr int32_t kConstructionTime = 16;
constexpr int32_t kCRCPTimePeriod = 8, kPlotType = 9, kIncrement = 2, kCumulative = 3;
constexpr int32_t kLTPlotType = 8, kLTPlotType2 = 9;
constexpr int32_t kEACRCP = 1, kEAJPCP = 3, kLTJPCP = 5;

// Passes the object through unchanged, so a lookup can be checked and stored in one expression; a
// null object raises error 91 with the missing part named.
DispatchPtr required(const DispatchPtr& object, const char* what) {
    if (!object) throw ComError(91, "", std::string("Object variable not set: the strategy has no ") + what);
    return object;
}

Variant call(const DispatchPtr& object, const char* member, std::vector<Arg> args = {}) {
    return object->invoke(member, CallKind::Method, std::span<Arg>(args));
}
void let(const DispatchPtr& object, const char* member, const Variant& value) {
    object->invoke(member, CallKind::PropertyLet, {Arg(value)});
}
void set(const DispatchPtr& object, const char* member, const DispatchPtr& value) {
    object->invoke(member, CallKind::PropertySet, {Arg(Variant(value))});
}
Variant value(const DispatchPtr& object, int32_t id) { return call(object, "GetPropValue", {Arg(id)}); }
void setValue(const DispatchPtr& object, int32_t id, const Variant& v) {
    call(object, "SetPropValue", {Arg(id), Arg(v)});
}
DispatchPtr member(const DispatchPtr& object, const char* name) {
    return object->invoke(name, CallKind::PropertyGet).toObject();
}

// Raises instead of returning null, so callers can use the result without a test.
DispatchPtr hiddenChart() {
    const auto& chart = sharedState().hiddenChart;
    if (!chart) throw ComError(91, "", "Object variable not set: there is no hidden report chart");
    return chart;
}

// Saves whatever the hidden chart shows at this moment, so it must follow the plot call directly,
// before the next plot replaces the content.
void savePicture(const std::string& name) {
    SaveChartImage(sharedState().sLocalAppDataPath() + name, false);
    platform::system::yieldEvents();
}

// The chart a result object draws on now (none for a class the report does not know).
DispatchPtr currentChart(const DispatchPtr& object, bool dowel = false) {
    // The dowel flag matters for the JPCP analysis only; the other two classes have a single
    // chart.
    if (const auto a = std::dynamic_pointer_cast<clsAnalysisEAJPCP>(object))
        return dowel ? a->GetChartDowel() : a->GetChart();
    if (const auto a = std::dynamic_pointer_cast<clsAnalysisEACRCP>(object)) return a->GetChart();
    if (const auto a = std::dynamic_pointer_cast<clsAnalysisEvap>(object)) return a->GetChart();
    return nullptr;
}

// Puts the remembered values of a result object back and switches its events on again when the
// drawing ends, also after a failure.
class RememberedValues {
public:
    // The values are read on construction, so the object must be created before the first setValue
    // whose effect is to be undone.
    RememberedValues(DispatchPtr object, std::vector<int32_t> ids) : object_(std::move(object)), ids_(std::move(ids)) {
        for (const int32_t id : ids_) values_.push_back(value(object_, id));
    }
    ~RememberedValues() {
        try {
            // One try block covers the whole loop, so the first value that cannot be put back ends
            // the restoring. The exception is held here because one leaving a destructor would
            // terminate the program.
            for (std::size_t i = ids_.size(); i-- > 0;) setValue(object_, ids_[i], values_[i]);
        } catch (...) {
        }
    }
    RememberedValues(const RememberedValues&) = delete;
    RememberedValues& operator=(const RememberedValues&) = delete;

private:
    DispatchPtr object_;
    std::vector<int32_t> ids_;
    std::vector<Variant> values_;
};

// Sets bAllowEvents to true at the end whatever it was before, so two of these must not be nested
// on one object: the inner one would switch events on too early.
class EventsOff {
public:
    explicit EventsOff(DispatchPtr object) : object_(std::move(object)) {
        let(object_, "bAllowEvents", Variant(false));
    }
    ~EventsOff() {
        try {
            let(object_, "bAllowEvents", Variant(true));
        } catch (...) {
        }
    }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    DispatchPtr object_;
};

// Lends the hidden chart to a result object ("Chart" or "ChartDowel") and gives its own back.
class LentChart {
public:
    // own_ is read in the initialiser list, before the body replaces the chart. Members are
    // initialised in declaration order, so object_ is ready when currentChart uses it.
    LentChart(DispatchPtr object, const char* member)
        : object_(std::move(object)),
          member_(member),
          own_(currentChart(object_, std::string(member) == "ChartDowel")) {
        set(object_, member_, hiddenChart());
    }
    ~LentChart() {
        try {
            set(object_, member_, own_);
        } catch (...) {
        }
    }
    LentChart(const LentChart&) = delete;
    LentChart& operator=(const LentChart&) = delete;

private:
    DispatchPtr object_;
    // Only the pointer is kept, so the name must outlive the guard, as the string literals passed
    // in this file do.
    const char* member_;
    DispatchPtr own_;
};

Variant constructionTime(const clsStrategy& s) {
    return value(required(s.child(StrategyChild::EAEnvironment), "early-age environment"), kConstructionTime);
}

// Uses the chart size its caller has left: 6 by 3 after the CRCP pictures, and the height of 5 set
// in DrawAnalysisPictures for JPCP.
void drawEvaporation(const DispatchPtr& analysis, const Variant& time) {
    const DispatchPtr evap = required(member(analysis, "clsAnalysisEvap"), "evaporation analysis");
    LentChart lent(evap, "Chart");
    call(evap, "InitChart");
    // The first argument is passed as missing and only the construction time is given.
    call(evap, "UpdateXAxis", {Arg(Variant::missing()), Arg(time)});
    call(evap, "PlotAll");
    savePicture("analysisevap.png");
}

void drawCRCP(const clsStrategy& s) {
    SizeHiddenChart(6, 3);
    const DispatchPtr a = required(s.child(StrategyChild::AnalysisEACRCP), "early-life CRCP analysis");
    // Declared outside the block but filled inside it, after InitAnalysisChart. Events therefore
    // stay off while the values and the chart are put back at the end of the block, and until the
    // evaporation picture is done.
    std::optional<EventsOff> eventsOff;
    {
        LentChart lent(a, "Chart");
        call(a, "InitAnalysisChart");
        eventsOff.emplace(a);
        // Put back in reverse order: the plot type, then the time period.
        RememberedValues remembered(a, {kCRCPTimePeriod, kPlotType});
        // Each of the five periods gives two pictures, so period 3 writes analysiseacrcpIncr3.png
        // and analysiseacrcpCumul3.png. Both properties must be set before Plot, which is given no
        // arguments.
        for (int32_t n = 1; n <= 5; ++n) {
            setValue(a, kCRCPTimePeriod, Variant(n));
            setValue(a, kPlotType, Variant(kIncrement));
            call(a, "Plot");
            savePicture("analysiseacrcpIncr" + std::to_string(n) + ".png");
            setValue(a, kPlotType, Variant(kCumulative));
            call(a, "Plot");
            savePicture("analysiseacrcpCumul" + std::to_string(n) + ".png");
        }
    }
    drawEvaporation(a, constructionTime(s));
}

void drawJPCP(const clsStrategy& s, bool ab_Fill) {
    const DispatchPtr a = required(s.child(StrategyChild::AnalysisEAJPCP), "early-age JPCP analysis");
    // Read before any chart is lent, so a strategy without an early-age environment fails before
    // the first picture.
    const Variant time = constructionTime(s);
    {
        LentChart lent(a, "Chart");
        call(a, "InitAnalysisChart", {Arg(ab_Fill)});
        call(a, "UpdateXAxis", {Arg(Variant::missing()), Arg(time)});
        call(a, "PlotAll", {Arg(ab_Fill)});
        savePicture("analysiseajpcp.png");
    }
    {
        // The main chart has been given back at the end of the block above, so the analysis does
        // not hold the hidden chart in both places at once.
        LentChart lent(a, "ChartDowel");
        call(a, "InitAnalysisChartDowel");
        call(a, "UpdateXAxisDowel", {Arg(Variant::missing()), Arg(time)});
        call(a, "PlotAllDowel");
        savePicture("dowelanalysis.png");
    }
    drawEvaporation(a, time);
}

void drawLongTerm(const clsStrategy& s) {
    SizeHiddenChart(6, 3.8);
    const DispatchPtr a = required(s.child(StrategyChild::AnalysisLTJPCP), "long-term analysis");
    // The class offers no way to read its chart: it stays bound to the hidden chart.
    set(a, "Chart", hiddenChart());
    call(a, "InitAnalysisChart");
    // Declared before remembered and so destroyed after it: the plot types are put back while
    // events are still off.
    EventsOff eventsOff(a);
    RememberedValues remembered(a, {kLTPlotType, kLTPlotType2});
    // Six values of n with three of m make 18 pictures; n = 4 and m = 2 writes
    // analysisltjpcp42.png.
    for (int32_t n = 2; n <= 7; ++n)
        for (int32_t m = 1; m <= 3; ++m) {
            setValue(a, kLTPlotType, Variant(n));
            setValue(a, kLTPlotType2, Variant(m));
            call(a, "PlotAll");
            savePicture("analysisltjpcp" + std::to_string(n) + std::to_string(m) + ".png");
        }
}

void drawEarlyAgeInputs(const clsStrategy& s, int32_t type) {
    const DispatchPtr slab = required(s.child(StrategyChild::SlabSupport), "slab support");
    call(slab, "InitPlot");
    // CRCP uses height 2 and JPCP 2.5; another type keeps the height the chart already has.
    const double height = type == kEACRCP ? 2 : type == kEAJPCP ? 2.5 : sharedState().hiddenChart->Height();
    SizeHiddenChart(6, height);
    // Tested in this order, and the break stops at the first one that is true, so at most one
    // movement plot is drawn.
    for (const int32_t id : {kDefaultRestraint, kLinearRestraint, kNonLinearRestraint})
        if (value(slab, id).toBoolean()) {
            call(slab, "PlotMovement", {Arg(id)});
            platform::system::yieldEvents();
            break;
        }
    const DispatchPtr pcc = required(s.child(StrategyChild::PCC), "concrete");
    // Age is tested before maturity and wins if both are set. With neither, series is 0 and the
    // strength gain plot is left out.
    const int32_t series = value(pcc, kPlotVersusAge).toBoolean()        ? kMaturityAges
                           : value(pcc, kPlotVersusMaturity).toBoolean() ? kMaturityValues
                                                                         : 0;
    if (series) {
        call(pcc, "InitStrengthGainChart", {Arg(series)});
        call(pcc, "PlotStrengthGain", {Arg(series)});
        platform::system::yieldEvents();
    }
    // Keeps the width of 6 set above and changes only the height for the four hourly charts.
    SizeHiddenChart(sharedState().hiddenChart->Width(), 3);
    const DispatchPtr env = required(s.child(StrategyChild::EAEnvironment), "early-age environment");
    for (int32_t id = 1; id <= 4; ++id) {
        call(env, "InitHourlyChart", {Arg(id)});
        call(env, "UpdateXAxis", {Arg(clsEAEnvironment::kUseDefault)});
        call(env, "PlotHourlyData", {Arg(id), Arg(Variant::missing()), Arg(clsEAEnvironment::kUseDefault)});
        platform::system::yieldEvents();
    }
}

void drawLongTermInputs(const clsStrategy& s) {
    SizeHiddenChart(6, 3);
    const DispatchPtr traffic = required(s.child(StrategyChild::TrafficLoading), "traffic loading");
    // The annual growth plot comes first, then the other one; Init and Plot must receive the same
    // flag.
    for (const bool annual : {true, false}) {
        call(traffic, "InitTLGrowthChart", {Arg(annual)});
        call(traffic, "PlotTLGrowth", {Arg(annual)});
        platform::system::yieldEvents();
    }
    SizeHiddenChart(6, 4);
    // The same id goes to Init and Plot, so the chart set up matches the data drawn on it.
    for (const int32_t id : {19, 20, 21}) {
        call(traffic, "InitTLSpectraChart", {Arg(id)});
        call(traffic, "PlotTLSpectra", {Arg(id)});
        platform::system::yieldEvents();
    }
}

int32_t typeOf(const clsStrategy& s) { return s.GetPropValue(3).toLong(); }

}  // namespace

// Changes the shared chart for whoever draws next, and nothing here restores the earlier size.
// Raises error 91 when there is no hidden chart.
void SizeHiddenChart(double width, double height) {
    const DispatchPtr chart = hiddenChart();
    let(chart, "Width", Variant(width));
    let(chart, "Height", Variant(height));
}

void DrawMonthlyRainfall(const DispatchPtr& projectEnv) {
    const DispatchPtr env = required(projectEnv, "project environment");
    call(env, "InitPlot");
    call(env, "PlotWeatherData", {Arg(kMonthlyRainfall)});
    platform::system::yieldEvents();
}

// Any type other than long-term JPCP takes the early-age path, while DrawAnalysisPictures draws
// nothing for a type it does not list.
void DrawInputPictures(const clsStrategy& strategy) {
    if (typeOf(strategy) == kLTJPCP) drawLongTermInputs(strategy);
    else drawEarlyAgeInputs(strategy, typeOf(strategy));
}

void DrawAnalysisPictures(const clsStrategy& strategy, bool ab_Fill) {
    // Called only for its check, so that the next line can read the width without testing for
    // null.
    hiddenChart();
    // The height of 5 lasts for JPCP only; the CRCP and long-term functions set their own size
    // first.
    SizeHiddenChart(sharedState().hiddenChart->Width(), 5);
    switch (typeOf(strategy)) {
    case kEACRCP: drawCRCP(strategy); break;
    case kEAJPCP: drawJPCP(strategy, ab_Fill); break;
    case kLTJPCP: drawLongTerm(strategy); break;
    default: break;
    }
}

}  // namespace kv3dom::report
