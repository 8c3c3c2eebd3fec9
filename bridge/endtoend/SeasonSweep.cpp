#include "bridge/endtoend/SeasonSweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/core/PropertyTableObject.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsProjectEnv.h"
#include "model/inputs/clsStrategy.h"
#include "model/results/clsAnalysisEACRCP.h"
#include "model/results/clsAnalysisEAJPCP.h"
#include "model/results/clsAnalysisLTJPCP.h"
#include "platform/automation/OleDate.h"
#include "platform/automation/Variant.h"

namespace endtoend::sweep {

namespace {

using kv3dom::PropertyTableObject;
using platform::automation::Variant;
using StrategyPtr = std::shared_ptr<kv3dom::clsStrategy>;

constexpr int32_t kEarlyAgeHours = 73;
constexpr int32_t kLongTermRows = 81;      // 20 years of four seasons and the start
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillimetresPerInch = 25.4;

// The sample stations' positions (data/stations), the template's station first.
constexpr std::array<Site, 8> kSites{{
    {"Hamilton TX (template)", 31.6659, -98.1486, true, false},
    {"Point Thomson AK", 70.1360, -146.2900, false, true},
    {"Edwards CA", 34.9833, -117.8500, false, false},
    {"Glendale AZ", 33.5272, -112.2953, false, false},
    {"Orlando FL", 28.5500, -81.3333, false, false},
    {"Eveleth MN", 47.4167, -92.5000, false, false},
    {"Albany NY", 42.7500, -73.8000, false, false},
    {"Bremerton WA", 47.5000, -122.7500, false, false},
}};

double number(const Variant& v) {
    if (v.isEmpty() || (v.isString() && v.text().empty())) return std::numeric_limits<double>::quiet_NaN();
    return platform::automation::IsNumeric(v) ? v.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

class Checker {
public:
    explicit Checker(CaseResult& r) : r_(r) {}
    void add(const std::string& name, const Variant& v) {
        const double x = number(v);
        r_.values.push_back({name, std::isnan(x) ? 0.0 : x, std::isnan(x)});
    }
    void add(const std::string& name, double x) { r_.values.push_back({name, x, false}); }
    // A value within [lo, hi]; a value that is no number is outside every range.
    void within(const std::string& what, double x, double lo, double hi) {
        if (!(x >= lo && x <= hi)) {
            char text[200];
            std::snprintf(text, sizeof text, "%s = %.4g outside %.4g to %.4g", what.c_str(), x, lo, hi);
            r_.outside.push_back(text);
        }
    }
    void fail(const std::string& what) { r_.outside.push_back(what); }
    void overLimit() { r_.overCrackWidthLimit = true; }

private:
    CaseResult& r_;
};

std::shared_ptr<PropertyTableObject> table(const std::shared_ptr<platform::automation::Dispatch>& object) {
    return std::dynamic_pointer_cast<PropertyTableObject>(object);
}

// The plain early-age JPCP strategy's results: the strength growing as young paving concrete
// grows, stresses a slab can carry, and set temperatures between the coldest air and the
// warmest start plus the heat of hydration (an adiabatic rise of at most 44 C for paving mixes).
void checkEarlyAgeJPCP(const kv3dom::clsStrategy& strategy, Checker& c) {
    const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEAJPCP>(strategy.analysisEAJPCP());
    const auto env = table(strategy.eaEnvironment());
    if (!r || !env) return c.fail("no early-age results");
    const double s24 = number(r->GetPropValue(kv3dom::eajpcpYDataPCCStrength, 24));
    const double s72 = number(r->GetPropValue(kv3dom::eajpcpYDataPCCStrength, 72));
    c.add("strength 24 h (psi)", s24);
    c.add("strength 72 h (psi)", s72);
    c.within("strength at 24 h (psi)", s24, 50.0, 900.0);
    c.within("strength at 72 h (psi)", s72, s24, 1000.0);
    double peakRatio = 0.0, lowest = 1e9, highest = -1e9;
    for (int32_t i = 0; i < kEarlyAgeHours; ++i) {
        const double stress = number(r->GetPropValue(kv3dom::eajpcpYDataCriticalStress, i));
        c.within("critical stress at hour " + std::to_string(i) + " (psi)", stress, -900.0, 900.0);
        const double strength = number(r->GetPropValue(kv3dom::eajpcpYDataPCCStrength, i));
        if (i >= 6 && strength > 0.0) peakRatio = std::max(peakRatio, stress / strength);
        const double air = (number(env->GetPropValue(kv3dom::sHourlyAvgTemp, i)) - 32.0) * 5.0 / 9.0;  // C
        lowest = std::min(lowest, air);
        highest = std::max(highest, air);
    }
    c.add("peak stress/strength", peakRatio);
    c.within("peak stress/strength", peakRatio, 0.0, 1.5);
    const double mix = (number(table(strategy.eaConstruction())->GetPropValue(kv3dom::sInitialMixTemp)) - 32.0) * 5.0 / 9.0;
    const int32_t sets = r->GetArrayUDT(kv3dom::eajpcpSetTemperatures).iNumElements;
    double setMax = -1e9, setMin = 1e9;
    for (int32_t i = 0; i < sets; ++i) {
        const double t = number(r->GetPropValue(kv3dom::eajpcpSetTemperatures, i));
        setMax = std::max(setMax, t);
        setMin = std::min(setMin, t);
    }
    if (sets == 0) return c.fail("no set temperatures");
    // The set temperatures are in degrees C: between the coldest air less 11 C and the warmer
    // of the mix and the air plus 44 C.
    c.add("set temperature max (C)", setMax);
    c.within("lowest set temperature (C)", setMin, lowest - 11.0, 1e9);
    c.within("highest set temperature (C)", setMax, -1e9, std::max(mix, highest) + 44.0);
}

// The early-life CRCP results: every report period with a crack has a width, a steel stress and
// a bond length of their sign; the cold day's spacing within what such designs give in a
// temperate climate, the width within the design's own limit and the steel between 0 and its
// grade.
void checkEarlyLifeCRCP(const kv3dom::clsStrategy& strategy, bool arctic, Checker& c) {
    const auto r = std::dynamic_pointer_cast<kv3dom::clsAnalysisEACRCP>(strategy.analysisEACRCP());
    const auto env = table(strategy.eaEnvironment());
    if (!r || !env) return c.fail("no early-life results");
    c.add("critical min (F)", env->GetPropValue(kv3dom::sCriticalMinTemp));
    c.add("critical max (F)", env->GetPropValue(kv3dom::sCriticalMaxTemp));
    c.add("coldest min (F)", env->GetPropValue(kv3dom::sNonCriticalMinTemp));
    static constexpr const char* kPeriods[5] = {"day 1", "day 2", "day 3", "load day", "cold day"};
    for (int32_t set = 0; set < 5; ++set) {
        const auto data = r->clsAnalysisEACRCPDataAt(set);
        const double spacing = number(data->GetPropValue(kv3dom::crcpCrackSpacingAverage));
        const double width = number(data->GetPropValue(kv3dom::crcpCrackWidthAverage));
        const double steel = number(data->GetPropValue(kv3dom::crcpMaxSteelStress));
        const double bond = number(data->GetPropValue(kv3dom::crcpBondDevelopmentLength));
        const std::string at = std::string(" on ") + kPeriods[set];
        // A period without a crack has no values; one with a crack has all of them.
        if (std::isnan(spacing)) {
            if (!std::isnan(width) || !std::isnan(steel) || !std::isnan(bond))
                c.fail("a crack width, steel stress or bond length without a crack" + at);
            continue;
        }
        c.within("mean crack spacing (ft)" + at, spacing, 0.1, 250.0);
        c.within("crack width (in)" + at, width, 0.0, 1.0);
        c.within("steel stress at the crack (ksi)" + at, steel, 0.0, 1000.0);
        c.within("bond development length (in)" + at, bond, 0.0, spacing * 6.0 * (1.0 + 1e-6));
    }
    const auto year = r->clsAnalysisEACRCPDataAt(kv3dom::crcpYear);
    const Variant spacing = year->GetPropValue(kv3dom::crcpCrackSpacingAverage);
    const Variant width = year->GetPropValue(kv3dom::crcpCrackWidthAverage);
    const Variant steel = year->GetPropValue(kv3dom::crcpMaxSteelStress);
    const double spacingM = number(spacing) * kMetresPerFoot, widthMm = number(width) * kMillimetresPerInch;
    c.add("cold spacing (m)", spacingM);
    c.add("cold width (mm)", widthMm);
    c.add("cold steel (ksi)", steel);
    c.add("cold bond (in)", year->GetPropValue(kv3dom::crcpBondDevelopmentLength));
    if (!arctic) c.within("cold-day mean crack spacing (m)", spacingM, 0.6, 2.5);
    // A crack wider than the design's own limit (the template's is 0.04 in, 1.016 mm) lets water
    // and de-icing salts reach the bars: the run must say so (runCase checks its status).
    const double limitMm = number(r->GetPropValue(kv3dom::eacrcpLimitCrackWidth)) * kMillimetresPerInch;
    c.add("cold width limit (mm)", limitMm);
    c.within("cold-day crack width (mm)", widthMm, 0.0, 1e9);
    if (widthMm > limitMm) c.overLimit();
    c.within("cold-day steel stress at the crack (ksi)", number(steel), 0.0,
             number(r->GetPropValue(kv3dom::eacrcpLimitGrade)));
}

// The long-term results of both runs: distresses that never heal, slabs cracked within 0 to
// 100 %, faulting below an inch, and a ride that stays below 300 in/mi where nothing cracks.
void checkLongTerm(const kv3dom::clsStrategy& strategy, Checker& c) {
    const auto lt = table(strategy.analysisLTJPCP());
    if (!lt) return c.fail("no long-term results");
    for (const int32_t offset : {0, kv3dom::kComparisonOffset}) {
        const std::string run = offset == 0 ? "base" : "comparison";
        for (const int32_t id : {kv3dom::ltYDataFaulting1, kv3dom::ltYDataCornerCracking1,
                                 kv3dom::ltYDataTransverseCracking1, kv3dom::ltYDataLongCracking1}) {
            double previous = -1e-9;
            for (int32_t row = 0; row < kLongTermRows; ++row) {
                const double v = number(lt->GetPropValue(id + offset, row));
                if (!(v >= previous - 1e-6)) {
                    c.fail(run + " series " + std::to_string(id) + " falls at row " + std::to_string(row));
                    break;
                }
                previous = v;
            }
        }
        const int32_t last = kLongTermRows - 1;
        const double cracked = number(lt->GetPropValue(kv3dom::ltYDataTransverseCracking1 + offset, last));
        const double corner = number(lt->GetPropValue(kv3dom::ltYDataCornerCracking1 + offset, last));
        const double longitudinal = number(lt->GetPropValue(kv3dom::ltYDataLongCracking1 + offset, last));
        const double fault = number(lt->GetPropValue(kv3dom::ltYDataFaulting1 + offset, last));
        const double iri0 = number(lt->GetPropValue(kv3dom::ltYDataRideIndex1 + offset, 0));
        const double iri = number(lt->GetPropValue(kv3dom::ltYDataRideIndex1 + offset, last));
        c.add(run + " cracking (%)", cracked);
        c.add(run + " faulting (in)", fault);
        c.add(run + " IRI (in/mi)", iri);
        c.within(run + " transverse cracking (%)", cracked, 0.0, 100.0);
        c.within(run + " faulting (in)", fault, 0.0, 1.0);
        c.within(run + " final IRI against its start (in/mi)", iri, iri0, 1e9);
        if (cracked + corner + longitudinal == 0.0) c.within(run + " IRI without cracking (in/mi)", iri, 0.0, 300.0);
    }
}

std::string dateText(double day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", platform::automation::Year(day), platform::automation::Month(day),
                  platform::automation::Day(day));
    return text;
}

// Removes the project from the application when the case ends, however it ends.
struct ProjectScope {
    kv3dom::Application& app;
    std::shared_ptr<kv3dom::Project> project;
    ~ProjectScope() {
        try {
            if (project) app.Projects()->Remove(Variant(project->sKey()));
        } catch (...) {
            // Never out of a destructor; a project left behind only costs memory.
        }
    }
};

}  // namespace

const char* analysisName(Analysis analysis) {
    switch (analysis) {
    case Analysis::EarlyAgeJPCP: return "early-age JPCP";
    case Analysis::EarlyLifeCRCP: return "early-life CRCP";
    case Analysis::LongTermJPCP: return "long-term JPCP";
    }
    return "";
}

std::span<const Site> sampleSites() { return kSites; }

double CaseResult::value(const std::string& name) const {
    for (const Headline& h : values)
        if (h.name == name && !h.empty) return h.value;
    return std::numeric_limits<double>::quiet_NaN();
}

int32_t siteThornthwaite(ProjectSession& session, const Site& site) {
    ProjectScope scope{session.application(), session.newProject()};
    if (!site.templateSite && !session.setSite(*scope.project, site.latitude, site.longitude)) return 0;
    return table(scope.project->clsProjectEnv())->GetPropValue(kv3dom::iThornwaite).toLong();
}

CaseResult runCase(ProjectSession& session, const Site& site, double day, Analysis analysis,
                   const CaseOptions& options) {
    CaseResult result;
    result.site = site.name;
    result.day = day;
    result.analysis = analysis;
    Checker check(result);
    session.clearEvents();
    ProjectScope scope{session.application(), session.newProject()};
    kv3dom::Project& project = *scope.project;
    if (!site.templateSite && !session.setSite(project, site.latitude, site.longitude)) {
        check.fail("no sample station near the site");
        return result;
    }
    result.thornthwaite = table(project.clsProjectEnv())->GetPropValue(kv3dom::iThornwaite).toLong();
    const auto run = [&](const StrategyPtr& strategy) { return session.runAnalysis(project, *strategy); };
    if (analysis == Analysis::EarlyLifeCRCP) {
        const StrategyPtr crcp = session.addStrategy(project, kv3dom::EA_CRCP);
        ProjectSession::buildOn(*crcp, day);
        if (options.monteCarloRuns > 0)
            table(crcp->devInputs())->SetPropValue(kv3dom::devInputs::CRCPMCNumRuns, Variant(options.monteCarloRuns));
        result.status = run(crcp);
        if (result.status == 1 || result.status == 5) checkEarlyLifeCRCP(*crcp, site.arctic, check);
        // A width over the limit ends with status 5 and an event that says so; a width within it
        // with neither.
        const std::vector<LoggedEvent> events = session.events();
        const bool said = std::any_of(events.begin(), events.end(), [](const LoggedEvent& e) {
            return e.description.find("exceeds its crack-width limit") != std::string::npos;
        });
        if (result.overCrackWidthLimit && !(result.status == 5 && said))
            check.fail("the cold-day crack width exceeds its limit without the run saying so");
        if (!result.overCrackWidthLimit && said) check.fail("a crack-width limit event with the width within its limit");
    } else {
        // The long-term comparison is the project run test's: the plain slab against one 2 in
        // thicker with dowels.
        const StrategyPtr plain = session.addStrategy(project, kv3dom::EA_JPCP);
        ProjectSession::buildOn(*plain, day);
        if (analysis == Analysis::EarlyAgeJPCP) {
            result.status = run(plain);
            if (result.status == 1 || result.status == 5) checkEarlyAgeJPCP(*plain, check);
        } else {
            const StrategyPtr dowels = session.addStrategy(project, kv3dom::EA_JPCP);
            ProjectSession::buildOn(*dowels, day);
            dowels->geometry()->SetPropValue(kv3dom::bIncludeDowels, Variant(true));
            dowels->geometry()->SetPropValue(kv3dom::sSlabThicknessNew, Variant(12.0));
            const StrategyPtr longTerm = session.addLongTerm(project, plain->sKey(), dowels->sKey());
            // The long-term analysis takes the set times of the early-age ones: they run first,
            // as a user runs them.
            for (const StrategyPtr& early : {plain, dowels})
                if (const int32_t status = run(early); status != 1) {
                    check.fail(std::string("the early-age run before the long-term one ended with status ") +
                               std::to_string(status));
                    result.events = session.events();
                    return result;
                }
            result.status = run(longTerm);
            if (result.status == 1 || result.status == 5) checkLongTerm(*longTerm, check);
        }
    }
    result.events = session.events();
    return result;
}

std::string describe(const CaseResult& r) {
    std::string out = r.site + " | " + dateText(r.day) + " | " + analysisName(r.analysis) + " | TMI " +
                      std::to_string(r.thornthwaite) + " | status " + std::to_string(r.status) + " |";
    char text[96];
    for (const Headline& h : r.values) {
        if (h.empty) std::snprintf(text, sizeof text, " %s: -;", h.name.c_str());
        else std::snprintf(text, sizeof text, " %s: %.4g;", h.name.c_str(), h.value);
        out += text;
    }
    for (const std::string& o : r.outside) out += "\n    OUTSIDE: " + o;
    for (const LoggedEvent& e : r.events)
        out += "\n    EVENT " + e.source + " (" + std::to_string(e.type) + "): " + e.description;
    return out;
}

}  // namespace endtoend::sweep
